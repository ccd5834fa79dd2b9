#pragma once

#include <QAbstractItemModel>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

namespace kestrane {

// The suggestions of the recipient input's completion pop-up. A suggestion
// is a contact ("Name <address>" or "<address>"), a plain address, or a
// directory group ("label[key]", key 1 personal, 2 team, 4 company).
// Roles: the user role gives the suggestion unchanged; the display and edit
// roles its readable form; CompletionRole the text matched and inserted.
class VornCompleterModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static const int CompletionRole = Qt::UserRole + 1;

    explicit VornCompleterModel(QObject* a_pParent = nullptr);

    void setDatas(QStringList a_lDatas);

    QModelIndex index(int a_nRow, int a_nColumn, const QModelIndex& a_oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& a_oIndex) const override;
    int rowCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_oIndex, int a_nRole = Qt::DisplayRole) const override;

    // The leading decimal number of a text (0 when there is none).
    static int leadingNumber(const QString& a_sText);

private:
    QStringList suggestions;
};

// Draws a suggestion with a contact or group icon.
class VornCompleterDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit VornCompleterDelegate(QObject* a_pParent = nullptr);

    void paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const override;
    QSize sizeHint(const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const override;

    // The text a row shows.
    static QString rowText(const QModelIndex& a_oIndex);
    static bool isContactRow(const QModelIndex& a_oIndex);

private:
    QPixmap m_oContactPixmap;
    QPixmap m_oGroupPixmap;
};

} // namespace kestrane
