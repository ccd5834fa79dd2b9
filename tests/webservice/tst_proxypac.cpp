#include "webservice/ksproxypac.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace kestrane;

// Proxy auto-configuration scripts: the helper functions as scripts call them,
// the answers that choose a proxy or none, and scripts that fail or never end.
class TestProxyPac : public QObject
{
    Q_OBJECT

private:
    // Runs FindProxyForURL(url, host) of a script with a short budget; a failed
    // call gives "failed: " and the error's text.
    static QString answerOf(const QString& a_sScript, const QString& a_sUrl = QStringLiteral("http://h.example.com/p"),
                            const QString& a_sHost = QStringLiteral("h.example.com"), int a_nBudgetMs = 500)
    {
        KSProxyPAC oPac(a_nBudgetMs);
        oPac.setConfig(a_sScript);
        bool bFailed = false;
        const QString sAnswer = oPac.findProxyForUrl(a_sUrl, a_sHost, &bFailed);
        return bFailed ? QStringLiteral("failed: ") + sAnswer : sAnswer;
    }

    // A script whose answer is the text of one expression. It runs with the
    // budget a real script gets: a helper that asks the resolver (dnsResolve
    // of a name nobody knows) can take longer than the short budget on a busy
    // machine, and these rows are about its answer.
    static QString valueOf(const QString& a_sExpression)
    {
        return answerOf(QStringLiteral("function FindProxyForURL(url, host) { return String(%1); }").arg(a_sExpression),
                        QStringLiteral("http://h.example.com/p"), QStringLiteral("h.example.com"),
                        KSProxyPAC::kDefaultBudgetMs);
    }

private slots:
    void helpers_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");

        QTest::newRow("isPlainHostName plain") << "isPlainHostName('www')" << "true";
        QTest::newRow("isPlainHostName dotted") << "isPlainHostName('www.b')" << "false";
        QTest::newRow("dnsDomainIs suffix") << "dnsDomainIs('a.b.c', '.b.c')" << "true";
        QTest::newRow("dnsDomainIs suffix case") << "dnsDomainIs('a.B.c', '.b.C')" << "true";
        QTest::newRow("dnsDomainIs without dot needs equality") << "dnsDomainIs('a.b.c', 'b.c')" << "false";
        QTest::newRow("dnsDomainIs equal ignoring case") << "dnsDomainIs('b.c', 'B.C')" << "true";
        QTest::newRow("dnsDomainIs other domain") << "dnsDomainIs('a.b.c', '.x.c')" << "false";
        QTest::newRow("localHostOrDomainIs short host") << "localHostOrDomainIs('h', 'h.b.c')" << "true";
        QTest::newRow("localHostOrDomainIs same") << "localHostOrDomainIs('H.b.c', 'h.B.c')" << "true";
        QTest::newRow("localHostOrDomainIs other domain") << "localHostOrDomainIs('h.b.c', 'h.x.c')" << "false";
        QTest::newRow("localHostOrDomainIs prefix only") << "localHostOrDomainIs('hx', 'h.b.c')" << "false";
        QTest::newRow("dnsDomainLevels three parts") << "dnsDomainLevels('a.b.c')" << "2";
        QTest::newRow("dnsDomainLevels plain") << "dnsDomainLevels('abc')" << "0";
        QTest::newRow("isInNet inside") << "isInNet('10.1.2.3', '10.1.0.0', '255.255.0.0')" << "true";
        QTest::newRow("isInNet outside") << "isInNet('10.2.2.3', '10.1.0.0', '255.255.0.0')" << "false";
        QTest::newRow("isInNet host name reads as 0") << "isInNet('some.host', '0.0.0.0', '255.0.0.0')" << "true";
        QTest::newRow("isInNet host name not in 10/8") << "isInNet('some.host', '10.0.0.0', '255.0.0.0')" << "false";
        QTest::newRow("isInNet bad byte reads as 0") << "isInNet('10.1.2.300', '10.0.0.0', '255.0.0.0')" << "false";
        QTest::newRow("shExpMatch star crosses slashes") << "shExpMatch('http://a.example.com/x/y', '*.example.com/*')" << "true";
        QTest::newRow("shExpMatch question mark") << "shExpMatch('abc', 'a?c')" << "true";
        QTest::newRow("shExpMatch set") << "shExpMatch('abc', 'a[xb]c')" << "true";
        QTest::newRow("shExpMatch negated set") << "shExpMatch('abc', 'a[!b]c')" << "false";
        QTest::newRow("shExpMatch range") << "shExpMatch('a5c', 'a[0-9]c')" << "true";
        QTest::newRow("shExpMatch unclosed bracket is plain") << "shExpMatch('a[c', 'a[c')" << "true";
        QTest::newRow("shExpMatch whole text") << "shExpMatch('abcd', 'abc')" << "false";
        QTest::newRow("shExpMatch case-sensitive") << "shExpMatch('abc', 'ABC')" << "false";
        QTest::newRow("shExpMatch backtracking") << "shExpMatch('aaab', '*a*ab')" << "true";
        QTest::newRow("shExpMatch empty text") << "shExpMatch('', '*')" << "true";
        QTest::newRow("dnsResolve address") << "dnsResolve('127.0.0.1')" << "127.0.0.1";
        QTest::newRow("dnsResolve localhost") << "dnsResolve('localhost')" << "127.0.0.1";
        QTest::newRow("dnsResolve unknown") << "dnsResolve('no-such-host.invalid')" << "";
        QTest::newRow("isResolvable localhost") << "isResolvable('localhost')" << "true";
        QTest::newRow("isResolvable unknown") << "isResolvable('no-such-host.invalid')" << "false";
        QTest::newRow("myIpAddress is never loopback")
            << "myIpAddress() !== '127.0.0.1' && myIpAddress() !== '::1'" << "true";
        QTest::newRow("numbers are read as texts") << "dnsDomainLevels(12.5)" << "1";
        QTest::newRow("nothing of the program in scope")
            << "[typeof h, typeof Qt, typeof console, typeof print, typeof XMLHttpRequest, typeof qsTr].join()"
            << "undefined,undefined,undefined,undefined,undefined,undefined";
        QTest::newRow("ordinary language still there") << "typeof Date + typeof Math" << "functionobject";
    }

    void helpers()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(valueOf(expression), expected);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");

        auto answer = [](const char* a_pText) {
            return QStringLiteral("function FindProxyForURL(url, host) { return '%1'; }").arg(QLatin1String(a_pText));
        };
        const int http = QNetworkProxy::HttpProxy, socks = QNetworkProxy::Socks5Proxy;
        QTest::newRow("proxy then direct") << answer("PROXY a:1; DIRECT") << true << http << "a" << 1;
        QTest::newRow("socks") << answer("SOCKS b:2") << true << socks << "b" << 2;
        QTest::newRow("two proxies, first wins") << answer("PROXY a:1; PROXY b:2") << true << http << "a" << 1;
        QTest::newRow("several blanks, no port") << answer("PROXY   c") << true << http << "c" << 0;
        QTest::newRow("port not a number") << answer("PROXY a:xyz") << true << http << "a" << 0;
        QTest::newRow("port past 16 bits") << answer("PROXY a:70000") << true << http << "a" << 70000 % 65536;
        QTest::newRow("direct") << answer("DIRECT") << false << 0 << "" << 0;
        QTest::newRow("lower-case keyword") << answer("proxy a:1") << false << 0 << "" << 0;
        QTest::newRow("keyword alone") << answer("PROXY") << false << 0 << "" << 0;
        QTest::newRow("other keyword") << answer("PROXYX a:1") << false << 0 << "" << 0;
        QTest::newRow("garbage") << answer("#!%& garbage") << false << 0 << "" << 0;
        QTest::newRow("number") << "function FindProxyForURL() { return 42; }" << false << 0 << "" << 0;
        QTest::newRow("no FindProxyForURL") << "var x = 1;" << false << 0 << "" << 0;
        QTest::newRow("syntax error") << "function FindProxyForURL( { return 'PROXY a:1'; }" << false << 0 << "" << 0;
        QTest::newRow("script throws") << "function FindProxyForURL() { throw new Error('PROXY evil:1'); }"
                                       << false << 0 << "" << 0;
        QTest::newRow("throws a proxy text") << "function FindProxyForURL() { throw 'PROXY evil:1'; }"
                                             << false << 0 << "" << 0;
        QTest::newRow("top-level error ignored")
            << "function FindProxyForURL() { return 'PROXY a:3'; }\nundefinedFunction();" << true << http << "a" << 3;
        QTest::newRow("loops forever when called")
            << "function FindProxyForURL() { for (;;) {} return 'PROXY a:1'; }" << false << 0 << "" << 0;
        QTest::newRow("loop that catches its interruption")
            << "function FindProxyForURL() { for (;;) { try { for (;;) {} } catch (e) {} } }" << false << 0 << "" << 0;
        QTest::newRow("loops forever at load")
            << "function FindProxyForURL() { return 'PROXY a:1'; }\nwhile (true) {}" << false << 0 << "" << 0;
        QTest::newRow("answer from the helpers")
            << "function FindProxyForURL(url, host) {\n"
               "  if (isPlainHostName(host) || dnsDomainIs(host, '.intra.example')) return 'DIRECT';\n"
               "  if (shExpMatch(url, 'http://*.example.com/*')) return 'PROXY web:3128; DIRECT';\n"
               "  return 'SOCKS socks:1080';\n"
               "}" << true << http << "web" << 3128;
    }

    void answers()
    {
        QFETCH(QString, script);
        QFETCH(bool, chosen);

        QElapsedTimer oClock;
        oClock.start();
        const QString sAnswer = answerOf(script);
        // A runaway script is stopped by its budget, not left to spin.
        QVERIFY2(oClock.elapsed() < 10000, qPrintable(QString::number(oClock.elapsed())));

        QNetworkProxy oProxy(QNetworkProxy::DefaultProxy);
        QCOMPARE(KSProxyPAC::proxyFromAnswer(sAnswer, oProxy), chosen);
        if (!chosen) {
            QCOMPARE(oProxy.type(), QNetworkProxy::DefaultProxy);
            return;
        }
        QFETCH(int, type);
        QFETCH(QString, host);
        QFETCH(int, port);
        QCOMPARE(int(oProxy.type()), type);
        QCOMPARE(oProxy.hostName(), host);
        QCOMPARE(int(oProxy.port()), port);
    }

    // The engine stays usable after an interrupted evaluation.
    void budgetIsPerEvaluation()
    {
        KSProxyPAC oPac(300);
        oPac.setConfig(QStringLiteral("var n = 0;\n"
                                      "function FindProxyForURL(url) {\n"
                                      "  if (url === 'loop') for (;;) {}\n"
                                      "  return 'PROXY p:' + (++n);\n"
                                      "}"));
        bool bFailed = false;
        oPac.findProxyForUrl(QStringLiteral("loop"), QString(), &bFailed);
        QVERIFY(bFailed);
        QCOMPARE(oPac.findProxyForUrl(QStringLiteral("http://x/"), QString()), QStringLiteral("PROXY p:1"));
    }

    void scriptSeesUrlAndHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("scriptUrl");
        QTest::addColumn<QString>("host");

        QTest::newRow("http keeps path and query")
            << "http://user:secret@svc.example.com:8080/v1/x?a=1#frag" << "http://svc.example.com:8080/v1/x?a=1"
            << "svc.example.com";
        QTest::newRow("https keeps only the origin")
            << "https://user:secret@svc.example.com/v1/printer/x?token=1" << "https://svc.example.com/"
            << "svc.example.com";
        QTest::newRow("https with port") << "HTTPS://svc.example.com:8443/a" << "https://svc.example.com:8443/"
                                         << "svc.example.com";
    }

    void scriptSeesUrlAndHost()
    {
        QFETCH(QString, url);
        QFETCH(QString, scriptUrl);
        QFETCH(QString, host);

        const QUrl oUrl(url);
        QCOMPARE(KSProxyPAC::urlForScript(oUrl), scriptUrl);
        QCOMPARE(answerOf(QStringLiteral("function FindProxyForURL(url, host) { return url + ' ' + host; }"),
                          KSProxyPAC::urlForScript(oUrl), oUrl.host()),
                 scriptUrl + QLatin1Char(' ') + host);
    }
};

QTEST_GUILESS_MAIN(TestProxyPac)
#include "tst_proxypac.moc"
