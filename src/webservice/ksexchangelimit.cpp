/*
 * Reads the tests' override of the exchange limit, which can only shorten it.
 */
#include "webservice/ksexchangelimit.h"

#include <QtGlobal>

namespace kestrane {

int KSExchangeLimit::ms(int a_nDefaultMs)
{
    bool bNumber = false;
    const int nMs = qEnvironmentVariableIntValue("VORN_TEST_EXCHANGE_LIMIT_MS", &bNumber);
    return bNumber && nMs > 0 && nMs < a_nDefaultMs ? nMs : a_nDefaultMs;
}

} // namespace kestrane
