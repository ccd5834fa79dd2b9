#include "vornprinteroutputs.h"

#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterOutputs::VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_oController(a_oController)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("4 Envoi"), this));
    pLayout->addStretch();
    connect(&a_oController, &VornPrinterController::vornConversionError, this, &VornPrinterOutputs::vornConversionError);
}

void VornPrinterOutputs::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    m_oController.generateVornFile();
}

void VornPrinterOutputs::vornConversionError(const QString& a_sMessage)
{
    KSMessageBox oMessage(a_sMessage, this);
    oMessage.exec();
    m_oController.closeVornPrinter(true);
}

} // namespace kestrane
