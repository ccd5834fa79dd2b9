#pragma once

// A name server that never answers, for one name.
//
// libcurl and Qt's network layer both look names up with the system's
// getaddrinfo on threads of their own, and a test cannot change the machine's
// resolver configuration. So a test program that needs such a server builds
// heldlookup.cpp in (tests/CMakeLists.txt): it defines getaddrinfo itself,
// and the program exports it, so that the dynamic linker gives the libraries
// that one before the C library's. For kHangingName it waits until the test
// lets it go (or kHoldSeconds), as a look-up waits for a name server that
// never answers, and then fails as the resolver fails when it gives up; every
// other name goes to the C library.
namespace vorntest {

constexpr const char* kHangingName = "lookup-hangs.vorn.test";
constexpr int kHoldSeconds = 30;

// How many look-ups of kHangingName have begun, held or not.
int heldLookups();
// Lets every held look-up go: each fails, and so does every later one at
// once, until holdLookups().
void releaseLookups();
// Look-ups of kHangingName are held again from now on.
void holdLookups();

} // namespace vorntest
