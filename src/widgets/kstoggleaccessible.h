#pragma once

#include <QAccessibleWidget>
#include <QStringList>

namespace kestrane {

// What a screen reader finds of a control that Space toggles or chooses: its
// toggle and press actions, both bound to Space, while it is enabled. What
// they do is the control's own (doAction).
class KSToggleAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override
    {
        QStringList lNames;
        if (widget()->isEnabled())
            lNames << toggleAction() << pressAction();
        return lNames + QAccessibleWidget::actionNames();
    }

    QStringList keyBindingsForAction(const QString& a_sAction) const override
    {
        if (a_sAction == toggleAction() || a_sAction == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(a_sAction);
    }
};

} // namespace kestrane
