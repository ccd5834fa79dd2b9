#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslKey>
#include <QThread>

// A small HTTP(S) server on a loopback port of its own, running in a thread of
// its own so that requests may run on any thread of the test. It records every
// request and answers by path:
//   /v1/status/<n>   status n with a short body
//   /v1/close        closes the connection without answering
//   /v1/hang         never answers
//   /v1/stream/<n>   a 200 answer of n bytes, one every 100 ms
//   /v1/zero         a body holding a zero byte
//   /pac             the script given to setScript
//   anything else    200 with the body "réponse"
class TestHttpServer : public QThread
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                   // as sent: path and query, or a proxy's absolute URL
        QByteArray path;                     // the path alone
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    ~TestHttpServer() override;

    // Starts listening on 127.0.0.1 (or the address given); with a key and
    // certificate, speaks TLS.
    bool start(const QSslKey& a_oKey = QSslKey(), const QSslCertificate& a_oCertificate = QSslCertificate(),
               const QHostAddress& a_oAddress = QHostAddress(QHostAddress::LocalHost));
    quint16 port() const { return m_nPort; }
    QString baseUrl() const;

    void setScript(const QByteArray& a_oScript);
    QList<Request> requests() const;
    int requestCount() const;
    void clear();

protected:
    void run() override;

private:
    friend class TestHttpConnection;
    void record(const Request& a_oRequest);

    mutable QMutex m_oMutex;
    QList<Request> m_lRequests;
    QByteArray m_oScript;
    QSslKey m_oKey;
    QSslCertificate m_oCertificate;
    QHostAddress m_oAddress;
    QSemaphore m_oReady;
    quint16 m_nPort = 0;
};
