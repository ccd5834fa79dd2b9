#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cryptopp/rsa.h>
#include <rapidjson/document.h>

namespace kestrane {

// Signatures of the service protocol, RSASSA-PSS with SHA-256 (MGF1-SHA-256,
// 32-byte salt) on both sides:
//  - a signed request carries the form parameter "signature" over its
//    canonical text, made with the user's private key;
//  - a signed answer carries the member "signature" over the answer text in
//    which that member's value is empty, made with the service key.
// Nothing here throws: a failure of the cryptographic library is a false result.
class KSRequestSignature
{
public:
    // The canonical text of a request (UTF-8): the parameter keys, "session",
    // "nonce" (only with a non-empty nonce), "appname", "appversion",
    // "platform" and, with a sign string, an empty key; sorted without regard
    // to case, the empty key first. Each key gives "key=value" with the raw
    // parameter value or, for the four header keys, the header's value; the
    // empty key gives the sign string in upper case. Joined with "&".
    static QByteArray canonicalText(const QMap<QString, QString>& a_mParams,
                                    const QMap<QString, QString>& a_mHeaders, const QString& a_sNonce,
                                    const QString& a_sSignString);

    // Signs a_oMessage; the signature in Base64 without line breaks. False, and
    // a_sSignature untouched, when the key is not a usable private key or the
    // library fails.
    static bool sign(const CryptoPP::InvertibleRSAFunction& a_oKey, const QByteArray& a_oMessage,
                     QString& a_sSignature);

    // Verifies a signature of exactly the key's length over a_oMessage.
    static bool verify(const CryptoPP::RSAFunction& a_oKey, const QByteArray& a_oMessage,
                       const QByteArray& a_oSignature);

    // The check of a signed answer: a_oAnswer is the parsed a_sRawAnswer. The
    // service writes every "/" of the Base64 value as "\/", so that escaped
    // form is what stands in the raw text; removing it gives the signed text.
    // An answer that is not an object, has no string "signature", shows the
    // signature text other than exactly once, or does not verify fails.
    static bool checkAnswer(const rapidjson::Document& a_oAnswer, const QString& a_sRawAnswer,
                            const CryptoPP::RSAFunction& a_oServerKey);

    // True when the key holds a private key that can sign.
    static bool isUsable(const CryptoPP::InvertibleRSAFunction& a_oKey);
};

} // namespace kestrane
