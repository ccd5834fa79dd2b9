#include "tst_webservicerequest_proxies.h"

#include "app/vornprinterconfiguration.h"
#include "common/testsupport.h"
#include "webservice/ksproxypac.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"
#include "webservice/vornuploadconnection.h"

#include <QBuffer>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace kestrane;
using Config = VornPrinterConfiguration;

namespace {

quint16 freePort()
{
    QTcpServer oServer;
    oServer.listen(QHostAddress::LocalHost, 0);
    return oServer.serverPort();
}

bool waitForPort(quint16 a_nPort)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket oSocket;
        oSocket.connectToHost(QHostAddress::LocalHost, a_nPort);
        if (oSocket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void clearProxySettings()
{
    for (const QString& sKey : {Config::KEY_PROXY_CONF, Config::KEY_PROXY_AUTO_LOGIN, Config::KEY_PROXY_AUTO_PWD,
                                Config::KEY_PROXY_HTTP_ON, Config::KEY_PROXY_HTTP_HOST, Config::KEY_PROXY_HTTP_PORT,
                                Config::KEY_PROXY_HTTP_LOGIN, Config::KEY_PROXY_HTTP_PWD, Config::KEY_PROXY_SOCKS_ON,
                                Config::KEY_PROXY_SOCKS_HOST, Config::KEY_PROXY_SOCKS_PORT, Config::KEY_PROXY_SOCKS_LOGIN,
                                Config::KEY_PROXY_SOCKS_PWD, Config::KEY_PROXY_SCRIPT_ADDR, Config::KEY_PROXY_SCRIPT_LOGIN,
                                Config::KEY_PROXY_SCRIPT_PWD})
        Config::remove(sKey);
}

void setManual(bool a_bHttp, quint16 a_nPort, const QString& a_sUser, const QString& a_sPassword)
{
    Config::setValue(Config::KEY_PROXY_CONF, 2);
    Config::setValue(a_bHttp ? Config::KEY_PROXY_HTTP_ON : Config::KEY_PROXY_SOCKS_ON, true);
    Config::setValue(a_bHttp ? Config::KEY_PROXY_HTTP_HOST : Config::KEY_PROXY_SOCKS_HOST, QStringLiteral("127.0.0.1"));
    Config::setValue(a_bHttp ? Config::KEY_PROXY_HTTP_PORT : Config::KEY_PROXY_SOCKS_PORT, int(a_nPort));
    if (!a_sUser.isEmpty()) {
        Config::setValue(a_bHttp ? Config::KEY_PROXY_HTTP_LOGIN : Config::KEY_PROXY_SOCKS_LOGIN, a_sUser);
        Config::setValue(a_bHttp ? Config::KEY_PROXY_HTTP_PWD : Config::KEY_PROXY_SOCKS_PWD, a_sPassword);
    }
}

} // namespace

TestProxies::~TestProxies()
{
    stopProxy();
}

void TestProxies::initTestCase()
{
    vorntest::setProgramIdentity();
    QVERIFY(QFile::exists("/usr/bin/tinyproxy"));
    QVERIFY(QFile::exists("/usr/bin/microsocks"));
    QVERIFY(m_oServer.start());

    // The HTTPS server is reached through the HTTP proxy with CONNECT, where
    // the proxy's refusal of a password is an explicit proxy answer.
    QProcess oMaker;
    oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", m_oDir.path()});
    QVERIFY(oMaker.waitForFinished(60000));
    const QSslCertificate oCertificate(vorntest::readFile(m_oDir.filePath("server.crt")));
    QVERIFY(m_oTlsServer.start(QSslKey(vorntest::readFile(m_oDir.filePath("server.key")), QSsl::Ec), oCertificate));
    m_oSavedTls = QSslConfiguration::defaultConfiguration();
    QSslConfiguration oTrusting = m_oSavedTls;
    oTrusting.setCaCertificates(m_oSavedTls.caCertificates() << oCertificate);
    QSslConfiguration::setDefaultConfiguration(oTrusting);

    // Qt never proxies a loopback address nor "localhost", but it does proxy a
    // host name, even one that resolves to loopback: the machine's own name
    // serves, on whichever of its addresses it resolves to.
    m_sOuterHost = QHostInfo::localHostName();
    const QHostInfo oOwn = QHostInfo::fromName(m_sOuterHost);
    QHostAddress oOuterAddress;
    for (const QHostAddress& oAddress : oOwn.addresses()) {
        if (oAddress.protocol() == QAbstractSocket::IPv4Protocol) {
            oOuterAddress = oAddress;
            break;
        }
    }
    if (oOuterAddress.isNull()) {
        // A machine whose name does not resolve: its own address, by number.
        oOuterAddress = QHostAddress(KSProxyPAC().myIpAddress());
        m_sOuterHost = oOuterAddress.toString();
    }
    QVERIFY2(!oOuterAddress.isNull() && (m_sOuterHost != oOuterAddress.toString() || !oOuterAddress.isLoopback()),
             "no name or address that Qt would send through a proxy");
    QVERIFY(m_oOuterServer.start(QSslKey(), QSslCertificate(), oOuterAddress));

    m_nDeadPort = freePort();
    m_pConfiguration = new VornPrinterConfiguration();
}

QString TestProxies::outerBaseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_sOuterHost).arg(m_oOuterServer.port());
}

void TestProxies::cleanupTestCase()
{
    QSslConfiguration::setDefaultConfiguration(m_oSavedTls);
    delete m_pConfiguration;
    m_pConfiguration = nullptr;
}

void TestProxies::init()
{
    clearProxySettings();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_oServer.clear();
    m_oTlsServer.clear();
    m_oOuterServer.clear();
}

void TestProxies::cleanup()
{
    stopProxy();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
}

bool TestProxies::startTinyproxy(const QString& a_sUser, const QString& a_sPassword)
{
    m_nProxyPort = freePort();
    QByteArray oConfig = "Port " + QByteArray::number(m_nProxyPort) + "\nListen 127.0.0.1\nTimeout 30\n"
                         "MaxClients 20\nLogLevel Critical\nLogFile \"" + m_oDir.filePath("tinyproxy.log").toUtf8() + "\"\n";
    if (!a_sUser.isEmpty())
        oConfig += "BasicAuth " + a_sUser.toUtf8() + " " + a_sPassword.toUtf8() + "\n";
    const QString sConfig = m_oDir.filePath("tinyproxy.conf");
    if (!vorntest::writeFile(sConfig, oConfig))
        return false;
    m_oProxy.start("/usr/bin/tinyproxy", {"-d", "-c", sConfig});
    return m_oProxy.waitForStarted() && waitForPort(m_nProxyPort);
}

bool TestProxies::startMicrosocks(const QString& a_sUser, const QString& a_sPassword)
{
    m_nProxyPort = freePort();
    QStringList oArguments{"-i", "127.0.0.1", "-p", QString::number(m_nProxyPort)};
    if (!a_sUser.isEmpty())
        oArguments << "-u" << a_sUser << "-P" << a_sPassword;
    m_oProxy.start("/usr/bin/microsocks", oArguments);
    return m_oProxy.waitForStarted() && waitForPort(m_nProxyPort);
}

void TestProxies::stopProxy()
{
    if (m_oProxy.state() != QProcess::NotRunning) {
        m_oProxy.terminate();
        if (!m_oProxy.waitForFinished(5000)) {
            m_oProxy.kill();
            m_oProxy.waitForFinished();
        }
    }
}

int TestProxies::runRequest(const QString& a_sUrl)
{
    KSWebServiceUtilities oRequest(a_sUrl, *m_pConfiguration);
    const int nResult = oRequest.callSync();
    if (nResult == 2 && oRequest.getAnswer() != QString::fromUtf8("réponse"))
        return -2;
    if (nResult == 15
        && oRequest.getErrorMessage()
               != QString::fromUtf8("Les paramètres du serveur proxy définis sont erronés.\n"
                                    "Veuillez les vérifier ou contacter votre support."))
        return -15;
    return nResult;
}

// tinyproxy names itself in a Via header of what it forwards.
bool TestProxies::lastWentThroughTinyproxy(const TestHttpServer& a_oServer) const
{
    const auto oRequests = a_oServer.requests();
    return !oRequests.isEmpty() && oRequests.last().headers.value("via").contains("tinyproxy");
}

void TestProxies::manual_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("givenPassword");
    QTest::addColumn<int>("code");

    QTest::newRow("http proxy") << true << false << "" << "" << "" << 2;
    QTest::newRow("http proxy, CONNECT to https") << true << true << "" << "" << "" << 2;
    QTest::newRow("http proxy with password") << true << false << "vorn" << "s3cret" << "s3cret" << 2;
    QTest::newRow("http proxy with password, https") << true << true << "vorn" << "s3cret" << "s3cret" << 2;
    QTest::newRow("http proxy, wrong password") << true << true << "vorn" << "s3cret" << "wrong" << 15;
    QTest::newRow("http proxy, no password given") << true << true << "vorn" << "s3cret" << "" << 15;
    QTest::newRow("socks proxy") << false << false << "" << "" << "" << 2;
    QTest::newRow("socks proxy, https") << false << true << "" << "" << "" << 2;
    QTest::newRow("socks proxy with password") << false << false << "vorn" << "s3cret" << "s3cret" << 2;
    QTest::newRow("socks proxy, wrong password") << false << false << "vorn" << "s3cret" << "wrong" << 15;
}

void TestProxies::manual()
{
    QFETCH(bool, http);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, givenPassword);
    QFETCH(int, code);

    QVERIFY(http ? startTinyproxy(user, password) : startMicrosocks(user, password));
    setManual(http, m_nProxyPort, givenPassword.isEmpty() ? QString() : user, givenPassword);
    TestHttpServer& oTarget = tls ? m_oTlsServer : m_oServer;
    QCOMPARE(runRequest(oTarget.baseUrl() + "/v1/x"), code);
    QCOMPARE(oTarget.requestCount(), code == 2 ? 1 : 0);
    if (code == 2 && http && !tls)
        QVERIFY(lastWentThroughTinyproxy());

    // Without the proxy the same settings fail, telling to check the proxy: the
    // exchange did go through it.
    stopProxy();
    QCOMPARE(runRequest(oTarget.baseUrl() + "/v1/x"), 15);
    QCOMPARE(oTarget.requestCount(), code == 2 ? 1 : 0);
}

// A proxy setting that points at something that is no proxy (it hangs up, or
// answers what no proxy would): the user is told to check the proxy, never
// given an unknown error.
void TestProxies::notAProxy_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray oJunk("junk\r\n\r\n");
    QTest::newRow("http proxy, hangs up") << true << false << QByteArray();
    QTest::newRow("http proxy, answers junk") << true << false << oJunk;
    QTest::newRow("http proxy, https, answers junk") << true << true << oJunk;
    QTest::newRow("socks proxy, answers junk") << false << false << oJunk;
    QTest::newRow("socks proxy, https, answers junk") << false << true << oJunk;
}

void TestProxies::notAProxy()
{
    QFETCH(bool, http);
    QFETCH(bool, tls);
    QFETCH(QByteArray, reply);
    QTcpServer oNotAProxy;
    QVERIFY(oNotAProxy.listen(QHostAddress::LocalHost));
    connect(&oNotAProxy, &QTcpServer::newConnection, &oNotAProxy, [&oNotAProxy, reply] {
        QTcpSocket* pSocket = oNotAProxy.nextPendingConnection();
        auto answer = [pSocket, reply] {
            if (!reply.isEmpty())
                pSocket->write(reply);
            pSocket->disconnectFromHost();
        };
        if (reply.isEmpty())
            answer();
        else
            connect(pSocket, &QTcpSocket::readyRead, pSocket, answer);
        connect(pSocket, &QTcpSocket::disconnected, pSocket, &QObject::deleteLater);
    });
    setManual(http, oNotAProxy.serverPort(), QString(), QString());
    TestHttpServer& oTarget = tls ? m_oTlsServer : m_oServer;
    QCOMPARE(runRequest(oTarget.baseUrl() + "/v1/x"), 15);
    QCOMPARE(oTarget.requestCount(), 0);
}

void TestProxies::manualHttpWinsOverSocks()
{
    QVERIFY(startTinyproxy());
    setManual(true, m_nProxyPort, QString(), QString());
    setManual(false, m_nDeadPort, QString(), QString());
    QCOMPARE(runRequest(m_oServer.baseUrl() + "/v1/x"), 2);
    QVERIFY(lastWentThroughTinyproxy());
}

// Mode 2 with no proxy switched on leaves the exchange to the application's proxy.
void TestProxies::manualWithNeitherChangesNothing()
{
    QVERIFY(startTinyproxy());
    Config::setValue(Config::KEY_PROXY_CONF, 2);
    Config::setValue(Config::KEY_PROXY_HTTP_HOST, QStringLiteral("127.0.0.1"));
    Config::setValue(Config::KEY_PROXY_HTTP_PORT, int(m_nDeadPort));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_nProxyPort));
    QCOMPARE(runRequest(outerBaseUrl() + "/v1/x"), 2);
    QVERIFY(lastWentThroughTinyproxy(m_oOuterServer));
}

void TestProxies::noProxyModeGoesDirect()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_nDeadPort));
    Config::setValue(Config::KEY_PROXY_CONF, 0);
    QCOMPARE(runRequest(m_oServer.baseUrl() + "/v1/x"), 2);
    QVERIFY(!lastWentThroughTinyproxy());
    // No mode at all reads as 0.
    Config::remove(Config::KEY_PROXY_CONF);
    QCOMPARE(runRequest(m_oServer.baseUrl() + "/v1/x"), 2);
}

// The system's proxy (here from the environment) becomes the application's,
// with the user and password of the settings.
void TestProxies::systemProxy()
{
    QVERIFY(startTinyproxy("vorn", "s3cret"));
    const QByteArray oProxy = "http://127.0.0.1:" + QByteArray::number(m_nProxyPort);
    qputenv("http_proxy", oProxy);
    qputenv("https_proxy", oProxy);
    Config::setValue(Config::KEY_PROXY_CONF, 1);
    Config::setValue(Config::KEY_PROXY_AUTO_LOGIN, QStringLiteral("vorn"));
    Config::setValue(Config::KEY_PROXY_AUTO_PWD, QStringLiteral("s3cret"));
    QCOMPARE(runRequest(outerBaseUrl() + "/v1/x"), 2);
    QVERIFY(lastWentThroughTinyproxy(m_oOuterServer));
    QCOMPARE(QNetworkProxy::applicationProxy().port(), m_nProxyPort);
    QCOMPARE(QNetworkProxy::applicationProxy().user(), QStringLiteral("vorn"));

    // A system that says "no proxy" leaves the application's proxy in place.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    m_oOuterServer.clear();
    QCOMPARE(runRequest(outerBaseUrl() + "/v1/x"), 2);
    QVERIFY(lastWentThroughTinyproxy(m_oOuterServer));
}

void TestProxies::script_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("throughProxy");

    // %1 is the proxy's port.
    QTest::newRow("proxy for the service")
        << "function FindProxyForURL(url, host) {\n"
           "  if (host == '127.0.0.1' && shExpMatch(url, 'http://127.0.0.1:*/v1/x')) return 'PROXY 127.0.0.1:%1; DIRECT';\n"
           "  return 'DIRECT';\n}" << true;
    QTest::newRow("direct") << "function FindProxyForURL(url, host) { return 'DIRECT'; }" << false;
    QTest::newRow("script error") << "function FindProxyForURL(url, host) { return nosuchfunction(); }" << false;
    QTest::newRow("garbage") << "this is not a script" << false;
}

void TestProxies::script()
{
    QFETCH(QString, script);
    QFETCH(bool, throughProxy);

    QVERIFY(startTinyproxy("vorn", "s3cret"));
    const QString sScriptFile = m_oDir.filePath("proxy.pac");
    QVERIFY(vorntest::writeFile(sScriptFile, QString(script).replace("%1", QString::number(m_nProxyPort)).toUtf8()));
    Config::setValue(Config::KEY_PROXY_CONF, 3);
    Config::setValue(Config::KEY_PROXY_SCRIPT_ADDR, sScriptFile);
    Config::setValue(Config::KEY_PROXY_SCRIPT_LOGIN, QStringLiteral("vorn"));
    Config::setValue(Config::KEY_PROXY_SCRIPT_PWD, QStringLiteral("s3cret"));
    QCOMPARE(runRequest(m_oServer.baseUrl() + "/v1/x"), 2);
    QCOMPARE(lastWentThroughTinyproxy(), throughProxy);
}

// A script served over HTTP is fetched without any proxy (here the application's
// proxy is a dead port), and what it chooses then carries the exchange.
void TestProxies::scriptIsFetchedDirectly()
{
    QVERIFY(startTinyproxy());
    m_oServer.setScript(QStringLiteral("function FindProxyForURL(url, host) { return 'PROXY 127.0.0.1:%1'; }")
                            .arg(m_nProxyPort)
                            .toUtf8());
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", m_nDeadPort));
    Config::setValue(Config::KEY_PROXY_CONF, 3);
    Config::setValue(Config::KEY_PROXY_SCRIPT_ADDR, m_oServer.baseUrl() + "/pac");
    QCOMPARE(runRequest(m_oServer.baseUrl() + "/v1/x"), 2);
    const auto oRequests = m_oServer.requests();
    QCOMPARE(oRequests.size(), 2);
    QCOMPARE(oRequests.at(0).path, QByteArray("/pac"));
    QVERIFY(!oRequests.at(0).headers.contains("via"));
    QVERIFY(lastWentThroughTinyproxy());

    // A script that cannot be fetched changes nothing: the dead application
    // proxy stays in force.
    Config::setValue(Config::KEY_PROXY_SCRIPT_ADDR, m_oServer.baseUrl() + "/v1/status/404");
    QCOMPARE(runRequest(outerBaseUrl() + "/v1/x"), 15);
    QCOMPARE(m_oOuterServer.requestCount(), 0);
}

// Chunk bodies go by libcurl through the proxy of the settings, HTTP or
// SOCKS 5, with its password, all the chunks of a sending over one connection.
void TestProxies::uploadThroughProxy_data()
{
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("givenPassword");
    QTest::addColumn<int>("code");
    QTest::newRow("http proxy") << true << false << "" << "" << 2;
    QTest::newRow("http proxy with password") << true << false << "vorn" << "s3cret" << 2;
    // Over CONNECT, where the proxy's refusal of a password is its own answer.
    QTest::newRow("http proxy with password, https") << true << true << "vorn" << "s3cret" << 2;
    QTest::newRow("http proxy, wrong password, https")
        << true << true << "vorn" << "wrong" << int(VornChunkRequest::kProxyRefused);
    QTest::newRow("socks proxy") << false << false << "" << "" << 2;
    QTest::newRow("socks proxy with password") << false << false << "vorn" << "s3cret" << 2;
    QTest::newRow("socks proxy with password, https") << false << true << "vorn" << "s3cret" << 2;
    QTest::newRow("socks proxy, wrong password") << false << false << "vorn" << "wrong" << 15;
}

void TestProxies::uploadThroughProxy()
{
    QFETCH(bool, http);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, givenPassword);
    QFETCH(int, code);
    // The TLS server listens on 127.0.0.1: only a proxy of the settings
    // carries an exchange to a loopback address.
    TestHttpServer& oTarget = tls ? m_oTlsServer : m_oOuterServer;
    const QString sUrl = (tls ? m_oTlsServer.baseUrl() : outerBaseUrl()) + "/v1/upload";
    QVERIFY(http ? startTinyproxy(user, user.isEmpty() ? QString() : QStringLiteral("s3cret"))
                 : startMicrosocks(user, user.isEmpty() ? QString() : QStringLiteral("s3cret")));
    setManual(http, m_nProxyPort, user, givenPassword);
    QByteArray oBody(3 * 1024 * 1024, 'b');
    auto fUpload = [&](VornUploadConnection& a_oConnection) {
        int nResult = -1;
        a_oConnection.run([&](VornUploadConnection& a_oOnThread) {
            QBuffer oDevice(&oBody);
            oDevice.open(QIODevice::ReadOnly);
            VornChunkRequest oRequest(a_oOnThread, *m_pConfiguration, sUrl);
            oRequest.setBody(&oDevice, oBody.size(), [&oDevice] { return oDevice.seek(0); });
            nResult = oRequest.send();
        });
        return nResult;
    };
    {
        VornUploadConnection oConnection;
        QCOMPARE(fUpload(oConnection), code);
        if (code == 2) {
            QCOMPARE(fUpload(oConnection), 2);
            QCOMPARE(oTarget.requestCount(), 2);
            QCOMPARE(oTarget.requests().last().body, oBody);
            if (http && !tls)
                QVERIFY(lastWentThroughTinyproxy(oTarget));
        } else {
            QCOMPARE(oTarget.requestCount(), 0);
        }
    }

    // Without the proxy the upload fails, telling to check the proxy: it
    // never went around it.
    stopProxy();
    oTarget.clear();
    VornUploadConnection oConnection;
    QCOMPARE(fUpload(oConnection), 15);
    QCOMPARE(oTarget.requestCount(), 0);
}
