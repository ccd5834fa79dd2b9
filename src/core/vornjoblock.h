#pragma once

#include "vornrunmark.h"

#include <QByteArray>

namespace kestrane {

// The lock file "working/<base>.lock" that marks a print job as taken by one
// running instance; it holds that instance's process id, then when that
// process started (in clock ticks after the machine started, as /proc tells
// it), as 8 little-endian bytes each, then the instance's mark (VornRunMark:
// the computer it runs on among others); a lock of an earlier version holds
// the two numbers alone, or the id alone. A lock whose instance is known to
// have ended (a crash, a kill; its computer started again) is stale, and one
// starting instance may take the job over. Ids are given again: a live
// process of the id that runs as another account, or that started at another
// time than the lock says, is not the instance that wrote it. A lock whose
// instance runs on another computer (a spool folder shared by two) is never
// judged stale from here: whether that instance still sends its job cannot
// be told, and the start names it (heldElsewhere).
//
// A job that was sent (or closed) but whose files could not be removed keeps
// a lock that holds the text "closed" and a line break (see keepForGood): it
// is never taken over. A lock is written whole before its name appears, and
// synced, so that a power cut never leaves one empty or cut short. An empty
// lock is what an earlier version kept for such a job, or what a power cut
// left of that version's claim: whether its job was sent cannot be told, so
// it is not taken over either, and the start names it with what it means
// (see unreadable).
namespace VornJobLock {

enum class Result { Locked, Taken, Unusable };

// Why a lock that is there says nothing of its job: None when it names its
// instance or keeps its job for good (or there is no lock).
enum class Unreadable {
    None,
    Empty,       // an earlier version's kept lock, or its claim cut by a power cut
    Damaged,     // a file of another length or content, or one the user cannot read
    NotAFile,    // a folder, a FIFO, a link, a device or a socket
    NotTheUsers, // a file of another account's
};

// Every lock is reached by its name a_oName inside the "working" folder
// a_nWorking (a descriptor), never through a link.

// Creates the lock exclusively, readable by the user only, with this
// process's id: Locked, Taken when the lock already exists (a link too),
// Unusable when the folder refuses the file. The lock is written and synced
// without a name (VornSafeFolder::writeNewFile), then linked to its name
// (which fails when the name is taken), and the folder is synced: no one
// ever sees it empty or half-written, a power cut included, and an instance
// that ends before the link leaves nothing. A file system that makes no file
// without a name gets it written under a hidden name of its own
// (".lock-<pid>-<n>") and linked the same way; one without hard links gets
// the lock created exclusively under its name, written and synced there.
Result create(int a_nWorking, const QByteArray& a_oName);

// What is wrong with a lock that is there, if anything; for NotTheUsers, the
// account that owns it in *a_pOwner.
Unreadable unreadable(int a_nWorking, const QByteArray& a_oName, qint64* a_pOwner = nullptr);

// True when the lock names its instance and that instance is known to have
// ended.
bool isStale(int a_nWorking, const QByteArray& a_oName);

// The process id of the instance of this computer that holds the lock and
// runs, or 0 when none does: the lock is stale, held elsewhere, empty (kept
// for good) or of another format.
qint64 holder(int a_nWorking, const QByteArray& a_oName);

// True when the lock names an instance whose end cannot be told from here
// (one of another computer, or of another process space of this one), with
// its mark in a_rHolder.
bool heldElsewhere(int a_nWorking, const QByteArray& a_oName, VornRunMark& a_rHolder);

// Replaces a stale lock by this process's own, rewriting the file in place.
// Instances that try at once take turns on the lock file itself and check
// again in turn, so exactly one of them succeeds. The turn is never waited
// for without bound: after a few short tries the job is left to whoever
// holds it. Where the file system refuses the turn (NFS without its lock
// manager), the stale lock is renamed aside, which one instance alone
// achieves, and this process's lock is made as a claim makes it. False when
// the lock was not stale (any more), is being taken, or is not a regular file
// of this user's.
bool takeOver(int a_nWorking, const QByteArray& a_oName);

// Replaces this process's own lock by the "closed" one, for a job whose files
// could not be removed when it closed: it is never judged stale, so no later
// start takes the job over and sends it again; it stays held until someone
// removes the lock. The new lock is written and synced, given a hidden name
// of its own once whole, then renamed over the lock, so that the name
// always holds one or the other whole. False when the lock is not this process's regular file.
bool keepForGood(int a_nWorking, const QByteArray& a_oName);

// On SIGTERM (and SIGINT, SIGHUP) the process gives the job back: it removes
// the lock, if the lock is still its own, removes its work files (see
// VornWorkFiles) and ends as the signal asks. The job's spool files stay for
// the next instance. The folder's descriptor is duplicated and kept for it.
void releaseOnTermination(int a_nWorking, const QByteArray& a_oName);

} // namespace VornJobLock
} // namespace kestrane
