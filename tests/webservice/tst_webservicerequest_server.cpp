/*
 * Runs the test server's listener in a thread of its own. run() opens a listener on the given
 * address with port 0, publishes the port it got and releases the semaphore that start() waits on,
 * then runs the event loop. Each accepted descriptor becomes a QSslSocket, encrypted when a key is
 * set, wrapped in a TestHttpConnection. That connection parses one request, records it under the
 * shared mutex and answers by path, while tests read the records from their own thread.
 */
#include "tst_webservicerequest_server.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

namespace {

// Hands each raw descriptor to m_oIncoming instead of queueing a pending connection, so
// m_oIncoming must be set before connections arrive.
class Listener : public QTcpServer
{
public:
    std::function<void(qintptr)> m_oIncoming;

protected:
    void incomingConnection(qintptr a_nDescriptor) override { m_oIncoming(a_nDescriptor); }
};

// Builds a complete close-delimited response; a given a_nLength overrides Content-Length, so the
// stream path can announce n bytes before it has sent any.
QByteArray answer(int a_nStatus, const QByteArray& a_oBody, qint64 a_nLength = -1)
{
    return "HTTP/1.1 " + QByteArray::number(a_nStatus) + " X\r\nContent-Type: text/plain; charset=utf-8\r\n"
           "Content-Length: " + QByteArray::number(a_nLength < 0 ? a_oBody.size() : a_nLength)
           + "\r\nConnection: close\r\n\r\n" + a_oBody;
}

} // namespace

// Owns its socket through reparenting and deletes itself when the peer disconnects; it answers one
// request per connection.
class TestHttpConnection : public QObject
{
public:
    TestHttpConnection(TestHttpServer& a_oServer, QSslSocket* a_pSocket, QObject* a_pParent)
        : QObject(a_pParent), m_oServer(a_oServer), m_pSocket(a_pSocket)
    {
        m_pSocket->setParent(this);
        connect(m_pSocket, &QSslSocket::readyRead, this, [this] { readSome(); });
        connect(m_pSocket, &QSslSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    void readSome()
    {
        m_oBuffer += m_pSocket->readAll();
        const int nEnd = m_oBuffer.indexOf("\r\n\r\n");
        // Data keeps being appended after the answer, but no second request is ever parsed.
        if (nEnd < 0 || m_bAnswered)
            return;
        TestHttpServer::Request oRequest;
        const QList<QByteArray> oLines = m_oBuffer.left(nEnd).split('\n');
        const QList<QByteArray> oFirst = oLines.value(0).trimmed().split(' ');
        oRequest.method = oFirst.value(0);
        oRequest.target = oFirst.value(1);
        QByteArray oPath = oRequest.target;
        if (oPath.startsWith("http://")) // through an HTTP proxy
            oPath = oPath.mid(oPath.indexOf('/', 7));
        oRequest.path = oPath.left(oPath.indexOf('?') < 0 ? oPath.size() : oPath.indexOf('?'));
        for (int i = 1; i < oLines.size(); ++i) {
            const int nColon = oLines.at(i).indexOf(':');
            if (nColon > 0)
                oRequest.headers.insert(oLines.at(i).left(nColon).trimmed().toLower(), oLines.at(i).mid(nColon + 1).trimmed());
        }
        // Without a Content-Length header the body length is 0; otherwise reading waits until
        // every body byte has arrived.
        const int nLength = oRequest.headers.value("content-length").toInt();
        if (m_oBuffer.size() < nEnd + 4 + nLength)
            return;
        oRequest.body = m_oBuffer.mid(nEnd + 4, nLength);
        // Set before answering, so bytes arriving later cannot trigger another record or answer.
        m_bAnswered = true;
        m_oServer.record(oRequest);
        respond(oRequest.path);
    }

    void respond(const QByteArray& a_oPath)
    {
        if (a_oPath.startsWith("/v1/status/")) {
            // "/v1/status/404": mid(11) gives "404", so the answer is status 404 with the body
            // "status 404".
            const int nStatus = a_oPath.mid(11).toInt();
            send(answer(nStatus, "status " + QByteArray::number(nStatus)));
        } else if (a_oPath == "/v1/close") {
            m_pSocket->disconnectFromHost();
        } else if (a_oPath == "/v1/hang") {
            // Say nothing; the client has to give up.
        } else if (a_oPath.startsWith("/v1/stream/")) {
            // For "/v1/stream/3", the header promises 3 bytes and the timer writes one "x" per 100
            // ms tick; the fourth tick disconnects.
            m_nStreamLeft = a_oPath.mid(11).toInt();
            m_pSocket->write(answer(200, QByteArray(), m_nStreamLeft));
            auto* pTimer = new QTimer(this);
            connect(pTimer, &QTimer::timeout, this, [this, pTimer] {
                if (m_nStreamLeft-- <= 0) {
                    pTimer->stop();
                    m_pSocket->disconnectFromHost();
                    return;
                }
                m_pSocket->write("x");
            });
            pTimer->start(100);
        } else if (a_oPath == "/v1/zero") {
            // The explicit length of 12 keeps the zero byte, which a plain C-string constructor
            // would stop at.
            send(answer(200, QByteArray("before\0after", 12)));
        } else if (a_oPath == "/pac") {
            // The script is copied under the lock, and the lock is released before the socket
            // write.
            QMutexLocker oLock(&m_oServer.m_oMutex);
            const QByteArray oScript = m_oServer.m_oScript;
            oLock.unlock();
            send(answer(200, oScript));
        } else {
            send(answer(200, QByteArray("réponse")));
        }
    }

    void send(const QByteArray& a_oData)
    {
        m_pSocket->write(a_oData);
        m_pSocket->disconnectFromHost();
    }

    TestHttpServer& m_oServer;
    QSslSocket* m_pSocket;
    QByteArray m_oBuffer;
    bool m_bAnswered = false;
    int m_nStreamLeft = 0;
};

// Stops the event loop and joins the thread, so the listener and its connections are destroyed
// before the members they use.
TestHttpServer::~TestHttpServer()
{
    quit();
    wait();
}

bool TestHttpServer::start(const QSslKey& a_oKey, const QSslCertificate& a_oCertificate, const QHostAddress& a_oAddress)
{
    m_oAddress = a_oAddress;
    m_oKey = a_oKey;
    m_oCertificate = a_oCertificate;
    // Blocks until run() has tried to listen; a port of 0 means listening failed.
    QThread::start();
    m_oReady.acquire();
    return m_nPort != 0;
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("%1://%2:%3").arg(m_oKey.isNull() ? "http" : "https", m_oAddress.toString()).arg(m_nPort);
}

void TestHttpServer::setScript(const QByteArray& a_oScript)
{
    QMutexLocker oLock(&m_oMutex);
    m_oScript = a_oScript;
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    QMutexLocker oLock(&m_oMutex);
    return m_lRequests;
}

int TestHttpServer::requestCount() const
{
    QMutexLocker oLock(&m_oMutex);
    return m_lRequests.size();
}

void TestHttpServer::clear()
{
    QMutexLocker oLock(&m_oMutex);
    m_lRequests.clear();
}

void TestHttpServer::record(const Request& a_oRequest)
{
    QMutexLocker oLock(&m_oMutex);
    m_lRequests.append(a_oRequest);
}

void TestHttpServer::run()
{
    // Connections are the listener's children and end with it.
    Listener oListener;
    oListener.m_oIncoming = [this, &oListener](qintptr a_nDescriptor) {
        auto* pSocket = new QSslSocket();
        if (!pSocket->setSocketDescriptor(a_nDescriptor)) {
            delete pSocket;
            return;
        }
        // Parented to the stack listener, so every open connection is deleted when run() returns.
        new TestHttpConnection(*this, pSocket, &oListener);
        if (!m_oKey.isNull()) {
            pSocket->setPrivateKey(m_oKey);
            pSocket->setLocalCertificate(m_oCertificate);
            pSocket->setPeerVerifyMode(QSslSocket::VerifyNone);
            pSocket->startServerEncryption();
        }
    };
    if (oListener.listen(m_oAddress, 0))
        m_nPort = oListener.serverPort();
    m_oReady.release();
    // If listening failed, run() returns at once and the thread ends.
    if (m_nPort != 0)
        exec();
}
