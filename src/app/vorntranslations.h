#pragma once

#include <QString>

class QObject;

namespace kestrane {

namespace VornTranslations {

// Installs the program's texts in the language ("vornprinter_<language>.qm"
// in a_sProgramFolder) and Qt's own (qtbase_<language>.qm from Qt's
// translations folder), so that the toolkit's dialogs (file choosers, colour
// picker, standard buttons) speak the language of the program's screens. The
// translators belong to a_pOwner and leave the application with it. A missing
// file leaves those texts in their source language (Qt has next to no English
// catalogue: its sources are English).
void install(const QString& a_sLanguage, const QString& a_sProgramFolder, QObject* a_pOwner);

} // namespace VornTranslations
} // namespace kestrane
