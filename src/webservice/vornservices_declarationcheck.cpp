#include "webservice/vornservices_declarationcheck.h"

#include "core/vornaccount.h"
#include "core/vornkeycrypto.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

VornServices_DeclarationCheck::Result VornServices_DeclarationCheck::callService(VornAccount& a_oAccount,
                                                                               const QString& a_sContentName,
                                                                               const QString& a_sOwnerKey)
{
    // Without the key the declaration carried, no answer can tell.
    if (a_sContentName.isEmpty() || a_sOwnerKey.isEmpty())
        return Result::Unknown;
    VornServices_DeclarationCheck oCall(a_oAccount, a_sContentName, a_sOwnerKey);
    const VornCallOutcome oOutcome = oCall.call();
    if (oOutcome.isTaken())
        return oCall.m_eResult;
    // The service's own word that it knows no such document; any other
    // refusal, or no answer of its own, tells nothing.
    if (oOutcome.isRefused() && oOutcome.status() == kUnknownDocument)
        return Result::NotDeclared;
    return Result::Unknown;
}

VornServices_DeclarationCheck::VornServices_DeclarationCheck(VornAccount& a_oAccount, QString a_sContentName,
                                                             QString a_sOwnerKey)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/documentsecurity")),
      m_sContentName(std::move(a_sContentName)),
      m_sOwnerKey(std::move(a_sOwnerKey))
{
}

int VornServices_DeclarationCheck::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentname"), m_sContentName);
    // The sender's wrapped keys come only with the keys asked for.
    a_oRequest.addPostParam(QStringLiteral("retrievekey"), QStringLiteral("true"));
    return 0;
}

void VornServices_DeclarationCheck::emitError(QString)
{
}

int VornServices_DeclarationCheck::treatResponse(rapidjson::Document& a_oAnswer)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "aeskey")) {
        m_eResult = Result::Unknown;
        return 1;
    }
    const QString sHeld = KSJsonAnswer::string(a_oAnswer, "aeskey");
    if (sHeld == m_sOwnerKey) {
        m_eResult = Result::Declared;
        return 0;
    }
    // Another declaration of this very document wraps the same content key;
    // a key that opens to another one (or not at all) speaks of another
    // document: a stale answer of another call, which says nothing of this
    // declaration.
    if (!VornKeyCrypto::sameWrappedKey(m_rAccount.oUserKey, sHeld, m_sOwnerKey)) {
        m_eResult = Result::Unknown;
        return 1;
    }
    m_eResult = Result::NotDeclared;
    return 0;
}

} // namespace kestrane
