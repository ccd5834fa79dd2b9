#pragma once

namespace kestrane {

// The whole life of the process: identity, language, thread pool, fonts, the
// settings defaults, then the mode that the command line chooses. Returns the
// exit code.
int runVornApplication(int argc, char** argv);

// Registers the embedded fonts (the Open Sans faces and the icon font).
void registerVornFonts();

} // namespace kestrane
