#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAbstractButton;
class QWidget;

namespace kestrane {

// Lets a screen be finished from the keyboard while its buttons keep the look
// and focus rules of a mouse-driven form. Return or Enter that the focused
// field leaves unused presses the focused push button, else the screen's main
// button; with no focused control at all it does nothing. Escape closes the
// help the screen shows, if any, else presses its cancel button. Hidden or
// disabled buttons are left alone, so a key never does what a click could not.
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

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private:
    KSKeyboard(QWidget* a_pScreen, QAbstractButton* a_pMain, QAbstractButton* a_pCancel);
    QAbstractButton* returnTarget() const;
    // Closes every help shown on the screen; false when none was.
    bool closeHelp();

    QWidget* m_pScreen;
    QList<QPointer<QAbstractButton>> m_lMain;
    QPointer<QAbstractButton> m_pCancel;
    QSet<QWidget*> m_lOwnReturn;
    // The release of a key whose press was taken here is taken too, so that a
    // screen acting on releases does not act a second time.
    int m_nTakenKey = 0;
};

} // namespace kestrane
