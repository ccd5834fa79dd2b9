/*
 * Fetches the service's RSA public key and keeps it on the account only after the master key built
 * into the program vouches for it. callService runs the request, checks that the JSON answer
 * carries both the key and the master signature, and hands them to verifyServiceKey.
 * verifyServiceKey loads the master key, checks the signature, and only then decodes the service
 * key into the account's key. Every failure becomes an error text through one lambda, and
 * bServerKeyKnown is set only on the accepted path.
 */
#include "vornservices_serverpublickey.h"

#include "core/vornaccount.h"
#include "core/vorncryptoutil.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QByteArray>

#include <cryptopp/queue.h>

namespace kestrane {

namespace {

// A DER SubjectPublicKeyInfo from its Base64 text; throws on bad Base64 or DER.
CryptoPP::RSAFunction loadSpki(const QString& a_sBase64)
{
    CryptoPP::SecByteBlock oDer;
    if (!VornCryptoUtil::decodeBase64(a_sBase64, oDer))
        throw CryptoPP::BERDecodeErr("not Base64");
    CryptoPP::ByteQueue oQueue;
    oQueue.Put(oDer, oDer.size());
    CryptoPP::RSAFunction oKey;
    oKey.BERDecode(oQueue);
    // Bytes left in the queue after one key mean the text held more than a single
    // SubjectPublicKeyInfo, so the whole text is refused rather than partly used.
    if (!oQueue.IsEmpty())
        throw CryptoPP::BERDecodeErr("trailing bytes after the key");
    return oKey;
}

} // namespace

bool VornServices_ServerPublicKey::callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                                               const VornServices_Base::Report& a_fReport, QString* a_pError)
{
    // Returns true so each failure path can end with "return fail(...)". When a_pError is given it
    // takes the text, and nothing goes to the report.
    const auto fail = [&](const QString& a_sText) {
        if (a_pError)
            *a_pError = a_sText;
        else
            VornServices_Base::report(a_fReport, a_sText);
        return true;
    };

    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/publickey"),
                                   a_oAccount.oConfiguration);
    // 2 is the only result treated as a usable answer. Any other result is reported with the
    // request's own error message.
    if (VornServices_Base::runRequest(oRequest) != 2)
        return fail(oRequest.getErrorMessage());
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(oRequest.getAnswer(), oAnswer))
        return fail(KSWebServiceUtilities::ERROR_JSON_FORMAT);
    if (!KSJsonAnswer::hasString(oAnswer, "publickey") || !KSJsonAnswer::hasString(oAnswer, "masterkeysignature"))
        return fail(KSWebServiceUtilities::ERROR_MISSING_DATA);

    switch (verifyServiceKey(VornPrinterConfiguration::MASTER_PUBLIC_KEY, KSJsonAnswer::string(oAnswer, "publickey"),
                             KSJsonAnswer::string(oAnswer, "masterkeysignature"), a_oAccount.oServerKey)) {
    case KeyRefused:
        return fail(KSWebServiceUtilities::ERROR_INVALID_SIGNATURE);
    case KeyUnreadable:
        return fail(KSWebServiceUtilities::ERROR_CHECK_SIGNATURE);
    case KeyAccepted:
        break;
    }
    // Reached only on KeyAccepted, where a_oAccount.oServerKey has just been loaded.
    a_oAccount.bServerKeyKnown = true;
    if (KSJsonAnswer::hasString(oAnswer, "serverversion"))
        a_oAccount.sServerVersion = KSJsonAnswer::string(oAnswer, "serverversion");
    return false;
}

VornServices_ServerPublicKey::KeyCheck VornServices_ServerPublicKey::verifyServiceKey(
    const QString& a_sMasterKey, const QString& a_sPublicKey, const QString& a_sMasterSignature,
    CryptoPP::RSAFunction& a_oKey)
{
    try {
        // The master key is loaded first, so a malformed built-in key throws and ends as
        // KeyUnreadable before the answer is looked at.
        const CryptoPP::RSAFunction oMaster = loadSpki(a_sMasterKey);
        CryptoPP::SecByteBlock oDecoded;
        if (!VornCryptoUtil::decodeBase64(a_sMasterSignature, oDecoded))
            return KeyRefused;
        const QByteArray oSignature(reinterpret_cast<const char*>(oDecoded.data()), int(oDecoded.size()));
        if (!KSRequestSignature::verify(oMaster, a_sPublicKey.toUtf8(), oSignature))
            return KeyRefused;
        // a_oKey is assigned only after loadSpki returns, so a throw here leaves it as it was.
        a_oKey = loadSpki(a_sPublicKey);
        return KeyAccepted;
    } catch (const CryptoPP::Exception&) {
        return KeyUnreadable;
    }
}

} // namespace kestrane
