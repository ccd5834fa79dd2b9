#include "kstabstop.h"

#include "widgets/ksaccessibility.h"
#include "widgets/ksbuttonaccessible.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kstoggleaccessible.h"
#include "widgets/vornclickablelabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolTip>

#include <climits>

namespace kestrane {

namespace {

// The cells of one KSTabStop::grid. Only one cell at a time has the Tab
// focus policy, the others take the focus from a click or an arrow only, so
// that the chain keeps the cells' places and Tab stops once in the table.
class TabGrid : public QObject
{
public:
    TabGrid(const QList<QAbstractButton*>& a_lCells, QObject* a_pParent)
        : QObject(a_pParent)
    {
        for (QAbstractButton* pCell : a_lCells) {
            if (!pCell || m_lCells.contains(pCell))
                continue;
            m_lCells.append(pCell);
            pCell->installEventFilter(this);
            connect(pCell, &QAbstractButton::toggled, this, &TabGrid::refresh);
        }
        refresh();
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        switch (a_pEvent->type()) {
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            refresh();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        auto* pCell = qobject_cast<QAbstractButton*>(a_pWatched);
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if (!pCell || (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (pKey->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Choosing the chosen cell again changes nothing.
            if (!pKey->isAutoRepeat() && available(pCell) && !pCell->isChecked())
                pCell->click();
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (QAbstractButton* pNext = nearest(pCell, pKey->key())) {
                pNext->setFocus(pKey->key() == Qt::Key_Left || pKey->key() == Qt::Key_Up ? Qt::BacktabFocusReason
                                                                                         : Qt::TabFocusReason);
                if (!pNext->isChecked())
                    pNext->click();
            }
            // At the table's edge the focus stays: the arrows never leave it.
            return true;
        default:
            return false;
        }
    }

private:
    static bool available(const QAbstractButton* a_pCell)
    {
        return a_pCell && a_pCell->isEnabled() && !a_pCell->isHidden();
    }

    // The chosen cell takes the Tab stop; without one available, the cell
    // that has the focus keeps it, else the first available.
    void refresh()
    {
        QAbstractButton* pOwner = nullptr;
        for (const QPointer<QAbstractButton>& pCell : qAsConst(m_lCells))
            if (!pOwner && available(pCell) && pCell->isChecked())
                pOwner = pCell;
        for (const QPointer<QAbstractButton>& pCell : qAsConst(m_lCells))
            if (!pOwner && available(pCell) && pCell == QApplication::focusWidget())
                pOwner = pCell;
        for (const QPointer<QAbstractButton>& pCell : qAsConst(m_lCells))
            if (!pOwner && available(pCell))
                pOwner = pCell;
        for (const QPointer<QAbstractButton>& pCell : qAsConst(m_lCells))
            if (pCell)
                pCell->setFocusPolicy(pCell == pOwner ? Qt::TabFocus : Qt::ClickFocus);
    }

    // The available cell nearest a_pFrom in the arrow's direction, a step
    // across counting twice a step along; null at the edge.
    QAbstractButton* nearest(const QAbstractButton* a_pFrom, int a_nKey) const
    {
        const QPoint oFrom = a_pFrom->mapToGlobal(a_pFrom->rect().center());
        QAbstractButton* pBest = nullptr;
        int nBest = INT_MAX;
        for (const QPointer<QAbstractButton>& pCell : m_lCells) {
            if (pCell == a_pFrom || !available(pCell))
                continue;
            const QPoint oStep = pCell->mapToGlobal(pCell->rect().center()) - oFrom;
            const bool bVertical = a_nKey == Qt::Key_Up || a_nKey == Qt::Key_Down;
            int nAlong = bVertical ? oStep.y() : oStep.x();
            if (a_nKey == Qt::Key_Left || a_nKey == Qt::Key_Up)
                nAlong = -nAlong;
            if (nAlong <= 0)
                continue;
            const int nScore = nAlong + 2 * qAbs(bVertical ? oStep.x() : oStep.y());
            if (nScore < nBest) {
                nBest = nScore;
                pBest = pCell;
            }
        }
        return pBest;
    }

    QList<QPointer<QAbstractButton>> m_lCells;
};

// Set on the cells of a grid.
const char* const kGridCell = "ksGridCell";

// A cell of a grid for a screen reader: one choice of several, as a radio
// button is. Its toggle and press choose it, as Space does; choosing the
// chosen cell again leaves it chosen.
class GridCellObject : public KSButtonAccessible<KSToggleAccessible>
{
public:
    explicit GridCellObject(QAbstractButton* a_pCell) : KSButtonAccessible(a_pCell, QAccessible::RadioButton) {}

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.checkable = true;
        oState.checked = cell()->isChecked();
        return oState;
    }

    void doAction(const QString& a_sAction) override
    {
        if (a_sAction != toggleAction() && a_sAction != pressAction()) {
            QAccessibleWidget::doAction(a_sAction);
            return;
        }
        if (cell()->isEnabled() && !cell()->isHidden() && !cell()->isChecked())
            cell()->click();
    }

private:
    QAbstractButton* cell() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* gridCellFactory(const QString&, QObject* a_pObject)
{
    auto* pCell = qobject_cast<QAbstractButton*>(a_pObject);
    return pCell && pCell->property(kGridCell).toBool() ? new GridCellObject(pCell) : nullptr;
}

} // namespace

namespace {

// The keys of one KSTabStop::radioGroup, which it lives in.
class RadioGroup : public QObject
{
public:
    RadioGroup(QButtonGroup* a_pGroup, bool a_bPlaces) : QObject(a_pGroup), m_pGroup(a_pGroup), m_bPlaces(a_bPlaces)
    {
        for (QAbstractButton* pButton : a_pGroup->buttons())
            pButton->installEventFilter(this);
        connect(a_pGroup, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
                [this](QAbstractButton*, bool a_bChecked) {
                    if (a_bChecked)
                        refreshTabStop();
                });
        refreshTabStop();
        describePlaces();
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        switch (a_pEvent->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            describePlaces();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        int nStep = 0;
        switch (pKey->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            nStep = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            nStep = 1;
            break;
        default:
            return false;
        }
        const QList<QAbstractButton*> lButtons = m_pGroup->buttons();
        const int nFrom = lButtons.indexOf(static_cast<QAbstractButton*>(a_pWatched));
        if (nFrom < 0)
            return false;
        for (int i = 1; i < lButtons.size(); ++i) {
            QAbstractButton* pNext = lButtons.at((nFrom + nStep * i + lButtons.size()) % lButtons.size());
            if (!pNext->isEnabled() || pNext->isHidden())
                continue;
            // Chosen first, as Qt's own arrows do: the focus reaches a
            // button a reader hears chosen.
            if (!pNext->isChecked())
                pNext->click();
            pNext->setFocus(nStep < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
        // Alone in its group, the button keeps the focus: the arrows never
        // leave the group.
        return true;
    }

private:
    // The checked button is the group's Tab stop, the others are reached by
    // the arrows. Without a checked button Tab reaches each, as Qt's own.
    void refreshTabStop()
    {
        QAbstractButton* pChecked = m_pGroup->checkedButton();
        if (!pChecked)
            return;
        for (QAbstractButton* pButton : m_pGroup->buttons()) {
            const Qt::FocusPolicy ePolicy = pButton->focusPolicy();
            pButton->setFocusPolicy(pButton == pChecked ? Qt::FocusPolicy(ePolicy | Qt::TabFocus)
                                                        : Qt::FocusPolicy(ePolicy & ~Qt::TabFocus));
        }
    }

    void describePlaces()
    {
        if (!m_bPlaces)
            return;
        QList<QAbstractButton*> lShown;
        for (QAbstractButton* pButton : m_pGroup->buttons())
            if (!pButton->isHidden())
                lShown << pButton;
        for (int i = 0; i < lShown.size(); ++i) {
            const QString sPlace = KSTabStop::tr("%1 sur %2").arg(i + 1).arg(lShown.size());
            if (lShown.at(i)->accessibleDescription() != sPlace)
                lShown.at(i)->setAccessibleDescription(sPlace);
        }
    }

    QButtonGroup* m_pGroup;
    const bool m_bPlaces;
};

// Whether the tooltip shown is the control's own.
bool isOwnToolTip(const QWidget* a_pControl)
{
    return QToolTip::isVisible() && !a_pControl->toolTip().isEmpty() && QToolTip::text() == a_pControl->toolTip();
}

const char* const kEscapeClosesName = "ksEscapeClosesHelp";

// Watches the keys of the whole application while a control's help shows:
// Escape struck in the control's window closes the help and goes no further,
// nor does its release. Installed again each time the help shows, so that
// it comes before the filters installed since (a tooltip's own, which hides
// it at any key and lets the key on). It goes once the help no longer shows.
class EscapeClosesHelp : public QObject
{
public:
    EscapeClosesHelp(QWidget* a_pControl, std::function<bool()> a_fShown, std::function<void()> a_fClose)
        : QObject(a_pControl), m_pControl(a_pControl), m_fShown(std::move(a_fShown)), m_fClose(std::move(a_fClose))
    {
        setObjectName(QLatin1String(kEscapeClosesName));
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        const QEvent::Type eType = a_pEvent->type();
        if (eType != QEvent::KeyPress && eType != QEvent::KeyRelease)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if (pKey->key() != Qt::Key_Escape)
            return false;
        if (eType == QEvent::KeyRelease) {
            if (!m_bTaken)
                return false;
            if (!pKey->isAutoRepeat()) {
                m_bTaken = false;
                if (!m_fShown())
                    deleteLater();
            }
            return true;
        }
        // Held down, the key repeats nothing.
        if (m_bTaken && pKey->isAutoRepeat())
            return true;
        m_bTaken = false;
        if (!m_fShown()) {
            deleteLater();
            return false;
        }
        auto* pTarget = qobject_cast<QWidget*>(a_pWatched);
        if (!pTarget || pTarget->window() != m_pControl->window()
            || (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_bTaken = true;
        m_fClose();
        return true;
    }

private:
    QWidget* const m_pControl;
    const std::function<bool()> m_fShown;
    const std::function<void()> m_fClose;
    // The press was taken: its release is too.
    bool m_bTaken = false;
};

} // namespace

void KSTabStop::closeOnEscape(QWidget* a_pControl, std::function<bool()> a_fShown, std::function<void()> a_fClose)
{
    if (!a_pControl)
        return;
    // Made again, so that it comes first among the application's filters.
    if (auto* pBefore = a_pControl->findChild<QObject*>(QLatin1String(kEscapeClosesName), Qt::FindDirectChildrenOnly))
        delete pBefore;
    new EscapeClosesHelp(a_pControl, std::move(a_fShown), std::move(a_fClose));
}

void KSTabStop::radioGroup(QButtonGroup* a_pGroup, bool a_bPlaces)
{
    if (a_pGroup)
        new RadioGroup(a_pGroup, a_bPlaces);
}

bool KSTabStop::toggleToolTip(QWidget* a_pControl)
{
    if (!a_pControl || a_pControl->toolTip().isEmpty())
        return false;
    if (isOwnToolTip(a_pControl)) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(a_pControl->mapToGlobal(QPoint(0, a_pControl->height())), a_pControl->toolTip(), a_pControl,
                       QRect(), a_pControl->toolTipDuration());
    QPointer<QWidget> pControl(a_pControl);
    closeOnEscape(
        a_pControl, [pControl] { return pControl && isOwnToolTip(pControl); }, [] { QToolTip::hideText(); });
    return true;
}

KSTabStop* KSTabStop::instance()
{
    // Interface thread only; lives as long as the program.
    static KSTabStop* s_pFilter = new KSTabStop;
    return s_pFilter;
}

void KSTabStop::add(QWidget* a_pControl)
{
    if (!a_pControl)
        return;
    a_pControl->setFocusPolicy(Qt::TabFocus);
    a_pControl->removeEventFilter(instance());
    a_pControl->installEventFilter(instance());
}

void KSTabStop::add(std::initializer_list<QWidget*> a_lControls)
{
    for (QWidget* pControl : a_lControls)
        add(pControl);
}

QWidget* KSTabStop::chain(QWidget* a_pAfter, std::initializer_list<QWidget*> a_lControls)
{
    QWidget* pPrevious = a_pAfter;
    for (QWidget* pControl : a_lControls) {
        if (!pControl)
            continue;
        if (pPrevious)
            QWidget::setTabOrder(pPrevious, pControl);
        pPrevious = pControl;
    }
    return pPrevious;
}

void KSTabStop::grid(const QList<QAbstractButton*>& a_lCells)
{
    if (a_lCells.isEmpty() || !a_lCells.first())
        return;
    KSAccessibility::useFactory(gridCellFactory);
    for (QAbstractButton* pCell : a_lCells) {
        if (!pCell)
            continue;
        pCell->setProperty(kGridCell, true);
        KSAccessibility::renewObject(pCell);
    }
    new TabGrid(a_lCells, a_lCells.first()->parentWidget());
}

bool KSTabStop::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    auto* pControl = qobject_cast<QWidget*>(a_pWatched);
    if (!pControl)
        return false;
    switch (a_pEvent->type()) {
    case QEvent::FocusIn:
        // A row's control brings its row into view.
        for (QWidget* pParent = pControl->parentWidget(); pParent; pParent = pParent->parentWidget()) {
            auto* pView = qobject_cast<QAbstractItemView*>(pParent);
            if (!pView)
                continue;
            const QModelIndex oIndex =
                pView->indexAt(pControl->mapTo(pView->viewport(), pControl->rect().center()));
            if (oIndex.isValid())
                pView->scrollTo(oIndex);
            break;
        }
        pControl->update();
        return false;
    case QEvent::FocusOut:
        // A tooltip the keys opened goes with the focus.
        if (isOwnToolTip(pControl))
            QToolTip::hideText();
        pControl->update();
        return false;
    case QEvent::KeyPress: {
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || pKey->isAutoRepeat())
            return false;
        const int nKey = pKey->key();
        const bool bReturn = nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
        if (qobject_cast<QCheckBox*>(pControl) || qobject_cast<QRadioButton*>(pControl))
            return false;
        if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
            if (!bReturn || !pButton->isEnabled())
                return false;
            pButton->click();
            return true;
        }
        if (!bReturn && nKey != Qt::Key_Space)
            return false;
        if (auto* pHelp = qobject_cast<KSHoverLabel*>(pControl)) {
            pHelp->toggleHelp();
            return true;
        }
        if (auto* pLabel = qobject_cast<VornClickableLabel*>(pControl)) {
            emit pLabel->clicked();
            return true;
        }
        // An information spot whose text is its tooltip: shown or hidden.
        return qobject_cast<QLabel*>(pControl) && toggleToolTip(pControl);
    }
    default:
        return false;
    }
}

} // namespace kestrane
