#include "webservice/vornchunkrequest.h"

#include "core/vorncryptoutil.h"
#include "webservice/ksexchangelimit.h"
#include "webservice/kslogger.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornuploadconnection.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace kestrane {

namespace {

// The longest the exchange waits between two looks at its limits when
// nothing moves on the connection (a cancel wakes it at once).
constexpr int kLongestWaitMs = 60000;
// While the body goes out, how often the exchange looks at what the far end
// has taken of it, when nothing else wakes it: the progress follows what
// arrived, and the whole body is seen taken, however much of it the
// system's send buffer swallowed at once.
constexpr int kTakenLookMs = 1000;

// The error Qt's network layer reports for an HTTP status of 400 and more.
QNetworkReply::NetworkError errorOfStatus(int a_nStatus)
{
    switch (a_nStatus) {
    case 400:
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: return a_nStatus >= 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

// The code of a SOCKS proxy's refusal, by libcurl's detail of it.
int resultCodeOfProxyDetail(long a_nDetail)
{
    switch (CURLproxycode(a_nDetail)) {
    case CURLPX_USER_REJECTED:
    case CURLPX_NO_AUTH:
    case CURLPX_LONG_USER:
    case CURLPX_LONG_PASSWD:
    case CURLPX_REPLY_NOT_ALLOWED:
    case CURLPX_GSSAPI:
    case CURLPX_GSSAPI_PERMSG:
    case CURLPX_GSSAPI_PROTECTION:
    case CURLPX_IDENTD:
    case CURLPX_IDENTD_DIFFER: return VornChunkRequest::kProxyRefused;
    case CURLPX_REPLY_CONNECTION_REFUSED:
    case CURLPX_REPLY_GENERAL_SERVER_FAILURE:
    case CURLPX_REPLY_HOST_UNREACHABLE:
    case CURLPX_REPLY_NETWORK_UNREACHABLE:
    case CURLPX_REPLY_TTL_EXPIRED:
    case CURLPX_REQUEST_FAILED:
    case CURLPX_RESOLVE_HOST: return VornChunkRequest::kProxyCannotReach;
    case CURLPX_CLOSED:
    case CURLPX_RECV_ADDRESS:
    case CURLPX_RECV_AUTH:
    case CURLPX_RECV_CONNECT:
    case CURLPX_RECV_REQACK:
    case CURLPX_SEND_AUTH:
    case CURLPX_SEND_CONNECT:
    case CURLPX_SEND_REQUEST: return VornChunkRequest::kProxyClosed;
    default: return VornChunkRequest::kNotAProxy;
    }
}

// Whether libcurl reads a_oUrl as an address.
bool readableAddress(const QByteArray& a_oUrl)
{
    CURLU* pUrl = curl_url();
    const bool bReadable = pUrl && curl_url_set(pUrl, CURLUPART_URL, a_oUrl.constData(), 0) == CURLUE_OK;
    curl_url_cleanup(pUrl);
    return bReadable;
}

// The code Qt's network layer gives the same failure, so that the user reads
// the same text whichever way an exchange went; with the proxy as the far end
// (a_bThroughProxy: no tunnel of its open to the service), a failure of the
// connection is the proxy's, told by its cause (the user is told to check the
// proxy, or that it closed the connection).
int resultCodeOfCurl(CURLcode a_nCode, bool a_bThroughProxy, long a_nProxyDetail)
{
    switch (a_nCode) {
    case CURLE_COULDNT_RESOLVE_PROXY: return VornChunkRequest::kProxyUnreachable;
    case CURLE_PROXY: return resultCodeOfProxyDetail(a_nProxyDetail);
    case CURLE_COULDNT_RESOLVE_HOST: return a_bThroughProxy ? VornChunkRequest::kProxyUnreachable : 8;
    case CURLE_COULDNT_CONNECT: return a_bThroughProxy ? VornChunkRequest::kProxyUnreachable : 6;
    case CURLE_OPERATION_TIMEDOUT: return 9;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED: return 11;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_FAIL_REWIND: return a_bThroughProxy ? VornChunkRequest::kProxyClosed : 7;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return a_bThroughProxy ? VornChunkRequest::kNotAProxy : 20;
    case CURLE_URL_MALFORMAT: return 20;
    default: return 22;
    }
}

} // namespace

VornChunkRequest::VornChunkRequest(VornUploadConnection& a_oConnection, VornPrinterConfiguration& a_oConfiguration,
                                   QString a_sUrl)
    : m_oConnection(a_oConnection)
    , m_oConfiguration(a_oConfiguration)
    , m_sUrl(std::move(a_sUrl))
    , m_nInactivityMs(KSWebServiceUtilities::kInactivityTimeoutMs)
{
}

VornChunkRequest::~VornChunkRequest()
{
    for (QPair<QByteArray, QByteArray>& oHeader : m_lHeaders)
        VornCryptoUtil::wipe(oHeader.second);
    VornCryptoUtil::wipe(m_oReceived);
}

void VornChunkRequest::addHeader(const QByteArray& a_oName, const QByteArray& a_oValue)
{
    m_lHeaders.append({a_oName, a_oValue});
}

void VornChunkRequest::setBody(QIODevice* a_pBody, qint64 a_nLength, std::function<bool()> a_fRewind)
{
    m_pBody = a_pBody;
    m_nLength = a_nLength;
    m_fRewind = std::move(a_fRewind);
}

void VornChunkRequest::cancel()
{
    m_bCancel = true;
    QMutexLocker oLock(&m_oWakeMutex);
    if (m_pRunningDriver)
        curl_multi_wakeup(m_pRunningDriver);
}

int VornChunkRequest::resultCodeOfStatus(int a_nStatus)
{
    if (a_nStatus == 403)
        return 4;
    if (a_nStatus == 404)
        return 3;
    return KSWebServiceUtilities::resultCodeOf(errorOfStatus(a_nStatus));
}

void VornChunkRequest::HeaderList::reset(curl_slist* a_pList)
{
    for (curl_slist* pItem = m_pList; pItem; pItem = pItem->next)
        VornCryptoUtil::wipe(pItem->data, std::strlen(pItem->data));
    curl_slist_free_all(m_pList);
    m_pList = a_pList;
}

int VornChunkRequest::send()
{
    const QUrl oUrl(m_sUrl, QUrl::TolerantMode);
    CURL* pEasy = m_bCancel ? nullptr : m_oConnection.handle(m_oConfiguration, oUrl);
    if (m_bCancel || !pEasy) {
        m_nResultCode = m_bCancel ? 5 : 22;
        return m_nResultCode;
    }

    // No "100 Continue" round trip before each body. Only while the proxy's
    // password scheme is still to be learnt does the body wait for it: the
    // proxy's refusal then comes before any body, and a proxy that refuses
    // and closes without reading resets no connection under a body. A proxy
    // that refuses the header itself (417) is not asked again.
    m_bExpect = m_oConnection.learnsProxyScheme() && m_oConnection.takesExpect();
    bool bSafe = true;
    HeaderList oHeaders(headerList(m_bExpect, bSafe));
    if (!bSafe) {
        m_nResultCode = 20;
        return m_nResultCode;
    }

    attach(pEasy, oUrl, oHeaders.get());
    const CURLcode nCode = performWithResends(pEasy, oHeaders);

    long nStatus = 0;
    curl_easy_getinfo(pEasy, CURLINFO_RESPONSE_CODE, &nStatus);
    m_nResultCode = resultOf(nCode, nStatus, m_oConnection.throughProxy());
    // An answer that came through the proxy, other than its refusal, shows
    // that the proxy's password scheme is known.
    if (m_nAnswerStatus != 0 && m_nAnswerStatus != 407)
        m_oConnection.proxySchemeLearnt();
    detach(pEasy);

    if (m_nResultCode != 2)
        KSLogger::instance().log(QStringLiteral("Replied code : %1").arg(m_nResultCode));
    VornCryptoUtil::wipe(m_oReceived);
    return m_nResultCode;
}

void VornChunkRequest::attach(CURL* a_pEasy, const QUrl& a_oUrl, curl_slist* a_pHeaders)
{
    curl_easy_setopt(a_pEasy, CURLOPT_URL, a_oUrl.toEncoded().constData());
    curl_easy_setopt(a_pEasy, CURLOPT_HTTPHEADER, a_pHeaders);
    curl_easy_setopt(a_pEasy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(a_pEasy, CURLOPT_INFILESIZE_LARGE, curl_off_t(m_nLength));
    curl_easy_setopt(a_pEasy, CURLOPT_READFUNCTION, &VornChunkRequest::readBody);
    curl_easy_setopt(a_pEasy, CURLOPT_READDATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_SEEKFUNCTION, &VornChunkRequest::seekBody);
    curl_easy_setopt(a_pEasy, CURLOPT_SEEKDATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_PREREQFUNCTION, &VornChunkRequest::beforeRequest);
    curl_easy_setopt(a_pEasy, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_HEADERFUNCTION, &VornChunkRequest::readHead);
    curl_easy_setopt(a_pEasy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_WRITEFUNCTION, &VornChunkRequest::writeAnswer);
    curl_easy_setopt(a_pEasy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_XFERINFOFUNCTION, &VornChunkRequest::progress);
    curl_easy_setopt(a_pEasy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(a_pEasy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(a_pEasy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxAnswerBytes));

    m_pEasy = a_pEasy;
    m_nExchangeLimitMs = KSExchangeLimit::ms();
    m_nWindowMs = KSExchangeLimit::ms(kBodyWindowMs);
    m_bResendRefused = false;
    m_oClock.start();
}

void VornChunkRequest::detach(CURL* a_pEasy)
{
    // The handle keeps pointers to nothing of this request.
    curl_easy_setopt(a_pEasy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_READDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_SEEKDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_PREREQFUNCTION, static_cast<curl_prereq_callback>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_PREREQDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_HEADERFUNCTION, static_cast<curl_write_callback>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_HEADERDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
    curl_easy_setopt(a_pEasy, CURLOPT_XFERINFODATA, static_cast<void*>(nullptr));
    m_pEasy = nullptr;
}

CURLcode VornChunkRequest::performWithResends(CURL* a_pEasy, HeaderList& a_rHeaders)
{
    CURLM* pMulti = m_oConnection.driver();
    for (;;) {
        const CURLcode nCode = perform(a_pEasy, pMulti);
        curl_easy_setopt(a_pEasy, CURLOPT_FRESH_CONNECT, 0L);
        const Resend eResend = resendAfter(a_pEasy, nCode);
        if (eResend == Resend::No)
            return nCode;
        if (eResend == Resend::WithoutExpect) {
            // The body then goes before the proxy's refusal, which it reads
            // and drops.
            m_oConnection.expectRefused();
            m_bExpect = false;
            bool bSafe = true;
            a_rHeaders.reset(headerList(false, bSafe));
            curl_easy_setopt(a_pEasy, CURLOPT_HTTPHEADER, a_rHeaders.get());
        }
        if (!m_fRewind || !m_fRewind())
            return nCode;
        switch (eResend) {
        case Resend::OnFreshConnection:
            KSLogger::instance().log(QStringLiteral("Chunk sent again on a fresh connection"));
            curl_easy_setopt(a_pEasy, CURLOPT_FRESH_CONNECT, 1L);
            break;
        case Resend::WithoutExpect:
            KSLogger::instance().log(QStringLiteral("Chunk sent again without Expect"));
            break;
        case Resend::WithProxyChallenge:
            KSLogger::instance().log(QStringLiteral("Chunk sent again with the proxy's new challenge"));
            break;
        case Resend::No:
            break;
        }
    }
}

VornChunkRequest::Resend VornChunkRequest::resendAfter(CURL* a_pEasy, CURLcode a_nCode)
{
    if (m_nStop != 0 || m_bReadFailed || m_bRefusalsSpent)
        return Resend::No;
    // A kept connection that turns out closed before any byte of answer,
    // before its far end had taken the whole request, costs one more
    // sending, on a fresh connection, the body read again from its start;
    // a failure on a fresh connection is final. libcurl does the same by
    // itself (seekBody, beforeRequest), except for a close met while the
    // body goes out.
    long nConnects = 0;
    curl_easy_getinfo(a_pEasy, CURLINFO_NUM_CONNECTS, &nConnects);
    if ((a_nCode == CURLE_SEND_ERROR || a_nCode == CURLE_RECV_ERROR || a_nCode == CURLE_GOT_NOTHING)
        && nConnects == 0 && m_nHeadBytes == 0 && !m_bResendRefused && !farEndMayHoldRequest()
        && takeFreshConnection())
        return Resend::OnFreshConnection;
    // A proxy that refuses "Expect" (417; libcurl would send the header
    // again, as it is the program's): the request goes again without it,
    // and so do the sending's later ones.
    if (m_bExpectRefused && m_bExpect)
        return Resend::WithoutExpect;
    // A proxy's refusal that libcurl leaves unanswered: a new nonce without
    // "stale", which libcurl takes for a wrong password, where Qt's network
    // layer answers it for the other exchanges. The request goes again with
    // it, within the bound of refusals.
    if (a_nCode == CURLE_OK && m_nAnswerStatus == 407 && m_oConnection.throughProxy() && !refusalsSpent())
        return Resend::WithProxyChallenge;
    return Resend::No;
}

CURLcode VornChunkRequest::perform(CURL* a_pEasy, CURLM* a_pMulti)
{
    m_nLastActivityMs = m_oClock.elapsed();
    m_nUp = 0;
    m_nDown = 0;
    startSending();
    {
        QMutexLocker oLock(&m_oWakeMutex);
        m_pRunningDriver = a_pMulti;
    }
    CURLcode nCode = CURLE_OK;
    if (curl_multi_add_handle(a_pMulti, a_pEasy) != CURLM_OK) {
        nCode = CURLE_FAILED_INIT;
    } else {
        for (;;) {
            int nRunning = 0;
            if (curl_multi_perform(a_pMulti, &nRunning) != CURLM_OK) {
                nCode = CURLE_FAILED_INIT;
                break;
            }
            if (nRunning == 0) {
                int nLeft = 0;
                while (CURLMsg* pMessage = curl_multi_info_read(a_pMulti, &nLeft))
                    if (pMessage->msg == CURLMSG_DONE && pMessage->easy_handle == a_pEasy)
                        nCode = pMessage->data.result;
                break;
            }
            // A limit or a cancel that the transfer's own look has not met yet
            // (nothing moving on the connection): leaving ends the transfer
            // and closes its connection.
            if ((m_nStop = m_nStop ? m_nStop : stopCode()) != 0) {
                nCode = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            // Asleep until the connection moves, libcurl's own timer, the
            // next limit falls due or a cancel wakes it: a stalled transfer
            // costs nothing.
            curl_multi_poll(a_pMulti, nullptr, 0, msToNextLimit(), nullptr);
        }
        // The threaded name look-up is not waited for (CURLOPT_QUICK_EXIT).
        curl_multi_remove_handle(a_pMulti, a_pEasy);
    }
    QMutexLocker oLock(&m_oWakeMutex);
    m_pRunningDriver = nullptr;
    return nCode;
}

curl_slist* VornChunkRequest::headerList(bool a_bExpect, bool& a_bSafe) const
{
    // A header whose name or value holds a line break would end its line
    // early and let the rest pass for a header of its own.
    curl_slist* pHeaders = nullptr;
    for (const QPair<QByteArray, QByteArray>& oHeader : m_lHeaders) {
        QByteArray oLine = oHeader.first + ": " + oHeader.second;
        a_bSafe = a_bSafe && !oHeader.first.isEmpty() && !oHeader.first.contains(':') && !oLine.contains('\r')
                  && !oLine.contains('\n') && !oLine.contains('\0');
        pHeaders = curl_slist_append(pHeaders, oLine.constData());
        VornCryptoUtil::wipe(oLine);
    }
    return curl_slist_append(pHeaders, a_bExpect ? "Expect: 100-continue" : "Expect:");
}

void VornChunkRequest::startSending()
{
    // The limits run on over the sendings: the time the last one waited for
    // its answer after the whole body, and what of its body was taken (all
    // it handed over, when it ended before the look).
    if (m_nSentAtMs >= 0)
        m_nWaitedMs += m_oClock.elapsed() - m_nSentAtMs;
    m_nEarlierTaken += std::max(m_nTaken, m_nSendingUp);
    m_nRead = 0;
    m_nAnswerStatus = 0;
    m_bEarlyAcceptance = false;
    m_nHeadBytes = 0;
    m_bHeadTooLong = false;
    m_bHanded = false;
    m_nTaken = 0;
    m_nSentAtMs = -1;
    m_nSendingUp = 0;
    m_nRequestEnd = -1;
    VornCryptoUtil::wipe(m_oReceived);
    m_oReceived.clear();
}

void VornChunkRequest::lookAtConnection(qint64 a_nNow)
{
    // Only the request's own connection tells what its far end took.
    const curl_socket_t nSocket = m_oConnection.socket();
    if (nSocket == CURL_SOCKET_BAD)
        return;
    const qint64 nHanded = uploaded();
    const qint64 nTakenBefore = m_nTaken;
    const qint64 nQueued = std::max<qint64>(0, VornUploadConnection::unacknowledged(nSocket));
    m_nTaken = std::max(m_nTaken, nHanded - std::min(nHanded, nQueued));
    // Nothing follows the request on its connection but what libcurl writes
    // as it closes it: the end is where the far end must have acknowledged
    // up to for the request to be whole there.
    if (m_bHanded && m_nRequestEnd < 0)
        m_nRequestEnd = VornUploadConnection::written(nSocket);
    if (m_nTaken != nTakenBefore && m_fProgress)
        m_fProgress(std::min(m_nTaken, m_nLength), m_nLength);
    const qint64 nTaken = m_nEarlierTaken + m_nTaken;
    if (nTaken != m_nLastTaken) {
        m_nLastTaken = nTaken;
        m_nLastActivityMs = a_nNow;
    }
    if (m_bHanded && m_nSentAtMs < 0 && m_nTaken >= m_nLength)
        m_nSentAtMs = a_nNow;
}

bool VornChunkRequest::refusalsSpent()
{
    if (m_nRefusals > kMaxProxyRefusals)
        m_bRefusalsSpent = true;
    return m_bRefusalsSpent;
}

bool VornChunkRequest::takeFreshConnection()
{
    if (m_bFreshConnectionTaken)
        return false;
    m_bFreshConnectionTaken = true;
    return true;
}

bool VornChunkRequest::farEndMayHoldRequest() const
{
    if (leftOnConnection() < m_nLength)
        return false; // some of the body never left
    if (m_nSentAtMs >= 0)
        return true; // the far end was seen taking all of it
    // Bytes of the request that the far end's system never acknowledged
    // never reached it: the request it has is not whole, whatever it did
    // with it. What the system does not tell may have reached it.
    const qint64 nAcknowledged = m_oConnection.acknowledgedOfRequest();
    return m_nRequestEnd < 0 || nAcknowledged < 0 || nAcknowledged >= m_nRequestEnd;
}

void VornChunkRequest::refuseResend(bool a_bHeld)
{
    m_bResendRefused = true;
    m_bDeadConnectionHeld = a_bHeld;
}

qint64 VornChunkRequest::uploaded() const
{
    curl_off_t nUploaded = 0;
    if (m_pEasy)
        curl_easy_getinfo(m_pEasy, CURLINFO_SIZE_UPLOAD_T, &nUploaded);
    return qint64(nUploaded);
}

qint64 VornChunkRequest::leftOnConnection() const
{
    return std::max(m_nSendingUp, uploaded());
}

int VornChunkRequest::resultOf(int a_nCurlCode, long a_nStatus, bool a_bThroughProxy)
{
    if (m_nStop != 0)
        return m_nStop;
    if (m_bReadFailed)
        return 22; // the body ended before its announced length
    if (m_bRefusalsSpent)
        return kProxyRefused;
    // An acceptance that came before the body had left was given by
    // something that had not read the body.
    if (m_bEarlyAcceptance)
        return 20;
    auto nCode = CURLcode(a_nCurlCode);
    // A head without end (libcurl refuses one line past its own bound with
    // this code): whatever the service did, its answer cannot be read.
    if (m_bHeadTooLong || nCode == CURLE_OUT_OF_MEMORY)
        return kAnswerUnreadable;
    // The connection closed without a byte of answer: once the far end had
    // taken the whole request, the service may hold the chunk, and sending
    // it again would be refused as out of turn. Otherwise the connection
    // closed under the request.
    if (m_nAnswerStatus == 0
        && (m_bResendRefused || nCode == CURLE_SEND_ERROR || nCode == CURLE_RECV_ERROR || nCode == CURLE_GOT_NOTHING)) {
        if (m_bResendRefused ? m_bDeadConnectionHeld : farEndMayHoldRequest())
            return kAnswerLost;
        if (m_bResendRefused)
            nCode = CURLE_SEND_ERROR;
    }
    // libcurl reads the proxy's address and the service's alike: the proxy's
    // is to blame only when the service's reads well.
    if (nCode == CURLE_URL_MALFORMAT)
        return a_bThroughProxy && readableAddress(QUrl(m_sUrl, QUrl::TolerantMode).toEncoded()) ? kProxyUnreachable
                                                                                                : 20;
    // Through the proxy's tunnel, once it was open to the service, the
    // connection's failures are the service's, as without a proxy.
    const bool bProxyPeer = a_bThroughProxy && !m_oConnection.tunnelOpen();
    if (nCode == CURLE_WRITE_ERROR || nCode == CURLE_FILESIZE_EXCEEDED)
        return 22;
    // The proxy refused the tunnel's CONNECT: the password (with 407, or
    // 401 as some proxies answer it there), which is the same refusal as on
    // a request of its own, or anything else it refuses (4xx), or it failed
    // to open the way to the service (5xx: the service out of its reach).
    long nConnectStatus = 0;
    if (nCode != CURLE_OK && a_bThroughProxy && m_pEasy
        && curl_easy_getinfo(m_pEasy, CURLINFO_HTTP_CONNECTCODE, &nConnectStatus) == CURLE_OK
        && nConnectStatus >= 300)
        return nConnectStatus >= 500 ? kProxyCannotReach : kProxyRefused;
    // The CONNECT had an answer whose status could not be read: none of a
    // proxy.
    long nHeadSize = 0;
    if (nCode == CURLE_RECV_ERROR && bProxyPeer && m_pEasy && nConnectStatus == 0 && m_nHeadBytes == 0
        && curl_easy_getinfo(m_pEasy, CURLINFO_HEADER_SIZE, &nHeadSize) == CURLE_OK && nHeadSize > 0)
        return kNotAProxy;
    long nProxyDetail = CURLPX_OK;
    if (nCode == CURLE_PROXY && m_pEasy)
        curl_easy_getinfo(m_pEasy, CURLINFO_PROXY_ERROR, &nProxyDetail);
    if (nCode != CURLE_OK)
        return resultCodeOfCurl(nCode, bProxyPeer, nProxyDetail);
    if (a_nStatus == 407 && a_bThroughProxy)
        return kProxyRefused;
    if (a_nStatus >= 400)
        return resultCodeOfStatus(int(a_nStatus));
    // Only an answer to the whole body accepts it: a redirection or an
    // interim answer does not.
    if (a_nStatus < 200 || a_nStatus > 299 || uploaded() != m_nLength)
        return 20;
    const int nZero = m_oReceived.indexOf('\0');
    m_sAnswer = QString::fromUtf8(m_oReceived.constData(), nZero < 0 ? m_oReceived.size() : nZero);
    return 2;
}

int VornChunkRequest::stopCode()
{
    if (m_bCancel)
        return 5;
    const qint64 nNow = m_oClock.elapsed();
    const bool bWindowDue = m_nSentAtMs < 0 && m_nWindowStartMs >= 0 && nNow - m_nWindowStartMs >= m_nWindowMs;
    // The system's send buffer drains without a word from libcurl: what it
    // passed on is looked at before a limit is judged, and from the body's
    // first byte until the far end has taken the whole body.
    if (bWindowDue || (m_nRead > 0 && m_nSentAtMs < 0) || nNow - m_nLastActivityMs > m_nInactivityMs)
        lookAtConnection(nNow);
    // Once the far end has taken the whole body, a limit met says nothing
    // of what the service did with the chunk.
    if (nNow - m_nLastActivityMs > m_nInactivityMs)
        return m_nSentAtMs >= 0 ? kAnswerLate : 5;
    if (m_nSentAtMs >= 0 && m_nWaitedMs + nNow - m_nSentAtMs > m_nExchangeLimitMs)
        return kAnswerLate;
    // While the body goes out, each window must see its share of it taken.
    if (bWindowDue && m_nSentAtMs < 0) {
        const qint64 nTaken = m_nEarlierTaken + m_nTaken;
        if ((nTaken - m_nWindowStartTaken) * 1000 < kMinimumBodyBytesPerSecond * m_nWindowMs)
            return kTooSlow;
        m_nWindowStartMs = nNow;
        m_nWindowStartTaken = nTaken;
    }
    return 0;
}

int VornChunkRequest::msToNextLimit() const
{
    const qint64 nNow = m_oClock.elapsed();
    qint64 nDue = m_nLastActivityMs + m_nInactivityMs + 1;
    if (m_nSentAtMs >= 0) {
        nDue = std::min(nDue, m_nSentAtMs + m_nExchangeLimitMs - m_nWaitedMs + 1);
    } else {
        if (m_nWindowStartMs >= 0)
            nDue = std::min(nDue, m_nWindowStartMs + m_nWindowMs);
        if (m_nRead > 0)
            nDue = std::min(nDue, nNow + kTakenLookMs);
    }
    return int(qBound<qint64>(1, nDue - nNow, kLongestWaitMs));
}

size_t VornChunkRequest::readBody(char* a_pBuffer, size_t a_nSize, size_t a_nCount, void* a_pThis)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    const qint64 nWant = std::min<qint64>(qint64(a_nSize * a_nCount), pThis->m_nLength - pThis->m_nRead);
    if (nWant <= 0)
        return 0;
    // The body's first window opens with its first piece, and the windows
    // run on over the request's later sendings.
    if (pThis->m_nWindowStartMs < 0) {
        pThis->m_nWindowStartMs = pThis->m_oClock.elapsed();
        pThis->m_nWindowStartTaken = pThis->m_nEarlierTaken + pThis->m_nTaken;
    }
    const qint64 nRead = pThis->m_pBody->read(a_pBuffer, nWant);
    if (nRead <= 0) {
        pThis->m_bReadFailed = true;
        return CURL_READFUNC_ABORT;
    }
    pThis->m_nRead += nRead;
    return size_t(nRead);
}

int VornChunkRequest::seekBody(void* a_pThis, curl_off_t a_nOffset, int a_nOrigin)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    if (a_nOffset != 0 || a_nOrigin != SEEK_SET)
        return CURL_SEEKFUNC_CANTSEEK;
    // libcurl sends the body again after a proxy's refusal that asks for its
    // password (the body went to the proxy, which kept it), or on a fresh
    // connection after a kept one closed under the request before any byte
    // of answer and before its far end had taken the whole request (once a
    // request). After any other answer, or a request that may be held, the
    // body is not sent again.
    if (pThis->m_nAnswerStatus == 407) {
        // A proxy that asks again and again (libcurl answers each "stale"
        // nonce) does not get the body round and round.
        if (pThis->refusalsSpent())
            return CURL_SEEKFUNC_FAIL;
    } else if (pThis->m_nHeadBytes != 0 || pThis->farEndMayHoldRequest() || !pThis->takeFreshConnection()) {
        pThis->refuseResend(pThis->farEndMayHoldRequest());
        return CURL_SEEKFUNC_FAIL;
    }
    if (!pThis->m_fRewind || !pThis->m_fRewind())
        return CURL_SEEKFUNC_CANTSEEK;
    KSLogger::instance().log(pThis->m_nAnswerStatus == 407 ? QStringLiteral("Chunk sent again with the proxy's password")
                                                           : QStringLiteral("Chunk sent again on a fresh connection"));
    pThis->m_nRead = 0;
    return CURL_SEEKFUNC_OK;
}

int VornChunkRequest::beforeRequest(void* a_pThis, char*, char*, int, int a_nLocalPort)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    // What the far end of the connection that went before took is looked at
    // before the new one becomes the request's.
    const bool bHeld = pThis->m_nRead > 0 && pThis->farEndMayHoldRequest();
    pThis->m_oConnection.requestOn(a_nLocalPort);
    // The proxy's refusals are answered within their bound, also those that
    // came before any body (which needs no rewind).
    if (pThis->m_nAnswerStatus == 407 && pThis->refusalsSpent())
        return CURL_PREREQFUNC_ABORT;
    // libcurl sends the request again without a rewind when none of the body
    // had left: the body then starts over here, after the proxy's refusal or
    // once a kept connection closed before any byte of answer.
    if (pThis->m_nRead > 0) {
        const qint64 nLeft = pThis->leftOnConnection();
        if (nLeft > 0 || (pThis->m_nAnswerStatus != 407 && !pThis->takeFreshConnection()) || !pThis->m_fRewind
            || !pThis->m_fRewind()) {
            pThis->refuseResend(bHeld);
            return CURL_PREREQFUNC_ABORT;
        }
        KSLogger::instance().log(QStringLiteral("Chunk sent again on a fresh connection"));
    }
    pThis->startSending();
    return CURL_PREREQFUNC_OK;
}

size_t VornChunkRequest::readHead(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pThis)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    const size_t nBytes = a_nSize * a_nCount;
    pThis->m_nLastActivityMs = pThis->m_oClock.elapsed();
    pThis->m_nHeadBytes += qint64(nBytes);
    if (pThis->m_nHeadBytes > kMaxHeadBytes) {
        pThis->m_bHeadTooLong = true;
        return 0;
    }
    // Each answer opens with its status line ("HTTP/1.1 200 OK"); 1xx
    // answers are interim.
    int nStatus = 0;
    if (nBytes >= 12 && std::memcmp(a_pData, "HTTP/", 5) == 0) {
        const char* pData = a_pData;
        const char* pEnd = pData + nBytes;
        const char* pCode = std::find(pData, pEnd, ' ');
        if (pEnd - pCode >= 4 && std::all_of(pCode + 1, pCode + 4, [](char c) { return c >= '0' && c <= '9'; }))
            nStatus = (pCode[1] - '0') * 100 + (pCode[2] - '0') * 10 + (pCode[3] - '0');
    }
    if (nStatus >= 200) {
        pThis->m_nAnswerStatus = nStatus;
        if (nStatus == 407)
            ++pThis->m_nRefusals;
        // The proxy refuses the "Expect" header: the request ends here and
        // goes again without it (send).
        if (nStatus == 417 && pThis->m_bExpect) {
            pThis->m_bExpectRefused = true;
            return 0;
        }
        // Whatever accepts before the body has left has not read it: the
        // chunk ends at once, not taken.
        if (nStatus < 300 && pThis->uploaded() < pThis->m_nLength) {
            pThis->m_bEarlyAcceptance = true;
            return 0;
        }
    }
    return nBytes;
}

size_t VornChunkRequest::writeAnswer(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pThis)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    const size_t nBytes = a_nSize * a_nCount;
    if (qint64(pThis->m_oReceived.size()) + qint64(nBytes) > kMaxAnswerBytes)
        return 0; // past the bound: the transfer fails with a write error
    pThis->m_oReceived.append(a_pData, int(nBytes));
    return nBytes;
}

int VornChunkRequest::progress(void* a_pThis, curl_off_t, curl_off_t a_nDown, curl_off_t, curl_off_t a_nUp)
{
    auto* pThis = static_cast<VornChunkRequest*>(a_pThis);
    const qint64 nNow = pThis->m_oClock.elapsed();
    if (a_nDown != pThis->m_nDown || a_nUp != pThis->m_nUp) {
        pThis->m_nDown = a_nDown;
        pThis->m_nUp = a_nUp;
        pThis->m_nLastActivityMs = nNow;
    }
    // libcurl sets its count back before it tells of a sending again.
    pThis->m_nSendingUp = std::max<qint64>(pThis->m_nSendingUp, a_nUp);
    if (!pThis->m_bHanded && pThis->m_nRead >= pThis->m_nLength && a_nUp >= pThis->m_nLength)
        pThis->m_bHanded = true;
    if (pThis->m_nStop == 0)
        pThis->m_nStop = pThis->stopCode();
    return pThis->m_nStop != 0 ? 1 : 0;
}

} // namespace kestrane
