#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

// The contents tree: only the view or delete cell under the mouse carries a
// live button (a persistent editor); every other row shows painted icons.
// From the keyboard the tree is one Tab stop whose current row is always the
// chosen one: the arrows move it, Return or Enter asks to open it and Delete
// to remove it.
class VornTransferDetailsTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit VornTransferDetailsTreeView(QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void openRequested(const QModelIndex& a_oIndex);
    void removeRequested(const QModelIndex& a_oIndex);

protected:
    void mouseMoveEvent(QMouseEvent* a_pEvent) override;
    void leaveEvent(QEvent* a_pEvent) override;
    void keyPressEvent(QKeyEvent* a_pEvent) override;
    void currentChanged(const QModelIndex& a_oCurrent, const QModelIndex& a_oPrevious) override;
    void drawBranches(QPainter* a_pPainter, const QRect& a_oRect, const QModelIndex& a_oIndex) const override;

private:
    QPersistentModelIndex m_oHovered;
};
