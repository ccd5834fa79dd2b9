#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QButtonGroup;
class QWidget;

namespace kestrane {

// Brings a control that its form left to the mouse (a link button, a help
// icon, a row's switch) into the Tab chain: it takes the focus with Tab (the
// ring of KSFocusRing shows it, as for every control), and Return or Enter
// do what a click does, as Space already does for a button. A check box keeps its own keys (Space ticks it,
// Return goes on to the screen). A help icon (KSHoverLabel) shows or hides
// its help with Space or Return, and so does a label whose text is its
// tooltip.
class KSTabStop : public QObject
{
    Q_OBJECT

public:
    static void add(QWidget* a_pControl);
    static void add(std::initializer_list<QWidget*> a_lControls);
    // Puts a_lControls one after the other in the Tab chain, after a_pAfter
    // (not moved itself); null entries are skipped. Returns the last placed.
    static QWidget* chain(QWidget* a_pAfter, std::initializer_list<QWidget*> a_lControls);
    // Makes a table of checkable buttons of which one is chosen (the anchors
    // of a page, two colours) one Tab stop, as a group of radio buttons is:
    // Tab reaches the chosen cell, or the first one available; the arrows go
    // to the nearest available cell in their direction and choose it; Space
    // and Return choose the focused one. The cells keep their place in the
    // Tab chain. A screen reader finds each cell as a radio button, whose
    // action chooses it as Space does (never leaving none chosen).
    static void grid(const QList<QAbstractButton*>& a_lCells);
    // A group of radio buttons whose choice the program made (a setting
    // read back): Tab enters it on the checked button, from either side,
    // and leaves it at once, as Qt's own groups do only once the focus has
    // been in them. Every arrow moves the choice through the group's
    // buttons in their order (the order they joined it), round the ends,
    // skipping the hidden and disabled ones, whatever the layout: Qt's own
    // arrows go by geometry and miss a button set on another row. A screen
    // reader hears each button's place among those shown ("2 sur 4") as its
    // description, which the group's buttons leave to this; buttons that
    // are described by their own text (a_bPlaces false) keep it.
    static void radioGroup(QButtonGroup* a_pGroup, bool a_bPlaces = true);
    // Shows a_pControl's tooltip under it, or hides it where it shows: what
    // Space and Return do on a label whose text is its tooltip. False for a
    // control without a tooltip.
    static bool toggleToolTip(QWidget* a_pControl);
    // A help of a_pControl shows (a help mark's bubble, a tooltip the keys
    // or a reader opened), whatever showed it: while a_fShown says it does,
    // Escape struck anywhere in a_pControl's window calls a_fClose and does
    // nothing else (no cancel button, no dialog's own Escape), as the key
    // reaches the window, before the focused control or a tooltip sees it.
    static void closeOnEscape(QWidget* a_pControl, std::function<bool()> a_fShown, std::function<void()> a_fClose);

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    KSTabStop() = default;
    static KSTabStop* instance();
};

} // namespace kestrane
