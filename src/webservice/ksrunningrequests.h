#pragma once

namespace kestrane {

class KSWebServiceUtilities;
class VornChunkRequest;

// The requests in flight that quitting must be able to stop. A service call
// registers its request just before callSync and removes it just after; the
// close path cancels every registered request and waits until none is left.
// Once the session is closing (stopAll), a request that starts afterwards ends
// at once (code 5) without sending anything.
// The list itself is the session controller's g_WSUList, guarded by its
// g_WSUListMutex; VornController::lockWSU and add/remove are the same thing.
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
    // The session is closing: cancels every registered request, and every
    // request that starts from now on ends as it starts, until the session is
    // over or a new one opens (reopen).
    static void stopAll();
    static bool closing();
    static void reopen();
    // Chunk requests are listed beside the others, under the same lock, and
    // cancelled with them.
    static void add(VornChunkRequest& a_oRequest);
    static void remove(VornChunkRequest& a_oRequest);
    static int count();
};

} // namespace kestrane
