/*
 * Each pause sleeps to a deadline shortened by the lateness its previous pause carried, then
 * stores how late this wake was.
 */
#include "core/vornpacer.h"

#include <thread>

namespace kestrane {

void VornPacer::pause(int a_nMs)
{
    if (a_nMs <= 0)
        return;
    using Clock = std::chrono::steady_clock;
    // A pause(10) after 2 ms of oversleep aims 8 ms ahead.
    const Clock::time_point oDeadline = Clock::now() + std::chrono::milliseconds(a_nMs) - m_oLate;
    std::this_thread::sleep_until(oDeadline);
    const Clock::duration oLate = Clock::now() - oDeadline;
    // Clamped at zero, so an early wake never lengthens the next pause.
    m_oLate = oLate > Clock::duration::zero() ? oLate : Clock::duration::zero();
}

} // namespace kestrane
