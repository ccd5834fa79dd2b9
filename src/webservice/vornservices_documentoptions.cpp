#include "vornservices_documentoptions.h"

#include "core/vornaccount.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"


#include <vector>

namespace kestrane {

namespace {

// The recipients of a stored document, at every level: each one an object
// with its name and id, its children (if any) a list. Reading past a
// malformed one would drop that recipient from the next update. Walked with a
// list of its own, not the stack, since the service decides how deep it goes
// (a list too deep to keep is refused afterwards, with its own message).
bool usersWellFormed(const rapidjson::Value& a_oUsers)
{
    std::vector<const rapidjson::Value*> lLists{&a_oUsers};
    while (!lLists.empty()) {
        const rapidjson::Value* pUsers = lLists.back();
        lLists.pop_back();
        if (!pUsers->IsArray())
            return false;
        for (const rapidjson::Value& oUser : pUsers->GetArray()) {
            if (!oUser.IsObject() || !KSJsonAnswer::hasString(oUser, "username") || !KSJsonAnswer::hasInt(oUser, "id"))
                return false;
            const rapidjson::Value* pChildren = KSJsonAnswer::member(oUser, "children");
            if (pChildren && !pChildren->IsNull())
                lLists.push_back(pChildren);
        }
    }
    return true;
}

} // namespace

int VornServices_DocumentOptions::callService(VornAccount& a_oAccount, const QString& a_sContentName,
                                              bool a_bRetrieveKey, rapidjson::Document& a_oAnswer,
                                              const Report& a_fReport)
{
    VornServices_DocumentOptions oCall(a_oAccount, a_sContentName, a_bRetrieveKey, a_oAnswer);
    oCall.m_fReport = a_fReport;
    return oCall.callServiceImpl();
}

VornCallOutcome VornServices_DocumentOptions::fetch(VornAccount& a_oAccount, const QString& a_sContentName,
                                                    rapidjson::Document& a_oAnswer, QString& a_rsError)
{
    VornServices_DocumentOptions oCall(a_oAccount, a_sContentName, true, a_oAnswer);
    oCall.m_fReport = [&a_rsError](const QString& a_sError) { a_rsError = a_sError; };
    return oCall.callTellingRefusal();
}

VornServices_DocumentOptions::VornServices_DocumentOptions(VornAccount& a_oAccount, QString a_sContentName,
                                                           bool a_bRetrieveKey, rapidjson::Document& a_oAnswer)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/documentsecurity")),
      m_sContentName(std::move(a_sContentName)), m_bRetrieveKey(a_bRetrieveKey), m_rAnswer(a_oAnswer)
{
}

int VornServices_DocumentOptions::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentname"), m_sContentName);
    a_oRequest.addPostParam(QStringLiteral("retrievekey"),
                            m_bRetrieveKey ? QStringLiteral("true") : QStringLiteral("false"));
    return 0;
}

void VornServices_DocumentOptions::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_DocumentOptions::treatResponse(rapidjson::Document& a_oAnswer)
{
    bool bComplete = KSJsonAnswer::hasString(a_oAnswer, "company") && KSJsonAnswer::hasInt(a_oAnswer, "companyid");
    if (m_bRetrieveKey)
        bComplete = bComplete && KSJsonAnswer::hasString(a_oAnswer, "aeskey")
                    && KSJsonAnswer::hasString(a_oAnswer, "hmackey") && KSJsonAnswer::hasString(a_oAnswer, "hmac");
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users");
    if (pUsers && pUsers->IsNull())
        pUsers = nullptr;
    if (!bComplete || (pUsers && !usersWellFormed(*pUsers))) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    // A recipient list refused for its depth refuses the whole answer.
    if (pUsers) {
        bool bTooDeep = false;
        qDeleteAll(VornEnlistmentContact::fromJSON(*pUsers, m_rAccount.sLogin, bTooDeep));
        if (bTooDeep) {
            emitError(VornEnlistmentContact::tooDeepError());
            return 1;
        }
    }
    m_rAnswer.CopyFrom(a_oAnswer, m_rAnswer.GetAllocator());
    return 0;
}

} // namespace kestrane
