#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QAbstractButton;
class QWidget;

namespace kestrane {

// Lets a screen be finished from the keyboard while its buttons keep the look
// and focus rules of a mouse-driven form. Return or Enter that the focused
// field leaves unused presses the focused push button, else the screen's main
// button; with no focused control at all it does nothing. Escape presses its
// cancel button, asking first on a screen whose cancel would drop changes (an
// open help takes Escape first: KSTabStop::closeOnEscape). Hidden or disabled buttons are
// left alone, so a key never does what a click could not.
class KSKeyboard : public QObject
{
    Q_OBJECT

public:
    // Watches a_pScreen (and becomes its child); either button may be null.
    static KSKeyboard* install(QWidget* a_pScreen, QAbstractButton* a_pMain, QAbstractButton* a_pCancel = nullptr);

    // A field whose Return has a use of its own (it adds or submits).
    void keepReturn(QWidget* a_pField);
    // Another main button, for a screen whose pages each have their own: the
    // first one shown and enabled is pressed.
    void addMainButton(QAbstractButton* a_pMain);
    // Another cancel button, for such a screen: Escape presses the first one
    // shown and enabled.
    void addCancelButton(QAbstractButton* a_pCancel);
    // For a screen whose cancel button drops what the user changed: while
    // a_fChanged says there is a change, Escape asks whether to drop it
    // (the safe answer, kept by Return and Escape, stays on the screen)
    // before it presses the cancel button. A click on that button asks
    // nothing: it is the user's own choice.
    void askBeforeEscape(std::function<bool()> a_fChanged);
    // That question, for a screen whose own button would drop changes
    // (one that goes on rather than cancels): true when the user said to
    // drop them, which neither Return nor Escape answers.
    static bool askToDropChanges(QWidget* a_pScreen);

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    KSKeyboard(QWidget* a_pScreen, QAbstractButton* a_pMain, QAbstractButton* a_pCancel);
    QAbstractButton* returnTarget() const;
    QAbstractButton* cancelTarget() const;
    // Whether Escape may press the cancel button: no change to drop. With
    // a change it asks, and its yes presses the cancel button itself, while
    // the question stands; false then.
    bool mayDropChanges();

    QWidget* m_pScreen;
    QList<QPointer<QAbstractButton>> m_lMain;
    QList<QPointer<QAbstractButton>> m_lCancel;
    QSet<QWidget*> m_lOwnReturn;
    std::function<bool()> m_fChanged;
    // The release of a key whose press was taken here is taken too, so that a
    // screen acting on releases does not act a second time.
    int m_nTakenKey = 0;
};

} // namespace kestrane
