#include "kspagetabs.h"

#include "ksaccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace kestrane {

namespace {

const char* const kPageTab = "ksPageTab";
const char* const kPageTabList = "ksPageTabList";

class PageTabObject : public QAccessibleWidget
{
public:
    explicit PageTabObject(QAbstractButton* a_pButton) : QAccessibleWidget(a_pButton, QAccessible::PageTab) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().remove(QLatin1Char('&'));
        return QAccessibleWidget::text(a_eText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.selectable = true;
        oState.selected = button()->isChecked();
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
    static bool s_bInstalled = false;
    if (!s_bInstalled) {
        QAccessible::installFactory(pageTabFactory);
        s_bInstalled = true;
    }
    // An object Qt made before a widget was marked is made again.
    a_pList->setProperty(kPageTabList, true);
    KSAccessibility::renewObject(a_pList);
    for (QAbstractButton* pTab : a_lTabs) {
        pTab->setProperty(kPageTab, true);
        KSAccessibility::renewObject(pTab);
        // The tab that shows its page is the selected one.
        QObject::connect(pTab, &QAbstractButton::toggled, pTab, [pTab] {
            QAccessible::State oChanged;
            oChanged.selected = true;
            QAccessibleStateChangeEvent oEvent(pTab, oChanged);
            QAccessible::updateAccessibility(&oEvent);
        });
    }
}

} // namespace kestrane
