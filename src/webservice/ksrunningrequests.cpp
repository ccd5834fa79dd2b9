#include "webservice/ksrunningrequests.h"

#include "webservice/kswebserviceutilities.h"

#include <QMutexLocker>

namespace kestrane {

QMutex KSRunningRequests::g_oMutex;
QList<KSWebServiceUtilities*> KSRunningRequests::g_lRequests;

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

void KSRunningRequests::cancelAll()
{
    // The lock keeps every listed request alive while it is told: a request
    // leaves the list before it is destroyed.
    QMutexLocker oLock(&g_oMutex);
    for (KSWebServiceUtilities* pRequest : qAsConst(g_lRequests))
        pRequest->cancel();
}

int KSRunningRequests::count()
{
    QMutexLocker oLock(&g_oMutex);
    return g_lRequests.size();
}

} // namespace kestrane
