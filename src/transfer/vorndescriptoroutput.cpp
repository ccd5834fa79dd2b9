/*
 * Wraps an already open file descriptor in an ostream. Buffer gathers writes in a 64 KiB space and
 * sends them with write(2) when the space fills, on sync and on close; blocks at least that large
 * go straight out. The stream stays in badbit until open receives a non-negative descriptor, and
 * close reports a failed flush or close through badbit.
 */
#include "transfer/vorndescriptoroutput.h"

#include <cerrno>

#include <unistd.h>

namespace kestrane {

namespace {
constexpr size_t kSpace = 65536;
} // namespace

VornDescriptorOutput::Buffer::Buffer() : m_oSpace(kSpace)
{
    setp(m_oSpace.data(), m_oSpace.data() + m_oSpace.size());
}

bool VornDescriptorOutput::Buffer::writeAll(const char* a_pData, size_t a_nSize)
{
    // With no descriptor nothing can go out: only an empty write counts as done, so flushing an
    // empty buffer succeeds.
    if (m_nFd < 0)
        return a_nSize == 0;
    while (a_nSize > 0) {
        const ssize_t nWritten = ::write(m_nFd, a_pData, a_nSize);
        // A write interrupted by a signal is retried; a partial write advances the pointer and
        // loops.
        if (nWritten < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure too, so the loop cannot spin forever.
        if (nWritten <= 0)
            return false;
        a_pData += nWritten;
        a_nSize -= size_t(nWritten);
    }
    return true;
}

bool VornDescriptorOutput::Buffer::flushAll()
{
    const bool bWritten = writeAll(pbase(), size_t(pptr() - pbase()));
    // The space is reset even after a failed write, so those bytes are dropped rather than sent
    // again.
    setp(m_oSpace.data(), m_oSpace.data() + m_oSpace.size());
    return bWritten;
}

VornDescriptorOutput::Buffer::int_type VornDescriptorOutput::Buffer::overflow(int_type a_nChar)
{
    if (!flushAll())
        return traits_type::eof();
    // overflow(eof) is only a flush request; not_eof tells the caller it succeeded.
    if (traits_type::eq_int_type(a_nChar, traits_type::eof()))
        return traits_type::not_eof(a_nChar);
    *pptr() = traits_type::to_char_type(a_nChar);
    // After flushAll the put area is empty, so the character fits in its first slot.
    pbump(1);
    return a_nChar;
}

int VornDescriptorOutput::Buffer::sync()
{
    return flushAll() ? 0 : -1;
}

std::streamsize VornDescriptorOutput::Buffer::xsputn(const char* a_pData, std::streamsize a_nSize)
{
    // Large blocks (the records are written 8 MB at a time) go straight out.
    if (a_nSize >= std::streamsize(m_oSpace.size())) {
        // Buffered bytes go first to keep the order. With 100 bytes buffered and an 8 MB block,
        // the 100 leave, then the block in one writeAll. Returning 0 makes the stream set badbit.
        if (!flushAll() || !writeAll(a_pData, size_t(a_nSize)))
            return 0;
        return a_nSize;
    }
    return std::streambuf::xsputn(a_pData, a_nSize);
}

VornDescriptorOutput::VornDescriptorOutput() : std::ostream(nullptr)
{
    rdbuf(&m_oBuffer);
    // Writes on a stream that was never opened fail, as on an unopened ofstream.
    setstate(std::ios::badbit);
}

VornDescriptorOutput::~VornDescriptorOutput()
{
    close();
}

void VornDescriptorOutput::open(int a_nFd)
{
    close();
    // Clears the state a previous failure or close left, so a reopened stream can write.
    clear();
    m_oBuffer.setFd(a_nFd);
    if (a_nFd < 0)
        setstate(std::ios::badbit);
}

void VornDescriptorOutput::close()
{
    const int nFd = m_oBuffer.fd();
    if (nFd < 0)
        return;
    const bool bWritten = m_oBuffer.flushAll();
    // The descriptor is forgotten before it is closed, so a later close or the destructor does not
    // close it twice.
    m_oBuffer.setFd(-1);
    if (::close(nFd) != 0 || !bWritten)
        setstate(std::ios::badbit);
}

} // namespace kestrane
