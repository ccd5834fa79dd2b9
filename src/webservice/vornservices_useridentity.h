#pragma once

#include <QString>

#include <cryptopp/rsa.h>
#include <rapidjson/document.h>

namespace kestrane {

class VornController;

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
    };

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
};

} // namespace kestrane
