/*
 * Runs a proxy auto-configuration script in a QJSEngine owned by this object and answers which
 * proxy a URL should use. The constructor exposes the object to the engine, and install() copies
 * the helper closures onto the global object. setConfig evaluates the script, and findProxyForUrl
 * then calls its FindProxyForURL through a wrapper. Both evaluations go through runWithBudget,
 * which reports through m_bLastRunInterrupted. A load that ran out of time is kept in
 * m_bLoadInterrupted and makes every later call fail without running the script. The static
 * helpers turn a URL into what the script sees and read its answer into a QNetworkProxy.
 */
#include "webservice/ksproxypac.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QNetworkInterface>
#include <QQmlEngine>
#include <QStringList>
#include <QVector>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kestrane {

namespace {

// The helpers in the order the scripts' global object receives them. Each is a
// closure over the helper object, which stays out of the script's reach; every
// argument is turned into text first, as the classic functions take texts.
const char* const kHelperFactory = R"JS(
(function (h) {
    return {
        dnsDomainIs: function (host, domain) { return h.dnsDomainIs(String(host), String(domain)); },
        myIpAddress: function () { return h.myIpAddress(); },
        isInNet: function (addr, net, mask) { return h.isInNet(String(addr), String(net), String(mask)); },
        shExpMatch: function (str, pattern) { return h.shExpMatch(String(str), String(pattern)); },
        dnsResolve: function (host) { return h.dnsResolve(String(host)); },
        isPlainHostName: function (host) { return h.isPlainHostName(String(host)); },
        localHostOrDomainIs: function (host, ref) { return h.localHostOrDomainIs(String(host), String(ref)); },
        isResolvable: function (host) { return h.isResolvable(String(host)); },
        dnsDomainLevels: function (host) { return h.dnsDomainLevels(String(host)); }
    };
})
)JS";

// Calls FindProxyForURL and reports whether it returned or threw.
const char* const kCaller = R"JS(
(function (f, url, host) {
    try {
        return { ok: true, value: String(f(url, host)) };
    } catch (e) {
        return { ok: false, value: String(e) };
    }
})
)JS";

// install() copies these names from the helper object onto the global object. Each name must match
// a key of the object kHelperFactory returns, or that global gets an undefined value.
const char* const kHelperNames[] = {"dnsDomainIs",     "myIpAddress",         "isInNet",
                                    "shExpMatch",      "dnsResolve",          "isPlainHostName",
                                    "localHostOrDomainIs", "isResolvable",    "dnsDomainLevels"};

// Strict dotted IPv4 ("a.b.c.d", each 0-255); anything else, host names
// included, reads as 0.
quint32 dottedIPv4(const QString& a_sText)
{
    const QStringList oParts = a_sText.split(QLatin1Char('.'));
    if (oParts.size() != 4)
        return 0;
    quint32 nValue = 0;
    for (const QString& sPart : oParts) {
        bool bOk = false;
        const uint nByte = sPart.toUInt(&bOk, 10);
        // The first-character test lets a part pass only when it starts with a digit, so a part
        // such as "+1" is refused whatever the conversion makes of it.
        if (!bOk || sPart.isEmpty() || nByte > 255 || !sPart.at(0).isDigit())
            return 0;
        // Each part shifts the earlier ones up by one byte, so the first part ends up as the most
        // significant byte.
        nValue = (nValue << 8) | nByte;
    }
    return nValue;
}

// One element of a shell pattern: a plain character, "?", "*" or a bracket set.
struct PatternItem
{
    // ch is used only by Char; negated and ranges are used only by Set.
    enum Kind { Char, Any, Star, Set } kind = Char;
    QChar ch;
    bool negated = false;
    QVector<QPair<QChar, QChar>> ranges;

    bool matches(QChar a_c) const
    {
        switch (kind) {
        case Char: return a_c == ch;
        case Any: return true;
        case Star: return true;
        case Set: {
            bool bIn = false;
            // The character matches when it lies in any range, and negation flips that: [!a-c]
            // rejects "b" and accepts "x".
            for (const auto& oRange : ranges)
                bIn = bIn || (a_c >= oRange.first && a_c <= oRange.second);
            return bIn != negated;
        }
        }
        return false;
    }
};

// Turns a pattern into one item per character or bracket set, and no character escapes another.
// Example: "[!a-c]x*" gives a negated set a..c, the character x and a star.
QVector<PatternItem> parsePattern(const QString& a_sPattern)
{
    QVector<PatternItem> oItems;
    for (int i = 0; i < a_sPattern.size(); ++i) {
        PatternItem oItem;
        const QChar c = a_sPattern.at(i);
        if (c == QLatin1Char('*')) {
            oItem.kind = PatternItem::Star;
        } else if (c == QLatin1Char('?')) {
            oItem.kind = PatternItem::Any;
        } else if (c == QLatin1Char('[')) {
            // A set runs to the next "]" (a "]" right after the opening, or after
            // its "!" or "^", is a member); without a closing "]" the "[" is plain.
            int j = i + 1;
            bool bNegated = false;
            if (j < a_sPattern.size() && (a_sPattern.at(j) == QLatin1Char('!') || a_sPattern.at(j) == QLatin1Char('^'))) {
                bNegated = true;
                ++j;
            }
            const int nFirst = j;
            int nClose = -1;
            for (int k = nFirst; k < a_sPattern.size(); ++k) {
                if (a_sPattern.at(k) == QLatin1Char(']') && k > nFirst) {
                    nClose = k;
                    break;
                }
            }
            // Example: "[abc" becomes the plain characters "[", "a", "b" and "c", because the
            // outer loop goes on after this item.
            if (nClose < 0) {
                oItem.ch = c;
            } else {
                oItem.kind = PatternItem::Set;
                oItem.negated = bNegated;
                for (int k = nFirst; k < nClose; ++k) {
                    const QChar cFrom = a_sPattern.at(k);
                    // A range needs a character after the "-" inside the set. In "[a-]" the "-"
                    // has nothing after it, so "a" and "-" become single members.
                    if (k + 2 < nClose && a_sPattern.at(k + 1) == QLatin1Char('-')) {
                        oItem.ranges.append({cFrom, a_sPattern.at(k + 2)});
                        k += 2;
                    } else {
                        oItem.ranges.append({cFrom, cFrom});
                    }
                }
                // Skips past the set; the loop's ++i then moves to the character after "]".
                i = nClose;
            }
        } else {
            oItem.ch = c;
        }
        oItems.append(oItem);
    }
    return oItems;
}

} // namespace

// The engine is created as a child of this object, so it is destroyed along with it.
KSProxyPAC::KSProxyPAC(int a_nBudgetMs)
    : m_pEngine(new QJSEngine(this))
    , m_nBudgetMs(a_nBudgetMs)
{
    // The engine must never take this object for one of its own to collect.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // The ownership call must come before install(). install() wraps this object with newQObject,
    // and a parentless object with no ownership set would otherwise be handed to the engine's
    // collector.
    install();
}

KSProxyPAC::~KSProxyPAC() = default;

void KSProxyPAC::install()
{
    // The factory text evaluates to a function. Calling it with the wrapped object returns the
    // object of closures, so only the closures reach the global object.
    QJSValue oFactory = m_pEngine->evaluate(QString::fromLatin1(kHelperFactory));
    QJSValue oHelpers = oFactory.call({m_pEngine->newQObject(this)});
    QJSValue oGlobal = m_pEngine->globalObject();
    for (const char* pName : kHelperNames)
        oGlobal.setProperty(QString::fromLatin1(pName), oHelpers.property(QString::fromLatin1(pName)));
}

// Runs one evaluation while a watchdog thread waits out the budget; past it the
// watchdog interrupts the engine, which makes the running script fail.
template <typename F> QJSValue KSProxyPAC::runWithBudget(F a_oRun)
{
    // The watchdog shares this state: bDone, set under oMutex, tells it the run has finished so
    // that it stops waiting without interrupting.
    std::mutex oMutex;
    std::condition_variable oDone;
    bool bDone = false;
    QJSEngine* pEngine = m_pEngine;
    const int nBudgetMs = m_nBudgetMs;
    std::thread oWatchdog([&oMutex, &oDone, &bDone, pEngine, nBudgetMs] {
        std::unique_lock<std::mutex> oLock(oMutex);
        // wait_for with a predicate returns false only when the budget ends with bDone still
        // false. Spurious wakeups are simply waited out.
        if (!oDone.wait_for(oLock, std::chrono::milliseconds(nBudgetMs), [&bDone] { return bDone; }))
            pEngine->setInterrupted(true);
    });
    QJSValue oResult = a_oRun();
    {
        // bDone is set under the mutex before notifying, so the watchdog cannot test the flag and
        // then miss the notification.
        std::lock_guard<std::mutex> oLock(oMutex);
        bDone = true;
    }
    oDone.notify_one();
    // The join must come before returning, because the thread refers to locals of this frame.
    oWatchdog.join();
    // A run that ended just as the budget ran out may still find the engine interrupted, and it
    // then counts as too long.
    m_bLastRunInterrupted = m_pEngine->isInterrupted();
    // The flag is cleared here so the next evaluation on this engine is not stopped at once.
    m_pEngine->setInterrupted(false);
    // When the engine was interrupted but the run produced no error value, an Error object is made
    // in its place, so an interrupted run always reads as an error.
    if (m_bLastRunInterrupted && !oResult.isError())
        return m_pEngine->evaluate(QStringLiteral("new Error('the proxy script ran too long')"));
    return oResult;
}

void KSProxyPAC::setConfig(const QString& a_sScript)
{
    // Example: a script that loops at top level is stopped when the budget ends, and
    // m_bLoadInterrupted then stays true until the next setConfig.
    const QJSValue oResult = runWithBudget([this, &a_sScript] { return m_pEngine->evaluate(a_sScript, QString(), 1); });
    // A script stopped while loading may have defined only part of what it
    // meant to; its FindProxyForURL is not to be trusted.
    m_bLoadInterrupted = oResult.isError() && m_bLastRunInterrupted;
}

QString KSProxyPAC::findProxyForUrl(const QString& a_sUrl, const QString& a_sHost, bool* a_pFailed)
{
    // *a_pFailed is reset first, so every return path leaves it defined.
    if (a_pFailed)
        *a_pFailed = false;
    if (m_bLoadInterrupted) {
        if (a_pFailed)
            *a_pFailed = true;
        return QStringLiteral("Error: the proxy script ran too long");
    }
    // When the script defines no FindProxyForURL, or defines it as something other than a
    // function, the answer is DIRECT and *a_pFailed stays false.
    QJSValue oFunction = m_pEngine->globalObject().property(QStringLiteral("FindProxyForURL"));
    if (oFunction.isUndefined() || !oFunction.isCallable())
        return QStringLiteral("DIRECT");
    // The call goes through a wrapper that tells a value the script threw from
    // one it returned: a thrown text never chooses a proxy.
    QJSValue oCaller = m_pEngine->evaluate(QString::fromLatin1(kCaller));
    const QJSValue oAnswer = runWithBudget([&oCaller, &oFunction, &a_sUrl, &a_sHost] {
        return oCaller.call({oFunction, QJSValue(a_sUrl), QJSValue(a_sHost)});
    });
    // Failure covers two cases: an error value from the run, such as the budget's Error, and a
    // wrapper result whose ok is false.
    const bool bFailed = oAnswer.isError() || !oAnswer.property(QStringLiteral("ok")).toBool();
    if (a_pFailed)
        *a_pFailed = bFailed;
    // An error value has no ok or value members, so its own text is returned. Otherwise value
    // holds either the answer or the thrown text.
    if (oAnswer.isError())
        return oAnswer.toString();
    return oAnswer.property(QStringLiteral("value")).toString();
}

QString KSProxyPAC::urlForScript(const QUrl& a_oUrl)
{
    QUrl oUrl = a_oUrl.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    if (oUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        oUrl = oUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).resolved(QUrl(QStringLiteral("/")));
    return oUrl.toString(QUrl::FullyEncoded);
}

bool KSProxyPAC::proxyFromAnswer(const QString& a_sAnswer, QNetworkProxy& a_oProxy)
{
    // The prefix test is case-sensitive, so "proxy host:80" is refused. "PROXYX" passes it but
    // fails the exact word test below.
    if (!a_sAnswer.startsWith(QLatin1String("PROXY")) && !a_sAnswer.startsWith(QLatin1String("SOCKS")))
        return false;
    // Example: "PROXY cache.lan:3128; DIRECT" keeps "PROXY cache.lan:3128", which splits into the
    // type word and "cache.lan:3128". That gives an HTTP proxy at cache.lan, port 3128.
    const QStringList oWords = a_sAnswer.section(QLatin1Char(';'), 0, 0).simplified().split(QLatin1Char(' '));
    if (oWords.size() < 2)
        return false;
    QNetworkProxy::ProxyType nType;
    if (oWords.at(0) == QLatin1String("PROXY"))
        nType = QNetworkProxy::HttpProxy;
    else if (oWords.at(0) == QLatin1String("SOCKS"))
        nType = QNetworkProxy::Socks5Proxy;
    else
        return false;
    const QStringList oHostPort = oWords.at(1).split(QLatin1Char(':'));
    quint16 nPort = 0;
    // When there is no ":port", or the port is not a number, the port is 0.
    if (oHostPort.size() > 1)
        nPort = quint16(oHostPort.at(1).toInt());
    a_oProxy.setType(nType);
    a_oProxy.setHostName(oHostPort.at(0));
    a_oProxy.setPort(nPort);
    return true;
}

bool KSProxyPAC::dnsDomainIs(const QString& a_sHost, const QString& a_sDomain) const
{
    if (a_sDomain.startsWith(QLatin1Char('.')))
        return a_sHost.endsWith(a_sDomain, Qt::CaseInsensitive);
    return a_sHost.compare(a_sDomain, Qt::CaseInsensitive) == 0;
}

QString KSProxyPAC::myIpAddress() const
{
    // Scripts compare this with isInNet, which reads IPv4 only: an IPv4 address
    // comes first when the machine has one.
    QString sIPv6;
    const auto oInterfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& oInterface : oInterfaces) {
        if (!(oInterface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& oEntry : oInterface.addressEntries()) {
            const QHostAddress oAddress = oEntry.ip();
            if (oAddress == QHostAddress(QHostAddress::LocalHost) || oAddress == QHostAddress(QHostAddress::LocalHostIPv6))
                continue;
            if (oAddress.protocol() == QAbstractSocket::IPv4Protocol)
                return oAddress.toString();
            if (sIPv6.isEmpty())
                sIPv6 = oAddress.toString();
        }
    }
    // Returns the first IPv6 address seen when no IPv4 one exists, or an empty text when there is
    // no address.
    return sIPv6;
}

bool KSProxyPAC::isInNet(const QString& a_sAddr, const QString& a_sNetAddr, const QString& a_sNetMask) const
{
    const quint32 nMask = dottedIPv4(a_sNetMask);
    return (dottedIPv4(a_sAddr) & nMask) == (dottedIPv4(a_sNetAddr) & nMask);
}

bool KSProxyPAC::shExpMatch(const QString& a_sStr, const QString& a_sPattern) const
{
    // Classic wildcard matching: on a mismatch, go back to the last "*" and let
    // it swallow one more character.
    const QVector<PatternItem> oItems = parsePattern(a_sPattern);
    // nStarItem and nStarText record the last star and where its share of the text ended; -1 means
    // no star has been seen yet.
    int nText = 0, nItem = 0, nStarItem = -1, nStarText = 0;
    while (nText < a_sStr.size()) {
        if (nItem < oItems.size() && oItems.at(nItem).kind == PatternItem::Star) {
            nStarItem = nItem++;
            nStarText = nText;
        } else if (nItem < oItems.size() && oItems.at(nItem).matches(a_sStr.at(nText))) {
            ++nItem;
            ++nText;
        } else if (nStarItem >= 0) {
            // Example: "*.lan" against "pc.lan": "." fails on "p" and on "c", and each failure
            // lets the star take one more character. After that, ".lan" matches.
            nItem = nStarItem + 1;
            nText = ++nStarText;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc". An empty pattern matches only
    // an empty string.
    while (nItem < oItems.size() && oItems.at(nItem).kind == PatternItem::Star)
        ++nItem;
    return nItem == oItems.size();
}

QString KSProxyPAC::dnsResolve(const QString& a_sHost) const
{
    // An IPv4 address first, for the same reason as in myIpAddress.
    const QList<QHostAddress> oAddresses = QHostInfo::fromName(a_sHost).addresses();
    for (const QHostAddress& oAddress : oAddresses) {
        if (oAddress.protocol() == QAbstractSocket::IPv4Protocol)
            return oAddress.toString();
    }
    // QHostInfo::fromName looks the name up synchronously; the result is an empty text when the
    // lookup yields no address.
    return oAddresses.isEmpty() ? QString() : oAddresses.first().toString();
}

bool KSProxyPAC::isPlainHostName(const QString& a_sHost) const
{
    // A single dot anywhere, even a trailing one, makes the name not plain.
    return !a_sHost.contains(QLatin1Char('.'));
}

bool KSProxyPAC::localHostOrDomainIs(const QString& a_sHost, const QString& a_sRef) const
{
    return a_sHost.compare(a_sRef, Qt::CaseInsensitive) == 0
        || a_sRef.startsWith(a_sHost + QLatin1Char('.'), Qt::CaseInsensitive);
}

bool KSProxyPAC::isResolvable(const QString& a_sHost) const
{
    // True when the blocking lookup returns at least one address of any family.
    return !QHostInfo::fromName(a_sHost).addresses().isEmpty();
}

int KSProxyPAC::dnsDomainLevels(const QString& a_sHost) const
{
    return a_sHost.count(QLatin1Char('.'));
}

} // namespace kestrane
