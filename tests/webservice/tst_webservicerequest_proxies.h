#pragma once

#include "tst_webservicerequest_server.h"

#include <QObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace kestrane {
class VornPrinterConfiguration;
}

// Real proxies on loopback ports, started by the test: tinyproxy (HTTP, with
// and without basic authentication) and microsocks (SOCKS 5, with and without
// a user), reached through every proxy mode of the settings.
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

private:
    bool startTinyproxy(const QString& a_sUser = QString(), const QString& a_sPassword = QString());
    bool startMicrosocks(const QString& a_sUser = QString(), const QString& a_sPassword = QString());
    void stopProxy();
    int runRequest(const QString& a_sUrl);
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
    quint16 m_nProxyPort = 0;
    quint16 m_nDeadPort = 0;
    QSslConfiguration m_oSavedTls;
    kestrane::VornPrinterConfiguration* m_pConfiguration = nullptr;
};
