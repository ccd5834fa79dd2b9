#include "vorntransferdetailstreeview.h"

#include <QKeyEvent>
#include <QMouseEvent>

VornTransferDetailsTreeView::VornTransferDetailsTreeView(QWidget* a_pParent) : QTreeView(a_pParent)
{
    setMouseTracking(true);
}

void VornTransferDetailsTreeView::mouseMoveEvent(QMouseEvent* a_pEvent)
{
    if (model()) {
        const QModelIndex oIndex = indexAt(a_pEvent->pos());
        if (oIndex != m_oHovered) {
            if (m_oHovered.isValid())
                closePersistentEditor(m_oHovered);
            if (oIndex.isValid() && (oIndex.column() == 1 || oIndex.column() == 2))
                openPersistentEditor(oIndex);
            m_oHovered = oIndex;
        }
    }
    QTreeView::mouseMoveEvent(a_pEvent);
}

void VornTransferDetailsTreeView::leaveEvent(QEvent* a_pEvent)
{
    if (m_oHovered.isValid())
        closePersistentEditor(m_oHovered);
    m_oHovered = QPersistentModelIndex();
    QWidget::leaveEvent(a_pEvent);
}

void VornTransferDetailsTreeView::keyPressEvent(QKeyEvent* a_pEvent)
{
    const QModelIndex oCurrent = currentIndex();
    if ((a_pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && oCurrent.isValid()) {
        switch (a_pEvent->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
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
