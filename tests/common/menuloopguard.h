#pragma once

// A menu shown by a call that runs the menu's own loop (QMenu::exec, which a
// QPushButton's menu gets from its click) keeps that call from returning
// until the menu closes. The guard closes such a menu from inside its loop,
// at the loop's first turn, and counts it: a test of a call that must return
// at once fails rather than waits, and a menu a key opens that way later
// closes again by itself.

#include <QMenu>
#include <QObject>
#include <QTimer>

namespace vorntest {

class MenuLoopGuard
{
public:
    explicit MenuLoopGuard(QMenu* a_pMenu) : m_pMenu(a_pMenu)
    {
        m_oTurn.setSingleShot(true);
        m_oTurn.setInterval(0);
        QObject::connect(&m_oTurn, &QTimer::timeout, a_pMenu, [this] {
            if (m_pMenu->isVisible()) {
                ++closed;
                m_pMenu->close();
            }
        });
        QObject::connect(a_pMenu, &QMenu::aboutToShow, &m_oTurn, QOverload<>::of(&QTimer::start));
    }
    MenuLoopGuard(const MenuLoopGuard&) = delete;
    MenuLoopGuard& operator=(const MenuLoopGuard&) = delete;

    // The call that showed the menu has returned: the menu is left open.
    void returned() { m_oTurn.stop(); }

    // How many times a menu was closed from inside its loop.
    int closed = 0;

private:
    QMenu* m_pMenu;
    QTimer m_oTurn;
};

} // namespace vorntest
