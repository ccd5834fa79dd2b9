#pragma once

#include <QByteArray>

namespace kestrane {

// A file that this run holds: the descriptor it keeps open on the file, which
// carries the run's lock on it. Only one holder owns a descriptor; moving a
// holder hands it over, and a holder that goes lets the file go. So "this run
// holds it" is a value, and no way out of a run can leave a descriptor open
// or close one twice. The lock goes with the process too, whatever ends it.
class VornHold
{
public:
    // What a try at a file's lock found.
    enum class Claim {
        Taken, // this run has the lock now
        Held,  // another run holds it
    };

    VornHold() = default;
    // Owns a_nFd (-1 for nothing), a descriptor whose lock was taken.
    explicit VornHold(int a_nFd) noexcept : m_nFd(a_nFd) {}
    VornHold(VornHold&& a_rOther) noexcept;
    VornHold& operator=(VornHold&& a_rOther) noexcept;
    VornHold(const VornHold&) = delete;
    VornHold& operator=(const VornHold&) = delete;
    ~VornHold();

    // Tries the exclusive lock of the file open at a_nFd without waiting. A
    // file system that takes no such lock holds nothing, and says so.
    static Claim claim(int a_nFd);

    bool holds() const { return m_nFd >= 0; }
    int descriptor() const { return m_nFd; }

    // Lets the file go, leaving it where it is.
    void release();
    // Removes the entry a_oName of the folder a_nFolder while it still is the
    // file held (another run may have put its own file there since), then
    // lets the file go.
    void forget(int a_nFolder, const QByteArray& a_oName);

private:
    int m_nFd = -1;
};

} // namespace kestrane
