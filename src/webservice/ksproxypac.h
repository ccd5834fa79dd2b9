#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

class QJSEngine;
class QJSValue;

namespace kestrane {

// Runs one proxy auto-configuration script. The script sees the classic helper
// functions and nothing else of the program: each helper is a closure over this
// object, so the script cannot reach the object itself. Every evaluation has a
// time budget; a script that runs past it is interrupted and counts as a script
// error.
class KSProxyPAC : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultBudgetMs = 5000;

    explicit KSProxyPAC(int a_nBudgetMs = kDefaultBudgetMs);
    ~KSProxyPAC() override;

    // Puts the helper functions on the engine's global object.
    void install();
    // Evaluates the script; its value and any error are ignored.
    void setConfig(const QString& a_sScript);
    // The text answer of FindProxyForURL(url, host); "DIRECT" when the script has
    // no such function. When the call throws or runs too long (or the script
    // ran too long while loading), the error's text, with *a_pFailed set.
    QString findProxyForUrl(const QString& a_sUrl, const QString& a_sHost, bool* a_pFailed = nullptr);
    // True when loading the script or the last call ran past the budget.
    bool ranOutOfTime() const { return m_bLoadInterrupted || m_bLastRunInterrupted; }

    // What a script is told of the address it chooses a proxy for: no user or
    // password, and for https only the scheme, host and port (the path and query
    // of an encrypted exchange are none of the script's business).
    static QString urlForScript(const QUrl& a_oUrl);

    // Reads the first entry of an answer ("PROXY host:port; ..." or "SOCKS ...").
    // False, with the proxy untouched, for "DIRECT" and anything unreadable.
    static bool proxyFromAnswer(const QString& a_sAnswer, QNetworkProxy& a_oProxy);

    // The helpers the scripts call (through the closures set by install()).
    Q_INVOKABLE bool dnsDomainIs(const QString& a_sHost, const QString& a_sDomain) const;
    Q_INVOKABLE QString myIpAddress() const;
    Q_INVOKABLE bool isInNet(const QString& a_sAddr, const QString& a_sNetAddr, const QString& a_sNetMask) const;
    Q_INVOKABLE bool shExpMatch(const QString& a_sStr, const QString& a_sPattern) const;
    Q_INVOKABLE QString dnsResolve(const QString& a_sHost) const;
    Q_INVOKABLE bool isPlainHostName(const QString& a_sHost) const;
    Q_INVOKABLE bool localHostOrDomainIs(const QString& a_sHost, const QString& a_sRef) const;
    Q_INVOKABLE bool isResolvable(const QString& a_sHost) const;
    Q_INVOKABLE int dnsDomainLevels(const QString& a_sHost) const;

private:
    template <typename F> QJSValue runWithBudget(F a_oRun);

    QJSEngine* m_pEngine = nullptr;
    int m_nBudgetMs = kDefaultBudgetMs;
    bool m_bLastRunInterrupted = false;
    bool m_bLoadInterrupted = false;
};

} // namespace kestrane
