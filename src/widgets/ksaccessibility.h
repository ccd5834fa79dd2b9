#pragma once

#include <QAccessible>
#include <QObject>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace kestrane {

// What a screen reader is told of the program's controls, in every window.
// The forms leave many controls without a text of their own: a tick box whose
// text is a label beside it, an icon, a help mark, a switch. Each such
// control is named, as it shows, after the text beside it in the layouts of
// its form: the label its form made its buddy, else the label before it in
// its row or above it, else after it or below it (a help mark after the title
// or the control it explains), unless the program gave it a name of its own.
// A combo box is named by the entry it shows, as Qt does on Linux, and points
// to the text beside it as its caption (captionLabel), which readers say
// before the entry. Where the text beside may be
// another's (a title with its help and a count, a label after it that stands
// before a control of its own, in whatever panels, a status, a separator),
// the control is left without a name rather than given a wrong one. A combo
// box's closed list keeps no entry that claims the focus, which readers
// otherwise announce after Tab has left the box; a letter struck on the
// closed box is told by the box's new entry alone, once.
class KSAccessibility : public QObject
{
    Q_OBJECT

public:
    // Starts naming the controls of every window; a second call does nothing.
    static void install();
    // A list whose rows are widgets (QTreeWidget::setItemWidget): a reader
    // reaches the rows and the controls on them, which the list's own cells
    // would hide.
    static void exposeRows(QAbstractItemView* a_pView);
    // A widget made under a disabled parent reports its new state while it
    // is being built, which makes its accessible object from what it is at
    // that moment, a plain widget (a "filler" without a state): those
    // objects are dropped, to be made again from the finished widgets. Call
    // it on what was just built.
    static void renewObjects(QWidget* a_pRoot);
    // The same for one object: its accessible object, if any, is dropped
    // (Qt's look-up makes one where there was none: it goes too). The new
    // one takes an id of its own (see dropObject).
    static void renewObject(QObject* a_pObject);
    // Deletes the accessible object of that id. Qt's Linux bridge names an
    // object on the bus after its id, and a reader keeps what it read of an
    // object, its role first, under that name; Qt hands the id it gave last
    // out again once it is free. So no id that an object dropped here, or a
    // widget that was destroyed, had is ever given to another object: the
    // last id given stays taken by a placeholder that no reader reaches.
    // Widgets that go, menus' actions that go and the cells of item views
    // whose models change are kept so too.
    static void dropObject(QAccessible::Id a_nId);
    // Where the program's own accessible objects come from. A factory is
    // installed at its first call, later calls with it do nothing; Qt asks
    // the factory installed last first.
    static void useFactory(QAccessible::InterfaceFactory a_pFactory);
    // Object (made from a Widget*) is the accessible object of every widget
    // of class Widget itself, not of the classes made from it.
    template <class Widget, class Object>
    static void useObjectFor()
    {
        useFactory([](const QString& a_sClass, QObject* a_pObject) -> QAccessibleInterface* {
            if (a_sClass != QLatin1String(Widget::staticMetaObject.className()))
                return nullptr;
            auto* pWidget = qobject_cast<Widget*>(a_pObject);
            return pWidget ? new Object(pWidget) : nullptr;
        });
    }
    // The name a_pControl takes from the text beside it; empty when it has
    // a text of its own or none is found.
    static QString nameBeside(const QWidget* a_pControl);
    // The label beside a_pControl that captions it, as nameBeside finds it
    // (its buddy, else the label beside it in the layouts); null when the
    // control has a text of its own or no label surely captions it.
    static QLabel* captionLabel(const QWidget* a_pControl);
    // The name of a help mark that explains what a_sTitle names.
    static QString helpName(const QString& a_sTitle);
    // A text as a reader is given it: a rich text's words alone, blanks and
    // line breaks made single spaces.
    static QString plainText(const QString& a_sText);

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private Q_SLOTS:
    // An object that is not a widget is about to free the id of its
    // accessible object: a menu's action going, or the cells of an item view
    // whose model changes (the view lets their objects go). The same guard
    // as for a widget that goes (see dropObject).
    void idsGo();

private:
    KSAccessibility() = default;
    static void name(QWidget* a_pWidget);
    // The cells of a_pView free their ids as its model changes.
    void watchCells(QAbstractItemView* a_pView);
};

} // namespace kestrane
