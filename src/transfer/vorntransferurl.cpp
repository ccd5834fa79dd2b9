/*
 * Routes every web page or local file the transfer screens open through one replaceable opener,
 * which by default hands the address to the desktop services, and builds addresses of the public
 * web site.
 */
#include "vorntransferurl.h"

#include "vornbuildsettings.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace kestrane {
namespace VornTransferUrl {

namespace {
// A function-local static, made on the first call; setOpener replaces it for every later call to
// open.
std::function<void(const QUrl&)>& opener()
{
    static std::function<void(const QUrl&)> s_fOpener = [](const QUrl& a_oUrl) { QDesktopServices::openUrl(a_oUrl); };
    return s_fOpener;
}
} // namespace

void open(const QUrl& a_oUrl)
{
    opener()(a_oUrl);
}

void setOpener(std::function<void(const QUrl&)> a_fOpener)
{
    opener() = std::move(a_fOpener);
}

QString siteLanguage(const QString& a_sLocaleName)
{
    const QString sLanguage = a_sLocaleName.section(QLatin1Char('_'), 0, 0);
    // Only the part before the first underscore counts: "fr_CA" gives "fr", "de_DE" gives "en".
    return (sLanguage == QLatin1String("fr") || sLanguage == QLatin1String("FR")) ? QStringLiteral("fr")
                                                                                  : QStringLiteral("en");
}

QUrl sitePage(const QString& a_sPattern)
{
    return QUrl(a_sPattern.arg(QString::fromLatin1(buildsettings::kOrganisationDomain)));
}

void openOffers()
{
    open(sitePage(QCoreApplication::translate("VornTransferUrl", "https://%1/fr/offers")));
}

} // namespace VornTransferUrl
} // namespace kestrane
