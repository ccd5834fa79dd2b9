// A MANAGE update whose outcome the window cannot take from the answer it
// got, settled by what the service holds, through the real screens against
// the local service behind a front. An update taken whose answer was lost,
// then another computer's MANAGE (the sender's key wrapped anew): the window
// never says that its changes were not sent, never lists them as someone
// else's, and never declares them a second time. The service's signed answer
// of another request (the sign-in's), given in place of the update's: no
// success is said, nothing was declared, and the next update goes through.
#include "app/vornapplication.h"
#include "app/vornprinterwindow.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornmanagersecurity.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "signin/vornprinterlogin.h"
#include "widgets/ksmessageboxyn.h"

#include "common/localservice.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"
#include "signin/dialogdriver.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

namespace {

const char* const kPassword = "Outcomes-Password-1";
const QString kSender = QStringLiteral("owner.outcomes@vornfiles.test");
const QString kReader = QStringLiteral("first.outcomes@vornfiles.test");
const QString kSuccess = QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES");
const QString kDeclaration = QStringLiteral("/v1/printer/updatedocument");

const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Budget 2028) show showpage\n";

// The print mode with its local copy going where the test says.
class CopyingController : public VornPrinterController
{
public:
    using VornPrinterController::VornPrinterController;
    QString m_sNextPath;

protected:
    QString localCopyPath(const QString&) override { return m_sNextPath; }
};

// The MANAGE controller with its notices recorded instead of shown.
class ManageController : public VornManagerController
{
public:
    using VornManagerController::VornManagerController;
    QStringList m_lNotices;

protected:
    void tell(const QString& a_sText) override { m_lNotices << a_sText; }
};

QJsonArray usersOf(const QJsonObject& a_oParams)
{
    return QJsonDocument::fromJson(a_oParams.value("users").toString().toUtf8()).array();
}

bool holds(const QJsonArray& a_oUsers, const QString& a_sName)
{
    for (const QJsonValue& oUser : a_oUsers) {
        if (oUser.toObject().value("username").toString() == a_sName
            || holds(oUser.toObject().value("children").toArray(), a_sName))
            return true;
    }
    return false;
}

} // namespace

class TestManageOutcomes : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::ServiceFront m_oFront;
    QTemporaryDir m_oCopies;
    QString m_sCopy;
    QString m_sContentName;
    std::unique_ptr<ManageController> m_pManager;

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    QJsonArray declarations() { return m_oService.declarations(m_sContentName); }
    QJsonObject lastDeclared() { return declarations().last().toObject().value("params").toObject(); }
    QWidget* screen() const { return m_pManager->window()->currentScreen; }

    static QString bandText(QWidget* a_pScreen)
    {
        auto* pBand = a_pScreen->findChild<QLabel*>("band");
        return pBand && pBand->isVisible() ? pBand->text() : QString();
    }

    // Prints a document for the sender and the reader, keeping a local copy
    // (no upload) and declaring it.
    void printWithLocalCopy()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pPrinter = std::make_unique<CopyingController>(oJob.folder.path(), oJob.name);
        QObject::disconnect(pPrinter.get(), &VornController::connectUserDoneSig, pPrinter.get(),
                            &VornPrinterController::connectUserDone);
        QObject::disconnect(pPrinter.get(), &VornController::documentOptionsRetrieved, pPrinter.get(),
                            &VornPrinterController::documentReadyToConfigure);
        QSignalSpy oSignedIn(pPrinter.get(), &VornController::connectUserDoneSig);
        QByteArray oPassword(kPassword);
        pPrinter->connectUser(kSender, oPassword.data(), false, true);
        QVERIFY(oSignedIn.wait(vorntest::kSignInMs));
        waitForTasks();
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        pPrinter->document().lContacts = {pOwner};
        pPrinter->document().sTitle = QStringLiteral("Budget 2028");
        QCOMPARE(pPrinter->reserveDocument(), 0);
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pPrinter->alternateSecurity(pScreen));
        QVERIFY(!pScreen);
        pPrinter->document().bSaveLocal = true;
        pPrinter->m_sNextPath = m_sCopy;
        QSignalSpy oDone(pPrinter.get(), &VornPrinterController::vornFinalizationDone);
        pPrinter->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        waitForTasks();
        m_sContentName = pPrinter->document().sContentName;
    }

    // "VornFilesPrinter MANAGE <copy>", signed in on the login screen, up to
    // the management screen (null when it did not come).
    VornManagerSecurity* managementScreen()
    {
        m_pManager = std::make_unique<ManageController>(m_sCopy, true);
        if (!m_pManager->init())
            return nullptr;
        m_pManager->launch();
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        QTest::mouseClick(child<QPushButton>(pLogin, "connectButton"), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return qobject_cast<VornManagerSecurity*>(screen()) != nullptr; },
                             vorntest::kSignInMs))
            return nullptr;
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        pScreen->setBandDuration(100000);
        return pScreen;
    }

    // Types an address in the recipients tab and adds it.
    static bool addRecipient(QWidget* a_pScreen, const QString& a_sAddress)
    {
        auto* pValidate = child<QWidget>(child<QWidget>(a_pScreen, "buttonContainer"), "validateButton");
        if (!QTest::qWaitFor([&] { return child<QLineEdit>(a_pScreen, "contactEdit")->isEnabled(); }, 30000))
            return false;
        QTest::keyClicks(child<QLineEdit>(a_pScreen, "contactEdit"), a_sAddress);
        QTest::mouseClick(child<QPushButton>(a_pScreen, "addContactButton"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return pValidate->isEnabled(); }, 30000);
    }

    // METTRE À JOUR, then what the window says first: a notice, or its band.
    QString validated(QWidget* a_pScreen, const QString& a_sBefore = QString())
    {
        m_pManager->m_lNotices.clear();
        click(child<QWidget>(a_pScreen, "buttonContainer"), "validateButton");
        const bool bSaid = QTest::qWaitFor(
            [&] {
                return !m_pManager->m_lNotices.isEmpty()
                       || (!bandText(a_pScreen).isEmpty() && bandText(a_pScreen) != a_sBefore
                           && child<QWidget>(a_pScreen, "buttonContainer")->isEnabled());
            },
            60000);
        waitForTasks();
        if (!bSaid)
            return QStringLiteral("nothing said");
        return m_pManager->m_lNotices.isEmpty() ? bandText(a_pScreen) : m_pManager->m_lNotices.first();
    }

    void quit()
    {
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>(
            [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton); });
        QVERIFY(vorntest::runUntilQuit([this] { click(child<QWidget>(screen(), "buttonContainer"), "quitButton"); },
                                       30000));
        waitForTasks();
        m_pManager.reset();
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        QVERIFY(m_oService.start());
        QVERIFY(m_oFront.standBefore(m_oService));
        for (const QString& sLogin : {kSender, kReader})
            QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", QString(kPassword)}})
                        .value("ok")
                        .toBool());
        m_sCopy = m_oCopies.filePath(QStringLiteral("Budget.vorn"));
        printWithLocalCopy();
    }

    void init()
    {
        QVERIFY(m_oFront.clearRules());
        m_oService.control("fail/clear");
    }

    // A recipient added, the update taken and its answer lost, the service
    // not reachable to say so. Meanwhile another computer's MANAGE updates
    // the document over it: its sender's key wrapped anew, and maybe a
    // recipient removed. The same update again asks the service, which
    // holds neither this window's declaration nor what it read. Holding
    // what this update would make, it is done (nothing declared again);
    // holding more, the window shows the service's document and says how it
    // differs from what the update asked, without calling it unsent and
    // without naming the recipient it added.
    void updateTakenThenUpdatedElsewhere_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("readerRemoved");
        QTest::newRow("the sender's key wrapped anew") << "nouveau.un@vornfiles.test" << false;
        QTest::newRow("wrapped anew, a recipient removed") << "nouveau.deux@vornfiles.test" << true;
    }

    void updateTakenThenUpdatedElsewhere()
    {
        QFETCH(QString, added);
        QFETCH(bool, readerRemoved);
        QVERIFY(m_oService.control("recipient", {{"username", added}, {"account", true}}).value("ok").toBool());
        VornManagerSecurity* pScreen = managementScreen();
        QVERIFY(pScreen);
        QVERIFY(addRecipient(pScreen, added));
        const int nBefore = declarations().size();
        // Each update reads the document again first.
        QVERIFY(m_oFront.applyDeclarationFault("lost, unasked", kDeclaration, m_oService, QString(), 1));
        const QString sMayHave = validated(pScreen);
        QVERIFY2(sMayHave.startsWith(QString::fromUtf8("Le serveur VornFiles a peut-être reçu vos modifications")),
                 qPrintable(sMayHave));
        QCOMPARE(declarations().size(), nBefore + 1);

        QJsonObject oMeanwhile;
        if (readerRemoved) {
            QJsonArray oUsers = usersOf(lastDeclared());
            QVERIFY(!oUsers.isEmpty());
            QJsonObject oOwner = oUsers.at(0).toObject();
            QJsonArray oChildren;
            for (const QJsonValue& oChild : oOwner.value("children").toArray())
                if (oChild.toObject().value("username").toString() != kReader)
                    oChildren.append(oChild);
            oOwner.insert("children", oChildren);
            oUsers.replace(0, oOwner);
            oMeanwhile.insert("users", QString::fromUtf8(QJsonDocument(oUsers).toJson(QJsonDocument::Compact)));
        }
        QVERIFY(m_oService
                    .control("declarations/add", {{"contentname", m_sContentName},
                                                  {"params", oMeanwhile},
                                                  {"owner_password", QString::fromLatin1(kPassword)}})
                    .value("ok")
                    .toBool());

        const QString sSaid = validated(pScreen, sMayHave);
        QCOMPARE(declarations().size(), nBefore + 2);
        if (!readerRemoved) {
            QCOMPARE(sSaid, kSuccess);
        } else {
            QCOMPARE(sSaid, VornManagerController::changedOverUnsureText(
                                {QString::fromUtf8("Destinataires retirés : \u2068%1\u2069").arg(kReader)}));
            QVERIFY(!sSaid.contains(added));
            // The window shows what the service holds: the recipient added
            // is there, the one removed elsewhere is not.
            QVERIFY(VornEnlistmentContact::findContact(m_pManager->document().lContacts, added));
            QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, kReader));
        }
        QVERIFY(holds(usersOf(lastDeclared()), added));
        QVERIFY(!m_pManager->declarationUncertain());
        quit();
    }

    // The sign-in's signed answer ({"status":0}), replayed in place of the
    // update's: the service never got the update. No success is said, the
    // window tells that nothing was received, and the next update goes
    // through, declared once.
    void signedAnswerOfAnotherRequest()
    {
        VornManagerSecurity* pScreen = managementScreen();
        QVERIFY(pScreen);
        click(pScreen, "options");
        auto* pDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pDownload, Qt::LeftButton, {}, QPoint(4, pDownload->height() / 2));
        const QString sDownloadable = pDownload->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
        const int nBefore = declarations().size();
        QVERIFY(m_oFront.replayAnswers(kDeclaration, QStringLiteral("/v1/account/vornpass/authenticate/")));

        const QString sSaid = validated(pScreen);
        QCOMPARE(sSaid, VornController::notHeldAfterAllText());
        QCOMPARE(declarations().size(), nBefore);
        int nReplayed = 0;
        for (const QJsonValue& oEntry : m_oFront.log())
            nReplayed += oEntry.toObject().value("path").toString() == kDeclaration
                         && oEntry.toObject().value("rule").toString() == "replay";
        QCOMPARE(nReplayed, 1);

        QCOMPARE(validated(pScreen, sSaid), kSuccess);
        QCOMPARE(declarations().size(), nBefore + 1);
        QCOMPARE(lastDeclared().value("downloadable").toString(), sDownloadable);
        quit();
    }
};

QTEST_MAIN(TestManageOutcomes)
#include "tst_manageoutcomes.moc"
