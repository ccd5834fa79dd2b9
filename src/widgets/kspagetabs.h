#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace kestrane {

// Buttons that switch the pages of a screen, told to a screen reader as the
// tabs they look like: a list of page tabs, each selected while its page
// shows, which a reader's press opens as a click does. The buttons are not
// checkable (a checkable button is told as a check box, and each click on it
// as a change of "checked"): the screen selects the tab of the page it shows,
// which style sheets draw with QPushButton[ksSelected="true"], and a reader
// is told the new tab selected and the old one no longer. Left and Right on
// a tab go to the tab beside it and show its page, as they do on any tabs.
namespace KSPageTabs {

// a_lTabs, children of a_pList, are its tabs.
void mark(QWidget* a_pList, const QList<QAbstractButton*>& a_lTabs);
// The tab of the page shown; its sibling tabs are no longer selected.
void select(QAbstractButton* a_pTab);
bool isSelected(const QAbstractButton* a_pTab);

} // namespace KSPageTabs
} // namespace kestrane
