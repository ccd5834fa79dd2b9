// A print job from the presentation to the success page through the real
// screens, against the local service; then a new version of the same
// document chosen in the picker. Each time the container the service holds
// is opened the way the recipient opens it: with the recipient's own key,
// checked against the declared integrity value, read through the declared
// index.
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornprinterenlistment.h"

#include "wizardfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("auteur@vornfiles.test");
const QString kReader = QStringLiteral("lectrice@vornfiles.test");
const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Rapport annuel) show showpage\n";

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.m_pWindow->currentScreen;
}

QByteArray unwrap(const QJsonValue& a_oWrapped, const CryptoPP::InvertibleRSAFunction& a_oKey)
{
    const QByteArray oWrapped = QByteArray::fromBase64(a_oWrapped.toString().toLatin1());
    try {
        CryptoPP::AutoSeededRandomPool oRng;
        CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Decryptor oRsa(a_oKey);
        std::string sPlain;
        CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(oWrapped.constData()), size_t(oWrapped.size()),
                               true, new CryptoPP::PK_DecryptorFilter(oRng, oRsa, new CryptoPP::StringSink(sPlain)));
        return QByteArray(sPlain.data(), int(sPlain.size()));
    } catch (const CryptoPP::Exception&) {
        return QByteArray();
    }
}

QJsonObject findUser(const QJsonArray& a_oUsers, const QString& a_sName)
{
    for (const QJsonValue& oUser : a_oUsers) {
        if (oUser.toObject().value("username").toString() == a_sName)
            return oUser.toObject();
        const QJsonObject oChild = findUser(oUser.toObject().value("children").toArray(), a_sName);
        if (!oChild.isEmpty())
            return oChild;
    }
    return QJsonObject();
}

} // namespace

class TestPrintWizardFlow : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    CryptoPP::InvertibleRSAFunction m_oReaderKey;
    QList<QByteArray> m_lPasswords;

    // The latest declaration of the document, and the recipient opening what
    // the service holds for it.
    QJsonObject checkReaderOpens(const QString& a_sContentName, int a_nDeclarations)
    {
        const QJsonObject oDocument =
            m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
        const QJsonArray oDeclarations = oDocument.value("declarations").toArray();
        if (oDeclarations.size() != a_nDeclarations)
            return QJsonObject();
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        const QJsonObject oReader =
            findUser(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array(), kReader);
        const QByteArray oAes = unwrap(oReader.value("aeskey"), m_oReaderKey);
        const QByteArray oHmac = unwrap(oReader.value("hmackey"), m_oReaderKey);
        const QByteArray oContainer = readFile(oDocument.value("container").toString());
        if (oAes.size() != 32 || oHmac.size() != 32 || oContainer.isEmpty())
            return QJsonObject();
        if (hmacSha256Base64(oHmac, oContainer) != oParams.value("hmac").toString().toLatin1())
            return QJsonObject();
        QVector<IndexRecord> lRecords;
        if (!readPrintIndex(QByteArray::fromBase64(oParams.value("index").toString().toLatin1()), lRecords)
            || lRecords.isEmpty() || lRecords.first().name != "content.pdf")
            return QJsonObject();
        QByteArray oPdf;
        const IndexRecord& oContent = lRecords.first();
        if (!decryptPart(oContainer.mid(int(oContent.offset), int(oContent.size)), oAes, oContent.iv, oPdf)
            || !oPdf.startsWith("%PDF"))
            return QJsonObject();
        return oParams;
    }

    // Signs in as the login screen would, then the wizard goes on by itself.
    std::unique_ptr<WizardController> started(PrintJob& a_oJob)
    {
        auto pController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        pController->launch();
        // The sign-in reads the password on its own thread and wipes it when
        // done: a buffer of its own that lives as long as the test.
        m_lPasswords.append(QByteArray(kWizardPassword));
        pController->connectUser(kSender, m_lPasswords.last().data(), false, true);
        return pController;
    }

    // From the options step to the success page.
    bool sendFromOptions(WizardController& a_oController)
    {
        QSignalSpy oDone(&a_oController, &VornPrinterController::vornFinalizationDone);
        QSignalSpy oFailed(&a_oController, &VornPrinterController::vornFinalizationError);
        QSignalSpy oFatal(&a_oController, &VornPrinterController::vornConversionError);
        if (!clickOn(screen(a_oController), "validateButton"))
            return false;
        auto* pSending = qobject_cast<VornPrinterOutputs*>(screen(a_oController));
        if (!pSending)
            return false;
        for (int i = 0; i < 1200 && oDone.isEmpty() && oFailed.isEmpty() && oFatal.isEmpty(); ++i)
            QTest::qWait(50);
        return oDone.count() == 1 && oFailed.isEmpty() && oFatal.isEmpty() && a_oController.m_bSent
               && pSending->findChild<QWidget*>("doneScreen")->isVisible();
    }

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        for (const QString& sLogin : {kSender, kReader})
            QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", kWizardPassword}})
                        .value("ok")
                        .toBool());
        // The recipient's own key, as its sign-in deciphers it.
        PrintJob oJob;
        WizardController oReader(oJob.folder.path(), oJob.name);
        QVERIFY(signInQuietly(oReader, kReader));
        m_oReaderKey = oReader.m_oUserKey;
    }

    void cleanup() { waitForTasks(); }

    void newDocumentThenNewVersion()
    {
        QString sContentName;
        QString sFirstVersion;
        {
            PrintJob oJob("job1", kPostScript);
            auto pController = started(oJob);
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(screen(*pController)), 30000);
            QVERIFY(clickOn(screen(*pController), "nextStep"));

            auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
            QVERIFY(pStep);
            auto* pTitle = child<QLineEdit>(pStep, "documentTitle");
            QCOMPARE(pTitle->text(), QString("Rapport annuel"));
            QTest::keyClicks(pTitle, " 2026");
            QTest::keyClick(pTitle, Qt::Key_Return);
            // The reservation, then the recipients.
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterEnlistment*>(screen(*pController)), 30000);
            QWidget* pRecipients = screen(*pController);
            // The recipients editor waits for the directories, then looks the address up.
            QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pRecipients, "contactEdit")->isEnabled(), 30000);
            QTest::keyClicks(child<QLineEdit>(pRecipients, "contactEdit"), kReader);
            QVERIFY(clickOn(pRecipients, "addContactButton"));
            QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pRecipients, "validateButton")->isEnabled(), 30000);
            QVERIFY(clickOn(pRecipients, "validateButton"));

            // Options: printing forbidden, downloading left allowed.
            auto* pOptions = qobject_cast<VornPrinterSecurity*>(screen(*pController));
            QVERIFY(pOptions);
            QVERIFY(pOptions->downloadable());
            if (pOptions->printable())
                QVERIFY(clickOn(pOptions, "printCheck"));
            QVERIFY(sendFromOptions(*pController));

            sContentName = pController->m_sContentName;
            const QJsonObject oParams = checkReaderOpens(sContentName, 1);
            QVERIFY(!oParams.isEmpty());
            QCOMPARE(oParams.value("title").toString(), QString("Rapport annuel 2026"));
            QCOMPARE(oParams.value("printable").toString(), QString("false"));
            QCOMPARE(oParams.value("downloadable").toString(), QString("true"));
            sFirstVersion = oParams.value("version").toString();

            pController->m_bCountCloses = true;
            QVERIFY(clickOn(screen(*pController), "quitBtn"));
            QCOMPARE(pController->m_nCloses, 1);
        }
        waitForTasks();

        // A new version: the picker names the document, the service's options
        // and recipients come back, the new version reaches the same reader.
        PrintJob oJob("job2", kPostScript);
        auto pController = started(oJob);
        QSignalSpy oSignInError(pController.get(), &VornController::connectUserError);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(screen(*pController)) || !oSignInError.isEmpty(), 30000);
        QVERIFY2(oSignInError.isEmpty(), qPrintable(oSignInError.value(0).value(0).toString()));
        QVERIFY(clickOn(screen(*pController), "checkBox"));
        QVERIFY(clickOn(screen(*pController), "nextStep"));
        QVERIFY(clickOn(screen(*pController), "modifyDocument"));
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        QVERIFY(pPicker);
        auto* pTable = pPicker->findChild<QTableWidget*>("fileTable");
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 30000);
        QCOMPARE(pTable->rowCount(), 1);
        QVERIFY(!pTable->isRowHidden(0));
        QCOMPARE(pTable->item(0, 0)->data(Qt::UserRole).toString(), sContentName);
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          pTable->visualItemRect(pTable->item(0, 1)).center());
        QVERIFY(clickOn(pPicker, "validateBtn"));
        QWidget* pStep = screen(*pController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(pStep));
        QVERIFY(!child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QVERIFY(clickOn(pStep, "validate"));

        // The stored options: the reader is already there, printing still forbidden.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterEnlistment*>(screen(*pController)), 30000);
        QCOMPARE(pController->m_sContentName, sContentName);
        QCOMPARE(pController->m_sVersion, sFirstVersion);
        QVERIFY(findUserIn(pController->m_lContacts, kReader));
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(screen(*pController), "contactEdit")->isEnabled(), 30000);
        QVERIFY(clickOn(screen(*pController), "validateButton"));
        auto* pOptions = qobject_cast<VornPrinterSecurity*>(screen(*pController));
        QVERIFY(pOptions);
        QVERIFY(!pOptions->printable());
        QVERIFY(sendFromOptions(*pController));

        const QJsonObject oParams = checkReaderOpens(sContentName, 2);
        QVERIFY(!oParams.isEmpty());
        QVERIFY(oParams.value("version").toString() != sFirstVersion);
        QCOMPARE(oParams.value("printable").toString(), QString("false"));
        pController->m_bCountCloses = true;
        QVERIFY(clickOn(screen(*pController), "quitBtn"));
    }

private:
    static bool findUserIn(const VornEnlistmentContactList& a_lContacts, const QString& a_sName)
    {
        return VornEnlistmentContact::findContact(a_lContacts, a_sName) != nullptr;
    }
};

QTEST_MAIN(TestPrintWizardFlow)
#include "tst_printwizardflow.moc"
