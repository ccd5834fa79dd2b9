#include "vorndirectorydelegate.h"

#include "recipients/vorndirectorymodel.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksfocusring.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace kestrane {

namespace {

int s(float a_fLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(a_fLength));
}

} // namespace

// Set on a row's information spot: the row it tells of.
const char* const VornDirectoryDelegate::kInfoRow = "ksContactRow";

VornDirectoryDelegate::VornDirectoryDelegate(VornDirectoryModel& a_oModel, const VornDirectories& a_mDirectories,
                                             QWidget* a_pParent)
    : QStyledItemDelegate(a_pParent),
      model(a_oModel),
      m_oInfoPixmap(QPixmap(QStringLiteral(":/images/Resources/icon_infos_vorn.png"))
                        .scaled(s(21), s(21), Qt::KeepAspectRatio, Qt::SmoothTransformation)),
      directories(a_mDirectories)
{
}

void VornDirectoryDelegate::paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption,
                                  const QModelIndex& a_oIndex) const
{
    QStyleOptionViewItem oOption(a_oOption);
    const VornDirectoryEntry& oEntry = *model.getEntry(a_oIndex);
    const QRect oRow = a_oOption.rect;
    const int w = oRow.width();
    const int h = oRow.height();

    a_pPainter->save();
    a_pPainter->translate(oRow.topLeft());
    if (oEntry.selected) {
        if (oOption.features & QStyleOptionViewItem::Alternate) {
            a_pPainter->fillRect(QRect(0, 0, w - 1, h - 1), QColor(144, 255, 144, 64));
            oOption.features &= ~QStyleOptionViewItem::Alternate;
        } else {
            a_pPainter->fillRect(QRect(0, 0, w - 1, h - 1), QColor(192, 255, 192, 128));
        }
    }
    a_pPainter->restore();

    // The row Space would tick gets the focus ring's own frame below; the
    // style's faint dotted one would only blur it.
    const bool bCurrent = oOption.state & QStyle::State_HasFocus;
    oOption.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(a_pPainter, oOption, a_oIndex);

    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(s(13));
    a_pPainter->save();
    a_pPainter->translate(oRow.topLeft());
    a_pPainter->drawPixmap(QRect(w - s(25), int((h - s(21)) * 0.5), s(21), s(21)), m_oInfoPixmap);
    a_pPainter->setPen(QColor(0, 0, 0));

    const int x = s(24);
    const int nWidth = w - s(56);
    const int nHalf = h / 2;
    const QRect oTop(x, 0, nWidth, nHalf);
    const QRect oBottom(x, nHalf, nWidth, nHalf);
    const auto weight = [&](bool a_bBold) {
        oFont.setWeight(a_bBold ? QFont::Bold : QFont::Normal);
        a_pPainter->setFont(oFont);
    };
    // A line longer than the row ends with an ellipsis, never cut mid-letter.
    const auto draw = [&](const QRect& a_oRect, int a_nFlags, const QString& a_sText) {
        const QString sShown = a_pPainter->fontMetrics().elidedText(a_sText, Qt::ElideRight, a_oRect.width());
        QRect oDrawn;
        a_pPainter->drawText(a_oRect, a_nFlags, sShown, &oDrawn);
        return oDrawn.width();
    };
    const QList<QPair<QString, bool>> lLines = lines(oEntry);
    if (lLines.size() == 1) {
        weight(lLines[0].second);
        draw(QRect(x, 0, nWidth, h), Qt::AlignLeft | Qt::AlignVCenter, lLines[0].first);
    } else if (model.sortType == 0 || model.sortType == 1) {
        QString sPrimary = model.sortType == 0 ? oEntry.firstname : oEntry.lastname;
        const QString sSecondary = model.sortType == 0 ? oEntry.lastname : oEntry.firstname;
        if (!sPrimary.isEmpty() && !sSecondary.isEmpty())
            sPrimary += QLatin1Char(' ');
        weight(true);
        const int nUsed = sPrimary.isEmpty() ? 0 : draw(oTop, Qt::AlignLeft | Qt::AlignBottom, sPrimary);
        weight(false);
        if (nWidth - nUsed > 0)
            draw(QRect(x + nUsed, 0, nWidth - nUsed, nHalf), Qt::AlignLeft | Qt::AlignBottom, sSecondary);
        draw(oBottom, Qt::AlignLeft | Qt::AlignTop, oEntry.identifier);
    } else {
        weight(true);
        draw(oTop, Qt::AlignLeft | Qt::AlignBottom, lLines[0].first);
        weight(false);
        draw(oBottom, Qt::AlignLeft | Qt::AlignTop, lLines[1].first);
    }
    if (bCurrent) {
        // Drawn inside the row, clear of the check box, the texts and the
        // icon, and in the ring's colour: it stands out on a plain row as on
        // a ticked one.
        const int nFrame = qMax(2, s(2));
        const QColor oRing = KSFocusRing::colour();
        a_pPainter->fillRect(QRect(0, 0, w, nFrame), oRing);
        a_pPainter->fillRect(QRect(0, h - nFrame, w, nFrame), oRing);
        a_pPainter->fillRect(QRect(0, 0, nFrame, h), oRing);
        a_pPainter->fillRect(QRect(w - nFrame, 0, nFrame, h), oRing);
    }
    a_pPainter->restore();
}

QList<QPair<QString, bool>> VornDirectoryDelegate::lines(const VornDirectoryEntry& a_oEntry) const
{
    if (a_oEntry.firstname.isEmpty() && a_oEntry.lastname.isEmpty())
        return {{a_oEntry.identifier, model.sortType == 2}};
    if (model.sortType == 0 || model.sortType == 1) {
        const QString sPrimary = model.sortType == 0 ? a_oEntry.firstname : a_oEntry.lastname;
        const QString sSecondary = model.sortType == 0 ? a_oEntry.lastname : a_oEntry.firstname;
        return {{(sPrimary + QLatin1Char(' ') + sSecondary).trimmed(), true}, {a_oEntry.identifier, false}};
    }
    return {{a_oEntry.identifier, true}, {(a_oEntry.lastname + QLatin1Char(' ') + a_oEntry.firstname).trimmed(), false}};
}

int VornDirectoryDelegate::rowWidth(const VornDirectoryEntry& a_oEntry) const
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setPixelSize(s(13));
    int nWidest = 0;
    for (const auto& oLine : lines(a_oEntry)) {
        oFont.setWeight(oLine.second ? QFont::Bold : QFont::Normal);
        nWidest = qMax(nWidest, QFontMetrics(oFont).horizontalAdvance(oLine.first));
    }
    // The text starts after the check box and stops before the icon.
    return nWidest + s(56) + 2;
}

QSize VornDirectoryDelegate::sizeHint(const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const
{
    return QSize(QStyledItemDelegate::sizeHint(a_oOption, a_oIndex).width(), s(42));
}

QString VornDirectoryDelegate::toolTipText(const VornDirectoryEntry& a_oEntry) const
{
    QString sName = (a_oEntry.firstname + QLatin1Char(' ') + a_oEntry.lastname).trimmed();
    if (sName.isEmpty())
        sName = a_oEntry.identifier;
    else
        sName += QStringLiteral(" <") + a_oEntry.identifier + QLatin1Char('>');

    QString sGroups;
    for (int nValue : a_oEntry.groups) {
        for (int nKey : {int(DirectoryPersonal), int(DirectoryTeam), int(DirectoryCompany)}) {
            if (!directories.contains(nKey))
                continue;
            const VornDirectoryGroup* pFound = nullptr;
            for (const VornDirectoryGroup* pGroup : directories.value(nKey).second) {
                if (pGroup->value == nValue) {
                    pFound = pGroup;
                    break;
                }
            }
            if (!pFound)
                continue;
            const QString sSuffix = nKey == DirectoryPersonal ? tr(" (Annuaire personnel)")
                                    : nKey == DirectoryTeam   ? tr(" (Annuaire de mon équipe)")
                                                              : tr(" (Annuaire société)");
            sGroups += QStringLiteral("● %1%2").arg(pFound->label, sSuffix) + QLatin1Char('\n');
            break;
        }
    }
    if (!sGroups.isEmpty())
        sGroups.chop(1);

    const QString sPrivate =
        a_oEntry.isPersonalOnly()
            ? tr("Ce contact n'est présent que dans votre annuaire personnel.\nSi vous l'ajoutez, il sera indiqué "
                 "comme étant un contact privé par défaut.\n\n")
            : QString();
    return sName + QStringLiteral("\n\n") + sPrivate
           + (sGroups.isEmpty() ? tr("Ce contact ne fait partie d'aucun groupe")
                                : tr("Ce contact fait partie des groupes suivants :\n") + sGroups);
}

QWidget* VornDirectoryDelegate::createEditor(QWidget* a_pParent, const QStyleOptionViewItem& a_oOption,
                                             const QModelIndex& a_oIndex) const
{
    const int w = a_oOption.rect.width();
    const int h = a_oOption.rect.height();
    auto* pOverlay = new QWidget(a_pParent);
    pOverlay->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    pOverlay->setFocusPolicy(Qt::NoFocus);

    auto* pToggle = new QPushButton(pOverlay);
    pToggle->setObjectName(QStringLiteral("toggleContact"));
    pToggle->setFixedWidth(w - s(52));
    pToggle->setFixedHeight(h);
    pToggle->setFocusPolicy(Qt::NoFocus);
    pToggle->setFlat(true);
    pToggle->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    VornDirectoryEntry* pEntry = model.getEntry(a_oIndex);
    const QPersistentModelIndex oIndex(a_oIndex);
    VornDirectoryModel* pModel = &model;
    connect(pToggle, &QPushButton::clicked, this, [pEntry, oIndex, pModel] {
        // A page replaced since closes this overlay first (the model resets).
        if (!oIndex.isValid())
            return;
        pModel->setSelected(oIndex, !pEntry->selected);
    });

    auto* pInfo = new QLabel(pOverlay);
    // Before anything makes its accessible object: a reader finds it as a
    // button under its row's contact (VornDirectoryListView).
    pInfo->setProperty(kInfoRow, QVariant::fromValue(QPersistentModelIndex(a_oIndex)));
    pInfo->setObjectName(QStringLiteral("contactInfo"));
    // Reached with Tab from the list; Space or Return show its tooltip.
    kestrane::KSTabStop::add(pInfo);
    pInfo->setFixedSize(s(21), s(21));
    pInfo->move(w - s(41), int((h - s(21)) * 0.5));
    pInfo->setStyleSheet(QStringLiteral("QToolTip { color: white; background: rgb(0, 102, 160); border: 1px solid "
                                        "white; opacity: 255; font-size: 14px; }"));
    pInfo->setToolTipDuration(1000000);
    // Names and addresses come from the service: shown as text, never as
    // markup.
    const QString sTip = toolTipText(*pEntry);
    pInfo->setToolTip(QStringLiteral("<qt>") + sTip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                      + QStringLiteral("</qt>"));
    // A reader hears whom the spot tells of, then what it tells, as text.
    const QString sNames = (pEntry->firstname + QLatin1Char(' ') + pEntry->lastname).trimmed();
    pInfo->setAccessibleName(tr("Informations : %1").arg(sNames.isEmpty() ? pEntry->identifier : sNames));
    pInfo->setAccessibleDescription(sTip);
    return pOverlay;
}

} // namespace kestrane

namespace {

// The information spot open on a row, if any.
QLabel* infoOf(const VornDirectoryListView* a_pView, const QModelIndex& a_oIndex)
{
    QWidget* pOverlay = a_pView && a_oIndex.isValid() ? a_pView->indexWidget(a_oIndex) : nullptr;
    auto* pInfo = pOverlay ? pOverlay->findChild<QLabel*>(QStringLiteral("contactInfo")) : nullptr;
    return pInfo && !pInfo->isHidden() ? pInfo : nullptr;
}

// A row's information spot for a screen reader: as the help marks are, a
// button whose description is what it tells (its tooltip) and whose press
// shows or hides that, as Space and Return do. It stands under its row's
// contact, whose one child it is: the overlay that holds it on the screen
// is no part of the list a reader walks.
class ContactInfoObject : public QAccessibleWidget
{
public:
    explicit ContactInfoObject(QLabel* a_pInfo) : QAccessibleWidget(a_pInfo, QAccessible::Button) {}

    QAccessibleInterface* parent() const override
    {
        const QPersistentModelIndex oRow = widget()->property(kestrane::VornDirectoryDelegate::kInfoRow)
                                               .value<QPersistentModelIndex>();
        for (QWidget* pUp = widget()->parentWidget(); pUp; pUp = pUp->parentWidget()) {
            if (auto* pView = qobject_cast<VornDirectoryListView*>(pUp)) {
                QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(pView);
                if (pList && oRow.isValid() && oRow.model() == pView->model())
                    return pList->child(oRow.row());
                return pList;
            }
        }
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        QStringList lNames = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && !widget()->toolTip().isEmpty())
            lNames.prepend(pressAction());
        return lNames;
    }

    QString localizedActionDescription(const QString& a_sAction) const override
    {
        return a_sAction == pressAction() ? kestrane::VornDirectoryDelegate::tr("Afficher ou masquer les informations")
                                          : QAccessibleWidget::localizedActionDescription(a_sAction);
    }

    QStringList keyBindingsForAction(const QString& a_sAction) const override
    {
        return a_sAction == pressAction() ? QStringList{QStringLiteral("Space")}
                                          : QAccessibleWidget::keyBindingsForAction(a_sAction);
    }

    void doAction(const QString& a_sAction) override
    {
        if (a_sAction != pressAction()) {
            QAccessibleWidget::doAction(a_sAction);
            return;
        }
        if (widget()->isEnabled())
            kestrane::KSTabStop::toggleToolTip(widget());
    }
};

QAccessibleInterface* contactInfoFactory(const QString&, QObject* a_pObject)
{
    auto* pInfo = qobject_cast<QLabel*>(a_pObject);
    return pInfo && pInfo->property(kestrane::VornDirectoryDelegate::kInfoRow).isValid() ? new ContactInfoObject(pInfo)
                                                                                         : nullptr;
}

// A contact of the list for a screen reader: a check box named after the
// names and address its row shows, ticked as its box is. Its toggle ticks
// or unticks it, as Space does. The information spot open on its row is
// its child.
class ContactRowObject : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ContactRowObject(VornDirectoryListView* a_pView, const QModelIndex& a_oIndex) : m_pView(a_pView), m_oIndex(a_oIndex)
    {
    }

    bool isValid() const override { return m_pView && m_oIndex.isValid() && m_pView->model() == m_oIndex.model(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pView ? m_pView->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int a_nX, int a_nY) const override
    {
        QAccessibleInterface* pInfo = child(0);
        return pInfo && pInfo->rect().contains(a_nX, a_nY) ? pInfo : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pView); }
    QAccessibleInterface* child(int a_nIndex) const override
    {
        QLabel* pInfo = a_nIndex == 0 && isValid() ? infoOf(m_pView, m_oIndex) : nullptr;
        return pInfo ? QAccessible::queryAccessibleInterface(pInfo) : nullptr;
    }
    int childCount() const override { return child(0) ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* a_pChild) const override
    {
        return a_pChild && a_pChild == child(0) ? 0 : -1;
    }
    int row() const { return isValid() ? m_oIndex.row() : -1; }

    QString text(QAccessible::Text a_eText) const override
    {
        if (!isValid() || a_eText != QAccessible::Name)
            return QString();
        return m_oIndex.data(Qt::AccessibleTextRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect oRow = m_pView->visualRect(m_oIndex);
        return QRect(m_pView->viewport()->mapToGlobal(oRow.topLeft()), oRow.size());
    }

    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QAccessible::State state() const override
    {
        QAccessible::State oState;
        if (!isValid()) {
            oState.invalid = true;
            return oState;
        }
        oState.focusable = true;
        oState.checkable = true;
        oState.checked = m_oIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        oState.focused = m_pView->hasFocus() && m_pView->currentIndex() == m_oIndex;
        oState.disabled = !m_pView->isEnabled();
        oState.offscreen = !m_pView->viewport()->rect().intersects(m_pView->visualRect(m_oIndex));
        return oState;
    }

    void* interface_cast(QAccessible::InterfaceType a_eType) override
    {
        return a_eType == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && m_pView->isEnabled() ? QStringList{toggleAction()} : QStringList();
    }

    void doAction(const QString& a_sAction) override
    {
        if (a_sAction != toggleAction() || !isValid() || !m_pView->isEnabled())
            return;
        const bool bChecked = m_oIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        m_pView->model()->setData(m_oIndex, bChecked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    QStringList keyBindingsForAction(const QString& a_sAction) const override
    {
        return a_sAction == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList();
    }

private:
    QPointer<VornDirectoryListView> m_pView;
    QPersistentModelIndex m_oIndex;
};

// The list for a screen reader: its children are the contacts of the page,
// in their order, as Qt's own list tells them (the events of the view name
// a row by its number).
class ContactListObject : public QAccessibleWidget
{
public:
    explicit ContactListObject(VornDirectoryListView* a_pView) : QAccessibleWidget(a_pView, QAccessible::List) {}

    ~ContactListObject() override
    {
        for (QAccessible::Id nId : qAsConst(m_hRows))
            kestrane::KSAccessibility::dropObject(nId);
    }

    int childCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }

    QAccessibleInterface* child(int a_nRow) const override
    {
        if (a_nRow < 0 || a_nRow >= childCount())
            return nullptr;
        // A row's object lasts as long as its contact stays on that row; a
        // new page makes new ones.
        if (const QAccessible::Id nId = m_hRows.value(a_nRow)) {
            auto* pRow = static_cast<ContactRowObject*>(QAccessible::accessibleInterface(nId));
            if (pRow && pRow->row() == a_nRow)
                return pRow;
            kestrane::KSAccessibility::dropObject(nId);
        }
        auto* pRow = new ContactRowObject(view(), view()->model()->index(a_nRow, 0));
        m_hRows.insert(a_nRow, QAccessible::registerAccessibleInterface(pRow));
        return pRow;
    }

    int indexOfChild(const QAccessibleInterface* a_pChild) const override
    {
        for (auto it = m_hRows.cbegin(); it != m_hRows.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == a_pChild)
                return static_cast<const ContactRowObject*>(a_pChild)->row() == it.key() ? it.key() : -1;
        return -1;
    }

    QAccessibleInterface* childAt(int a_nX, int a_nY) const override
    {
        const QModelIndex oIndex = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(a_nX, a_nY)));
        return oIndex.isValid() ? child(oIndex.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return view()->hasFocus() && view()->currentIndex().isValid() ? child(view()->currentIndex().row())
                                                                       : nullptr;
    }

private:
    VornDirectoryListView* view() const { return static_cast<VornDirectoryListView*>(widget()); }

    mutable QHash<int, QAccessible::Id> m_hRows;
};

} // namespace

VornDirectoryListView::VornDirectoryListView(QWidget* a_pParent) : QListView(a_pParent)
{
    kestrane::KSAccessibility::useObjectFor<VornDirectoryListView, ContactListObject>();
    kestrane::KSAccessibility::useFactory(contactInfoFactory);
    setMouseTracking(true);
}

void VornDirectoryListView::dataChanged(const QModelIndex& a_oTopLeft, const QModelIndex& a_oBottomRight,
                                        const QVector<int>& a_lRoles)
{
    QListView::dataChanged(a_oTopLeft, a_oBottomRight, a_lRoles);
    // Qt tells a reader nothing of a box ticked in a list: each row whose
    // tick may have changed says so (a reader speaks it for the row it is
    // on).
    if (!QAccessible::isActive() || !a_oTopLeft.isValid() || !a_oBottomRight.isValid())
        return;
    for (int nRow = a_oTopLeft.row(); nRow <= a_oBottomRight.row(); ++nRow) {
        QAccessible::State oChanged;
        oChanged.checked = true;
        QAccessibleStateChangeEvent oEvent(this, oChanged);
        oEvent.setChild(nRow);
        QAccessible::updateAccessibility(&oEvent);
    }
}

void VornDirectoryListView::openOverlay(const QModelIndex& a_oIndex, bool a_bForce)
{
    if (a_oIndex == QModelIndex(m_oHovered))
        return;
    if (m_oHovered.isValid()) {
        QWidget* pOpen = indexWidget(m_oHovered);
        // The mouse passing by does not take away the spot the keys are on.
        if (!a_bForce && pOpen && pOpen->isAncestorOf(QApplication::focusWidget()))
            return;
        closePersistentEditor(m_oHovered);
    }
    m_oHovered = a_oIndex;
    if (!a_oIndex.isValid())
        return;
    openPersistentEditor(a_oIndex);
    QWidget* pOverlay = indexWidget(a_oIndex);
    if (!pOverlay)
        return;
    // The overlay edits nothing: the keys that the view's editors answer
    // (Escape, Return) go on past it, Escape to the dialog.
    pOverlay->removeEventFilter(itemDelegate());
    if (auto* pInfo = pOverlay->findChild<QWidget*>(QStringLiteral("contactInfo")))
        setTabOrder(this, pInfo);
}

void VornDirectoryListView::mouseMoveEvent(QMouseEvent* a_pEvent)
{
    if (model()) {
        const QPoint oPos = a_pEvent->pos();
        QModelIndex oIndex = indexAt(oPos);
        if (oPos.x() < int(kestrane::KSUtilities::adjustSizeForCurrentDPI(20.0f)))
            oIndex = QModelIndex();
        openOverlay(oIndex, false);
    }
    QListView::mouseMoveEvent(a_pEvent);
}

void VornDirectoryListView::leaveEvent(QEvent* a_pEvent)
{
    // The list keeps the overlay of its current row while the keys use it.
    openOverlay(hasFocus() ? currentIndex() : QModelIndex(), false);
    QWidget::leaveEvent(a_pEvent);
}

void VornDirectoryListView::focusInEvent(QFocusEvent* a_pEvent)
{
    // Qt tells the list's own focus once this returns: the contact the keys
    // are on is told after it, so that a reader who speaks the last focus
    // says the contact, not the list.
    m_bFocusComing = true;
    QListView::focusInEvent(a_pEvent);
    m_bFocusComing = false;
    if (a_pEvent->reason() != Qt::MouseFocusReason)
        openOverlay(currentIndex(), true);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                tellCurrent();
        },
        Qt::QueuedConnection);
}

void VornDirectoryListView::tellCurrent()
{
    if (!QAccessible::isActive() || !currentIndex().isValid())
        return;
    QAccessibleEvent oEvent(this, QAccessible::Focus);
    oEvent.setChild(currentIndex().row());
    QAccessible::updateAccessibility(&oEvent);
}

void VornDirectoryListView::keyPressEvent(QKeyEvent* a_pEvent)
{
    // Space ticks or unticks the current contact, as a click on its row
    // does; the overlay open on the row would keep the view's own handling
    // from reaching the box.
    const QModelIndex oCurrent = currentIndex();
    if ((a_pEvent->key() == Qt::Key_Space || a_pEvent->key() == Qt::Key_Select) && oCurrent.isValid() && model()
        && (a_pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!a_pEvent->isAutoRepeat()) {
            const bool bChecked = oCurrent.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model()->setData(oCurrent, bChecked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        a_pEvent->accept();
        return;
    }
    QListView::keyPressEvent(a_pEvent);
}

void VornDirectoryListView::currentChanged(const QModelIndex& a_oCurrent, const QModelIndex& a_oPrevious)
{
    // Not QListView's own, which tells a reader the new contact has the
    // focus whether the list has it or not, and before the list's own focus
    // as the focus comes to it: told here while the list has the focus.
    QAbstractItemView::currentChanged(a_oCurrent, a_oPrevious);
    if (!hasFocus())
        return;
    if (!m_bFocusComing)
        tellCurrent();
    openOverlay(a_oCurrent, true);
}
