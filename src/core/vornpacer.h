#pragma once

#include <chrono>

namespace kestrane {

// Pauses of a long loop (a block read, a chunk sent) held to a schedule. The
// system's sleep always ends a little late; each pause ends at its start plus
// its length less what the earlier pauses of this pacer overslept, so that
// over thousands of pauses the lateness does not add up: the pauses of a run
// last their lengths' sum, give or take one pause's lateness.
//
//   pause(ms): deadline = now + ms - late;  sleep until deadline;
//              late = now - deadline (never below zero)
//
// One pacer per loop; not shared between threads at the same time.
class VornPacer
{
public:
    void pause(int a_nMs);

    // Lateness carried to the next pause.
    std::chrono::steady_clock::duration lateness() const { return m_oLate; }

private:
    std::chrono::steady_clock::duration m_oLate{0};
};

} // namespace kestrane
