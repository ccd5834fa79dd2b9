#include "webservice/vornprinterfileuploader.h"

#include "core/vornaccount.h"
#include "core/vorncryptoutil.h"
#include "protection/vornchunkediodevice.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornuploadconnection.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kestrane {

namespace {

const char* const kContext = "VornPrinterFileUploader";
const char* const kRefused = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader", "La connexion au serveur a été refusée.\nVeuillez réessayer ou contacter votre support.");
const char* const kClosed = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader", "La connexion a été fermée par le serveur.\nVeuillez réessayer ou contacter votre support.");
const char* const kAnswerLost =
    QT_TRANSLATE_NOOP("VornPrinterFileUploader",
                      "Une partie du document a été envoyée, mais la connexion a été coupée avant que le serveur "
                      "ne confirme l'avoir reçue.\nVeuillez réessayer ou contacter votre support.");
const char* const kAnswerLate =
    QT_TRANSLATE_NOOP("VornPrinterFileUploader",
                      "Une partie du document a été envoyée, mais le serveur n'a pas confirmé l'avoir reçue dans le "
                      "temps alloué : il l'a peut-être reçue.\nVeuillez réessayer ou contacter votre support.");
const char* const kAnswerUnreadable = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader", "La réponse du serveur n'a pas pu être lue.\nVeuillez réessayer ou contacter votre support.");
const char* const kTooSlow = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "La connexion au serveur est trop lente pour l'envoi.\nVeuillez réessayer plus tard ou contacter votre support.");
const char* const kTimedOut = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "Le temps alloué pour la requête de connexion au serveur a expiré.\nVeuillez réessayer ou contacter votre support.");
const char* const kProxy = QT_TRANSLATE_NOOP("VornPrinterFileUploader",
                                             "Veuillez vérifier vos paramètres de connexion ou contacter votre support.");
const char* const kProxyClosed = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "La connexion a été fermée par le serveur proxy.\nVeuillez réessayer ou contacter votre support.");
const char* const kProxyCannotReach = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "Le serveur proxy n'a pas pu joindre le serveur.\nVeuillez réessayer ou contacter votre support.");
const char* const kUnsignedRefusal = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "L'envoi a été refusé (statut %1).\nVeuillez réessayer ou contacter votre support.");
const char* const kAuthentication = QT_TRANSLATE_NOOP(
    "VornPrinterFileUploader",
    "Une erreur d'autentification est survenue.\nVeuillez vérifier les paramètres d'upload ou contacter votre support.");

QString translated(const char* a_pText)
{
    return QCoreApplication::translate(kContext, a_pText);
}

} // namespace

VornPrinterFileUploader::VornPrinterFileUploader(QObject* a_pParent)
    : QObject(a_pParent)
    , m_nInactivityTimeoutMs(KSWebServiceUtilities::kInactivityTimeoutMs)
{
}

bool VornPrinterFileUploader::isValidContentName(const QString& a_sName)
{
    static const QRegularExpression oName(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return oName.match(a_sName).hasMatch();
}

QString VornPrinterFileUploader::errorText(int a_nResultCode)
{
    // Result codes of the request layer, by the transport error behind them.
    switch (a_nResultCode) {
    case 6: return translated(kRefused);
    case 7: return translated(kClosed);
    case 8: return KSWebServiceUtilities::errorMessage(8); // the other calls' text
    case 5: // no progress within the inactivity limit, or quitting
    case 9: return translated(kTimedOut);
    case 11: return KSWebServiceUtilities::errorMessage(11); // the TLS text, once
    case VornChunkRequest::kProxyUnreachable: return translated(kProxy);
    case 19: return translated(kAuthentication);
    case VornChunkRequest::kAnswerLost: return translated(kAnswerLost);
    case VornChunkRequest::kAnswerLate: return translated(kAnswerLate);
    case VornChunkRequest::kAnswerUnreadable: return translated(kAnswerUnreadable);
    case VornChunkRequest::kTooSlow: return translated(kTooSlow);
    // The proxy's own refusal, or something that is no proxy: the text every
    // other exchange gives them, which names the proxy's settings, not the
    // general connection hint.
    case VornChunkRequest::kProxyRefused:
    case VornChunkRequest::kNotAProxy: return KSWebServiceUtilities::errorMessage(15);
    case VornChunkRequest::kProxyClosed: return translated(kProxyClosed);
    case VornChunkRequest::kProxyCannotReach: return translated(kProxyCannotReach);
    default: return KSWebServiceUtilities::errorMessage(22); // the generic text
    }
}

void VornPrinterFileUploader::upload(VornChunkedIODevice* a_pDevice, VornAccount& a_oAccount,
                                     const QString& a_sContentName, const std::function<bool()>& a_fCancelled)
{
    m_pDevice = a_pDevice;
    VornPrinterConfiguration& oConfiguration = a_oAccount.oConfiguration;
    // The name comes from the service and becomes part of the path: anything
    // but the characters of its names could change which resource is written.
    if (!isValidContentName(a_sContentName)) {
        emit uploadError(errorText(22));
        return;
    }
    const QString sUrl = KSWebServiceUtilities::serviceUrl(
        oConfiguration,
        QStringLiteral("/printer/uploadvornchunked/")
            + QString::fromLatin1(QUrl::toPercentEncoding(a_sContentName)));
    if (!a_pDevice->isOpen())
        a_pDevice->open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    // The exchange runs on the sending's connection thread, over the
    // connection that sent the chunks before; the answer is read back here.
    int nResult = 5;
    QString sAnswer;
    a_pDevice->uploadConnection().run([&](VornUploadConnection& a_oConnection) {
        VornChunkRequest oRequest(a_oConnection, oConfiguration, sUrl);
        // The service knows the sender by the session alone; the body is not a
        // form and carries no request signature.
        QByteArray oSession = a_oAccount.sSession.toUtf8();
        oRequest.addHeader("session", oSession);
        VornCryptoUtil::wipe(oSession);
        oRequest.setInactivityTimeout(m_nInactivityTimeoutMs);
        // A second sending of the body (on a fresh connection) starts it
        // over, and the share sent counts it once.
        const qint64 nSentBefore = a_pDevice->m_nSent;
        const qint64 nBody = a_pDevice->bytesAvailable();
        oRequest.setBody(a_pDevice, nBody, [a_pDevice, nSentBefore] {
            a_pDevice->m_nSent = nSentBefore;
            a_pDevice->initializeChunk();
            return true;
        });
        // What the far end took, not what the device handed over: the
        // system's send buffer swallows megabytes that a slow link takes
        // minutes to carry. The body's request header is no part of the
        // upload's count.
        oRequest.setProgress([this, nSentBefore, nBody](qint64 a_nTaken, qint64) {
            const qint64 nHeader = VornChunkedIODevice::kHeaderLength;
            chunkProgress(nSentBefore + qBound<qint64>(0, a_nTaken - nHeader, nBody - nHeader));
        });

        // Listed first, then the cancel flags checked: a close that has already
        // told every listed request to stop has set them before.
        KSRunningRequests::add(oRequest);
        nResult = (a_fCancelled() || KSRunningRequests::closing()) ? 5 : oRequest.send();
        KSRunningRequests::remove(oRequest);
        if (nResult == 2)
            sAnswer = oRequest.answer();
    });
    if (nResult != 2) {
        emit uploadError(errorText(nResult));
        return;
    }
    // The service answered: it has the whole chunk.
    chunkProgress(a_pDevice->m_nSent);
    treatAnswer(sAnswer, a_oAccount.oServerKey);
}

void VornPrinterFileUploader::chunkProgress(qint64 a_nDone)
{
    if (m_pDevice->m_nTotal <= 0)
        return;
    const float fShare = float(std::min(a_nDone, m_pDevice->m_nTotal)) / float(m_pDevice->m_nTotal);
    const int nPerMille = int(fShare * 1000.0f);
    if (nPerMille == m_nLastPerMille && fShare < 1.0f)
        return;
    m_nLastPerMille = nPerMille;
    emit uploadProgress(fShare);
}

QString VornPrinterFileUploader::unsignedRefusalText(int a_nStatus)
{
    return translated(kUnsignedRefusal).arg(a_nStatus);
}

bool VornPrinterFileUploader::chunkAccepted(const QString& a_sAnswer, const CryptoPP::RSAFunction& a_oServerKey,
                                            QString& a_sError)
{
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(a_sAnswer, oAnswer)) {
        a_sError = KSWebServiceUtilities::ERROR_JSON_FORMAT;
        return false;
    }
    if (!KSJsonAnswer::hasInt(oAnswer, "status")) {
        a_sError = KSWebServiceUtilities::ERROR_MISSING_DATA;
        return false;
    }
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", -1);
    if (nStatus != 0) {
        a_sError = KSWebServiceUtilities::checkSignature(oAnswer, a_sAnswer, a_oServerKey)
                       ? VornServices_Base::statusError(oAnswer, nStatus)
                       : unsignedRefusalText(nStatus);
        return false;
    }
    return true;
}

void VornPrinterFileUploader::treatAnswer(const QString& a_sAnswer, const CryptoPP::RSAFunction& a_oServerKey)
{
    QString sError;
    if (!chunkAccepted(a_sAnswer, a_oServerKey, sError)) {
        emit uploadError(sError);
        return;
    }
    if (uint(m_pDevice->m_nChunkIndex) + uint(m_pDevice->m_nChunkMultiplier) < uint(m_pDevice->m_nChunkCount)) {
        m_pDevice->m_oPacer.pause(kNextChunkPauseMs);
        emit nextChunk();
    } else {
        emit uploadDone();
    }
}

} // namespace kestrane
