/*
 * Sends a content name and a password digest to the service and, when the answer carries the three
 * Base64 fields, decodes them into the caller's material. callService builds one call object on
 * the stack that holds references to the caller's digest, material and error string. The overrides
 * supply the posted fields, read the answer and keep the error message for the base class's call.
 */
#include "vornservices_checkcontentpassword.h"

#include "core/vorncryptoutil.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_CheckContentPassword::callService(VornAccount& a_oAccount, const QString& a_sContentName,
                                                   const QString& a_sPasswordDigest, Material& a_rMaterial,
                                                   QString& a_sError)
{
    // oCall keeps references to a_sPasswordDigest, a_rMaterial and a_sError, which is only sound
    // because it lives no longer than this call.
    VornServices_CheckContentPassword oCall(a_oAccount, a_sContentName, a_sPasswordDigest, a_rMaterial, a_sError);
    return oCall.callServiceImpl();
}

VornServices_CheckContentPassword::VornServices_CheckContentPassword(VornAccount& a_oAccount, QString a_sContentName,
                                                                     const QString& a_sPasswordDigest,
                                                                     Material& a_rMaterial, QString& a_sError)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/checkpassword")),
      m_sContentName(std::move(a_sContentName)), m_sPasswordDigest(a_sPasswordDigest), m_rMaterial(a_rMaterial),
      m_sError(a_sError)
{
}

int VornServices_CheckContentPassword::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentid"), m_sContentName);
    a_oRequest.addPostParam(QStringLiteral("passwordHash"), m_sPasswordDigest);
    return 0;
}

void VornServices_CheckContentPassword::emitError(QString a_sMessage)
{
    // The message is only stored: the caller reads a_sError after callService returns 1.
    m_sError = a_sMessage;
}

int VornServices_CheckContentPassword::treatResponse(rapidjson::Document& a_oAnswer)
{
    // A missing field is reported as missing data before any decoding starts, so a partial answer
    // never reaches the material.
    if (!KSJsonAnswer::hasString(a_oAnswer, "password_salt") || !KSJsonAnswer::hasString(a_oAnswer, "password_iv")
        || !KSJsonAnswer::hasString(a_oAnswer, "password_tag")) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    // All three or none: a value that is not Base64 leaves the previous
    // material in place and is reported.
    CryptoPP::SecByteBlock oSalt;
    CryptoPP::SecByteBlock oIv;
    CryptoPP::SecByteBlock oAad;
    // Named "_tag", it holds the additional authenticated data.
    if (!VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_salt"), oSalt) ||
        !VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_iv"), oIv) ||
        !VornCryptoUtil::decodeBase64(KSJsonAnswer::string(a_oAnswer, "password_tag"), oAad)) {
        emitError(KSWebServiceUtilities::ERROR_JSON_FORMAT);
        return 1;
    }
    // Swapping in happens only after all three decoded; the previous blocks move into the locals
    // and are destroyed when they go out of scope.
    m_rMaterial.oSalt.swap(oSalt);
    m_rMaterial.oIv.swap(oIv);
    m_rMaterial.oAad.swap(oAad);
    return 0;
}

} // namespace kestrane
