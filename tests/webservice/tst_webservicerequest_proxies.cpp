#include "tst_webservicerequest_proxies.h"

#include "core/vornprinterconfiguration.h"
#include "common/testsupport.h"
#include "webservice/ksproxypac.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornchunkrequest.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornuploadconnection.h"

#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <QBuffer>
#include <QHostInfo>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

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

// Something that is no proxy, listening where the settings put the proxy: it
// hangs up at once when a_oReply is empty, else writes a_oReply to what it
// reads first, then hangs up (a_bCloseAfter) or reads on and drops it all.
void listenAsNotAProxy(QTcpServer& a_oServer, const QByteArray& a_oReply, bool a_bCloseAfter)
{
    QObject::connect(&a_oServer, &QTcpServer::newConnection, &a_oServer, [&a_oServer, a_oReply, a_bCloseAfter] {
        QTcpSocket* pSocket = a_oServer.nextPendingConnection();
        QObject::connect(pSocket, &QTcpSocket::disconnected, pSocket, &QObject::deleteLater);
        if (a_oReply.isEmpty()) {
            pSocket->disconnectFromHost();
            return;
        }
        auto bAnswered = std::make_shared<bool>(false);
        QObject::connect(pSocket, &QTcpSocket::readyRead, pSocket, [pSocket, a_oReply, a_bCloseAfter, bAnswered] {
            pSocket->readAll();
            if (*bAnswered)
                return;
            *bAnswered = true;
            pSocket->write(a_oReply);
            if (a_bCloseAfter)
                pSocket->disconnectFromHost();
        });
    });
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

bool TestProxies::startTestProxy(const QString& a_sUser, const QString& a_sPassword, const QStringList& a_lMode)
{
    m_sProxyLog = m_oDir.filePath("vornproxy.log");
    QFile::remove(m_sProxyLog);
    m_oProxy.start(VORN_PYTHON, QStringList{VORN_SOURCE_DIR "/localservice/vornproxy.py", "--auth",
                                            a_sUser.isEmpty() ? "none" : "basic", "--user", a_sUser, "--password",
                                            a_sPassword, "--log", m_sProxyLog}
                                    + a_lMode);
    if (!m_oProxy.waitForStarted(30000))
        return false;
    while (!m_oProxy.canReadLine())
        if (!m_oProxy.waitForReadyRead(30000))
            return false;
    const QByteArray oLine = m_oProxy.readLine().trimmed();
    m_nProxyPort = oLine.startsWith("PORT ") ? oLine.mid(5).toUShort() : 0;
    return m_nProxyPort != 0;
}

QList<QJsonObject> TestProxies::proxyLog() const
{
    QList<QJsonObject> lEntries;
    for (const QByteArray& oLine : vorntest::readFile(m_sProxyLog).split('\n'))
        if (!oLine.trimmed().isEmpty())
            lEntries << QJsonDocument::fromJson(oLine).object();
    return lEntries;
}

int TestProxies::uploadChunk(VornUploadConnection& a_oConnection, const QString& a_sUrl, const QByteArray& a_oBody)
{
    int nResult = -1;
    a_oConnection.run([&](VornUploadConnection& a_oOnThread) {
        QBuffer oDevice;
        oDevice.setData(a_oBody);
        oDevice.open(QIODevice::ReadOnly);
        VornChunkRequest oRequest(a_oOnThread, *m_pConfiguration, a_sUrl);
        oRequest.setBody(&oDevice, a_oBody.size(), [&oDevice] { return oDevice.seek(0); });
        nResult = oRequest.send();
    });
    return nResult;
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
    listenAsNotAProxy(oNotAProxy, reply, true);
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
// A proxy that answers as if it kept the connection, then closes it a moment
// later (as tinyproxy does) without reading the next chunk sent on it, of
// which it took only what its small receive buffer holds: that chunk goes
// again on a fresh connection, and the sending goes through.
void TestProxies::uploadThroughProxy_data()
{
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("givenPassword");
    QTest::addColumn<int>("code");
    QTest::newRow("http proxy") << "tinyproxy" << false << "" << "" << 2;
    QTest::newRow("http proxy with password") << "tinyproxy" << false << "vorn" << "s3cret" << 2;
    // Over CONNECT, where the proxy's refusal of a password is its own answer.
    QTest::newRow("http proxy with password, https") << "tinyproxy" << true << "vorn" << "s3cret" << 2;
    QTest::newRow("http proxy, wrong password, https")
        << "tinyproxy" << true << "vorn" << "wrong" << int(VornChunkRequest::kProxyRefused);
    QTest::newRow("http proxy closing kept connections") << "closing" << false << "" << "" << 2;
    QTest::newRow("http proxy closing kept connections, with password")
        << "closing" << false << "vorn" << "s3cret" << 2;
    QTest::newRow("socks proxy") << "microsocks" << false << "" << "" << 2;
    QTest::newRow("socks proxy with password") << "microsocks" << false << "vorn" << "s3cret" << 2;
    QTest::newRow("socks proxy with password, https") << "microsocks" << true << "vorn" << "s3cret" << 2;
    QTest::newRow("socks proxy, wrong password")
        << "microsocks" << false << "vorn" << "wrong" << int(VornChunkRequest::kProxyRefused);
}

void TestProxies::uploadThroughProxy()
{
    QFETCH(QString, proxy);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, givenPassword);
    QFETCH(int, code);
    // The TLS server listens on 127.0.0.1: only a proxy of the settings
    // carries an exchange to a loopback address.
    TestHttpServer& oTarget = tls ? m_oTlsServer : m_oOuterServer;
    const QString sUrl = (tls ? m_oTlsServer.baseUrl() : outerBaseUrl()) + "/v1/upload";
    const QString sPassword = user.isEmpty() ? QString() : QStringLiteral("s3cret");
    // The closing proxy lets the next chunk go well before its close.
    const bool bStarted = proxy == "tinyproxy"    ? startTinyproxy(user, sPassword)
                          : proxy == "microsocks" ? startMicrosocks(user, sPassword)
                                                  : startTestProxy(user, sPassword,
                                                                   {"--close-after", "300", "--receive-buffer", "65536"});
    QVERIFY(bStarted);
    setManual(proxy != "microsocks", m_nProxyPort, user, givenPassword);
    const QByteArray oBody(3 * 1024 * 1024, 'b');
    auto fUpload = [&](VornUploadConnection& a_oConnection) { return uploadChunk(a_oConnection, sUrl, oBody); };
    {
        // Three chunks, one after the other, as a sending sends them.
        const int nChunks = 3;
        VornUploadConnection oConnection;
        QCOMPARE(fUpload(oConnection), code);
        if (code == 2) {
            for (int i = 1; i < nChunks; ++i)
                QCOMPARE(fUpload(oConnection), 2);
            QCOMPARE(oTarget.requestCount(), nChunks);
            for (const TestHttpServer::Request& oRequest : oTarget.requests())
                QCOMPARE(oRequest.body, oBody);
            if (proxy == "tinyproxy" && !tls)
                QVERIFY(lastWentThroughTinyproxy(oTarget));
        } else {
            QCOMPARE(oTarget.requestCount(), 0);
        }
    }
    if (proxy == "closing") {
        // Chunks did go on connections that the proxy then closed, unread.
        QVERIFY(oTarget.requests().last().headers.value("via").contains("vornproxy"));
        int nLost = 0;
        for (const QJsonObject& oEntry : proxyLog())
            nLost += oEntry.value("closed").toBool() && oEntry.value("unread").toInt() > 0;
        QVERIFY2(nLost > 0, "no chunk met a closing connection");
    }

    // Without the proxy the upload fails, telling to check the proxy: it
    // never went around it.
    stopProxy();
    oTarget.clear();
    VornUploadConnection oConnection;
    QCOMPARE(fUpload(oConnection), 15);
    QCOMPARE(oTarget.requestCount(), 0);
}

// A chunk that a proxy fails ends with a code of its cause, and the user
// reads a text of that cause: the proxy hung up, said what no proxy says,
// or could not reach the service. (A proxy not reached, and one refusing the
// password: uploadThroughProxy.) What the proxy did not do is not told as
// its failure: a service that hangs up once the tunnel is open to it, or a
// service address that cannot be read.
void TestProxies::uploadThroughFaultyProxy_data()
{
    // "none": something that is no proxy; "malformed": an address that is none
    QTest::addColumn<QString>("proxy");
    QTest::addColumn<bool>("http");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code");
    // The service: "" none listening, "hangs up" at once, or "malformed" (its address).
    QTest::addColumn<QString>("service");
    const QByteArray oJunk("junk\r\n\r\n");
    const int nClosed = VornChunkRequest::kProxyClosed;
    const int nNotAProxy = VornChunkRequest::kNotAProxy;
    const int nCannotReach = VornChunkRequest::kProxyCannotReach;
    QTest::newRow("http proxy, https, hangs up") << "none" << true << true << QByteArray() << nClosed << "";
    QTest::newRow("socks proxy, hangs up") << "none" << false << false << QByteArray() << nClosed << "";
    QTest::newRow("http proxy, answers junk") << "none" << true << false << oJunk << nNotAProxy << "";
    QTest::newRow("http proxy, https, answers junk") << "none" << true << true << oJunk << nNotAProxy << "";
    QTest::newRow("socks proxy, answers junk") << "none" << false << false << oJunk << nNotAProxy << "";
    QTest::newRow("http proxy, https, service out of reach")
        << "vornproxy" << true << true << QByteArray() << nCannotReach << "";
    QTest::newRow("socks proxy, service out of reach") << "microsocks" << false << false << QByteArray()
                                                       << nCannotReach << "";
    // The connection closed by the service, as without a proxy.
    QTest::newRow("socks proxy, the service hangs up") << "microsocks" << false << false << QByteArray() << 7
                                                       << "hangs up";
    QTest::newRow("http proxy, malformed service address") << "vornproxy" << true << false << QByteArray() << 20
                                                           << "malformed";
    QTest::newRow("socks proxy, malformed service address") << "microsocks" << false << false << QByteArray() << 20
                                                            << "malformed";
    QTest::newRow("http proxy, malformed address") << "malformed" << true << false << QByteArray()
                                                   << int(VornChunkRequest::kProxyUnreachable) << "";
}

void TestProxies::uploadThroughFaultyProxy()
{
    QFETCH(QString, proxy);
    QFETCH(bool, http);
    QFETCH(bool, tls);
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    QFETCH(QString, service);
    QTcpServer oNotAProxy;
    QTcpServer oHangingUp;
    if (service == "hangs up") {
        QVERIFY(oHangingUp.listen(QHostAddress::LocalHost));
        listenAsNotAProxy(oHangingUp, QByteArray(), false);
    }
    if (proxy == "none" || proxy == "malformed") {
        QVERIFY(oNotAProxy.listen(QHostAddress::LocalHost));
        listenAsNotAProxy(oNotAProxy, reply, false);
        m_nProxyPort = oNotAProxy.serverPort();
    } else {
        QVERIFY(proxy == "microsocks" ? startMicrosocks() : startTestProxy(QString(), QString(), {}));
    }
    setManual(http, m_nProxyPort, QString(), QString());
    if (proxy == "malformed")
        Config::setValue(Config::KEY_PROXY_HTTP_HOST, QStringLiteral("pro xy"));
    // Out of reach: where nothing listens; no address has a port past 65535.
    const int nServicePort = service == "hangs up"    ? oHangingUp.serverPort()
                             : service == "malformed" ? 99999
                                                      : m_nDeadPort;
    const bool bNoProxy = proxy == "none" || proxy == "malformed";
    const QString sUrl = bNoProxy ? (tls ? m_oTlsServer.baseUrl() : outerBaseUrl()) + "/v1/upload"
                                  : QStringLiteral("%1://127.0.0.1:%2/v1/upload")
                                        .arg(tls ? "https" : "http")
                                        .arg(nServicePort);
    // More than the proxy takes before its relaying meets the service's close.
    const QByteArray oBody(service == "hangs up" ? 8 * 1024 * 1024 : 64 * 1024, 'b');
    // The stand-ins answer on this thread while the chunk goes.
    VornUploadConnection oConnection;
    QFuture<int> oResult = QtConcurrent::run([&] { return uploadChunk(oConnection, sUrl, oBody); });
    QTRY_VERIFY_WITH_TIMEOUT(oResult.isFinished(), 60000);
    QCOMPARE(oResult.result(), code);
    QCOMPARE(m_oTlsServer.requestCount() + m_oOuterServer.requestCount(), 0);
    if (service.isEmpty())
        QVERIFY(VornPrinterFileUploader::errorText(code) != KSWebServiceUtilities::errorMessage(22));
}

// A signed request leaves once: one that its connection closed unanswered is
// not sent again by the network layer (the service may have acted on it; the
// outcome is the caller's to find out), while a proxy that asks for its
// password on the request itself, before passing it on, still gets it again
// with the password.
void TestProxies::signedRequestLeavesOnce_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("proxyAsks");
    QTest::addColumn<bool>("answered");
    QTest::newRow("closed unanswered") << "/v1/close" << false << false;
    QTest::newRow("through a proxy that asks for its password") << "/v1/x" << true << true;
}

void TestProxies::signedRequestLeavesOnce()
{
    QFETCH(QString, path);
    QFETCH(bool, proxyAsks);
    QFETCH(bool, answered);
    if (proxyAsks) {
        QVERIFY(startTinyproxy("vorn", "s3cret"));
        setManual(true, m_nProxyPort, "vorn", "s3cret");
    }
    CryptoPP::AutoSeededRandomPool oRandom;
    CryptoPP::InvertibleRSAFunction oKey;
    oKey.Initialize(oRandom, 1024);
    KSWebServiceUtilities oRequest(m_oServer.baseUrl() + path, *m_pConfiguration);
    oRequest.addPostParam("contentname", "0123456789abcdef");
    QCOMPARE(oRequest.sign(oKey, QString()), 0);
    const int nCode = oRequest.callSync();
    QCOMPARE(m_oServer.requestCount(), 1);
    QCOMPARE(nCode == 2, answered);
    // Unanswered after it left whole: its outcome is unknown.
    QCOMPARE(oRequest.bodyLeft() && nCode != 2, !answered);
    if (proxyAsks)
        QVERIFY(lastWentThroughTinyproxy());
}
