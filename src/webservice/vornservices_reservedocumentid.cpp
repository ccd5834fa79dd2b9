#include "vornservices_reservedocumentid.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"

#include <QCoreApplication>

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

QString VornServices_ReserveDocumentID::storeReservation(VornController* a_pController,
                                                        const rapidjson::Value& a_oAnswer)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "contentname") || !KSJsonAnswer::hasString(a_oAnswer, "company")
        || !KSJsonAnswer::hasInt(a_oAnswer, "companyid"))
        return KSWebServiceUtilities::ERROR_MISSING_DATA;
    const QString sName = KSJsonAnswer::string(a_oAnswer, "contentname");
    if (!VornPrinterFileUploader::isValidContentName(sName))
        return QCoreApplication::translate("VornServices_ReserveDocumentID",
                                           "Le serveur a attribué au document un nom de contenu invalide.\n"
                                           "Veuillez réessayer ou contacter votre support.");
    a_pController->account().sCompany = KSJsonAnswer::string(a_oAnswer, "company");
    a_pController->account().nCompanyId = KSJsonAnswer::integer(a_oAnswer, "companyid", 0);
    a_pController->document().sContentName = sName;
    return QString();
}

int VornServices_ReserveDocumentID::treatResponse(rapidjson::Document& a_oAnswer)
{
    const QString sError = storeReservation(m_pController, a_oAnswer);
    if (!sError.isEmpty()) {
        emitError(sError);
        return 1;
    }
    m_pController->document().sVersion = QStringLiteral("0.0");
    emit m_pController->documentOptionsRetrieved();
    return 0;
}

} // namespace kestrane
