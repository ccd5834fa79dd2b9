/*
 * Keeps a live button only on the view or delete cell under the mouse. It remembers that cell in
 * m_oHovered, swaps the persistent editor as the pointer moves and closes it when the pointer
 * leaves the widget. Return, Enter and Delete pressed without modifiers emit requests for column 0
 * of the current row. currentChanged forces the current row to be the selected one, and
 * drawBranches draws a white arrow over selected folder rows.
 */
#include "vorntransferdetailstreeview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

VornTransferDetailsTreeView::VornTransferDetailsTreeView(QWidget* a_pParent) : QTreeView(a_pParent)
{
    // Without mouse tracking, move events arrive only while a button is held, and hovering would
    // never open a button.
    setMouseTracking(true);
}

void VornTransferDetailsTreeView::mouseMoveEvent(QMouseEvent* a_pEvent)
{
    if (model()) {
        const QModelIndex oIndex = indexAt(a_pEvent->pos());
        // Acting only on a change of cell keeps the editor from being closed and reopened on every
        // move inside one cell.
        if (oIndex != m_oHovered) {
            if (m_oHovered.isValid())
                closePersistentEditor(m_oHovered);
            if (oIndex.isValid() && (oIndex.column() == 1 || oIndex.column() == 2))
                openPersistentEditor(oIndex);
            // The hovered index is stored even when it is invalid or in another column, so the
            // next move can compare against it.
            m_oHovered = oIndex;
        }
    }
    // The base class still sees every move for its own hover and drag handling.
    QTreeView::mouseMoveEvent(a_pEvent);
}

void VornTransferDetailsTreeView::leaveEvent(QEvent* a_pEvent)
{
    if (m_oHovered.isValid())
        closePersistentEditor(m_oHovered);
    // Clearing the index means re-entering the same cell counts as a change and opens a button
    // again.
    m_oHovered = QPersistentModelIndex();
    QWidget::leaveEvent(a_pEvent);
}

void VornTransferDetailsTreeView::keyPressEvent(QKeyEvent* a_pEvent)
{
    const QModelIndex oCurrent = currentIndex();
    // The keypad flag is masked out so the keypad's Enter counts; any other modifier, such as
    // Shift or Ctrl, leaves the key to the base class.
    if ((a_pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && oCurrent.isValid()) {
        switch (a_pEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An auto-repeated key is still accepted and swallowed, so holding Return or Delete
            // fires one request and nothing reaches the base class.
            a_pEvent->accept();
            if (!a_pEvent->isAutoRepeat())
                emit openRequested(oCurrent.siblingAtColumn(0));
            return;
        case Qt::Key_Delete:
            a_pEvent->accept();
            if (!a_pEvent->isAutoRepeat())
                emit removeRequested(oCurrent.siblingAtColumn(0));
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(a_pEvent);
}

void VornTransferDetailsTreeView::currentChanged(const QModelIndex& a_oCurrent, const QModelIndex& a_oPrevious)
{
    QTreeView::currentChanged(a_oCurrent, a_oPrevious);
    // The row the keyboard is on is the chosen one, also when the view made
    // it current without choosing it (on taking the focus, after a change).
    if (a_oCurrent.isValid() && selectionModel() &&
        !selectionModel()->isRowSelected(a_oCurrent.row(), a_oCurrent.parent()))
        selectionModel()->select(a_oCurrent, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void VornTransferDetailsTreeView::drawBranches(QPainter* a_pPainter, const QRect& a_oRect,
                                               const QModelIndex& a_oIndex) const
{
    QTreeView::drawBranches(a_pPainter, a_oRect, a_oIndex);
    // On the chosen row's ground the style's arrow does not show: a folder
    // there gets a white one, pointing down when open.
    if (!selectionModel() || !selectionModel()->isSelected(a_oIndex) || !model()->hasChildren(a_oIndex))
        return;
    // The arrow sits in the last indentation-wide strip of the branch area. For example, with the
    // rectangle's right edge at 59 and an indentation of 20, the strip spans x 40 to 60.
    const QRectF oCell(a_oRect.right() + 1 - indentation(), a_oRect.top(), indentation(), a_oRect.height());
    const QPointF oCentre = oCell.center();
    const qreal fHalf = 4.0;
    QPolygonF oArrow;
    // Expanded: a triangle 8 wide pointing down. Collapsed: 8 tall pointing right. Both are
    // centred on the strip.
    if (isExpanded(a_oIndex))
        oArrow << oCentre + QPointF(-fHalf, -fHalf / 2) << oCentre + QPointF(fHalf, -fHalf / 2)
               << oCentre + QPointF(0, fHalf / 2 + 1);
    else
        oArrow << oCentre + QPointF(-fHalf / 2, -fHalf) << oCentre + QPointF(-fHalf / 2, fHalf)
               << oCentre + QPointF(fHalf / 2 + 1, 0);
    // Saving and restoring keeps the antialiasing, empty pen and white brush away from later
    // painting of the row.
    a_pPainter->save();
    a_pPainter->setRenderHint(QPainter::Antialiasing);
    a_pPainter->setPen(Qt::NoPen);
    a_pPainter->setBrush(Qt::white);
    a_pPainter->drawPolygon(oArrow);
    a_pPainter->restore();
}
