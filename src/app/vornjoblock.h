#pragma once

#include <QString>

namespace kestrane {

// The lock file "working/<base>.lock" that marks a print job as taken by one
// running instance; it holds that instance's process id as 8 little-endian
// bytes. A lock whose process no longer runs (a crash, a kill) is stale, and
// one starting instance may take the job over.
namespace VornJobLock {

enum class Result { Locked, Taken, Unusable };

// Creates the lock exclusively, readable by the user only, with this
// process's id: Locked, Taken when the lock already exists (a link too),
// Unusable when the folder refuses the file.
Result create(const QString& a_sLockPath);

// True when the lock holds a whole process id and no such process runs.
bool isStale(const QString& a_sLockPath);

// Replaces a stale lock by this process's own, rewriting the file in place.
// Instances that try at once take turns on the lock file itself and check
// again in turn, so exactly one of them succeeds. The turn is never waited
// for without bound: after a few short tries the job is left to whoever
// holds it. False when the lock was not stale (any more), is being taken,
// or is not a regular file of this user's.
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
