/*
 * Drives VornPrinterController through a claimed print job laid out by SpoolJob in a temporary
 * folder. The constructor reads the job's title, launch shows the window on its login screen,
 * signedIn stands for a finished sign-in, and clicks on named buttons then move the wizard from
 * screen to screen. Settings shared between tests (the presentation and auto-connect keys, the
 * service address) are reset in init or removed by the test that set them. Questions are answered
 * in advance through KSMessageBoxYN::setNextAnswer, and ModalWatch rejects any question left
 * unanswered and reports it. Tests that end the program run QCoreApplication::exec until the
 * controller quits, then use filesLeft to check whether the job was taken away.
 */
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "options/vornprinterwatermark.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornprinterenlistment.h"
#include "signin/vornprinterlogin.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtConcurrent>
#include <QtEndian>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>


using namespace kestrane;
using vorntest::loadServiceConfiguration;

namespace {

// The login that signedIn writes into the account. The validated document step turns it into the
// owner contact, and ownerRecordHeadsTheList relies on it to recognise the sender's record.
const char* const kLogin = "me@vornfiles.test";

// A print job as the print back end leaves it, already claimed: description,
// PostScript, the back end's temporary file and the lock.
struct SpoolJob
{
    // Removed with everything in it when the SpoolJob is destroyed, so each test starts from a
    // fresh folder.
    QTemporaryDir folder;
    // The file name stem shared by the four job files. The controller is given it together with
    // the folder.
    QString base = QStringLiteral("job1");

    // The .info file is one byte, then the title's length in bytes as a little-endian 32-bit
    // integer, then the title. For example, "Rapport annuel" (14 bytes) gives 'x', 0E 00 00 00 and
    // the 14 title bytes, 19 bytes in all.
    explicit SpoolJob(const QByteArray& a_oTitle = QByteArray("Rapport annuel"))
    {
        QByteArray oInfo(1, 'x');
        // The length is the byte count of the UTF-8 title, not its character count: each combining
        // accent in startWaitsThenReadsTheJob's title adds two bytes. qToLittleEndian gives the
        // same bytes on any host.
        const qint32 nLength = qToLittleEndian<qint32>(a_oTitle.size());
        oInfo.append(reinterpret_cast<const char*>(&nLength), 4);
        oInfo.append(a_oTitle);
        // The lock is kept in the working subfolder, so that folder is made first for lockPath to
        // point into.
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        vorntest::writeFile(path(".info"), oInfo);
        vorntest::writeFile(path(".ps"), "%!PS\n");
        vorntest::writeFile(path(".ps.tmp"), "tmp");
        vorntest::writeFile(lockPath(), QByteArray(8, '\0'));
    }
    // The folder, a slash, the stem and the suffix: ".ps" gives <folder>/job1.ps.
    QString path(const char* a_sSuffix) const { return folder.path() + '/' + base + QLatin1String(a_sSuffix); }
    QString lockPath() const { return folder.path() + "/working/" + base + ".lock"; }
    // 4 means the job is untouched and 0 means every file was removed. The tests use this to tell
    // whether quitting took the job away.
    int filesLeft() const
    {
        return int(QFile::exists(path(".info"))) + int(QFile::exists(path(".ps"))) +
               int(QFile::exists(path(".ps.tmp"))) + int(QFile::exists(lockPath()));
    }
};

// Valid only after launch: before it, window() is null, as startWaitsThenReadsTheJob checks.
QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
}

// Clicks a button of the screen the window shows. A check box is clicked on
// its box: its middle may lie past the end of its text.
bool click(VornPrinterController& a_oController, const char* a_sName)
{
    // Searches only the current screen's descendants by object name. Buttons that belong to the
    // window itself (disconnectButton, saveProfile) are reached through window()->findChild
    // instead.
    auto* pButton = screen(a_oController)->findChild<QAbstractButton*>(QString::fromLatin1(a_sName));
    // Returning false lets the caller's QVERIFY fail instead of crashing on a missing button.
    if (!pButton)
        return false;
    // The click lands 6 pixels in from the left, halfway down: a check box 20 pixels high is
    // clicked at (6, 10).
    if (qobject_cast<QCheckBox*>(pButton))
        QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, pButton->height() / 2));
    else
        QTest::mouseClick(pButton, Qt::LeftButton);
    return true;
}

// Stands for the end of a sign-in: the service's configuration is in the
// store and the sign-in reports that it is done.
void signedIn(VornPrinterController& a_oController, const QByteArray& a_oGroups = "\"Options\":{}")
{
    // The login is set before the configuration is loaded and the signal is sent, so whatever the
    // sign-in's end triggers sees it.
    a_oController.account().sLogin = QString::fromLatin1(kLogin);
    // QVERIFY returns from this function on failure, so the signal below is then never emitted.
    QVERIFY(loadServiceConfiguration(a_oController, a_oGroups));
    // The controller then leaves the login screen, either for the presentation or, when
    // KEY_PRINT_TUTO is set, for the document step.
    emit a_oController.connectUserDoneSig();
}

// Opens the window and signs in with the presentation already dismissed: the
// document step shows, for a new document whose content name is reserved.
void atReservedDocumentStep(VornPrinterController& a_oController, const QByteArray& a_oGroups = "\"Options\":{}")
{
    // Marks the presentation as dismissed, which is what skips it, as
    // presentationSkippedOnceDismissed shows.
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
    a_oController.launch();
    signedIn(a_oController, a_oGroups);
    // The pair ("R1", "0.0") with no document id is a row of documentChoice whose reset is false,
    // so validating the document step goes on without preparing again.
    a_oController.document().sContentName = "R1";
    a_oController.document().sVersion = "0.0";
}

// A real session with the local service's demo account, for the steps that
// call the service (the recipients' keys before the sending). The service
// address stays in the settings until the caller removes it.
bool realSession(VornPrinterController& a_oController, vorntest::LocalService& a_oService)
{
    const char* const sPassword = "Demo-Password-1";
    // Stored in the settings so the controller's own later calls reach the local service.
    // wizardForthAndBack removes it at its end.
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, a_oService.baseUrl());
    // The caller's login is saved and the demo login is used only for these calls. It is put back
    // afterwards so the owner contact keeps the caller's login.
    const QString sLogin = a_oController.account().sLogin;
    a_oController.account().sLogin = QStringLiteral("demo@vornfiles.test");
    QString sError;
    // The calls run in order and stop at the first failure. A zero return counts as success for
    // the first two, and the authentication must report that it is taken.
    const bool bSignedIn =
        !VornServices_ServerPublicKey::callService(a_oController.account(), a_oService.baseUrl())
        && VornServices_UserIdentity::callService(a_oController.account(), a_oService.baseUrl(), {}, sPassword, true,
                                                  sError, QString())
               == 0
        && a_oController.authenticate(sPassword).isTaken();
    // Restored whether or not the sign-in worked.
    a_oController.account().sLogin = sLogin;
    return bSignedIn;
}

// Answers whatever modal dialog is open after the given delay; tells whether
// one was.
class ModalWatch
{
public:
    // The timer fires only while an event loop runs, such as a modal dialog's exec or
    // QCoreApplication::exec. A watch destroyed before it fires does nothing.
    explicit ModalWatch(int a_nMsecs)
    {
        m_oTimer.setSingleShot(true);
        QObject::connect(&m_oTimer, &QTimer::timeout, [this] {
            // With no modal widget up, nothing is recorded and seen() stays false.
            if (QWidget* pModal = QApplication::activeModalWidget()) {
                m_bSeen = true;
                // Only dialogs are closed, with Rejected as their result. Any other modal widget
                // is only recorded.
                if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                    pDialog->reject();
            }
        });
        m_oTimer.start(a_nMsecs);
    }
    bool seen() const { return m_bSeen; }

private:
    QTimer m_oTimer;
    bool m_bSeen = false;
};

} // namespace

class TestPrinterController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // No pause on start for every test, so constructing controllers does not wait.
        // startWaitsThenReadsTheJob raises it for a single construction.
        VornPrinterController::g_nStartPauseMs = 0;
    }

    void init()
    {
        // Runs before each test, so a key that one test sets does not change what the next one
        // shows or keeps.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_AUTO_CONNECT);
    }

    void startWaitsThenReadsTheJob()
    {
        // A UTF-8 title with combining accents, an em dash and double quotes, to show that the
        // title is read back byte for byte.
        SpoolJob oJob(QByteArray("Re\xCC\x81sume\xCC\x81 \xE2\x80\x94 \"Q3\""));
        // The pause is taken inside the constructor and set back to zero right after, so later
        // constructions do not wait.
        VornPrinterController::g_nStartPauseMs = 400;
        QElapsedTimer oClock;
        oClock.start();
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        VornPrinterController::g_nStartPauseMs = 0;
        QVERIFY(oClock.elapsed() >= 400);
        QCOMPARE(oController.m_sJobTitle, QString::fromUtf8("Re\xCC\x81sume\xCC\x81 \xE2\x80\x94 \"Q3\""));
        QCOMPARE(oController.document().sTitle, oController.m_sJobTitle);
        QCOMPARE(oController.spoolFile(), oJob.path(".ps"));
        // The constructor only reads the job. No window exists until launch.
        QVERIFY(!oController.window());

        oController.launch();
        QVERIFY(oController.window()->isVisible());
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen(oController)));
        QCOMPARE(screen(oController), vorntest::ControllerProbe::loginScreen(oController));
    }

    void presentationThenDocumentStep()
    {
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        // Created after launch and before the sign-in, so only the sign-in's signal is counted.
        QSignalSpy oDisconnect(&oController, &VornPrinterController::disconnectVisible);
        // A 30-day period from the service gives a valid start and an end 30 days later, as the
        // next lines check.
        signedIn(oController, "\"Options\":{\"PeriodDuration\":30}");

        QVERIFY(qobject_cast<VornPrinterPres*>(screen(oController)));
        QVERIFY(!vorntest::ControllerProbe::loginScreen(oController));
        QCOMPARE(oDisconnect.count(), 1);
        QCOMPARE(oDisconnect.first().first().toBool(), true);
        QVERIFY(oController.document().oPeriodStart.isValid());
        QCOMPARE(oController.document().oPeriodStart.daysTo(oController.document().oPeriodEnd), 30);

        // "Do not show again", then skip: the document step shows the job's title.
        QVERIFY(click(oController, "checkBox"));
        QVERIFY(click(oController, "nextStep"));
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
        QCOMPARE(screen(oController)->findChild<QLineEdit*>("documentTitle")->text(), QString("Rapport annuel"));
        // The presentation screen is dropped once it has been left.
        QVERIFY(!oController.m_pPresScreen);
        QVERIFY(VornPrinterConfiguration().valueB(VornPrinterConfiguration::KEY_PRINT_TUTO, false, 1));
    }

    void presentationSkippedOnceDismissed()
    {
        SpoolJob oJob;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        signedIn(oController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
        QVERIFY(!oController.m_pPresScreen);
        QCOMPARE(screen(oController)->findChild<QLineEdit*>("documentTitle")->text(), QString("Rapport annuel"));
        // Without a period duration from the service the period stays unset.
        QVERIFY(oController.document().oPeriodStart.isNull());
        QVERIFY(oController.document().oPeriodEnd.isNull());
    }

    // In these rows, reset is false only for the reserved new document ("R1", "0.0") with an empty
    // id, the id "0" or no other id, for the same document id, and for an empty content name with
    // version "0.0" and no id.
    void documentChoice_data()
    {
        QTest::addColumn<QString>("contentName");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("documentId");
        QTest::addColumn<bool>("reset");
        QTest::newRow("nothing reserved yet") << "" << "" << "" << true;
        QTest::newRow("content name 0") << "0" << "" << "" << true;
        QTest::newRow("existing document chosen in the picker") << "D42" << "3.0" << "" << true;
        QTest::newRow("reserved, validated again") << "R1" << "0.0" << "" << false;
        QTest::newRow("reserved, id 0") << "R1" << "0.0" << "0" << false;
        QTest::newRow("reserved, another id") << "R1" << "0.0" << "R2" << true;
        QTest::newRow("same document") << "D42" << "3.0" << "D42" << false;
        QTest::newRow("no content, version 0.0, id") << "" << "0.0" << "R2" << true;
        QTest::newRow("no content, version 0.0, no id") << "" << "0.0" << "" << false;
    }

    void documentChoice()
    {
        QFETCH(QString, contentName);
        QFETCH(QString, version);
        QFETCH(QString, documentId);
        // QTEST compares the result with the current row's "reset" column.
        QTEST(VornPrinterController::documentNeedsReset(contentName, version, documentId), "reset");
    }

    void wizardForthAndBack()
    {
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        // A content name already reserved for this new document: validating the
        // document step goes straight on.
        atReservedDocumentStep(oController, "\"Watermark\":{\"UserCanOverride\":1}");
        // Cleared first so the typed title replaces the job's title instead of being appended to
        // it.
        auto* pTitle = screen(oController)->findChild<QLineEdit*>("documentTitle");
        pTitle->clear();
        QTest::keyClicks(pTitle, QString("Budget Q3"));
        const QPointer<QWidget> pDocumentStep = screen(oController);
        QVERIFY(click(oController, "validate"));
        QVERIFY(qobject_cast<VornPrinterEnlistment*>(screen(oController)));
        QCOMPARE(oController.document().sTitle, QString("Budget Q3"));
        // The window title is "VornFiles Printer - " followed by the document title.
        QCOMPARE(oController.window()->windowTitle(), QString("VornFiles Printer - Budget Q3"));
        // Validation adds the sender as owner, the only contact at this point.
        QCOMPARE(oController.document().lContacts.size(), 1);
        QCOMPARE(oController.document().lContacts.first()->m_sUserName, QString(kLogin));
        QVERIFY(oController.document().lContacts.first()->m_bOwner);
        QTRY_VERIFY(!pDocumentStep);

        // Recipients, then the options step with the rights in hand.
        oController.document().bPrintable = false;
        // Set on the document directly so the options step shows them ticked or not.
        oController.document().bDownloadable = true;
        QTest::keyClicks(screen(oController)->findChild<QWidget*>("mailNote"), "Bonjour");
        // The sender alone: the screen asks before going on.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        // The answer was queued just before, since with the sender alone the screen asks first.
        QVERIFY(click(oController, "validateButton"));
        auto* pOptions = qobject_cast<VornPrinterSecurity*>(screen(oController));
        QVERIFY(pOptions);
        QCOMPARE(oController.document().sMailNote, QString("Bonjour"));
        QVERIFY(!pOptions->printable());
        QVERIFY(pOptions->downloadable());

        // An option editor replaces the options step and gives it back.
        QVERIFY(click(oController, "watermarkBtn"));
        // Held through a QPointer because the editor is deleted after it gives the options step
        // back.
        const QPointer<QWidget> pEditor = screen(oController);
        QVERIFY(qobject_cast<VornPrinterWatermark*>(pEditor));
        QVERIFY(click(oController, "cancelBtn"));
        // The same options screen object comes back, not a new one.
        QCOMPARE(screen(oController), pOptions);
        QTRY_VERIFY(!pEditor);

        // Back to the recipients with the rights as ticked, then to the document.
        QVERIFY(click(oController, "downloadCheck"));
        // Going back stores the rights as ticked: the download box was unticked, so bDownloadable
        // is now false.
        QVERIFY(click(oController, "backButton"));
        QVERIFY(!oController.document().bDownloadable);
        QVERIFY(qobject_cast<VornPrinterEnlistment*>(screen(oController)));
        QCOMPARE(screen(oController)->findChild<QPlainTextEdit*>("mailNote")->toPlainText(), QString("Bonjour"));
        // The enlistment screen gets the same contact pointers that the document holds.
        QCOMPARE(qobject_cast<VornPrinterEnlistment*>(screen(oController))->contacts(), oController.document().lContacts);
        QVERIFY(click(oController, "backButton"));
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
        QCOMPARE(screen(oController)->findChild<QLineEdit*>("documentTitle")->text(), QString("Budget Q3"));

        // Through again, sending at once: the recipients' keys come from the
        // service, then the sending screen starts the sending. This session
        // has no configuration, so no size limit: the sending stops at the
        // size check, the user leaves, and the program goes, taking the job
        // with it.
        vorntest::LocalService oService;
        // The demo account that realSession signs in with.
        QVERIFY(oService.start({QStringLiteral("--demo")}));
        QVERIFY(realSession(oController, oService));
        QVERIFY(click(oController, "validate"));
        // Validating again keeps one owner contact and does not add a second one.
        QCOMPARE(oController.document().lContacts.size(), 1);
        QSignalSpy oTooBig(&oController, &VornPrinterController::vornFileTooBig);
        // Closes the program when the size check fails, which ends the exec below.
        connect(&oController, &VornPrinterController::vornFileTooBig, &oController,
                [&oController] { oController.closeVornPrinter(true); });
        // Answers the question asked before sending.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        // Deferred to the event loop because the click leads into blocking questions and ends the
        // program. exec returns 0 when it quits.
        QTimer::singleShot(0, &oController, [&oController] { click(oController, "sendNow"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(oController.m_pOutputsScreen);
        QCOMPARE(oTooBig.count(), 1);
        // The forced close removed all four job files.
        QCOMPARE(oJob.filesLeft(), 0);
        // The recipient's public key was fetched from the service, so its modulus is no longer
        // zero.
        QVERIFY(!oController.document().lContacts.first()->m_oPublicKey.GetModulus().IsZero());
        // Removed so later tests do not reach a service that is gone.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
    }

    void ownerRecordHeadsTheList()
    {
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        atReservedDocumentStep(oController);

        // The list already holds the sender among others: that record is kept
        // and the others hang below it, in place of its former children.
        auto* pOther = new VornEnlistmentContact("a@x.fr", false);
        auto* pOwner = new VornEnlistmentContact(kLogin, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact("old@x.fr", false));
        auto* pLast = new VornEnlistmentContact("b@x.fr", false);
        oController.document().lContacts = {pOther, pOwner, pLast};
        QVERIFY(click(oController, "validate"));
        QCOMPARE(oController.document().lContacts.size(), 1);
        QCOMPARE(oController.document().lContacts.first(), pOwner);
        QCOMPARE(pOwner->m_lChildren, (QList<VornEnlistmentContact*>{pOther, pLast}));

        // Coming back with the tree as it is changes nothing.
        QVERIFY(click(oController, "backButton"));
        QVERIFY(click(oController, "validate"));
        // A second pass over the same tree changes neither the list nor the children.
        QCOMPARE(oController.document().lContacts, QList<VornEnlistmentContact*>{pOwner});
        QCOMPARE(pOwner->m_lChildren.size(), 2);
    }

    void failedPreparationIsTriedAgain_data()
    {
        QTest::addColumn<QString>("contentName");
        QTest::addColumn<QString>("version");
        QTest::newRow("new document") << "" << "";
        QTest::newRow("existing document") << "D42" << "3.0";
    }

    void failedPreparationIsTriedAgain()
    {
        QFETCH(QString, contentName);
        QFETCH(QString, version);
        SpoolJob oJob;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        signedIn(oController);
        oController.document().sContentName = contentName;
        oController.document().sVersion = version;
        QSignalSpy oErrors(&oController, &VornController::documentPreparationError);
        QSignalSpy oReady(&oController, &VornController::documentOptionsRetrieved);

        // "Réessayer" prepares the document again; it never goes on without it.
        // "Quitter" then ends the program.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        // The two answers are used in turn: the first question retries and the second quits, which
        // gives the two preparation errors checked below.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        // Deferred into the event loop, where the questions block and the program then quits.
        QTimer::singleShot(0, &oController, [&oController] { click(oController, "validate"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(oErrors.count(), 2);
        QCOMPARE(oReady.count(), 0);
        // The enlistment screen never came, since the preparation never succeeded.
        QVERIFY(!oController.m_pEnlistmentScreen);
        QCOMPARE(oJob.filesLeft(), 0);
    }

    // The question after a failed preparation quits only by its "Quitter"
    // button: Escape and the window manager's close leave the job in place.
    void failedPreparationQuitsOnlyByItsButton()
    {
        SpoolJob oJob;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        signedIn(oController);
        // Stays -1 until the question has been seen.
        int nFilesWhileAsked = -1;
        bool bStayed = false;
        QTimer oPoll;
        // Checks every 10 ms for the question, which appears only inside the exec started below.
        oPoll.setInterval(10);
        connect(&oPoll, &QTimer::timeout, [&] {
            auto* pDialog = qobject_cast<KSMessageBoxYN*>(QApplication::activeModalWidget());
            // Until the question is on screen, the poll keeps waiting.
            if (!pDialog || !pDialog->isVisible())
                return;
            // Stopped so the question is handled once.
            oPoll.stop();
            QTest::keyClick(pDialog, Qt::Key_Escape);
            // True only if the question refused to close and is still visible after both Escape
            // and close().
            bStayed = !pDialog->close() && pDialog->isVisible();
            // Counted while the question is open: 4 means nothing has been removed yet.
            nFilesWhileAsked = oJob.filesLeft();
            // The "Quitter" button, which ends the program and takes the job away.
            QTest::mouseClick(pDialog->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
        });
        oPoll.start();
        QTimer::singleShot(0, &oController, [&oController] { click(oController, "validate"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(bStayed);
        QCOMPARE(nFilesWhileAsked, 4);
        QCOMPARE(oJob.filesLeft(), 0);
    }

    void quitting_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        // Where no answer is given, no question may be asked.
        QTest::newRow("asked, cancelled") << false << false << int(QDialog::Rejected) << false;
        QTest::newRow("asked, confirmed") << false << false << int(QDialog::Accepted) << true;
        // An answer of -1 queues nothing, so any question in that row would be left to the watch.
        QTest::newRow("forced") << false << true << -1 << true;
        QTest::newRow("already sent") << true << false << -1 << true;
    }

    void quitting()
    {
        QFETCH(bool, sent);
        QFETCH(bool, force);
        QFETCH(int, answer);
        QFETCH(bool, quits);
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        oController.m_bSent = sent;
        if (answer >= 0)
            KSMessageBoxYN::setNextAnswer(answer);

        // Without an answer given, a question would wait for the user: the watch
        // closes it and tells.
        ModalWatch oWatch(3000);
        bool bReturned = false;
        QElapsedTimer oClock;
        // The clock starts inside the slot, so the elapsed time measures only the close.
        QTimer::singleShot(0, &oController, [&] {
            oClock.start();
            if (force)
                oController.closeVornPrinter(true);
            else
                oController.window()->close(); // the window's close button
            bReturned = true;
        });
        if (quits) {
            // exec returns once the close ends the program.
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(oJob.filesLeft(), 0);
            QVERIFY(oController.window()->isHidden());
            QVERIFY(oController.cancelled());
            // With no request in flight the close does not wait: the list is
            // looked at before any second of waiting.
            QVERIFY2(oClock.elapsed() < 1000, qPrintable(QString::number(oClock.elapsed())));
        } else {
            // This close returns without ending the program. QTRY processes events until the slot
            // has run.
            QTRY_VERIFY(bReturned);
            QCOMPARE(oJob.filesLeft(), 4);
            QVERIFY(oController.window()->isVisible());
            QVERIFY(!oController.cancelled());
        }
        // No row leaves a question open: the queued answer, when there is one, closed it.
        QVERIFY(!oWatch.seen());
    }

    void quittingCancelsRequestsInFlight()
    {
        // A task stuck in a request that the service never answers.
        vorntest::LocalService oService;
        QVERIFY(oService.start());
        // The local service holds requests to /v1/stuck without answering.
        oService.control("fail", QJsonObject{{"path", "/v1/stuck"}, {"hang", 60}});
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        // Atomic because the task writes it on another thread while the test reads it here.
        std::atomic<int> nResult{0};
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        // The task registers its request in KSRunningRequests so that closing can find it and
        // cancel it. It removes the request once callSync returns.
        VornTasks::run([&] {
            KSWebServiceUtilities oRequest(oService.baseUrl() + "/v1/stuck", oController.account().oConfiguration);
            KSRunningRequests::add(oRequest);
            nResult = oRequest.callSync();
            KSRunningRequests::remove(oRequest);
        });
        // Closing only after the request is registered: earlier, the close would find nothing to
        // cancel.
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        QElapsedTimer oClock;
        oClock.start();
        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // Only a cancelled request lets the close return well before the service's hold ends.
        QVERIFY2(oClock.elapsed() < 10000, "the close waited for the request to time out");
        QCOMPARE(nResult.load(), 5); // cancelled
        // The task removed its request after the cancelled call returned.
        QCOMPARE(KSRunningRequests::count(), 0);
        QCOMPARE(oJob.filesLeft(), 0);
    }

    void signingOutForgetsTheSession()
    {
        SpoolJob oJob;
        // Set so the test can see the sign-out remove it.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_AUTO_CONNECT, true);
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        atReservedDocumentStep(oController, "\"Options\":{\"PeriodDuration\":7}");
        oController.account().sSession = "S";
        oController.document().lTags = QStringList{"k"};
        // What the options of a stored document protected by a password bring.
        oController.setSecurityMode(2, QStringLiteral("Mot-de-passe-1"));
        oController.document().nStoredSecurityMode = 2;
        oController.document().sDescription = "D";
        oController.document().bTrackData = true;
        oController.document().bForbidReading = true;
        oController.document().sHmac = "aG1hYw==";
        // Moves to the enlistment screen, where the disconnect button is then clicked.
        QVERIFY(click(oController, "validate"));
        QVERIFY(oController.m_pEnlistmentScreen);

        // "Annuler" keeps everything.
        QSignalSpy oDisconnect(&oController, &VornPrinterController::disconnectVisible);
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        // The disconnect button belongs to the window, not the screen, hence window()->findChild.
        QTest::mouseClick(oController.window()->findChild<QPushButton*>("disconnectButton"), Qt::LeftButton);
        QVERIFY(oController.m_pEnlistmentScreen);
        QCOMPARE(oDisconnect.count(), 0);

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(oController.window()->findChild<QPushButton*>("disconnectButton"), Qt::LeftButton);
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen(oController)));
        QCOMPARE(screen(oController), vorntest::ControllerProbe::loginScreen(oController));
        // QTRY because the enlistment screen is deleted later.
        QTRY_VERIFY(!oController.m_pEnlistmentScreen);
        QCOMPARE(oDisconnect.count(), 1);
        QCOMPARE(oDisconnect.first().first().toBool(), false);
        QVERIFY(oController.document().lContacts.isEmpty());
        QVERIFY(oController.document().sContentName.isEmpty());
        QVERIFY(oController.document().sVersion.isEmpty());
        QVERIFY(oController.account().sSession.isEmpty());
        QVERIFY(oController.document().lTags.isEmpty());
        QVERIFY(oController.document().oPeriodStart.isNull());
        QCOMPARE(oController.document().nSecurityMode, 0);
        // The stored mode goes back to -1 while the mode itself goes back to 0.
        QCOMPARE(oController.document().nStoredSecurityMode, -1);
        QVERIFY(oController.document().sContentPassword.isEmpty());
        QVERIFY(oController.document().sDescription.isEmpty());
        QVERIFY(!oController.document().bTrackData && !oController.document().bForbidReading);
        QVERIFY(oController.document().sHmac.isEmpty());
        // The title returns to the job's title instead of being cleared.
        QCOMPARE(oController.document().sTitle, QString("Rapport annuel"));
        QCOMPARE(oController.window()->windowTitle(), QString("VornFiles Printer - Rapport annuel"));
        QVERIFY(!VornPrinterConfiguration().hasValue(VornPrinterConfiguration::KEY_AUTO_CONNECT, 1));

        // A new sign-in starts over at the document step.
        signedIn(oController);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
    }

    void savingAProfileHandsOverTheRecipients()
    {
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        atReservedDocumentStep(oController);
        QVERIFY(click(oController, "validate"));
        // Set to true so the click on printCheck in the options step unticks it.
        oController.document().bPrintable = true;
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QVERIFY(click(oController, "validateButton"));
        // The box is the sending's at once, and the profile saves it.
        QVERIFY(click(oController, "printCheck"));
        // The click changes the document at once, before any save.
        QVERIFY(!oController.document().bPrintable);

        QSignalSpy oShow(&oController, &VornController::showSaveProfile);
        QSignalSpy oHide(&oController, &VornController::hideSaveProfile);
        // Rejects the profile dialog after 300 ms. The click below blocks in that dialog until
        // then.
        ModalWatch oWatch(300);
        QTest::mouseClick(oController.window()->findChild<QPushButton*>("saveProfile"), Qt::LeftButton);
        QVERIFY(oWatch.seen());
        // One show and one hide: the save prompt opened and closed once.
        QCOMPARE(oShow.count(), 1);
        QCOMPARE(oHide.count(), 1);
        // Rejecting the profile dialog leaves the rights as ticked.
        QVERIFY(!oController.document().bPrintable);
    }
};

// QTEST_MAIN makes the QApplication that the widgets and the exec calls need.
QTEST_MAIN(TestPrinterController)
#include "tst_printercontroller.moc"
