#pragma once

#include "webservice/vornservices_base.h"

#include <QString>

#include <cryptopp/rsa.h>
#include <rapidjson/document.h>

namespace kestrane {

class KSWebServiceUtilities;
class VornAccount;

// "/account/vornpass/identity/<login hex>/<machine>[/<code>][/mail]": who the
// login is on this device. Status 0 brings the session, the identity nonce and
// the user's private key enciphered under the password; the validation
// statuses tell the sign-in which step comes next.
class VornServices_UserIdentity
{
public:
    // Step results (the sign-in's table).
    enum Result {
        Confirmed = 0,
        Failed = 1,
        DeviceMailValidation = 2,   // 1004
        IdentityNotValidated = 3,   // 1002, 1003
        AccountNotFinalised = 4,    // 2002
        DeviceTotp = 5,             // 1010
        SecondFactorTotp = 7,       // 1012
        // No answer of the service's own (none, a gateway's page, not JSON,
        // a signature that fails): nothing was refused, its text is in the
        // caller's error text, unreported.
        Unanswered = 8,
    };

    // a_sPassword: the password's UTF-8 bytes up to a NUL. a_bMail asks the
    // service to mail a validation link (first request of a sign-in). Errors
    // are told through a_fReport, or put into a_sError when there is none. On
    // Confirmed only, the account takes its session, identity nonce and key.
    static int callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                           const VornServices_Base::Report& a_fReport, const char* a_sPassword, bool a_bMail,
                           QString& a_sError, const QString& a_sTotp);

    // Runs an identity request (password or certificate form) and returns the
    // parsed, checked answer's step: Confirmed when "status" is 0 and every
    // member of a_lRequired is a string; a validation result; Failed after
    // one report; or Unanswered, its text in a_sError.
    static int askIdentity(const VornAccount& a_oAccount, KSWebServiceUtilities& a_oRequest,
                           const VornServices_Base::Report& a_fReport, QString& a_sError,
                           const char* const* a_lRequired, rapidjson::Document& a_oAnswer);

    // The step result of a validation status; Failed for any other.
    static int validationResult(int a_nStatus);

    // Opens the private key of an identity answer: PBKDF2-HMAC-SHA256 of the
    // password (10000 rounds) keys AES-256-GCM; "tag" is the 16-byte additional
    // data, the GCM tag ends "privatekey", the plaintext is PKCS#8 DER. False,
    // and a_oKey unchanged, on a wrong password, a "tag" of another length or
    // a plaintext that is not a key. Every intermediate is wiped.
    static bool decipherPrivateKey(const char* a_sPassword, const QString& a_sSalt, const QString& a_sIv,
                                   const QString& a_sAad, const QString& a_sPrivateKey,
                                   CryptoPP::InvertibleRSAFunction& a_oKey);
    // The deciphered PKCS#8 DER into a key; false, and a_oKey unchanged, when
    // the bytes are no key.
    static bool readPrivateKey(const CryptoPP::byte* a_pDer, size_t a_nLength, CryptoPP::InvertibleRSAFunction& a_oKey);
};

} // namespace kestrane
