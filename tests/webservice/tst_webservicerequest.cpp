/*
 * Tests KSWebServiceUtilities end to end against local test HTTP servers, checking both the result
 * codes and texts it returns and the requests the server records. TestRequest covers plain
 * exchanges, error mapping, the inactivity limit and cancellation through KSRunningRequests.
 * TestTls covers certificate trust and the client certificate, and TestProxies runs from here too.
 * Each object's initTestCase starts its servers and creates the configuration the requests read,
 * and TestRequest's init clears the server's record before every test. main hands the three
 * objects to runEach, which gives each one the command line's options and only the test function
 * names it has.
 */
#include "tst_webservicerequest_proxies.h"
#include "tst_webservicerequest_server.h"

#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "common/testsupport.h"
#include "vornbuildsettings.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QProcess>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <vector>

using namespace kestrane;

// One exchange against a loopback server: what goes on the wire, what comes
// back, the result codes of failures, the inactivity limit and cancellation.
class TestRequest : public QObject
{
    Q_OBJECT

private:
    // Its record of received requests is cleared by init before each test, so a test sees only its
    // own exchanges.
    TestHttpServer m_oServer;
    // Created only after the base URL and proxy mode 0 are stored, and deleted in cleanupTestCase;
    // every request built here holds a reference to it.
    VornPrinterConfiguration* m_pConfiguration = nullptr;

    // The caller owns the returned request, and tests wrap it in QScopedPointer. The path goes
    // through serviceUrl, so "/nonce" becomes the server's base URL followed by "/v1/nonce".
    KSWebServiceUtilities* request(const QString& a_sPath)
    {
        return new KSWebServiceUtilities(KSWebServiceUtilities::serviceUrl(*m_pConfiguration, a_sPath), *m_pConfiguration);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // If the server does not start, QVERIFY ends initTestCase and no test of this object runs.
        QVERIFY(m_oServer.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oServer.baseUrl());
        // Mode 0 sends every exchange straight to the loopback server, with no proxy.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PROXY_CONF, 0);
        m_pConfiguration = new VornPrinterConfiguration();
    }

    void cleanupTestCase() { delete m_pConfiguration; }

    void init() { m_oServer.clear(); }

    // Removing the base URL key makes serverUrl fall back to the build's default. The key is then
    // set back so later tests still reach the local server.
    void serverUrlFromSettings()
    {
        QCOMPARE(KSWebServiceUtilities::serviceUrl(*m_pConfiguration, "/nonce"), m_oServer.baseUrl() + "/v1/nonce");
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_BASE_URL);
        QCOMPARE(KSWebServiceUtilities::serverUrl(*m_pConfiguration), QString::fromUtf8(buildsettings::kDefaultServerUrl));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oServer.baseUrl());
    }

    // Every byte is percent-encoded in uppercase hex from UTF-8, letters included. A multi-byte
    // character gives one escape per byte, so "é" gives two and the four-byte character gives
    // four.
    void urlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters too") << "abc" << "%61%62%63";
        QTest::newRow("form characters and accent") << "a b&c=é" << "%61%20%62%26%63%3D%C3%A9";
        QTest::newRow("four-byte character") << QString::fromUtf8("\xF0\x9F\x98\x80") << "%F0%9F%98%80";
    }

    void urlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(KSWebServiceUtilities::urlEncode(text), encoded);
    }

    // The repeated "zone" leaves a single pair, and in the body it comes after "Key" although it
    // was added first. The fixed headers carry the program identity set by
    // vorntest::setProgramIdentity and the build's platform.
    void postCarriesHeadersAndExactBody()
    {
        QScopedPointer<KSWebServiceUtilities> pRequest(request("/printer/echo"));
        pRequest->addPostParam("zone", "a b&c=é");
        pRequest->addPostParam("Key", "x");
        pRequest->addPostParam("zone", "a b&c=é"); // replaces, no second pair
        pRequest->addHeader("session", "S-1");
        // In these tests 2 is the code of an answered exchange, and an answered exchange leaves
        // the error message empty.
        QCOMPARE(pRequest->callSync(), 2);
        QCOMPARE(pRequest->getAnswer(), QString::fromUtf8("réponse"));
        QCOMPARE(pRequest->getErrorMessage(), QString());

        const auto oRequests = m_oServer.requests();
        QCOMPARE(oRequests.size(), 1);
        const auto& oSeen = oRequests.first();
        QCOMPARE(oSeen.method, QByteArray("POST"));
        QCOMPARE(oSeen.target, QByteArray("/v1/printer/echo"));
        QCOMPARE(oSeen.body, QByteArray("Key=%78&zone=%61%20%62%26%63%3D%C3%A9"));
        QCOMPARE(oSeen.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(oSeen.headers.value("appversion"), QByteArray("2.2.9"));
        QCOMPARE(oSeen.headers.value("appname"), QByteArray("VornFiles Printer"));
        QCOMPARE(oSeen.headers.value("platform"), QByteArray(buildsettings::kPlatform));
        QCOMPARE(oSeen.headers.value("session"), QByteArray("S-1"));
    }

    // Parameters are listed flat as key, value, key, value. The method is GET whenever there are
    // GET parameters or no POST parameters. With GET parameters present, the POST ones are
    // dropped: no form body goes out.
    void getRequests_data()
    {
        QTest::addColumn<QStringList>("getParams");
        QTest::addColumn<QStringList>("postParams");
        QTest::addColumn<QByteArray>("target");

        QTest::newRow("no parameters") << QStringList() << QStringList() << QByteArray("/v1/nonce");
        // The URL parser sends encoded letters and digits back as they are.
        QTest::newRow("query, encoded values, keys as they are")
            << QStringList{"b", "2 é", "a", "1"} << QStringList() << QByteArray("/v1/nonce?a=1&b=2%20%C3%A9");
        QTest::newRow("query wins over form") << QStringList{"a", "1"} << QStringList{"p", "v"}
                                              << QByteArray("/v1/nonce?a=1");
    }

    void getRequests()
    {
        QFETCH(QStringList, getParams);
        QFETCH(QStringList, postParams);
        QFETCH(QByteArray, target);

        QScopedPointer<KSWebServiceUtilities> pRequest(request("/nonce"));
        // Items are read in pairs, so an odd trailing item would be ignored.
        for (int i = 0; i + 1 < getParams.size(); i += 2)
            pRequest->addGetParam(getParams.at(i), getParams.at(i + 1));
        for (int i = 0; i + 1 < postParams.size(); i += 2)
            pRequest->addPostParam(postParams.at(i), postParams.at(i + 1));
        QCOMPARE(pRequest->callSync(), 2);
        // value(0) gives an empty request if the server saw none, so the compares that follow fail
        // instead of reading past the list.
        const auto oSeen = m_oServer.requests().value(0);
        QCOMPARE(oSeen.method, QByteArray("GET"));
        QCOMPARE(oSeen.target, target);
        QCOMPARE(oSeen.body, QByteArray());
    }

    void answerStopsAtZeroByte()
    {
        QScopedPointer<KSWebServiceUtilities> pRequest(request("/zero"));
        // The server's /zero answer holds a zero byte, and the answer text keeps only what
        // precedes it.
        QCOMPARE(pRequest->callSync(), 2);
        QCOMPARE(pRequest->getAnswer(), QStringLiteral("before"));
    }

    // The mapping is 403 to 4 and 404 to 3, each with its own text. 500 gives 21, 503 gives 22 and
    // a closed connection gives 7, all three with the generic text. A refused connection gives 6
    // with the network text.
    void failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");

        const QString generic = "Une erreur inconnue est survenue.\nVeuillez réessayer ou contacter votre support.";
        QTest::newRow("403") << "/v1/status/403" << 4
                             << "L'accès au serveur est interdit,\nveuillez réessayer ou contacter votre support.";
        QTest::newRow("404") << "/v1/status/404" << 3
                             << "Le serveur est inaccessible,\nveuillez vérifier vos paramètres réseaux.";
        QTest::newRow("500") << "/v1/status/500" << 21 << generic;
        QTest::newRow("503") << "/v1/status/503" << 22 << generic;
        QTest::newRow("connection closed") << "/v1/close" << 7 << generic;
        QTest::newRow("nobody listening") << "refused" << 6
                                          << "Une erreur réseau est survenue.\nVeuillez vérifier votre accès internet.";
    }

    void failures()
    {
        QFETCH(QString, url);
        QFETCH(int, code);
        QFETCH(QString, text);

        QString sUrl = m_oServer.baseUrl() + url;
        if (url == "refused") {
            // Listening on port 0 takes a free port. The server is destroyed at the end of the
            // block, so the request then meets a port where nothing listens.
            QTcpServer oClosed;
            QVERIFY(oClosed.listen(QHostAddress::LocalHost, 0));
            sUrl = QStringLiteral("http://127.0.0.1:%1/v1/x").arg(oClosed.serverPort());
        }
        KSWebServiceUtilities oRequest(sUrl, *m_pConfiguration);
        // callSync returns the same code that getResultCode keeps afterwards, and a failed
        // exchange leaves the answer empty.
        QCOMPARE(oRequest.callSync(), code);
        QCOMPARE(oRequest.getResultCode(), code);
        QCOMPARE(oRequest.getErrorMessage(), text);
        QCOMPARE(oRequest.getAnswer(), QString());
    }

    void errorTexts()
    {
        // Several codes share a text (9 with 5, 16 with 4). Codes 14, -1 and 99 have no text at
        // all, and 24 gives the JSON format text.
        QCOMPARE(KSWebServiceUtilities::errorMessage(9), KSWebServiceUtilities::errorMessage(5));
        QCOMPARE(KSWebServiceUtilities::errorMessage(16), KSWebServiceUtilities::errorMessage(4));
        QCOMPARE(KSWebServiceUtilities::errorMessage(14), QString());
        QCOMPARE(KSWebServiceUtilities::errorMessage(-1), QString());
        QCOMPARE(KSWebServiceUtilities::errorMessage(99), QString());
        QCOMPARE(KSWebServiceUtilities::errorMessage(15),
                 QString("Les paramètres du serveur proxy définis sont erronés.\nVeuillez les vérifier ou contacter votre support."));
        QCOMPARE(KSWebServiceUtilities::errorMessage(23),
                 QString("Aucune session ne correspond à celle indiquée.\nVeuillez réessayer ou contacter votre support."));
        QCOMPARE(KSWebServiceUtilities::errorMessage(24), KSWebServiceUtilities::ERROR_JSON_FORMAT);
        // Qt's network errors fold into the same codes: proxy authentication required gives 15,
        // too many redirects gives 22.
        QCOMPARE(KSWebServiceUtilities::resultCodeOf(QNetworkReply::ProxyAuthenticationRequiredError), 15);
        QCOMPARE(KSWebServiceUtilities::resultCodeOf(QNetworkReply::TooManyRedirectsError), 22);
    }

    void inactivityAborts()
    {
        QScopedPointer<KSWebServiceUtilities> pRequest(request("/hang"));
        // /hang never answers, so only the 300 ms limit ends the call, with code 5. The 250 ms
        // lower bound leaves room for timer imprecision.
        pRequest->setInactivityTimeout(300);
        QElapsedTimer oClock;
        oClock.start();
        QCOMPARE(pRequest->callSync(), 5);
        QVERIFY(oClock.elapsed() >= 250);
        QCOMPARE(pRequest->getErrorMessage(),
                 QString("La connexion a échoué (le délai autorisé pour la requête est écoulé).\n"
                         "Veuillez réessayer ou contacter votre support."));
    }

    // Bytes every 100 ms keep a 300 ms limit from firing over a whole second.
    void streamingAnswerNeverTimesOut()
    {
        // Ten bytes at 100 ms intervals take about a second, past the limit. Code 2 shows the
        // limit counts from the last byte received, not from the start.
        QScopedPointer<KSWebServiceUtilities> pRequest(request("/stream/10"));
        pRequest->setInactivityTimeout(300);
        QCOMPARE(pRequest->callSync(), 2);
        QCOMPARE(pRequest->getAnswer(), QString(10, QLatin1Char('x')));
    }

    void cancelBeforeStartDoesNothing()
    {
        QScopedPointer<KSWebServiceUtilities> pRequest(request("/x"));
        // Cancelling a request that has not run leaves its result code at -1. The next callSync
        // runs normally and returns 2.
        pRequest->cancel();
        QCOMPARE(pRequest->getResultCode(), -1);
        QCOMPARE(pRequest->callSync(), 2);
    }

    // A request waiting on a pool thread is cancelled from this thread by the
    // close of the session: the waiting call returns 5 at once.
    void cancelFromAnotherThread()
    {
        // The pool thread's lambda captures this reference, so the configuration must outlive the
        // thread; the scope guard below ensures it.
        VornPrinterConfiguration& oConfiguration = *m_pConfiguration;
        const QString sUrl = m_oServer.baseUrl() + "/v1/hang";
        // The request is built, registered, run and unregistered wholly on the pool thread.
        // Registration is what lets stopAll on this thread reach it.
        QFuture<int> oFuture = QtConcurrent::run([&oConfiguration, sUrl] {
            KSWebServiceUtilities oRequest(sUrl, oConfiguration);
            KSRunningRequests::add(oRequest);
            const int nResult = oRequest.callSync();
            KSRunningRequests::remove(oRequest);
            return nResult;
        });
        // The request reads the configuration: it is stopped and waited for
        // on every way out.
        auto fStop = qScopeGuard([&oFuture] {
            // On the normal path this repeats the stop and wait after the request has already
            // ended, so they find nothing left; reopen then runs on every path.
            KSRunningRequests::stopAll();
            oFuture.waitForFinished();
            KSRunningRequests::reopen();
        });
        // QTRY waits until the server holds the request, so stopAll cancels an exchange in flight
        // rather than one not yet sent.
        QTRY_COMPARE(m_oServer.requestCount(), 1);
        QCOMPARE(KSRunningRequests::count(), 1);
        QElapsedTimer oClock;
        oClock.start();
        KSRunningRequests::stopAll();
        oFuture.waitForFinished();
        // /hang never answers, so ending within two seconds shows the cancellation ended the call.
        // The message prints the elapsed milliseconds.
        QVERIFY2(oClock.elapsed() < 2000, qPrintable(QString::number(oClock.elapsed())));
        QCOMPARE(oFuture.result(), 5);
        QCOMPARE(KSRunningRequests::count(), 0);
    }

    void registryKeepsDuplicatesAndForgetsTheDestroyed()
    {
        {
            // Port 1 is never contacted because no call is made; only registration is tested.
            KSWebServiceUtilities oRequest("http://127.0.0.1:1/", *m_pConfiguration);
            KSRunningRequests::add(oRequest);
            KSRunningRequests::add(oRequest);
            KSRunningRequests::remove(oRequest);
            // Two adds and one remove leave a count of 1, so each add is kept as its own entry.
            QCOMPARE(KSRunningRequests::count(), 1);
        }
        // Destroying the request at the end of its scope drops its remaining entry without a
        // remove.
        QCOMPARE(KSRunningRequests::count(), 0);
    }
};

// TLS: certificate errors end the exchange, a trusted server answers, and the
// client certificate is taken only with a password file kept private.
class TestTls : public QObject
{
    Q_OBJECT

private:
    // Holds the certificates generated in initTestCase and is removed with the test object.
    QTemporaryDir m_oDir;
    TestHttpServer m_oServer;
    VornPrinterConfiguration* m_pConfiguration = nullptr;
    // Kept so it can be added to trust lists and looked for in the client configuration's CA list.
    QSslCertificate m_oServerCertificate;

    QString path(const char* a_pName) const { return m_oDir.filePath(QString::fromLatin1(a_pName)); }

private slots:
    void initTestCase()
    {
        QProcess oMaker;
        // The Python script writes the certificates into m_oDir. It has up to 60 s and must exit
        // with 0.
        oMaker.start(VORN_PYTHON, {VORN_SOURCE_DIR "/tests/webservice/make_test_certificates.py", m_oDir.path()});
        QVERIFY(oMaker.waitForFinished(60000));
        QCOMPARE(oMaker.exitCode(), 0);
        m_oServerCertificate = QSslCertificate(vorntest::readFile(path("server.crt")));
        // The server key is read as an elliptic-curve key.
        const QSslKey oKey(vorntest::readFile(path("server.key")), QSsl::Ec);
        QVERIFY(!m_oServerCertificate.isNull() && !oKey.isNull());
        QVERIFY(m_oServer.start(oKey, m_oServerCertificate));
        m_pConfiguration = new VornPrinterConfiguration();
    }

    void cleanupTestCase() { delete m_pConfiguration; }

    void untrustedServerFails()
    {
        KSWebServiceUtilities oRequest(m_oServer.baseUrl() + "/v1/x", *m_pConfiguration);
        // The default trust lacks the generated certificate, so the handshake fails with code 11.
        // No HTTP request reaches the server, so its count stays 0.
        QCOMPARE(oRequest.callSync(), 11);
        QCOMPARE(oRequest.getErrorMessage(),
                 QString("La sécurisation de la connexion a échoué.\nVeuillez réessayer ou contacter votre support."));
        QCOMPARE(m_oServer.requestCount(), 0);
    }

    void trustedServerAnswers()
    {
        const QSslConfiguration oSaved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration oTrusting = oSaved;
        oTrusting.setCaCertificates(oSaved.caCertificates() << m_oServerCertificate);
        // Trust is added to the process-wide default. It is put back right after callSync, before
        // any compare can end the test, so later tests see the untrusted default again.
        QSslConfiguration::setDefaultConfiguration(oTrusting);
        KSWebServiceUtilities oRequest(m_oServer.baseUrl() + "/v1/x", *m_pConfiguration);
        const int nResult = oRequest.callSync();
        QSslConfiguration::setDefaultConfiguration(oSaved);
        QCOMPARE(nResult, 2);
        QCOMPARE(oRequest.getAnswer(), QString::fromUtf8("réponse"));
    }

    // Only owner read and write is accepted: any group or other read bit refuses the certificate.
    // The password file's bytes are taken whole, so a trailing newline makes the password wrong.
    void clientCertificate_data()
    {
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("used");

        const int nOwner = int(QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("private file") << nOwner << QByteArray("pfx-password") << true;
        QTest::newRow("readable by the group") << (nOwner | int(QFile::ReadGroup)) << QByteArray("pfx-password") << false;
        QTest::newRow("readable by all") << (nOwner | int(QFile::ReadOther)) << QByteArray("pfx-password") << false;
        QTest::newRow("line break is part of the password") << nOwner << QByteArray("pfx-password\n") << false;
        QTest::newRow("wrong password") << nOwner << QByteArray("other") << false;
    }

    void clientCertificate()
    {
        QFETCH(int, permissions);
        QFETCH(QByteArray, password);
        QFETCH(bool, used);

        QTemporaryDir oFolder;
        // The bundle is copied under the file name addClientCertificate looks for in the folder.
        // Without a password file it returns false.
        QVERIFY(QFile::copy(path("client.p12"), oFolder.filePath("web_user_certificate.pfx")));
        QSslConfiguration oConfiguration;
        QVERIFY(!KSWebServiceUtilities::addClientCertificate(oFolder.path(), oConfiguration)); // no password file

        const QString sPasswordFile = oFolder.filePath("web_pwd_certificate");
        QVERIFY(vorntest::writeFile(sPasswordFile, password));
        // Permissions are set after writing, so the file's mode is exactly the row's.
        QVERIFY(QFile::setPermissions(sPasswordFile, QFile::Permissions(permissions)));
        QCOMPARE(KSWebServiceUtilities::addClientCertificate(oFolder.path(), oConfiguration), used);
        if (used) {
            QCOMPARE(oConfiguration.localCertificate().subjectInfo(QSslCertificate::CommonName),
                     QStringList{"VornFiles test client"});
            QVERIFY(!oConfiguration.privateKey().isNull());
            // A configuration that takes the client certificate also trusts the server's
            // certificate.
            QVERIFY(oConfiguration.caCertificates().contains(m_oServerCertificate));
        } else {
            QVERIFY(oConfiguration.localCertificate().isNull());
        }
    }
};

namespace {

// Runs each test object with the command line's options and with those of
// the test functions named there ("uploadThroughProxy:http proxy") that it
// has, skipping an object that has none of them: a function or row of any
// object runs alone.
int runEach(const QList<QObject*>& a_lTests, int argc, char** argv)
{
    // QTest's options that take a value.
    static const QSet<QByteArray> lWithValue{"-o",          "-maxwarnings", "-eventdelay",   "-keydelay",
                                             "-mousedelay", "-iterations",  "-median",       "-minimumvalue",
                                             "-minimumtotal", "-perfcounter", "-seed",       "-platform"};
    // Any argument not starting with '-' is a test function name. An option in lWithValue also
    // takes the next argument, so "-o out.txt,txt manual" gives the options "-o" and "out.txt,txt"
    // and the function "manual".
    std::vector<char*> lOptions;
    std::vector<char*> lFunctions;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            lFunctions.push_back(argv[i]);
            continue;
        }
        lOptions.push_back(argv[i]);
        if (lWithValue.contains(argv[i]) && i + 1 < argc)
            lOptions.push_back(argv[++i]);
    }
    int nFailures = 0;
    for (QObject* pTest : a_lTests) {
        std::vector<char*> lArguments{argv[0]};
        lArguments.insert(lArguments.end(), lOptions.cbegin(), lOptions.cend());
        // Counts the program name and options, so anything past it is a function name this object
        // has.
        const size_t nOwn = lArguments.size();
        for (char* pFunction : lFunctions)
            if (pTest->metaObject()->indexOfSlot(QByteArray(pFunction).split(':').first() + "()") >= 0)
                lArguments.push_back(pFunction);
        // With names given but none belonging to this object, it is skipped. With no names at all,
        // every object runs all its tests. For "uploadThroughProxy:http proxy", only the part
        // before ':' plus "()" is looked up, and only TestProxies has that slot.
        if (!lFunctions.empty() && lArguments.size() == nOwn)
            continue;
        // qExec returns the number of failed tests, so the sum counts failures over all objects.
        nFailures += QTest::qExec(pTest, int(lArguments.size()), lArguments.data());
    }
    return nFailures;
}

} // namespace

int main(int argc, char** argv)
{
    // One application object serves all three test objects. They run in turn and stay alive on
    // this stack until runEach returns.
    QCoreApplication oApplication(argc, argv);
    TestRequest oRequest;
    TestTls oTls;
    TestProxies oProxies;
    return runEach({&oRequest, &oTls, &oProxies}, argc, argv);
}

#include "tst_webservicerequest.moc"
