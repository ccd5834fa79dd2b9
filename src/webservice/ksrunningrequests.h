#pragma once

#include <QList>
#include <QMutex>

namespace kestrane {

class KSWebServiceUtilities;

// The requests in flight that quitting must be able to stop. A service call
// registers its request just before callSync and removes it just after; the
// close path cancels every registered request and waits until none is left.
// The session controller's lockWSU forwards here.
class KSRunningRequests
{
public:
    // Appends the request (a request registered twice is listed twice).
    static void add(KSWebServiceUtilities& a_oRequest);
    // Removes the first entry of the request, if any.
    static void remove(KSWebServiceUtilities& a_oRequest);
    // Removes every entry of the request; a request calls it as it is destroyed.
    static void forget(KSWebServiceUtilities& a_oRequest);
    // Cancels every registered request (each in its own thread).
    static void cancelAll();
    static int count();

private:
    static QMutex g_oMutex;
    static QList<KSWebServiceUtilities*> g_lRequests;
};

} // namespace kestrane
