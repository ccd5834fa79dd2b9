#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace kestrane {

// The folders that hold a print job or a document in clear are reached by
// descriptor, never by a path that someone else could change: each is opened
// without following a link and checked for its owner and for who may write
// into it, before anything in it is trusted.
namespace VornSafeFolder {

// Why a folder (or a job's file) cannot be used.
enum class Fault {
    None,
    Missing,       // nothing of that name
    Link,          // a symbolic link
    NotFolder,     // neither a folder (for a folder) nor a regular file (for a file)
    OtherOwner,    // another user's
    OpenToOthers,  // other users may write into it
    OpenToGroup,   // other members of its group may write into it
    OpenByAcl,     // its access list lets other users or groups write into it
    NotCreated,    // missing and could not be made
    NotWritable,   // the user cannot create what the program needs in it
    Unusable,      // cannot be opened
    OutsideMap,    // its owner shows as the id that a user namespace gives owners it does not map
    AclUnreadable, // its access list cannot be read
    NoProc         // /proc, through which a folder held open is reached, is not mounted
};

// Where a check refused: a folder, a file, or a level above the program's
// own folders (the user's home, the settings or data location), which the
// user or the system's administrator mends.
enum class Place { Folder, File, LevelAbove };

// What a check found that keeps a folder or a file from being used: what is
// wrong, where, and whose entries let others write. The checks return it;
// the controller or screen that tells the user words it
// (widgets/vornstoragenotices.h).
struct Finding
{
    Finding() = default;
    Finding(Fault a_eFault, QString a_sPath, Place a_ePlace = Place::Folder, QStringList a_lWriters = {})
        : fault(a_eFault), path(std::move(a_sPath)), place(a_ePlace), writers(std::move(a_lWriters))
    {
    }

    Fault fault = Fault::None;
    // The folder or file refused, the links above the program's own folders
    // followed.
    QString path;
    Place place = Place::Folder;
    // For OpenByAcl at a level above: the entries of its access list that let
    // others write, as setfacl names them ("u:name", "g:name"), read as it is
    // refused; empty when they cannot be read.
    QStringList writers;
};

// Opens a_oName inside the folder a_nParent (AT_FDCWD: a path) as a folder,
// without following a link, and checks that it belongs to the user and that
// nobody else may write into it. Returns its descriptor (close-on-exec), or -1
// with a_eFault set.
int openFolder(int a_nParent, const QByteArray& a_oName, Fault& a_eFault);

// A small file of the system's (such as one of /proc), a_sName relative to
// the folder a_nFolder (AT_FDCWD for a whole path), read whole up to 64 KiB;
// empty when it cannot be opened or read.
QByteArray readSmallFile(int a_nFolder, const char* a_sName);

// How writeNewFile may make its file: without a name until it is whole, or,
// where the file system makes no file without a name, under its name from
// the start (Unnamed refuses that, EOPNOTSUPP, for a caller with a way of
// its own there).
enum class NewFile { UnnamedOrNamed, Unnamed };

// Makes a_oName in the folder a_nFolder, exclusively (an entry of that name,
// a link too, refuses it) and for the user alone, holding a_oBytes written
// whole and synced. The file is written without a name (O_TMPFILE) and
// linked to a_oName once synced: the name never shows it empty or cut short,
// and a process that ends on the way leaves nothing behind. False when it
// could not, nothing left under the name, errno telling why (EEXIST: the
// name is taken).
bool writeNewFile(int a_nFolder, const QByteArray& a_oName, const QByteArray& a_oBytes,
                  NewFile a_eWay = NewFile::UnnamedOrNamed);

// How a level of a folder's path is taken when it is reached from the level
// above: a level above the program's own folders (the user's home, the
// settings or data location) may be a link, the user's choice; a level of the
// program's own must be the user's and not a link.
enum class Level { Above, Own };

// Whether the group a_nGroup surely holds no one but the user (and the
// superuser): only the user's own per-user group is, the user's primary
// group, named as the user, that lists no other member than the user and
// root, that has no other entry of its id in the group list (an alias) and
// that no other account has as its own. Any other group may hold members
// that cannot be seen from here (accounts of a directory that cannot be
// listed, members given in the shadow group file). The run command's spool
// set-up judges a group by the same rule (ARCHITECTURE.md, "The user
// alone"; its cases: tests/tools/useralone-cases.txt).
bool groupHoldsOnlyTheUser(gid_t a_nGroup);

// Who else than the user and the superuser could change what lies in a
// folder of this status (or write a file of this status): None, OtherOwner,
// OutsideMap, OpenToOthers, OpenToGroup, OpenByAcl, or AclUnreadable when
// its access list cannot be read. a_nFd is its descriptor (any kind, one that
// only passes through too), through which its access list is read; -1 judges
// the mode alone, as a first look at a file before it is opened; so does a
// file system without access lists. A folder that others may write into but
// with the sticky bit (as /tmp) is passed: there they may add entries, not
// rename or remove the user's. In a user namespace that does not map the
// overflow id (a sandbox that maps the user alone), a level of that id is
// taken as the superuser's: every owner outside the sandbox shows so, root's
// first of all, and no process inside can have it. Where the namespace maps
// the overflow id but leaves other ids out (a container that maps a range),
// a level of that id may be an account of the container's or anyone
// outside: OutsideMap.
Fault othersWhoCanWrite(int a_nFd, const struct stat& a_rInfo, bool a_bFolder);

// Whether what a_nOwner owns is the user's or the superuser's: the user's
// id, root's, or, in a user namespace that does not map the overflow id (a
// sandbox that maps the user alone), that id, as which every owner outside
// the sandbox shows there, root's files first; no process inside can have
// it. Everywhere else the overflow id is an account like another.
bool ownedByTheUserOrRoot(uid_t a_nOwner);

// Why what belongs to a_nOwner, not the user, is refused: OutsideMap when
// a_nOwner is the overflow id in a user namespace that leaves ids out (the
// owner cannot be known from inside), OtherOwner otherwise.
Fault otherOwnerFault(uid_t a_nOwner);

// Whether a folder or file of the user's, a_nFd open for reading or writing
// (not a descriptor that only passes through), has access lists that
// narrowToTheUser would narrow: an extended access list, or for a folder a
// default one that gives anything to someone else than the user.
bool hasAccessLists(int a_nFd, bool a_bFolder);

// Narrows a folder or file of the user's, a_nFd as for hasAccessLists, to
// the mode a_nMode: the other entries of its access list go with the
// mode's. Of a folder's default list, which hands its entries on to what is
// made in it, only what gives the user alone access stays: the named
// entries of the user, of root and of the user's own group (a print back
// end may rely on one), with no right left to the owning group or the
// others; a list with no such entry goes. The run command's spool set-up
// narrows a default list by the same rule (ARCHITECTURE.md, "The user
// alone"). False when it could not be done.
bool narrowToTheUser(int a_nFd, mode_t a_nMode, bool a_bFolder);

// Opens a_oName inside the folder a_nParent as a folder (close-on-exec). When
// a_bCreate and there is nothing of that name, makes it for the user alone
// (0700, whatever the umask). A level above is only passed through (O_PATH:
// the right to enter it is enough, its descriptor serves only to reach what
// is inside it), once found the user's or the superuser's and closed to
// others' writing (othersWhoCanWrite): whoever could rename what it holds
// could put a folder of her choosing in the place of the program's own. A
// level of the program's own is opened for reading and must belong to the
// user; one that others may enter, by its mode or its access lists, is
// narrowed to the user alone through the descriptor opened
// (narrowToTheUser), so that a folder that an earlier run made open to the
// group is kept. Neither follows a link. Returns the descriptor, or -1 with
// a_eFault set: another user's, a link, not a folder, or open to others'
// writing (above; at a level of the program's own, where it cannot be
// narrowed).
int openLevel(int a_nParent, const QByteArray& a_oName, Level a_eLevel, bool a_bCreate, Fault& a_eFault);

// Opens the folder whose path from the root is a_lNames, one level at a time
// through the descriptor of the level above (openLevel), so that no level can
// be swapped between its check and the next one; the levels from the index
// a_nOwnFrom on are the program's own (the root and the levels above them are
// only passed through, once checked as openLevel checks a level above). A
// link above the program's own folders is the user's choice: it is followed
// here, one name at a time, so that each level it leads through is checked
// too (a link among the program's own levels is refused). A link that the
// system would not follow is refused as it would be (OtherOwner): one in a
// sticky folder open to all (as /tmp) that is neither the user's nor the
// folder owner's. Returns the folder's descriptor, or -1 with a_rRefused set:
// its fault, its path the real path down to the level refused (the links
// above followed; "/" for the root itself), its place LevelAbove for a level
// above the program's own (with the entries of its access list that let
// others write, for OpenByAcl), Folder for one of the program's own.
int openPath(const QStringList& a_lNames, int a_nOwnFrom, bool a_bCreate, Finding& a_rRefused);

// Why an entry that could not be opened as wanted cannot be used, from what
// it is (not following a link): Missing, Link, NotFolder or Unusable.
Fault faultOfEntry(int a_nParent, const QByteArray& a_oName, bool a_bWantFolder);

// The account's name, or its number when it has none.
QString accountName(uid_t a_nUser);

} // namespace VornSafeFolder
} // namespace kestrane
