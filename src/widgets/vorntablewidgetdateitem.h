#pragma once

#include <QDateTime>
#include <QTableWidgetItem>

// A table cell that shows the date in the system's short format and sorts by
// the full date-time, so items of the same day sort by their hour.
class VornTableWidgetDateItem : public QTableWidgetItem
{
public:
    explicit VornTableWidgetDateItem(const QDateTime& a_oDateTime);

    bool operator<(const QTableWidgetItem& a_oOther) const override;

private:
    QDateTime m_oDateTime;
};
