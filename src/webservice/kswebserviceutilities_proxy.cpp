// Proxy selection of every exchange: the mode "ProxyConf" of the local settings
// chooses no proxy (0), the system's (1), the manual HTTP or SOCKS 5 proxy (2),
// or the answer of a proxy auto-configuration script (3).

#include "webservice/kswebserviceutilities.h"

#include "core/vornprinterconfiguration.h"
#include "webservice/ksproxyscript.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>

namespace kestrane {

namespace {

using Config = VornPrinterConfiguration;
// Scope passed to every settings read below, so each proxy key comes from the local settings.
constexpr int kLocal = VornPrinterConfiguration::Local;

// A given manager gets the proxy for its own exchanges only; with a null manager the
// application-wide proxy is changed instead.
void applyProxy(QNetworkAccessManager* a_pManager, const QNetworkProxy& a_oProxy)
{
    if (a_pManager)
        a_pManager->setProxy(a_oProxy);
    else
        QNetworkProxy::setApplicationProxy(a_oProxy);
}

// An empty user or password leaves the proxy's existing value, such as one that came from the
// system or the script, in place.
void setCredentials(QNetworkProxy& a_oProxy, const QString& a_sUser, const QString& a_sPassword)
{
    if (!a_sUser.isEmpty())
        a_oProxy.setUser(a_sUser);
    if (!a_sPassword.isEmpty())
        a_oProxy.setPassword(a_sPassword);
}

} // namespace

void KSWebServiceUtilities::setupProxy(VornPrinterConfiguration& a_oConfiguration, QNetworkAccessManager* a_pManager,
                                       const QUrl& a_oUrl)
{
    QNetworkProxy oProxy;
    // The proxy is applied only when chooseProxy returns true; on false the manager keeps whatever
    // proxy it had.
    if (chooseProxy(a_oConfiguration, a_oUrl, oProxy))
        applyProxy(a_pManager, oProxy);
}

bool KSWebServiceUtilities::chooseProxy(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl,
                                        QNetworkProxy& a_oProxy)
{
    // An unset mode reads as 0 (no proxy); any value other than 0 to 3 reaches the default case
    // and changes nothing.
    switch (a_oConfiguration.valueI(Config::KEY_PROXY_CONF, 0, kLocal)) {
    case 0:
        a_oProxy = QNetworkProxy(QNetworkProxy::NoProxy);
        return true;

    case 1: {
        QNetworkProxyQuery oQuery(a_oUrl, QNetworkProxyQuery::UrlRequest);
        // The lookup is tagged "https", so the system is asked for its proxy for secure requests.
        oQuery.setProtocolTag(QStringLiteral("https"));
        const QList<QNetworkProxy> oProxies = QNetworkProxyFactory::systemProxyForQuery(oQuery);
        // With no system proxy, or a direct connection, nothing is set and the application proxy
        // stays as it was.
        if (oProxies.isEmpty() || oProxies.first().type() == QNetworkProxy::NoProxy)
            return false;
        QNetworkProxy oProxy = oProxies.first();
        setCredentials(oProxy, a_oConfiguration.valueS(Config::KEY_PROXY_AUTO_LOGIN, QString(), kLocal),
                       a_oConfiguration.valueS(Config::KEY_PROXY_AUTO_PWD, QString(), kLocal));
        // The manager keeps its default proxy, which follows the application's.
        QNetworkProxy::setApplicationProxy(oProxy);
        return false;
    }

    case 2: {
        QNetworkProxy::ProxyType nType;
        // HTTP wins when both flags are on; with neither on, no proxy is chosen and nothing
        // changes.
        if (a_oConfiguration.valueB(Config::KEY_PROXY_HTTP_ON, false, kLocal)) {
            nType = QNetworkProxy::HttpProxy;
        } else if (a_oConfiguration.valueB(Config::KEY_PROXY_SOCKS_ON, false, kLocal)) {
            nType = QNetworkProxy::Socks5Proxy;
        } else {
            return false;
        }
        const bool bHttp = nType == QNetworkProxy::HttpProxy;
        // A missing host reads as empty and a missing port as 0.
        QNetworkProxy oProxy(
            nType, a_oConfiguration.valueS(bHttp ? Config::KEY_PROXY_HTTP_HOST : Config::KEY_PROXY_SOCKS_HOST, QString(), kLocal),
            quint16(a_oConfiguration.valueI(bHttp ? Config::KEY_PROXY_HTTP_PORT : Config::KEY_PROXY_SOCKS_PORT, 0, kLocal)));
        setCredentials(oProxy,
                       a_oConfiguration.valueS(bHttp ? Config::KEY_PROXY_HTTP_LOGIN : Config::KEY_PROXY_SOCKS_LOGIN, QString(), kLocal),
                       a_oConfiguration.valueS(bHttp ? Config::KEY_PROXY_HTTP_PWD : Config::KEY_PROXY_SOCKS_PWD, QString(), kLocal));
        a_oProxy = oProxy;
        return true;
    }

    case 3: {
        const QString sAddress = a_oConfiguration.valueS(Config::KEY_PROXY_SCRIPT_ADDR, QString(), kLocal);
        // Without a script address, the mode picks no proxy.
        if (sAddress.isEmpty())
            return false;
        QNetworkProxy oProxy;
        // When the script gives no answer, a_oProxy is left untouched and nothing is applied.
        if (!KSProxyScript::proxyFor(a_oConfiguration, sAddress, a_oUrl, oProxy))
            return false;
        setCredentials(oProxy, a_oConfiguration.valueS(Config::KEY_PROXY_SCRIPT_LOGIN, QString(), kLocal),
                       a_oConfiguration.valueS(Config::KEY_PROXY_SCRIPT_PWD, QString(), kLocal));
        a_oProxy = oProxy;
        return true;
    }

    default:
        return false;
    }
}

} // namespace kestrane
