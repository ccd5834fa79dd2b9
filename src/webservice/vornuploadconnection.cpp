#include "webservice/vornuploadconnection.h"

#include "core/vorncryptoutil.h"
#include "webservice/kswebserviceutilities.h"

#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <linux/tcp.h>
#endif

namespace kestrane {

namespace {

// Body bytes asked of the device at a time: a chunk leaves in a few large
// pieces rather than many small ones.
constexpr long kUploadBufferBytes = 1024 * 1024;

void setBlob(CURL* a_pEasy, CURLoption a_nOption, const QByteArray& a_oBytes)
{
    curl_blob oBlob{const_cast<char*>(a_oBytes.constData()), size_t(a_oBytes.size()), CURL_BLOB_COPY};
    curl_easy_setopt(a_pEasy, a_nOption, &oBlob);
}

// libcurl's copy of a setting string is its own: ours goes at once.
void setSecret(CURL* a_pEasy, CURLoption a_nOption, const QString& a_sValue)
{
    QByteArray oValue = a_sValue.toUtf8();
    curl_easy_setopt(a_pEasy, a_nOption, oValue.constData());
    VornCryptoUtil::wipe(oValue);
}

} // namespace

VornUploadConnection::VornUploadConnection()
{
    static std::once_flag g_oOnce;
    std::call_once(g_oOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_oThread.setObjectName(QStringLiteral("upload connection"));
    m_pContext = new QObject();
    m_pContext->moveToThread(&m_oThread);
    m_oThread.start();
}

VornUploadConnection::~VornUploadConnection()
{
    // The handles, their connection and its TLS state go on the thread that
    // used them; the thread ends afterwards.
    QMetaObject::invokeMethod(
        m_pContext,
        [this] {
            if (m_pMulti && m_pEasy)
                curl_multi_remove_handle(m_pMulti, m_pEasy);
            if (m_pEasy)
                curl_easy_cleanup(m_pEasy);
            if (m_pMulti)
                curl_multi_cleanup(m_pMulti);
            m_pEasy = nullptr;
            m_pMulti = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_oThread.quit();
    m_oThread.wait();
    delete m_pContext;
}

void VornUploadConnection::run(const std::function<void(VornUploadConnection&)>& a_fWork)
{
    auto fOnThread = [this, &a_fWork] { a_fWork(*this); };
    if (QThread::currentThread() == &m_oThread)
        fOnThread();
    else
        QMetaObject::invokeMethod(m_pContext, fOnThread, Qt::BlockingQueuedConnection);
}

CURL* VornUploadConnection::handle(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl)
{
    if (!m_pEasy) {
        m_pMulti = curl_multi_init();
        m_pEasy = curl_easy_init();
        if (!m_pMulti || !m_pEasy) {
            curl_easy_cleanup(m_pEasy);
            curl_multi_cleanup(m_pMulti);
            m_pEasy = nullptr;
            m_pMulti = nullptr;
            return nullptr;
        }
        setUp(a_oConfiguration, a_oUrl);
    }
    return m_pEasy;
}

curl_socket_t VornUploadConnection::openSocket(void* a_pThis, curlsocktype, curl_sockaddr* a_pAddress)
{
    // Closed in every program this one starts (a browser for a help link,
    // the mail client), as Qt's sockets are: none of them holds the
    // connection to the service.
    const curl_socket_t nSocket =
        ::socket(a_pAddress->family, a_pAddress->socktype | SOCK_CLOEXEC, a_pAddress->protocol);
    auto* pThis = static_cast<VornUploadConnection*>(a_pThis);
    if (nSocket != CURL_SOCKET_BAD)
        pThis->m_lSockets.push_back(nSocket);
    // A connection being opened has no tunnel yet: whatever fails now is
    // the proxy's, until a request goes on it.
    pThis->m_bTunnelOpen = false;
    return nSocket;
}

int VornUploadConnection::closeSocket(void* a_pThis, curl_socket_t a_nSocket)
{
    auto* pThis = static_cast<VornUploadConnection*>(a_pThis);
    pThis->m_lSockets.erase(std::remove(pThis->m_lSockets.begin(), pThis->m_lSockets.end(), a_nSocket),
                            pThis->m_lSockets.end());
    // What the far end of the request's connection had taken stays known
    // once the connection is gone: whether a request whose answer never
    // came may be sent again depends on it. (The system keeps the count
    // after a reset too.)
    if (pThis->m_nInUse == a_nSocket) {
        pThis->m_nAcknowledgedAtClose = acknowledged(a_nSocket);
        pThis->m_bInUseClosed = true;
        pThis->m_nInUse = CURL_SOCKET_BAD;
    }
    return ::close(a_nSocket);
}

qint64 VornUploadConnection::acknowledged(curl_socket_t a_nSocket)
{
#if defined(__linux__) && defined(TCP_INFO)
    tcp_info oInfo{};
    socklen_t nLength = sizeof oInfo;
    if (a_nSocket != CURL_SOCKET_BAD && ::getsockopt(a_nSocket, IPPROTO_TCP, TCP_INFO, &oInfo, &nLength) == 0
        && nLength >= offsetof(tcp_info, tcpi_bytes_acked) + sizeof oInfo.tcpi_bytes_acked)
        return qint64(oInfo.tcpi_bytes_acked);
#else
    Q_UNUSED(a_nSocket);
#endif
    return -1;
}

qint64 VornUploadConnection::written(curl_socket_t a_nSocket)
{
    const qint64 nAcknowledged = acknowledged(a_nSocket);
    const qint64 nUnacknowledged = unacknowledged(a_nSocket);
    return nAcknowledged < 0 || nUnacknowledged < 0 ? -1 : nAcknowledged + nUnacknowledged;
}

qint64 VornUploadConnection::unacknowledged(curl_socket_t a_nSocket)
{
#ifdef SIOCOUTQ
    int nQueued = 0;
    if (a_nSocket != CURL_SOCKET_BAD && ::ioctl(a_nSocket, SIOCOUTQ, &nQueued) == 0 && nQueued >= 0)
        return nQueued;
#else
    Q_UNUSED(a_nSocket);
#endif
    return -1;
}

qint64 VornUploadConnection::acknowledgedOfRequest() const
{
    if (m_bInUseClosed)
        return m_nAcknowledgedAtClose;
    return m_nInUse == CURL_SOCKET_BAD ? -1 : acknowledged(m_nInUse);
}

void VornUploadConnection::requestOn(int a_nLocalPort)
{
    m_nInUse = CURL_SOCKET_BAD;
    m_bInUseClosed = false;
    m_nAcknowledgedAtClose = -1;
    m_bTunnelOpen = m_bTunnels;
    for (curl_socket_t nSocket : m_lSockets) {
        sockaddr_storage oLocal{};
        socklen_t nLength = sizeof oLocal;
        if (::getsockname(nSocket, reinterpret_cast<sockaddr*>(&oLocal), &nLength) != 0)
            continue;
        int nPort = -1;
        if (oLocal.ss_family == AF_INET)
            nPort = ntohs(reinterpret_cast<const sockaddr_in*>(&oLocal)->sin_port);
        else if (oLocal.ss_family == AF_INET6)
            nPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&oLocal)->sin6_port);
        if (nPort == a_nLocalPort)
            m_nInUse = nSocket;
    }
}

QNetworkProxy VornUploadConnection::proxyFor(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl)
{
    QNetworkProxy oProxy;
    if (KSWebServiceUtilities::chooseProxy(a_oConfiguration, a_oUrl, oProxy))
        return oProxy;
    return QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(a_oUrl)).value(0, QNetworkProxy(QNetworkProxy::NoProxy));
}

void VornUploadConnection::setUp(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl)
{
    CURL* pEasy = m_pEasy;
    curl_easy_setopt(pEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pEasy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(pEasy, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(pEasy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
    curl_easy_setopt(pEasy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(pEasy, CURLOPT_OPENSOCKETFUNCTION, &VornUploadConnection::openSocket);
    curl_easy_setopt(pEasy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(pEasy, CURLOPT_CLOSESOCKETFUNCTION, &VornUploadConnection::closeSocket);
    curl_easy_setopt(pEasy, CURLOPT_CLOSESOCKETDATA, this);
    // Quitting during a name look-up leaves the resolver's thread to finish
    // on its own instead of waiting for it.
    curl_easy_setopt(pEasy, CURLOPT_QUICK_EXIT, 1L);
    // The answers of a proxy's CONNECT are the proxy's, not the service's.
    curl_easy_setopt(pEasy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    // The proxy of the settings, never one of the environment that the rest
    // of the program would not use.
    const QNetworkProxy oProxy = proxyFor(a_oConfiguration, a_oUrl);
    curl_easy_setopt(pEasy, CURLOPT_NOPROXY, "");
    m_bThroughProxy = oProxy.type() == QNetworkProxy::HttpProxy || oProxy.type() == QNetworkProxy::Socks5Proxy;
    m_bTunnels = oProxy.type() == QNetworkProxy::Socks5Proxy
                 || (oProxy.type() == QNetworkProxy::HttpProxy
                     && a_oUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0);
    if (m_bThroughProxy) {
        QString sHost = oProxy.hostName();
        if (sHost.contains(QLatin1Char(':')))
            sHost = QLatin1Char('[') + sHost + QLatin1Char(']');
        const bool bHttp = oProxy.type() == QNetworkProxy::HttpProxy;
        // A SOCKS 5 proxy resolves the service's name, as Qt's does.
        const QString sProxy = (bHttp ? QStringLiteral("http://") : QStringLiteral("socks5h://")) + sHost
                               + QLatin1Char(':') + QString::number(oProxy.port());
        curl_easy_setopt(pEasy, CURLOPT_PROXY, sProxy.toUtf8().constData());
        if (!oProxy.user().isEmpty() || !oProxy.password().isEmpty()) {
            setSecret(pEasy, CURLOPT_PROXYUSERNAME, oProxy.user());
            setSecret(pEasy, CURLOPT_PROXYPASSWORD, oProxy.password());
            // The schemes Qt's network layer answers for every other
            // exchange; the proxy's refusal says which one it takes, and
            // libcurl keeps it for the sending's later requests.
            curl_easy_setopt(pEasy, CURLOPT_PROXYAUTH,
                             long(CURLAUTH_BASIC | CURLAUTH_DIGEST | CURLAUTH_NTLM | CURLAUTH_NEGOTIATE));
            m_bLearnsProxyScheme =
                bHttp && a_oUrl.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
        }
    } else {
        curl_easy_setopt(pEasy, CURLOPT_PROXY, "");
    }

    if (a_oUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return;
    // The certificates the rest of the program trusts and shows: a CA list
    // of its own when one was set (else the system's, as for Qt), and the
    // client certificate of the application's folder.
    KSWebServiceUtilities::useClientCertificate();
    const QSslConfiguration oTls = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> lAuthorities = oTls.caCertificates();
    if (!lAuthorities.isEmpty()) {
        QByteArray oPem;
        for (const QSslCertificate& oCertificate : lAuthorities)
            oPem += oCertificate.toPem();
        setBlob(pEasy, CURLOPT_CAINFO_BLOB, oPem);
        curl_easy_setopt(pEasy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    if (!oTls.localCertificate().isNull() && !oTls.privateKey().isNull()) {
        QByteArray oChain;
        for (const QSslCertificate& oCertificate : oTls.localCertificateChain())
            oChain += oCertificate.toPem();
        QByteArray oKey = oTls.privateKey().toPem();
        curl_easy_setopt(pEasy, CURLOPT_SSLCERTTYPE, "PEM");
        setBlob(pEasy, CURLOPT_SSLCERT_BLOB, oChain);
        curl_easy_setopt(pEasy, CURLOPT_SSLKEYTYPE, "PEM");
        setBlob(pEasy, CURLOPT_SSLKEY_BLOB, oKey);
        VornCryptoUtil::wipe(oKey);
    }
}

} // namespace kestrane
