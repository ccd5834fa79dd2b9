// The header of a local container, which the manage mode reads from any
// file the user names before anything else is done.
#include "protection/vorncontainerheader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    QByteArray oBytes(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    QBuffer oBuffer(&oBytes);
    oBuffer.open(QIODevice::ReadOnly);
    kestrane::VornContainerHeader oHeader;
    if (kestrane::VornContainerHeader::read(oBuffer, oHeader) == kestrane::VornContainerHeader::Result::Ok) {
        // Never more read than the longest header: format, kind, address,
        // company id, company name and content name.
        const qint64 nLongest = 4 + 4 + (4 + 1023) + 4 + (4 + 63) + (4 + 255);
        if (oHeader.contentName.isEmpty() || oBuffer.pos() > nLongest)
            __builtin_trap();
    }
    return 0;
}
