#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/reservedocument" for a printed document: the service gives the
// new document its content name, under which it is encrypted, uploaded and
// declared, and names the sender's company. On success the controller holds
// the content name, the company and its identifier, its document version is
// "0.0" and documentOptionsRetrieved() is emitted; a failure is reported
// through documentPreparationError(QString).
class VornServices_ReserveDocumentID : public VornServices_Base
{
public:
    // 0 on success, 1 after the report.
    static int callService(VornController* a_pController);

    explicit VornServices_ReserveDocumentID(VornController* a_pController);

    // The three members of a reservation answer, checked before anything is
    // stored: an empty text when they were all there and are now in the
    // controller, else the error to report. The content name becomes part of
    // the upload address and of a cache folder's path, so a name with other
    // characters than those of the service's names fails the reservation
    // here rather than the sending at its end.
    static QString storeReservation(VornController* a_pController, const rapidjson::Value& a_oAnswer);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;
};

} // namespace kestrane
