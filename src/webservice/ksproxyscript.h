#pragma once

#include <QNetworkProxy>
#include <QString>
#include <QUrl>

namespace kestrane {

class VornPrinterConfiguration;

// The proxy auto-configuration script of the session. A script served over
// HTTP(S) is fetched once, with a short time limit, and kept until the address
// setting changes; a fetch that fails is tried again at the next exchange. A
// script file is read at each exchange. A script that once ran out of its time
// budget is not run again in this session (the exchange goes as for any script
// error), so a looping script costs its budget once, not at every exchange.
class KSProxyScript
{
public:
    static constexpr int kFetchTimeoutMs = 10000;

    // The proxy the script at a_sAddress names for a_oUrl; false (a_oProxy
    // untouched) when there is no script, it fails, runs too long or answers
    // "DIRECT".
    static bool proxyFor(VornPrinterConfiguration& a_oConfiguration, const QString& a_sAddress, const QUrl& a_oUrl,
                         QNetworkProxy& a_oProxy);

    // Drops what the session keeps (tests).
    static void forget();
    // Tests shorten the fetch limit and the script's time budget.
    static void setFetchTimeout(int a_nMs);
    static void setBudget(int a_nMs);
};

} // namespace kestrane
