/*
 * Paints the view and delete cells as centred icons and hands the tree a flat, transparent push
 * button for those cells: view opens the entry's file on the desktop, and delete emits
 * deleteEntry. The two pixmaps are scaled once for the current DPI in the constructor, and the
 * delegate deletes them. Each button keeps a persistent index rather than the entry pointer. It
 * reads the entry from the model only when clicked, so a button whose row has gone does nothing.
 */
#include "vorntransferdetailsdelegate.h"

#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksutilities.h"

#include <QFileInfo>
#include <QPainter>
#include <QPushButton>

namespace kestrane {

namespace {
// Returns a new heap pixmap that the caller must delete. The aspect ratio is ignored, so the 24 by
// 16 eye is stretched to exactly that DPI-adjusted box.
QPixmap* scaledIcon(const QString& a_sPath, int a_nWidth, int a_nHeight)
{
    return new QPixmap(QPixmap(a_sPath).scaled(int(KSUtilities::adjustSizeForCurrentDPI(float(a_nWidth))),
                                               int(KSUtilities::adjustSizeForCurrentDPI(float(a_nHeight))),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
} // namespace

VornTransferDetailsDelegate::VornTransferDetailsDelegate(QWidget* a_pParent)
    : QStyledItemDelegate(a_pParent),
      m_pDeleteIcon(scaledIcon(QStringLiteral(":/images/Resources/btn_supprimer.png"), 16, 16)),
      m_pViewIcon(scaledIcon(QStringLiteral(":/images/Resources/eye.png"), 24, 16))
{
}

VornTransferDetailsDelegate::~VornTransferDetailsDelegate()
{
    delete m_pDeleteIcon;
    delete m_pViewIcon;
}

void VornTransferDetailsDelegate::paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption,
                                        const QModelIndex& a_oIndex) const
{
    // Column 1 is view and column 2 is delete; any other column goes to the base delegate's
    // ordinary painting.
    const QPixmap* pIcon = a_oIndex.column() == 1 ? m_pViewIcon : a_oIndex.column() == 2 ? m_pDeleteIcon : nullptr;
    if (!pIcon) {
        QStyledItemDelegate::paint(a_pPainter, a_oOption, a_oIndex);
        return;
    }
    const QRect& oCell = a_oOption.rect;
    // Centres the icon in the cell. For example, a 40-pixel-wide cell with a 16-pixel icon draws
    // it at left + 12. A cell narrower than the icon gives a negative offset, and the icon spills
    // over both edges.
    a_pPainter->drawPixmap(oCell.left() + (oCell.width() - pIcon->width()) / 2,
                           oCell.top() + (oCell.height() - pIcon->height()) / 2, *pIcon);
    // The translucent white (alpha 48 of 255) is laid over the icon already drawn, so hovering
    // lightens both the cell and the icon.
    if (a_oOption.state & QStyle::State_MouseOver)
        a_pPainter->fillRect(oCell, QColor(255, 255, 255, 48));
}

QUrl VornTransferDetailsDelegate::viewUrlOf(const VornTransferEntry* a_pEntry)
{
    // A relative path is made absolute against the process's current directory before it becomes a
    // file URL.
    return QUrl::fromLocalFile(QFileInfo(a_pEntry->m_sPath).absoluteFilePath());
}

QWidget* VornTransferDetailsDelegate::createEditor(QWidget* a_pParent, const QStyleOptionViewItem&,
                                                   const QModelIndex& a_oIndex) const
{
    // Only columns 1 and 2 get a button, the same columns the tree view opens persistent editors
    // on.
    if (!a_oIndex.isValid() || (a_oIndex.column() != 1 && a_oIndex.column() != 2))
        return nullptr;
    // The internal pointer is the entry itself, so a cell without one has nothing for the button
    // to act on.
    if (!a_oIndex.internalPointer())
        return nullptr;
    // The entry is looked up at the click: a change of the tree in between
    // may have released the one under the mouse when the button was made.
    const QPersistentModelIndex oIndex(a_oIndex);
    auto entryOf = [oIndex]() {
        return oIndex.isValid() ? static_cast<VornTransferEntry*>(oIndex.internalPointer()) : nullptr;
    };
    auto* pButton = new QPushButton(a_pParent);
    pButton->setFlat(true);
    pButton->setStyleSheet(QStringLiteral("background-color: transparent"));
    pButton->setCursor(Qt::PointingHandCursor);
    // The mouse's own: the keyboard opens and removes from the list itself,
    // and a button that comes and goes with the mouse would move the Tab stops.
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setObjectName(a_oIndex.column() == 1 ? QStringLiteral("viewButton") : QStringLiteral("deleteButton"));
    // The button takes its screen-reader name from the model's accessible text for the cell.
    pButton->setAccessibleName(a_oIndex.data(Qt::AccessibleTextRole).toString());
    if (a_oIndex.column() == 1)
        connect(pButton, &QPushButton::clicked, pButton, [entryOf] {
            if (VornTransferEntry* pEntry = entryOf())
                VornTransferUrl::open(viewUrlOf(pEntry));
        });
    else
        connect(pButton, &QPushButton::clicked, this, [this, entryOf] {
            if (VornTransferEntry* pEntry = entryOf())
                emit deleteEntry(pEntry);
        });
    return pButton;
}

} // namespace kestrane
