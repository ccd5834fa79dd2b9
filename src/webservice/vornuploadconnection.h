#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QThread>

#include <curl/curl.h>

#include <functional>
#include <vector>

class QUrl;

namespace kestrane {

class VornPrinterConfiguration;

// The network side of one sending: a thread of its own, which every chunk
// request of the sending goes through, whichever pool thread drives that
// chunk, and one libcurl handle on it. The handle keeps its connection (and,
// over HTTPS, its TLS session) from the first chunk to the last, straight to
// the service or through the proxy chosen at the first chunk. Its sockets are
// closed in the programs this one starts.
//
//   created (thread started, no handle yet)
//     --run(work)--> handle made on the thread at first use, work runs there
//     --destroyed--> handle cleaned up on the thread, thread stopped
//
// Must not be destroyed on its own thread, nor while a run is in progress.
class VornUploadConnection
{
public:
    VornUploadConnection();
    ~VornUploadConnection();
    VornUploadConnection(const VornUploadConnection&) = delete;
    VornUploadConnection& operator=(const VornUploadConnection&) = delete;

    // Runs a_fWork on the connection's thread and returns once it has run.
    void run(const std::function<void(VornUploadConnection&)>& a_fWork);

    // On the connection's thread, within a run: the easy handle, set up for
    // a_oUrl (proxy, certificates) at the first call of the sending, and
    // the multi handle that drives it. Null when libcurl cannot start.
    CURL* handle(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl);
    CURLM* driver() { return m_pMulti; }
    // Whether the chosen proxy carries the requests.
    bool throughProxy() const { return m_bThroughProxy; }
    // Whether the next request is still to learn which password scheme the
    // proxy takes: through an HTTP proxy with a password to a plain HTTP
    // address, until an answer other than the proxy's refusal came through.
    // (Over HTTPS the scheme is settled on the tunnel's CONNECT, without a
    // body.)
    bool learnsProxyScheme() const { return m_bLearnsProxyScheme; }
    void proxySchemeLearnt() { m_bLearnsProxyScheme = false; }
    // The socket of the current request's connection: the one from local
    // port a_nLocalPort once a request is about to go on it;
    // CURL_SOCKET_BAD before, or once it closed (libcurl may be opening
    // another, which tells nothing of this one).
    void requestOn(int a_nLocalPort);
    curl_socket_t socket() const { return m_nInUse; }
    // Bytes of the connection of the current request (the one of
    // requestOn) that its far end has acknowledged, counted from the
    // connection's first: looked at now while it is open, as they stood
    // just before it closed once it has closed (what libcurl writes as it
    // closes, a TLS close alert, comes after every request); -1 when the
    // system does not tell, or no request went on a connection yet.
    qint64 acknowledgedOfRequest() const;
    // Bytes written to a_nSocket that its peer has acknowledged, or has not
    // acknowledged yet, or -1 when the system does not tell.
    static qint64 acknowledged(curl_socket_t a_nSocket);
    static qint64 unacknowledged(curl_socket_t a_nSocket);
    // Bytes written to a_nSocket since it connected, or -1 when the system
    // does not tell.
    static qint64 written(curl_socket_t a_nSocket);
    // Whether the connection of the current request went through a tunnel
    // of the proxy (SOCKS, or an HTTP proxy's CONNECT to an HTTPS address)
    // open to the service: what happened on it since is the service's
    // doing, not the proxy's. Not once a new connection is being opened.
    bool tunnelOpen() const { return m_bTunnelOpen; }
    // Whether the proxy takes "Expect: 100-continue": not once it answered
    // it with 417.
    bool takesExpect() const { return m_bTakesExpect; }
    void expectRefused() { m_bTakesExpect = false; }

    // The proxy that the settings choose for a_oUrl, as the rest of the
    // program's exchanges would use it: an explicit choice of the settings,
    // else the application's proxy (never for a loopback address).
    static QNetworkProxy proxyFor(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl);

private:
    void setUp(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl);
    static curl_socket_t openSocket(void* a_pThis, curlsocktype a_nPurpose, curl_sockaddr* a_pAddress);
    static int closeSocket(void* a_pThis, curl_socket_t a_nSocket);

    QThread m_oThread;
    QObject* m_pContext = nullptr; // lives on m_oThread, receives the runs
    CURL* m_pEasy = nullptr;
    CURLM* m_pMulti = nullptr;
    bool m_bThroughProxy = false;
    bool m_bLearnsProxyScheme = false;
    bool m_bTakesExpect = true;
    bool m_bTunnels = false;
    bool m_bTunnelOpen = false;
    std::vector<curl_socket_t> m_lSockets; // open, in the order libcurl opened them
    curl_socket_t m_nInUse = CURL_SOCKET_BAD;
    // The connection of the current request closed, with what its far end
    // had acknowledged then.
    bool m_bInUseClosed = false;
    qint64 m_nAcknowledgedAtClose = -1;
};

} // namespace kestrane
