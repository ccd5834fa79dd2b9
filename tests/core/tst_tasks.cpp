// The registry of background tasks that quitting waits for.
#include "core/vorntasks.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace kestrane;

class TestVornTasks : public QObject
{
    Q_OBJECT

private slots:
    // Pool threads start and register tasks of their own, all at once, while
    // this thread waits: the wait sees every one of them through.
    void registeredFromPoolThreads()
    {
        const int kStarters = QThread::idealThreadCount() * 2;
        constexpr int kEach = 150;
        std::atomic<int> nDone{0};
        for (int nStarter = 0; nStarter < kStarters; ++nStarter) {
            VornTasks::run([&nDone] {
                for (int i = 0; i < kEach; ++i) {
                    VornTasks::run([&nDone] {
                        QThread::usleep(100);
                        ++nDone;
                    });
                }
            });
        }
        VornTasks::waitAll();
        QCOMPARE(nDone.load(), kStarters * kEach);
        QCOMPARE(VornTasks::count(), 0);
    }

    // Finished tasks do not pile up: one future per chunk or look-up would
    // otherwise grow the list for the whole run.
    void finishedTasksAreDropped()
    {
        QList<QFuture<void>> lShort;
        for (int i = 0; i < 300; ++i)
            lShort.append(VornTasks::run([] {}));
        for (QFuture<void>& oTask : lShort)
            oTask.waitForFinished();

        QSemaphore oRelease;
        QFuture<void> oLong = VornTasks::run([&oRelease] { oRelease.acquire(); });
        {
            const auto releaseIt = qScopeGuard([&oRelease] { oRelease.release(); });
            QCOMPARE(VornTasks::listed(), 1);
            QCOMPARE(VornTasks::count(), 1);
        }
        VornTasks::waitAll();
        QVERIFY(oLong.isFinished());
        QCOMPARE(VornTasks::count(), 0);
    }

    // A task's own result stays the caller's to read.
    void typedResult()
    {
        QFuture<int> oAnswer = VornTasks::run([] { return 42; });
        VornTasks::waitAll();
        QVERIFY(oAnswer.isFinished());
        QCOMPARE(oAnswer.result(), 42);
    }
};

QTEST_GUILESS_MAIN(TestVornTasks)
#include "tst_tasks.moc"
