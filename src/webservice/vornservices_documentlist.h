#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

class VornPrinterController;

// "/printer/documentlist": the documents of the signed-in account, for the
// choice of a document to send a new version of. Each complete element of the
// answer's "contents" gives one row: title, version, creation, modification,
// content name. The rows reach documentSelectListDone(QListStringList) (an
// empty list when there are none); a failure reaches
// documentSelectListError(QString).
class VornServices_DocumentList : public VornServices_Base
{
public:
    // 0 on success, 1 after the report.
    static int callService(VornPrinterController* a_pController);

    VornServices_DocumentList(VornPrinterController* a_pController, QString a_sPath);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornPrinterController* m_pPrinterController;
};

} // namespace kestrane
