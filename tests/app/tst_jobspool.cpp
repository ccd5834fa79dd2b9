// Odd spool folders: job names with dots, job files that are FIFOs, locks left
// by an instance that died, a "working" folder that cannot hold a lock, and an
// instance ended by SIGTERM.
#include "app/vornjoblock.h"
#include "app/vornprintjoblaunch.h"
#include "app/vornstartup.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "protection/vornprintjobinfo.h"
#include "widgets/ksmessagebox.h"

#include "common/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;

namespace {

// A ".info" holding a title, as the print back end writes it.
QByteArray infoBytes(const QByteArray& a_oTitle)
{
    QByteArray oBytes(1, '\0');
    const qint32 nLength = qToLittleEndian<qint32>(a_oTitle.size());
    oBytes.append(reinterpret_cast<const char*>(&nLength), sizeof nLength);
    return oBytes + a_oTitle;
}

QByteArray pidBytes(qint64 a_nPid)
{
    const qint64 nLittle = qToLittleEndian<qint64>(a_nPid);
    return QByteArray(reinterpret_cast<const char*>(&nLittle), sizeof nLittle);
}

// The id of a process that has ended (and been reaped).
qint64 endedPid()
{
    const pid_t nChild = ::fork();
    if (nChild == 0)
        ::_exit(0);
    ::waitpid(nChild, nullptr, 0);
    return nChild;
}

QStringList filesOf(const QString& a_sFolder)
{
    return QDir(a_sFolder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

} // namespace

class TestJobSpool : public QObject
{
    Q_OBJECT

private:
    static void makeJob(const QString& a_sFolder, const QString& a_sBase, const QByteArray& a_oTitle)
    {
        QVERIFY(vorntest::writeFile(a_sFolder + '/' + a_sBase + ".info", infoBytes(a_oTitle)));
        QVERIFY(vorntest::writeFile(a_sFolder + '/' + a_sBase + ".ps", "%!PS\n"));
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
    }

    // "q3.final" and "q3" are two jobs: each is claimed under its own name,
    // shows its own title and takes only its own files away.
    void dottedJobNames()
    {
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "q3.final", "Ancien");
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("q3.final"));
        makeJob(oSpool.path(), "q3", "Nouveau");
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("q3"));

        VornPrinterController oController(oSpool.path(), "q3");
        QCOMPARE(oController.m_sJobTitle, QString("Nouveau"));
        // Quitting as the program does, from its event loop.
        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(filesOf(oSpool.path()), (QStringList{"q3.final.info", "q3.final.ps"}));
        QCOMPARE(filesOf(oSpool.path() + "/working"), QStringList{"q3.final.lock"});
    }

    // A job file that is a FIFO (or a link to one) is not a job: it is neither
    // claimed nor read, and nothing waits for a writer.
    void fifoJobFiles()
    {
        QTemporaryDir oSpool;
        const QString sFifo = oSpool.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
        QVERIFY(QFile::link(sFifo, oSpool.filePath("a.info")));
        QCOMPARE(::mkfifo(QFile::encodeName(oSpool.filePath("b.info")).constData(), 0600), 0);
        makeJob(oSpool.path(), "c", "Réel");

        QElapsedTimer oClock;
        oClock.start();
        QCOMPARE(VornPrintJobInfo::readTitle(oSpool.filePath("a.info")), QString());
        QCOMPARE(VornPrintJobInfo::readTitle(sFifo), QString());
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("c"));
        QCOMPARE(filesOf(oSpool.path() + "/working"), QStringList{"c.lock"});
        QCOMPARE(VornPrintJobInfo::readTitle(oSpool.filePath("c.info")), QString("Réel"));
        QVERIFY(oClock.elapsed() < 5000);
    }

    void staleLocks_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("process ended") << pidBytes(endedPid()) << true;
        QTest::newRow("process running") << pidBytes(::getppid()) << false;
        QTest::newRow("id 0 names no process") << pidBytes(0) << true;
        QTest::newRow("negative id names no process") << pidBytes(-1) << true;
        QTest::newRow("not a process id") << QByteArray("other") << false;
        QTest::newRow("empty, being written") << QByteArray() << false;
    }

    void staleLocks()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, takenOver);
        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        makeJob(oSpool.path(), "job", "Titre");
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(vorntest::writeFile(sLock, lock));

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), takenOver ? QString("job") : QString());
        QCOMPARE(vorntest::readFile(sLock), takenOver ? pidBytes(QCoreApplication::applicationPid()) : lock);
    }

    void racingTakeOver()
    {
        // Many instances find one stale lock: exactly one takes the job over,
        // every time.
        const QByteArray oDead = pidBytes(endedPid());
        for (int nRound = 0; nRound < 20; ++nRound) {
            QTemporaryDir oSpool;
            QVERIFY(QDir(oSpool.path()).mkpath("working"));
            makeJob(oSpool.path(), "job", "Titre");
            QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), "job"), oDead));
            QList<QFuture<QString>> oClaims;
            for (int nClaimer = 0; nClaimer < 8; ++nClaimer)
                oClaims << QtConcurrent::run([&oSpool] { return VornStartup::claimPrintJob(oSpool.path()); });
            int nWinners = 0;
            for (QFuture<QString>& oClaim : oClaims)
                nWinners += oClaim.result() == QLatin1String("job") ? 1 : 0;
            QCOMPARE(nWinners, 1);
            QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), "job")),
                     pidBytes(QCoreApplication::applicationPid()));
        }
    }

    // Whoever holds a lock on the spool's folders or files cannot keep the
    // program from starting: a lock being taken over by someone else is
    // left to them after a few short tries, and the next job is claimed;
    // a lock on the "working" folder itself no longer matters.
    void heldLocksAreNotWaitedFor_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("claimed");
        QTest::newRow("the working folder") << "working" << "job";
        QTest::newRow("the stale lock") << "working/job.lock" << "next";
    }

    void heldLocksAreNotWaitedFor()
    {
        QFETCH(QString, held);
        QFETCH(QString, claimed);
        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        makeJob(oSpool.path(), "job", "Titre");
        makeJob(oSpool.path(), "next", "Suivant");
        const QByteArray oDead = pidBytes(endedPid());
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(vorntest::writeFile(sLock, oDead));

        const int nHeld = ::open(QFile::encodeName(oSpool.filePath(held)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(nHeld >= 0);
        QCOMPARE(::flock(nHeld, LOCK_EX), 0);
        QElapsedTimer oClock;
        oClock.start();
        QFuture<QString> oClaim = QtConcurrent::run([&oSpool] { return VornStartup::claimPrintJob(oSpool.path()); });
        const bool bReturned = QTest::qWaitFor([&oClaim] { return oClaim.isFinished(); }, 10000);
        const qint64 nElapsed = oClock.elapsed();
        // Let a claim that waits go, so that the test ends either way.
        ::flock(nHeld, LOCK_UN);
        ::close(nHeld);
        oClaim.waitForFinished();
        QVERIFY2(bReturned, "the claim waited for the lock");
        QVERIFY2(nElapsed < 5000, qPrintable(QString::number(nElapsed)));
        QCOMPARE(oClaim.result(), claimed);
        QCOMPARE(vorntest::readFile(sLock), claimed == "job" ? pidBytes(QCoreApplication::applicationPid()) : oDead);
    }

    // The locks' folder and the locks are the user's alone, also when the
    // folder was there already open to all.
    void locksArePrivate_data()
    {
        QTest::addColumn<int>("existing");
        QTest::newRow("folder made by the claim") << -1;
        QTest::newRow("folder open to all") << 0777;
        QTest::newRow("folder readable by all") << 0755;
    }

    void locksArePrivate()
    {
        QFETCH(int, existing);
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QByteArray oWorking = QFile::encodeName(oSpool.filePath("working"));
        if (existing >= 0) {
            QCOMPARE(::mkdir(oWorking.constData(), 0700), 0);
            QCOMPARE(::chmod(oWorking.constData(), mode_t(existing)), 0);
        }
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
        struct stat oInfo;
        QCOMPARE(::lstat(oWorking.constData(), &oInfo), 0);
        QCOMPARE(int(oInfo.st_mode & 07777), 0700);
        QCOMPARE(::lstat(QFile::encodeName(VornStartup::lockPathOf(oSpool.path(), "job")).constData(), &oInfo), 0);
        QCOMPARE(int(oInfo.st_mode & 07777), 0600);
    }

    // A start with nothing to print still removes what a conversion killed by
    // SIGKILL left behind: the plain PDF, Ghostscript's files, the folder.
    void startRemovesWhatAKilledConversionLeft()
    {
        const QString sLeft = VornPrinterConverter::cacheFolder() + "/killed";
        QVERIFY(QDir().mkpath(sLeft));
        for (const char* sFile : {"/.inuse", "/content_tmp_unc.pdf", "/gs_a1b2c3"})
            QVERIFY(vorntest::writeFile(sLeft + sFile, "%PDF-1.7"));
        QTemporaryDir oSpool;
        QCOMPARE(VornPrintJobLaunch::run(oSpool.path()), 0);
        QVERIFY(!QFileInfo::exists(sLeft));
    }

    void unusableWorkingFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file") << "file";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a folder without write access") << "readonly";
    }

    // The user is told which folder is at fault; the job stays as it was.
    void unusableWorkingFolder()
    {
        QFETCH(QString, kind);
        if (kind == "readonly" && ::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QString sWorking = oSpool.filePath("working");
        if (kind == "file")
            QVERIFY(vorntest::writeFile(sWorking, "x"));
        else if (kind == "dangling")
            QVERIFY(QFile::link(oSpool.filePath("nowhere"), sWorking));
        else
            QVERIFY(QDir().mkdir(sWorking) && QFile::setPermissions(sWorking, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList oBefore = filesOf(oSpool.path());

        QStringList oShown;
        QTimer oUser;
        connect(&oUser, &QTimer::timeout, [&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pNotice = qobject_cast<KSMessageBox*>(pWidget);
                if (!pNotice || !pNotice->isVisible())
                    continue;
                for (QLabel* pLabel : pNotice->findChildren<QLabel*>())
                    oShown << pLabel->text();
                QTest::mouseClick(pNotice->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        oUser.start(50);
        const int nExit = VornPrintJobLaunch::run(oSpool.path());
        oUser.stop();
        QFile::setPermissions(sWorking, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(nExit, 1);
        QVERIFY2(oShown.join("\n").contains(sWorking), qPrintable(sWorking + " / " + oShown.join("\n")));
        QVERIFY(oShown.contains(VornPrintJobLaunch::unusableFolderText(sWorking)));
        QCOMPARE(filesOf(oSpool.path()), oBefore);
    }

    // SIGTERM gives the job back: the lock goes, the job's files stay, and the
    // next instance can claim it.
    void terminationGivesTheJobBack()
    {
        QTemporaryDir oRoot;
        const QString sSpool = VornStartup::spoolFolder(oRoot.path(), VornStartup::currentUserName());
        QVERIFY(QDir().mkpath(sSpool));
        makeJob(sSpool, "job", "Titre");
        const QString sLock = VornStartup::lockPathOf(sSpool, "job");

        QProcess oProgram;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        oEnvironment.insert("VORN_SPOOL_ROOT", oRoot.path());
        oEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
        oProgram.setProcessEnvironment(oEnvironment);
        oProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
        QVERIFY(oProgram.waitForStarted());
        // The program holds the job (it then waits for the print back end).
        QTRY_COMPARE_WITH_TIMEOUT(vorntest::readFile(sLock), pidBytes(oProgram.processId()), 15000);

        oProgram.terminate();
        QVERIFY(oProgram.waitForFinished(15000));
        QVERIFY(!QFile::exists(sLock));
        QCOMPARE(filesOf(sSpool), (QStringList{"job.info", "job.ps"}));
        QCOMPARE(VornStartup::claimPrintJob(sSpool), QString("job"));
    }
};

QTEST_MAIN(TestJobSpool)
#include "tst_jobspool.moc"
