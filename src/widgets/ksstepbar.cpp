/*
 * Gives a wizard's step bar and its tiles accessible objects through a factory. mark numbers the
 * layout's tiles that show a lettered title and stores each tile's place and the bar's current
 * step in the same property. The factory then makes a list object for the bar and a list-item
 * object for each numbered direct child. An item's name is built on demand from its place, the
 * count of numbered tiles and its title, and the item is selected while its place equals the bar's
 * step.
 */
#include "ksstepbar.h"

#include "ksaccessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QTextDocumentFragment>

#include <algorithm>

namespace kestrane {

namespace {

const char* const kStepBar = "ksStepBar";
// On a tile: its place from 1; on the bar: the step in progress.
const char* const kStep = "ksStep";

// An absent property converts to 0, so 0 means unmarked; callers test for a value above 0.
int placeOf(const QWidget* a_pWidget)
{
    return a_pWidget->property(kStep).toInt();
}

// The title a tile shows: its label with letters, beside the number.
QString titleOf(const QWidget* a_pTile)
{
    for (const QLabel* pLabel : a_pTile->findChildren<QLabel*>()) {
        // Labels may hold rich text: the fragment drops the markup and simplified collapses
        // whitespace, so a label holding only "2" has no letter and is passed over as the tile's
        // number.
        const QString sText = QTextDocumentFragment::fromHtml(pLabel->text()).toPlainText().simplified();
        if (std::any_of(sText.cbegin(), sText.cend(), [](QChar a_cChar) { return a_cChar.isLetter(); }))
            return sText;
    }
    return QString();
}

QList<QWidget*> tilesOf(const QWidget* a_pBar)
{
    QList<QWidget*> lTiles;
    // Only direct children count, so the total in a tile's name is the number of marked tiles on
    // its own bar, 4 in "Étape 2 sur 4".
    for (QWidget* pChild : a_pBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (placeOf(pChild) > 0)
            lTiles << pChild;
    return lTiles;
}

class StepObject : public QAccessibleWidget
{
public:
    explicit StepObject(QWidget* a_pTile) : QAccessibleWidget(a_pTile, QAccessible::ListItem) {}

    QString text(QAccessible::Text a_eText) const override
    {
        // An accessible name set on the tile wins over the built one, and every other text role
        // goes to the base class.
        if (a_eText != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(a_eText);
        const QWidget* pBar = widget()->parentWidget();
        return QCoreApplication::translate("kestrane::KSStepBar", "Étape %1 sur %2 : %3")
            .arg(placeOf(widget()))
            .arg(pBar ? tilesOf(pBar).size() : 0)
            .arg(titleOf(widget()));
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.selectable = true;
        const QWidget* pBar = widget()->parentWidget();
        // Compares the tile's place with the step stored on its parent bar, so a single property
        // change on the bar moves the selection.
        oState.selected = pBar && placeOf(pBar) == placeOf(widget());
        return oState;
    }

    // The name says all that the number and the title do.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

class StepBarObject : public QAccessibleWidget
{
public:
    explicit StepBarObject(QWidget* a_pBar) : QAccessibleWidget(a_pBar, QAccessible::List) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QCoreApplication::translate("kestrane::KSStepBar", "Étapes");
        return QAccessibleWidget::text(a_eText);
    }
};

QAccessibleInterface* stepFactory(const QString&, QObject* a_pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(a_pObject);
    // A window is never taken for a bar or a tile, even when it carries the property.
    if (!pWidget || pWidget->isWindow())
        return nullptr;
    if (pWidget->property(kStepBar).toBool())
        return new StepBarObject(pWidget);
    QWidget* pParent = pWidget->parentWidget();
    if (pParent && pParent->property(kStepBar).toBool() && placeOf(pWidget) > 0)
        return new StepObject(pWidget);
    return nullptr;
}

} // namespace

void KSStepBar::mark(QWidget* a_pBar, int a_nCurrent)
{
    KSAccessibility::useFactory(stepFactory);
    QLayout* pLayout = a_pBar->layout();
    int nPlace = 0;
    for (int i = 0; pLayout && i < pLayout->count(); ++i) {
        QWidget* pTile = pLayout->itemAt(i)->widget();
        // Tiles are numbered from 1 in layout order; layout items without a widget, such as
        // spacers, and widgets without a lettered title take no number.
        if (!pTile || titleOf(pTile).isEmpty())
            continue;
        pTile->setProperty(kStep, ++nPlace);
        // An object Qt made before the tile was marked is made again.
        KSAccessibility::renewObject(pTile);
    }
    a_pBar->setProperty(kStepBar, true);
    // The bar keeps the current step under the same property the tiles keep their places in; a
    // step matching no tile selects none.
    a_pBar->setProperty(kStep, a_nCurrent);
    KSAccessibility::renewObject(a_pBar);
}

} // namespace kestrane
