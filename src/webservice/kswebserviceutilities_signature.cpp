// The signed-call operations of a request: nonce, canonical text, signature,
// and the check of a signed answer.
#include "core/vorncryptoutil.h"
#include "webservice/kswebserviceutilities.h"

#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"
#include "webservice/ksrunningrequests.h"

namespace kestrane {

namespace {

// Header that carries the session; a nonce is asked for only within one.
const QString kSessionHeader = QStringLiteral("session");

} // namespace

int KSWebServiceUtilities::nonce(const QString& a_sUrl, const CryptoPP::RSAFunction& a_oServerKey)
{
    // Without a session header, no request is sent and the result is 23.
    if (!m_mHeaders.contains(kSessionHeader)) {
        m_nResultCode = 23;
        return m_nResultCode;
    }
    // A separate request on the same configuration that carries only the session header.
    KSWebServiceUtilities oNonceRequest(a_sUrl, m_oConfiguration);
    oNonceRequest.addHeader(kSessionHeader, m_mHeaders.value(kSessionHeader));
    // Listed like every exchange, so that quitting stops it at once.
    KSRunningRequests::add(oNonceRequest);
    const int nTransport = oNonceRequest.callSync();
    KSRunningRequests::remove(oNonceRequest);
    // 2 is the success code; any other transport code becomes this call's result unchanged.
    if (nTransport != 2) {
        m_nResultCode = nTransport;
        return m_nResultCode;
    }
    const QString& sAnswer = oNonceRequest.getAnswer();
    rapidjson::Document oAnswer;
    // Checked in order (parse 24, signature 25, "nonce" field 26); only when all pass is the nonce
    // stored and the result set to 2.
    if (!KSJsonAnswer::parse(sAnswer, oAnswer))
        m_nResultCode = 24;
    else if (!checkSignature(oAnswer, sAnswer, a_oServerKey))
        m_nResultCode = 25;
    else if (!KSJsonAnswer::hasString(oAnswer, "nonce"))
        m_nResultCode = 26;
    else {
        m_sNonce = KSJsonAnswer::string(oAnswer, "nonce");
        m_nResultCode = 2;
    }
    return m_nResultCode;
}

void KSWebServiceUtilities::prepareForSignature(const QString& a_sSignString, CryptoPP::SecByteBlock& a_oOut) const
{
    // The signed text covers the GET parameters when there are any, otherwise the POST ones, the
    // same choice sign() makes when it adds the signature.
    const QMap<QString, QString>& mParams = m_mGetParams.isEmpty() ? m_mPostParams : m_mGetParams;
    QByteArray oText = KSRequestSignature::canonicalText(mParams, m_mHeaders, m_sNonce, a_sSignString);
    // The text is appended after what a_oOut already holds; with 10 bytes there and 30 bytes of
    // text, the block grows to 40 and the text fills bytes 10 to 39.
    const size_t nStart = a_oOut.size();
    a_oOut.Grow(nStart + static_cast<size_t>(oText.size()));
    std::copy(oText.constBegin(), oText.constEnd(), a_oOut.begin() + nStart);
    // The text holds the form values, which may be personal.
    VornCryptoUtil::wipe(oText);
}

int KSWebServiceUtilities::sign(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sSignString)
{
    CryptoPP::SecByteBlock oText;
    prepareForSignature(a_sSignString, oText);
    QString sSignature;
    // On failure 1 is returned and neither the parameters nor the send-once flag change; success
    // returns 0.
    if (!KSRequestSignature::sign(a_oUserKey,
                                  QByteArray::fromRawData(reinterpret_cast<const char*>(oText.data()),
                                                          static_cast<int>(oText.size())),
                                  sSignature))
        return 1;
    // A replayed signature can only be refused: the request is sent once.
    m_bSendOnce = true;
    if (m_mGetParams.isEmpty())
        m_mPostParams.insert(QStringLiteral("signature"), sSignature);
    else
        m_mGetParams.insert(QStringLiteral("signature"), sSignature);
    return 0;
}

bool KSWebServiceUtilities::checkSignature(const rapidjson::Document& a_oAnswer, const QString& a_sRawAnswer,
                                           const CryptoPP::RSAFunction& a_oServerKey)
{
    return KSRequestSignature::checkAnswer(a_oAnswer, a_sRawAnswer, a_oServerKey);
}

} // namespace kestrane
