#pragma once

namespace kestrane {

class KSWebServiceUtilities;
class VornChunkRequest;

// The close of a session and the requests in flight that it stops. A service
// call registers its request just before callSync and removes it just after,
// with VornController::lockWSU (the list is VornController::g_WSUList, under
// g_WSUListMutex); a chunk request registers here, in a list of its own under
// the same lock. The close (stopAll) cancels every registered request, which
// ends at once; it waits for none of them: the close then waits for the tasks
// that ran them (VornTasks::waitAll). Once the session is closing, a request
// that starts afterwards ends at once (code 5) without sending anything.
class KSRunningRequests
{
public:
    // Removes every entry of the request; a request calls it as it is destroyed.
    static void forget(KSWebServiceUtilities& a_oRequest);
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
