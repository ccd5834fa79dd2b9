// The offer of an application update, and what is made of it before
// anything is fetched: the version compared, the address checked and the
// file name drawn from it.
#include "signin/ksfiledownloader.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_checkappupdate.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer))
        return 0;
    QString sVersion;
    QString sUrl;
    QString sText;
    if (!VornServices_CheckAppUpdate::readOffer(oAnswer, sVersion, sUrl, sText))
        return 0;
    KSFileDownloader::isNewerVersion(sVersion, QStringLiteral("2.2.9"));
    const QUrl oUrl(sUrl);
    KSFileDownloader::isAllowedUrl(oUrl);
    const QString sName = KSFileDownloader::safeFileName(oUrl);
    // The name never leaves the download's own folder.
    if (sName.isEmpty() || sName.startsWith(QLatin1Char('.')) || sName.contains(QLatin1Char('/')) || sName.size() > 200)
        __builtin_trap();
    return 0;
}
