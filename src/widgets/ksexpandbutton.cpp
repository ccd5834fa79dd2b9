#include "ksexpandbutton.h"

#include "ksaccessibility.h"
#include "ksbuttonaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionEvent>
#include <QMenu>
#include <QScreen>

namespace kestrane {

namespace {

class ExpandButtonObject : public KSButtonAccessible<>
{
public:
    explicit ExpandButtonObject(KSExpandButton* a_pButton) : KSButtonAccessible(a_pButton, QAccessible::Button) {}

    // The menu is given before the button shows, so that a reader meets it
    // as a menu button from the start.
    QAccessible::Role role() const override
    {
        return button()->menu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.expandable = true;
        oState.expanded = button()->isExpanded();
        oState.collapsed = !oState.expanded;
        oState.hasPopup = button()->menu() != nullptr;
        oState.pressed = button()->isDown();
        return oState;
    }

    QStringList actionNames() const override
    {
        QStringList lNames;
        if (widget()->isEnabled())
            lNames << (button()->menu() ? showMenuAction() : pressAction());
        return lNames + QAccessibleWidget::actionNames();
    }

    QStringList keyBindingsForAction(const QString& a_sAction) const override
    {
        if (a_sAction == showMenuAction() || a_sAction == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(a_sAction);
    }

    void doAction(const QString& a_sAction) override
    {
        if (!widget()->isEnabled() || (a_sAction != showMenuAction() && a_sAction != pressAction())) {
            QAccessibleWidget::doAction(a_sAction);
            return;
        }
        // The reader's call returns at once: a menu shown by the button's
        // click would run a loop of its own, and the reader would wait for
        // its answer until the menu closes.
        if (button()->menu())
            button()->popUpMenu();
        else
            button()->animateClick();
    }

private:
    KSExpandButton* button() const { return static_cast<KSExpandButton*>(widget()); }
};

} // namespace

KSExpandButton::KSExpandButton(QWidget* a_pParent) : QPushButton(a_pParent)
{
    KSAccessibility::useObjectFor<KSExpandButton, ExpandButtonObject>();
}

bool KSExpandButton::isExpanded() const
{
    return menu() ? menu()->isVisible() : m_bExpanded;
}

void KSExpandButton::setExpanded(bool a_bExpanded)
{
    if (m_bExpanded == a_bExpanded)
        return;
    m_bExpanded = a_bExpanded;
    if (!menu())
        tellExpanded();
}

void KSExpandButton::popUpMenu()
{
    QMenu* pMenu = menu();
    if (!pMenu || pMenu->isVisible() || !isEnabled())
        return;
    const QSize oSize = pMenu->sizeHint();
    const QPoint oTop = mapToGlobal(QPoint(0, 0));
    QPoint oAt(oTop.x(), oTop.y() + height());
    if (const QScreen* pScreen = screen()) {
        const QRect oRoom = pScreen->availableGeometry();
        if (oAt.y() + oSize.height() > oRoom.bottom() && oTop.y() - oSize.height() >= oRoom.top())
            oAt.setY(oTop.y() - oSize.height());
    }
    if (layoutDirection() == Qt::RightToLeft)
        oAt.rx() += width() - oSize.width();
    // A click on the button closes the menu, as for a menu its click opened,
    // without opening it again.
    pMenu->setNoReplayFor(this);
    pMenu->popup(oAt);
}

void KSExpandButton::actionEvent(QActionEvent* a_pEvent)
{
    QPushButton::actionEvent(a_pEvent);
    // QPushButton::setMenu adds the menu's own action to the button.
    QMenu* pMenu = a_pEvent->action() ? a_pEvent->action()->menu() : nullptr;
    if (!pMenu)
        return;
    if (a_pEvent->type() == QEvent::ActionAdded)
        pMenu->installEventFilter(this);
    else if (a_pEvent->type() == QEvent::ActionRemoved)
        pMenu->removeEventFilter(this);
}

bool KSExpandButton::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    if (a_pWatched == menu() && (a_pEvent->type() == QEvent::Show || a_pEvent->type() == QEvent::Hide))
        tellExpanded();
    return QPushButton::eventFilter(a_pWatched, a_pEvent);
}

void KSExpandButton::tellExpanded()
{
    QAccessible::State oChanged;
    oChanged.expanded = true;
    oChanged.collapsed = true;
    QAccessibleStateChangeEvent oEvent(this, oChanged);
    QAccessible::updateAccessibility(&oEvent);
}

} // namespace kestrane
