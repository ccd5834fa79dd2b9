#pragma once

#include <QString>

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
// folders inside it are not entered.
void addSwept(const QString& a_sFolder);
// Drops a path kept by add() or addSwept(), once it is removed or needed no more.
void forget(const QString& a_sPath);
// Removes every kept path, files first. Safe inside a signal handler.
void removeAll();
// On SIGTERM, SIGINT and SIGHUP the kept paths are removed, then the process
// ends as the signal asks.
void removeOnTermination();

// A folder only the user can enter (created with its parents if missing,
// narrowed if it exists); false when it cannot be made so.
bool makePrivateFolder(const QString& a_sPath);

} // namespace VornWorkFiles
} // namespace kestrane
