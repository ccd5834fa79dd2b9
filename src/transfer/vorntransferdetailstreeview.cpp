#include "vorntransferdetailstreeview.h"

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
