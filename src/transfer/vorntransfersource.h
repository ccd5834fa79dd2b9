#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QFile;
struct stat;

namespace kestrane {

// Opens the files a transfer reads, as they were when the tree was walked.
// A path is only a name: between the walk and the build a file, or any folder
// above it, can be swapped for a link to anything, a FIFO or a device. So an
// entry is never reached again by its path. It is remembered as the place the
// walk found it at: the real path of the chosen file or folder (its root) with
// that root's device and inode, then the names below the root, none of them a
// link. The build opens the root without following a link at its last step,
// checks that it is still the same one, and goes down name by name from its
// descriptor, refusing every link on the way; what it reaches is therefore
// inside the root, and must still be the regular file the walk saw (same
// device and inode) at the size and modification time the walk saw, before a
// byte is read from it: the user reviewed that file, not what it became.
namespace VornTransferSource {

enum class Result {
    Ok,
    Missing,    // nothing of that name any more
    Changed,    // something else stands at that place now (a link, another file)
    NotRegular, // a FIFO, a device, a socket, a folder
    Unreadable, // refused by the system (rights, too many open files...)
};

// One step of a place: the root (no parent, name is its real absolute path)
// or one name below its parent. Places are shared by the entries below them.
struct Place {
    std::shared_ptr<const Place> parent;
    QByteArray name;
    quint64 device = 0;
    quint64 inode = 0;
    // A regular file's size and last modification (nanoseconds since the
    // epoch) when it was looked up; size -1 for a folder, or not known.
    qint64 size = -1;
    qint64 modified = 0;
};
using PlacePtr = std::shared_ptr<const Place>;

PlacePtr rootPlace(const QByteArray& a_oRealPath, quint64 a_nDevice, quint64 a_nInode, qint64 a_nSize = -1,
                   qint64 a_nModified = 0);
PlacePtr childPlace(const PlacePtr& a_pParent, const QByteArray& a_oName, quint64 a_nDevice, quint64 a_nInode,
                    qint64 a_nSize = -1, qint64 a_nModified = 0);
// The modification time a place records, from a file's status.
qint64 modifiedOf(const struct ::stat& a_oInfo);
// Whether the file that an O_PATH descriptor stands for may be opened for
// reading by this process: false only when the system refuses it (rights, a
// security module); a file that cannot be told (no /proc) is taken as
// readable, and the build says so if it is not.
bool canRead(int a_nPathFd);
// The root of a place and the names from it down to the place.
const Place* rootOf(const Place* a_pPlace, std::vector<const Place*>* a_pSteps = nullptr);

// Looks up a chosen path once, links followed (the user named it): its real
// path, device and inode, and whether it is a folder or a regular file. False
// when the path does not exist; a_rbKnown is false for a FIFO, a device or a
// socket. a_pReadable, when given, tells whether a regular file can be read
// (see canRead).
bool identify(const QString& a_sPath, PlacePtr& a_rpPlace, bool& a_rbFolder, bool& a_rbKnown, qint64& a_rnSize,
              bool* a_pReadable = nullptr);

// Opens below a_nDirFd the names given, none of which may be a link, with
// a_nFlags for the last one (O_NOFOLLOW is always added). Uses openat2 with
// RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH where the kernel has it, else one
// openat per name. Returns the descriptor or -1 with errno set.
int openBelow(int a_nDirFd, const std::vector<QByteArray>& a_lNames, int a_nFlags);

// Opens the regular file at that place for reading into a_rFile (which then
// owns the descriptor), only when it is the one of that identity, unchanged
// (Changed otherwise).
Result open(const PlacePtr& a_pPlace, QFile& a_rFile);

// The path of a place for messages: the root's real path and the names.
QString pathOf(const Place* a_pPlace);

} // namespace VornTransferSource
} // namespace kestrane
