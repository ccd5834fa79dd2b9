// The recipients' public keys, fetched in batches of at most 20 names, each
// batch a signed request of its own:
//
//   records of the list -> work stack (last in, first out; inactive records
//   are not sent, their children are) -> batch of <= 20 names
//     -> lock g_oMutex -> closing? -> nonce -> sign -> closing? -> send -> unlock
//     -> parse -> answer signature -> "status" -> "users"
//     -> each element fills the record of its name
//     -> every name answered? next batch : failure (no further batch)
//   stack empty at the start of a batch -> done
#include "vornservices_enlistmentuserkeys.h"

#include "core/vornaccount.h"
#include "core/vornprinterconfiguration.h"
#include "core/vornkeycrypto.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace kestrane {

namespace {

// The text is only marked here. keysFailedText translates it when it is used, under the same
// context string, so the two contexts must stay equal.
const char* const kKeysFailed = QT_TRANSLATE_NOOP(
    "VornServices_EnlistmentUserKeys",
    "La récupération des clés publiques a échoué.\nVeuillez réessayer ou contacter votre support.");

// An optional member: absent (or null) is fine, present it must be of the
// expected kind.
template <class Check>
bool optionalOfKind(const rapidjson::Value& a_oObject, const char* a_sName, Check a_fCheck)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oObject, a_sName);
    // A JSON null counts as absent, so only a present, non-null value of the wrong kind fails.
    return !pValue || pValue->IsNull() || a_fCheck(*pValue);
}

// Returns null both for an absent member and for a JSON null, so the reads in readUsers treat the
// two alike, as optionalOfKind does.
const rapidjson::Value* presentMember(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oObject, a_sName);
    return pValue && !pValue->IsNull() ? pValue : nullptr;
}

} // namespace

QString VornServices_EnlistmentUserKeys::keysFailedText()
{
    return QCoreApplication::translate("VornServices_EnlistmentUserKeys", kKeysFailed);
}

// A free account with mode 0 gets "false" whatever the server version. Note that a missing
// free-account setting counts as free. Otherwise a server above 2.2.1 or a non-zero mode gives
// "true". Failing both, either protection setting decides. For example, a paid account with mode
// 0, server 2.2.1 (compareVersion not above 0) and KEY_PROTECTION_LINK set gives "true".
QString VornServices_EnlistmentUserKeys::tempIdentityWanted(const VornAccount& a_oAccount, int a_nSecurityMode)
{
    using Config = VornPrinterConfiguration;
    const Config& oConfig = a_oAccount.oConfiguration;
    if (oConfig.valueB(Config::KEY_IS_FREE_ACCOUNT, true, Config::Service) && a_nSecurityMode == 0)
        return QStringLiteral("false");
    if (VornKeyCrypto::compareVersion(a_oAccount.sServerVersion, QStringLiteral("2.2.1")) > 0
        || a_nSecurityMode != 0)
        return QStringLiteral("true");
    const bool bAllowed = oConfig.valueB(Config::KEY_PROTECTION_PASS, false, Config::Service)
                          || oConfig.valueB(Config::KEY_PROTECTION_LINK, false, Config::Service);
    return bAllowed ? QStringLiteral("true") : QStringLiteral("false");
}

bool VornServices_EnlistmentUserKeys::callService(VornAccount& a_oAccount,
                                                  const VornEnlistmentContactList& a_lRecipients,
                                                  int a_nSecurityMode, const VornServices_Base::Report& a_fReport)
{
    // Worked out once and sent unchanged with every batch.
    const QString sTempIdentity = tempIdentityWanted(a_oAccount, a_nSecurityMode);
    // The copy only holds pointers. takeLast leaves the caller's list alone, while readUsers fills
    // the caller's own records.
    VornEnlistmentContactList lStack = a_lRecipients;
    QString sError;
    while (!lStack.isEmpty()) {
        QStringList lNames;
        QMap<QString, VornEnlistmentContact*> mNames;
        // Each pass takes at least one record. Children are pushed after their parent and are
        // taken before its siblings.
        do {
            VornEnlistmentContact* pRecord = lStack.takeLast();
            if (!pRecord->m_bInactive) {
                // A later record with the same name takes the answer.
                mNames.insert(pRecord->m_sUserName, pRecord);
                // A duplicate name is still appended twice here and counts twice towards the batch
                // size.
                lNames.append(pRecord->m_sUserName);
            }
            lStack.append(pRecord->m_lChildren);
        } while (lNames.size() < kBatchSize && !lStack.isEmpty());

        // sendBatch returns true on success, while callService returns true on failure.
        if (!sendBatch(a_oAccount, lNames, mNames, sTempIdentity, sError)) {
            // No text: the session is closing, and nobody is left to tell.
            if (!sError.isEmpty())
                VornServices_Base::report(a_fReport, sError);
            // The first failing batch ends the whole call. Records served by earlier batches keep
            // what they received.
            return true;
        }
    }
    // An empty recipient list also lands here, without any request.
    return false;
}

bool VornServices_EnlistmentUserKeys::sendBatch(VornAccount& a_oAccount, const QStringList& a_lNames,
                                                QMap<QString, VornEnlistmentContact*>& a_mNames,
                                                const QString& a_sTempIdentity, QString& a_sError)
{
    // The same server URL and service version prefix are used for the nonce request below.
    const QString sServerUrl = KSWebServiceUtilities::serverUrl(a_oAccount.oConfiguration);
    KSWebServiceUtilities oRequest(
        sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/printer/enlistmentuserkeys"),
        a_oAccount.oConfiguration);
    oRequest.addHeader(QStringLiteral("session"), a_oAccount.sSession);
    oRequest.addPostParam(QStringLiteral("users"), VornEnlistmentContact::namesToJSON(a_lNames));
    oRequest.addPostParam(QStringLiteral("getIsTempID"), a_sTempIdentity);

    {
        // The nonce, the signature and the send all happen while g_oMutex is held. closing is
        // checked again before sending, so a session that closes while the nonce is being fetched
        // sends nothing.
        QMutexLocker oLock(&KSWebServiceUtilities::g_oMutex);
        if (VornServices_Base::closing())
            return false;
        // nonce reports success with 2, the same value getResultCode gives for an answered
        // request.
        if (oRequest.nonce(sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/nonce"),
                           a_oAccount.oServerKey)
            != 2) {
            a_sError = oRequest.getErrorMessage();
            return false;
        }
        // sign reports success with 0.
        if (oRequest.sign(a_oAccount.oUserKey, QString()) != 0) {
            a_sError = KSWebServiceUtilities::ERROR_MAKING_SIGNATURE;
            return false;
        }
        if (VornServices_Base::closing())
            return false;
        VornServices_Base::runRequest(oRequest);
    }

    // The service's own signed answer is read by its own status, whatever
    // HTTP status carried it; anything else under an HTTP error is what the
    // transport says.
    const bool bAnswered = oRequest.getResultCode() == 2;
    // Without an error body there is nothing to parse, so the transport's message is all there is.
    if (!bAnswered && oRequest.errorBody().isEmpty()) {
        a_sError = oRequest.getErrorMessage();
        return false;
    }
    const QString& sAnswer = bAnswered ? oRequest.getAnswer() : oRequest.errorBody();
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sAnswer, oAnswer)) {
        // An error body that is not a readable, signed service answer falls back to the
        // transport's message.
        a_sError = bAnswered ? KSWebServiceUtilities::ERROR_JSON_FORMAT : oRequest.getErrorMessage();
        return false;
    }
    if (!KSWebServiceUtilities::checkSignature(oAnswer, sAnswer, a_oAccount.oServerKey)) {
        a_sError = bAnswered ? KSWebServiceUtilities::ERROR_INVALID_SIGNATURE : oRequest.getErrorMessage();
        return false;
    }
    if (!KSJsonAnswer::hasInt(oAnswer, "status")) {
        a_sError = KSWebServiceUtilities::ERROR_MISSING_DATA;
        return false;
    }
    // A non-zero status becomes text through statusError.
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", 0);
    if (nStatus != 0) {
        a_sError = VornServices_Base::statusError(oAnswer, nStatus);
        return false;
    }
    const rapidjson::Value* pUsers = KSJsonAnswer::member(oAnswer, "users");
    if (!pUsers || !pUsers->IsArray()) {
        a_sError = KSWebServiceUtilities::ERROR_MISSING_DATA;
        return false;
    }
    return readUsers(*pUsers, a_mNames, a_sError);
}

bool VornServices_EnlistmentUserKeys::readUsers(const rapidjson::Value& a_oUsers,
                                                QMap<QString, VornEnlistmentContact*>& a_mNames, QString& a_sError)
{
    // These lambdas are the kind checks handed to optionalOfKind.
    const auto isString = [](const rapidjson::Value& a_oValue) { return a_oValue.IsString(); };
    const auto isBool = [](const rapidjson::Value& a_oValue) { return a_oValue.IsBool(); };
    const auto isUint = [](const rapidjson::Value& a_oValue) { return a_oValue.IsUint(); };
    for (const rapidjson::Value& oUser : a_oUsers.GetArray()) {
        // A malformed element is skipped, not failed on. Its name stays in a_mNames and fails the
        // final check unless another element answers it.
        if (!oUser.IsObject() || !KSJsonAnswer::hasString(oUser, "username") || !KSJsonAnswer::hasInt(oUser, "id")
            || !KSJsonAnswer::hasString(oUser, "publickey"))
            continue;
        // value() returns null for a name outside the batch or one already served, so a repeated
        // element for a served name is skipped.
        VornEnlistmentContact* pRecord = a_mNames.value(KSJsonAnswer::string(oUser, "username"));
        if (!pRecord)
            continue;
        // A member of another kind than the service speaks means the answer
        // cannot be trusted to describe this recipient: no keys for anyone.
        if (!optionalOfKind(oUser, "istempidentity", isBool) || !optionalOfKind(oUser, "identityreference", isUint)
            || !optionalOfKind(oUser, "identityreferencetemp", isUint) || !optionalOfKind(oUser, "lang", isString)
            || !optionalOfKind(oUser, "publickeytemp", isString) || !optionalOfKind(oUser, "padding", isString)) {
            a_sError = keysFailedText();
            return false;
        }

        const rapidjson::Value* pTemp = presentMember(oUser, "istempidentity");
        // Set on every answer, so an absent or null member resets an earlier true to false.
        pRecord->m_bTempIdentity = pTemp && pTemp->GetBool();
        // The two references keep their previous values when the member is absent or null.
        if (const rapidjson::Value* pReference = presentMember(oUser, "identityreference"))
            pRecord->m_nIdentityReference = pReference->GetUint();
        if (const rapidjson::Value* pReference = presentMember(oUser, "identityreferencetemp"))
            pRecord->m_nIdentityReferenceTemp = pReference->GetUint();
        if (presentMember(oUser, "lang"))
            pRecord->m_sLang = KSJsonAnswer::string(oUser, "lang");
        if (presentMember(oUser, "publickeytemp")) {
            if (pRecord->setPublicKeyTemp(KSJsonAnswer::string(oUser, "publickeytemp")) != 0) {
                a_sError = keysFailedText();
                return false;
            }
        } else {
            // Removed when absent, so a temporary key from an earlier fetch does not stay on the
            // record.
            pRecord->removePublicKeyTemp();
        }
        // With no padding member, "OAEP" is used.
        pRecord->setPaddingMode(presentMember(oUser, "padding") ? KSJsonAnswer::string(oUser, "padding")
                                                                : QStringLiteral("OAEP"));
        if (pRecord->setPublicKey(KSJsonAnswer::string(oUser, "publickey")) != 0) {
            a_sError = keysFailedText();
            return false;
        }
        // An id already above 0 is kept. Otherwise the answer's id is taken, with the current id
        // as the fallback.
        if (pRecord->m_nId < 1)
            pRecord->m_nId = KSJsonAnswer::integer(oUser, "id", pRecord->m_nId);
        // Removal marks the record as served. It removes by the record's own name, which is the
        // answer's name used to find it.
        a_mNames.remove(pRecord->m_sUserName);
    }
    // For example, a batch of 3 names whose answer holds 2 valid elements leaves one name, and the
    // batch fails.
    if (!a_mNames.isEmpty()) {
        a_sError = keysFailedText();
        return false;
    }
    return true;
}

} // namespace kestrane
