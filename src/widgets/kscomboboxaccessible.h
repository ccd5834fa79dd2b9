#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace kestrane {

// What a screen reader is told of a combo box: its name is the one the
// program or the label beside it gave (Qt's own object on Linux gives the
// entry shown as the name, so that a reader says only the value), its value
// is the entry shown, its child the list that opens, and its actions open or
// close that list.
class KSComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit KSComboBoxAccessible(QWidget* a_pWidget);

    // The factory to install with QAccessible::installFactory.
    static QAccessibleInterface* factory(const QString& a_sClassName, QObject* a_pObject);

    int childCount() const override;
    QAccessibleInterface* child(int a_nIndex) const override;
    int indexOfChild(const QAccessibleInterface* a_pChild) const override;
    QAccessibleInterface* childAt(int a_nX, int a_nY) const override;
    QString text(QAccessible::Text a_eText) const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& a_sAction) const override;
    void doAction(const QString& a_sAction) override;
    QStringList keyBindingsForAction(const QString& a_sAction) const override;

private:
    QComboBox* comboBox() const;
};

} // namespace kestrane
