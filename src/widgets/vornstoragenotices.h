#pragma once

#include "app/vornsafefolder.h"

#include <QString>

namespace kestrane {

// The notices that tell the user what the checks of the program's folders
// and files found: a folder or file refused, a level above the program's own
// that others could change (with what puts it right). The checks
// (VornSafeFolder, VornWorkFiles) only return what they found, a
// VornSafeFolder::Finding; the start, the print job's launch, the converter
// and the transfer's build, which show it, word it here, beside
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

} // namespace VornStorageNotices
} // namespace kestrane
