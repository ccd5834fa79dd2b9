#pragma once

#include "vornsafefolder.h"

#include <QString>
#include <QStringList>

namespace kestrane {

// The work files that hold a document in clear or half-built (a conversion's
// PDF, a transfer's archive or container) go when the process is told to end
// by a signal, as they go when it quits. A kill that cannot be caught leaves
// them, in folders only the user can read, until the next run clears them
// (the print mode's start clears what a conversion left).
namespace VornWorkFiles {

// Keeps a path to remove on termination: a file, or a folder (removed only
// when empty, after every file). Up to a few dozen paths; a path of more than
// 4095 bytes is not kept.
void add(const QString& a_sPath, bool a_bFolder = false);
// Keeps a folder to remove on termination with every file in it, whatever
// their names (files that another program, such as Ghostscript, made there);
// folders inside it are not entered. The folder is reached through
// descriptors, never by a path: a_nFolder, the folder itself, named a_oName
// in the folder a_nParent; both stay open until forgetSwept().
void addSwept(int a_nParent, const QByteArray& a_oName, int a_nFolder);
// Drops a path kept by add(), once it is removed or needed no more.
void forget(const QString& a_sPath);
// Drops the folder a_nFolder kept by addSwept().
void forgetSwept(int a_nFolder);
// Removes every kept path, files first. Safe inside a signal handler.
void removeAll();
// On SIGTERM, SIGINT and SIGHUP the kept paths are removed, then the process
// ends as the signal asks.
void removeOnTermination();

// A folder only the user can enter. Each missing level of its path is made
// for the user alone (0700, whatever the umask). The levels of the program's
// own data (below the user's data location: the maker's folder, the
// application's, the cache and what lies in it; for another path, the folder
// and its parent) must be the user's and not links, or the folder is
// refused: another user could otherwise replace one of them, or put a file
// where the program writes a document in clear. Such a level that others may
// enter (one that an earlier run made under a mask open to the group) is
// narrowed to the user alone. False when the folder cannot be so, with
// *a_pRefused (if given) naming the folder at fault and why (a level above
// the program's own, one of its own).
bool makePrivateFolder(const QString& a_sPath, VornSafeFolder::Finding* a_pRefused = nullptr);
// The same checks and narrowing, making nothing: true when the folder exists
// and passes them.
bool isPrivateFolder(const QString& a_sPath);
// As makePrivateFolder and isPrivateFolder, but the folder is kept open:
// its descriptor (close-on-exec), reached through the levels that were
// checked, or -1.
int openPrivateFolder(const QString& a_sPath, VornSafeFolder::Finding* a_pRefused = nullptr);
int openExistingPrivateFolder(const QString& a_sPath);
// The folder a_sName of the program's data location (the home when the
// system names none), as a path: made and checked by the calls above.
QString dataFolder(const QString& a_sName);

// A path that leads through the folder a_nFolder, a descriptor of this
// process, and not through the names of the levels above it: what is made
// or read below it lands in that very folder, also for a program that this
// process starts, for as long as the descriptor is open.
QString pathThrough(int a_nFolder);

// The names in the folder a_nFolder, "." and ".." left out, read through a
// descriptor of their own: a_nFolder keeps no reading position. Empty when
// the folder cannot be read.
QStringList namesIn(int a_nFolder);

// Creates a work file for the user alone (0600), exclusively and without
// following a link: whatever had its name in the folder is removed first.
// Returns its descriptor (close-on-exec, open for writing), or -1.
int createFile(const QString& a_sPath);

} // namespace VornWorkFiles
} // namespace kestrane
