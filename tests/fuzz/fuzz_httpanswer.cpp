// An answer as the upload channel reads it off the connection. The first
// byte sets the size of the pieces the rest arrives in (1 to 256 bytes); the
// end of the input is the close of the connection.
#include "webservice/vornhttpanswerreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    using kestrane::VornHttpAnswerReader;
    if (a_nSize == 0)
        return 0;
    const size_t nPiece = size_t(a_pData[0]) + 1;
    const char* pBytes = reinterpret_cast<const char*>(a_pData) + 1;
    const size_t nBytes = a_nSize - 1;
    VornHttpAnswerReader oReader;
    for (size_t i = 0; i < nBytes && oReader.state() == VornHttpAnswerReader::State::Reading; i += nPiece)
        oReader.feed(QByteArray(pBytes + i, int(std::min(nPiece, nBytes - i))));
    oReader.close();
    // The body is made of the input's bytes, and an answer read whole by its
    // length holds exactly that many.
    if (oReader.bodyReceived() > qint64(nBytes))
        std::abort();
    if (oReader.state() == VornHttpAnswerReader::State::Done && oReader.contentLength() >= 0 &&
        oReader.bodyReceived() != oReader.contentLength())
        std::abort();
    return 0;
}
