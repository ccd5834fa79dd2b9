// The print controller's conversion as the sending screen meets it: steps and
// progress on the screen, the conversion error, and quitting while
// Ghostscript runs.
#include "app/vornprintjoblaunch.h"
#include "app/vornprinterwindow.h"
#include "core/vornjoblock.h"
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "printwizard/vornprinteroutputs.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include "containerreader.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;
using namespace vorntest;

namespace {

const QByteArray kPage = "%!PS\n/Helvetica findfont 14 scalefont setfont 72 720 moveto (Rapport annuel) show showpage\n";

// Shows the sending screen in the controller's window, which starts the
// sending.
VornPrinterOutputs* showSending(VornPrinterController& a_oController)
{
    a_oController.launch();
    auto* pScreen = new VornPrinterOutputs(a_oController, a_oController.window());
    a_oController.m_pOutputsScreen = pScreen;
    a_oController.window()->setScreen(pScreen);
    return pScreen;
}

} // namespace

class TestPrinterConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
    }

    void cleanup()
    {
        VornPrinterConverter::g_sGhostscript = "gs";
    }

    void stepsAndProgressReachTheScreen()
    {
        // Ghostscript starts when the test has seen the screen during the
        // conversion.
        QTemporaryDir oBin;
        const QString sGo = oBin.filePath("go");
        VornPrinterConverter::g_sGhostscript = oBin.filePath("gs");
        writeFile(VornPrinterConverter::g_sGhostscript,
                  "#!/bin/sh\nwhile [ ! -e '" + sGo.toUtf8() + "' ]; do sleep 0.05; done\nexec gs \"$@\"\n");
        QFile::setPermissions(VornPrinterConverter::g_sGhostscript,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        PrintJob oJob("job1", kPage);
        QString sWorkFolder;
        {
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            QSignalSpy oProgress(&oController, &VornPrinterController::vornConversionProgress);
            QSignalSpy oError(&oController, &VornPrinterController::vornConversionError);
            QSignalSpy oTooBig(&oController, &VornPrinterController::vornFileTooBig);
            VornPrinterOutputs* pScreen = showSending(oController);
            QTRY_VERIFY(oController.m_pConverter);
            sWorkFolder = oController.m_pConverter->workFolder();
            auto* pBar = pScreen->findChild<QProgressBar*>("progressBar");
            auto* pStep = pScreen->findChild<QLabel*>("stepDetail");

            // Activity without a value while Ghostscript runs.
            QTRY_COMPARE(pStep->text(), QString("<span>Conversion du document</span><br/>"));
            QTRY_COMPARE(pBar->maximum(), 0);
            // A second show starts nothing more.
            VornPrinterConverter* pConverter = oController.m_pConverter;
            pScreen->hide();
            pScreen->show();
            QCOMPARE(oController.m_pConverter, pConverter);

            // The container is made and the finalisation starts: without a
            // signed-in configuration there is no size limit, so it stops at the
            // size check.
            connect(&oController, &VornPrinterController::vornFileTooBig, &oController,
                    [&oController] { oController.closeVornPrinter(true); });
            QVERIFY(writeFile(sGo, ""));
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(oError.count(), 0);
            QCOMPARE(oTooBig.count(), 1);
            // One line per step.
            QVERIFY(pStep->text().startsWith("<span>Conversion du document</span><br/>"));
            QVERIFY(pStep->text().endsWith("<span>Chiffrement local de votre document</span><br/>"));
            QCOMPARE(pBar->maximum(), 1000);
            QCOMPARE(pBar->value(), 1000);
            QList<float> lValues;
            for (const QList<QVariant>& rArguments : oProgress)
                lValues << rArguments.first().toFloat();
            QCOMPARE(lValues, (QList<float>{-1.0f, 0.3f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.9f, 1.0f}));
            QVERIFY(QFile::exists(sWorkFolder + "content.pdf"));
            QVERIFY(!oController.m_pConverter->integrity().isEmpty());
        }
        // The work folder goes with the controller.
        QVERIFY(!QFileInfo::exists(VornPrinterConverter::cacheFolder() + "/job1"));
    }

    void conversionErrorReleasesTheConverter()
    {
        PrintJob oJob("job1", "%!PS\nno_such_operator\n");
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        // Offered for a retry; "Quitter" ends the program.
        QSignalSpy oError(&oController, &VornPrinterController::vornFinalizationError);
        showSending(oController);
        QTRY_VERIFY(oController.m_pConverter);
        QPointer<VornPrinterConverter> pConverter = oController.m_pConverter;
        const QString sWorkFolder = pConverter->workFolder();
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(oError.count(), 1);
        QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CONVERSION_PDF);
        QVERIFY(!oController.m_pConverter);
        QTRY_VERIFY(!pConverter);
        QVERIFY(!QFileInfo::exists(VornPrinterConverter::cacheFolder() + "/job1"));
    }

    // A work folder that cannot be used (here the cache became another
    // user's after the start) stops the conversion, not the job: the notice
    // says that the job is kept, and "Quitter" gives it back (only its lock
    // goes), so that a later run prints it.
    void unusableWorkFolderKeepsTheJob()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser gives a folder to another user");
        const QString sCache = VornPrinterConverter::cacheFolder();
        QVERIFY(QDir().mkpath(sCache));
        QCOMPARE(::chown(QFile::encodeName(sCache).constData(), 65534, 65534), 0);
        auto fRestore = qScopeGuard([&sCache] { QDir(sCache).removeRecursively(); });
        PrintJob oJob("job1", kPage);
        QVERIFY(writeFile(VornStartup::lockPathOf(oJob.folder.path(), oJob.name), "held"));
        {
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            QSignalSpy oError(&oController, &VornPrinterController::vornFinalizationError);
            showSending(oController);
            KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(oError.count(), 1);
            const QString sError = oError.first().first().toString();
            QVERIFY2(sError.contains(sCache) && sError.endsWith(VornPrintJobLaunch::jobKeptText()), qPrintable(sError));
        }
        QVERIFY(QFile::exists(oJob.path(".ps")));
        QVERIFY(QFile::exists(oJob.path(".info")));
        QVERIFY(!QFile::exists(VornStartup::lockPathOf(oJob.folder.path(), oJob.name)));
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
    }

    // SIGTERM in the middle of a conversion takes the half-written plain PDF,
    // Ghostscript's temporary files and the work folder with it; the job itself stays in the spool.
    // The folder that goes is the one the conversion works in, whatever now
    // has its path: with the maker's data folder renamed during the
    // conversion and another tree in its place, what that tree holds stays.
    void terminationRemovesTheWorkFiles_data()
    {
        QTest::addColumn<bool>("exchanged");
        QTest::newRow("the work folder in its place") << false;
        QTest::newRow("the maker's data folder exchanged during the conversion") << true;
    }

    void terminationRemovesTheWorkFiles()
    {
        QFETCH(bool, exchanged);
        QTemporaryDir oBin;
        const QString sScript = oBin.filePath("gs");
        // Ghostscript's own temporary file, named where it was made.
        const QString sTemporaryLog = oBin.filePath("temporary");
        writeFile(sScript, "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; "
                           "esac; done\n: > \"${TMPDIR:-/tmp}/gs_stand_in\"\necho \"${TMPDIR:-/tmp}/gs_stand_in\" > '"
                               + sTemporaryLog.toUtf8() + "'\nprintf '%%PDF-1.7 partial' > \"$out\"\nexec sleep 60\n");
        QFile::setPermissions(sScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        VornPrinterConverter::g_sGhostscript = sScript;

        PrintJob oJob("job1", kPage);
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        showSending(oController);
        const QString sWorkFolder = oController.m_pConverter->workFolder();
        const QString sPartial = sWorkFolder + "content_tmp_unc.pdf";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(sPartial).size() > 0, 20000);
        QCOMPARE(int(QFileInfo(sWorkFolder).permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner |
                                                                         QFile::ExeOwner | QFile::ReadUser |
                                                                         QFile::WriteUser | QFile::ExeUser));
        // The maker's data folder, above the cache.
        const QString sMaker = QFileInfo(QFileInfo(VornPrinterConverter::cacheFolder()).absolutePath()).absolutePath();
        const QString sMoved = sMaker + ".moved";
        const QString sOthers = VornPrinterConverter::cacheFolder() + "/job1/others";
        auto fRemove = qScopeGuard([&sMoved] { QDir(sMoved).removeRecursively(); });
        if (exchanged) {
            QVERIFY(QDir().rename(sMaker, sMoved));
            QVERIFY(QDir().mkpath(VornPrinterConverter::cacheFolder() + "/job1"));
            QVERIFY(writeFile(sOthers, "kept"));
        }

        const pid_t nChild = ::fork();
        if (nChild == 0) {
            VornSpoolFolder oSpool(oJob.folder.path());
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            VornJobLock::releaseOnTermination(oSpool.workingFolder(eFault),
                                              QFile::encodeName(VornStartup::lockNameOf(oJob.name)));
            ::raise(SIGTERM);
            ::_exit(3);
        }
        int nStatus = 0;
        QCOMPARE(::waitpid(nChild, &nStatus, 0), nChild);
        QVERIFY(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGTERM);
        QVERIFY(!QFile::exists(sPartial));
        const QString sTemporary = QString::fromUtf8(readFile(sTemporaryLog).trimmed());
        QVERIFY(!sTemporary.isEmpty());
        QVERIFY2(!QFile::exists(sTemporary), qPrintable(sTemporary));
        QVERIFY(!QFile::exists((exchanged ? sMoved + "/VornFilesPrinter/cache" : VornPrinterConverter::cacheFolder())
                               + "/job1"));
        if (exchanged) {
            QCOMPARE(readFile(sOthers), QByteArray("kept"));
            QVERIFY(QDir(sMaker).removeRecursively());
        }
        QVERIFY(QFile::exists(oJob.path(".ps")));

        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Quitting while Ghostscript runs does not wait for it: the run is killed.
    void quittingKillsGhostscript()
    {
        QTemporaryDir oBin;
        const QString sPidFile = oBin.filePath("pid");
        const QString sScript = oBin.filePath("gs");
        writeFile(sScript, "#!/bin/sh\necho $$ > '" + sPidFile.toUtf8() + "'\nexec sleep 60\n");
        QFile::setPermissions(sScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        VornPrinterConverter::g_sGhostscript = sScript;

        PrintJob oJob("job1", kPage);
        qint64 nPid = 0;
        QElapsedTimer oClock;
        {
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            QSignalSpy oError(&oController, &VornPrinterController::vornConversionError);
            showSending(oController);
            QTRY_VERIFY_WITH_TIMEOUT(readFile(sPidFile).trimmed().toLongLong() > 0, 20000);
            nPid = readFile(sPidFile).trimmed().toLongLong();
            oClock.start();
            QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(oError.count(), 0);
        }
        // The close itself waits a second for the requests it cancels.
        QVERIFY(oClock.elapsed() < 5000);
        QVERIFY(::kill(static_cast<pid_t>(nPid), 0) == -1 && errno == ESRCH);
        QVERIFY(!QFile::exists(oJob.path(".ps")));
    }
};

QTEST_MAIN(TestPrinterConversion)
#include "tst_printerconversion.moc"
