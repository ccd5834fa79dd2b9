#pragma once

#include "core/vornpendingdeclaration.h"
#include "core/vornsafefolder.h"
#include "core/vornsettingsfile.h"

#include <QString>

namespace kestrane {

// The notices that tell the user what the checks of the program's folders
// and files found: a folder or file refused, a level above the program's own
// that others could change (with what puts it right), the settings that
// cannot be read, a choice that was not saved, a declaration's record that
// cannot be read. The checks (VornSafeFolder, VornWorkFiles,
// VornSettingsFile, VornPendingDeclaration) only return what they found (a
// VornSafeFolder::Finding, a VornSettingsFile::UnsavedFinding, a
// VornPendingDeclaration::Finding); the start, the print job's launch, the
// converter and the transfer's build, which show it, word it here, beside
// KSOutsideText, through which every path goes into a sentence.
namespace VornStorageNotices {

// Why, in the notices' words: "c'est un lien symbolique", ... For a file
// (a_bFolder false), NotFolder says that it is not a regular file.
QString reasonText(VornSafeFolder::Fault a_eFault, bool a_bFolder = true);

// A level above the program's own folders that others could change: names
// the folder, why, and what puts it right (for an access list, the entries
// to remove).
QString unsafeLevelText(const VornSafeFolder::Finding& a_oFound);

// A work folder that cannot be used, or a level above it.
QString workFolderText(const VornSafeFolder::Finding& a_oFound);

// The settings that cannot be read: their file, its lock or its folder, a
// level above, or /proc missing.
QString settingsText(const VornSafeFolder::Finding& a_oFound);

// Why the record of a declaration in flight (VornPendingDeclaration) cannot
// be read, for a notice: a_nOwner is the account that owns it for
// NotTheUsers.
QString unreadableRecordReason(VornPendingDeclaration::Found a_eFound, qint64 a_nOwner = -1);

// A choice that was not saved, and why.
QString unsavedText(const VornSettingsFile::UnsavedFinding& a_oMissed);

} // namespace VornStorageNotices
} // namespace kestrane
