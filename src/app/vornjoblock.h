#pragma once

#include <QString>

namespace kestrane {

// The lock file "working/<base>.lock" that marks a print job as taken by one
// running instance; it holds that instance's process id as 8 little-endian
// bytes. A lock whose process no longer runs (a crash, a kill) is stale, and
// one starting instance may take the job over.
namespace VornJobLock {

enum class Result { Locked, Taken, Unusable };

// Creates the lock exclusively with this process's id: Locked, Taken when the
// lock already exists, Unusable when the folder refuses the file.
Result create(const QString& a_sLockPath);

// True when the lock holds a whole process id and no such process runs.
bool isStale(const QString& a_sLockPath);

// Replaces a stale lock by this process's own. Instances that try at once
// take turns on the folder and check again in turn, so exactly one of them
// succeeds; false when the lock was not stale (any more) or is taken.
bool takeOver(const QString& a_sLockPath);

// True for a regular file (a link is followed); never opens it, so a FIFO or
// a device cannot block the caller.
bool isRegularFile(const QString& a_sPath);

// On SIGTERM (and SIGINT, SIGHUP) the process gives the job back: it removes
// the lock, if the lock is still its own, removes its work files (see
// VornWorkFiles) and ends as the signal asks. The job's spool files stay for
// the next instance.
void releaseOnTermination(const QString& a_sLockPath);

} // namespace VornJobLock
} // namespace kestrane
