#pragma once

#include "core/vornjoblock.h"
#include "core/vornpendingdeclaration.h"
#include "core/vornsafefolder.h"

#include <QString>

namespace kestrane {

// The print-job mode from its start: claim a job of the user's spool folder,
// then run its controller until the program ends.
namespace VornPrintJobLaunch {

// Returns the exit code. Work folders that a killed run left in the cache
// are removed first. No job to claim ends at once with 0. A spool folder or
// a "working" folder that cannot be used (see VornStartup::claimPrintJob) is
// named to the user in a notice with the reason, the job is left as it is,
// and the exit code is 1. So it is when the work folder (the converter's
// cache) cannot be used: the job is given back, kept in the spool for a
// later run, and the notice says so. A job whose PostScript is missing is
// named in a notice and removed, with 1. A job that is not claimed because a
// file of it is another account's or its lock says nothing of it is named in
// a notice, with what to do, before the claimed job goes on (or the program
// ends, with 1, when nothing was claimed); so is a job whose record of a
// declaration in flight cannot be read. These checks come before the
// sign-in.
int run(const QString& a_sSpoolFolder);

// The notice for a job (its title) whose PostScript (a_sFile) is missing.
QString missingDocumentText(const QString& a_sTitle, const QString& a_sFile);

// The notice's line for a job (its title) that the running instance a_nPid
// holds, when a start finds nothing else to claim.
QString heldJobText(const QString& a_sTitle, qint64 a_nPid);

// The notice's line for a job (its title) whose lock (a_sLock, a path) names
// the instance a_nPid of the computer a_sHost, whose end cannot be told from
// here: what to do to free it.
QString heldElsewhereText(const QString& a_sTitle, const QString& a_sHost, qint64 a_nPid, const QString& a_sLock);

// The notice's line for a job (its title) that is not claimed because its
// lock (a_sLock, a path) says nothing of it, for that reason (not None); the
// account that owns the lock for NotTheUsers.
QString unreadableLockText(const QString& a_sTitle, const QString& a_sLock, VornJobLock::Unreadable a_eLock,
                           const QString& a_sAccount = QString());

// The notice's line for a job (its title) that is not claimed because what
// names its declaration in flight (a_sFile, a path) is there but cannot be
// read (a_eFound, see VornPendingDeclaration::read), with the account that
// owns it for NotTheUsers: whether the document was sent cannot be told.
QString unreadableDeclarationText(const QString& a_sTitle, const QString& a_sFile,
                                  VornPendingDeclaration::Found a_eFound, qint64 a_nOwner = -1);

// The notice's line for a job whose file (a_sFile, a path) another account
// owns.
QString otherAccountsFileText(const QString& a_sFile, const QString& a_sAccount);

// The notice's last line when it names only the first of the a_nCount jobs
// of the spool folder a_sFolder that are not claimed.
QString moreUnclaimableJobsText(int a_nCount, const QString& a_sFolder);

// The sentence that tells that the job is kept.
QString jobKeptText();

// The notice's text for that folder and reason.
QString unusableFolderText(const QString& a_sFolder, VornSafeFolder::Fault a_eFault);

} // namespace VornPrintJobLaunch
} // namespace kestrane
