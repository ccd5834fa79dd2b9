#pragma once

class QWidget;

namespace kestrane {

// The bar of a wizard's steps over its screens: numbered tiles, the step in
// progress drawn in the program's blue. Told to a screen reader as a list of
// the steps, each named with its place ("Étape 2 sur 4 : Destinataires"),
// the one in progress selected: the colour alone tells a sighted user only.
namespace KSStepBar {

// a_pBar's tiles are the widgets of its layout, in order, each holding its
// number and its title; a_nCurrent, from 1, is the step in progress.
void mark(QWidget* a_pBar, int a_nCurrent);

} // namespace KSStepBar
} // namespace kestrane
