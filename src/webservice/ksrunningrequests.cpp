#include "webservice/ksrunningrequests.h"

#include "app/vorncontroller.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"

#include <QMutexLocker>

#include <atomic>

namespace kestrane {

namespace {

// Written under g_WSUListMutex, so that a request registers either before the
// close (and is cancelled with the others) or after it (and, looking as it
// starts, sends nothing).
std::atomic<bool> g_bClosing{false};
// Guarded by VornController::g_WSUListMutex.
QList<VornChunkRequest*> g_lChunkRequests;

} // namespace

void KSRunningRequests::forget(KSWebServiceUtilities& a_oRequest)
{
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    VornController::g_WSUList.removeAll(&a_oRequest);
}

void KSRunningRequests::add(VornChunkRequest& a_oRequest)
{
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    g_lChunkRequests.append(&a_oRequest);
}

void KSRunningRequests::remove(VornChunkRequest& a_oRequest)
{
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    g_lChunkRequests.removeAll(&a_oRequest);
}

void KSRunningRequests::stopAll()
{
    // The lock keeps every listed request alive while it is told: a request
    // leaves the list before it is destroyed.
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    g_bClosing = true;
    for (KSWebServiceUtilities* pRequest : qAsConst(VornController::g_WSUList))
        pRequest->cancel();
    for (VornChunkRequest* pRequest : qAsConst(g_lChunkRequests))
        pRequest->cancel();
}

bool KSRunningRequests::closing()
{
    return g_bClosing;
}

void KSRunningRequests::reopen()
{
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    g_bClosing = false;
}

int KSRunningRequests::count()
{
    QMutexLocker oLock(&VornController::g_WSUListMutex);
    return VornController::g_WSUList.size() + g_lChunkRequests.size();
}

} // namespace kestrane
