#pragma once

#include <QLabel>

namespace kestrane {

// A label that shows an explanatory pop-up while the mouse is over it, or,
// without a pop-up parent, only reports the mouse entering and leaving (hot
// zones, whose screen shows the bubble). The screens set the public members
// after construction; m_sText holds the help in both modes. A screen reader
// finds a button (an image where there is no help) whose description is the
// help and whose press shows or hides the bubble, as Space does; the help is
// said as the keys show it. A mark given its help once a reader may have read
// it is a new object, of its new role, as it shows or takes the focus. A lock laid over an option that cannot be changed
// is said to be unavailable, its reason as its description.
class KSHoverLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KSHoverLabel(QWidget* a_poParent = nullptr);

    QString m_sText;
    // Must be an ancestor of the label; null selects the hot-zone mode.
    QWidget* m_poPopupParent = nullptr;
    QLabel* m_poPopup = nullptr;
    // 0: aligned on the label's left edge; else on its right edge.
    int m_nHorizontal = 0;
    // 3: below the label; else above it.
    int m_nVertical = 3;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nPopupWidth;

    // What the mouse does by entering and leaving, for the keyboard: the help
    // shows until asked again or until the focus leaves the label. However
    // it shows, Escape in its window closes it first
    // (KSTabStop::closeOnEscape).
    void toggleHelp();
    bool helpShown() const { return m_bShown; }
    // A lock over an option that cannot be changed: a_sWhy is its help.
    void markUnavailable(const QString& a_sWhy);
    bool isUnavailable() const { return m_bUnavailable; }
    // For a screen whose own slots follow the signals of its hot zones, from
    // its destructor: a help that closes as the screen goes (its window
    // hidden, the focus taken away) then calls nothing of a screen whose
    // own part is gone already.
    static void disconnectHotZones(QWidget* a_pScreen);

signals:
    void enterSignal();
    void leaveSignal();

protected:
    void enterEvent(QEvent* a_poEvent) override;
    void leaveEvent(QEvent* a_poEvent) override;
    void showEvent(QShowEvent* a_poEvent) override;
    void focusInEvent(QFocusEvent* a_poEvent) override;
    void focusOutEvent(QFocusEvent* a_poEvent) override;

private:
    void showHelp();
    void hideHelp();
    // A mark that gained or lost its help since its accessible object was
    // made gets a new one, of its new role.
    void followHelp();

    bool m_bShown = false;
    bool m_bUnavailable = false;
};

} // namespace kestrane
