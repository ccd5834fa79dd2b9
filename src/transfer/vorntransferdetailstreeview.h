#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

// The contents tree: only the view or delete cell under the mouse carries a
// live button (a persistent editor); every other row shows painted icons.
class VornTransferDetailsTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit VornTransferDetailsTreeView(QWidget* a_pParent = nullptr);

protected:
    void mouseMoveEvent(QMouseEvent* a_pEvent) override;
    void leaveEvent(QEvent* a_pEvent) override;

private:
    QPersistentModelIndex m_oHovered;
};
