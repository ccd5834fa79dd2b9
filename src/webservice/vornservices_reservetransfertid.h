#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornTransferController;

// "/printer/reservedocument" for a transfer ("type" "1"): the service gives
// the transfer its content name and names the sender's company. On success
// the controller holds both and the company identifier (the document version
// is left alone); a failure is reported through generateTransferError.
class VornServices_ReserveTransfertID : public VornServices_Base
{
public:
    // 0 on success, 1 after the report.
    static int callService(VornTransferController* a_pController);

    explicit VornServices_ReserveTransfertID(VornTransferController* a_pController);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornTransferController* m_pTransferController;
};

} // namespace kestrane
