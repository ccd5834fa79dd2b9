#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace kestrane {

// Keeps the keyboard with the program around its dialogs. A dialog that
// shows is made the active window (a window manager may be missing, and
// without one a window the program opens does not get the keyboard by
// itself); when it hides, the window that was active before it is activated
// again and the control that had the focus takes it back, so that the focus
// ring shows where the keys go. One filter watches every dialog of the
// application; install() may be called any number of times.
class KSFocusReturn : public QObject
{
    Q_OBJECT

public:
    static void install();
    // For a question whose answer decides where the keyboard goes (back to
    // a field on no, to the wait of what yes starts): the window under it
    // takes the keyboard back once the code that asked has read the answer
    // and put the window's focus where it goes (QWidget::setFocus, which a
    // window without the keyboard only keeps), not as the dialog hides; a
    // reader hears only where the focus lands. Call before the dialog shows.
    static void returnAfterAnswer(QDialog* a_pDialog);

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    KSFocusReturn() = default;
    void forget(QObject* a_pDialog);

    struct Before
    {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    // Activates a_oBefore's window, the control it kept taking the focus.
    static void giveBack(const Before& a_oBefore);
    QHash<QObject*, Before> m_hBefore;
};

} // namespace kestrane
