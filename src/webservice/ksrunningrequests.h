#pragma once

namespace kestrane {

class KSWebServiceUtilities;

// The requests in flight that quitting must be able to stop. A service call
// registers its request just before callSync and removes it just after; the
// close path cancels every registered request and waits until none is left.
// Once the session is closing (stopAll), a request registered afterwards is
// cancelled as it registers: it ends without sending anything.
// The list itself is the session controller's g_WSUList, guarded by its
// g_WSUListMutex; VornController::lockWSU and add/remove are the same thing.
class KSRunningRequests
{
public:
    // Appends the request (a request registered twice is listed twice); once
    // the session is closing, cancels it too.
    static void add(KSWebServiceUtilities& a_oRequest);
    // Removes the first entry of the request, if any.
    static void remove(KSWebServiceUtilities& a_oRequest);
    // Removes every entry of the request; a request calls it as it is destroyed.
    static void forget(KSWebServiceUtilities& a_oRequest);
    // Cancels every registered request (each in its own thread).
    static void cancelAll();
    // The session is closing: cancels every registered request, and every
    // one registered from now on, until a new session opens (reopen).
    static void stopAll();
    static bool closing();
    static void reopen();
    static int count();
};

} // namespace kestrane
