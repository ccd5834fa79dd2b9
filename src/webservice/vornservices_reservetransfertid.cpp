/*
 * Reuses the document reservation unchanged except for the posted type, "1" instead of "0", so
 * answer checks and storage are identical.
 */
#include "vornservices_reservetransfertid.h"

namespace kestrane {

int VornServices_ReserveTransfertID::callService(VornAccount& a_oAccount, QString& a_sContentName,
                                                 const VornServices_Base::Report& a_fReport)
{
    VornServices_ReserveDocumentID oCall(a_oAccount, QStringLiteral("1"), a_sContentName, a_fReport);
    return oCall.callServiceImpl();
}

} // namespace kestrane
