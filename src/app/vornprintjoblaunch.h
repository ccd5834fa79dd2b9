#pragma once

#include "vornsafefolder.h"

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
// named in a notice and removed, with 1. These checks come before the sign-in.
int run(const QString& a_sSpoolFolder);

// The notice for a job (its title) whose PostScript (a_sFile) is missing.
QString missingDocumentText(const QString& a_sTitle, const QString& a_sFile);

// The notice's line for a job (its title) that the running instance a_nPid
// holds, when a start finds nothing else to claim.
QString heldJobText(const QString& a_sTitle, qint64 a_nPid);

// The sentence that tells that the job is kept.
QString jobKeptText();

// The notice's text for that folder and reason.
QString unusableFolderText(const QString& a_sFolder, VornSafeFolder::Fault a_eFault);

} // namespace VornPrintJobLaunch
} // namespace kestrane
