#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace kestrane {

// What a screen reader is told of a combo box, as Qt tells it on Linux: its
// name is the entry it shows, as its list tells it to a reader (its
// Qt::AccessibleTextRole: a page's number with the total shown beside the
// box), or the hint shown in its place (an empty box is named by its
// caption), and a "labelled by" relation points to its caption,
// the label that the form made its buddy or the one beside it, which readers
// say first ("Police, Arial, combo box"); a caption of the program's own that
// no label shows is its description. The entry changing is told by Qt's value
// change, which the Linux bridge sends as a change of the box's name. Its
// child is the list that opens, and its actions open or close that list.
class KSComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit KSComboBoxAccessible(QWidget* a_pWidget);

    // The factory to give KSAccessibility::useFactory.
    static QAccessibleInterface* factory(const QString& a_sClassName, QObject* a_pObject);

    int childCount() const override;
    QAccessibleInterface* child(int a_nIndex) const override;
    int indexOfChild(const QAccessibleInterface* a_pChild) const override;
    QAccessibleInterface* childAt(int a_nX, int a_nY) const override;
    QString text(QAccessible::Text a_eText) const override;
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation a_eMatch = QAccessible::AllRelations) const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& a_sAction) const override;
    void doAction(const QString& a_sAction) override;
    QStringList keyBindingsForAction(const QString& a_sAction) const override;

private:
    QComboBox* comboBox() const;
    // What the box shows: its entry, else the hint in its place.
    QString shown() const;
    // The name of the label that captions the box.
    QString caption() const;
};

} // namespace kestrane
