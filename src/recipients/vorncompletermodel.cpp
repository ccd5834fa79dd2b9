/*
 * Offers recipient suggestions to a completer from a flat list of raw strings, which setDatas
 * replaces all at once. data() works out each role's text by parsing each string as either "Name
 * <address>" or "label[key]". The delegate paints every row with a contact or group icon and the
 * text from rowText. The model's accessible role also calls rowText, so the model and the delegate
 * each depend on the other.
 */
#include "vorncompletermodel.h"

#include "signin/vornprinterlogin.h"
#include "widgets/ksutilities.h"

#include <QPainter>

namespace kestrane {

namespace {

// Scales a length to the current DPI and truncates it to int; all the delegate's geometry goes
// through this.
int s(float a_fLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(a_fLength));
}

// The positions of a pair of marks when the opening one comes first.
bool between(const QString& a_sText, QChar a_cOpen, QChar a_cClose, int& a_nOpen, int& a_nClose)
{
    // Only the first occurrence of each mark counts: in "a>b<c>" the '>' at 1 comes before the '<'
    // at 3, so the result is false.
    a_nOpen = a_sText.indexOf(a_cOpen);
    a_nClose = a_sText.indexOf(a_cClose);
    return a_nOpen >= 0 && a_nClose >= 0 && a_nOpen < a_nClose;
}

// Keys other than 1, 2 and 4 (for example 3 or 0) give an empty suffix.
QString directorySuffix(int a_nKey)
{
    switch (a_nKey) {
    case 4:
        return VornCompleterModel::tr(" (Annuaire de la société)");
    case 2:
        return VornCompleterModel::tr(" (Annuaire de l'équipe)");
    case 1:
        return VornCompleterModel::tr(" (Annuaire personnel)");
    default:
        return QString();
    }
}

} // namespace

// --- model -------------------------------------------------------------------------

VornCompleterModel::VornCompleterModel(QObject* a_pParent) : QAbstractItemModel(a_pParent) {}

void VornCompleterModel::setDatas(QStringList a_lDatas)
{
    // The reset makes views and the completer drop every old index before the list changes.
    beginResetModel();
    suggestions = std::move(a_lDatas);
    endResetModel();
}

QModelIndex VornCompleterModel::index(int a_nRow, int a_nColumn, const QModelIndex&) const
{
    // The row is not checked here; data() does the range check.
    return createIndex(a_nRow, a_nColumn);
}

QModelIndex VornCompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int VornCompleterModel::rowCount(const QModelIndex& a_oParent) const
{
    // Only the invisible root has children, which keeps the list flat.
    return a_oParent.isValid() ? 0 : suggestions.size();
}

int VornCompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

int VornCompleterModel::leadingNumber(const QString& a_sText)
{
    int nValue = 0;
    for (const QChar c : a_sText) {
        // Stops at the first non-digit. Once the value passes 100000000 the loop stops, so the
        // result stays at or below 1000000009, within int. "12]x" gives 12; "abc" gives 0.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || nValue > 100000000)
            break;
        nValue = nValue * 10 + (c.unicode() - '0');
    }
    return nValue;
}

QVariant VornCompleterModel::data(const QModelIndex& a_oIndex, int a_nRole) const
{
    if (!a_oIndex.isValid() || a_oIndex.row() < 0 || a_oIndex.row() >= suggestions.size())
        return QVariant();
    const QString& sText = suggestions.at(a_oIndex.row());
    // The user role bypasses all parsing.
    if (a_nRole == Qt::UserRole)
        return sText;
    if (a_nRole == Qt::AccessibleTextRole) {
        // What the row shows, as a reader says it: a contact's name, then
        // its address without the marks around it.
        const QString sShown = VornCompleterDelegate::rowText(a_oIndex);
        int nOpen = 0;
        int nClose = 0;
        if (!between(sShown, QLatin1Char('<'), QLatin1Char('>'), nOpen, nClose))
            return sShown.trimmed();
        const QString sName = sShown.left(nOpen).trimmed();
        const QString sAddress = sShown.mid(nOpen + 1, nClose - nOpen - 1).trimmed();
        return sName.isEmpty() ? sAddress : sName + QStringLiteral(", ") + sAddress;
    }
    if (a_nRole != Qt::DisplayRole && a_nRole != Qt::EditRole && a_nRole != CompletionRole)
        return QVariant();
    int nOpen = 0;
    int nClose = 0;
    // The address form is checked before the group form: display, edit and completion all give
    // only the address.
    if (between(sText, QLatin1Char('<'), QLatin1Char('>'), nOpen, nClose))
        return sText.mid(nOpen + 1, nClose - nOpen - 1).trimmed();
    // For "Sales[2]", completion gives "Sales" while display gives "Sales (Annuaire de l'équipe)".
    if (between(sText, QLatin1Char('['), QLatin1Char(']'), nOpen, nClose)) {
        const QString sLabel = sText.left(nOpen);
        if (a_nRole == CompletionRole)
            return sLabel.trimmed();
        return (sLabel + directorySuffix(leadingNumber(sText.mid(nOpen + 1, nClose - nOpen - 1)))).trimmed();
    }
    return sText.trimmed();
}

// --- delegate ------------------------------------------------------------------------

VornCompleterDelegate::VornCompleterDelegate(QObject* a_pParent)
    : QStyledItemDelegate(a_pParent),
      m_oContactPixmap(QPixmap(QStringLiteral(":/images/Resources/single_user.png"))
                           .scaled(s(24), s(24), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
      m_oGroupPixmap(QPixmap(QStringLiteral(":/images/Resources/group_user.png"))
                         .scaled(s(24), s(24), Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
{
}

bool VornCompleterDelegate::isContactRow(const QModelIndex& a_oIndex)
{
    // The display form is the address alone for "Name <address>". A group's display form is not a
    // valid email, so it gets the group icon.
    return VornPrinterLogin::isValidEmail(a_oIndex.data(Qt::DisplayRole).toString());
}

QString VornCompleterDelegate::rowText(const QModelIndex& a_oIndex)
{
    const QString sRaw = a_oIndex.data(Qt::UserRole).toString();
    if (isContactRow(a_oIndex))
        return sRaw;
    int nOpen = 0;
    int nClose = 0;
    if (!between(sRaw, QLatin1Char('['), QLatin1Char(']'), nOpen, nClose))
        return sRaw;
    const int nKey = VornCompleterModel::leadingNumber(sRaw.mid(nOpen + 1, nClose - nOpen - 1));
    const QString sLabel = sRaw.left(nOpen);
    // "_Nord[2]" shows as "Membres de l'équipe : Nord"; the key is ignored here.
    if (sLabel.startsWith(QLatin1Char('_')))
        return VornCompleterModel::tr("Membres de l'équipe : %1").arg(sLabel.mid(1));
    if (sLabel.trimmed().isEmpty())
        return VornCompleterModel::tr("Membres de mon équipe");
    const QString sSuffix = directorySuffix(nKey);
    // A key with no suffix, as in "Sales[3]", shows the raw text with its brackets.
    return sSuffix.isEmpty() ? sRaw : sLabel + sSuffix;
}

void VornCompleterDelegate::paint(QPainter* a_pPainter, const QStyleOptionViewItem& a_oOption,
                                  const QModelIndex& a_oIndex) const
{
    const QRect oRow = a_oOption.rect;
    // The suggestion that Return would take, moved to with the arrows, is
    // marked as plainly as the one under the mouse.
    if (a_oOption.state & QStyle::State_Selected) {
        // The selection is filled first and the hover tint is painted over it, so a row that is
        // both selected and hovered shows both.
        a_pPainter->fillRect(oRow, QColor(0xe9, 0xe8, 0xe8));
        a_pPainter->fillRect(QRect(oRow.left(), oRow.top(), s(3), oRow.height()), QColor(41, 162, 226));
    }
    if (a_oOption.state & QStyle::State_MouseOver)
        a_pPainter->fillRect(oRow, QColor(144, 255, 144, 64));
    const int nIcon = s(24);
    // The icon stands in the margin left of the text.
    const QRect oIcon(oRow.left() + s(6), oRow.top() + (oRow.height() - nIcon) / 2, nIcon, nIcon);
    a_pPainter->drawPixmap(oIcon, isContactRow(a_oIndex) ? m_oContactPixmap : m_oGroupPixmap);
    a_pPainter->save();
    a_pPainter->setPen(QColor(0, 0, 0));
    // The text starts at absolute x s(36) (6 margin + 24 icon + 6 gap), not offset from the row's
    // left. save/restore keeps the pen change local.
    const QRect oText(s(36), oRow.top(), oRow.right() - s(36) + 1, oRow.height());
    a_pPainter->drawText(oText, Qt::AlignLeft | Qt::AlignVCenter, rowText(a_oIndex));
    a_pPainter->restore();
}

QSize VornCompleterDelegate::sizeHint(const QStyleOptionViewItem& a_oOption, const QModelIndex& a_oIndex) const
{
    // Keeps the base width and fixes the height, so every row is equally tall.
    return QSize(QStyledItemDelegate::sizeHint(a_oOption, a_oIndex).width(), s(32));
}

} // namespace kestrane
