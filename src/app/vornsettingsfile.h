#pragma once

namespace kestrane {

// The settings file (QSettings' INI file of the program) holds enciphered
// values, the server address and the user's choices: only its owner reads it.
namespace VornSettingsFile {

// Creates the file with mode 600 when it does not exist yet, or puts an
// existing one back to that mode. The settings store calls it before every
// write, the start-up once for a file an earlier version left open to others.
void keepPrivate();

} // namespace VornSettingsFile
} // namespace kestrane
