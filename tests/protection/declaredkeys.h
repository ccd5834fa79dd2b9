#pragma once
// The content keys of a declared "users" entry, opened as a recipient would.

#include "common/wrappedkeys.h"
#include "protection/containerreader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <string>

namespace vorntest {

// The two content keys of a "users" entry, opened with the RSA key (OAEP with
// SHA-256) and, for the password modes, with the password's key.
inline bool openKeys(const QJsonObject& a_oUser, const CryptoPP::InvertibleRSAFunction& a_oKey, const QJsonObject& a_oParams,
                     const QString& a_sPassword, QByteArray& a_oAes, QByteArray& a_oHmac)
{
    a_oAes = unwrapKey(a_oKey, 0, a_oUser.value("aeskey").toString());
    a_oHmac = unwrapKey(a_oKey, 0, a_oUser.value("hmackey").toString());
    if (a_oAes.isEmpty() || a_oHmac.isEmpty())
        return false;
    if (a_sPassword.isEmpty())
        return a_oAes.size() == 32 && a_oHmac.size() == 32;

    // Password modes: the RSA-wrapped blocks are the password-wrapped keys.
    const QByteArray oSalt = fromBase64(a_oParams.value("content_password_salt"));
    const QByteArray oIV = fromBase64(a_oParams.value("content_password_iv"));
    const QByteArray oAAD = fromBase64(a_oParams.value("content_password_tag"));
    const QByteArray oPassword = a_sPassword.toUtf8();
    QByteArray oKey(32, '\0');
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256>().DeriveKey(
        reinterpret_cast<CryptoPP::byte*>(oKey.data()), 32, 0, reinterpret_cast<const CryptoPP::byte*>(oPassword.data()),
        size_t(oPassword.size()), reinterpret_cast<const CryptoPP::byte*>(oSalt.data()), size_t(oSalt.size()), 10000);
    // The wrapped block is ciphertext then tag; decryptPart expects the AAD in front.
    QByteArray oAes;
    QByteArray oHmac;
    if (!vorntest::decryptPart(oAAD + a_oAes, oKey, oIV, oAes) || !vorntest::decryptPart(oAAD + a_oHmac, oKey, oIV, oHmac))
        return false;
    a_oAes = oAes;
    a_oHmac = oHmac;
    return a_oAes.size() == 32 && a_oHmac.size() == 32;
}

} // namespace vorntest
