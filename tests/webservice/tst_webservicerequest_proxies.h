#pragma once

#include "tst_webservicerequest_server.h"

#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace kestrane {
class VornPrinterConfiguration;
class VornUploadConnection;
}

// Real proxies on loopback ports, started by the test: tinyproxy (HTTP, with
// and without basic authentication), microsocks (SOCKS 5, with and without
// a user) and the tests' own HTTP proxy where a proxy must misbehave,
// reached through every proxy mode of the settings. Each test function, and
// each of its rows, starts what it needs.
class TestProxies : public QObject
{
    Q_OBJECT

public:
    ~TestProxies() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void manual_data();
    void manual();
    void notAProxy_data();
    void notAProxy();
    void manualHttpWinsOverSocks();
    void manualWithNeitherChangesNothing();
    void noProxyModeGoesDirect();
    void systemProxy();
    void script_data();
    void script();
    void scriptIsFetchedDirectly();
    void uploadThroughProxy_data();
    void uploadThroughProxy();
    void uploadThroughFaultyProxy_data();
    void uploadThroughFaultyProxy();
    void signedRequestLeavesOnce_data();
    void signedRequestLeavesOnce();

private:
    bool startTinyproxy(const QString& a_sUser = QString(), const QString& a_sPassword = QString());
    bool startMicrosocks(const QString& a_sUser = QString(), const QString& a_sPassword = QString());
    // The tests' proxy (localservice/vornproxy.py), asking for a_sPassword
    // with Basic unless a_sUser is empty, with the options a_lMode; its log
    // is m_sProxyLog.
    bool startTestProxy(const QString& a_sUser, const QString& a_sPassword, const QStringList& a_lMode);
    QList<QJsonObject> proxyLog() const;
    void stopProxy();
    int runRequest(const QString& a_sUrl);
    // Sends a_oBody to a_sUrl as a chunk, over a_oConnection; the result code.
    int uploadChunk(kestrane::VornUploadConnection& a_oConnection, const QString& a_sUrl, const QByteArray& a_oBody);
    bool lastWentThroughTinyproxy(const TestHttpServer& a_oServer) const;
    bool lastWentThroughTinyproxy() const { return lastWentThroughTinyproxy(m_oServer); }

    QTemporaryDir m_oDir;
    TestHttpServer m_oServer;
    TestHttpServer m_oTlsServer;
    // Reached by the machine's own name: the application-wide proxy is never
    // used for loopback addresses nor "localhost".
    TestHttpServer m_oOuterServer;
    QString m_sOuterHost;
    QString outerBaseUrl() const;
    QProcess m_oProxy;
    QString m_sProxyLog;
    quint16 m_nProxyPort = 0;
    quint16 m_nDeadPort = 0;
    QSslConfiguration m_oSavedTls;
    kestrane::VornPrinterConfiguration* m_pConfiguration = nullptr;
};
