/*
 * The cell's text holds only the day, in the system's short format. Sorting compares the stored
 * date-times when both items are of this class, and otherwise uses QTableWidgetItem's own
 * ordering.
 */
#include "vorntablewidgetdateitem.h"

#include <QLocale>

VornTableWidgetDateItem::VornTableWidgetDateItem(const QDateTime& a_oDateTime)
    : QTableWidgetItem(QLocale::system().toString(a_oDateTime.date(), QLocale::ShortFormat), Type)
    , m_oDateTime(a_oDateTime)
{
}

bool VornTableWidgetDateItem::operator<(const QTableWidgetItem& a_oOther) const
{
    if (const auto* poOther = dynamic_cast<const VornTableWidgetDateItem*>(&a_oOther))
        return m_oDateTime < poOther->m_oDateTime;
    return QTableWidgetItem::operator<(a_oOther);
}
