// The description file of a print job, as the print back end (or anyone able
// to write into the spool folder) leaves it.
#include "protection/vornprintjobinfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QByteArray oBytes(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    kestrane::VornPrintJobInfo::titleFromBytes(oBytes);
    return 0;
}
