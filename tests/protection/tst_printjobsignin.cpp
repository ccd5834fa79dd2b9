// A print job from its start to the document step, signed in to the local
// service's demo account.
#include "app/vornprinterwindow.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "signin/vornprinterlogin.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
#include <QtTest>

using namespace kestrane;

namespace {

// These are the credentials of the demo account that the local service offers when it is started
// with --demo in initTestCase.
const char* const kLogin = "demo@vornfiles.test";
const char* const kPassword = "Demo-Password-1";
// The title has non-ASCII letters, a dash and double quotes, so it must pass unchanged as UTF-8
// from the info file to the document step.
const QString kTitle = QString::fromUtf8("Été 2026 — bilan \"final\"");

// A claimed print job as the print back end and the start-up leave it.
struct SpoolJob
{
    // The temporary folder is removed when the SpoolJob goes out of scope, so filesLeft must be
    // checked while the job still exists.
    QTemporaryDir folder;
    QString base = QStringLiteral("print-42");

    // Writes the info file in the layout tst_printjobinfo reads (one leading byte, little-endian
    // byte length, UTF-8 title). It also writes a PostScript file, an empty .ps.tmp and an 8-byte
    // lock inside working/.
    SpoolJob()
    {
        const QByteArray oTitle = kTitle.toUtf8();
        QByteArray oInfo(1, '\x02');
        // The value is stored in little-endian byte order, so the next line can copy its four
        // bytes raw on any host.
        const qint32 nLength = qToLittleEndian<qint32>(oTitle.size());
        oInfo.append(reinterpret_cast<const char*>(&nLength), 4);
        oInfo.append(oTitle);
        // The working folder has to exist before the lock file can be written into it.
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        vorntest::writeFile(path(".info"), oInfo);
        vorntest::writeFile(path(".ps"), "%!PS\nshowpage\n");
        vorntest::writeFile(path(".ps.tmp"), "");
        vorntest::writeFile(folder.path() + "/working/" + base + ".lock", QByteArray(8, '\0'));
    }
    QString path(const char* a_sSuffix) const { return folder.path() + '/' + base + QLatin1String(a_sSuffix); }
    // Lists the files in both the job folder and working/. The tests expect an empty list after
    // quitting, meaning every file of the job, lock included, is gone.
    QStringList filesLeft() const { return QDir(folder.path()).entryList(QDir::Files) +
                                           QDir(folder.path() + "/working").entryList(QDir::Files); }
};

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.window()->currentScreen;
}

QString documentStepTitle(VornPrinterController& a_oController)
{
    return screen(a_oController)->findChild<QLineEdit*>("documentTitle")->text();
}

// Closes the window as the user does, confirming the question.
void quitByTheWindow(VornPrinterController& a_oController)
{
    // The window asks a yes/no question when it closes, so the answer is set in advance and no
    // dialog waits for input.
    KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
    // The close is queued with singleShot(0) so that it runs only once exec has started the event
    // loop; exec must then return 0.
    QTimer::singleShot(0, &a_oController, [&a_oController] { a_oController.window()->close(); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

} // namespace

class TestPrintJobSignIn : public QObject
{
    Q_OBJECT

private:
    // The service runs for the whole test case, and its base URL is written into the configuration
    // so that every controller talks to it.
    vorntest::LocalService m_oService;

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
    }

    void init()
    {
        // Clears these keys before each test, so the stored credentials from one test can't make
        // the next one sign in by itself.
        for (const QString& sKey : {VornPrinterConfiguration::KEY_PRINT_TUTO, VornPrinterConfiguration::KEY_AUTO_CONNECT,
                                    VornPrinterConfiguration::KEY_LOGIN, VornPrinterConfiguration::KEY_PASSWORD})
            VornPrinterConfiguration::remove(sKey);
    }

    void signInThenDocumentStep()
    {
        SpoolJob oJob;
        // With a 500 ms start pause, the constructor itself must take at least that long, as the
        // check below shows.
        VornPrinterController::g_nStartPauseMs = 500;
        QElapsedTimer oClock;
        oClock.start();
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        QVERIFY(oClock.elapsed() >= 500);
        oController.launch();
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen(oController)));
        QVERIFY(oController.window()->isVisible());

        // What the login screen hands over when the user signs in.
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        // connectUser is handed a pointer into oPassword's own buffer. After sign-in, the check
        // below expects that buffer overwritten with '0' characters at the same size.
        oController.connectUser(QString::fromLatin1(kLogin), oPassword.data(), false, true);
        // Waits until the presentation screen replaces the login screen, or until kSignInMs runs
        // out.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterPres*>(screen(oController)), vorntest::kSignInMs);
        QCOMPARE(oPassword, QByteArray(oPassword.size(), '0'));
        QVERIFY(!vorntest::ControllerProbe::loginScreen(oController));

        // The service's print options arrived with the sign-in.
        QVERIFY(oController.getWatermarkProperties().Enabled);
        // These values are the demo account's watermark options, taken over as both the current
        // and the default watermark.
        QCOMPARE(oController.getWatermarkProperties().Text, QString("CONFIDENTIEL"));
        QCOMPARE(oController.getWatermarkProperties().Opacity, 30);
        QCOMPARE(oController.getDefaultWatermarkProperties(), oController.getWatermarkProperties());
        QVERIFY(oController.document().oPeriodStart.isValid());
        // The demo account's period runs exactly 30 days from its start.
        QCOMPARE(oController.document().oPeriodStart.daysTo(oController.document().oPeriodEnd), 30);

        // The nextStep button leads to the select-file screen, which shows the title read from the
        // job's info file.
        QTest::mouseClick(screen(oController)->findChild<QPushButton*>("nextStep"), Qt::LeftButton);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(oController)));
        QCOMPARE(documentStepTitle(oController), kTitle);

        quitByTheWindow(oController);
        QCOMPARE(oJob.filesLeft(), QStringList());
    }

    void storedCredentialsSignInAtLaunch()
    {
        // With auto-connect on, a login, and a password stored through setValueSecure, launch
        // skips the login screen and must reach the select-file screen within 30 seconds.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_AUTO_CONNECT, true);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_LOGIN, QString::fromLatin1(kLogin));
        VornPrinterConfiguration::setValueSecure(VornPrinterConfiguration::KEY_PASSWORD, kPassword);

        SpoolJob oJob;
        // A zero pause lets the constructor return at once in this test.
        VornPrinterController::g_nStartPauseMs = 0;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterSelectFile*>(screen(oController)), 30000);
        QCOMPARE(documentStepTitle(oController), kTitle);
        QCOMPARE(oController.account().sLogin, QString::fromLatin1(kLogin));

        quitByTheWindow(oController);
        QCOMPARE(oJob.filesLeft(), QStringList());
    }
};

QTEST_MAIN(TestPrintJobSignIn)
#include "tst_printjobsignin.moc"
