#pragma once

#include <QString>

class QFile;

namespace kestrane {

// Opens the files a transfer reads, as they were when the tree was walked.
// A path is only a name: between the walk and the build a file can be swapped
// for a link to anything, a FIFO or a device. The file is therefore opened
// without following a link at its last step and without blocking, and the
// open descriptor must be the regular file the walk saw (same device and
// inode) before a byte is read from it.
namespace VornTransferSource {

enum class Result {
    Ok,
    Missing,    // nothing of that name any more
    Changed,    // something else stands at that path now
    NotRegular, // a FIFO, a device, a socket, a folder
    Unreadable, // refused by the system (rights, too many open files...)
};

// Identity of the path as the walk sees it (links followed). False when the
// path does not exist; a_rbRegular says whether it is a regular file.
bool identify(const QString& a_sPath, quint64& a_rnDevice, quint64& a_rnInode, bool& a_rbRegular);

// Opens a_sPath for reading into a_rFile (which then owns the descriptor),
// only when it is the regular file of that identity.
Result open(const QString& a_sPath, quint64 a_nDevice, quint64 a_nInode, QFile& a_rFile);

} // namespace VornTransferSource
} // namespace kestrane
