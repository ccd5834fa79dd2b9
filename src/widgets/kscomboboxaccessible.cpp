#include "kscomboboxaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kestrane {

KSComboBoxAccessible::KSComboBoxAccessible(QWidget* a_pWidget) : QAccessibleWidget(a_pWidget, QAccessible::ComboBox) {}

QAccessibleInterface* KSComboBoxAccessible::factory(const QString&, QObject* a_pObject)
{
    auto* pCombo = qobject_cast<QComboBox*>(a_pObject);
    return pCombo ? new KSComboBoxAccessible(pCombo) : nullptr;
}

QComboBox* KSComboBoxAccessible::comboBox() const
{
    return static_cast<QComboBox*>(widget());
}

int KSComboBoxAccessible::childCount() const
{
    // The list, and the field of a box one can type in.
    return comboBox()->isEditable() ? 2 : 1;
}

QAccessibleInterface* KSComboBoxAccessible::child(int a_nIndex) const
{
    if (a_nIndex == 0)
        return QAccessible::queryAccessibleInterface(comboBox()->view());
    if (a_nIndex == 1 && comboBox()->isEditable())
        return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
    return nullptr;
}

int KSComboBoxAccessible::indexOfChild(const QAccessibleInterface* a_pChild) const
{
    if (a_pChild->object() == comboBox()->view())
        return 0;
    if (comboBox()->isEditable() && a_pChild->object() == comboBox()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface* KSComboBoxAccessible::childAt(int a_nX, int a_nY) const
{
    if (comboBox()->isEditable() && comboBox()->lineEdit()->rect().contains(a_nX, a_nY))
        return child(1);
    return nullptr;
}

QString KSComboBoxAccessible::text(QAccessible::Text a_eText) const
{
    switch (a_eText) {
    case QAccessible::Name: {
        if (!comboBox()->accessibleName().isEmpty())
            return comboBox()->accessibleName();
        // The label the form made its buddy.
        for (const auto& oRelation : relations(QAccessible::Label))
            if (!oRelation.first->text(QAccessible::Name).isEmpty())
                return oRelation.first->text(QAccessible::Name);
        return QString();
    }
    case QAccessible::Value:
        return comboBox()->isEditable() ? comboBox()->lineEdit()->text() : comboBox()->currentText();
    default:
        return QAccessibleWidget::text(a_eText);
    }
}

QStringList KSComboBoxAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

QString KSComboBoxAccessible::localizedActionDescription(const QString& a_sAction) const
{
    // Qt's own words for it, from Qt's catalogue.
    static const char* const s_sOpen = "Open the combo box selection popup";
    if (a_sAction == showMenuAction() || a_sAction == pressAction())
        return QComboBox::tr(s_sOpen);
    return QString();
}

void KSComboBoxAccessible::doAction(const QString& a_sAction)
{
    if (a_sAction != showMenuAction() && a_sAction != pressAction())
        return;
    if (comboBox()->view()->isVisible())
        comboBox()->hidePopup();
    else
        comboBox()->showPopup();
}

QStringList KSComboBoxAccessible::keyBindingsForAction(const QString&) const
{
    return QStringList();
}

} // namespace kestrane
