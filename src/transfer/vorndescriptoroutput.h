#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

namespace kestrane {

// A stream that writes to a file already open on a descriptor: the transfer's
// work file is created and reopened through the folder that was checked
// (openat), never by its path, so the stream is handed what was opened.
// A failed write or close sets badbit.
class VornDescriptorOutput : public std::ostream
{
public:
    VornDescriptorOutput();
    VornDescriptorOutput(const VornDescriptorOutput&) = delete;
    VornDescriptorOutput& operator=(const VornDescriptorOutput&) = delete;
    ~VornDescriptorOutput() override;

    // Takes the descriptor (open for writing), closing the one held; a
    // negative one leaves the stream failed, as a file that could not be
    // opened does.
    void open(int a_nFd);
    bool is_open() const { return m_oBuffer.fd() >= 0; }
    // Writes what is buffered and closes the descriptor.
    void close();

private:
    class Buffer : public std::streambuf
    {
    public:
        Buffer();
        int fd() const { return m_nFd; }
        void setFd(int a_nFd) { m_nFd = a_nFd; }
        // Writes what is buffered; false when the system refused it.
        bool flushAll();

    protected:
        int_type overflow(int_type a_nChar) override;
        int sync() override;
        std::streamsize xsputn(const char* a_pData, std::streamsize a_nSize) override;

    private:
        bool writeAll(const char* a_pData, size_t a_nSize);

        int m_nFd = -1;
        std::vector<char> m_oSpace;
    };

    Buffer m_oBuffer;
};

} // namespace kestrane
