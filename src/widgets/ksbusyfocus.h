#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kestrane {

// Where the keyboard focus waits while a screen is busy (a page or a group of
// the directory loading, the sign-in, a step sent, a profile applied, the
// sending). The screen disables its controls meanwhile, and Qt would hand the
// focus of a disabled control to the next one in the Tab chain, and on again
// as that one is disabled in turn: a screen reader would say each control
// passed through. Instead, before the controls are disabled, the focus goes
// straight to the window's holder, an invisible indicator that a reader hears
// as busy ("Veuillez patienter"); when the wait is over, it goes straight back
// to the control acted on, unless the user has moved it meanwhile or the
// screen has gone. The holder takes no Tab stop and no pointer; the keys it
// gets go on to its window (Escape still closes a dialog).
class KSBusyFocus
{
public:
    // Before a_lDisabled are disabled: the focus, where it is on one of them
    // or inside one, goes to the holder of their window, named a_sWhat (a
    // wait of a kind a screen shows in words), else "Veuillez patienter". A
    // second call while the holder has the focus keeps the control it
    // holds it for, the wait then is a_lDisabled's too, and the holder is
    // named after this wait.
    static void hold(const QList<QWidget*>& a_lDisabled, const QString& a_sWhat = QString());
    // Enables or disables a_lControls; before they are disabled, the focus
    // goes to the holder as hold() sends it (a_sWhat names the wait). The
    // focus is not given back here: see release().
    static void setEnabled(const QList<QWidget*>& a_lControls, bool a_bEnabled, const QString& a_sWhat = QString());
    // Once the controls are enabled again: the focus, if the holder of
    // a_pWindow's window still has it, goes back to the control it held it
    // for, else to a_pInstead, else to the next control after it in the Tab
    // chain that takes keys. Does nothing when the user has moved the focus.
    static void release(QWidget* a_pWindow, QWidget* a_pInstead = nullptr);
    // A page shown in place of one without controls (the sending's): the
    // focus, if it waits where no ring shows it (nowhere, on a_pScreen
    // itself, on a hidden control or on the holder), goes to a_pControl,
    // the page's button that Return presses; once the stage a reader is
    // being told has had its moment (KSAnnouncer::moveFocusInTurn).
    static void handTo(QWidget* a_pScreen, QWidget* a_pControl);
    // Whether the holder of a_pWindow's window has the focus.
    static bool holding(const QWidget* a_pWindow);
    // The control the holder of a_pWindow's window holds the focus for, if
    // it has the focus; else null.
    static QWidget* heldFor(const QWidget* a_pWindow);
    // Whether the holder has the focus for a wait of a_pScreen: hold() was
    // called, since the holder took the focus, with controls of a_pScreen
    // (a screen that waits as it shows keeps the focus on the holder that
    // the step before it took).
    static bool waitsIn(const QWidget* a_pScreen);

    // The object name of the holder of each window.
    static const char* const kObjectName;
};

} // namespace kestrane
