#pragma once

#include <QByteArray>

namespace kestrane {

// The lock file "working/<base>.lock" that marks a print job as taken by one
// running instance; it holds that instance's process id, then when that
// process started (in clock ticks after the machine started, as /proc tells
// it), as 8 little-endian bytes each; a lock of an earlier version holds the
// id alone. A lock whose instance no longer runs (a crash, a kill) is stale,
// and one starting instance may take the job over. Ids are given again: a
// live process of the id that runs as another account, or that started at
// another time than the lock says, is not the instance that wrote it.
namespace VornJobLock {

enum class Result { Locked, Taken, Unusable };

// Every lock is reached by its name a_oName inside the "working" folder
// a_nWorking (a descriptor), never through a link.

// Creates the lock exclusively, readable by the user only, with this
// process's id: Locked, Taken when the lock already exists (a link too),
// Unusable when the folder refuses the file.
Result create(int a_nWorking, const QByteArray& a_oName);

// True when the lock names its instance (8 or 16 bytes) and that instance no
// longer runs.
bool isStale(int a_nWorking, const QByteArray& a_oName);

// The process id of the running instance that holds the lock, or 0 when none
// does: the lock is stale, empty (kept for good) or of another format.
qint64 holder(int a_nWorking, const QByteArray& a_oName);

// Replaces a stale lock by this process's own, rewriting the file in place.
// Instances that try at once take turns on the lock file itself and check
// again in turn, so exactly one of them succeeds. The turn is never waited
// for without bound: after a few short tries the job is left to whoever
// holds it. False when the lock was not stale (any more), is being taken,
// or is not a regular file of this user's.
bool takeOver(int a_nWorking, const QByteArray& a_oName);

// Empties this process's own lock, for a job whose files could not be removed
// when it closed: an empty lock is never judged stale, so no later start
// takes the job over and sends it again; it stays held until someone removes
// the lock. False when the lock is not this process's regular file.
bool keepForGood(int a_nWorking, const QByteArray& a_oName);

// On SIGTERM (and SIGINT, SIGHUP) the process gives the job back: it removes
// the lock, if the lock is still its own, removes its work files (see
// VornWorkFiles) and ends as the signal asks. The job's spool files stay for
// the next instance. The folder's descriptor is duplicated and kept for it.
void releaseOnTermination(int a_nWorking, const QByteArray& a_oName);

} // namespace VornJobLock
} // namespace kestrane
