// Which run a print job's claim and a run's mark name, and whether that run
// has ended, on every kind of home: a local disk, NFS (an exclusive lock
// needs a descriptor open for writing), NFS without its lock manager (every
// lock refused), and a home shared by two computers whose locks hold only on
// each (every lock succeeds, excluding nothing). A job whose run was killed
// is taken over wherever that is known; one held by a run of another
// computer is never taken, and the start says which job it is and how to
// free it.
#include "app/vornprintjoblaunch.h"
#include "core/vornjoblock.h"
#include "core/vornrunmark.h"
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"

#include "common/nfslocks.h"
#include "common/testsupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(kestrane::VornRunMark)
Q_DECLARE_METATYPE(kestrane::VornRunMark::Fate)

using namespace kestrane;

namespace {

QByteArray numberBytes(qint64 a_nNumber)
{
    const qint64 nLittle = qToLittleEndian<qint64>(a_nNumber);
    return QByteArray(reinterpret_cast<const char*>(&nLittle), sizeof nLittle);
}

// A job of the print back end's: its description (a title) and its document.
void makeJob(const QString& a_sSpool, const QString& a_sName)
{
    QByteArray oInfo(1, '\0');
    const QByteArray oTitle("Rapport annuel");
    const qint32 nLength = qToLittleEndian<qint32>(oTitle.size());
    oInfo.append(reinterpret_cast<const char*>(&nLength), sizeof nLength);
    QVERIFY(vorntest::writeFile(a_sSpool + "/" + a_sName + ".info", oInfo + oTitle));
    QVERIFY(vorntest::writeFile(a_sSpool + "/" + a_sName + ".ps", "%!PS\n"));
}

// A process id that was given and is free again.
qint64 endedPid()
{
    const pid_t nChild = ::fork();
    if (nChild == 0)
        ::_exit(0);
    ::waitpid(nChild, nullptr, 0);
    return nChild;
}

// This run's mark with some of its fields replaced (by their place in the
// line: 1 the process, 2 its start, 3 the boot, 4 the computer, 5 the
// process space, 6 the host).
VornRunMark markWith(const QMap<int, QByteArray>& a_mFields)
{
    QList<QByteArray> lFields = VornRunMark::own().toText().trimmed().split(' ');
    for (auto it = a_mFields.cbegin(); it != a_mFields.cend(); ++it)
        lFields[it.key()] = it.value();
    VornRunMark oMark;
    if (!VornRunMark::fromText(lFields.join(' ') + '\n', oMark))
        qWarning("not a mark: %s", lFields.join(' ').constData());
    return oMark;
}

const QByteArray kOtherBoot = QByteArray(32, 'b');
const QByteArray kOtherComputer = QByteArray(32, 'c');

// A claim as a run of another computer writes it.
QByteArray otherComputersLock(qint64 a_nPid)
{
    const VornRunMark oMark = markWith({{1, QByteArray::number(a_nPid)},
                                        {3, kOtherBoot},
                                        {4, kOtherComputer},
                                        {6, "poste-voisin"}});
    return numberBytes(a_nPid) + numberBytes(1234) + oMark.toText();
}

} // namespace

class TestJobClaims : public QObject
{
    Q_OBJECT

public:
    // What the test program does when started with "--claim SPOOL": claims a
    // job of the folder, prints its name and waits to be killed.
    static int claimAndWait(const QString& a_sSpool)
    {
        const QByteArray oJob = VornStartup::claimPrintJob(a_sSpool).toUtf8() + '\n';
        std::fwrite(oJob.constData(), 1, size_t(oJob.size()), stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

private:
    // A run of this program that claimed a job of a_sSpool with locks as
    // a_eLocks takes them, and holds it until it is killed.
    struct ClaimingRun
    {
        QProcess process;
        ~ClaimingRun()
        {
            if (process.state() != QProcess::NotRunning) {
                ::kill(pid_t(process.processId()), SIGKILL);
                process.waitForFinished(30000);
            }
        }
        QString start(const QString& a_sSpool, vorntest::LockMode a_eLocks)
        {
            process.setEnvironment(QProcess::systemEnvironment()
                                   << QString::fromLatin1(vorntest::lockModeEnvironment(a_eLocks)));
            process.start(QCoreApplication::applicationFilePath(), {"--claim", a_sSpool});
            if (!process.waitForStarted(30000))
                return QString();
            while (!process.canReadLine())
                if (!process.waitForReadyRead(60000))
                    return QString();
            return QString::fromUtf8(process.readLine()).trimmed();
        }
    };

private slots:
    void markTellsWhetherItsRunEnded_data()
    {
        QTest::addColumn<VornRunMark>("mark");
        QTest::addColumn<bool>("lockFree");
        QTest::addColumn<VornRunMark::Fate>("fate");
        using Fate = VornRunMark::Fate;
        const VornRunMark oOwn = VornRunMark::own();
        const QByteArray oEnded = QByteArray::number(endedPid());
        QTest::newRow("this run") << oOwn << true << Fate::Running;
        QTest::newRow("a run of this computer that ended") << markWith({{1, oEnded}}) << false << Fate::Ended;
        QTest::newRow("its id given again to a later process") << markWith({{2, "1"}}) << false << Fate::Ended;
        // The process space tells nothing of another's ids; this kernel's
        // locks do.
        QTest::newRow("another process space, its lock free") << markWith({{5, "1"}}) << true << Fate::Ended;
        QTest::newRow("another process space, its lock refused") << markWith({{5, "1"}}) << false << Fate::Unknown;
        QTest::newRow("this computer, started again since") << markWith({{3, kOtherBoot}}) << false << Fate::Ended;
        // A lock found free there says nothing: it held only on that computer.
        QTest::newRow("another computer, its lock free")
            << markWith({{3, kOtherBoot}, {4, kOtherComputer}}) << true << Fate::Unknown;
        QTest::newRow("another computer whose process id has ended here")
            << markWith({{1, oEnded}, {3, kOtherBoot}, {4, kOtherComputer}}) << false << Fate::Unknown;
    }

    void markTellsWhetherItsRunEnded()
    {
        QFETCH(VornRunMark, mark);
        QFETCH(bool, lockFree);
        QFETCH(VornRunMark::Fate, fate);
        QVERIFY(mark.pid() > 0);
        QCOMPARE(mark.fate(lockFree), fate);
        // Written and read back, it names the same run.
        VornRunMark oRead;
        QVERIFY(VornRunMark::fromText(mark.toText(), oRead));
        QCOMPARE(oRead.toText(), mark.toText());
        QCOMPARE(oRead.fate(lockFree), fate);
    }

    void markRefusesWhatIsNotOne_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty (an earlier version's marker)") << QByteArray();
        QTest::newRow("no process") << QByteArray("run 0 - - - - -\n");
        QTest::newRow("a process group") << QByteArray("run -5 - - - - -\n");
        QTest::newRow("a boot that is no identifier") << QByteArray("run 12 34 xyz - - -\n");
        QTest::newRow("a field missing") << QByteArray("run 12 34 - - -\n");
        QTest::newRow("two lines") << QByteArray("run 12 34 - - - -\nrun 12 34 - - - -\n");
        QTest::newRow("another word") << QByteArray("job 12 34 - - - -\n");
    }

    void markRefusesWhatIsNotOne()
    {
        QFETCH(QByteArray, text);
        VornRunMark oMark;
        QVERIFY(!VornRunMark::fromText(text, oMark));
    }

    void killedRunsJobIsTakenOver_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::newRow("local file system") << vorntest::LockMode::Local;
        QTest::newRow("home on NFS") << vorntest::LockMode::Nfs;
        QTest::newRow("NFS without its lock manager") << vorntest::LockMode::NoLockManager;
        QTest::newRow("locks that hold only where taken") << vorntest::LockMode::Unshared;
    }

    // A run claims a job and is killed (SIGKILL: nothing of it runs). While
    // it lives, the next start leaves the job to it, whatever the locks say;
    // once it is gone, the next start takes the job over, its own lock in
    // place of the dead run's. A second start finds the job held.
    void killedRunsJobIsTakenOver()
    {
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job");
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");

        ClaimingRun oRun;
        QCOMPARE(oRun.start(oSpool.path(), locks), QString("job"));
        const qint64 nRun = oRun.process.processId();
        QCOMPARE(vorntest::readFile(sLock),
                 numberBytes(nRun) + numberBytes(vorntest::startTimeOf(nRun))
                     + VornRunMark::ofProcess(nRun, vorntest::startTimeOf(nRun)).toText());
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString());
        {
            VornSpoolFolder oFolder(oSpool.path());
            QCOMPARE(VornStartup::claimPrintJob(oFolder), QString());
            const auto lHeld = VornStartup::heldPrintJobs(oFolder);
            QCOMPARE(lHeld.size(), 1);
            QCOMPARE(lHeld.first().second, nRun);
            QVERIFY(VornStartup::printJobsHeldElsewhere(oFolder).isEmpty());
        }

        QCOMPARE(::kill(pid_t(nRun), SIGKILL), 0);
        QVERIFY(oRun.process.waitForFinished(30000));
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
        QCOMPARE(vorntest::readFile(sLock), numberBytes(::getpid()) + numberBytes(VornRunMark::ownStart())
                                                + VornRunMark::own().toText());
        // Nothing is left aside of the dead run's lock.
        QCOMPARE(QDir(oSpool.filePath("working")).entryList(QDir::Files | QDir::Hidden), QStringList{"job.lock"});
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString());
    }

    void jobHeldOnAnotherComputerIsNamed_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::newRow("local file system") << vorntest::LockMode::Local;
        QTest::newRow("NFS without its lock manager") << vorntest::LockMode::NoLockManager;
        QTest::newRow("locks that hold only where taken") << vorntest::LockMode::Unshared;
    }

    // A spool folder shared by two computers: the claim of a run of the
    // other is never taken over from here, even where its process id names
    // no process here, and the start names the job, the computer and the
    // lock to remove once that run no longer sends it.
    void jobHeldOnAnotherComputerIsNamed()
    {
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job");
        const qint64 nElsewhere = endedPid();
        const QByteArray oLock = otherComputersLock(nElsewhere);
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(QDir().mkpath(oSpool.filePath("working")));
        QVERIFY(vorntest::writeFile(sLock, oLock));

        VornSpoolFolder oFolder(oSpool.path());
        QCOMPARE(VornStartup::claimPrintJob(oFolder), QString());
        QCOMPARE(vorntest::readFile(sLock), oLock);
        QVERIFY(VornStartup::heldPrintJobs(oFolder).isEmpty());
        QVERIFY(VornStartup::unclaimablePrintJobs(oFolder).isEmpty());
        const auto lElsewhere = VornStartup::printJobsHeldElsewhere(oFolder);
        QCOMPARE(lElsewhere.size(), 1);
        QCOMPARE(lElsewhere.first().info, QString("job.info"));
        QCOMPARE(lElsewhere.first().lock, QString("working/job.lock"));
        QCOMPARE(lElsewhere.first().holder.host(), QString("poste-voisin"));
        QCOMPARE(lElsewhere.first().holder.pid(), nElsewhere);

        vorntest::NoticeReader oUser;
        QCOMPARE(VornPrintJobLaunch::run(oSpool.path()), 0);
        QCOMPARE(oUser.m_lShown,
                 QStringList{VornPrintJobLaunch::heldElsewhereText("Rapport annuel", "poste-voisin", nElsewhere, sLock)});
        QCOMPARE(vorntest::readFile(sLock), oLock);

        // Freed as the notice says: the next start takes the job.
        QVERIFY(QFile::remove(sLock));
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--claim") == 0) {
        QCoreApplication oApplication(argc, argv);
        return TestJobClaims::claimAndWait(QString::fromLocal8Bit(argv[2]));
    }
    QApplication oApplication(argc, argv);
    TestJobClaims oTest;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_jobclaims.moc"
