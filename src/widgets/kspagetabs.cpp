#include "kspagetabs.h"

#include "ksaccessibility.h"
#include "ksbuttonaccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>

namespace kestrane {

namespace {

const char* const kPageTab = "ksPageTab";
const char* const kPageTabList = "ksPageTabList";
// The tab whose page shows; the style sheets draw it with
// QPushButton[ksSelected="true"].
const char* const kSelected = "ksSelected";

class PageTabObject : public KSButtonAccessible<>
{
public:
    explicit PageTabObject(QAbstractButton* a_pButton) : KSButtonAccessible(a_pButton, QAccessible::PageTab) {}

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.selectable = true;
        oState.selected = button()->property(kSelected).toBool();
        return oState;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& a_sAction) override
    {
        if (a_sAction == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(a_sAction);
    }

    QStringList keyBindingsForAction(const QString&) const override { return QStringList(); }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The arrows of a list of tabs, as everywhere tabs are: Left and Right go to
// the tab beside the focused one and show its page (at either end the
// focus stays), the other tabs being hidden or disabled passed over.
class TabArrows : public QObject
{
public:
    TabArrows(QWidget* a_pList, const QList<QAbstractButton*>& a_lTabs) : QObject(a_pList)
    {
        for (QAbstractButton* pTab : a_lTabs) {
            m_lTabs << pTab;
            pTab->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        if (a_pEvent->type() != QEvent::KeyPress)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        const int nKey = pKey->key();
        if ((nKey != Qt::Key_Left && nKey != Qt::Key_Right)
            || (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* pFrom = qobject_cast<QAbstractButton*>(a_pWatched);
        const int nFrom = m_lTabs.indexOf(pFrom);
        if (nFrom < 0)
            return false;
        const bool bForward = (nKey == Qt::Key_Right) != (pFrom->layoutDirection() == Qt::RightToLeft);
        for (int i = nFrom + (bForward ? 1 : -1); i >= 0 && i < m_lTabs.size(); i += bForward ? 1 : -1) {
            QAbstractButton* pTab = m_lTabs.at(i);
            if (!pTab || !pTab->isVisible() || !pTab->isEnabled())
                continue;
            pTab->setFocus(bForward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            pTab->click();
            break;
        }
        return true;
    }

private:
    QList<QPointer<QAbstractButton>> m_lTabs;
};

QAccessibleInterface* pageTabFactory(const QString&, QObject* a_pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(a_pObject);
    if (!pWidget)
        return nullptr;
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget); pButton && pButton->property(kPageTab).toBool())
        return new PageTabObject(pButton);
    if (pWidget->property(kPageTabList).toBool())
        return new QAccessibleWidget(pWidget, QAccessible::PageTabList);
    return nullptr;
}

} // namespace

void KSPageTabs::mark(QWidget* a_pList, const QList<QAbstractButton*>& a_lTabs)
{
    KSAccessibility::useFactory(pageTabFactory);
    // An object Qt made before a widget was marked is made again.
    a_pList->setProperty(kPageTabList, true);
    KSAccessibility::renewObject(a_pList);
    for (QAbstractButton* pTab : a_lTabs) {
        // Not a button that a click checks and unchecks, whose every change
        // Qt tells as "checked": the tab whose page shows is selected.
        pTab->setCheckable(false);
        pTab->setProperty(kPageTab, true);
        KSAccessibility::renewObject(pTab);
    }
    new TabArrows(a_pList, a_lTabs);
}

void KSPageTabs::select(QAbstractButton* a_pTab)
{
    QWidget* pList = a_pTab->parentWidget();
    if (!pList)
        return;
    for (QAbstractButton* pTab : pList->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!pTab->property(kPageTab).toBool())
            continue;
        const bool bSelected = pTab == a_pTab;
        if (pTab->property(kSelected).toBool() == bSelected && pTab->property(kSelected).isValid())
            continue;
        pTab->setProperty(kSelected, bSelected);
        // The style sheet reads the property anew.
        pTab->style()->unpolish(pTab);
        pTab->style()->polish(pTab);
        pTab->update();
        // Told as a tab's selection changes: selected, or no longer.
        QAccessibleEvent oEvent(pTab, QAccessible::Selection);
        QAccessible::updateAccessibility(&oEvent);
    }
}

bool KSPageTabs::isSelected(const QAbstractButton* a_pTab)
{
    return a_pTab->property(kSelected).toBool();
}

} // namespace kestrane
