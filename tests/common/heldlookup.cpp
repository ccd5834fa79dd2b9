/*
 * Replaces getaddrinfo for the whole program: a look-up of kHangingName counts itself, then waits
 * on one shared flag under one mutex until releaseLookups sets it or kHoldSeconds pass, and fails
 * with EAI_AGAIN either way; any other name goes to the next getaddrinfo the dynamic linker finds.
 * holdLookups clears the flag, so later look-ups wait again.
 */
#include "common/heldlookup.h"

#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_oLookupMutex;
std::condition_variable g_oLookupReleased;
bool g_bReleased = false;
std::atomic<int> g_nHeldLookups{0};

} // namespace

namespace vorntest {

int heldLookups()
{
    return g_nHeldLookups;
}

void releaseLookups()
{
    std::lock_guard<std::mutex> oLock(g_oLookupMutex);
    g_bReleased = true;
    g_oLookupReleased.notify_all();
}

void holdLookups()
{
    std::lock_guard<std::mutex> oLock(g_oLookupMutex);
    g_bReleased = false;
}

} // namespace vorntest

extern "C" int getaddrinfo(const char* a_pNode, const char* a_pService, const struct addrinfo* a_pHints,
                           struct addrinfo** a_ppResult)
{
    if (a_pNode && std::strcmp(a_pNode, vorntest::kHangingName) == 0) {
        // Counted before the wait, so a test sees a look-up that is still held.
        ++g_nHeldLookups;
        std::unique_lock<std::mutex> oLock(g_oLookupMutex);
        g_oLookupReleased.wait_for(oLock, std::chrono::seconds(vorntest::kHoldSeconds), [] { return g_bReleased; });
        return EAI_AGAIN;
    }
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto fLibrary = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return fLibrary(a_pNode, a_pService, a_pHints, a_ppResult);
}
