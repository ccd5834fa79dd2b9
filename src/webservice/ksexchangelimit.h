#pragma once

namespace kestrane {

// The overall bound of one exchange with the service, counted from the moment
// its request has been sent: the inactivity limit alone lets a service that
// sends a byte now and then keep an exchange going for days.
class KSExchangeLimit
{
public:
    static constexpr int kDefaultMs = 300000;

    // a_nDefaultMs, or the shorter limit the tests set in the environment
    // variable VORN_TEST_EXCHANGE_LIMIT_MS (a value that would lengthen the
    // limit, or is no number, is ignored). The windows of the minimum rates
    // of the update download and of a chunk's body are shortened by the
    // same setting.
    static int ms(int a_nDefaultMs = kDefaultMs);
};

} // namespace kestrane
