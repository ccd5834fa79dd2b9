#pragma once

#include <QList>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QMenu;

namespace kestrane {

// The keys of the program's menus, for the two kinds it has. A menu opens
// with the keys on one of its choices, never on none (a reader would hear
// the menu and nothing in it until an arrow is struck); the arrows go from
// choice to choice, Return, Enter or Space chooses; Escape closes the menu,
// as for any menu.
//
// - A menu of actions (the acknowledgement menu): Qt's own keys, the menu
//   opening on its first item and Space choosing as Return does. An item
//   chosen however (a reader's press on it too, which Qt leaves the menu
//   open for) closes the menu before it acts.
// - A menu whose one item is a panel of buttons (the directory's sources
//   and order): the buttons take the focus one by one, as a menu's items
//   are reached; the menu opens on the one a_fFirst gives (the first shown
//   and enabled where it gives none that can take the focus), the arrows
//   move between those shown and enabled, round the ends, and the key that
//   chooses clicks the focused button, then closes the menu (the choice
//   reloads what the menu stands over, which the menu would wait for,
//   disabled). A choice made otherwise while the menu shows (a click, a
//   reader's own action on it) closes it as well, once its new state has
//   been told.
class KSMenuKeys
{
public:
    static void actions(QMenu* a_pMenu);
    static void panel(QMenu* a_pMenu, QList<QAbstractButton*> a_lChoices,
                      std::function<QAbstractButton*()> a_fFirst);

    // Return, Enter or Space, with no modifier but the keypad's: the keys
    // that choose, in a menu as on a closed list whose choice they apply.
    static bool chooses(const QKeyEvent* a_pKey);

    KSMenuKeys() = delete;
};

} // namespace kestrane
