// A print job from the presentation to the success page through the real
// screens, against the local service; then a new version of the same
// document chosen in the picker. Each time the container the service holds
// is opened the way the recipient opens it: with the recipient's own key,
// checked against the declared integrity value, read through the declared
// index. Recipients without an account open it with the content password.
#include "options/vornprinterquality.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessageboxyn.h"

#include "wizardfixture.h"
#include "common/accessibleevents.h"
#include "common/wrappedkeys.h"
#include "protection/declaredkeys.h"
#include "protection/photojob.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QUrlQuery>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("auteur@vornfiles.test");
const QString kReader = QStringLiteral("lectrice@vornfiles.test");
// Without an account: the service gives them a temporary identity.
const QString kGuest = QStringLiteral("invite@ailleurs.test");
const QString kOtherGuest = QStringLiteral("autre-invite@ailleurs.test");
const QString kContentPassword = QStringLiteral("Mot-de-passe-contenu-1");

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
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
    WizardStarter m_oStarter;

    QJsonObject declaredDocument(const QString& a_sContentName)
    {
        return m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
    }

    // The latest declaration of the document, and the recipient opening what
    // the service holds for it (or the container of that file, a local copy).
    QJsonObject checkReaderOpens(const QString& a_sContentName, int a_nDeclarations,
                                 const QString& a_sContainer = QString(), QByteArray* a_pPdf = nullptr)
    {
        QJsonObject oDocument = declaredDocument(a_sContentName);
        if (!a_sContainer.isEmpty())
            oDocument.insert("container", a_sContainer);
        const QJsonArray oDeclarations = oDocument.value("declarations").toArray();
        if (oDeclarations.size() != a_nDeclarations)
            return QJsonObject();
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        const QJsonObject oReader =
            findUser(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array(), kReader);
        const QByteArray oAes = unwrapKey(m_oReaderKey, 0, oReader.value("aeskey").toString());
        const QByteArray oHmac = unwrapKey(m_oReaderKey, 0, oReader.value("hmackey").toString());
        return contentOpens(oDocument, oParams, oAes, oHmac, a_pPdf) ? oParams : QJsonObject();
    }

    // A recipient without an account opens the latest declaration of the
    // document with its own key and the content password; the declared
    // password, read back with the content key, is that password too.
    QJsonObject checkGuestOpens(const QString& a_sContentName, int a_nDeclarations, const QString& a_sGuest,
                                const QString& a_sPassword)
    {
        const QJsonObject oDocument = declaredDocument(a_sContentName);
        const QJsonArray oDeclarations = oDocument.value("declarations").toArray();
        if (oDeclarations.size() != a_nDeclarations)
            return QJsonObject();
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        const QJsonObject oGuest =
            findUser(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array(), a_sGuest);
        const QJsonObject oRecord =
            m_oService.control("recipient", {{"username", a_sGuest}}).value("recipient").toObject();
        QString sKeyFile = oRecord.value("private_key_file").toString();
        if (QFileInfo(sKeyFile).isRelative())
            sKeyFile = m_oService.dataFolder() + "/recipient_keys/" + sKeyFile;
        QByteArray oAes;
        QByteArray oHmac;
        if (!openKeys(oGuest, privateKeyFromPem(readFile(sKeyFile)), oParams, a_sPassword, oAes, oHmac))
            return QJsonObject();
        QByteArray oPassword;
        if (!decryptPart(fromBase64(oParams.value("content_password_crypted_tag"))
                             + fromBase64(oParams.value("content_password_crypted")),
                         oAes, fromBase64(oParams.value("content_password_crypted_iv")), oPassword)
            || oPassword != a_sPassword.toUtf8())
            return QJsonObject();
        return contentOpens(oDocument, oParams, oAes, oHmac) ? oParams : QJsonObject();
    }

    // The keys open the container the service holds: its integrity value is
    // the declared one and the declared index leads to the PDF.
    static bool contentOpens(const QJsonObject& a_oDocument, const QJsonObject& a_oParams, const QByteArray& a_oAes,
                             const QByteArray& a_oHmac, QByteArray* a_pPdf = nullptr)
    {
        const QByteArray oContainer = readFile(a_oDocument.value("container").toString());
        if (a_oAes.size() != 32 || a_oHmac.size() != 32 || oContainer.isEmpty())
            return false;
        if (hmacSha256Base64(a_oHmac, oContainer) != a_oParams.value("hmac").toString().toLatin1())
            return false;
        QVector<IndexRecord> lRecords;
        if (!readPrintIndex(fromBase64(a_oParams.value("index")), lRecords)
            || lRecords.isEmpty() || lRecords.first().name != "content.pdf")
            return false;
        QByteArray oPdf;
        const IndexRecord& oContent = lRecords.first();
        if (!decryptPart(oContainer.mid(int(oContent.offset), int(oContent.size)), a_oAes, oContent.iv, oPdf)
            || !oPdf.startsWith("%PDF"))
            return false;
        if (a_pPdf)
            *a_pPdf = oPdf;
        return true;
    }

    // Signs in as the login screen would, then the wizard goes on by itself.
    std::unique_ptr<WizardController> started(PrintJob& a_oJob) { return m_oStarter.start(a_oJob, kSender); }

    // Signed in, on the document step (the presentation passed when shown).
    std::unique_ptr<WizardController> atDocumentStep(PrintJob& a_oJob, const QString& a_sLogin = kSender)
    {
        return vorntest::atDocumentStep(m_oStarter, a_oJob, a_sLogin);
    }

    // From the document step to the options step with the reader as the
    // recipient (null when it did not come).
    QWidget* toOptions(WizardController& a_oController)
    {
        QWidget* pRecipients = toRecipients(a_oController);
        if (!pRecipients || !addRecipient(pRecipients, kReader) || !clickOn(pRecipients, "validateButton"))
            return nullptr;
        QWidget* pOptions = screen(a_oController);
        return qobject_cast<VornPrinterSecurity*>(pOptions) ? pOptions : nullptr;
    }

    // a_oJob at the recipients step, sent by the recipient of the other tests
    // (the sender's list of documents stays theirs), its window active, with
    // a recipient without an account added; null when it went otherwise.
    QWidget* recipientsWithAGuest(PrintJob& a_oJob, std::unique_ptr<WizardController>& a_pController)
    {
        a_pController = atDocumentStep(a_oJob, kReader);
        if (!a_pController)
            return nullptr;
        QApplication::setActiveWindow(a_pController->window());
        if (!QTest::qWaitForWindowActive(a_pController->window()))
            return nullptr;
        QWidget* pRecipients = toRecipients(*a_pController);
        return pRecipients && addRecipient(pRecipients, kGuest) ? pRecipients : nullptr;
    }

    // From the options step through the protection screen, which asks for
    // recipients without an account, to the success page.
    void sendThroughProtection(WizardController& a_oController)
    {
        QVERIFY(qobject_cast<VornPrinterSecurity*>(screen(a_oController)));
        QVERIFY(clickOn(screen(a_oController), "validateButton"));
        QWidget* pProtection = screen(a_oController);
        QVERIFY(qobject_cast<VornAlternateSecurity*>(pProtection));
        QVERIFY(clickOn(pProtection, "validate"));
        QVERIFY(qobject_cast<VornPrinterOutputs*>(screen(a_oController)));
        QString sError;
        QVERIFY2(sendingEnds(a_oController, sError), qPrintable(sError));
    }

    // A new document for the guest, protected on the protection screen by
    // that mode's radio button and the content password; its content name.
    QString sendNewProtectedDocument(const char* a_sMode, const QString& a_sTitle)
    {
        PrintJob oJob("job4", kAnnualReport);
        auto pController = atDocumentStep(oJob);
        if (!pController)
            return QString();
        auto* pTitle = child<QLineEdit>(screen(*pController), "documentTitle");
        pTitle->clear();
        QTest::keyClicks(pTitle, a_sTitle);
        QWidget* pRecipients = toRecipients(*pController);
        if (!pRecipients || !addRecipient(pRecipients, kGuest) || !clickOn(pRecipients, "validateButton")
            || !clickOn(screen(*pController), "validateButton"))
            return QString();
        QWidget* pProtection = screen(*pController);
        auto* pMode = child<QRadioButton>(pProtection, a_sMode);
        if (!qobject_cast<VornAlternateSecurity*>(pProtection) || !pMode)
            return QString();
        QTest::mouseClick(pMode, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClicks(child<QLineEdit>(pProtection, "passEdit"), kContentPassword);
        QString sError;
        if (!clickOn(pProtection, "validate") || !sendingEnds(*pController, sError))
            return QString();
        pController->m_bCountCloses = true;
        clickOn(screen(*pController), "quitBtn");
        return pController->document().sContentName;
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
        QVERIFY(startService(m_oService, {kSender, kReader}, kWizardPassword));
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        // The recipient's own key, as its sign-in deciphers it.
        PrintJob oJob;
        WizardController oReader(oJob.folder.path(), oJob.name);
        QVERIFY(signInQuietly(oReader, kReader));
        m_oReaderKey = oReader.account().oUserKey;
    }

    void cleanup() { waitForTasks(); }

    // The wizard from the keyboard, as a screen reader follows it: each
    // step that waits (the presentation left, SUIVANT, an address looked up,
    // ENVOYER and the sending) keeps the focus on the window's holder, heard
    // as busy, not handed through the controls it disables; the focus then
    // goes to the next step's first control. The sending says each stage,
    // its bar is named after the stage and counts in percent, and the
    // success page says its outcome.
    void readerFollowsTheWizard()
    {
        // Sent by the recipient of the other tests, to their sender: the
        // sender's list of documents stays theirs.
        PrintJob oJob("job5", kAnnualReport);
        auto pController = m_oStarter.start(oJob, kReader);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(screen(*pController)), 30000);
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        AccessibleEvents oEvents;
        // The objects that took the focus since the last look, and their
        // names then; a disabled one is a control passed through.
        const auto focused = [&oEvents] {
            QStringList lNames;
            for (const AccessibleEvent& oEvent : oEvents.events())
                if (oEvent.type == QAccessible::Focus)
                    lNames << (oEvent.state.disabled ? "disabled " : "") + oEvent.objectName + ": " + oEvent.name;
            oEvents.clear();
            return lNames;
        };
        // The button of that name pressed with Space, from the keyboard.
        const auto press = [&oEvents](QWidget* a_pScreen, const char* a_sButton) {
            auto* pButton = child<QWidget>(a_pScreen, a_sButton);
            if (!pButton)
                return false;
            pButton->setFocus(Qt::TabFocusReason);
            oEvents.clear();
            QTest::keyClick(pButton, Qt::Key_Space);
            return true;
        };
        const QString sWait = QStringLiteral("ksBusyFocus: Veuillez patienter");

        QVERIFY(press(screen(*pController), "nextStep"));
        QTRY_VERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
        QCOMPARE(focused(), (QStringList{sWait, "documentTitle: NOM DU DOCUMENT"}));

        // SUIVANT with Return in the title: the reservation, the directories.
        QTest::keyClick(child<QLineEdit>(screen(*pController), "documentTitle"), Qt::Key_Return);
        QWidget* pRecipients = recipientsReady(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(focused(), (QStringList{sWait, "contactEdit: Vos destinataires"}));

        // An address looked up.
        QTest::keyClicks(child<QLineEdit>(pRecipients, "contactEdit"), kSender);
        focused();
        QTest::keyClick(child<QLineEdit>(pRecipients, "contactEdit"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pRecipients, "validateButton")->isEnabled(), 30000);
        QCOMPARE(focused(), (QStringList{sWait, "contactEdit: Vos destinataires"}));

        // SUIVANT: the options at once, on their first stop.
        QVERIFY(press(pRecipients, "validateButton"));
        auto* pOptions = qobject_cast<VornPrinterSecurity*>(screen(*pController));
        QVERIFY(pOptions);
        const QStringList lOptions = focused();
        QCOMPARE(lOptions.size(), 1);
        QVERIFY2(pOptions->isAncestorOf(QApplication::focusWidget()), qPrintable(lOptions.join(", ")));

        // ENVOYER: the sending, then the success page on QUITTER.
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        QVERIFY(press(pOptions, "validateButton"));
        auto* pSending = qobject_cast<VornPrinterOutputs*>(screen(*pController));
        QVERIFY(pSending);
        auto* pBar = child<QProgressBar>(pSending, "progressBar");
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() == 1, 60000);
        // The outcome is said after the stages, once they have been heard.
        const QString sDone = child<QLabel>(pSending, "label_10")->text();
        QTRY_VERIFY(!oEvents.announcements().isEmpty() && oEvents.announcements().last().endsWith(sDone));
        const QList<AccessibleEvent> lBar = oEvents.of(pBar, QAccessible::ValueChanged);
        const QStringList lSaid = oEvents.announcements();
        // As a reader gets them: it asks for each text as it appears, and is
        // answered once the program is back in its event loop, or, busy
        // right after saying it, once it has said the next one; or it asks
        // only once the sending is over. Each still shows as it is read.
        const QStringList lReadLate = oEvents.announcementsReadLate();
        const QStringList lHeard = oEvents.announcementsHeard();
        const QStringList lReadAtTheEnd = oEvents.announcementsReadNow();
        // QUITTER takes the focus once no stage is being said: a reader that
        // stops speaking at a focus change hears every stage whole.
        QCOMPARE(oEvents.speechCut(), QString());
        QCOMPARE(focused(), (QStringList{sWait, "quitBtn: QUITTER"}));

        // Each stage the page lists is said as it starts (those that came
        // in a burst together), then the outcome the page shows.
        QStringList lStages = QTextDocumentFragment::fromHtml(child<QLabel>(pSending, "stepDetail")->text())
                                  .toPlainText()
                                  .split('\n', Qt::SkipEmptyParts);
        QVERIFY(lStages.size() >= 3);
        const QString sWrong = saidOnceInOrder(lSaid, lStages + QStringList{sDone});
        QVERIFY2(sWrong.isEmpty(), qPrintable(sWrong));
        QCOMPARE(lReadLate, lSaid);
        QCOMPARE(lHeard, lSaid);
        QCOMPARE(lReadAtTheEnd, lSaid);
        // The bar as a reader reads it while it moves: named after the stage
        // over it, its value in percent.
        QVERIFY(!lBar.isEmpty());
        int nTop = 0;
        for (const AccessibleEvent& oEvent : lBar) {
            QVERIFY2(lStages.contains(oEvent.name), qPrintable(oEvent.name));
            QCOMPARE(oEvent.role, QAccessible::ProgressBar);
            bool bNumber = false;
            const int nValue = oEvent.value.toInt(&bNumber);
            QVERIFY2(bNumber && nValue >= 0 && nValue <= 100, qPrintable(oEvent.name + ": " + oEvent.value));
            nTop = qMax(nTop, nValue);
        }
        QVERIFY(nTop > 50);
        pController->m_bCountCloses = true;
        clickOn(screen(*pController), "quitBtn");
    }

    // CONFIRMER on the protection screen, from the keys, whichever way the
    // sending was asked for: while the sending runs, the focus waits on the
    // window's holder, heard busy under its name, as after ENVOYER without
    // that screen; then QUITTER. Nothing else takes it, least of all the
    // sending page itself, which has no name.
    // ENVOYER MAINTENANT with an address typed and not added, the question
    // answered yes: the holder, named for each wait while the question still
    // had the keyboard (a reader takes no change from a window in the
    // background), is heard under the name of the wait it holds the focus
    // for as the window takes the keyboard back, never under the name of an
    // earlier wait.
    void holderHeardUnderItsWait()
    {
        PrintJob oJob("job7", kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = recipientsWithAGuest(oJob, pController);
        QVERIFY(pRecipients);
        QTest::keyClicks(child<QLineEdit>(pRecipients, "contactEdit"), "oubli@exemple.fr");
        AccessibleEvents oEvents;
        DialogAction<KSMessageBoxYN> oAnswer([](KSMessageBoxYN* a_pBox) {
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        auto* pAsk = child<QWidget>(pRecipients, "sendNow");
        pAsk->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pAsk, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(screen(*pController)), 60000);
        QCOMPARE(oAnswer.m_nSeen, 1);
        QStringList lHolder;
        // When the question came and went, and when the holder showed after
        // it came.
        int nAsked = 0;
        int nAnswered = 0;
        int nHolderShown = 0;
        for (const AccessibleEvent& oEvent : oEvents.events()) {
            if (oEvent.type == QAccessible::Focus && oEvent.objectName == KSBusyFocus::kObjectName)
                lHolder << oEvent.name;
            const bool bQuestion = oEvent.className == "kestrane::KSMessageBoxYN";
            if (bQuestion && oEvent.type == QAccessible::ObjectShow && !nAsked)
                nAsked = oEvent.serial;
            else if (bQuestion && oEvent.type == QAccessible::ObjectHide && nAsked && !nAnswered)
                nAnswered = oEvent.serial;
            else if (oEvent.objectName == KSBusyFocus::kObjectName && oEvent.type == QAccessible::ObjectShow && nAsked
                     && !nHolderShown)
                nHolderShown = oEvent.serial;
        }
        QCOMPARE(lHolder, QStringList{VornController::recipientKeysWait()});
        // The holder shows once the question is answered.
        QVERIFY(nAsked > 0 && nHolderShown > 0);
        QVERIFY2(nAnswered > 0 && nAnswered < nHolderShown,
                 qPrintable(QString("asked %1, answered %2, holder shown %3").arg(nAsked).arg(nAnswered).arg(nHolderShown)));
        QCOMPARE(oEvents.staleReads().join(" | "), QString());
        pController->m_bCountCloses = true;
    }

    void protectionScreenKeepsTheFocusOnTheHolder_data()
    {
        QTest::addColumn<QString>("sendFrom"); // the button that asks for the sending
        QTest::addColumn<bool>("returnInField"); // else Space on CONFIRMER
        QTest::newRow("ENVOYER, Return in the password") << "options" << true;
        QTest::newRow("ENVOYER MAINTENANT, Return in the password") << "recipients" << true;
        QTest::newRow("ENVOYER, Space on CONFIRMER") << "options" << false;
    }

    void protectionScreenKeepsTheFocusOnTheHolder()
    {
        QFETCH(QString, sendFrom);
        QFETCH(bool, returnInField);
        PrintJob oJob("job6", kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = recipientsWithAGuest(oJob, pController);
        QVERIFY(pRecipients);
        // The sending asked for from the keys.
        auto* pAsk = child<QWidget>(pRecipients, sendFrom == "options" ? "validateButton" : "sendNow");
        pAsk->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pAsk, Qt::Key_Space);
        if (sendFrom == "options") {
            QTRY_VERIFY(qobject_cast<VornPrinterSecurity*>(screen(*pController)));
            auto* pSend = child<QWidget>(screen(*pController), "validateButton");
            pSend->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pSend, Qt::Key_Space);
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(screen(*pController)), 60000);
        QWidget* pProtection = screen(*pController);
        // The password mode, by the arrows, and its password.
        auto* pFirst = child<QRadioButton>(pProtection, "protectVornPass");
        QTRY_COMPARE(QApplication::focusWidget(), pFirst);
        QTest::keyClick(pFirst, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("protectPassword"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* pPassword = child<QLineEdit>(pProtection, "passEdit");
        QCOMPARE(QApplication::focusWidget(), pPassword);
        QTest::keyClicks(pPassword, kContentPassword);

        AccessibleEvents oEvents;
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        if (returnInField) {
            QTest::keyClick(pPassword, Qt::Key_Return);
        } else {
            auto* pConfirm = child<QWidget>(pProtection, "validate");
            pConfirm->setFocus(Qt::TabFocusReason);
            oEvents.clear();
            QTest::keyClick(pConfirm, Qt::Key_Space);
        }
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() == 1, 60000);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("quitBtn"));
        QStringList lFocused;
        for (const AccessibleEvent& oEvent : oEvents.events()) {
            if (oEvent.type != QAccessible::Focus)
                continue;
            lFocused << oEvent.objectName + ": " + oEvent.name;
            if (oEvent.objectName == "ksBusyFocus")
                QVERIFY(oEvent.role == QAccessible::ProgressBar && oEvent.state.busy);
        }
        QCOMPARE(lFocused, (QStringList{"ksBusyFocus: Veuillez patienter", "quitBtn: QUITTER"}));
        pController->m_bCountCloses = true;
        clickOn(screen(*pController), "quitBtn");
    }

    void newDocumentThenNewVersion()
    {
        QString sContentName;
        QString sFirstVersion;
        {
            PrintJob oJob("job1", kAnnualReport);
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

            sContentName = pController->document().sContentName;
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
        PrintJob oJob("job2", kAnnualReport);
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
        QCOMPARE(pController->document().sContentName, sContentName);
        QCOMPARE(pController->document().sVersion, sFirstVersion);
        QVERIFY(findUserIn(pController->document().lContacts, kReader));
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

    // A box of the options step is the sending's once clicked: PRECEDENT then
    // SUIVANT shows it as it was left, and ENVOYER MAINTENANT on the
    // recipients step sends with it. Without the content on the service the
    // sending writes a local copy, which the reader opens, and not one chunk
    // reaches the service.
    void optionsKeptThroughBack_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("sendNow");
        QTest::newRow("no content sent, then SUIVANT") << QStringList{"saveLocal"} << false;
        QTest::newRow("no content sent, then ENVOYER MAINTENANT") << QStringList{"saveLocal"} << true;
        QTest::newRow("no content sent, mail to the recipients")
            << QStringList{"saveLocal", "sendMailIfLocal"} << false;
        QTest::newRow("printing") << QStringList{"printCheck"} << false;
        QTest::newRow("downloading") << QStringList{"downloadCheck"} << false;
    }

    void optionsKeptThroughBack()
    {
        QFETCH(QStringList, boxes);
        QFETCH(bool, sendNow);
        const QStringList lBoxes{"printCheck", "downloadCheck", "saveLocal", "sendMailIfLocal"};
        const auto ticked = [&lBoxes](QWidget* a_pOptions) {
            QStringList lTicked;
            for (const QString& sBox : lBoxes) {
                if (child<QCheckBox>(a_pOptions, qPrintable(sBox))->isChecked())
                    lTicked << sBox;
            }
            return lTicked;
        };
        PrintJob oJob("job6", kAnnualReport);
        auto pController = atDocumentStep(oJob);
        QVERIFY(pController);
        pController->m_bCountCloses = true;
        QWidget* pOptions = toOptions(*pController);
        QVERIFY(pOptions);
        for (const QString& sBox : boxes)
            QVERIFY(clickOn(pOptions, qPrintable(sBox)));
        const QStringList lChosen = ticked(pOptions);
        QVERIFY(clickOn(pOptions, "backButton"));
        QWidget* pRecipients = recipientsReady(*pController);
        QVERIFY(pRecipients);

        // The local copy's path, typed into the file dialog when it asks.
        QTemporaryDir oCopies;
        const QString sCopy = oCopies.filePath("copie.vorn");
        DialogAction<QFileDialog> oSave([&sCopy](QFileDialog* a_pDialog) {
            auto* pName = a_pDialog->findChild<QLineEdit*>("fileNameEdit");
            pName->clear();
            QTest::keyClicks(pName, sCopy);
            QTest::keyClick(pName, Qt::Key_Return);
        });
        QStringList lShownAgain = lChosen;
        if (sendNow) {
            QVERIFY(clickOn(pRecipients, "sendNow"));
        } else {
            QVERIFY(clickOn(pRecipients, "validateButton"));
            pOptions = screen(*pController);
            QVERIFY(qobject_cast<VornPrinterSecurity*>(pOptions));
            lShownAgain = ticked(pOptions);
            QVERIFY(clickOn(pOptions, "validateButton"));
        }
        QString sError;
        QVERIFY2(sendingEnds(*pController, sError), qPrintable(sError));

        // What the service holds: the content only when it was to be sent.
        const bool bLocal = lChosen.contains("saveLocal");
        const QString sContentName = pController->document().sContentName;
        const int nChunks = m_oService.chunkRequests(sContentName);
        QVERIFY2(bLocal ? nChunks == 0 : nChunks > 0, qPrintable(QString::number(nChunks)));
        QCOMPARE(oSave.m_nSeen, bLocal ? 1 : 0);
        const QJsonObject oParams = checkReaderOpens(sContentName, 1, bLocal ? sCopy : QString());
        QVERIFY(!oParams.isEmpty());
        const auto text = [](bool a_bTrue) { return QString(a_bTrue ? "true" : "false"); };
        QCOMPARE(oParams.value("savelocal").toString(), bLocal ? QString("true") : QString());
        QCOMPARE(oParams.value("sendmail").toString(),
                 bLocal ? text(lChosen.contains("sendMailIfLocal")) : QString());
        QCOMPARE(oParams.value("printable").toString(), text(!lChosen.contains("printCheck")));
        QCOMPARE(oParams.value("downloadable").toString(), text(!lChosen.contains("downloadCheck")));
        QCOMPARE(lShownAgain, lChosen);
    }

    // A stored document chosen in the picker, then the choice cancelled
    // (ANNULER on the document step): the new document takes nothing of the
    // stored one's options, and its password mode declares its own
    // content-password material.
    void cancelledChoiceDeclaresANewDocument()
    {
        const QJsonObject oStoredOptions{{"securitymode", "1"},
                                         {"description", QString::fromUtf8("Description de l'ancien dossier")},
                                         {"tags", "[\"ancien\"]"},
                                         {"trackdata", "true"},
                                         {"forbidreading", "true"},
                                         {"period", "[\"1600000000\", \"1600086400\"]"}};
        const QString sStored = m_oService
                                    .control("documents/add", {{"login", kSender},
                                                               {"title", "Ancien dossier"},
                                                               {"version", "3.0"},
                                                               {"params", oStoredOptions}})
                                    .value("contentname")
                                    .toString();
        QVERIFY(!sStored.isEmpty());
        PrintJob oJob("job3", kAnnualReport);
        auto pController = atDocumentStep(oJob);
        QVERIFY(pController);
        QVERIFY(chooseInPicker(*pController, sStored));
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(pController->document().nSecurityMode, 1);
        QCOMPARE(pController->document().lTags, QStringList{"ancien"});

        QVERIFY(clickOn(pRecipients, "backButton"));
        QWidget* pStep = screen(*pController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(pStep));
        QVERIFY(!child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QVERIFY(clickOn(pStep, "cancelModification"));
        QVERIFY(child<QWidget>(pStep, "lastDocContainer")->isHidden());
        pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QVERIFY(pController->document().sContentName != sStored);
        QVERIFY(addRecipient(pRecipients, kOtherGuest));
        QVERIFY(clickOn(pRecipients, "validateButton"));
        auto* pOptions = qobject_cast<VornPrinterSecurity*>(screen(*pController));
        QVERIFY(pOptions);
        QVERIFY(clickOn(pOptions, "validateButton"));
        QWidget* pProtection = screen(*pController);
        QVERIFY(qobject_cast<VornAlternateSecurity*>(pProtection));
        QVERIFY(child<QRadioButton>(pProtection, "protectVornPass")->isChecked());
        QVERIFY(child<QLineEdit>(pProtection, "passEdit")->text().isEmpty());
        QTest::mouseClick(child<QRadioButton>(pProtection, "protectVPPass"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClicks(child<QLineEdit>(pProtection, "passEdit"), kContentPassword);
        QVERIFY(clickOn(pProtection, "validate"));
        QString sError;
        QVERIFY2(sendingEnds(*pController, sError), qPrintable(sError));

        const QJsonObject oParams = checkGuestOpens(pController->document().sContentName, 1, kOtherGuest, kContentPassword);
        QVERIFY(!oParams.isEmpty());
        QCOMPARE(oParams.value("securitymode").toString(), QString("1"));
        for (const char* sName : {"content_password_crypted", "content_password_crypted_iv",
                                  "content_password_crypted_tag", "content_password_salt", "content_password_iv",
                                  "content_password_tag", "content_password_hash", "content_password_iterations"})
            QVERIFY2(!oParams.value(sName).toString().isEmpty(), sName);
        QCOMPARE(oParams.value("version").toString(), QString("1.0"));
        QCOMPARE(oParams.value("description").toString(), QString());
        QCOMPARE(oParams.value("tags").toString(), QString("[]"));
        QCOMPARE(oParams.value("trackdata").toString(), QString("false"));
        QCOMPARE(oParams.value("forbidreading").toString(), QString("false"));
        QVERIFY(oParams.value("period") != oStoredOptions.value("period"));
        // The stored document itself was left as it was.
        QCOMPARE(declaredDocument(sStored).value("declarations").toArray().size(), 1);

        pController->m_bCountCloses = true;
        QVERIFY(clickOn(screen(*pController), "quitBtn"));
    }

    // A new version of a document protected by a content password keeps its
    // mode and password: the recipients step reminds the sender of the
    // password and drafts the mail to the recipient without an account, the
    // protection screen starts on the stored mode and password, and that
    // recipient opens the new version with the same password.
    void newVersionKeepsItsPassword()
    {
        const QString sContentName = sendNewProtectedDocument("protectPassword", QStringLiteral("Budget 2027"));
        waitForTasks();
        QVERIFY(!sContentName.isEmpty());
        const QJsonObject oFirst = checkGuestOpens(sContentName, 1, kGuest, kContentPassword);
        QVERIFY(!oFirst.isEmpty());
        QCOMPARE(oFirst.value("securitymode").toString(), QString("2"));

        PrintJob oJob("job5", kAnnualReport);
        auto pController = atDocumentStep(oJob);
        QVERIFY(pController);
        QVERIFY(chooseInPicker(*pController, sContentName));
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QCOMPARE(pController->document().nSecurityMode, 2);

        UrlCatcher oCatcher;
        QDesktopServices::setUrlHandler("mailto", &oCatcher, "open");
        QString sShown;
        DialogAction<VornAlternateSecurityAlert> oReminder([&sShown](VornAlternateSecurityAlert* a_pAlert) {
            sShown = a_pAlert->findChild<QLineEdit*>("password")->text();
            QTest::mouseClick(a_pAlert->findChild<QPushButton*>("mailPassword"), Qt::LeftButton);
            QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        QVERIFY(clickOn(pRecipients, "alternateSecurity"));
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(oReminder.m_nSeen, 1);
        QCOMPARE(sShown, kContentPassword);
        QCOMPARE(oCatcher.m_oUrls.size(), 1);
        QCOMPARE(oCatcher.m_oUrls.first().path(QUrl::FullyDecoded), kGuest);
        QVERIFY(QUrlQuery(oCatcher.m_oUrls.first()).queryItemValue("body", QUrl::FullyDecoded).contains(kContentPassword));

        QVERIFY(clickOn(pRecipients, "validateButton"));
        QVERIFY(qobject_cast<VornPrinterSecurity*>(screen(*pController)));
        QVERIFY(clickOn(screen(*pController), "validateButton"));
        QWidget* pProtection = screen(*pController);
        QVERIFY(qobject_cast<VornAlternateSecurity*>(pProtection));
        QVERIFY(child<QRadioButton>(pProtection, "protectPassword")->isChecked());
        QCOMPARE(child<QLineEdit>(pProtection, "passEdit")->text(), kContentPassword);
        QVERIFY(clickOn(pProtection, "validate"));
        QString sError;
        QVERIFY2(sendingEnds(*pController, sError), qPrintable(sError));

        const QJsonObject oParams = checkGuestOpens(sContentName, 2, kGuest, kContentPassword);
        QVERIFY(!oParams.isEmpty());
        QCOMPARE(oParams.value("securitymode").toString(), QString("2"));
        QCOMPARE(oParams.value("version").toString(), QString("2.0"));
        // New content keys, hence new material: the first version's does not
        // serve the new one.
        QVERIFY(oParams.value("content_password_salt") != oFirst.value("content_password_salt"));
        pController->m_bCountCloses = true;
        QVERIFY(clickOn(screen(*pController), "quitBtn"));
    }

    // A profile saved on the recipients step is offered on the document step
    // as soon as PRECEDENT shows it again, not only after the next sign-in;
    // deleted there, it is offered no more on the way forth and back.
    void savedProfileOfferedAtOnce()
    {
        PrintJob oJob("job8", kAnnualReport);
        auto pController = atDocumentStep(oJob);
        QVERIFY(pController);
        pController->m_bCountCloses = true;
        const QString sName = QStringLiteral("Pour la lectrice");
        QVERIFY(child<QComboBox>(screen(*pController), "profiles")->isHidden());
        QWidget* pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QVERIFY(addRecipient(pRecipients, kReader));
        {
            DialogAction<VornSaveProfile> oSave([&sName](VornSaveProfile* a_pDialog) {
                QTest::keyClicks(a_pDialog->findChild<QLineEdit*>("profileName"), sName);
                QTest::mouseClick(a_pDialog->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            });
            QVERIFY(clickOn(pController->window(), "saveProfile"));
            QCOMPARE(oSave.m_nSeen, 1);
        }
        QVERIFY(m_oService.control("profiles", {{"login", kSender}}).value("profiles").toObject().contains(sName));

        QVERIFY(clickOn(pRecipients, "backButton"));
        QWidget* pDocument = screen(*pController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(pDocument));
        auto* pProfiles = child<QComboBox>(pDocument, "profiles");
        QVERIFY(pProfiles->isVisible());
        QCOMPARE(pProfiles->count(), 1);
        QCOMPARE(pProfiles->itemText(0), sName);

        // Applied from the keys (its recipients replace the ones in hand,
        // once agreed), then deleted.
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->isEnabled(), 20000);
        pProfiles->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pProfiles, Qt::Key_Down);
        {
            DialogAction<KSMessageBoxYN> oAgree(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(child(a_pBox, "yesBtn"), Qt::LeftButton); });
            QTest::keyClick(pProfiles, Qt::Key_Return);
            QTRY_VERIFY_WITH_TIMEOUT(pController->profileID() > 0, 20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->isEnabled(), 20000);
        {
            DialogAction<VornSaveProfile> oConfirm(
                [](VornSaveProfile* a_pDialog) { QTest::mouseClick(child(a_pDialog, "yesDelete"), Qt::LeftButton); });
            QVERIFY(clickOn(pDocument, "deleteProfile"));
            QCOMPARE(oConfirm.m_nSeen, 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->findText(sName) < 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->isEnabled(), 20000);
        pRecipients = toRecipients(*pController);
        QVERIFY(pRecipients);
        QVERIFY(clickOn(pRecipients, "backButton"));
        pDocument = screen(*pController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(pDocument));
        QVERIFY(child<QComboBox>(pDocument, "profiles")->isHidden());
        QVERIFY(m_oService.control("profiles", {{"login", kSender}}).value("profiles").toObject().isEmpty());
    }

    // The resolution of the document's images, from the keys on the options
    // step: its link tells the value in hand and its help what it changes;
    // the editor opens on its slider, named and valued; ENREGISTRER brings
    // the link back with the value chosen, which is what the document's
    // images are brought down to in what the recipient opens. It stays this
    // sending's: the settings do not keep it.
    void imageQualityChosenFromTheKeys()
    {
        QTemporaryDir oFixtures;
        const QByteArray oPostScript = makePhotoPrintJob(oFixtures.path());
        QVERIFY(oPostScript.startsWith("%!PS"));
        PrintJob oJob("job9", oPostScript);
        auto pController = atDocumentStep(oJob);
        QVERIFY(pController);
        pController->m_bCountCloses = true;
        QCOMPARE(pController->m_nImageResolution, 210);
        QWidget* pOptions = toOptions(*pController);
        QVERIFY(pOptions);
        QWidget* pWindow = pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));

        AccessibleEvents oReader;
        const auto tabTo = [pWindow](const QString& a_sName) {
            for (int i = 0; i < 40 && focused(pWindow) && focused(pWindow)->objectName() != a_sName; ++i)
                QTest::keyClick(focused(pWindow), Qt::Key_Tab);
            return focused(pWindow) && focused(pWindow)->objectName() == a_sName;
        };
        const auto heard = [&oReader](const char* a_sName) {
            for (int i = oReader.events().size() - 1; i >= 0; --i) {
                const AccessibleEvent& oEvent = oReader.events().at(i);
                if (oEvent.type == QAccessible::Focus && oEvent.objectName == QLatin1String(a_sName))
                    return oEvent;
            }
            return AccessibleEvent();
        };
        QVERIFY(tabTo("imageQualityHover"));
        QCOMPARE(heard("imageQualityHover").name, QString::fromUtf8("Aide : Qualité d'image"));
        QCOMPARE(heard("imageQualityHover").description,
                 QString::fromUtf8("Les images du document sont ramenées à cette résolution avant l'envoi : plus "
                                   "elle est élevée, plus elles sont nettes et plus le document est lourd"));
        QTest::keyClick(focused(pWindow), Qt::Key_Backtab);
        QCOMPARE(heard("imageQualityBtn").name, QString::fromUtf8("Personnaliser : Qualité d'image (210 dpi)"));
        QCOMPARE(heard("imageQualityBtn").role, QAccessible::Button);

        QTest::keyClick(focused(pWindow), Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<VornPrinterQuality*>(screen(*pController)));
        QTRY_COMPARE(focused(pWindow)->objectName(), QString("qualitySlider"));
        QCOMPARE(heard("qualitySlider").name, QString::fromUtf8("Qualité d'image"));
        QCOMPARE(heard("qualitySlider").value, QString("210"));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(focused(pWindow), Qt::Key_PageDown);
        QCOMPARE(oReader.of(focused(pWindow), QAccessible::ValueChanged).last().value, QString("160"));
        QTest::keyClick(focused(pWindow), Qt::Key_Return);

        QTRY_COMPARE(screen(*pController), pOptions);
        QTRY_COMPARE(focused(pWindow)->objectName(), QString("imageQualityBtn"));
        QCOMPARE(heard("imageQualityBtn").name, QString::fromUtf8("Personnaliser : Qualité d'image (160 dpi)"));
        QCOMPARE(child<QLabel>(pOptions, "imageQualityValue")->text(), QString("160 dpi"));
        QCOMPARE(oReader.staleReads(), QStringList());
        QCOMPARE(pController->m_nImageResolution, 160);
        QVERIFY(!pController->account().oConfiguration.hasValue(VornPrinterConfiguration::KEY_DOCUMENT_QUALITY,
                                                        VornPrinterConfiguration::Local));

        QVERIFY(sendFromOptions(*pController));
        QByteArray oPdf;
        QVERIFY(!checkReaderOpens(pController->document().sContentName, 1, QString(), &oPdf).isEmpty());
        const QString sPdf = oFixtures.filePath("received.pdf");
        writeFile(sPdf, oPdf);
        const QList<ImageInfo> lImages = pdfImages(sPdf);
        QCOMPARE(lImages.size(), 1);
        // Brought down to the resolution chosen (pdfimages rounds), not to
        // the one the sending started with.
        QVERIFY2(lImages.first().xPpi <= 160 && lImages.first().xPpi >= 158,
                 qPrintable(QString::number(lImages.first().xPpi)));
    }

private:
    static bool findUserIn(const VornEnlistmentContactList& a_lContacts, const QString& a_sName)
    {
        return VornEnlistmentContact::findContact(a_lContacts, a_sName) != nullptr;
    }
};

QTEST_MAIN(TestPrintWizardFlow)
#include "tst_printwizardflow.moc"
