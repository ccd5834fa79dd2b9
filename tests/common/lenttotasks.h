#pragma once

// What a test lends to a background task (a password buffer handed to the
// sign-in, a counter or a device captured by a task it starts) must outlive
// the task on every way out of the test, a failed check included: a check
// that fails returns from the test function at once, and the task would go on
// with freed memory. Made just after the last thing lent (so that it runs
// before that goes), the guard waits for the tasks; after a failed check it
// first closes the controller's session (its cancel flag and every request in
// flight), so that a task still held by a request or by a wait that nobody
// will end ends at once.

#include "app/vorncontroller.h"
#include "core/vorntasks.h"

#include <QFuture>
#include <QScopeGuard>
#include <QTest>

namespace vorntest {

// The controller's tasks (those of VornTasks), and the futures given, which
// a test started on its own.
template <class... Futures>
auto waitForTasksOnExit(kestrane::VornController& a_oController, Futures&... a_rFutures)
{
    return qScopeGuard([&a_oController, &a_rFutures...] {
        if (QTest::currentTestFailed())
            a_oController.stopTasks();
        (a_rFutures.waitForFinished(), ...);
        kestrane::VornTasks::waitAll();
    });
}

} // namespace vorntest
