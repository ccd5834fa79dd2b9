#pragma once

#include "vornjoblock.h"
#include "vornpendingdeclaration.h"
#include "vornsafefolder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kestrane {

class VornSpoolFolder;

// What the command line asks the program to do.
struct VornLaunchRequest
{
    enum Mode { PrintJob, Transfer, Manage };

    Mode mode = PrintJob;
    QString managePath;   // MANAGE: the local container
    QString note;         // TRANSFER: "-note"
    QString subject;      // TRANSFER: "-subject"
    QStringList users;    // TRANSFER: "-users", split at every ";"
    QStringList paths;    // TRANSFER: the files and folders to send
};

namespace VornStartup {

// Reads the argument list left once the application object took its own options
// out of it (index 0 is the program).
VornLaunchRequest parseCommandLine(const QStringList& a_oArguments);

// The two-letter language of the system locale name, kept only when it is one
// of the translated languages; "en" otherwise.
QString languageOf(const QString& a_sLocaleName);

// Name of the operating-system account running the process, or an empty text
// when it cannot be found or could not safely name a folder.
QString currentUserName();

// "/var/spool/vorn/<user>" (the root can be moved with VORN_SPOOL_ROOT for tests),
// or an empty text when no user name could be had.
QString spoolFolder();
QString spoolFolder(const QString& a_sRoot, const QString& a_sUser);

// Claims the first print job of the folder that no instance holds: its lock file
// "working/<base>.lock" is created exclusively and receives the process id as
// 8 little-endian bytes; a stale lock (its process ended) is taken over. A job
// is "<base>.info" (a regular file, not a link), its base name all that
// precedes ".info". A job whose ".info" or ".ps" another account owns (neither
// the user nor root, whose print back end may write the jobs) is not the
// user's: it is never claimed (see unclaimablePrintJobs); nor is a job whose
// record of a declaration in flight ("working/<base>.declaring") is there
// but cannot be read, as whether the document went cannot be told. Returns the job's
// base name, or an empty text when there is no job to claim. A spool folder that is a link, another user's (root's
// is accepted) or open to others' writing cannot be used, nor a "working"
// folder that is not the user's alone (one that is the user's is narrowed) or
// cannot hold a lock: then *a_pUnusableFolder (if given) receives the path of
// the folder at fault, *a_pFault (if given) why, and nothing is claimed.
QString claimPrintJob(VornSpoolFolder& a_oSpool, QString* a_pUnusableFolder = nullptr,
                      VornSafeFolder::Fault* a_pFault = nullptr);
QString claimPrintJob(const QString& a_sSpoolFolder, QString* a_pUnusableFolder = nullptr,
                      VornSafeFolder::Fault* a_pFault = nullptr);

// The jobs of the folder that running instances hold (their ".info" entries),
// with the process id of each holder, in the claim's order; for a start that
// claimed nothing (and so made or opened the "working" folder already).
QList<QPair<QString, qint64>> heldPrintJobs(const VornSpoolFolder& a_oSpool);

// A job whose lock names an instance whose end cannot be told from here (see
// VornJobLock::heldElsewhere).
struct JobHeldElsewhere
{
    QString info;        // its ".info" entry
    QString lock;        // its lock, "working/<base>.lock"
    VornRunMark holder;  // the instance its lock names
};

// Those jobs of the folder, in the claim's order; for a start that claimed
// nothing.
QList<JobHeldElsewhere> printJobsHeldElsewhere(const VornSpoolFolder& a_oSpool);

// A job that no start claims until someone acts on it.
struct UnclaimableJob
{
    QString info;  // its ".info" entry
    QString file;  // the file at fault: one of the job's, or its lock in "working"
    VornJobLock::Unreadable lock = VornJobLock::Unreadable::None; // what is wrong with its lock, if anything
    // What lies where its record of a declaration in flight should be, when
    // that cannot be read (see VornPendingDeclaration::isUnreadable).
    VornPendingDeclaration::Found declaration = VornPendingDeclaration::Found::None;
    qint64 owner = -1; // the other account that owns that file, if it is another's
};

// The jobs of the folder that are not claimed because a file of theirs is
// another account's, because their lock says nothing of them (see
// VornJobLock::unreadable), or because their record of a declaration in
// flight cannot be read (a job that a running instance holds aside), in the
// claim's order; for a start that made or opened the "working" folder
// already.
QList<UnclaimableJob> unclaimablePrintJobs(const VornSpoolFolder& a_oSpool);

// Name of a job's lock in the "working" folder.
QString lockNameOf(const QString& a_sBaseName);
// Lock file of a job.
QString lockPathOf(const QString& a_sSpoolFolder, const QString& a_sBaseName);

} // namespace VornStartup
} // namespace kestrane
