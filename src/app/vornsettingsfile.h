#pragma once

#include <QString>

namespace kestrane {

// The settings file (QSettings' INI file of the program) holds enciphered
// values, the server address and the user's choices: only its owner reads it,
// and only its owner can change it or the folder it lies in.
namespace VornSettingsFile {

// Makes the folders of the file that are missing for the user alone (0700,
// whatever the umask), then creates the file with mode 600 when it does not
// exist yet, or puts an existing one back to that mode. The program's own
// folder (the maker's) is narrowed to the user alone when others may enter
// it. False, with *a_pRefusal (if given) set to a notice that names the file
// or folder and why, when the settings must not be read or written: the file
// is another user's, not a regular file or a link, or the program's folder is
// another user's or a link. The settings store calls it before every write,
// the start-up once before anything reads the settings.
bool keepPrivate(QString* a_pRefusal = nullptr);

// The notice for a settings file or folder that cannot be used.
QString refusalText(const QString& a_sPath, bool a_bFolder, const QString& a_sReason);

} // namespace VornSettingsFile
} // namespace kestrane
