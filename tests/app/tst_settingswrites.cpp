// Writes of the settings that another process holds up: the whole write waits
// a few seconds at most, whoever holds the settings; a write that did not
// land holds for the run, and the user is told, once, in a notice over the
// window; writes of several runs at once all land or are told of, and none
// is under way while another run holds the settings' folder; a run that
// reads the settings while another replaces the file never writes back what
// it read over the other run's change.
#include "app/vornapplication.h"
#include "core/vornsettingsfile.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/vornstoragenotices.h"

#include "common/testsupport.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace kestrane;
using VornSettingsFile::Unsaved;
using Fault = VornSafeFolder::Fault;

Q_DECLARE_METATYPE(kestrane::VornSettingsFile::Unsaved)
Q_DECLARE_METATYPE(kestrane::VornSafeFolder::Fault)

namespace {

// A write that waits for the settings gives up after 5 s; on a loaded machine
// running the sanitizers the write itself may take a while longer. Far below
// what a wait without end, or QLockFile's own growing pauses, come to.
constexpr qint64 kWriteBoundMs = 12000;

QString settingsFile()
{
    return QSettings().fileName();
}

// The settings file as a plain INI reader sees it, not through QSettings:
// "group/key" (or "key" for the general group) to the text stored.
QMap<QString, QString> readIni(const QString& a_sPath)
{
    QMap<QString, QString> mValues;
    QString sGroup;
    for (const QByteArray& oRaw : vorntest::readFile(a_sPath).split('\n')) {
        const QString sLine = QString::fromUtf8(oRaw).trimmed();
        if (sLine.startsWith(QLatin1Char('[')) && sLine.endsWith(QLatin1Char(']'))) {
            sGroup = sLine.mid(1, sLine.size() - 2);
            continue;
        }
        const int nEqual = sLine.indexOf(QLatin1Char('='));
        if (nEqual <= 0)
            continue;
        const QString sKey = sLine.left(nEqual).trimmed();
        mValues.insert(sGroup == QLatin1String("General") ? sKey : sGroup + QLatin1Char('/') + sKey,
                       sLine.mid(nEqual + 1).trimmed());
    }
    return mValues;
}

// Every notice handed on, until it goes, as the program words it.
struct Told
{
    QStringList notices;
    Told()
    {
        VornSettingsFile::whenUnsaved([this](const VornSettingsFile::UnsavedFinding& a_oMissed) {
            notices << VornStorageNotices::unsavedText(a_oMissed);
        });
    }
    ~Told() { VornSettingsFile::whenUnsaved({}); }
};

// The program's notices shown now.
QList<KSMessageBox*> shownNotices()
{
    QList<KSMessageBox*> lShown;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pNotice = qobject_cast<KSMessageBox*>(pWidget);
        if (pNotice && pNotice->isVisible())
            lShown << pNotice;
    }
    return lShown;
}

QString textOf(KSMessageBox* a_pNotice)
{
    return a_pNotice->findChild<QLabel*>(QStringLiteral("message"))->text();
}

// Answers the question, when it shows, with "do not show again" ticked and
// its yes button, as the user does.
void tickAndSayYes()
{
    auto* pTimer = new QTimer;
    pTimer->setInterval(10);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer] {
        auto* pQuestion = qobject_cast<KSMessageBoxYN*>(QApplication::activeModalWidget());
        if (!pQuestion || !pQuestion->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        QTest::mouseClick(pQuestion->findChild<QCheckBox*>(QStringLiteral("showPref")), Qt::LeftButton);
        QTest::mouseClick(pQuestion->findChild<QPushButton*>(QStringLiteral("yesBtn")), Qt::LeftButton);
    });
    pTimer->start();
}

// Whether the thread a_nThread of this process waits in an open(): the only
// one that waits in this test's readers is that of a FIFO, for its writer.
bool waitsInOpen(qint64 a_nThread)
{
    const QString sTask = QStringLiteral("/proc/self/task/%1/").arg(a_nThread);
    const QByteArray oStat = vorntest::readFile(sTask + "stat");
    const int nNameEnd = oStat.lastIndexOf(')');
    if (nNameEnd < 0 || oStat.mid(nNameEnd + 2, 1) != "S")
        return false;
    bool bNumber = false;
    const long nCall = vorntest::readFile(sTask + "syscall").split(' ').value(0).trimmed().toLong(&bNumber);
#ifdef SYS_open
    if (bNumber && nCall == SYS_open)
        return true;
#endif
    return bNumber && nCall == SYS_openat;
}

// --- A writer of its own, run as a child process ------------------------------

// Writes a_nCount keys of its own ("w<writer>/k<n>" = n), one write at a time,
// and says of each on a line: "<n> <landed> <ms> <told> <kept>", where told
// says that the user was told since the last write that landed, and kept
// that the value holds for the run.
int runWriter(int a_nWriter, int a_nCount)
{
    if (!VornSettingsFile::keepPrivate())
        return 2;
    bool bToldNow = false;
    VornSettingsFile::whenUnsaved([&bToldNow](const VornSettingsFile::UnsavedFinding&) { bToldNow = true; });
    bool bTold = false;
    for (int nIndex = 0; nIndex < a_nCount; ++nIndex) {
        const QString sKey = QStringLiteral("w%1/k%2").arg(a_nWriter).arg(nIndex);
        bToldNow = false;
        QElapsedTimer oClock;
        oClock.start();
        const bool bLanded = VornSettings().setValue(sKey, nIndex);
        const qint64 nMs = oClock.elapsed();
        bTold = bLanded ? false : bTold || bToldNow;
        const bool bKept = VornSettings().value(sKey).toInt() == nIndex;
        std::printf("%d %d %lld %d %d\n", nIndex, int(bLanded), static_cast<long long>(nMs), int(bTold), int(bKept));
        std::fflush(stdout);
    }
    VornSettingsFile::whenUnsaved({});
    return 0;
}

} // namespace

class TestSettingsWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void init()
    {
        vorntest::clearSettings();
        QVERIFY(VornSettingsFile::keepPrivate());
    }

    void cleanup()
    {
        QFile::remove(settingsFile() + ".lock");
        ::chmod(QFile::encodeName(settingsFile()).constData(), 0600);
    }

    // A write that cannot land costs a few seconds at most, keeps the choice
    // (a value, or a key removed) for the run over what the file says, and
    // tells the user once, however many writes miss after it; a write that
    // lands again ends that, and the next miss is told again.
    void missedWriteHoldsForTheRunAndIsToldOnce_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<Unsaved>("why");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("QSettings' lock held, and fresh") << "held" << Unsaved::Busy << Fault::None;
        QTest::newRow("another run writing all the while") << "run" << Unsaved::Busy << Fault::None;
        QTest::newRow("the file open to all's writing") << "open" << Unsaved::Unsafe << Fault::OpenToOthers;
        QTest::newRow("a FIFO in the place of the lock") << "fifo" << Unsaved::Unsafe << Fault::NotFolder;
    }

    void missedWriteHoldsForTheRunAndIsToldOnce()
    {
        QFETCH(QString, cause);
        QFETCH(Unsaved, why);
        QFETCH(Fault, fault);
        const QString sFile = settingsFile();
        const QString sLock = sFile + ".lock";
        const QString sKey = "Compress" + cause;
        const QString sGone = "Before" + cause;
        QVERIFY(VornSettings().setValue(sGone, 1));

        Told oTold;
        QLockFile oHeld(sLock);
        // Another run holds the settings' folder for the whole of its write:
        // a lock of another open folder, as another process's is.
        const int nRun = ::open(QFile::encodeName(QFileInfo(sFile).absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(nRun >= 0);
        auto fClose = qScopeGuard([nRun] { ::close(nRun); });
        const auto fBreak = [&] {
            if (cause == "held")
                QVERIFY(oHeld.tryLock(0));
            else if (cause == "run")
                QCOMPARE(::flock(nRun, LOCK_EX | LOCK_NB), 0);
            else if (cause == "open")
                QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0666), 0);
            else
                QCOMPARE(::mkfifo(QFile::encodeName(sLock).constData(), 0600), 0);
        };
        const auto fMend = [&] {
            if (cause == "held")
                oHeld.unlock();
            else if (cause == "run")
                QCOMPARE(::flock(nRun, LOCK_UN), 0);
            else if (cause == "open")
                QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0600), 0);
            else
                QVERIFY(QFile::remove(sLock));
        };
        fBreak();
        const QByteArray oBefore = vorntest::readFile(sFile);
        QElapsedTimer oClock;
        oClock.start();
        QVERIFY(!VornSettings().setValue(sKey, true));
        QVERIFY2(oClock.elapsed() < kWriteBoundMs, qPrintable(QString::number(oClock.elapsed())));
        QVERIFY(!VornSettings().remove(sGone));
        QCOMPARE(oTold.notices, QStringList{VornStorageNotices::unsavedText({why, fault, sFile})});
        QVERIFY(oTold.notices.first().contains(sFile));
        // Nothing reached the file; the run goes by the choices made.
        QCOMPARE(vorntest::readFile(sFile), oBefore);
        QCOMPARE(VornSettings().value(sKey), QVariant(true));
        QVERIFY(VornSettings().contains(sKey));
        QVERIFY(!VornSettings().contains(sGone));
        QCOMPARE(VornSettings().value(sGone, 7), QVariant(7));

        fMend();
        QVERIFY(VornSettings().setValue(sKey, false));
        QCOMPARE(readIni(sFile).value(sKey), QString("false"));
        QCOMPARE(VornSettings().value(sKey).toBool(), false);
        QCOMPARE(oTold.notices.size(), 1);

        fBreak();
        QVERIFY(!VornSettings().setValue(sKey, true));
        QCOMPARE(oTold.notices.size(), 2);
        fMend();
        QVERIFY(VornSettings().remove(sKey));
        QVERIFY(VornSettings().remove(sGone));
        QVERIFY(!readIni(sFile).contains(sGone));
    }

    // The user's "do not show again", not saved: a notice over the window
    // says so, once (a second choice missed meanwhile shows nothing more),
    // whichever thread's write missed, and the choice holds for the run:
    // the key that callers read before asking says it was made.
    void noticeOverTheWindow_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("a choice on a screen") << false;
        QTest::newRow("a write of a worker thread") << true;
    }

    void noticeOverTheWindow()
    {
        QFETCH(bool, fromWorker);
        QMainWindow oWindow;
        oWindow.resize(800, 600);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        const QString sKey = fromWorker ? "WorkerChoice" : "WarnToUpdate";
        QLockFile oHeld(settingsFile() + ".lock");
        QVERIFY(oHeld.tryLock(0));
        auto fRelease = qScopeGuard([&] {
            oHeld.unlock();
            VornSettings().remove(sKey);
        });
        const VornUnsavedNotice oNotice;

        for (int nTime = 0; nTime < 2; ++nTime) {
            if (fromWorker) {
                QVERIFY(!QtConcurrent::run([&sKey] { return VornSettings().setValue(sKey, true); }).result());
            } else {
                KSMessageBoxYN oQuestion(QStringLiteral("Une mise à jour est disponible."), QStringLiteral("Oui"),
                                         QStringLiteral("Non"), &oWindow);
                oQuestion.linkToPreference(sKey, QVariant(), false);
                tickAndSayYes();
                QCOMPARE(oQuestion.exec(), int(QDialog::Accepted));
            }
            if (nTime == 0) {
                QTRY_COMPARE_WITH_TIMEOUT(shownNotices().size(), 1, 30000);
                KSMessageBox* pShown = shownNotices().first();
                QCOMPARE(textOf(pShown), VornStorageNotices::unsavedText({Unsaved::Busy, Fault::None, settingsFile()}));
                QCOMPARE(pShown->parentWidget(), &oWindow);
                QTest::mouseClick(pShown->findChild<QPushButton*>(), Qt::LeftButton);
                QTRY_VERIFY(shownNotices().isEmpty());
            } else {
                QVERIFY(vorntest::handlePostedEvents());
                QVERIFY(shownNotices().isEmpty());
            }
        }
        QCOMPARE(VornSettings().value(sKey), QVariant(true));
        QVERIFY(!readIni(settingsFile()).contains(sKey));
    }

    // Three runs writing at once, each its own keys one after the other:
    // every write lands, and is in the file, or the user of that run was told
    // and the value holds for it; none waits much longer than the bound.
    void writersAtOnceLandOrAreTold()
    {
        constexpr int kWriters = 3;
        constexpr int kWrites = 200;
        QList<QProcess*> lWriters;
        auto fStop = qScopeGuard([&lWriters] {
            for (QProcess* pWriter : lWriters) {
                pWriter->kill();
                pWriter->waitForFinished();
                delete pWriter;
            }
        });
        for (int nWriter = 0; nWriter < kWriters; ++nWriter) {
            auto* pWriter = new QProcess;
            lWriters << pWriter;
            pWriter->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            pWriter->start(QCoreApplication::applicationFilePath(),
                           {"--writer", QString::number(nWriter), QString::number(kWrites)});
        }
        const QDeadlineTimer oDeadline(400000);
        for (QProcess* pWriter : lWriters)
            QVERIFY(pWriter->waitForFinished(int(qMax<qint64>(1, oDeadline.remainingTime()))));
        const QMap<QString, QString> mStored = readIni(settingsFile());
        struct Write
        {
            QString key;
            QString value;
            bool landed;
            qint64 ms;
            bool told;
            bool kept;
        };
        QList<Write> lWrites;
        for (int nWriter = 0; nWriter < kWriters; ++nWriter) {
            QProcess* pWriter = lWriters.at(nWriter);
            QCOMPARE(pWriter->exitStatus(), QProcess::NormalExit);
            QCOMPARE(pWriter->exitCode(), 0);
            const QList<QByteArray> lLines = pWriter->readAllStandardOutput().trimmed().split('\n');
            QCOMPARE(lLines.size(), kWrites);
            for (const QByteArray& oLine : lLines) {
                const QList<QByteArray> lFields = oLine.split(' ');
                QCOMPARE(lFields.size(), 5);
                const QString sIndex = QString::fromLatin1(lFields[0]);
                lWrites << Write{QStringLiteral("w%1/k%2").arg(nWriter).arg(sIndex), sIndex, lFields[1] == "1",
                                 lFields[2].toLongLong(), lFields[3] == "1", lFields[4] == "1"};
            }
        }
        qint64 nLongest = 0;
        int nMissed = 0;
        for (const Write& oWrite : lWrites) {
            nLongest = qMax(nLongest, oWrite.ms);
            nMissed += oWrite.landed ? 0 : 1;
        }
        qInfo("%d writes of %d missed; the longest took %lld ms", nMissed, kWriters * kWrites,
              static_cast<long long>(nLongest));
        for (const Write& oWrite : lWrites) {
            if (oWrite.landed) {
                QVERIFY2(mStored.value(oWrite.key) == oWrite.value, qPrintable(oWrite.key + " not in the file"));
            } else {
                QVERIFY2(oWrite.told, qPrintable(oWrite.key + " missed without a word"));
                QVERIFY2(oWrite.kept, qPrintable(oWrite.key + " not kept for the run"));
            }
        }
        QVERIFY2(nLongest < kWriteBoundMs, qPrintable(QString::number(nLongest)));
    }

    // QSettings reads the file as a view of the settings is made, and only
    // then takes the file's size and time, by which a write through that view
    // tells whether to read the file again. Here another run replaces the
    // file while a view is being read: the settings' file is a FIFO for the
    // while, which holds the reader in its open until this test, as that
    // other run, has replaced the file, holding the folder as every run does.
    // A write through that view keeps the other run's change, and what the
    // file held before; then that view, as every other of the run, shows
    // the file as the write left it.
    void readWhileAnotherRunReplacesTheFile()
    {
        const QString sFile = settingsFile();
        const QString sFolder = QFileInfo(sFile).absolutePath();
        QVERIFY(VornSettings().setValue("Before", 1));
        const VornSettings oMeanwhile;
        const QString sOther = sFolder + "/other.new";
        QVERIFY(vorntest::writeFile(sOther, "[General]\nBefore=1\nOther=1\n"));
        QCOMPARE(::chmod(QFile::encodeName(sOther).constData(), 0600), 0);
        const QString sPause = sFolder + "/pause";
        QCOMPARE(::mkfifo(QFile::encodeName(sPause).constData(), 0600), 0);
        QCOMPARE(::rename(QFile::encodeName(sFile).constData(), QFile::encodeName(sFile + ".old").constData()), 0);
        QCOMPARE(::link(QFile::encodeName(sPause).constData(), QFile::encodeName(sFile).constData()), 0);
        QVERIFY(QFile::remove(sFile + ".old"));
        // Lets a reader waiting in the FIFO's open go on: it finds nothing to
        // read.
        const auto fLetGo = [&sPause] {
            const int nWriter = ::open(QFile::encodeName(sPause).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (nWriter >= 0)
                ::close(nWriter);
            return nWriter >= 0;
        };
        const int nRun = ::open(QFile::encodeName(sFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(nRun >= 0);
        std::atomic<qint64> nReader{0};
        QSemaphore oWrite;
        QFuture<QVariantList> oWritten;
        auto fEnd = qScopeGuard([&] {
            oWrite.release();
            while (oWritten.isStarted() && !oWritten.isFinished()) {
                fLetGo();
                QThread::yieldCurrentThread();
            }
            oWritten.waitForFinished();
            ::close(nRun);
            QFile::remove(sPause);
            QFile::remove(sOther);
        });

        oWritten = QtConcurrent::run([&nReader, &oWrite] {
            nReader = static_cast<qint64>(::syscall(SYS_gettid));
            VornSettings oSettings;
            oWrite.acquire();
            return QVariantList{oSettings.setValue("Mine", 1), oSettings.value("Other"), oSettings.value("Mine")};
        });
        QTRY_VERIFY_WITH_TIMEOUT(nReader != 0 && waitsInOpen(nReader), 30000);
        // The other run: the folder, then its file in the place of this one.
        QCOMPARE(::flock(nRun, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(::rename(QFile::encodeName(sOther).constData(), QFile::encodeName(sFile).constData()), 0);
        // The reader, still in its read, takes the size and time of the file
        // now there.
        QVERIFY(fLetGo());
        QCOMPARE(::flock(nRun, LOCK_UN), 0);

        oWrite.release();
        const QVariantList lWritten = oWritten.result();
        QCOMPARE(lWritten.value(0), QVariant(true));
        const QMap<QString, QString> mStored = readIni(sFile);
        QCOMPARE(mStored.value("Other"), QString("1"));
        QCOMPARE(mStored.value("Before"), QString("1"));
        QCOMPARE(mStored.value("Mine"), QString("1"));
        QCOMPARE(lWritten.value(1).toInt(), 1);
        QCOMPARE(lWritten.value(2).toInt(), 1);
        QCOMPARE(oMeanwhile.value("Other").toInt(), 1);
        QCOMPARE(oMeanwhile.value("Mine").toInt(), 1);
        QCOMPARE(VornSettings().value("Other").toInt(), 1);
    }

    // What keeps a run's QSettings from ever waiting on another run's lock:
    // a run writes the file only while it holds the settings' folder. So
    // whenever another run holds the folder, no write is under way: neither
    // QSettings' lock nor its temporary file lies beside the settings. This
    // test is that other run, taking the folder again and again while a
    // writer writes, and looking each time.
    void noWriteUnderWayWhileAnotherRunHoldsTheFolder()
    {
        constexpr int kWrites = 150;
        const QFileInfo oFile(settingsFile());
        QVERIFY(VornSettings().setValue("Before", 1));
        const int nFolder = ::open(QFile::encodeName(oFile.absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(nFolder >= 0);
        auto fClose = qScopeGuard([nFolder] { ::close(nFolder); });
        QProcess oWriter;
        auto fStop = qScopeGuard([&oWriter] {
            oWriter.kill();
            oWriter.waitForFinished();
        });
        oWriter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        oWriter.start(QCoreApplication::applicationFilePath(), {"--writer", "0", QString::number(kWrites)});
        QVERIFY(oWriter.waitForStarted());

        const QDir oFolder(oFile.absolutePath());
        const QStringList lBeside{oFile.fileName() + ".*"};
        int nHeld = 0;
        int nBusy = 0;
        int nWriting = 0;
        QStringList lSeen;
        while (oWriter.state() != QProcess::NotRunning) {
            if (::flock(nFolder, LOCK_EX | LOCK_NB) == 0) {
                ++nHeld;
                const QStringList lNames = oFolder.entryList(lBeside, QDir::Files | QDir::Hidden | QDir::System);
                if (!lNames.isEmpty()) {
                    ++nWriting;
                    lSeen << lNames;
                }
                ::flock(nFolder, LOCK_UN);
            } else {
                QCOMPARE(errno, EWOULDBLOCK);
                ++nBusy;
            }
            // Gives the writer the folder most of the time (its own writes
            // look for it every 10 ms and give up after 5 s); the writer's
            // end is seen here too.
            oWriter.waitForFinished(1);
        }
        QCOMPARE(oWriter.exitStatus(), QProcess::NormalExit);
        QCOMPARE(oWriter.exitCode(), 0);
        const QList<QByteArray> lLines = oWriter.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lLines.size(), kWrites);
        int nLanded = 0;
        for (const QByteArray& oLine : lLines)
            nLanded += oLine.split(' ').value(1) == "1" ? 1 : 0;
        qInfo("the folder taken %d times while the writer wrote (%d times it held it); %d writes of %d landed", nHeld,
              nBusy, nLanded, kWrites);
        lSeen.removeDuplicates();
        QVERIFY2(lSeen.isEmpty(), qPrintable(QString("written %1 times while the folder was held elsewhere: %2")
                                                 .arg(nWriting)
                                                 .arg(lSeen.join(", "))));
        QVERIFY(nHeld > 0);
        QVERIFY(nLanded > 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0) {
        QCoreApplication oApplication(argc, argv);
        vorntest::setProgramIdentity();
        return runWriter(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    QTEST_MAIN_IMPL(TestSettingsWrites)
}

#include "tst_settingswrites.moc"
