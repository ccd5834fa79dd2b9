#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kestrane {

// Draws a ring around whichever control has the keyboard focus, in every
// window of the program. The forms style each control on its own and most
// of them draw no focus at all, so the ring is a widget of its own laid over
// the focused control rather than a rule repeated in every style sheet.
class KSFocusRing : public QWidget
{
    Q_OBJECT

public:
    // Starts following the application's focus; a second call does nothing.
    static void install();
    // The ring's colour and its distance from the control, in pixels.
    static QColor colour();
    static int margin();
    // Whether a focused widget gets a ring: controls, not containers.
    static bool wantsRing(const QWidget* a_pWidget);
    // A panel that the ring's colour does not stand out on (one painted in
    // that very blue, the window's dark header): around the controls on it
    // the ring is drawn in onColour() instead.
    static void markDarkGround(QWidget* a_pPanel);
    static QColor onColour();

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    explicit KSFocusRing(QWidget* a_pWindow);
    static void focusChanged(QWidget* a_pOld, QWidget* a_pNew);
    void follow(QWidget* a_pFocus);
    void place();
    void watch(bool a_bOn);

    QPointer<QWidget> m_pTarget;
    // The target lies on a panel of the ring's colour.
    bool m_bOnDarkGround = false;
    // The ring's rectangle in its own coordinates: it may be cut by the
    // areas that hold the control (a scrolled list), its corners are not.
    QRect m_oRing;
};

} // namespace kestrane
