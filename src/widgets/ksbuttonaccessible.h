#pragma once

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QString>

namespace kestrane {

// What a screen reader finds of a button of ours whose accessible object is
// our own (Base: QAccessibleWidget or a class derived from it): without an
// accessible name of its own, it is named by the text it shows, without the
// "&" that marks its shortcut, as Qt names its own buttons.
template <class Base = QAccessibleWidget>
class KSButtonAccessible : public Base
{
public:
    KSButtonAccessible(QAbstractButton* a_pButton, QAccessible::Role a_eRole) : Base(a_pButton, a_eRole) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Name && this->widget()->accessibleName().isEmpty())
            return static_cast<QAbstractButton*>(this->widget())->text().remove(QLatin1Char('&'));
        return Base::text(a_eText);
    }
};

} // namespace kestrane
