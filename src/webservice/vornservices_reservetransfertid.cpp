#include "vornservices_reservetransfertid.h"

#include "transfer/vorntransfercontroller.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_reservedocumentid.h"

namespace kestrane {

int VornServices_ReserveTransfertID::callService(VornTransferController* a_pController)
{
    VornServices_ReserveTransfertID oCall(a_pController);
    return oCall.callServiceImpl();
}

VornServices_ReserveTransfertID::VornServices_ReserveTransfertID(VornTransferController* a_pController)
    : VornServices_Base(a_pController, QStringLiteral("/printer/reservedocument")),
      m_pTransferController(a_pController)
{
}

int VornServices_ReserveTransfertID::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("type"), QStringLiteral("1"));
    return 0;
}

void VornServices_ReserveTransfertID::emitError(QString a_sMessage)
{
    emit m_pTransferController->generateTransferError(a_sMessage);
}

int VornServices_ReserveTransfertID::treatResponse(rapidjson::Document& a_oAnswer)
{
    const QString sError = VornServices_ReserveDocumentID::storeReservation(m_pController, a_oAnswer);
    if (!sError.isEmpty()) {
        emitError(sError);
        return 1;
    }
    return 0;
}

} // namespace kestrane
