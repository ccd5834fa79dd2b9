#pragma once

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QStringList>

class QPixmap;

namespace kestrane {

class VornTransferController;
class VornTransferEntry;

// The transfer's entry tree as a read-only model of three columns (name and
// size, view, delete), and the edits of that tree: paths merged in at their
// place and entries removed. Every change is one model reset. The entries
// belong to the controller: the model's root only lists the top-level ones,
// and destroying the model releases none of them. A merge indexes the tree by
// path once and a row's parent is looked up in a table made once per change,
// so that a folder of 100,000 files goes in, and shows, in time proportional
// to its entries.
class VornTransferDetailModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    VornTransferDetailModel(VornTransferController& a_oController, QList<VornTransferEntry*>& a_rlEntries,
                            QObject* a_pParent = nullptr);
    ~VornTransferDetailModel() override;

    QModelIndex index(int a_nRow, int a_nColumn, const QModelIndex& a_oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& a_oIndex) const override;
    int rowCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    // The header is hidden: a reader's column names say what each holds.
    QVariant headerData(int a_nSection, Qt::Orientation a_eOrientation, int a_nRole = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& a_oIndex, int a_nRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& a_oIndex) const override;

    // The entry whose child a_pEntry is (the root for a top-level one), or
    // null when it is not in the tree.
    VornTransferEntry* parentOf(const VornTransferEntry* a_pEntry) const;
    // The row of a_pEntry, in column 0; invalid when it is not in the tree.
    QModelIndex indexOf(const VornTransferEntry* a_pEntry) const;
    void removeEntry(VornTransferEntry* a_pEntry);
    qint64 updateTransferFileSize(VornTransferEntry* a_pEntry);
    // Merges entries already identified (without children) into the tree at
    // their place; the tree takes them over. Nothing is looked up again: what
    // the entries were when identified is what the build will read.
    void addEntries(const QList<VornTransferEntry*>& a_lItems);
    // The same for paths identified now, each as a chosen path.
    void addEntries(const QStringList& a_lPaths);

    // The existing entries whose children the new paths would join (the
    // root for a new top-level row), in the paths' order, without changing
    // anything: the tree is indexed once, so the time grows with the paths
    // and the tree, not their product.
    QList<VornTransferEntry*> placesOf(const QStringList& a_lPaths) const;
    VornTransferEntry* root() const { return m_pRoot; }
    // What the eye (column 1) and the bin (column 2) of an entry's row do,
    // as a screen reader says it.
    static QString actionName(const VornTransferEntry* a_pEntry, int a_nColumn);

    static QPixmap* g_pFolderPix;

private:
    // Each entry's parent and row, made again after a change when first asked.
    void knowParents() const;
    mutable QHash<const VornTransferEntry*, QPair<VornTransferEntry*, int>> m_mParents;
    mutable bool m_bParentsKnown = false;

    VornTransferController& m_oController;
    QList<VornTransferEntry*>& m_rlEntries;
    VornTransferEntry* m_pRoot;
};

} // namespace kestrane
