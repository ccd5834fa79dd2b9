#pragma once

#include <atomic>
#include <istream>
#include <string>

class QIODevice;

namespace kestrane {

// Writes one ZIP archive (zip64, deflate at zlib's default level, UTF-8 entry
// names) through minizip. Every minizip result is checked: after the first
// failure good() is false and the archive must not be used.
class VornZipper
{
public:
    VornZipper() = default;
    VornZipper(const VornZipper&) = delete;
    VornZipper& operator=(const VornZipper&) = delete;
    ~VornZipper();

    // Writes the archive into the empty file open for reading and writing on
    // that descriptor, which it takes (closed when the archive is, or at once
    // when it cannot be used): a file made where the caller checked, never
    // looked up by name again.
    bool createZipFile(int a_nFd);
    // Closes the open entry, then opens a new one of that name.
    bool addEntry(const std::string& a_rsName);
    // Copies the stream into the open entry, 4096 bytes at a time.
    VornZipper& operator<<(std::istream& a_roStream);
    // Copies the device, from where it stands to its end, into the open entry.
    VornZipper& operator<<(QIODevice& a_roDevice);
    // A copy stops at the next block once the flag is set (from any thread):
    // compressing one large file takes long, and quitting must not wait for
    // it. The entry is then incomplete and cancelled() is true.
    void setCancel(const std::atomic<bool>* a_pCancel) { m_pCancel = a_pCancel; }
    bool cancelled() const { return m_bCancelled; }
    // Closes the open entry and the archive; false when either failed.
    bool close();

    bool good() const { return m_bGood; }

private:
    bool closeEntry();
    bool isCancelled();

    void* m_pZip = nullptr;
    bool m_bEntryOpen = false;
    bool m_bGood = true;
    const std::atomic<bool>* m_pCancel = nullptr;
    bool m_bCancelled = false;
    // The descriptor createZipFile(int) was given, until minizip takes it.
    int m_nGivenFd = -1;
};

} // namespace kestrane
