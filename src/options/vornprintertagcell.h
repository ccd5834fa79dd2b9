#pragma once

#include <QWidget>

#include <memory>

class QListWidgetItem;

namespace Ui {
class tagCell;
}

namespace kestrane {

// One row of the keywords list: the keyword and its "Supprimer" link.
class VornPrinterTagCell : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterTagCell(const QString& a_sTag);
    ~VornPrinterTagCell() override;

    void setWidgetItem(QListWidgetItem* a_pItem) { m_pItem = a_pItem; }
    QListWidgetItem* widgetItem() const { return m_pItem; }
    QString getTag() const { return m_sTag; }
    // The row's "Supprimer" link.
    QWidget* deleteButton() const;

Q_SIGNALS:
    void deleteTag(kestrane::VornPrinterTagCell* a_pCell);

public Q_SLOTS:
    void deleteThisTag();

private:
    std::unique_ptr<Ui::tagCell> m_pUi;
    QString m_sTag;
    QListWidgetItem* m_pItem = nullptr;
};

} // namespace kestrane
