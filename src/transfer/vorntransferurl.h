#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kestrane {

// Opens web pages and local files of the transfer screens with the desktop
// services; tests put their own opener in place.
namespace VornTransferUrl {

void open(const QUrl& a_oUrl);
void setOpener(std::function<void(const QUrl&)> a_fOpener);

// "fr" when the system language is French, else "en": the two languages of
// the public web site.
QString siteLanguage(const QString& a_sLocaleName);
// An address of the public web site from a pattern whose %1 is the site.
QUrl sitePage(const QString& a_sPattern);
// The offers page of the web site, where an account is bought or raised.
void openOffers();

} // namespace VornTransferUrl
} // namespace kestrane
