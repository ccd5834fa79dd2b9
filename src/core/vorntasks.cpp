/*
 * Keeps one process-wide list of background task futures under a single mutex. Each add and count
 * first drops the finished ones, so the list holds only work still under way. waitAll keeps taking
 * fresh snapshots until one is empty, and listed reports the raw size without pruning.
 */
#include "vorntasks.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace kestrane {

namespace {

QMutex g_oTasksMutex;
QList<QFuture<void>> g_lTasks;

// Under g_oTasksMutex.
void dropFinished()
{
    g_lTasks.erase(std::remove_if(g_lTasks.begin(), g_lTasks.end(),
                                  [](const QFuture<void>& a_oTask) { return a_oTask.isFinished(); }),
                   g_lTasks.end());
}

} // namespace

void VornTasks::add(const QFuture<void>& a_oTask)
{
    QMutexLocker oLock(&g_oTasksMutex);
    dropFinished();
    g_lTasks.append(a_oTask);
}

void VornTasks::waitAll()
{
    // Each pass waits on a snapshot only, so tasks added meanwhile are picked up by the next pass;
    // it returns only once a snapshot taken under the lock is empty.
    for (;;) {
        QList<QFuture<void>> lRunning;
        {
            QMutexLocker oLock(&g_oTasksMutex);
            dropFinished();
            lRunning = g_lTasks;
        }
        if (lRunning.isEmpty())
            return;
        // Waited for without the lock: the tasks register others as they go.
        for (QFuture<void>& oTask : lRunning)
            oTask.waitForFinished();
    }
}

int VornTasks::count()
{
    QMutexLocker oLock(&g_oTasksMutex);
    dropFinished();
    return g_lTasks.size();
}

int VornTasks::listed()
{
    QMutexLocker oLock(&g_oTasksMutex);
    // No pruning here, so finished tasks still count until the next add, count or waitAll.
    return g_lTasks.size();
}

} // namespace kestrane
