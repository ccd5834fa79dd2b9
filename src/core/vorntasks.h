#pragma once

#include <QFuture>
#include <QtConcurrent>

#include <utility>

namespace kestrane {

// Every background task of the run, so that quitting can wait until none is
// left. Tasks are started and registered from any thread (a task may start
// another); the list holds only those not yet finished, so it stays as short
// as the work under way.
class VornTasks
{
public:
    // QtConcurrent::run with the same arguments, the task registered before
    // this returns; its own future is returned for the caller to watch.
    template <class... Args>
    static auto run(Args&&... a_oArgs)
    {
        auto oFuture = QtConcurrent::run(std::forward<Args>(a_oArgs)...);
        add(QFuture<void>(oFuture));
        return oFuture;
    }

    // Registers a task started otherwise.
    static void add(const QFuture<void>& a_oTask);
    // Returns once every registered task has finished, those registered
    // meanwhile included (a task that starts another registers it before it
    // ends itself).
    static void waitAll();
    // Registered tasks not yet finished.
    static int count();
    // Tasks listed, finished ones not yet dropped included.
    static int listed();
};

} // namespace kestrane
