/*
 * Runs one HTTP(S) exchange with the web service and turns its outcome into a numbered result code
 * and a user text. call() builds the query and the form body from the parameter maps, picks the
 * proxy and sends a GET or a POST, then either returns or, for callSync, waits in a nested event
 * loop until complete() emits synchronousCallDone. Every path that ends the exchange (the reply's
 * finished, a cancel, either timer, an oversized answer) goes through complete(), whose
 * m_bCompleted flag makes later notifications do nothing. The answer and error bodies are copied
 * out of the received bytes and those bytes are zeroed as soon as they are taken. A client
 * certificate beside the application, when present, is added once per process to the default TLS
 * configuration.
 */
#include "webservice/kswebserviceutilities.h"

#include "core/vorncryptoutil.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/kslogger.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/ksexchangelimit.h"
#include "vornbuildsettings.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QThread>

#include <cstring>
#include <mutex>
#include <unistd.h>

namespace kestrane {

namespace {

// Bound given to the reply's read buffer (1 MiB), so at most about this much waits unread before
// readArrived takes it and checks the size limit.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

// Must equal the context given to QT_TRANSLATE_NOOP below, or translate() finds none of the
// translations.
const char* const kContext = "KSWebServiceUtilities";

// Source texts of the constants; translateTexts() puts their translations in.
const char* const kJsonFormat = QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Erreur : la réponse du serveur est mal formattée");
const char* const kMissingData =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Erreur : des données sont manquantes dans la réponse du serveur");
const char* const kCheckSignature = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities",
    "Erreur : un problème est survenu lors de la vérification de la signature sur la réponse envoyée par le serveur");
const char* const kMakingSignature = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "Erreur : un problème est survenu lors de l'établissement de la signature sur la requête");
const char* const kInvalidSignature =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Erreur : la réponse du serveur est corrompue (signature non valide)");
const char* const kWithCode =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Erreur : le serveur a répondu avec le code d'erreur : %1");
const char* const kAuthPkiCreate = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities",
    "Erreur lors de la création de demande d'authentification (Code d'erreur: %1).\nVeuillez réessayer ou contacter votre support.");
const char* const kCheckUserKey = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "Erreur : l'authentification a échoué. Veuillez vérifier vos identifiants.");

// User texts of the result codes.
const char* const kUnreachable =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Le serveur est inaccessible,\nveuillez vérifier vos paramètres réseaux.");
const char* const kForbidden = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "L'accès au serveur est interdit,\nveuillez réessayer ou contacter votre support.");
const char* const kTimedOut = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities",
    "La connexion a échoué (le délai autorisé pour la requête est écoulé).\nVeuillez réessayer ou contacter votre support.");
const char* const kNetwork =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Une erreur réseau est survenue.\nVeuillez vérifier votre accès internet.");
const char* const kSsl = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "La sécurisation de la connexion a échoué.\nVeuillez réessayer ou contacter votre support.");
const char* const kProxy = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities",
    "Les paramètres du serveur proxy définis sont erronés.\nVeuillez les vérifier ou contacter votre support.");
const char* const kNotFound =
    QT_TRANSLATE_NOOP("KSWebServiceUtilities", "Serveur introuvable. Veuillez réessayer ou contacter votre support.");
const char* const kGeneric = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "Une erreur inconnue est survenue.\nVeuillez réessayer ou contacter votre support.");
const char* const kNoSession = QT_TRANSLATE_NOOP(
    "KSWebServiceUtilities", "Aucune session ne correspond à celle indiquée.\nVeuillez réessayer ou contacter votre support.");

// Looks a source text up in the installed translation; it returns the source text itself when no
// translation is found.
QString translated(const char* a_pText)
{
    return QCoreApplication::translate(kContext, a_pText);
}

// Set by abortTransport when a running reply is aborted and never cleared, so it stays true for
// the rest of the process.
std::atomic<bool> g_bExchangeAbandoned{false};

} // namespace

// The body of a signed request. Reading it to its end marks it as having
// possibly left; seeking back to the start is refused from the first byte read
// on, unless a resend is allowed (see the header). Unbuffered: what the network
// layer has read is all that counts.
class KSWebServiceUtilities::SendOnceBody : public QIODevice
{
public:
    // The device keeps a reference to the body, not a copy: the owning request must keep m_oBody
    // alive and unchanged until the device is gone.
    SendOnceBody(const QByteArray& a_oBody, bool a_bResendAllowed, std::function<void()> a_fLeft)
        : m_oBody(a_oBody), m_bResendAllowed(a_bResendAllowed), m_fLeft(std::move(a_fLeft))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Not sequential, so the network layer treats the device as seekable and may try to rewind it
    // for a resend; seek() below decides whether that works.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_oBody.size(); }

    // Seeking to the current position is always allowed; any other position is refused once a byte
    // was read, unless a resend is allowed, which makes a resend attempt fail instead of sending
    // the body twice.
    bool seek(qint64 a_nPosition) override
    {
        if (a_nPosition != pos() && m_bStarted && !m_bResendAllowed)
            return false;
        return QIODevice::seek(a_nPosition);
    }

    bool readWhole() const { return m_bReadWhole; }

protected:
    // Copies from the current position; at the end it returns 0 (for example a 10-byte body at pos
    // 10 gives nCount 0), which the network layer reads as the end of the body.
    qint64 readData(char* a_pData, qint64 a_nMax) override
    {
        const qint64 nCount = qMin(a_nMax, qint64(m_oBody.size()) - pos());
        if (nCount <= 0)
            return 0;
        std::memcpy(a_pData, m_oBody.constData() + pos(), size_t(nCount));
        m_bStarted = true;
        // Fires the handler on the first read that reaches the end, for example a read of 4 bytes
        // at pos 6 of a 10-byte body; the flag keeps it from firing again after a permitted
        // rewind.
        if (pos() + nCount >= m_oBody.size() && !m_bReadWhole) {
            m_bReadWhole = true;
            if (m_fLeft)
                m_fLeft();
        }
        return nCount;
    }

    // Read-only: any write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& m_oBody;
    const bool m_bResendAllowed;
    const std::function<void()> m_fLeft;
    bool m_bStarted = false;
    // Atomic because it is set on the thread that reads the body and read through bodyLeft() on
    // the request's own thread.
    std::atomic<bool> m_bReadWhole{false};
};

QString KSWebServiceUtilities::SERVICES_VERSION = QStringLiteral("/v1");
// Until translateTexts() runs, these hold the untranslated source texts.
QString KSWebServiceUtilities::ERROR_JSON_FORMAT = QString::fromUtf8(kJsonFormat);
QString KSWebServiceUtilities::ERROR_MISSING_DATA = QString::fromUtf8(kMissingData);
QString KSWebServiceUtilities::ERROR_CHECK_SIGNATURE = QString::fromUtf8(kCheckSignature);
QString KSWebServiceUtilities::ERROR_MAKING_SIGNATURE = QString::fromUtf8(kMakingSignature);
QString KSWebServiceUtilities::ERROR_INVALID_SIGNATURE = QString::fromUtf8(kInvalidSignature);
QString KSWebServiceUtilities::ERROR_WITH_CODE = QString::fromUtf8(kWithCode);
QString KSWebServiceUtilities::ERROR_AUTH_PKI_CREATE = QString::fromUtf8(kAuthPkiCreate);
QString KSWebServiceUtilities::ERROR_CHECK_USER_KEY = QString::fromUtf8(kCheckUserKey);
QMutex KSWebServiceUtilities::g_oMutex;

// Reassigns every ERROR_ string; texts taken before the call keep the source language.
void KSWebServiceUtilities::translateTexts()
{
    ERROR_JSON_FORMAT = translated(kJsonFormat);
    ERROR_MISSING_DATA = translated(kMissingData);
    ERROR_CHECK_SIGNATURE = translated(kCheckSignature);
    ERROR_MAKING_SIGNATURE = translated(kMakingSignature);
    ERROR_INVALID_SIGNATURE = translated(kInvalidSignature);
    ERROR_WITH_CODE = translated(kWithCode);
    ERROR_AUTH_PKI_CREATE = translated(kAuthPkiCreate);
    ERROR_CHECK_USER_KEY = translated(kCheckUserKey);
}

// Both timers are single-shot and share the timeout() slot, so the inactivity limit and the
// exchange limit end the exchange the same way.
KSWebServiceUtilities::KSWebServiceUtilities(QString a_sUrl, VornPrinterConfiguration& a_oConfiguration)
    : m_oConfiguration(a_oConfiguration)
    , m_sUrl(std::move(a_sUrl))
{
    m_mHeaders.insert(QStringLiteral("appversion"), QString::fromLatin1(buildsettings::kApplicationVersion));
    m_mHeaders.insert(QStringLiteral("appname"), QStringLiteral("VornFiles Printer"));
    m_mHeaders.insert(QStringLiteral("platform"), QString::fromUtf8(buildsettings::kPlatform));
    m_oTimer.setSingleShot(true);
    connect(&m_oTimer, &QTimer::timeout, this, &KSWebServiceUtilities::timeout);
    m_oLimitTimer.setSingleShot(true);
    connect(&m_oLimitTimer, &QTimer::timeout, this, &KSWebServiceUtilities::timeout);
}

KSWebServiceUtilities::~KSWebServiceUtilities()
{
    // Drops every entry of this object from the running list first, so a close that walks that
    // list never reaches a destroyed request.
    KSRunningRequests::forget(*this);
    for (auto it = m_mGetParams.begin(); it != m_mGetParams.end(); ++it)
        VornCryptoUtil::wipe(it.value());
    for (auto it = m_mPostParams.begin(); it != m_mPostParams.end(); ++it)
        VornCryptoUtil::wipe(it.value());
    // The reply is the manager's child. Once both are gone the body bytes are
    // ours alone and are wiped where they lie.
    delete m_pReply;
    delete m_pManager;
    m_pSendOnceBody.reset();
    VornCryptoUtil::wipe(m_oBody);
    VornCryptoUtil::wipe(m_oReceived);
}

QString KSWebServiceUtilities::serverUrl(const VornPrinterConfiguration& a_oConfiguration)
{
    // Local setting KEY_BASE_URL, with API_BASE_URL as the fallback value.
    return a_oConfiguration.valueS(VornPrinterConfiguration::KEY_BASE_URL, VornPrinterConfiguration::API_BASE_URL,
                                   VornPrinterConfiguration::Local);
}

QString KSWebServiceUtilities::serviceUrl(const VornPrinterConfiguration& a_oConfiguration, const QString& a_sPath)
{
    return serverUrl(a_oConfiguration) + SERVICES_VERSION + a_sPath;
}

void KSWebServiceUtilities::addHeader(const QString& a_sKey, const QString& a_sValue)
{
    m_mHeaders.insert(a_sKey, a_sValue);
}

void KSWebServiceUtilities::addPostParam(const QString& a_sKey, const QString& a_sValue)
{
    m_mPostParams.insert(a_sKey, a_sValue);
}

void KSWebServiceUtilities::addGetParam(const QString& a_sKey, const QString& a_sValue)
{
    m_mGetParams.insert(a_sKey, a_sValue);
}

// For example "a é" gives "%61%20%C3%A9": each UTF-8 byte, even a letter, becomes three
// characters, hence the reserve of three times the byte count.
QString KSWebServiceUtilities::urlEncode(const QString& a_sText)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray oUtf8 = a_sText.toUtf8();
    QString sEncoded;
    sEncoded.reserve(oUtf8.size() * 3);
    for (const char c : oUtf8) {
        const uchar b = uchar(c);
        sEncoded.append(QLatin1Char('%'));
        sEncoded.append(QLatin1Char(kHex[b >> 4]));
        sEncoded.append(QLatin1Char(kHex[b & 0x0F]));
    }
    return sEncoded;
}

// Returns only after call() has returned, that is after the nested loop ended or the exchange
// ended before the loop was reached.
int KSWebServiceUtilities::callSync()
{
    m_bSynchronous = true;
    call();
    return m_nResultCode;
}

void KSWebServiceUtilities::callAsync()
{
    m_bSynchronous = false;
    call();
}

void KSWebServiceUtilities::call()
{
    // Runs before any connection is made, so the first exchange already presents the certificate.
    useClientCertificate();

    QString sUrl = m_sUrl;
    // QMap iterates in key order, so {"b":"x","a":"1"} gives "?a=%31&b=%78".
    for (auto it = m_mGetParams.cbegin(); it != m_mGetParams.cend(); ++it) {
        sUrl += (it == m_mGetParams.cbegin() ? QLatin1Char('?') : QLatin1Char('&'));
        sUrl += it.key() + QLatin1Char('=') + urlEncode(it.value());
    }
    // The form body is appended to, so it holds one exchange's parameters only when call() runs
    // once per object.
    for (auto it = m_mPostParams.cbegin(); it != m_mPostParams.cend(); ++it) {
        if (it != m_mPostParams.cbegin())
            m_oBody.append('&');
        m_oBody.append(it.key().toUtf8());
        m_oBody.append('=');
        m_oBody.append(urlEncode(it.value()).toUtf8());
    }

    QNetworkRequest oRequest(QUrl(sUrl, QUrl::TolerantMode));
    m_pManager = new QNetworkAccessManager();
    // Set before the proxy is chosen, so a cancel arriving during that choice sees a running
    // exchange with no reply yet and is kept in m_bCancelRequested.
    m_nResultCode = 1;
    if (m_bSkipProxy)
        m_pManager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        setupProxy(m_oConfiguration, m_pManager, QUrl(m_sUrl, QUrl::TolerantMode));
    connect(m_pManager, &QNetworkAccessManager::finished, this, &KSWebServiceUtilities::finished);
    // The proxy's credentials come from the settings only: a proxy that asks
    // again has refused them, and the exchange fails.
    connect(m_pManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this] { m_bProxyAuthenticationFailed = true; });
    // A manager left on DefaultProxy uses the application's proxy, so that one decides whether the
    // exchange goes through a proxy for the error mapping.
    const QNetworkProxy oProxy =
        m_pManager->proxy().type() == QNetworkProxy::DefaultProxy ? QNetworkProxy::applicationProxy() : m_pManager->proxy();
    m_bThroughProxy = oProxy.type() == QNetworkProxy::HttpProxy || oProxy.type() == QNetworkProxy::Socks5Proxy;

    // A cancellation that arrived while the proxy was being chosen (the script
    // fetch runs a loop of its own) ends the exchange before anything is sent,
    // and so does a session that is closing: a request registered before the
    // close began gets its cancellation in the loop below.
    if (m_bCancelRequested || KSRunningRequests::closing()) {
        // Nothing was sent: complete() reports the end at once and the loop below is never
        // entered.
        m_nResultCode = 5;
        VornCryptoUtil::wipe(sUrl);
        complete();
        return;
    }

    for (auto it = m_mHeaders.cbegin(); it != m_mHeaders.cend(); ++it)
        oRequest.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    // The inactivity timer is restarted on each download progress; the limit timer is started once
    // here and never restarted.
    m_oTimer.start(m_nInactivityTimeoutMs);
    // A request of a form or a query is small: it is sent at once, and from
    // then on every byte of answer restarting the inactivity limit must not
    // keep the exchange going past this bound.
    m_oLimitTimer.start(KSExchangeLimit::ms());
    // A GET is sent whenever there are query parameters or no form parameters; a POST only with
    // form parameters and no query parameters.
    if (!m_mGetParams.isEmpty() || m_mPostParams.isEmpty()) {
        m_pReply = m_pManager->get(oRequest);
    } else {
        oRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        if (m_bSendOnce) {
            // A proxy that may ask for its password on the request itself,
            // before passing it on, gets it again with the password.
            const bool bProxyAsks = oProxy.type() == QNetworkProxy::HttpProxy && !oProxy.user().isEmpty()
                                    && QUrl(m_sUrl, QUrl::TolerantMode).scheme() == QLatin1String("http");
            // The device gets m_fBodyLeft as it is now, so the handler must be set before the
            // call.
            m_pSendOnceBody = std::make_unique<SendOnceBody>(m_oBody, bProxyAsks, m_fBodyLeft);
            m_pReply = m_pManager->post(oRequest, m_pSendOnceBody.get());
        } else {
            m_pReply = m_pManager->post(oRequest, m_oBody);
        }
    }
    // The network thread reads ahead no further than this: what has arrived
    // is taken in readArrived, which stops the exchange past the size bound.
    m_pReply->setReadBufferSize(kReadAheadBytes);
    connect(m_pReply, &QNetworkReply::readyRead, this, &KSWebServiceUtilities::readArrived);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &KSWebServiceUtilities::downloadProgress);
    connect(m_pReply, &QNetworkReply::errorOccurred, this, &KSWebServiceUtilities::error);

    // If complete() already ran while the request was being started, synchronousCallDone was
    // already emitted and a loop entered now would never be quit.
    if (m_bSynchronous && !m_bCompleted) {
        QEventLoop oLoop;
        connect(this, &KSWebServiceUtilities::synchronousCallDone, &oLoop, &QEventLoop::quit);
        oLoop.exec();
    }
    // The query may carry values; this copy of it goes now. The body is wiped
    // once the reply has let go of it (destructor).
    VornCryptoUtil::wipe(sUrl);
}

// Runs in the caller's thread only when it is the request's own; otherwise the queued call is
// handled by that thread's nested loop.
void KSWebServiceUtilities::cancel()
{
    if (QThread::currentThread() == thread())
        cancelInOwnThread();
    else
        QMetaObject::invokeMethod(this, &KSWebServiceUtilities::cancelInOwnThread, Qt::QueuedConnection);
}

void KSWebServiceUtilities::cancelInOwnThread()
{
    // Does nothing once the exchange ended or before call() set code 1; with no reply yet the
    // cancel is only noted for call() to act on.
    if (m_nResultCode != 1 || m_bCompleted)
        return;
    if (!m_pReply) {
        m_bCancelRequested = true;
        return;
    }
    m_bCancelled = true;
    m_oTimer.stop();
    m_oLimitTimer.stop();
    m_nResultCode = 5;
    abortTransport();
    complete();
}

// Both timers lead here; without a reply, or after the end, there is nothing to stop.
void KSWebServiceUtilities::timeout()
{
    if (!m_pReply || m_bCompleted)
        return;
    m_oTimer.stop();
    m_oLimitTimer.stop();
    m_nResultCode = 5;
    abortTransport();
    complete();
}

void KSWebServiceUtilities::abortTransport()
{
    if (!m_pReply)
        return;
    // Only an exchange still under way counts as abandoned; aborting an ended reply leaves the
    // flag alone.
    if (m_pReply->isRunning())
        g_bExchangeAbandoned = true;
    m_pReply->abort();
}

bool KSWebServiceUtilities::exchangeAbandoned()
{
    return g_bExchangeAbandoned;
}

// a_nTotal is the announced size, -1 when unknown, so an answer without a length is bounded only
// by readArrived.
void KSWebServiceUtilities::downloadProgress(qint64, qint64 a_nTotal)
{
    if (m_bCompleted)
        return;
    // A bound of 0 or less disables the check, as a file download may set.
    if (m_nMaxAnswerBytes > 0 && a_nTotal > m_nMaxAnswerBytes) {
        refuseOversizedAnswer();
        return;
    }
    m_oTimer.start(m_nInactivityTimeoutMs);
}

void KSWebServiceUtilities::readArrived()
{
    if (m_bCompleted || !m_pReply)
        return;
    // Takes everything the read buffer holds, so with the 1 MiB read-ahead the total overshoots
    // the bound by at most about that much before being refused.
    m_oReceived += m_pReply->readAll();
    if (m_nMaxAnswerBytes > 0 && m_oReceived.size() > m_nMaxAnswerBytes)
        refuseOversizedAnswer();
}

void KSWebServiceUtilities::refuseOversizedAnswer()
{
    m_oTimer.stop();
    m_oLimitTimer.stop();
    // The answer bytes are zeroed before being released.
    m_nResultCode = 22;
    m_oReceived.fill('\0');
    m_oReceived.clear();
    // complete() runs before the abort: the finished signal the abort may raise then returns
    // early, and error() ignores it because the code is no longer 1 or 2.
    complete();
    abortTransport();
}

void KSWebServiceUtilities::error(QNetworkReply::NetworkError a_nCode)
{
    // Only the first transport error of a running exchange is mapped; a code already set by a
    // cancel, a timeout or a size refusal stays.
    if (m_nResultCode != 1 && m_nResultCode != 2)
        return;
    m_nResultCode = resultCodeOf(a_nCode);
    // Through a proxy, the network layer reports a proxy that refuses the
    // connection or the password as an unknown error (or, for a plain HTTP
    // exchange through an HTTP proxy, as a refused connection), and something
    // that is no proxy at all as a closed connection: it is the proxy's, and
    // the user is told to check the proxy settings.
    if (m_bThroughProxy
        && (a_nCode == QNetworkReply::UnknownNetworkError || a_nCode == QNetworkReply::ConnectionRefusedError
            || a_nCode == QNetworkReply::RemoteHostClosedError || a_nCode == QNetworkReply::UnknownServerError
            || a_nCode == QNetworkReply::ProtocolFailure || m_bProxyAuthenticationFailed))
        m_nResultCode = 15;
    KSLogger::instance().log(QStringLiteral("Replied code : %1").arg(m_nResultCode));
    // The reply's finished notification follows and ends the exchange: it may
    // still turn the code into 3 or 4 from the HTTP status.
}

// The reply check and m_bCompleted keep an exchange that already ended from being ended again.
void KSWebServiceUtilities::finished(QNetworkReply* a_poReply)
{
    if (a_poReply != m_pReply || m_bCompleted)
        return;
    m_oTimer.stop();
    m_oLimitTimer.stop();
    // Cancel and timeouts set code 5 before aborting; the abort's error must not replace it.
    if (m_nResultCode == 5) {
        complete();
        return;
    }
    // 0 when no HTTP answer came, for example a refused connection.
    m_nHttpStatus = a_poReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (a_poReply->error() != QNetworkReply::NoError) {
        const int nStatus = m_nHttpStatus;
        // For example a 404 with error ContentNotFoundError gives code 3, not the 18 that
        // resultCodeOf would give; a proxy code 15 set by error() is kept for other statuses.
        if (nStatus == 403)
            m_nResultCode = 4;
        else if (nStatus == 404)
            m_nResultCode = 3;
        else if (m_nResultCode == 1 || m_nResultCode == 2 || m_nResultCode == -1)
            m_nResultCode = resultCodeOf(a_poReply->error());
        // The body says whose answer it is: the service signs its own, a
        // gateway's page is no word of the service's (errorBody).
        if (nStatus > 0)
            keepErrorBody(a_poReply);
    } else {
        // The answer is what readArrived already gathered plus whatever is still unread in the
        // reply.
        QByteArray oBody = m_oReceived + a_poReply->readAll();
        m_oReceived.fill('\0');
        m_oReceived.clear();
        takeAnswer(oBody);
    }
    complete();
}

// Checks the total again because finished may be the first to see the bytes, when no readyRead
// came.
void KSWebServiceUtilities::takeAnswer(QByteArray& a_oBody)
{
    if (m_nMaxAnswerBytes > 0 && a_oBody.size() > m_nMaxAnswerBytes) {
        a_oBody.fill('\0');
        m_nResultCode = 22;
        return;
    }
    // The answer stops at the first zero byte: "ab\0cd" gives "ab".
    const int nZero = a_oBody.indexOf('\0');
    m_sAnswer = QString::fromUtf8(a_oBody.constData(), nZero < 0 ? a_oBody.size() : nZero);
    a_oBody.fill('\0');
    // Code 2 is set only here, after the size check passed.
    m_nResultCode = 2;
}

void KSWebServiceUtilities::keepErrorBody(QNetworkReply* a_poReply)
{
    QByteArray oBody = m_oReceived + a_poReply->readAll();
    m_oReceived.fill('\0');
    m_oReceived.clear();
    // An error body over the bound is not kept: errorBody() stays empty, but the bytes are still
    // zeroed.
    if (m_nMaxAnswerBytes <= 0 || oBody.size() <= m_nMaxAnswerBytes) {
        const int nZero = oBody.indexOf('\0');
        m_sErrorBody = QString::fromUtf8(oBody.constData(), nZero < 0 ? oBody.size() : nZero);
    }
    oBody.fill('\0');
}

// The only place the done signals are emitted, and at most once per object, so a synchronous
// caller's loop is quit exactly once.
void KSWebServiceUtilities::complete()
{
    if (m_bCompleted)
        return;
    m_bCompleted = true;
    if (m_bSynchronous)
        emit synchronousCallDone();
    else
        emit asynchronousCallDone();
}

int KSWebServiceUtilities::resultCodeOf(QNetworkReply::NetworkError a_nError)
{
    switch (a_nError) {
    case QNetworkReply::ConnectionRefusedError: return 6;
    case QNetworkReply::RemoteHostClosedError: return 7;
    case QNetworkReply::HostNotFoundError: return 8;
    case QNetworkReply::TimeoutError: return 9;
    case QNetworkReply::OperationCanceledError: return 10;
    case QNetworkReply::SslHandshakeFailedError: return 11;
    case QNetworkReply::TemporaryNetworkFailureError: return 12;
    case QNetworkReply::NetworkSessionFailedError: return 13;
    case QNetworkReply::BackgroundRequestNotAllowedError: return 14;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError: return 15;
    case QNetworkReply::ContentAccessDenied: return 16;
    case QNetworkReply::ContentOperationNotPermittedError: return 17;
    case QNetworkReply::ContentNotFoundError: return 18;
    case QNetworkReply::AuthenticationRequiredError: return 19;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure: return 20;
    case QNetworkReply::InternalServerError: return 21;
    // Every error not listed, including an unknown one, is the generic code 22.
    default: return 22;
    }
}

bool KSWebServiceUtilities::bodyLeft() const
{
    // False for requests not sent through the send-once device.
    return m_pSendOnceBody && m_pSendOnceBody->readWhole();
}

QString KSWebServiceUtilities::getErrorMessage() const
{
    return errorMessage(m_nResultCode);
}

// Codes 5 and 9 share the timeout text; 1, 2, -1 and any unlisted code give an empty string.
QString KSWebServiceUtilities::errorMessage(int a_nResultCode)
{
    switch (a_nResultCode) {
    case 3: return translated(kUnreachable);
    case 4:
    case 16: return translated(kForbidden);
    case 5:
    case 9: return translated(kTimedOut);
    case 6: return translated(kNetwork);
    case 11: return translated(kSsl);
    case 8: return translated(kNotFound);
    case 15: return translated(kProxy);
    case 7:
    case 10:
    case 12:
    case 13:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22: return translated(kGeneric);
    case 23: return translated(kNoSession);
    // These three return the ERROR_ strings, so they are translated only after translateTexts().
    case 24: return ERROR_JSON_FORMAT;
    case 25: return ERROR_INVALID_SIGNATURE;
    case 26: return ERROR_MISSING_DATA;
    default: return QString();
    }
}

bool KSWebServiceUtilities::addClientCertificate(const QString& a_sFolder, QSslConfiguration& a_oConfiguration)
{
    const QString sCertificatePath = a_sFolder + QDir::separator() + QStringLiteral("web_user_certificate.pfx");
    const QString sPasswordPath = a_sFolder + QDir::separator() + QStringLiteral("web_pwd_certificate");
    if (!QFileInfo::exists(sCertificatePath) || !QFileInfo::exists(sPasswordPath))
        return false;

    // The password lies in the clear: it is taken only from a file that no
    // other user could have written or read.
    const QFileInfo oPasswordInfo(sPasswordPath);
    const uint nOwner = oPasswordInfo.ownerId();
    // The password file must belong to the current user or to root and carry no group or other
    // read or write bit; for example mode 0640 is refused.
    if ((nOwner != uint(::getuid()) && nOwner != 0)
        || (oPasswordInfo.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)))
        return false;

    QFile oPasswordFile(sPasswordPath);
    QFile oCertificateFile(sCertificatePath);
    if (!oPasswordFile.open(QIODevice::ReadOnly) || !oCertificateFile.open(QIODevice::ReadOnly))
        return false;
    QByteArray oPassword = oPasswordFile.readAll();
    QSslKey oKey;
    QSslCertificate oCertificate;
    QList<QSslCertificate> oFurther;
    const bool bImported = QSslCertificate::importPkcs12(&oCertificateFile, &oKey, &oCertificate, &oFurther, oPassword);
    // The clear-text password is wiped whether or not the import worked.
    VornCryptoUtil::wipe(oPassword);
    if (!bImported || oCertificate.isNull() || oKey.isNull())
        return false;

    // The certificate joins the chain already set, and the extra certificates of the file are
    // added to the trusted authorities.
    QList<QSslCertificate> oChain = a_oConfiguration.localCertificateChain();
    oChain.append(oCertificate);
    a_oConfiguration.setLocalCertificateChain(oChain);
    a_oConfiguration.setCaCertificates(a_oConfiguration.caCertificates() + oFurther);
    a_oConfiguration.setPrivateKey(oKey);
    return true;
}

void KSWebServiceUtilities::useClientCertificate()
{
    static std::once_flag g_oOnce;
    // The check for the file comes before defaultConfiguration(), so without a certificate the TLS
    // library is not started here; a missing or refused file is not retried later in the process.
    std::call_once(g_oOnce, [] {
        // Reading the default TLS configuration starts the TLS library (on
        // whatever thread the first request runs): only when there is a
        // certificate to add.
        const QString sFolder = QCoreApplication::applicationDirPath();
        if (!QFileInfo::exists(sFolder + QDir::separator() + QStringLiteral("web_user_certificate.pfx")))
            return;
        QSslConfiguration oConfiguration = QSslConfiguration::defaultConfiguration();
        if (addClientCertificate(sFolder, oConfiguration))
            QSslConfiguration::setDefaultConfiguration(oConfiguration);
    });
}

} // namespace kestrane
