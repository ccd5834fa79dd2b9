#include "kscomboboxaccessible.h"

#include "ksaccessibility.h"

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

QString KSComboBoxAccessible::shown() const
{
    QComboBox* pCombo = comboBox();
    // An entry is told as its list tells it to a reader (a page's number
    // with the total that the screen shows beside the box).
    const QString sTold =
        pCombo->isEditable() ? QString() : pCombo->itemData(pCombo->currentIndex(), Qt::AccessibleTextRole).toString();
    if (!sTold.isEmpty())
        return sTold;
    const QString sEntry = pCombo->isEditable() ? pCombo->lineEdit()->text() : pCombo->currentText();
    if (!sEntry.isEmpty() || pCombo->isEditable())
        return sEntry;
    // No entry: what stands in the box instead, a hint or a label of the
    // program's laid over it.
    if (!pCombo->placeholderText().isEmpty())
        return pCombo->placeholderText();
    for (QLabel* pLabel : pCombo->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (pLabel->isVisibleTo(pCombo) && !pLabel->text().isEmpty())
            return pLabel->text();
    return QString();
}

QString KSComboBoxAccessible::caption() const
{
    // The label the form made its buddy, or the one that captions it.
    for (const auto& oRelation : relations(QAccessible::Label))
        if (!oRelation.first->text(QAccessible::Name).isEmpty())
            return oRelation.first->text(QAccessible::Name);
    return QString();
}

QString KSComboBoxAccessible::text(QAccessible::Text a_eText) const
{
    switch (a_eText) {
    case QAccessible::Name: {
        // An empty box is named by its caption, as Qt names it.
        const QString sShown = shown();
        if (!sShown.isEmpty())
            return sShown;
        return !comboBox()->accessibleName().isEmpty() ? comboBox()->accessibleName() : caption();
    }
    case QAccessible::Value:
        return shown();
    case QAccessible::Description: {
        // A caption the program gave where no label shows it, or one more
        // precise than the label of the row (the font of a text's style).
        const QString sDescription = QAccessibleWidget::text(a_eText);
        if (!sDescription.isEmpty())
            return sDescription;
        const QString sGiven = comboBox()->accessibleName();
        return sGiven != caption() ? sGiven : QString();
    }
    default:
        return QAccessibleWidget::text(a_eText);
    }
}

QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
KSComboBoxAccessible::relations(QAccessible::Relation a_eMatch) const
{
    auto lRelations = QAccessibleWidget::relations(a_eMatch);
    if (!(a_eMatch & QAccessible::Label))
        return lRelations;
    for (const auto& oRelation : qAsConst(lRelations))
        if (oRelation.second & QAccessible::Label)
            return lRelations;
    if (QLabel* pCaption = KSAccessibility::captionLabel(comboBox()))
        if (QAccessibleInterface* pLabel = QAccessible::queryAccessibleInterface(pCaption))
            lRelations.append({pLabel, QAccessible::Label});
    return lRelations;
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
