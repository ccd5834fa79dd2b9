#pragma once

#include "recipients/vorndirectoryentry.h"

#include <QAbstractItemModel>

namespace kestrane {

// One page of directory contacts, each checkable. The model owns the entries
// of its page. Rows carry no text to show: the list's delegate draws them; a
// screen reader is given their names and address. The ticks outlive the
// page: a contact ticked on one page is still ticked when it shows again,
// and the selection holds the contacts ticked on every page.
class VornDirectoryModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit VornDirectoryModel(QObject* a_pParent = nullptr);
    ~VornDirectoryModel() override;

    QModelIndex index(int a_nRow, int a_nColumn, const QModelIndex& a_oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& a_oIndex) const override;
    int rowCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_oIndex, int a_nRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& a_oIndex, const QVariant& a_oValue, int a_nRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& a_oIndex) const override;

    // Ticks or unticks the contact of a row, as its box does.
    void setSelected(const QModelIndex& a_oIndex, bool a_bSelect);
    // Ticks or unticks every contact of the page.
    void selectAll(bool a_bSelect);
    // Unticks every contact, on every page.
    void clearSelection();
    // The contacts ticked, on every page.
    int countSelected() const;
    // Whether every contact of the page is ticked (an empty page is).
    bool pageSelected() const;
    // The contacts ticked, on every page, in the order they were ticked; the
    // model keeps them.
    QList<VornDirectoryEntry*> getSelection() const;
    // Replaces the page: the old entries are deleted, the new ones adopted.
    void updateData(QList<VornDirectoryEntry*> a_lEntries);
    // The entry of a row of this model; no check.
    VornDirectoryEntry* getEntry(const QModelIndex& a_oIndex);
    const VornDirectoryEntry* getEntry(const QModelIndex& a_oIndex) const;

    // Sort key of the page: 0 first name, 1 last name, 2 e-mail address.
    int sortType = 0;

Q_SIGNALS:
    void selectionChanged();

private:
    // The contact's place in the selection, -1 when not ticked.
    int tickOf(const VornDirectoryEntry* a_pEntry) const;
    void setTicked(VornDirectoryEntry* a_pEntry, bool a_bTicked);

    QList<VornDirectoryEntry*> entries;
    // Copies of the entries ticked, which outlive their page.
    QList<VornDirectoryEntry*> ticked;
};

// The groups of every directory, for the group selector: row 0 is "no
// group", then each directory's groups (personal, team, company). The map
// belongs to the caller and must outlive the model.
class VornDirectoryGroupsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    VornDirectoryGroupsModel(const VornDirectories& a_mDirectories, QObject* a_pParent = nullptr);

    QModelIndex index(int a_nRow, int a_nColumn, const QModelIndex& a_oParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& a_oIndex) const override;
    int rowCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& a_oParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& a_oIndex, int a_nRole = Qt::DisplayRole) const override;

    // The group of a row (> 0) and its directory key; null beyond the groups.
    VornDirectoryGroup* groupAt(int a_nRow, int* a_pKey = nullptr) const;

private:
    const VornDirectories* directories;
};

} // namespace kestrane
