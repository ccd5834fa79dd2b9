#pragma once

// A window manager that gives the keyboard back to the window under a
// question the moment the question hides, before the program has read the
// answer: X11 window managers often do, as fast as the program repaints.
// Installed on the question (an event filter); the test answers it as a
// user does.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vorntest {

class EagerWindowManager : public QObject
{
public:
    explicit EagerWindowManager(QWidget* a_pWindow) : m_pWindow(a_pWindow) {}

protected:
    bool eventFilter(QObject*, QEvent* a_pEvent) override
    {
        if (a_pEvent->type() == QEvent::Hide && m_pWindow && m_pWindow->isVisible())
            QApplication::setActiveWindow(m_pWindow);
        return false;
    }

private:
    QPointer<QWidget> m_pWindow;
};

} // namespace vorntest
