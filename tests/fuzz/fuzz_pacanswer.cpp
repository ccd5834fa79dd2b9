// The answer of a proxy auto-configuration script: whatever text the script
// (fetched from the network) returns.
#include "webservice/ksproxypac.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sAnswer = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    QNetworkProxy oProxy;
    kestrane::KSProxyPAC::proxyFromAnswer(sAnswer, oProxy);
    return 0;
}
