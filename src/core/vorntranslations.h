#pragma once

#include <QString>
#include <QStringList>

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

// The four pictures of a sending step's slideshow, a_sBase + "_01" to "_04",
// with their captions in the language of a system locale name: French for
// "fr" or "FR" ("Envoi_vornfiles_01.png"), Spanish when the program speaks it
// ("_01_ES.png"), English otherwise ("_01_EN.png").
QStringList slideshow(const QString& a_sBase, const QString& a_sLocaleName);

} // namespace VornTranslations
} // namespace kestrane
