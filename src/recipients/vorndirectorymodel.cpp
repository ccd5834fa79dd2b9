/*
 * Holds one page of directory contacts and, apart from it, copies of every contact ticked, matched
 * by address without regard to case, so ticks last from page to page. updateData swaps the page in
 * and marks each new entry from the kept copies; setSelected and selectAll change ticks through
 * setTicked, then emit dataChanged and selectionChanged. The groups model flattens the directory
 * map, in ascending key order, into one list of rows after a leading "no group" row, and names
 * each row after its directory.
 */
#include "vorndirectorymodel.h"

#include "widgets/ksutilities.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace kestrane {

namespace {

// Regular or italic group font at a base size of 13 pixels, scaled by
// KSUtilities::adjustSizeForCurrentDPI.
QFont groupFont(bool a_bItalic)
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setItalic(a_bItalic);
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));
    return oFont;
}

} // namespace

// --- page of contacts -------------------------------------------------------------

VornDirectoryModel::VornDirectoryModel(QObject* a_pParent) : QAbstractItemModel(a_pParent) {}

// The ticked list holds separate copies, so deleting both lists frees no entry twice.
VornDirectoryModel::~VornDirectoryModel()
{
    qDeleteAll(entries);
    qDeleteAll(ticked);
}

int VornDirectoryModel::tickOf(const VornDirectoryEntry* a_pEntry) const
{
    // A contact is its address: the same person found in two directories is
    // one recipient.
    for (int i = 0; i < ticked.size(); ++i) {
        if (ticked.at(i)->identifier.compare(a_pEntry->identifier, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The entry's own mark is always set, but the selection changes only when it must: a second tick
// of an address already held, or an untick of one not held, leaves it as it is. The copy is taken
// as the entry stands at the moment it is ticked.
void VornDirectoryModel::setTicked(VornDirectoryEntry* a_pEntry, bool a_bTicked)
{
    a_pEntry->selected = a_bTicked;
    const int nTick = tickOf(a_pEntry);
    if (a_bTicked && nTick < 0)
        ticked.append(new VornDirectoryEntry(*a_pEntry));
    else if (!a_bTicked && nTick >= 0)
        delete ticked.takeAt(nTick);
}

QModelIndex VornDirectoryModel::index(int a_nRow, int a_nColumn, const QModelIndex&) const
{
    if (a_nRow < 0 || a_nRow >= entries.size() || a_nColumn < 0)
        return QModelIndex();
    // The row's entry is kept as the index's internal pointer; the parent argument is ignored
    // because the list is flat.
    return createIndex(a_nRow, a_nColumn, entries.at(a_nRow));
}

QModelIndex VornDirectoryModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int VornDirectoryModel::rowCount(const QModelIndex& a_oParent) const
{
    // A flat list: only the root has rows.
    return a_oParent.isValid() ? 0 : entries.size();
}

int VornDirectoryModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant VornDirectoryModel::data(const QModelIndex& a_oIndex, int a_nRole) const
{
    if (!a_oIndex.isValid() || a_oIndex.row() >= entries.size())
        return QVariant();
    const VornDirectoryEntry* pEntry = entries.at(a_oIndex.row());
    if (a_nRole == Qt::AccessibleTextRole) {
        // What the row shows, for a screen reader: the names, then the address.
        const QString sNames = (pEntry->firstname + QLatin1Char(' ') + pEntry->lastname).trimmed();
        return sNames.isEmpty() ? pEntry->identifier : sNames + QStringLiteral(", ") + pEntry->identifier;
    }
    if (a_nRole != Qt::CheckStateRole)
        return QVariant();
    return pEntry->selected ? int(Qt::Checked) : int(Qt::Unchecked);
}

// True is returned for every role; only the check state role does anything.
bool VornDirectoryModel::setData(const QModelIndex& a_oIndex, const QVariant& a_oValue, int a_nRole)
{
    // Any state but unchecked ticks the contact.
    if (a_nRole == Qt::CheckStateRole)
        setSelected(a_oIndex, a_oValue.toInt() != Qt::Unchecked);
    return true;
}

void VornDirectoryModel::setSelected(const QModelIndex& a_oIndex, bool a_bSelect)
{
    if (!a_oIndex.isValid() || a_oIndex.row() >= entries.size())
        return;
    setTicked(entries.at(a_oIndex.row()), a_bSelect);
    // An empty role list tells views that any role of the row may have changed.
    Q_EMIT dataChanged(a_oIndex, a_oIndex, {});
    Q_EMIT selectionChanged();
}

Qt::ItemFlags VornDirectoryModel::flags(const QModelIndex& a_oIndex) const
{
    Qt::ItemFlags nFlags = QAbstractItemModel::flags(a_oIndex);
    if (a_oIndex.isValid())
        nFlags |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return nFlags;
}

// Each entry goes through setTicked, so ticking the page adds a copy for each address not yet
// held, and unticking removes the page's addresses from the selection.
void VornDirectoryModel::selectAll(bool a_bSelect)
{
    for (VornDirectoryEntry* pEntry : qAsConst(entries))
        setTicked(pEntry, a_bSelect);
    Q_EMIT dataChanged(index(0, 0), index(entries.size() - 1, 0), {});
    Q_EMIT selectionChanged();
}

void VornDirectoryModel::clearSelection()
{
    // The copies go first, so the selectAll that follows finds none to remove and only clears the
    // marks of the page shown; ticks made on other pages are dropped too.
    qDeleteAll(ticked);
    ticked.clear();
    selectAll(false);
}

int VornDirectoryModel::countSelected() const
{
    return ticked.size();
}

bool VornDirectoryModel::pageSelected() const
{
    // std::all_of is true for an empty range.
    return std::all_of(entries.cbegin(), entries.cend(), [](const VornDirectoryEntry* p) { return p->selected; });
}

QList<VornDirectoryEntry*> VornDirectoryModel::getSelection() const
{
    return ticked;
}

void VornDirectoryModel::updateData(QList<VornDirectoryEntry*> a_lEntries)
{
    beginResetModel();
    // The same entry may come back in the new page: delete only the others.
    for (VornDirectoryEntry* pEntry : qAsConst(entries)) {
        if (!a_lEntries.contains(pEntry))
            delete pEntry;
    }
    entries = std::move(a_lEntries);
    // A contact ticked on another page shows ticked here too; one that comes
    // ticked joins the selection.
    for (VornDirectoryEntry* pEntry : qAsConst(entries))
        setTicked(pEntry, pEntry->selected || tickOf(pEntry) >= 0);
    endResetModel();
}

VornDirectoryEntry* VornDirectoryModel::getEntry(const QModelIndex& a_oIndex)
{
    return entries.at(a_oIndex.row());
}

const VornDirectoryEntry* VornDirectoryModel::getEntry(const QModelIndex& a_oIndex) const
{
    return entries.at(a_oIndex.row());
}

// --- groups ---------------------------------------------------------------------------

VornDirectoryGroupsModel::VornDirectoryGroupsModel(const VornDirectories& a_mDirectories, QObject* a_pParent)
    : QAbstractItemModel(a_pParent), directories(&a_mDirectories)
{
    // Registers the group pointer type at run time under its qualified name.
    qRegisterMetaType<VornDirectoryGroup*>("kestrane::VornDirectoryGroup*");
}

// Row 1 is the first group of the lowest key; QMap walks keys in ascending order: personal 1, team
// 2, company 4. Example: with 2 personal and 3 team groups, row 4 gives n = 3, then 3 - 2 = 1, the
// team's second group, key 2.
VornDirectoryGroup* VornDirectoryGroupsModel::groupAt(int a_nRow, int* a_pKey) const
{
    if (a_nRow < 1)
        return nullptr;
    int n = a_nRow - 1;
    for (auto it = directories->cbegin(); it != directories->cend(); ++it) {
        const QList<VornDirectoryGroup*>& lGroups = it.value().second;
        if (n < lGroups.size()) {
            if (a_pKey)
                *a_pKey = it.key();
            return lGroups.at(n);
        }
        n -= lGroups.size();
    }
    return nullptr;
}

QModelIndex VornDirectoryGroupsModel::index(int a_nRow, int a_nColumn, const QModelIndex&) const
{
    if (a_nRow < 0 || a_nColumn < 0)
        return QModelIndex();
    // The "no group" row exists only when there is at least one group, and it carries a null
    // internal pointer.
    if (a_nRow == 0)
        return rowCount() > 0 ? createIndex(0, a_nColumn, nullptr) : QModelIndex();
    VornDirectoryGroup* pGroup = groupAt(a_nRow);
    return pGroup ? createIndex(a_nRow, a_nColumn, pGroup) : QModelIndex();
}

QModelIndex VornDirectoryGroupsModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int VornDirectoryGroupsModel::rowCount(const QModelIndex& a_oParent) const
{
    if (a_oParent.isValid())
        return 0;
    int nCount = 0;
    for (const auto& oDirectory : *directories)
        nCount += oDirectory.second.size();
    // One extra row for "no group"; with no groups at all the selector is empty.
    return nCount == 0 ? 0 : nCount + 1;
}

int VornDirectoryGroupsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant VornDirectoryGroupsModel::data(const QModelIndex& a_oIndex, int a_nRole) const
{
    const int nRow = a_oIndex.row();
    if (!a_oIndex.isValid() || nRow < 0)
        return QVariant();
    // The "no group" row is drawn in italic grey and gives no group under the user role.
    if (nRow == 0) {
        switch (a_nRole) {
        case Qt::DisplayRole:
            return tr("Aucun groupe");
        case Qt::FontRole:
            return groupFont(true);
        case Qt::ForegroundRole:
            return QColor(80, 80, 80);
        default:
            return QVariant();
        }
    }
    if (a_nRole == Qt::FontRole)
        return groupFont(false);
    int nKey = 0;
    VornDirectoryGroup* pGroup = groupAt(nRow, &nKey);
    if (!pGroup)
        return QVariant();
    // The group pointer itself, for the selector to read back.
    if (a_nRole == Qt::UserRole)
        return QVariant::fromValue(pGroup);
    if (a_nRole != Qt::DisplayRole)
        return QVariant();
    const QString& sLabel = pGroup->label;
    // Team groups take the team name from the map's team entry; a blank label becomes that team's
    // members group, so "" with team Alpha shows "Membres (Equipe Alpha)".
    if (nKey == DirectoryTeam) {
        const QString& sTeam = directories->value(DirectoryTeam).first;
        if (sLabel.trimmed().isEmpty())
            return tr("Membres (Equipe %1)").arg(sTeam);
        return sLabel + tr(" (Equipe %1)").arg(sTeam);
    }
    if (nKey == DirectoryPersonal)
        return sLabel + tr(" (Personnel)");
    // In the company directory, "_Sales" shows as "Equipe Sales (Société)".
    if (sLabel.startsWith(QLatin1Char('_')))
        return tr("Equipe ") + sLabel.mid(1) + tr(" (Société)");
    return sLabel + tr(" (Société)");
}

} // namespace kestrane
