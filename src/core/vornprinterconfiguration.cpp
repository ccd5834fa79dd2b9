/*
 * Implements typed reads and writes of configuration values over two sources: the per-user local
 * settings, enciphered except for the server address, and the in-memory map of the service's
 * pushed configuration. Each getter first tries the local store when the Local bit is in the
 * source mask, deciphering through localPlain. It then tries the service map through serviceValue,
 * and finally returns the caller's default. The writers here touch only the local store,
 * enciphering a text form that the matching getter parses back. Any plaintext copy is wiped once
 * it has been converted.
 */
#include "vornprinterconfiguration.h"

#include "vornbuildsettings.h"
#include "vorncryptoutil.h"
#include "vornsettingsfile.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

// Key names, and the typed readers and writers of the local settings (the
// cipher lies in vornprinterconfiguration_cipher.cpp, the service's pushed
// configuration in vornprinterconfiguration_service.cpp).

namespace kestrane {

// --- Key names ------------------------------------------------------------

const QString VornPrinterConfiguration::KEY_PKI_CONNEXION = QStringLiteral("PKIConnection");
const QString VornPrinterConfiguration::KEY_PKI_KEY_HASH_ID = QStringLiteral("PKIKeyHashID");
const QString VornPrinterConfiguration::KEY_AUTO_CONNECT = QStringLiteral("AutoConnect");
const QString VornPrinterConfiguration::KEY_LOGIN = QStringLiteral("Login");
const QString VornPrinterConfiguration::KEY_PASSWORD = QStringLiteral("Password");
const QString VornPrinterConfiguration::KEY_BASE_URL = QStringLiteral("ServerURL");
const QString VornPrinterConfiguration::KEY_LAST_OUTPUT_PATH = QStringLiteral("LastOutputPath");
const QString VornPrinterConfiguration::KEY_PRINT_TUTO = QStringLiteral("PrinterPres");
const QString VornPrinterConfiguration::KEY_TRANSFER_TUTO = QStringLiteral("TransferPres");
const QString VornPrinterConfiguration::KEY_UUID = QStringLiteral("UUID");
const QString VornPrinterConfiguration::KEY_PROXY_CONF = QStringLiteral("ProxyConf");
const QString VornPrinterConfiguration::KEY_PROXY_AUTO_LOGIN = QStringLiteral("AutoProxyLogin");
const QString VornPrinterConfiguration::KEY_PROXY_AUTO_PWD = QStringLiteral("AutoProxyPwd");
const QString VornPrinterConfiguration::KEY_PROXY_HTTP_ON = QStringLiteral("HttpProxyOn");
const QString VornPrinterConfiguration::KEY_PROXY_HTTP_HOST = QStringLiteral("HttpProxyHost");
const QString VornPrinterConfiguration::KEY_PROXY_HTTP_PORT = QStringLiteral("HttpProxyPort");
const QString VornPrinterConfiguration::KEY_PROXY_HTTP_LOGIN = QStringLiteral("HttpProxyLogin");
const QString VornPrinterConfiguration::KEY_PROXY_HTTP_PWD = QStringLiteral("HttpProxyPwd");
const QString VornPrinterConfiguration::KEY_PROXY_SOCKS_ON = QStringLiteral("SocksProxyOn");
const QString VornPrinterConfiguration::KEY_PROXY_SOCKS_HOST = QStringLiteral("SocksProxyHost");
const QString VornPrinterConfiguration::KEY_PROXY_SOCKS_PORT = QStringLiteral("SocksProxyPort");
const QString VornPrinterConfiguration::KEY_PROXY_SOCKS_LOGIN = QStringLiteral("SocksProxyLogin");
const QString VornPrinterConfiguration::KEY_PROXY_SOCKS_PWD = QStringLiteral("SocksProxyPwd");
const QString VornPrinterConfiguration::KEY_PROXY_SCRIPT_ON = QStringLiteral("ScriptProxyOn");
const QString VornPrinterConfiguration::KEY_PROXY_SCRIPT_ADDR = QStringLiteral("ScriptProxyAddress");
const QString VornPrinterConfiguration::KEY_PROXY_SCRIPT_LOGIN = QStringLiteral("ScriptProxyLogin");
const QString VornPrinterConfiguration::KEY_PROXY_SCRIPT_PWD = QStringLiteral("ScriptProxyPwd");

// Group names are plain char pointers, matching the const char* taken by hasConfigurationGroup.
const char* const VornPrinterConfiguration::KEY_OPTIONS_OBJECT = "Options";
const char* const VornPrinterConfiguration::KEY_WATERMARK_OBJECT = "Watermark";
const char* const VornPrinterConfiguration::KEY_PRINTTEXT_OBJECT = "TextPrint";
const char* const VornPrinterConfiguration::KEY_INFOFILTER_OBJECT = "InfoFilter";
const char* const VornPrinterConfiguration::KEY_INFORMATION_OBJECT = "Informations";

// Each key of the service's configuration begins with the name of its group and an underscore,
// e.g. "Options" and "DocumentQuality" give "Options_DocumentQuality".
const QString VornPrinterConfiguration::KEY_DOCUMENT_QUALITY = QStringLiteral("Options_DocumentQuality");
const QString VornPrinterConfiguration::KEY_COVER_TYPE = QStringLiteral("Options_CoverType");
const QString VornPrinterConfiguration::KEY_COVER_PATH = QStringLiteral("Options_CoverPath");
const QString VornPrinterConfiguration::KEY_DOWNLOADABLE_DEFAULT = QStringLiteral("Options_DownloadableDefault");
const QString VornPrinterConfiguration::KEY_PRINTABLE_DEFAULT = QStringLiteral("Options_PrintableDefault");
const QString VornPrinterConfiguration::KEY_TRACKING_DEFAULT = QStringLiteral("Options_TrackingDefault");
const QString VornPrinterConfiguration::KEY_FORBID_DEFAULT = QStringLiteral("Options_ForbidDefault");
const QString VornPrinterConfiguration::KEY_DOWNLOADABLE_EDITABLE = QStringLiteral("Options_DownloadableEditable");
const QString VornPrinterConfiguration::KEY_PRINTABLE_EDITABLE = QStringLiteral("Options_PrintableEditable");
const QString VornPrinterConfiguration::KEY_PERIOD_EDITABLE = QStringLiteral("Options_PeriodEditable");
const QString VornPrinterConfiguration::KEY_TRACKING_EDITABLE = QStringLiteral("Options_TrackingEditable");
const QString VornPrinterConfiguration::KEY_FORBID_EDITABLE = QStringLiteral("Options_ForbidEditable");
const QString VornPrinterConfiguration::KEY_PERIOD_ACCESS = QStringLiteral("Options_Period_Access");
const QString VornPrinterConfiguration::KEY_PRINT_ACCESS = QStringLiteral("Options_Printable_Access");
const QString VornPrinterConfiguration::KEY_DOWNLOAD_ACCESS = QStringLiteral("Options_Downloadable_Access");
const QString VornPrinterConfiguration::KEY_PERIOD_DURATION = QStringLiteral("Options_PeriodDuration");
const QString VornPrinterConfiguration::KEY_DOCKEYWORDS = QStringLiteral("Options_DocumentKeyWords");
const QString VornPrinterConfiguration::KEY_PROTECTION_PASS = QStringLiteral("Options_AllowPassProtection");
const QString VornPrinterConfiguration::KEY_PROTECTION_LINK = QStringLiteral("Options_AllowLinkProtection");
const QString VornPrinterConfiguration::KEY_PROTECTION_LINK_EXP = QStringLiteral("Options_LinkProtectionExpireDelay");
const QString VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD = QStringLiteral("Options_ForceVornPassword");
// The 64-bit and 32-bit forms of the size limits are separate keys: "Options_MaxFileSize64" and
// "Options_MaxFileSize" name different entries.
const QString VornPrinterConfiguration::KEY_MAX_FILE_SIZE = QStringLiteral("Options_MaxFileSize64");
const QString VornPrinterConfiguration::KEY_MAX_UPLOAD_SIZE = QStringLiteral("Options_MaxUploadSize64");
const QString VornPrinterConfiguration::KEY_MAX_FILE_SIZE32 = QStringLiteral("Options_MaxFileSize");
const QString VornPrinterConfiguration::KEY_MAX_UPLOAD_SIZE32 = QStringLiteral("Options_MaxUploadSize");
const QString VornPrinterConfiguration::KEY_IS_FREE_ACCOUNT = QStringLiteral("Options_IsFreeAccount");
const QString VornPrinterConfiguration::KEY_WATERMARK_TEXT = QStringLiteral("Watermark_Text");
const QString VornPrinterConfiguration::KEY_WATERMARK_TEXTFONT = QStringLiteral("Watermark_Font");
const QString VornPrinterConfiguration::KEY_WATERMARK_TEXTCOLOR = QStringLiteral("Watermark_TextColor");
const QString VornPrinterConfiguration::KEY_WATERMARK_IMAGE = QStringLiteral("Watermark_Image");
const QString VornPrinterConfiguration::KEY_WATERMARK_IMAGEFORMAT = QStringLiteral("Watermark_ImageFormat");
const QString VornPrinterConfiguration::KEY_WATERMARK_TEXTSIZE = QStringLiteral("Watermark_TextSize");
const QString VornPrinterConfiguration::KEY_WATERMARK_TEXTSTYLE = QStringLiteral("Watermark_TextStyle");
const QString VornPrinterConfiguration::KEY_WATERMARK_DISPOSITION = QStringLiteral("Watermark_Disposition");
const QString VornPrinterConfiguration::KEY_WATERMARK_POSITION = QStringLiteral("Watermark_Position");
const QString VornPrinterConfiguration::KEY_WATERMARK_MARGIN = QStringLiteral("Watermark_Margin");
const QString VornPrinterConfiguration::KEY_WATERMARK_STRETCH = QStringLiteral("Watermark_Stretch");
const QString VornPrinterConfiguration::KEY_WATERMARK_REPEAT = QStringLiteral("Watermark_Repeat");
const QString VornPrinterConfiguration::KEY_WATERMARK_OPACITY = QStringLiteral("Watermark_Opacity");
const QString VornPrinterConfiguration::KEY_WATERMARK_OVERRIDE = QStringLiteral("Watermark_UserCanOverride");
const QString VornPrinterConfiguration::KEY_WATERMARK_ACCESS = QStringLiteral("Watermark_Access");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXT = QStringLiteral("TextPrint_Text");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXTUSER = QStringLiteral("TextPrint_TextUser");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXTDATE = QStringLiteral("TextPrint_TextDate");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXTCOMPANY = QStringLiteral("TextPrint_TextCompany");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_COLOR = QStringLiteral("TextPrint_Color");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_BACKCOLOR = QStringLiteral("TextPrint_BackColor");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_FONT = QStringLiteral("TextPrint_Font");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_MARGIN = QStringLiteral("TextPrint_Margin");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_PAGEMARGIN = QStringLiteral("TextPrint_PageMargin");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_POSITION = QStringLiteral("TextPrint_Position");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_ALIGN = QStringLiteral("TextPrint_Align");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXTSIZE = QStringLiteral("TextPrint_Size");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_TEXTSTYLE = QStringLiteral("TextPrint_Style");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_OVERRIDE = QStringLiteral("TextPrint_UserCanOverride");
const QString VornPrinterConfiguration::KEY_PRINTTEXT_ACCESS = QStringLiteral("TextPrint_Access");
const QString VornPrinterConfiguration::KEY_INFOFILTER_MODEL = QStringLiteral("InfoFilter_Model");
const QString VornPrinterConfiguration::KEY_INFOFILTER_DATAS = QStringLiteral("InfoFilter_Datas");
const QString VornPrinterConfiguration::KEY_INFOFILTER_TEXTCOLOR = QStringLiteral("InfoFilter_TextColor");
const QString VornPrinterConfiguration::KEY_INFOFILTER_BACKCOLOR = QStringLiteral("InfoFilter_BackColor");
const QString VornPrinterConfiguration::KEY_INFOFILTER_OVERRIDE = QStringLiteral("InfoFilter_UserCanOverride");
const QString VornPrinterConfiguration::KEY_INFOFILTER_ACCESS = QStringLiteral("InfoFilter_Access");
const QString VornPrinterConfiguration::KEY_INFO_DEFAULT_TEAM = QStringLiteral("Informations_IsDefaultTeam");

// Both values are taken as Latin-1 text from constants fixed at build time.
const QString VornPrinterConfiguration::API_BASE_URL = QString::fromLatin1(buildsettings::kDefaultServerUrl);
const QString VornPrinterConfiguration::MASTER_PUBLIC_KEY = QString::fromLatin1(buildsettings::kMasterPublicKey);

namespace {

// The leading decimal integer of a text: blanks skipped, optional sign, digits
// up to the first other character; 0 when there is none. Saturates on overflow.
qint64 leadingInteger(const QByteArray& a_oText)
{
    errno = 0;
    // constData is always NUL-terminated for a QByteArray, so strtoll stops at the end of the text
    // at the latest. For example, " -7x" gives -7, "abc" gives 0, and a run of digits too large
    // for long long gives LLONG_MAX.
    const long long nValue = std::strtoll(a_oText.constData(), nullptr, 10);
    return static_cast<qint64>(nValue);
}

int clampToInt(qint64 a_nValue)
{
    // Narrows a 64-bit value to int by saturation instead of truncation, e.g. 3000000000 becomes
    // 2147483647 and -3000000000 becomes -2147483648.
    if (a_nValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (a_nValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(a_nValue);
}

} // namespace

// --- Object ---------------------------------------------------------------

VornPrinterConfiguration::VornPrinterConfiguration(QObject* a_pParent) : QObject(a_pParent) {}

VornPrinterConfiguration::~VornPrinterConfiguration() = default;

bool VornPrinterConfiguration::localPlain(const QString& a_sKey, QByteArray& a_oPlain)
{
    // A VornSettings is built per call, so every read consults the settings as they stand at that
    // moment.
    const VornSettings oSettings;
    if (!oSettings.contains(a_sKey))
        return false;
    // The stored form is kept as Latin-1 text, the same form the writers produce with
    // QString::fromLatin1, so toLatin1 recovers the original bytes.
    const QByteArray oStored = oSettings.value(a_sKey).toString().toLatin1();
    char* pPlain = nullptr;
    if (!uncryptFromRegistry(oStored.constData(), &pPlain))
        return false;
    // The length comes from strlen, so a plaintext holding a NUL byte is cut at that byte. The
    // heap copy is wiped before delete[]; wiping the returned a_oPlain is left to the caller, and
    // every getter here does it.
    const size_t nLength = std::strlen(pPlain);
    a_oPlain = QByteArray(pPlain, static_cast<int>(nLength));
    VornCryptoUtil::wipe(pPlain, nLength);
    delete[] pPlain;
    return true;
}

bool VornPrinterConfiguration::serviceValue(const QString& a_sKey, int a_nSources, QVariant& a_oValue) const
{
    // A mask without the Service bit (Local alone) never reads the map.
    if (!(a_nSources & Service))
        return false;
    const auto oEntry = m_mServerConfiguration.constFind(a_sKey);
    if (oEntry == m_mServerConfiguration.constEnd())
        return false;
    // The QVariant is handed back as stored; conversion to the wanted type is left to each typed
    // getter.
    a_oValue = oEntry.value();
    return true;
}

bool VornPrinterConfiguration::hasValue(const QString& a_sKey, int a_nSources) const
{
    // Local presence only means the key exists, not that it deciphers. hasValue can therefore
    // return true while valueB, valueI, valueL or valueS fall through to the service map or the
    // default.
    if ((a_nSources & Local) && VornSettings().contains(a_sKey))
        return true;
    return (a_nSources & Service) && m_mServerConfiguration.contains(a_sKey);
}

bool VornPrinterConfiguration::valueB(const QString& a_sKey, bool a_bDefault, int a_nSources) const
{
    QByteArray oPlain;
    // A local value that is present and deciphers wins outright, even over a service value under
    // Both. An undecipherable one is treated as absent and the lookup goes on to the service.
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        // Only the exact bytes "true" give true; "false", "True", "1" or any other text give false
        // without falling back. With Both, a local "false" and a service true, the result is
        // false.
        const bool bValue = oPlain == "true";
        VornCryptoUtil::wipe(oPlain);
        return bValue;
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toBool();
    return a_bDefault;
}

int VornPrinterConfiguration::valueI(const QString& a_sKey, int a_nDefault, int a_nSources) const
{
    QByteArray oPlain;
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        // The local text is parsed by leadingInteger and saturated to int, e.g. "99999999999"
        // becomes 2147483647 and "12abc" becomes 12.
        const int nValue = clampToInt(leadingInteger(oPlain));
        VornCryptoUtil::wipe(oPlain);
        return nValue;
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toInt();
    return a_nDefault;
}

qint64 VornPrinterConfiguration::valueL(const QString& a_sKey, qint64 a_nDefault, int a_nSources) const
{
    QByteArray oPlain;
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        // No clamping is needed here, since leadingInteger already saturates at the qint64 range.
        const qint64 nValue = leadingInteger(oPlain);
        VornCryptoUtil::wipe(oPlain);
        return nValue;
    }
    QVariant oValue;
    // The service value goes through QString::toLongLong, which yields 0 for any text that is not
    // wholly a number. The two sources thus differ: "12abc" gives 12 locally but 0 from the
    // service.
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toString().toLongLong();
    return a_nDefault;
}

QString VornPrinterConfiguration::valueS(const QString& a_sKey, const QString& a_sDefault, int a_nSources) const
{
    if (a_nSources & Local) {
        // The server address is the one key kept in clear, so it is read straight from the
        // settings. When it is absent locally the lookup still goes on to the service map.
        if (a_sKey == KEY_BASE_URL) {
            const VornSettings oSettings;
            if (oSettings.contains(a_sKey))
                return oSettings.value(a_sKey).toString();
        } else {
            QByteArray oPlain;
            if (localPlain(a_sKey, oPlain)) {
                // Local text is read as UTF-8, the encoding setValue(QString) enciphers.
                const QString sValue = QString::fromUtf8(oPlain);
                VornCryptoUtil::wipe(oPlain);
                return sValue;
            }
        }
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toString();
    return a_sDefault;
}

// The source mask is ignored here: only the local settings are consulted, and KEY_BASE_URL is
// deciphered like any other key.
char* VornPrinterConfiguration::valueSSecure(const QString& a_sKey) const
{
    const VornSettings oSettings;
    if (oSettings.contains(a_sKey)) {
        const QByteArray oStored = oSettings.value(a_sKey).toString().toLatin1();
        char* pPlain = nullptr;
        // The deciphered buffer is handed to the caller unchanged and unwiped, so the caller owns
        // it from here.
        if (uncryptFromRegistry(oStored.constData(), &pPlain))
            return pPlain;
    }
    // The fallback is a one-byte empty string, so the caller always gets a buffer to wipe and
    // release with delete[], never a null pointer.
    return new char[1]{0};
}

bool VornPrinterConfiguration::valueBFromServerConfiguration(const QString& a_sKey, bool& a_bOut) const
{
    QVariant oValue;
    // On false, a_bOut is left untouched, so a caller can preset it as its default. The same holds
    // for the int and string variants below.
    if (!serviceValue(a_sKey, Service, oValue))
        return false;
    a_bOut = oValue.toBool();
    return true;
}

bool VornPrinterConfiguration::valueIFromServerConfiguration(const QString& a_sKey, int& a_nOut) const
{
    QVariant oValue;
    if (!serviceValue(a_sKey, Service, oValue))
        return false;
    // QVariant::toInt gives 0 for an unconvertible value, yet the method still returns true.
    a_nOut = oValue.toInt();
    return true;
}

bool VornPrinterConfiguration::valueSFromServerConfiguration(const QString& a_sKey, QString& a_sOut) const
{
    QVariant oValue;
    if (!serviceValue(a_sKey, Service, oValue))
        return false;
    a_sOut = oValue.toString();
    return true;
}

QString VornPrinterConfiguration::filterDocumentName(const QString& a_sName) const
{
    QString sName = a_sName;
    // Each filter is a regular expression, applied in list order to the result of the previous
    // one, and every match is removed. For example, "^Draft_" then "\\.pdf$" turn
    // "Draft_Report.pdf" into "Report".
    for (const QString& sFilter : m_lFilenameFilters) {
        // The patterns are compiled again on every call.
        const QRegularExpression oFilter(sFilter);
        // An invalid pattern is skipped rather than applied or reported.
        if (oFilter.isValid())
            sName.remove(oFilter);
    }
    return sName;
}

// --- Writers --------------------------------------------------------------

void VornPrinterConfiguration::setValue(const QString& a_sKey, bool a_bValue)
{
    // The text stored is "true" or "false", the form valueB tests for.
    QByteArray oStored;
    // When encipherment fails nothing is written, and any earlier stored value stays in place.
    if (!cryptForRegistry(a_bValue ? "true" : "false", oStored))
        return;
    VornSettings().setValue(a_sKey, QString::fromLatin1(oStored));
}

void VornPrinterConfiguration::setValue(const QString& a_sKey, int a_nValue)
{
    QByteArray oStored;
    // The int is stored as its decimal text, e.g. -5 as "-5", which valueI and valueL parse back
    // with leadingInteger.
    if (!cryptForRegistry(QByteArray::number(a_nValue).constData(), oStored))
        return;
    VornSettings().setValue(a_sKey, QString::fromLatin1(oStored));
}

void VornPrinterConfiguration::setValue(const QString& a_sKey, const QString& a_sValue)
{
    // The server address is written in clear, matching the clear read in valueS.
    if (a_sKey == KEY_BASE_URL) {
        VornSettings().setValue(a_sKey, a_sValue);
    } else {
        // The UTF-8 copy is wiped whether or not encipherment succeeded. On failure the key keeps
        // its earlier stored value.
        QByteArray oPlain = a_sValue.toUtf8();
        QByteArray oStored;
        if (cryptForRegistry(oPlain.constData(), oStored))
            VornSettings().setValue(a_sKey, QString::fromLatin1(oStored));
        VornCryptoUtil::wipe(oPlain);
    }
}

// a_sValue must be NUL-terminated, and it stays owned by the caller, which must also wipe it.
// Nothing here copies or clears it.
void VornPrinterConfiguration::setValueSecure(const QString& a_sKey, const char* a_sValue)
{
    QByteArray oStored;
    if (cryptForRegistry(a_sValue, oStored))
        VornSettings().setValue(a_sKey, QString::fromLatin1(oStored));
}

void VornPrinterConfiguration::remove(const QString& a_sKey)
{
    // Only the local entry is removed; a value of the same key in the service map stays, so a read
    // with Both can still return it.
    VornSettings().remove(a_sKey);
}

} // namespace kestrane
