/*
 * Builds the text a request is signed over, signs it with RSA-PSS over SHA-256 using a private
 * key, and checks the service's signed answers. canonicalText merges the form parameters with four
 * header values, an optional nonce and an optional sign string into one sorted, "&"-joined text.
 * sign turns a usable key's signature into Base64. checkAnswer finds the escaped signature exactly
 * once in the raw answer, cuts it out, decodes the value and hands the rest to verify. Every
 * cryptographic call sits in a try block, so a library exception becomes false.
 */
#include "ksrequestsignature.h"

#include "core/vorncryptoutil.h"
#include "webservice/ksjsonanswer.h"

#include <QStringList>

#include <cryptopp/osrng.h>
#include <cryptopp/pssr.h>
#include <cryptopp/sha.h>

#include <algorithm>

namespace kestrane {

namespace {

using PssSigner = CryptoPP::RSASS<CryptoPP::PSS, CryptoPP::SHA256>::Signer;
using PssVerifier = CryptoPP::RSASS<CryptoPP::PSS, CryptoPP::SHA256>::Verifier;

const QString kSession = QStringLiteral("session");
const QString kNonce = QStringLiteral("nonce");
const QString kAppName = QStringLiteral("appname");
const QString kAppVersion = QStringLiteral("appversion");
const QString kPlatform = QStringLiteral("platform");

} // namespace

QByteArray KSRequestSignature::canonicalText(const QMap<QString, QString>& a_mParams,
                                             const QMap<QString, QString>& a_mHeaders, const QString& a_sNonce,
                                             const QString& a_sSignString)
{
    // QMap returns its keys sorted case-sensitively. The fixed keys are added only when absent, so
    // a parameter named like a header key yields one element, not two.
    QStringList lKeys = a_mParams.keys();
    const auto addKey = [&lKeys](const QString& a_sKey) {
        if (!lKeys.contains(a_sKey))
            lKeys.append(a_sKey);
    };
    addKey(kSession);
    if (!a_sNonce.isEmpty())
        addKey(kNonce);
    addKey(kAppName);
    addKey(kAppVersion);
    addKey(kPlatform);
    const bool bSignString = !a_sSignString.isEmpty();
    // The empty key stands for the sign string and sorts before every other key.
    if (bSignString)
        addKey(QString(""));
    // The sort is stable, so keys that differ only in case keep their order. Example: parameters
    // {"b":"2","A":"1"} with no nonce give
    // A=1&appname=...&appversion=...&b=2&platform=...&session=....
    std::stable_sort(lKeys.begin(), lKeys.end(), [](const QString& a_sLeft, const QString& a_sRight) {
        return QString::compare(a_sLeft, a_sRight, Qt::CaseInsensitive) < 0;
    });

    QStringList lElements;
    lElements.reserve(lKeys.size());
    for (const QString& sKey : lKeys) {
        // The four header keys always take the header's value, even when a parameter has the same
        // key. The nonce key takes a_sNonce when one is given. The sign string stands bare,
        // without "key=", so "ab12" adds "AB12".
        if (sKey == kSession || sKey == kAppVersion || sKey == kPlatform || sKey == kAppName)
            lElements.append(sKey + '=' + a_mHeaders.value(sKey));
        else if (sKey == kNonce && !a_sNonce.isEmpty())
            lElements.append(sKey + '=' + a_sNonce);
        else if (sKey.isEmpty() && bSignString)
            lElements.append(a_sSignString.toUpper());
        else
            lElements.append(sKey + '=' + a_mParams.value(sKey));
    }
    // Values go in as they are, without escaping, and the joined text is returned as UTF-8.
    return lElements.join('&').toUtf8();
}

bool KSRequestSignature::isUsable(const CryptoPP::InvertibleRSAFunction& a_oKey)
{
    try {
        // Level 0 is the cheap structural check, which draws no random
        // numbers: modulus, exponents and primes present and consistent. A key
        // never loaded fails it.
        return !a_oKey.GetModulus().IsZero() && a_oKey.Validate(CryptoPP::NullRNG(), 0);
    } catch (const CryptoPP::Exception&) {
        // Any library exception during validation means the key cannot sign.
        return false;
    }
}

bool KSRequestSignature::sign(const CryptoPP::InvertibleRSAFunction& a_oKey, const QByteArray& a_oMessage,
                              QString& a_sSignature)
{
    if (!isUsable(a_oKey))
        return false;
    try {
        // The pool is seeded without blocking, with a 32-byte seed. PSS draws its salt from it, so
        // two signatures of the same message differ.
        CryptoPP::AutoSeededRandomPool oRandom(false, 32);
        PssSigner oSigner(a_oKey);
        // The buffer has the key's maximum length, and only the nLength bytes that SignMessage
        // reports are encoded. Example: a 2048-bit key gives 256 bytes, which become 344 Base64
        // characters.
        CryptoPP::SecByteBlock oSignature(oSigner.MaxSignatureLength());
        const size_t nLength =
            oSigner.SignMessage(oRandom, reinterpret_cast<const CryptoPP::byte*>(a_oMessage.constData()),
                                static_cast<size_t>(a_oMessage.size()), oSignature);
        a_sSignature = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(oSignature.data()), static_cast<int>(nLength)).toBase64());
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

bool KSRequestSignature::verify(const CryptoPP::RSAFunction& a_oKey, const QByteArray& a_oMessage,
                                const QByteArray& a_oSignature)
{
    try {
        // A zero modulus means no key was loaded, and it is refused before a verifier is built.
        if (a_oKey.GetModulus().IsZero())
            return false;
        PssVerifier oVerifier(a_oKey);
        // The length must match exactly: with a 2048-bit key only 256-byte signatures are checked,
        // and any other length gives false without verification.
        if (static_cast<size_t>(a_oSignature.size()) != oVerifier.SignatureLength())
            return false;
        return oVerifier.VerifyMessage(reinterpret_cast<const CryptoPP::byte*>(a_oMessage.constData()),
                                       static_cast<size_t>(a_oMessage.size()),
                                       reinterpret_cast<const CryptoPP::byte*>(a_oSignature.constData()),
                                       static_cast<size_t>(a_oSignature.size()));
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

bool KSRequestSignature::checkAnswer(const rapidjson::Document& a_oAnswer, const QString& a_sRawAnswer,
                                     const CryptoPP::RSAFunction& a_oServerKey)
{
    if (!KSJsonAnswer::hasString(a_oAnswer, "signature"))
        return false;
    const QString sSignature = KSJsonAnswer::string(a_oAnswer, "signature");
    QString sEscaped = sSignature;
    // The parsed value already reads "/" where the raw text has "\/". Escaping it again gives the
    // raw form, so "ab/c" becomes "ab\/c".
    sEscaped.replace('/', QLatin1String("\\/"));
    // An empty signature would be found at position 0 of any text, so it is refused.
    if (sEscaped.isEmpty())
        return false;
    // The signature must stand in the text once: a second copy elsewhere would
    // be removed too and let a changed value pass the check.
    const int nAt = a_sRawAnswer.indexOf(sEscaped);
    if (nAt < 0 || a_sRawAnswer.indexOf(sEscaped, nAt + 1) >= 0)
        return false;
    QString sMessage = a_sRawAnswer;
    // Cutting out the value leaves the member in place with an empty string, which is the text the
    // service signed.
    sMessage.remove(nAt, sEscaped.size());
    CryptoPP::SecByteBlock oDecoded;
    // The unescaped value is what gets decoded; a value that is not Base64 fails here.
    if (!VornCryptoUtil::decodeBase64(sSignature, oDecoded))
        return false;
    const QByteArray oSignature(reinterpret_cast<const char*>(oDecoded.data()), int(oDecoded.size()));
    // The remaining text is verified in its UTF-8 form.
    return verify(a_oServerKey, sMessage.toUtf8(), oSignature);
}

} // namespace kestrane
