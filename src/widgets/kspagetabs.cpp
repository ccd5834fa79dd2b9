#include "kspagetabs.h"

#include "ksaccessibility.h"
#include "ksbuttonaccessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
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
