#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace kestrane {

// Buttons that switch the pages of a screen, one checked at a time, told to
// a screen reader as the tabs they look like: a list of page tabs, each
// selected while its page shows, which a reader's press opens as a click
// does (a checkable button is otherwise told as a check box).
namespace KSPageTabs {

void mark(QWidget* a_pList, const QList<QAbstractButton*>& a_lTabs);

} // namespace KSPageTabs
} // namespace kestrane
