/*
 * Signs a user in and recovers their private RSA key. callService builds the identity path from
 * the hex login and the hardware id, and for newer service versions adds the password digest and
 * TOTP as POST parameters. It hands the request to askIdentity, which accepts only a signed answer
 * and turns its status into a result. On Confirmed, decipherPrivateKey derives a key from the
 * password with PBKDF2 and opens the GCM-sealed key, and readPrivateKey decodes it into the
 * account. The session and nonce are stored only after all of that succeeds.
 */
#include "vornservices_useridentity.h"

#include "core/vornaccount.h"
#include "core/vorncryptoutil.h"
#include "core/vornkeycrypto.h"
#include "core/vornmachineid.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QByteArray>

#include <cryptopp/pwdbased.h>
#include <cryptopp/queue.h>
#include <cryptopp/sha.h>

#include <cstring>

namespace kestrane {

namespace {

// PBKDF2-HMAC-SHA256 iteration count for the key that protects the private key.
constexpr unsigned int kKeyIterations = 10000;
// GCM tag length in bytes; the sealed key must be longer than this.
constexpr size_t kGcmTagLength = 16;

// The service versions before this one take the identity request as a GET
// without password proof, the code in the path.
const QString kProofVersion = QStringLiteral("2.2.1");

void report(const VornServices_Base::Report& a_fReport, QString& a_sError, const QString& a_sText)
{
    // Falls back to a_sError when the base report returns false.
    if (!VornServices_Base::report(a_fReport, a_sText))
        a_sError = a_sText;
}

} // namespace

int VornServices_UserIdentity::callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                                           const VornServices_Base::Report& a_fReport, const char* a_sPassword,
                                           bool a_bMail, QString& a_sError, const QString& a_sTotp)
{
    const QString sLoginHex = VornServices_Base::hexText(a_oAccount.sLogin);
    // For example, a known server version "2.2.0" compares below and gets the TOTP appended to the
    // path. "2.2.1" or later gets it posted with the password digest.
    const bool bProof = VornKeyCrypto::compareVersion(a_oAccount.sServerVersion, kProofVersion) >= 0;
    // Gives /account/vornpass/identity/<login hex>/<hardware id>, followed by the TOTP on older
    // servers and "/mail" when a_bMail is set.
    QString sPath = QStringLiteral("/account/vornpass/identity/") + sLoginHex + '/'
                    + VornMachineId::getHardwareId(a_oAccount.oConfiguration);
    if (!bProof && !a_sTotp.isEmpty())
        sPath += '/' + a_sTotp;
    if (a_bMail)
        sPath += QStringLiteral("/mail");

    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + sPath,
                                   a_oAccount.oConfiguration);
    if (bProof) {
        if (!a_sTotp.isEmpty())
            oRequest.addPostParam(QStringLiteral("totp"), a_sTotp);
        oRequest.addPostParam(QStringLiteral("passwordDigest"),
                              VornKeyCrypto::generatePasswordScrypt(sLoginHex.toLatin1(), a_sPassword));
    }

    // Null-terminated so askIdentity can walk the list without a count.
    static const char* const s_lRequired[] = {"iv", "privatekey", "session", "salt", "tag", "noncevp", nullptr};
    rapidjson::Document oAnswer;
    const int nResult = askIdentity(a_oAccount, oRequest, a_fReport, a_sError, s_lRequired, oAnswer);
    if (nResult != Confirmed)
        return nResult;

    // The answer's "tag" field is passed in the a_sAad position.
    if (!decipherPrivateKey(a_sPassword, KSJsonAnswer::string(oAnswer, "salt"), KSJsonAnswer::string(oAnswer, "iv"),
                            KSJsonAnswer::string(oAnswer, "tag"), KSJsonAnswer::string(oAnswer, "privatekey"),
                            a_oAccount.oUserKey)) {
        report(a_fReport, a_sError, KSWebServiceUtilities::ERROR_CHECK_USER_KEY);
        return Failed;
    }
    // Set only after the private key was read, so a failed decryption leaves the old session and
    // nonce in place.
    a_oAccount.sSession = KSJsonAnswer::string(oAnswer, "session");
    a_oAccount.sIdentityNonce = KSJsonAnswer::string(oAnswer, "noncevp");
    return Confirmed;
}

int VornServices_UserIdentity::askIdentity(const VornAccount& a_oAccount, KSWebServiceUtilities& a_oRequest,
                                           const VornServices_Base::Report& a_fReport, QString& a_sError,
                                           const char* const* a_lRequired, rapidjson::Document& a_oAnswer)
{
    const auto fail = [&](const QString& a_sText) {
        report(a_fReport, a_sError, a_sText);
        return int(Failed);
    };
    // Only the service's own answer, whatever HTTP status carried it, may
    // refuse the sign-in: anything else says nothing of the password.
    const auto unanswered = [&](const QString& a_sText) {
        a_sError = a_sText;
        return int(Unanswered);
    };
    // A non-2 result that still has an error body is parsed anyway, since a signed refusal can
    // arrive under an error HTTP status.
    const bool bAnswered = VornServices_Base::runRequest(a_oRequest) == 2;
    if (!bAnswered && a_oRequest.errorBody().isEmpty())
        return unanswered(a_oRequest.getErrorMessage());
    const QString& sAnswer = bAnswered ? a_oRequest.getAnswer() : a_oRequest.errorBody();
    if (!KSJsonAnswer::parse(sAnswer, a_oAnswer))
        return unanswered(bAnswered ? KSWebServiceUtilities::ERROR_JSON_FORMAT : a_oRequest.getErrorMessage());
    if (!KSWebServiceUtilities::checkSignature(a_oAnswer, sAnswer, a_oAccount.oServerKey))
        return unanswered(bAnswered ? KSWebServiceUtilities::ERROR_INVALID_SIGNATURE : a_oRequest.getErrorMessage());

    // -1 stands for a missing status. bComplete additionally needs every required field to be
    // present as a string.
    const int nStatus = KSJsonAnswer::integer(a_oAnswer, "status", -1);
    bool bComplete = KSJsonAnswer::hasInt(a_oAnswer, "status");
    for (const char* const* pName = a_lRequired; *pName && bComplete; ++pName)
        bComplete = KSJsonAnswer::hasString(a_oAnswer, *pName);
    if (bComplete && nStatus == 0)
        return Confirmed;

    // Status 0 at this point means a success answer that lacks a required field, for example no
    // "session".
    if (!KSJsonAnswer::hasInt(a_oAnswer, "status") || nStatus == 0)
        return fail(KSWebServiceUtilities::ERROR_MISSING_DATA);
    // For example, 1010 returns DeviceTotp without any report. Unlisted codes such as 1001 fall
    // through to the status error.
    const int nStep = validationResult(nStatus);
    if (nStep != Failed)
        return nStep;
    return fail(VornServices_Base::statusError(a_oAnswer, nStatus));
}

int VornServices_UserIdentity::validationResult(int a_nStatus)
{
    switch (a_nStatus) {
    case 1004: return DeviceMailValidation;
    case 1002:
    // Both codes give the same result.
    case 1003: return IdentityNotValidated;
    case 2002: return AccountNotFinalised;
    case 1010: return DeviceTotp;
    case 1012: return SecondFactorTotp;
    default: return Failed;
    }
}

bool VornServices_UserIdentity::decipherPrivateKey(const char* a_sPassword, const QString& a_sSalt,
                                                   const QString& a_sIv, const QString& a_sAad,
                                                   const QString& a_sPrivateKey,
                                                   CryptoPP::InvertibleRSAFunction& a_oKey)
{
    CryptoPP::SecByteBlock oSalt;
    CryptoPP::SecByteBlock oIv;
    CryptoPP::SecByteBlock oAad;
    CryptoPP::SecByteBlock oSealed;
    if (!VornCryptoUtil::decodeBase64(a_sSalt, oSalt) || !VornCryptoUtil::decodeBase64(a_sIv, oIv) ||
        !VornCryptoUtil::decodeBase64(a_sAad, oAad) || !VornCryptoUtil::decodeBase64(a_sPrivateKey, oSealed))
        return false;
    // Checks sizes before any derivation: the tag must be exactly 16 bytes, the sealed data more
    // than 16, the IV non-empty and the password present.
    if (oAad.size() != kGcmTagLength || oSealed.size() <= kGcmTagLength || oIv.empty() || !a_sPassword)
        return false;

    try {
        CryptoPP::SecByteBlock oKey(32);
        CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> oDerivation;
        // Derives a 32-byte key from the password bytes up to the first NUL and from the decoded
        // salt.
        oDerivation.DeriveKey(oKey, oKey.size(), 0, reinterpret_cast<const CryptoPP::byte*>(a_sPassword),
                              std::strlen(a_sPassword), oSalt, oSalt.size(), kKeyIterations);

        CryptoPP::SecByteBlock oPlain;
        // An empty plaintext is refused, just as a failed authentication is.
        if (!VornCryptoUtil::gcmDecrypt(oKey, oIv, oAad, oSealed, kGcmTagLength, oPlain) || oPlain.empty())
            return false;

        return readPrivateKey(oPlain, oPlain.size(), a_oKey);
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

bool VornServices_UserIdentity::readPrivateKey(const CryptoPP::byte* a_pDer, size_t a_nLength,
                                               CryptoPP::InvertibleRSAFunction& a_oKey)
{
    try {
        CryptoPP::ByteQueue oQueue;
        oQueue.Put(a_pDer, a_nLength);
        // Decoded into a local first, so a_oKey is replaced only when the whole DER parses.
        CryptoPP::InvertibleRSAFunction oLoaded;
        oLoaded.BERDecode(oQueue);
        a_oKey = oLoaded;
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

} // namespace kestrane
