#pragma once

#include <QStyledItemDelegate>

class QPixmap;

namespace kestrane {

class VornTransferEntry;

// Paints the view and delete icons of the contents tree and gives the cell
// under the mouse a transparent button: view opens the entry on the desktop,
// delete asks the screen to remove it.
class VornTransferDetailsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit VornTransferDetailsDelegate(QWidget* a_pParent = nullptr);
    ~VornTransferDetailsDelegate() override;

    void paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const override;
    QWidget* createEditor(QWidget* a_pParent, const QStyleOptionViewItem& a_oOption,
                          const QModelIndex& a_oIndex) const override;

    // What the view button opens for an entry.
    static QUrl viewUrlOf(const VornTransferEntry* a_pEntry);

Q_SIGNALS:
    void deleteEntry(kestrane::VornTransferEntry* pEntry) const;

private:
    QPixmap* m_pDeleteIcon;
    QPixmap* m_pViewIcon;
};

} // namespace kestrane
