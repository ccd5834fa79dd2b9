#pragma once

namespace kestrane {

class KSWebServiceUtilities;
class VornChunkRequest;

// The close of a session and the requests in flight that it stops. A service
// call registers its request just before callSync and removes it just after
// (add, remove); a chunk request registers here too, in a list of its own
// under the same lock. The close (stopAll) cancels every registered request, which
// ends at once; it waits for none of them: the close then waits for the tasks
// that ran them (VornTasks::waitAll). Once the session is closing, a request
// that starts afterwards ends at once (code 5) without sending anything.
class KSRunningRequests
{
public:
    // A request about to run (callSync) is listed, once more for each call;
    // once it has run, its first entry goes.
    static void add(KSWebServiceUtilities& a_oRequest);
    static void remove(KSWebServiceUtilities& a_oRequest);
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
    // The requests listed, chunk requests included.
    static int count();
};

} // namespace kestrane
