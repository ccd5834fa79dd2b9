// The converter's work folders on every kind of home, and what a print job
// is kept for. A start purges the folders that killed runs left (a plain PDF
// among them) and never one that a live run converts in, whether the home's
// locks work (a local disk, NFS, whose exclusive lock needs a descriptor open
// for writing), are all refused (NFS without its lock manager), or succeed
// excluding nothing (a home shared by two computers whose locks hold only on
// each). And whatever befalls the work folder, a job whose content stays off
// the server is removed only once its copy is saved: quitting over a copy
// that could not be saved gives the job back.
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "app/vornprintjoblaunch.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"

#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/nfslocks.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

using namespace kestrane;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("sender@vornfiles.test");
const QString kReader = QStringLiteral("reader@vornfiles.test");
const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Rapport annuel) show showpage\n";
const QByteArray kPlainPdf = "%PDF-1.7 the document in clear";

// A controller whose question for the copy's path is answered by the test,
// which may do to the work folder meanwhile what another run could.
class CopyingController : public VornPrinterController
{
public:
    using VornPrinterController::VornPrinterController;
    QString m_sNextPath;
    std::function<void()> m_fAsked;

protected:
    QString localCopyPath(const QString&) override
    {
        if (m_fAsked)
            m_fAsked();
        return m_sNextPath;
    }
    void tell(const QString&) override {}
};

} // namespace

class TestWorkFolders : public QObject
{
    Q_OBJECT

public:
    // What the test program does when started with "--convert FOLDER JOB":
    // takes the job's work folder as a conversion does, puts a plain PDF in
    // it, says so and waits to be killed.
    static int convertAndWait(const QString& a_sFolder, const QString& a_sJob)
    {
        vorntest::setProgramIdentity();
        VornPrinterController oController(a_sFolder, a_sJob);
        VornPrinterConverter oConverter(oController, 150, 0, QString());
        if (oConverter.workFolder().isEmpty()
            || !vorntest::writeFile(oConverter.workFolder() + "content_tmp_unc.pdf", kPlainPdf))
            return 2;
        std::fputs("converting\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

private:
    vorntest::LocalService m_oService;

    // A conversion in a run of its own, with locks as a_eLocks takes them.
    struct ConvertingRun
    {
        QProcess process;
        ~ConvertingRun()
        {
            if (process.state() != QProcess::NotRunning) {
                ::kill(pid_t(process.processId()), SIGKILL);
                process.waitForFinished(30000);
            }
        }
        bool start(const vorntest::PrintJob& a_oJob, vorntest::LockMode a_eLocks)
        {
            process.setEnvironment(QProcess::systemEnvironment()
                                   << QString::fromLatin1(vorntest::lockModeEnvironment(a_eLocks)));
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.start(QCoreApplication::applicationFilePath(), {"--convert", a_oJob.folder.path(), a_oJob.name});
            if (!process.waitForStarted(30000))
                return false;
            while (!process.canReadLine())
                if (!process.waitForReadyRead(120000))
                    return false;
            return process.readLine() == "converting\n";
        }
    };

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    // Signed in, the recipients chosen and the document reserved: the state
    // in which the sending screen starts the conversion.
    std::unique_ptr<CopyingController> readyToSend(const vorntest::PrintJob& a_oJob)
    {
        auto pController = std::make_unique<CopyingController>(a_oJob.folder.path(), a_oJob.name);
        QObject::disconnect(pController.get(), &VornController::connectUserDoneSig, pController.get(),
                            &VornPrinterController::connectUserDone);
        QObject::disconnect(pController.get(), &VornController::documentOptionsRetrieved, pController.get(),
                            &VornPrinterController::documentReadyToConfigure);
        if (!vorntest::signedInAs(*pController, kSender, kPassword))
            return nullptr;
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        pController->document().lContacts = {pOwner};
        if (pController->reserveDocument() != 0)
            return nullptr;
        VornAlternateSecurity* pScreen = nullptr;
        if (!pController->alternateSecurity(pScreen) || pScreen)
            return nullptr;
        return pController;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(vorntest::startService(m_oService, {kSender, kReader}, kPassword));
    }

    void purgeKeepsOnlyWhatALiveRunNeeds_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::newRow("local file system") << vorntest::LockMode::Local;
        QTest::newRow("home on NFS") << vorntest::LockMode::Nfs;
        QTest::newRow("NFS without its lock manager") << vorntest::LockMode::NoLockManager;
        QTest::newRow("locks that hold only where taken") << vorntest::LockMode::Unshared;
    }

    // A conversion runs in a process of its own, its plain PDF in its work
    // folder. A start meanwhile (its purge) leaves the folder whole: its run
    // lives, whatever a lock says or refuses. Once that run is killed
    // (SIGKILL: nothing of it runs), the next start's purge takes the folder
    // with the plain PDF.
    void purgeKeepsOnlyWhatALiveRunNeeds()
    {
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::PrintJob oJob("job1", kPostScript);
        const QString sFolder = VornPrinterConverter::cacheFolder() + "/job1";
        ConvertingRun oRun;
        QVERIFY(oRun.start(oJob, locks));
        QCOMPARE(vorntest::readFile(sFolder + "/content_tmp_unc.pdf"), kPlainPdf);

        VornPrinterConverter::removeOldCaches();
        QCOMPARE(vorntest::readFile(sFolder + "/content_tmp_unc.pdf"), kPlainPdf);
        // So does another job's conversion started meanwhile, which purges too.
        {
            vorntest::PrintJob oOther("job2", kPostScript);
            VornPrinterController oController(oOther.folder.path(), oOther.name);
            VornPrinterConverter oConverter(oController, 150, 0, QString());
            QVERIFY(!oConverter.workFolder().isEmpty());
        }
        QCOMPARE(vorntest::readFile(sFolder + "/content_tmp_unc.pdf"), kPlainPdf);

        QCOMPARE(::kill(pid_t(oRun.process.processId()), SIGKILL), 0);
        QVERIFY(oRun.process.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(sFolder));
        VornPrinterConverter::removeOldCaches();
        QVERIFY(!QFileInfo::exists(sFolder));
        QCOMPARE(QDir(VornPrinterConverter::cacheFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Content kept off the server: the copy is what the job is for. The work
    // folder is emptied as the copy's path is asked (as a purge of another
    // run's would have done), so the copy cannot be saved: the sending says
    // so and that the job is kept. Quitting then (what the question's
    // "Quitter" does) gives the job back for the next start, which takes it;
    // nothing was declared and no copy lies where it was asked for.
    void copyNotSavedKeepsTheJob()
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        QTemporaryDir oCopies;
        VornSpoolFolder oSpool(oJob.folder.path());
        QCOMPARE(VornStartup::claimPrintJob(oSpool), oJob.name);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        pController->document().bSaveLocal = true;
        pController->m_sNextPath = oCopies.filePath("copie.vorn");
        pController->m_fAsked = [&] {
            const QDir oWork(pController->m_pConverter->workFolder());
            for (const QString& sName : oWork.entryList(QDir::Files | QDir::NoDotAndDotDot))
                QVERIFY(QFile::remove(oWork.filePath(sName)));
        };
        QSignalSpy oErrors(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        pController->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oErrors.count(), 1, 120000);
        waitForTasks();
        QCOMPARE(oDone.count(), 0);
        QVERIFY(oErrors.first().first().toString().endsWith(VornPrintJobLaunch::jobKeptText()));
        QVERIFY(!QFile::exists(pController->m_sNextPath));

        pController->closeVornPrinter(true);
        pController.reset();
        QCOMPARE(QDir(oJob.folder.path()).entryList(QDir::Files), (QStringList{"job1.info", "job1.ps"}));
        QCOMPARE(QDir(oJob.folder.filePath("working")).entryList(QDir::Files), QStringList());
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
    }
};

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--convert") == 0)
        return TestWorkFolders::convertAndWait(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    TestWorkFolders oTest;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_workfolders.moc"
