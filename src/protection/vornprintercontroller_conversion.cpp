// The start of the sending: the job's conversion and encryption by the
// converter, whose steps, progress and errors reach the sending screen through
// the controller's signals.
//
//   sending screen shown --generateVornFile--> converting (converter alive)
//   converting --vornConversionError--> converter released, screen reports and quits
//   converting --vornConversionDone--> container ready in the converter
#include "vornprintercontroller.h"

#include "protection/vornprinterconverter.h"

#include <QtConcurrent>

namespace kestrane {

void VornPrinterController::generateVornFile()
{
    emit disconnectVisible(false);
    // The sending screen asks at each of its shows; one conversion is enough.
    if (m_pConverter)
        return;
    m_pConverter = new VornPrinterConverter(*this, m_nImageResolution, m_nCoverType, m_sCoverPath);
    connect(m_pConverter, &VornPrinterConverter::vornConversionStep, this, &VornPrinterController::vornConversionStep);
    connect(m_pConverter, &VornPrinterConverter::vornConversionProgress, this,
            &VornPrinterController::vornConversionProgress);
    connect(m_pConverter, &VornPrinterConverter::vornConversionError, this,
            &VornPrinterController::vornConversionErrorSlot);
    connect(m_pConverter, &VornPrinterConverter::vornConversionDone, this,
            &VornPrinterController::vornConversionDoneSlot);
    g_oFutures.append(QtConcurrent::run(m_pConverter, &VornPrinterConverter::convert));
}

void VornPrinterController::vornConversionErrorSlot(QString a_sError)
{
    if (m_pConverter)
        m_pConverter->deleteLater();
    m_pConverter = nullptr;
    emit vornConversionError(a_sError);
}

void VornPrinterController::vornConversionDoneSlot()
{
    // The container is ready; its upload and declaration are not built yet.
    emit vornConversionError(tr("L'envoi du document n'est pas encore disponible dans cette version."));
}

} // namespace kestrane
