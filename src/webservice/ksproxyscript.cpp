#include "webservice/ksproxyscript.h"

#include "webservice/ksproxypac.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"

#include <QFile>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace kestrane {

namespace {

struct SessionScript
{
    // Recursive: the fetch runs a nested event loop, in which another exchange
    // of the same thread may come to choose its proxy.
    QRecursiveMutex mutex;
    QString address;       // the address the fields below belong to
    bool fetched = false;  // an HTTP(S) script has been fetched
    QString fetchedText;
    QString spentText;     // a script of this address that ran out of time
    bool spent = false;
    int fetchTimeoutMs = KSProxyScript::kFetchTimeoutMs;
    int budgetMs = KSProxyPAC::kDefaultBudgetMs;
};

SessionScript& session()
{
    static SessionScript s_oSession;
    return s_oSession;
}

bool isWebAddress(const QString& a_sAddress)
{
    return a_sAddress.startsWith(QLatin1String("http://")) || a_sAddress.startsWith(QLatin1String("https://"));
}

// Fetched directly (never through a proxy, least of all one it would choose
// itself), listed among the running requests so that quitting need not wait.
bool fetchScript(VornPrinterConfiguration& a_oConfiguration, const QString& a_sAddress, int a_nTimeoutMs,
                 QString& a_sText)
{
    KSWebServiceUtilities oFetch(a_sAddress, a_oConfiguration);
    oFetch.setSkipProxy(true);
    oFetch.setInactivityTimeout(a_nTimeoutMs);
    KSRunningRequests::add(oFetch);
    const int nResult = oFetch.callSync();
    KSRunningRequests::remove(oFetch);
    if (nResult != 2)
        return false;
    a_sText = oFetch.getAnswer();
    return true;
}

QString readScriptFile(const QString& a_sPath)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray oContent = oFile.readAll();
    const int nZero = oContent.indexOf('\0');
    return QString::fromUtf8(oContent.constData(), nZero < 0 ? oContent.size() : nZero);
}

} // namespace

bool KSProxyScript::proxyFor(VornPrinterConfiguration& a_oConfiguration, const QString& a_sAddress,
                             const QUrl& a_oUrl, QNetworkProxy& a_oProxy)
{
    SessionScript& oSession = session();
    // One exchange at a time chooses its proxy: a script being fetched is
    // fetched once for all of them.
    QMutexLocker oLock(&oSession.mutex);
    if (oSession.address != a_sAddress) {
        oSession.address = a_sAddress;
        oSession.fetched = false;
        oSession.fetchedText.clear();
        oSession.spent = false;
        oSession.spentText.clear();
    }

    QString sScript;
    if (isWebAddress(a_sAddress)) {
        if (!oSession.fetched)
            oSession.fetched = fetchScript(a_oConfiguration, a_sAddress, oSession.fetchTimeoutMs, oSession.fetchedText);
        if (!oSession.fetched)
            return false;
        sScript = oSession.fetchedText;
    } else {
        sScript = readScriptFile(a_sAddress);
    }
    if (oSession.spent && oSession.spentText == sScript)
        return false;

    KSProxyPAC oPac(oSession.budgetMs);
    oPac.setConfig(sScript);
    bool bFailed = false;
    const QString sAnswer = oPac.findProxyForUrl(KSProxyPAC::urlForScript(a_oUrl), a_oUrl.host(), &bFailed);
    if (oPac.ranOutOfTime()) {
        oSession.spent = true;
        oSession.spentText = sScript;
    }
    return !bFailed && KSProxyPAC::proxyFromAnswer(sAnswer, a_oProxy);
}

void KSProxyScript::forget()
{
    SessionScript& oSession = session();
    QMutexLocker oLock(&oSession.mutex);
    oSession.address.clear();
    oSession.fetched = false;
    oSession.fetchedText.clear();
    oSession.spent = false;
    oSession.spentText.clear();
}

void KSProxyScript::setFetchTimeout(int a_nMs)
{
    SessionScript& oSession = session();
    QMutexLocker oLock(&oSession.mutex);
    oSession.fetchTimeoutMs = a_nMs;
}

void KSProxyScript::setBudget(int a_nMs)
{
    SessionScript& oSession = session();
    QMutexLocker oLock(&oSession.mutex);
    oSession.budgetMs = a_nMs;
}

} // namespace kestrane
