/*
 * One keyword row. Its delete button makes the cell emit deleteTag with itself, and the owner,
 * which must call setWidgetItem first, uses widgetItem to remove the row.
 */
#include "vornprintertagcell.h"
#include "ui_vornprintertagcell.h"

#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

namespace kestrane {

VornPrinterTagCell::VornPrinterTagCell(const QString& a_sTag) : QWidget(nullptr), m_pUi(new Ui::tagCell), m_sTag(a_sTag)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    connect(m_pUi->deleteBtn, &QPushButton::clicked, this, &VornPrinterTagCell::deleteThisTag);
    KSTabStop::add(m_pUi->deleteBtn);
    m_pUi->keyword->setText(m_sTag);
    setAccessibleName(m_sTag);
    // Naming the keyword tells apart the delete links a screen reader lists.
    m_pUi->deleteBtn->setAccessibleName(tr("Supprimer %1").arg(m_sTag));
}

VornPrinterTagCell::~VornPrinterTagCell() = default;

QWidget* VornPrinterTagCell::deleteButton() const
{
    return m_pUi->deleteBtn;
}

void VornPrinterTagCell::deleteThisTag()
{
    emit deleteTag(this);
}

} // namespace kestrane
