#include "webservice/vornservices_declarationcheck.h"

#include "core/vornaccount.h"
#include "core/vornkeycrypto.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

VornServices_DeclarationCheck::Result VornServices_DeclarationCheck::callService(VornAccount& a_oAccount,
                                                                               const Declared& a_oDeclared)
{
    // Without the key the declaration carried, no answer can tell.
    if (a_oDeclared.contentName.isEmpty() || a_oDeclared.ownerKey.isEmpty())
        return Result::NoAnswer;
    VornServices_DeclarationCheck oCall(a_oAccount, a_oDeclared);
    const VornCallOutcome oOutcome = oCall.call();
    if (oOutcome.isTaken())
        return oCall.m_eResult;
    // The service's own word that it knows no such document: what a run that
    // declared a new document read before. Of a document that was there,
    // it is another state. Any other refusal, or no answer of its own,
    // tells nothing.
    if (oOutcome.isRefused() && oOutcome.status() == kUnknownDocument)
        return a_oDeclared.readKey.isEmpty() ? Result::NotReceived : Result::Other;
    return Result::NoAnswer;
}

VornServices_DeclarationCheck::VornServices_DeclarationCheck(VornAccount& a_oAccount, const Declared& a_oDeclared)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/documentsecurity")), m_oDeclared(a_oDeclared)
{
}

int VornServices_DeclarationCheck::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentname"), m_oDeclared.contentName);
    // The sender's wrapped keys come only with the keys asked for.
    a_oRequest.addPostParam(QStringLiteral("retrievekey"), QStringLiteral("true"));
    return 0;
}

void VornServices_DeclarationCheck::emitError(QString)
{
}

int VornServices_DeclarationCheck::treatResponse(rapidjson::Document& a_oAnswer)
{
    m_eResult = Result::NoAnswer;
    if (!KSJsonAnswer::hasString(a_oAnswer, "aeskey"))
        return 1;
    const QString sHeld = KSJsonAnswer::string(a_oAnswer, "aeskey");
    const auto sameKey = [this, &sHeld](const QString& a_sOther) {
        return VornKeyCrypto::sameWrappedKey(m_rAccount.oUserKey, sHeld, a_sOther);
    };
    if (sHeld == m_oDeclared.ownerKey || (m_oDeclared.ownContent && sameKey(m_oDeclared.ownerKey)))
        m_eResult = Result::Received;
    else if (!m_oDeclared.readKey.isEmpty() && sHeld == m_oDeclared.readKey)
        m_eResult = Result::NotReceived;
    // A key of this document under a wrapping of its own: a later
    // declaration, someone else's. Content this run drew had its key
    // compared above already: it is not unwrapped a second time.
    else if ((!m_oDeclared.ownContent && sameKey(m_oDeclared.ownerKey))
             || (!m_oDeclared.readKey.isEmpty() && sameKey(m_oDeclared.readKey)))
        m_eResult = Result::Other;
    // A key that opens to another one (or not at all) speaks of another
    // document: a stale answer of another call, which says nothing of this
    // declaration.
    else
        return 1;
    return 0;
}

} // namespace kestrane
