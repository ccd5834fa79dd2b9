#include "vornservices_reservedocumentid.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_ReserveDocumentID::callService(VornController* a_pController)
{
    VornServices_ReserveDocumentID oCall(a_pController);
    return oCall.callServiceImpl();
}

VornServices_ReserveDocumentID::VornServices_ReserveDocumentID(VornController* a_pController)
    : VornServices_Base(a_pController, QStringLiteral("/printer/reservedocument"))
{
}

int VornServices_ReserveDocumentID::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("type"), QStringLiteral("0"));
    return 0;
}

void VornServices_ReserveDocumentID::emitError(QString a_sMessage)
{
    emit m_pController->documentPreparationError(a_sMessage);
}

bool VornServices_ReserveDocumentID::storeReservation(VornController* a_pController, const rapidjson::Value& a_oAnswer)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "contentname") || !KSJsonAnswer::hasString(a_oAnswer, "company")
        || !KSJsonAnswer::hasInt(a_oAnswer, "companyid"))
        return false;
    a_pController->m_sCompany = KSJsonAnswer::string(a_oAnswer, "company");
    a_pController->m_nCompanyId = KSJsonAnswer::integer(a_oAnswer, "companyid", 0);
    a_pController->m_sContentName = KSJsonAnswer::string(a_oAnswer, "contentname");
    return true;
}

int VornServices_ReserveDocumentID::treatResponse(rapidjson::Document& a_oAnswer)
{
    if (!storeReservation(m_pController, a_oAnswer)) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    m_pController->m_sVersion = QStringLiteral("0.0");
    emit m_pController->documentOptionsRetrieved();
    return 0;
}

} // namespace kestrane
