#include "webservice/ksrunningrequests.h"

#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kestrane {

namespace {

// Guards the lists and the close.
QMutex g_oMutex;
// The service calls' requests that are running, one entry for each call.
QList<KSWebServiceUtilities*> g_lRequests;
// Written under g_oMutex, so that a request registers either before the
// close (and is cancelled with the others) or after it (and, looking as it
// starts, sends nothing).
std::atomic<bool> g_bClosing{false};
// Guarded by g_oMutex.
QList<VornChunkRequest*> g_lChunkRequests;

} // namespace

void KSRunningRequests::add(KSWebServiceUtilities& a_oRequest)
{
    QMutexLocker oLock(&g_oMutex);
    g_lRequests.append(&a_oRequest);
}

void KSRunningRequests::remove(KSWebServiceUtilities& a_oRequest)
{
    QMutexLocker oLock(&g_oMutex);
    g_lRequests.removeOne(&a_oRequest);
}

void KSRunningRequests::forget(KSWebServiceUtilities& a_oRequest)
{
    QMutexLocker oLock(&g_oMutex);
    g_lRequests.removeAll(&a_oRequest);
}

void KSRunningRequests::add(VornChunkRequest& a_oRequest)
{
    QMutexLocker oLock(&g_oMutex);
    g_lChunkRequests.append(&a_oRequest);
}

void KSRunningRequests::remove(VornChunkRequest& a_oRequest)
{
    QMutexLocker oLock(&g_oMutex);
    g_lChunkRequests.removeAll(&a_oRequest);
}

void KSRunningRequests::stopAll()
{
    // The lock keeps every listed request alive while it is told: a request
    // leaves the list before it is destroyed.
    QMutexLocker oLock(&g_oMutex);
    g_bClosing = true;
    for (KSWebServiceUtilities* pRequest : qAsConst(g_lRequests))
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
    QMutexLocker oLock(&g_oMutex);
    g_bClosing = false;
}

int KSRunningRequests::count()
{
    QMutexLocker oLock(&g_oMutex);
    return g_lRequests.size() + g_lChunkRequests.size();
}

} // namespace kestrane
