#pragma once

#include <QByteArray>

namespace kestrane {

// A file that this run holds: the descriptor it keeps open on the file, which
// carries the run's lock on it. Only one holder owns a descriptor; moving a
// holder hands it over, and a holder that goes lets the file go. So "this run
// holds it" is a value, and no way out of a run can leave a descriptor open
// or close one twice. The lock goes with the process too, whatever ends it.
//
// The lock is a write lock of the open file description (F_OFD_SETLK), on a
// descriptor open for writing. It holds where a home lies on NFS, whose
// client makes every lock a lock of the server's: there flock is emulated by
// a whole-file lock of that kind, which refuses an exclusive lock on a
// descriptor open only for reading. Unlike a process's own fcntl locks, it is
// the descriptor's: two descriptors of one process exclude each other, and
// closing another descriptor of the same file lets nothing go.
class VornHold
{
public:
    // What a try at a file's lock found.
    enum class Claim {
        Taken,  // this run has the lock now
        Held,   // another run holds it
        Unsure, // the lock was refused otherwise (no lock manager for a network file
                // system, a file system without locks): who holds the file cannot be told
    };

    VornHold() = default;
    // Owns a_nFd (-1 for nothing), a descriptor whose lock was taken.
    explicit VornHold(int a_nFd) noexcept : m_nFd(a_nFd) {}
    VornHold(VornHold&& a_rOther) noexcept;
    VornHold& operator=(VornHold&& a_rOther) noexcept;
    VornHold(const VornHold&) = delete;
    VornHold& operator=(const VornHold&) = delete;
    ~VornHold();

    // Tries the exclusive lock of the file open at a_nFd (for writing)
    // without waiting. On a descriptor that already shares the file
    // (shareNamed), Taken means that no other run shares it any longer.
    static Claim claim(int a_nFd);
    // Holds the entry a_oName of the folder a_nFolder, an empty file made
    // there for the user alone when there is none: Taken with a_rHold
    // holding it, Held, or Unsure. A file that its holder removed as this run
    // took it is made again: the hold is always of the file under the name.
    static Claim holdNamed(int a_nFolder, const QByteArray& a_oName, VornHold& a_rHold);
    // Shares the entry a_oName of the folder a_nFolder with every other run
    // that shares it (a read lock; the file made as holdNamed makes it):
    // each run that has it holds its share, so that every one of them is
    // seen by the next. Taken: a_rHold holds it, and no other run did; Held:
    // other runs hold it, and a_rHold shares it with them (or, when another
    // run keeps it whole, holds nothing); Unsure: a_rHold holds nothing.
    static Claim shareNamed(int a_nFolder, const QByteArray& a_oName, VornHold& a_rHold);

    bool holds() const { return m_nFd >= 0; }
    int descriptor() const { return m_nFd; }

    // Lets the file go, leaving it where it is.
    void release();
    // Removes the entry a_oName of the folder a_nFolder while it still is the
    // file held (another run may have put its own file there since), then
    // lets the file go.
    void forget(int a_nFolder, const QByteArray& a_oName);
    // Lets a file shared with shareNamed go, and removes the entry when no
    // other run shares it: the last to leave takes the name with it.
    void leave(int a_nFolder, const QByteArray& a_oName);

private:
    // Whether the entry a_oName of the folder a_nFolder is the file held.
    bool isNamed(int a_nFolder, const QByteArray& a_oName) const;

    int m_nFd = -1;
};

} // namespace kestrane
