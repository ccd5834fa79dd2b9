#pragma once

#include "webservice/vornservices_reservedocumentid.h"

namespace kestrane {

// "/printer/reservedocument" for a transfer ("type" "1"): the same answer as
// a printed document's reservation, the same checks; the caller keeps the
// document version as it is.
class VornServices_ReserveTransfertID
{
public:
    // 0 with the name in a_sContentName, 1 after the report (a_sContentName
    // untouched).
    static int callService(VornAccount& a_oAccount, QString& a_sContentName,
                           const VornServices_Base::Report& a_fReport);
};

} // namespace kestrane
