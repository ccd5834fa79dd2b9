#pragma once

#include <QPushButton>

namespace kestrane {

// A push button that opens something: its menu (QPushButton::setMenu), or a
// part of its screen that it shows and hides (setExpanded). A screen reader
// hears that it opens something and whether that is open: Qt's Linux bridge
// carries no "has a pop-up" state, but it carries "expandable" with
// "expanded" or "collapsed" in the states a reader reads. Each change is
// sent as Qt's change of state as it happens, which Qt 5's Linux bridge does
// not pass on: a reader hears a menu as it opens, and a screen whose part
// shows or hides says so in words. A button with a menu is a menu button,
// whose press opens the menu as Space does; a reader's press opens it and
// returns at once (popUpMenu), where Qt's own press would run the menu's
// loop inside the reader's call until the menu closes.
class KSExpandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KSExpandButton(QWidget* a_pParent = nullptr);

    // Its menu is open, or what it shows is shown.
    bool isExpanded() const;
    // For a button without a menu: what it shows is now shown, or hidden.
    void setExpanded(bool a_bExpanded);
    // Shows the menu under the button (over it where the screen has no room
    // below) and returns: the menu takes the keys while it shows.
    void popUpMenu();

protected:
    void actionEvent(QActionEvent* a_pEvent) override;
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    void tellExpanded();

    bool m_bExpanded = false;
};

} // namespace kestrane
