#include "ksaccessibility.h"

#include "widgets/kscomboboxaccessible.h"
#include "widgets/kshoverlabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionEvent>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <typeinfo>

namespace kestrane {

namespace {

// The name this machinery gave a widget: a name the program sets itself
// differs from it, and is never replaced.
const char* const kGivenName = "ksGivenName";
// Set on a list whose rows are widgets.
const char* const kRowWidgets = "ksRowWidgets";
// How many panels up from a control the text beside it is looked for: a
// tile of the options step holds its box in a panel of its own, the title
// in another one beside it.
const int kPanelsUp = 1;

QString plain(const QString& a_sText)
{
    const QString sText = Qt::mightBeRichText(a_sText) ? QTextDocumentFragment::fromHtml(a_sText).toPlainText() : a_sText;
    return sText.simplified();
}

// A text the forms' editor puts in a new control, which means nothing.
bool isPlaceholder(const QString& a_sText)
{
    static const QStringList s_lPlaceholders{QStringLiteral("PushButton"), QStringLiteral("CheckBox"),
                                             QStringLiteral("RadioButton"), QStringLiteral("ToolButton"),
                                             QStringLiteral("TextLabel")};
    return s_lPlaceholders.contains(a_sText.trimmed());
}

bool givenHere(const QWidget* a_pWidget)
{
    return a_pWidget->accessibleName() == a_pWidget->property(kGivenName).toString();
}

// A text of the control's own, which Qt already gives as its name.
bool hasOwnText(const QWidget* a_pWidget)
{
    if (qobject_cast<const KSHoverLabel*>(a_pWidget))
        return false;
    if (auto* pButton = qobject_cast<const QAbstractButton*>(a_pWidget)) {
        const QString sText = plain(pButton->text()).remove('&');
        return !sText.isEmpty() && !isPlaceholder(sText);
    }
    if (auto* pLabel = qobject_cast<const QLabel*>(a_pWidget))
        return !plain(pLabel->text()).isEmpty();
    // A combo box shows its entry, which is its name: the label beside it is
    // its caption (see captionLabel).
    return false;
}

// Controls that a user acts on: the buttons and the help marks, and what
// takes the keyboard.
bool isControl(const QWidget* a_pWidget)
{
    if (a_pWidget->isWindow())
        return false;
    return qobject_cast<const QAbstractButton*>(a_pWidget) || qobject_cast<const KSHoverLabel*>(a_pWidget)
           || qobject_cast<const QLineEdit*>(a_pWidget) || (a_pWidget->focusPolicy() & Qt::TabFocus);
}

// Stops the look for a text beside a control: past a window or a list's
// rows, the text is another's.
bool isBoundary(const QWidget* a_pWidget)
{
    return a_pWidget->isWindow()
           || (a_pWidget->objectName() == QLatin1String("qt_scrollarea_viewport")
               && qobject_cast<const QAbstractItemView*>(a_pWidget->parentWidget()));
}

// A label's text without the marks of its shortcut: "&Rouge" underlines
// the R, "&&" shows one "&".
QString withoutMnemonics(const QString& a_sText)
{
    QString sText;
    sText.reserve(a_sText.size());
    for (int i = 0; i < a_sText.size(); ++i) {
        if (a_sText.at(i) == QLatin1Char('&') && ++i >= a_sText.size())
            break;
        sText += a_sText.at(i);
    }
    return sText;
}

// A label that the form made the control's buddy, as it shows (a buddy's
// label marks its shortcut with "&").
QString buddyText(const QWidget* a_pControl, QLabel** a_ppLabel = nullptr)
{
    for (QLabel* pLabel : a_pControl->window()->findChildren<QLabel*>()) {
        if (pLabel->buddy() != a_pControl || plain(pLabel->text()).isEmpty())
            continue;
        if (a_ppLabel)
            *a_ppLabel = pLabel;
        const bool bRich = pLabel->textFormat() == Qt::RichText
                           || (pLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(pLabel->text()));
        return bRich ? plain(pLabel->text()) : withoutMnemonics(plain(pLabel->text()));
    }
    return QString();
}

// Whether the label's text can name a_pControl: not a label that the form
// gave to another control (a help mark still explains it), not a count or a
// separator (a text without a letter), and for a button that acts, not a
// sentence (a status beside it says what happened, not what the button does).
bool canName(const QLabel* a_pLabel, const QWidget* a_pControl)
{
    if (a_pLabel->buddy() && a_pLabel->buddy() != a_pControl && !qobject_cast<const KSHoverLabel*>(a_pControl))
        return false;
    const QString sText = plain(a_pLabel->text());
    if (std::none_of(sText.cbegin(), sText.cend(), [](QChar a_cChar) { return a_cChar.isLetter(); }))
        return false;
    auto* pButton = qobject_cast<const QAbstractButton*>(a_pControl);
    const bool bActs = pButton && !pButton->isCheckable();
    return !bActs || !(sText.endsWith('.') || sText.endsWith('!'));
}

// Where a widget or a layout stands in the layouts under a_pRoot.
struct Place
{
    QLayout* layout = nullptr;
    int index = -1;
};

Place placeOf(QLayout* a_pRoot, const QWidget* a_pWidget, const QLayout* a_pLayout)
{
    for (int i = 0; a_pRoot && i < a_pRoot->count(); ++i) {
        QLayoutItem* pItem = a_pRoot->itemAt(i);
        if ((a_pWidget && pItem->widget() == a_pWidget) || (a_pLayout && pItem->layout() == a_pLayout))
            return {a_pRoot, i};
        if (QLayout* pInner = pItem->layout()) {
            const Place oPlace = placeOf(pInner, a_pWidget, a_pLayout);
            if (oPlace.layout)
                return oPlace;
        }
    }
    return {};
}

// Whether a layout item shows something: a widget not hidden, or a layout
// holding one.
bool shows(QLayoutItem* a_pItem)
{
    if (QWidget* pWidget = a_pItem->widget())
        return !pWidget->isHidden();
    if (QLayout* pLayout = a_pItem->layout()) {
        for (int i = 0; i < pLayout->count(); ++i)
            if (shows(pLayout->itemAt(i)))
                return true;
    }
    return false;
}

// The text a layout item shows to name a_pControl: that of the one label in
// it (a panel of several texts is a part of the screen, not a caption); for
// a help mark without a label, the name of the one control it stands by.
QString itemText(QLayoutItem* a_pItem, const QWidget* a_pControl, bool a_bHelp, QLabel** a_ppLabel)
{
    QList<QWidget*> lWidgets;
    if (QWidget* pWidget = a_pItem->widget()) {
        lWidgets << pWidget << pWidget->findChildren<QWidget*>();
    } else if (QLayout* pLayout = a_pItem->layout()) {
        for (int i = 0; i < pLayout->count(); ++i)
            if (QWidget* pWidget = pLayout->itemAt(i)->widget())
                lWidgets << pWidget << pWidget->findChildren<QWidget*>();
    }
    QStringList lLabels;
    QLabel* pCaption = nullptr;
    QStringList lControls;
    for (QWidget* pWidget : qAsConst(lWidgets)) {
        if (pWidget->isHidden() || qobject_cast<KSHoverLabel*>(pWidget))
            continue;
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
            if (!plain(pLabel->text()).isEmpty() && canName(pLabel, a_pControl)) {
                lLabels << plain(pLabel->text());
                pCaption = pLabel;
            }
        } else if (a_bHelp && isControl(pWidget)) {
            if (!pWidget->accessibleName().isEmpty() && !givenHere(pWidget))
                lControls << plain(pWidget->accessibleName());
            else if (qobject_cast<QAbstractButton*>(pWidget) && hasOwnText(pWidget))
                lControls << plain(static_cast<QAbstractButton*>(pWidget)->text()).remove('&');
        }
    }
    if (lLabels.size() == 1) {
        if (a_ppLabel)
            *a_ppLabel = pCaption;
        return lLabels.first();
    }
    return lLabels.isEmpty() && lControls.size() == 1 ? lControls.first() : QString();
}

// The items beside the one at a_oPlace, nearest first, in groups: before it
// (each item to its left in its row or box, then in a grid the row above
// over its columns), or after it (to its right, then the row below). A
// group of more than one item is a row of its own above or below.
QList<QList<QLayoutItem*>> neighbours(const Place& a_oPlace, bool a_bBefore)
{
    QList<QList<QLayoutItem*>> lNear;
    const auto add = [&lNear](QLayoutItem* a_pItem) {
        if (a_pItem)
            lNear.append({a_pItem});
    };
    if (auto* pGrid = qobject_cast<QGridLayout*>(a_oPlace.layout)) {
        int nRow = 0, nColumn = 0, nRows = 1, nColumns = 1;
        pGrid->getItemPosition(a_oPlace.index, &nRow, &nColumn, &nRows, &nColumns);
        // The nearest row above (or below) with more than room in it.
        const auto nearestRow = [&](int a_nFrom, int a_nStep) {
            for (int nOther = a_nFrom; nOther >= 0 && nOther < pGrid->rowCount(); nOther += a_nStep) {
                QList<QLayoutItem*> lRow;
                for (int i = nColumn; i < nColumn + nColumns; ++i)
                    if (QLayoutItem* pItem = pGrid->itemAtPosition(nOther, i);
                        pItem && !pItem->spacerItem() && !lRow.contains(pItem))
                        lRow << pItem;
                if (!lRow.isEmpty())
                    return lRow;
            }
            return QList<QLayoutItem*>();
        };
        if (a_bBefore) {
            for (int i = nColumn - 1; i >= 0; --i)
                add(pGrid->itemAtPosition(nRow, i));
            lNear << nearestRow(nRow - 1, -1);
        } else {
            for (int i = nColumn + nColumns; i < pGrid->columnCount(); ++i)
                add(pGrid->itemAtPosition(nRow, i));
            lNear << nearestRow(nRow + nRows, 1);
        }
    } else if (a_bBefore) {
        for (int i = a_oPlace.index - 1; i >= 0; --i)
            add(a_oPlace.layout->itemAt(i));
    } else {
        for (int i = a_oPlace.index + 1; i < a_oPlace.layout->count(); ++i)
            add(a_oPlace.layout->itemAt(i));
    }
    lNear.removeAll(QList<QLayoutItem*>());
    return lNear;
}

// The text beside a control in the layouts of its form: the label before
// it in its row or above it, in the layouts that hold it up to the panel
// that holds them; else the label after it or below it. Nothing rather than
// a text that may be another's: a row above or below that holds several
// things (a title with its help, a count) is no caption, nor a label past
// another control without a text, nor a label after it that stands before a
// control of its own (captionsAnother). a_bAfterToo false: the label before
// it alone.
QString textBeside(const QWidget* a_pControl, bool a_bHelp, int a_nPanelsUp, QLabel** a_ppLabel = nullptr,
                   bool a_bAfterToo = true);

// Whether a_pLabel, found after a_pControl, is the caption of another
// control: one without a text of its own that has it as the label before
// it, as the field below a title has, in whatever panels the layouts hold
// them. A label names the control it stands before, never the one it
// follows.
bool captionsAnother(const QLabel* a_pLabel, const QWidget* a_pControl)
{
    const QWidget* pWindow = a_pControl->window();
    for (QWidget* pOther : pWindow->findChildren<QWidget*>()) {
        if (pOther == a_pControl || !isControl(pOther) || hasOwnText(pOther) || qobject_cast<KSHoverLabel*>(pOther)
            || pOther->window() != pWindow || !pOther->isVisibleTo(pWindow) || pOther->isAncestorOf(a_pControl)
            || a_pControl->isAncestorOf(pOther))
            continue;
        QLabel* pCaption = nullptr;
        textBeside(pOther, false, kPanelsUp, &pCaption, false);
        if (pCaption == a_pLabel)
            return true;
    }
    return false;
}

QString textBeside(const QWidget* a_pControl, bool a_bHelp, int a_nPanelsUp, QLabel** a_ppLabel, bool a_bAfterToo)
{
    // A help mark laid on a button explains that button.
    QWidget* pHolder = a_pControl->parentWidget();
    if (auto* pButton = qobject_cast<QAbstractButton*>(pHolder); a_bHelp && pButton && hasOwnText(pButton))
        return plain(pButton->text()).remove('&');
    // A help mark stands in the row of the title it explains, on either side.
    const Place oOwn = a_bHelp && pHolder ? placeOf(pHolder->layout(), a_pControl, nullptr) : Place();
    for (const bool bBefore : {true, false}) {
        for (const QList<QLayoutItem*>& lGroup : oOwn.layout ? neighbours(oOwn, bBefore) : QList<QList<QLayoutItem*>>()) {
            for (QLayoutItem* pItem : lGroup) {
                auto* pLabel = qobject_cast<QLabel*>(pItem->widget());
                if (pLabel && !pLabel->isHidden() && !qobject_cast<KSHoverLabel*>(pLabel)
                    && !plain(pLabel->text()).isEmpty() && canName(pLabel, a_pControl))
                    return plain(pLabel->text());
            }
        }
    }
    for (const bool bBefore : {true, false}) {
        if (!bBefore && !a_bAfterToo)
            break;
        const QWidget* pWidget = a_pControl;
        const QLayout* pLayout = nullptr;
        // A control alone in a small panel (the box of a tile) is named
        // from beside the panel: one panel up, no further.
        int nPanels = 0;
        bool bStop = false;
        while (pWidget && !isBoundary(pWidget) && !bStop) {
            QWidget* pHolder = pWidget->parentWidget();
            const Place oPlace = pHolder ? placeOf(pHolder->layout(), pLayout ? nullptr : pWidget, pLayout) : Place();
            if (!oPlace.layout)
                break;
            for (const QList<QLayoutItem*>& lGroup : neighbours(oPlace, bBefore)) {
                QList<QLayoutItem*> lShown;
                for (QLayoutItem* pItem : lGroup)
                    if (shows(pItem))
                        lShown << pItem;
                if (lShown.size() > 1) {
                    bStop = true;
                    break;
                }
                if (lShown.isEmpty())
                    continue;
                // Past another control that needs a caption, the texts are its.
                QWidget* pOther = lShown.first()->widget();
                if (!a_bHelp && pOther && isControl(pOther) && !hasOwnText(pOther)
                    && !qobject_cast<KSHoverLabel*>(pOther)) {
                    bStop = true;
                    break;
                }
                QLabel* pLabel = nullptr;
                const QString sText = itemText(lShown.first(), a_pControl, a_bHelp, &pLabel);
                if (sText.isEmpty())
                    continue;
                if (!bBefore && !a_bHelp && pLabel && captionsAnother(pLabel, a_pControl)) {
                    bStop = true;
                    break;
                }
                if (a_ppLabel)
                    *a_ppLabel = pLabel;
                return sText;
            }
            if (bStop)
                break;
            if (oPlace.layout != pHolder->layout()) {
                pLayout = oPlace.layout;
                continue;
            }
            if (++nPanels > a_nPanelsUp)
                break;
            pWidget = pHolder;
            pLayout = nullptr;
        }
    }
    return QString();
}

// The accessible objects of a list whose rows are widgets: the list, its
// viewport and each row, as widgets with their children, so that a reader
// goes from the list to a row and on to the row's controls.
class RowWidgetObject : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;
};

QAbstractItemView* listOfRows(QWidget* a_pWidget)
{
    auto* pView = qobject_cast<QAbstractItemView*>(a_pWidget);
    return pView && pView->property(kRowWidgets).toBool() ? pView : nullptr;
}

QAccessibleInterface* rowWidgetFactory(const QString&, QObject* a_pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(a_pObject);
    if (!pWidget || pWidget->isWindow())
        return nullptr;
    if (listOfRows(pWidget))
        return new RowWidgetObject(pWidget, QAccessible::List);
    QWidget* pParent = pWidget->parentWidget();
    if (QAbstractItemView* pView = pParent ? listOfRows(pParent) : nullptr)
        return pWidget == pView->viewport() ? new RowWidgetObject(pWidget, QAccessible::Client) : nullptr;
    QAbstractItemView* pView = pParent ? listOfRows(pParent->parentWidget()) : nullptr;
    if (pView && pParent == pView->viewport())
        return new RowWidgetObject(pWidget, QAccessible::ListItem);
    return nullptr;
}

// What stands at an id that no object is to take. Qt gives each accessible
// object the id after the one it gave last, unless that last one is free
// again: then it gives it once more. The placeholder takes the last id given
// before an object's id is freed, so that the freed id is older than the
// last and is not given again (ids count up, and start again only after two
// thousand million). No reader reaches it: nothing holds it as a child.
class SpentId : public QAccessibleInterface
{
public:
    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State oState;
        oState.invalid = true;
        return oState;
    }
};

// The widgets whose accessible object Qt may have made while they were
// still being built: a widget made under a disabled parent takes its state
// from the QWidget constructor, which tells a reader of the change, and the
// object made then is a plain widget's (a "filler" without a role of its
// own) for as long as it lives. Each is made again as it first shows.
// Interface thread only.
QSet<const QObject*>& madeUnbuilt()
{
    static QSet<const QObject*> s_lWidgets;
    return s_lWidgets;
}

// Call before an object's id is freed. One placeholder at a time: the one
// it replaces stands at an older id, which stays unused once freed.
// Interface thread only.
void takeLastId()
{
    static QAccessible::Id s_nTaken = 0;
    const QAccessible::Id nTaken = QAccessible::registerAccessibleInterface(new SpentId);
    if (s_nTaken)
        QAccessible::deleteAccessibleInterface(s_nTaken);
    s_nTaken = nTaken;
}

} // namespace

void KSAccessibility::install()
{
    // Interface thread only; lives as long as the application.
    static QPointer<KSAccessibility> s_pFilter;
    auto* pApplication = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (s_pFilter || !pApplication)
        return;
    s_pFilter = new KSAccessibility;
    s_pFilter->setParent(pApplication);
    pApplication->installEventFilter(s_pFilter);
    useFactory(rowWidgetFactory);
    useFactory(KSComboBoxAccessible::factory);
}

void KSAccessibility::useFactory(QAccessible::InterfaceFactory a_pFactory)
{
    // Interface thread only.
    static QList<QAccessible::InterfaceFactory> s_lInstalled;
    if (s_lInstalled.contains(a_pFactory))
        return;
    s_lInstalled << a_pFactory;
    QAccessible::installFactory(a_pFactory);
}

void KSAccessibility::exposeRows(QAbstractItemView* a_pView)
{
    install();
    a_pView->setProperty(kRowWidgets, true);
    // An object made for the list before is its cells' table: made again.
    QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(a_pView);
    if (pObject && !dynamic_cast<RowWidgetObject*>(pObject))
        dropObject(QAccessible::uniqueId(pObject));
}

void KSAccessibility::renewObject(QObject* a_pObject)
{
    if (QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(a_pObject))
        dropObject(QAccessible::uniqueId(pObject));
}

void KSAccessibility::dropObject(QAccessible::Id a_nId)
{
    if (!a_nId || !QAccessible::accessibleInterface(a_nId))
        return;
    takeLastId();
    QAccessible::deleteAccessibleInterface(a_nId);
}

void KSAccessibility::renewObjects(QWidget* a_pRoot)
{
    renewObject(a_pRoot);
    const QList<QWidget*> lWidgets = a_pRoot->findChildren<QWidget*>();
    for (QWidget* pWidget : lWidgets)
        renewObject(pWidget);
}

QString KSAccessibility::helpName(const QString& a_sTitle)
{
    return a_sTitle.isEmpty() ? tr("Aide") : tr("Aide : %1").arg(a_sTitle);
}

QString KSAccessibility::plainText(const QString& a_sText)
{
    return plain(a_sText);
}

QString KSAccessibility::nameBeside(const QWidget* a_pControl)
{
    if (hasOwnText(a_pControl))
        return QString();
    const bool bHelp = qobject_cast<const KSHoverLabel*>(a_pControl);
    // An icon's tooltip says what it does, better than a text nearby.
    QString sBeside = bHelp ? QString() : plain(a_pControl->toolTip());
    if (sBeside.isEmpty())
        sBeside = buddyText(a_pControl);
    // A field without a label in its own layout is named by the hint it
    // shows, before a text further away.
    auto* pEdit = qobject_cast<const QLineEdit*>(a_pControl);
    if (sBeside.isEmpty() && pEdit)
        sBeside = textBeside(a_pControl, false, 0);
    // A hint of marks only (the places of a code's digits) names nothing.
    if (sBeside.isEmpty() && pEdit && std::any_of(pEdit->placeholderText().cbegin(), pEdit->placeholderText().cend(),
                                                  [](QChar a_cChar) { return a_cChar.isLetter(); }))
        sBeside = plain(pEdit->placeholderText());
    if (sBeside.isEmpty())
        sBeside = textBeside(a_pControl, bHelp, kPanelsUp);
    return bHelp ? helpName(sBeside) : sBeside;
}

QLabel* KSAccessibility::captionLabel(const QWidget* a_pControl)
{
    if (!a_pControl || hasOwnText(a_pControl) || qobject_cast<const KSHoverLabel*>(a_pControl))
        return nullptr;
    QLabel* pLabel = nullptr;
    if (buddyText(a_pControl, &pLabel).isEmpty())
        textBeside(a_pControl, false, kPanelsUp, &pLabel);
    return pLabel;
}

void KSAccessibility::name(QWidget* a_pWidget)
{
    // A combo box is named by its entry, and points to its caption (see
    // KSComboBoxAccessible).
    if (!isControl(a_pWidget) || !givenHere(a_pWidget) || qobject_cast<QComboBox*>(a_pWidget))
        return;
    const QString sName = nameBeside(a_pWidget);
    a_pWidget->setProperty(kGivenName, sName);
    a_pWidget->setAccessibleName(sName);
}

namespace {

// Takes away the entry of a combo box's closed list that claims the focus,
// once the events queued before have been handled.
void clearClosedEntry(QComboBox* a_pCombo)
{
    QAbstractItemView* pView = a_pCombo->view();
    QItemSelectionModel* pSelection = pView ? pView->selectionModel() : nullptr;
    if (!pSelection)
        return;
    QPointer<QAbstractItemView> pList(pView);
    QMetaObject::invokeMethod(
        pSelection,
        [pSelection, pList] {
            if (pList && !pList->isVisible())
                pSelection->clearCurrentIndex();
        },
        Qt::QueuedConnection);
}

// Whether the key types a letter, a digit or a mark that a closed combo box
// looks its entries up by (Space opens its list).
bool looksUp(const QKeyEvent* a_pKey)
{
    const QString sText = a_pKey->text();
    return !sText.isEmpty() && sText.at(0).isPrint() && !sText.at(0).isSpace()
           && !(a_pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Set while a key goes to a closed combo box through quietLookUp.
bool g_bLookingUp = false;

// A letter struck on a closed combo box, as the box handles it: it looks the
// entry up through its list, which sets the list's current entry first (the
// entry shown) and then the one found, and the list tells a reader of each
// as an entry taking the focus, one per letter, though the box keeps its
// entry. The list keeps quiet meanwhile: a new entry is told by the box's
// own value change, once. Its current entry is taken away after.
void quietLookUp(QComboBox* a_pCombo, QKeyEvent* a_pKey)
{
    QItemSelectionModel* pSelection = a_pCombo->view()->selectionModel();
    const QSignalBlocker oQuiet(pSelection);
    QKeyEvent oKey(a_pKey->type(), a_pKey->key(), a_pKey->modifiers(), a_pKey->nativeScanCode(),
                   a_pKey->nativeVirtualKey(), a_pKey->nativeModifiers(), a_pKey->text(), a_pKey->isAutoRepeat(),
                   ushort(a_pKey->count()));
    g_bLookingUp = true;
    QCoreApplication::sendEvent(a_pCombo, &oKey);
    g_bLookingUp = false;
    if (pSelection && !a_pCombo->view()->isVisible())
        pSelection->clearCurrentIndex();
}

} // namespace

void KSAccessibility::idsGo()
{
    if (QAccessible::isActive())
        takeLastId();
}

void KSAccessibility::watchCells(QAbstractItemView* a_pView)
{
    // Qt lets the cells' objects go as the view hears of the change, after
    // these signals: the guard comes first.
    QAbstractItemModel* pModel = a_pView->model();
    if (!pModel)
        return;
    connect(pModel, &QAbstractItemModel::modelAboutToBeReset, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
    connect(pModel, &QAbstractItemModel::layoutAboutToBeChanged, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
    connect(pModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
    connect(pModel, &QAbstractItemModel::rowsAboutToBeInserted, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
    connect(pModel, &QAbstractItemModel::columnsAboutToBeRemoved, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
    connect(pModel, &QAbstractItemModel::columnsAboutToBeInserted, this, &KSAccessibility::idsGo,
            Qt::UniqueConnection);
}

bool KSAccessibility::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    const QEvent::Type eType = a_pEvent->type();
    // A widget that goes frees the id of its object just after: Qt tells no
    // reader, which would hear the next object made under that id as what
    // it had read there. Without a reader, nobody keeps ids.
    if (eType == QEvent::Destroy) {
        madeUnbuilt().remove(a_pWatched);
        if (a_pWatched->isWidgetType() && QAccessible::isActive())
            takeLastId();
        return false;
    }
    // A menu's choice is an object of its own, freed as its action goes:
    // watched from the moment it joins a widget, before Qt makes its object.
    if (eType == QEvent::ActionAdded) {
        if (QAction* pAction = static_cast<QActionEvent*>(a_pEvent)->action())
            connect(pAction, &QObject::destroyed, this, &KSAccessibility::idsGo, Qt::UniqueConnection);
        return false;
    }
    // Sent from the constructor of QWidget when the parent is disabled: the
    // widget is only a QWidget yet (see madeUnbuilt).
    if (eType == QEvent::EnabledChange && a_pWatched->isWidgetType() && QAccessible::isActive()
        && typeid(*a_pWatched) == typeid(QWidget)
        && !static_cast<QWidget*>(a_pWatched)->testAttribute(Qt::WA_WState_Polished)) {
        madeUnbuilt().insert(a_pWatched);
        return false;
    }
    // A window is named by its title, which Qt changes without telling a
    // reader: it would go on saying the old one.
    if (eType == QEvent::WindowTitleChange && QAccessible::isActive() && a_pWatched->isWidgetType()
        && static_cast<QWidget*>(a_pWatched)->isWindow()
        && static_cast<QWidget*>(a_pWatched)->accessibleName().isEmpty()) {
        QAccessibleEvent oEvent(a_pWatched, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&oEvent);
        return false;
    }
    // A letter struck on a closed combo box picks the entry that starts with
    // it through the list's search (quietLookUp). Any key that leaves an
    // entry current in the closed list, claiming the focus, sees it taken
    // away.
    if (eType == QEvent::KeyPress) {
        auto* pCombo = qobject_cast<QComboBox*>(a_pWatched);
        if (!pCombo || !pCombo->view() || pCombo->view()->isVisible() || g_bLookingUp)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if (!pCombo->isEditable() && pCombo->view()->selectionModel() && looksUp(pKey)) {
            // The key went to the box and its filters, and on to its
            // parents if the box left it.
            quietLookUp(pCombo, pKey);
            a_pEvent->accept();
            return true;
        }
        clearClosedEntry(pCombo);
        return false;
    }
    if ((eType != QEvent::Show && eType != QEvent::Hide) || !a_pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(a_pWatched);
    // A list or a table shown (a suggestion list is a window of its own):
    // its cells' objects go with each change of its model.
    if (eType == QEvent::Show)
        if (auto* pView = qobject_cast<QAbstractItemView*>(pWidget))
            watchCells(pView);
    if (pWidget->isWindow()) {
        // A combo box's list that closes: its current entry would go on
        // saying it has the focus. The box reads that entry as its pick once
        // the list is hidden, so it goes after that; opening the list makes
        // the chosen entry current again.
        auto* pCombo = qobject_cast<QComboBox*>(pWidget->parentWidget());
        if (eType == QEvent::Hide && pCombo)
            clearClosedEntry(pCombo);
        return false;
    }
    if (eType == QEvent::Show) {
        if (madeUnbuilt().remove(pWidget))
            renewObject(pWidget);
        name(pWidget);
    }
    return false;
}

} // namespace kestrane
