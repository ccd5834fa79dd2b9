/*
 * Ends a password sign-in: authenticate() builds the "<login hex>/<machine>" string, which serves
 * as both path suffix and sign string, turns the password into its scrypt proof and runs the call
 * with callTellingRefusal. setPostParams adds a signature of the identity nonce, the content name
 * and the proof. treatResponse fills the caller's Result from a taken answer, and the destructor
 * overwrites the proof.
 */
#include "vornservices_authenticateuser.h"

#include "core/vornkeycrypto.h"
#include "core/vornmachineid.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

namespace {

// Scrypt cost of the content-password proof when the answer gives none.
constexpr int kDefaultContentScryptCost = 1024;

} // namespace

VornCallOutcome VornServices_AuthenticateUser::authenticate(VornAccount& a_oAccount, const QString& a_sContentName,
                                                            const char* a_sPassword, const Report& a_fReport,
                                                            Result& a_rResult)
{
    const QString sLoginHex = hexText(a_oAccount.sLogin);
    const QString sDevice = sLoginHex + '/' + VornMachineId::getHardwareId(a_oAccount.oConfiguration);
    // Cleared first, so a refused or unknown outcome leaves the defaults rather than an earlier
    // call's values.
    a_rResult = Result();
    VornServices_AuthenticateUser oCall(a_oAccount, QStringLiteral("/account/vornpass/authenticate/") + sDevice,
                                        a_sContentName,
                                        VornKeyCrypto::generatePasswordScrypt(sLoginHex.toLatin1(), a_sPassword),
                                        sDevice, a_fReport, a_rResult);
    // If treatResponse returned 1 on a taken answer, the outcome comes back as a refusal that it
    // has already reported.
    return oCall.callTellingRefusal();
}

VornServices_AuthenticateUser::VornServices_AuthenticateUser(VornAccount& a_oAccount, QString a_sPath,
                                                             QString a_sContentName, QString a_sPasswordDigest,
                                                             QString a_sSignString, Report a_fReport,
                                                             Result& a_rResult)
    : VornServices_Base(a_oAccount, std::move(a_sPath))
    , m_sContentName(std::move(a_sContentName))
    , m_sPasswordDigest(std::move(a_sPasswordDigest))
    , m_fReport(std::move(a_fReport))
    , m_rResult(a_rResult)
{
    // The identity nonce, signed below, already makes the request fresh.
    m_bNonce = false;
    // The request signature covers the login hex and machine id, because the sign string is the
    // same text as the path suffix.
    m_sSignString = std::move(a_sSignString);
}

VornServices_AuthenticateUser::~VornServices_AuthenticateUser()
{
    // Overwrites the proof's characters so the password-derived text does not stay in memory after
    // the call.
    m_sPasswordDigest.fill(QChar(0));
}

int VornServices_AuthenticateUser::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    QString sProof;
    if (!KSRequestSignature::sign(m_rAccount.oUserKey, m_rAccount.sIdentityNonce.toUtf8(), sProof)) {
        // No private key to prove (a sign-in without one): said, not sent.
        emitError(KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
        // Non-zero stops call() before anything is sent. call() then refuses with an empty text,
        // which callTellingRefusal does not report, so this emitError is the only report.
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("signaturevp"), sProof);
    // An empty content name sends no "contentname" field at all.
    if (!m_sContentName.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("contentname"), m_sContentName);
    a_oRequest.addPostParam(QStringLiteral("passwordDigest"), m_sPasswordDigest);
    return 0;
}

void VornServices_AuthenticateUser::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_AuthenticateUser::treatResponse(rapidjson::Document& a_oAnswer)
{
    // The hasInt check keeps an absent or non-integer "securitymode" out of this branch. Mode 1
    // then requires a salt string.
    if (KSJsonAnswer::integer(a_oAnswer, "securitymode", 0) == 1 && KSJsonAnswer::hasInt(a_oAnswer, "securitymode")) {
        if (!KSJsonAnswer::hasString(a_oAnswer, "content_hash_salt")) {
            emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
            return 1;
        }
        m_rResult.bContentPassword = true;
        m_rResult.sContentHashSalt = KSJsonAnswer::string(a_oAnswer, "content_hash_salt");
        m_rResult.nContentScryptCost =
            KSJsonAnswer::integer(a_oAnswer, "content_scrypt_iterations", kDefaultContentScryptCost);
    }

    const rapidjson::Value* pShared = KSJsonAnswer::member(a_oAnswer, "shared_account");
    // If "shared_account" is absent, not a bool, or false, the call is accepted with
    // bSharedAccount left false.
    if (!pShared || !pShared->IsBool() || !pShared->GetBool())
        return 0;
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "shared_users");
    if (!pUsers || !pUsers->IsArray()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    // Entries without a "login" string, or without "authmode", are skipped. "authmode" "TOTP"
    // gives 1, any other string gives 2, null gives 0, and any other type is skipped.
    for (const rapidjson::Value& oUser : pUsers->GetArray()) {
        if (!KSJsonAnswer::hasString(oUser, "login"))
            continue;
        const rapidjson::Value* pMode = KSJsonAnswer::member(oUser, "authmode");
        int nMode = 0;
        if (!pMode)
            continue;
        if (pMode->IsString())
            nMode = KSJsonAnswer::text(*pMode) == QLatin1String("TOTP") ? 1 : 2;
        else if (!pMode->IsNull())
            continue;
        sSharedUser oPerson;
        oPerson.login = KSJsonAnswer::string(oUser, "login").toStdString();
        oPerson.salt = KSJsonAnswer::string(oUser, "salt").toStdString();
        oPerson.authMode = nMode;
        m_rResult.vSharedUsers.push_back(std::move(oPerson));
    }
    // Set even when every entry was skipped, so the list may be empty.
    m_rResult.bSharedAccount = true;
    return 0;
}

} // namespace kestrane
