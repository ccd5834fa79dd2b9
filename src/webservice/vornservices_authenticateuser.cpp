#include "vornservices_authenticateuser.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

namespace {

// Scrypt cost of the content-password proof when the answer gives none.
constexpr int kDefaultContentScryptCost = 1024;

} // namespace

int VornServices_AuthenticateUser::callService(VornController* a_pController, bool& a_bSharedAccount,
                                               std::vector<sSharedUser>& a_vSharedUsers, const char* a_sPassword)
{
    const VornCallOutcome oOutcome = authenticate(a_pController, a_bSharedAccount, a_vSharedUsers, a_sPassword);
    if (oOutcome.isTaken())
        return 0;
    if (oOutcome.isUnknown() && !oOutcome.text().isEmpty())
        emit a_pController->connectUserError(oOutcome.text());
    return 1;
}

VornCallOutcome VornServices_AuthenticateUser::authenticate(VornController* a_pController, bool& a_bSharedAccount,
                                                            std::vector<sSharedUser>& a_vSharedUsers,
                                                            const char* a_sPassword)
{
    const QString sLoginHex = hexText(a_pController->account().sLogin);
    const QString sDevice = sLoginHex + '/' + a_pController->getHardwareId();
    VornServices_AuthenticateUser oCall(a_pController, QStringLiteral("/account/vornpass/authenticate/") + sDevice,
                                        a_bSharedAccount, a_vSharedUsers,
                                        a_pController->generatePasswordScrypt(sLoginHex.toLatin1(), a_sPassword),
                                        sDevice);
    return oCall.callTellingRefusal();
}

VornServices_AuthenticateUser::VornServices_AuthenticateUser(VornController* a_pController, QString a_sPath,
                                                             bool& a_bSharedAccount,
                                                             std::vector<sSharedUser>& a_vSharedUsers,
                                                             QString a_sPasswordDigest, QString a_sSignString)
    : VornServices_Base(a_pController, std::move(a_sPath))
    , m_bSharedAccount(a_bSharedAccount)
    , m_vSharedUsers(a_vSharedUsers)
    , m_sPasswordDigest(std::move(a_sPasswordDigest))
{
    // The identity nonce, signed below, already makes the request fresh.
    m_bNonce = false;
    m_sSignString = std::move(a_sSignString);
}

VornServices_AuthenticateUser::~VornServices_AuthenticateUser()
{
    m_sPasswordDigest.fill(QChar(0));
}

int VornServices_AuthenticateUser::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    QString sProof;
    if (!KSRequestSignature::sign(m_pController->account().oUserKey, m_pController->account().sIdentityNonce.toUtf8(), sProof)) {
        // No private key to prove (a sign-in without one): said, not sent.
        emitError(KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("signaturevp"), sProof);
    if (!m_pController->document().sContentName.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("contentname"), m_pController->document().sContentName);
    a_oRequest.addPostParam(QStringLiteral("passwordDigest"), m_sPasswordDigest);
    return 0;
}

void VornServices_AuthenticateUser::emitError(QString a_sMessage)
{
    emit m_pController->connectUserError(a_sMessage);
}

int VornServices_AuthenticateUser::treatResponse(rapidjson::Document& a_oAnswer)
{
    if (KSJsonAnswer::integer(a_oAnswer, "securitymode", 0) == 1 && KSJsonAnswer::hasInt(a_oAnswer, "securitymode")) {
        if (!KSJsonAnswer::hasString(a_oAnswer, "content_hash_salt")) {
            emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
            return 1;
        }
        m_pController->document().nSecurityMode = 1;
        m_pController->document().sContentHashSalt = KSJsonAnswer::string(a_oAnswer, "content_hash_salt");
        m_pController->document().nContentScryptCost =
            KSJsonAnswer::integer(a_oAnswer, "content_scrypt_iterations", kDefaultContentScryptCost);
    }

    const rapidjson::Value* pShared = KSJsonAnswer::member(a_oAnswer, "shared_account");
    if (!pShared || !pShared->IsBool() || !pShared->GetBool())
        return 0;
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "shared_users");
    if (!pUsers || !pUsers->IsArray()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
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
        m_vSharedUsers.push_back(std::move(oPerson));
    }
    m_bSharedAccount = true;
    return 0;
}

} // namespace kestrane
