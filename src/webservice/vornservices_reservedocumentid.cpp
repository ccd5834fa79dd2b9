/*
 * Reserves a content name for a new document by posting a type, "0" here and "1" from the transfer
 * variant. treatResponse delegates to storeReservation, which validates the answer before writing
 * anything, so a failed check leaves the account and the caller's name as they were. On success
 * the account's company fields are overwritten and the name is written through the reference taken
 * at construction.
 */
#include "vornservices_reservedocumentid.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"

#include <QCoreApplication>

namespace kestrane {

int VornServices_ReserveDocumentID::callService(VornAccount& a_oAccount, QString& a_sContentName,
                                                const Report& a_fReport)
{
    VornServices_ReserveDocumentID oCall(a_oAccount, QStringLiteral("0"), a_sContentName, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_ReserveDocumentID::VornServices_ReserveDocumentID(VornAccount& a_oAccount, QString a_sType,
                                                               QString& a_sContentName, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/reservedocument")), m_sType(std::move(a_sType)),
      m_sContentName(a_sContentName), m_fReport(std::move(a_fReport))
{
}

int VornServices_ReserveDocumentID::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("type"), m_sType);
    return 0;
}

void VornServices_ReserveDocumentID::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

QString VornServices_ReserveDocumentID::storeReservation(VornAccount& a_oAccount, const rapidjson::Value& a_oAnswer,
                                                        QString& a_sContentName)
{
    // All three members are checked up front, so an answer that lacks one cannot store the company
    // without the name or the reverse.
    if (!KSJsonAnswer::hasString(a_oAnswer, "contentname") || !KSJsonAnswer::hasString(a_oAnswer, "company")
        || !KSJsonAnswer::hasInt(a_oAnswer, "companyid"))
        return KSWebServiceUtilities::ERROR_MISSING_DATA;
    const QString sName = KSJsonAnswer::string(a_oAnswer, "contentname");
    if (!VornPrinterFileUploader::isValidContentName(sName))
        return QCoreApplication::translate("VornServices_ReserveDocumentID",
                                           "Le serveur a attribué au document un nom de contenu invalide.\n"
                                           "Veuillez réessayer ou contacter votre support.");
    // Reached only once the name is valid, so the account and the name are both written or neither
    // is.
    a_oAccount.sCompany = KSJsonAnswer::string(a_oAnswer, "company");
    a_oAccount.nCompanyId = KSJsonAnswer::integer(a_oAnswer, "companyid", 0);
    a_sContentName = sName;
    return QString();
}

int VornServices_ReserveDocumentID::treatResponse(rapidjson::Document& a_oAnswer)
{
    const QString sError = storeReservation(m_rAccount, a_oAnswer, m_sContentName);
    if (!sError.isEmpty()) {
        // Either error, missing data or an invalid name, is reported through the caller's callback
        // and the call returns 1.
        emitError(sError);
        return 1;
    }
    return 0;
}

} // namespace kestrane
