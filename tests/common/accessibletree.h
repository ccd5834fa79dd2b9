#pragma once

// What a screen reader finds in a window: the tree of accessible objects from
// the window down, as an assistive technology walks it.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace vorntest {

// Calls a_fVisit on every object of the tree under a_pRoot that is shown,
// parents before their children.
inline void walkAccessible(QAccessibleInterface* a_pRoot, const std::function<void(QAccessibleInterface*)>& a_fVisit,
                           int a_nDepth = 0)
{
    if (!a_pRoot || !a_pRoot->isValid() || a_pRoot->state().invisible || a_nDepth > 40)
        return;
    a_fVisit(a_pRoot);
    for (int i = 0; i < a_pRoot->childCount(); ++i)
        walkAccessible(a_pRoot->child(i), a_fVisit, a_nDepth + 1);
}

inline QString describe(QAccessibleInterface* a_pObject)
{
    QObject* pObject = a_pObject->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(pObject ? pObject->objectName() + '/' + QString::fromLatin1(pObject->metaObject()->className())
                     : QStringLiteral("-"),
             a_pObject->text(QAccessible::Name))
        .arg(int(a_pObject->role()));
}

// The name of the label the object is "labelled by", which a reader says
// before the object's own name; empty when none.
inline QString labelledBy(QAccessibleInterface* a_pObject)
{
    for (const auto& oRelation : a_pObject->relations(QAccessible::Label))
        if (oRelation.first && !oRelation.first->text(QAccessible::Name).isEmpty())
            return oRelation.first->text(QAccessible::Name);
    return QString();
}

// What a reader says a control is, whatever it shows: for a combo box (named
// by its entry) the caption of the program's own in its description, else
// the label that captions it; for the others, their name.
inline QString captionOf(QAccessibleInterface* a_pObject)
{
    if (a_pObject->role() != QAccessible::ComboBox)
        return a_pObject->text(QAccessible::Name);
    const QString sDescription = a_pObject->text(QAccessible::Description);
    return sDescription.isEmpty() ? labelledBy(a_pObject) : sDescription;
}

// Whether a user acts on the object: it takes the keyboard or is a control.
inline bool isAccessibleControl(QAccessibleInterface* a_pObject)
{
    switch (a_pObject->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
        return true;
    default:
        return a_pObject->state().focusable && !a_pObject->state().disabled
               && a_pObject->role() != QAccessible::Client && a_pObject->role() != QAccessible::Window;
    }
}

// A name that tells the user nothing: none, or a placeholder of the forms'
// editor or a class's name.
inline bool isPlaceholderName(const QString& a_sName)
{
    static const QRegularExpression s_oPlaceholder(
        QStringLiteral("^(Q|kestrane::)?(PushButton|CheckBox|RadioButton|TextLabel|ToolButton|LineEdit|ComboBox|"
                       "Label|Form|Widget|[A-Z][A-Za-z]+(Button|Label|Box|Edit))$"));
    const QString sName = a_sName.trimmed();
    return sName.isEmpty() || s_oPlaceholder.match(sName).hasMatch();
}

// The controls shown in a_pWindow that a screen reader would announce
// without a name.
inline QStringList unnamedControls(QWidget* a_pWindow)
{
    QStringList lUnnamed;
    walkAccessible(QAccessible::queryAccessibleInterface(a_pWindow), [&lUnnamed](QAccessibleInterface* a_pObject) {
        if (isAccessibleControl(a_pObject) && isPlaceholderName(a_pObject->text(QAccessible::Name)))
            lUnnamed << describe(a_pObject);
    });
    return lUnnamed;
}

// The objects shown in a_pWindow that say they have the keyboard focus.
inline QStringList focusedObjects(QWidget* a_pWindow)
{
    QStringList lFocused;
    walkAccessible(QAccessible::queryAccessibleInterface(a_pWindow), [&lFocused](QAccessibleInterface* a_pObject) {
        if (a_pObject->state().focused)
            lFocused << describe(a_pObject);
    });
    return lFocused;
}

// The texts said on the program's own (notifications and alerts) that the
// tree under a_pWindow holds, shown or not: what a reader that walks every
// child finds.
inline QStringList saidInTree(QWidget* a_pWindow)
{
    QStringList lTexts;
    std::function<void(QAccessibleInterface*, int)> fWalk = [&](QAccessibleInterface* a_pObject, int a_nDepth) {
        if (!a_pObject || !a_pObject->isValid() || a_nDepth > 40)
            return;
        if (a_pObject->role() == QAccessible::Notification || a_pObject->role() == QAccessible::AlertMessage)
            lTexts << a_pObject->text(QAccessible::Name);
        for (int i = 0; i < a_pObject->childCount(); ++i)
            fWalk(a_pObject->child(i), a_nDepth + 1);
    };
    fWalk(QAccessible::queryAccessibleInterface(a_pWindow), 0);
    return lTexts;
}

// Whether the object of a_pWidget is reached by walking the tree from a_pWindow.
inline bool reachable(QWidget* a_pWindow, QWidget* a_pWidget)
{
    bool bFound = false;
    walkAccessible(QAccessible::queryAccessibleInterface(a_pWindow), [&](QAccessibleInterface* a_pObject) {
        bFound = bFound || a_pObject->object() == a_pWidget;
    });
    return bFound;
}

} // namespace vorntest
