/*
 * Keeps the printer's settings in two layers: values saved locally through QSettings, each
 * ciphered with AES-GCM under a key held in the Secret Service, and an in-memory map of values the
 * service sent in a JSON answer. Readers take a bitmask of sources and try Local first, then
 * Service, then the caller's default. The server URL is the one key both written and read in
 * clear. obtainKey fetches or creates the settings key once per process under a mutex and hands
 * out copies, which cryptForRegistry and uncryptFromRegistry use. loadServerConfiguration must run
 * before the service lookups return anything; it also gathers group names, filename filters and
 * profiles.
 */
#include "vornprinterconfiguration.h"

#include "vornbuildsettings.h"
#include "vornkeystore.h"
#include "vornsettingsfile.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>

#include <cryptopp/aes.h>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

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

// Group names as they appear under "configuration" in the service's answer.
// loadServerConfigurationNode joins each group name and member name with an underscore to form the
// flat keys below; for example, member DocumentQuality of Options becomes Options_DocumentQuality.
const char* const VornPrinterConfiguration::KEY_OPTIONS_OBJECT = "Options";
const char* const VornPrinterConfiguration::KEY_WATERMARK_OBJECT = "Watermark";
const char* const VornPrinterConfiguration::KEY_PRINTTEXT_OBJECT = "TextPrint";
const char* const VornPrinterConfiguration::KEY_INFOFILTER_OBJECT = "InfoFilter";
const char* const VornPrinterConfiguration::KEY_INFORMATION_OBJECT = "Informations";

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
// The 64-bit limits. When the answer carries only the 32-bit keys below, deriveSize64 copies their
// values in under these names.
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

// Built-in defaults taken from the build settings and read as Latin-1.
const QString VornPrinterConfiguration::API_BASE_URL = QString::fromLatin1(buildsettings::kDefaultServerUrl);
const QString VornPrinterConfiguration::MASTER_PUBLIC_KEY = QString::fromLatin1(buildsettings::kMasterPublicKey);

// --- The settings key -----------------------------------------------------

namespace {

// Service and account names under which the settings key is kept in the Secret Service.
constexpr const char* kKeyService = "VornFilesPrinter";
constexpr const char* kKeyAccount = "VornFiles";
// A freshly made key is 32 bytes; an existing item may decode to 16, 24 or 32 bytes.
constexpr size_t kKeySize = 32;
// A stored value, before Base64, is a 12-byte IV, then 16 random bytes of associated data, then
// the ciphertext, then the 16-byte GCM tag.
constexpr size_t kIvSize = 12;
constexpr size_t kAadSize = 16;
constexpr size_t kTagSize = 16;

QMutex g_oKeyMutex;
// Empty until obtainKey first succeeds; after that it is only copied out.
CryptoPP::SecByteBlock g_oKeyChainKey; // guarded by g_oKeyMutex until filled

// These are the only key lengths AES accepts.
bool validAesKeyLength(size_t a_nLength)
{
    return a_nLength == 16 || a_nLength == 24 || a_nLength == 32;
}

// Fills the settings key from the Secret Service on first need, creating the
// item when there is none. Returns a copy so that callers never race on it.
bool obtainKey(CryptoPP::SecByteBlock& a_oKey)
{
    // The whole lookup runs under the lock. Two first callers therefore cannot both find no item
    // and each add a different key.
    QMutexLocker oLock(&g_oKeyMutex);
    if (g_oKeyChainKey.empty()) {
        CryptoPP::SecByteBlock oStored;
        switch (VornKeyStore::find(kKeyService, kKeyAccount, oStored)) {
        case VornKeyStore::Lookup::Found: {
            CryptoPP::SecByteBlock oDecoded;
            try {
                CryptoPP::Base64Decoder oDecoder;
                oDecoder.Put(oStored.BytePtr(), oStored.size());
                oDecoder.MessageEnd();
                // CleanNew sizes the buffer to exactly the bytes the decoder produced and zeroes
                // it first.
                oDecoded.CleanNew(static_cast<size_t>(oDecoder.MaxRetrievable()));
                oDecoder.Get(oDecoded.BytePtr(), oDecoded.size());
            } catch (const CryptoPP::Exception&) {
                return false;
            }
            // An item that holds no usable key is left alone: replacing it would
            // make every stored value unreadable for good.
            if (!validAesKeyLength(oDecoded.size()))
                return false;
            g_oKeyChainKey = oDecoded;
            break;
        }
        case VornKeyStore::Lookup::NotFound: {
            // No item exists yet, so a random 32-byte key is made and stored Base64-encoded. The
            // key is cached only after the add succeeds, so a failed add never leaves a key in use
            // that the next run could not find.
            CryptoPP::SecByteBlock oKey(kKeySize);
            CryptoPP::SecByteBlock oText;
            try {
                CryptoPP::AutoSeededRandomPool oRandom;
                oRandom.GenerateBlock(oKey.BytePtr(), oKey.size());
                // The encoder inserts line breaks every 72 characters; 32 bytes encode to 44
                // characters, so the key fits on one line.
                CryptoPP::Base64Encoder oEncoder(nullptr, true, 72);
                oEncoder.Put(oKey.BytePtr(), oKey.size());
                oEncoder.MessageEnd();
                oText.CleanNew(static_cast<size_t>(oEncoder.MaxRetrievable()));
                oEncoder.Get(oText.BytePtr(), oText.size());
            } catch (const CryptoPP::Exception&) {
                return false;
            }
            if (!VornKeyStore::add(kKeyService, kKeyAccount, oText))
                return false;
            g_oKeyChainKey = oKey;
            break;
        }
        case VornKeyStore::Lookup::Unavailable:
            // No Secret Service, or it refused us: never overwrite an item we
            // could not read; the settings simply cannot be used this time.
            return false;
        }
    }
    // The caller gets a copy, and its SecByteBlock wipes the bytes when it is destroyed.
    a_oKey = g_oKeyChainKey;
    return true;
}

// The leading decimal integer of a text: blanks skipped, optional sign, digits
// up to the first other character; 0 when there is none. Saturates on overflow.
qint64 leadingInteger(const QByteArray& a_oText)
{
    // strtoll stops at the first character that is not a digit. "42abc" gives 42, "abc" gives 0,
    // and out-of-range text gives LLONG_MAX or LLONG_MIN.
    errno = 0;
    const long long nValue = std::strtoll(a_oText.constData(), nullptr, 10);
    return static_cast<qint64>(nValue);
}

// valueI uses this so that a stored 5000000000 comes back as 2147483647 and does not wrap.
int clampToInt(qint64 a_nValue)
{
    if (a_nValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (a_nValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(a_nValue);
}

// RapidJSON strings carry an explicit length and may contain NUL bytes. The text is cut at the
// first NUL, so "ab\0cd" with length 5 yields "ab".
QString utf8UpToNul(const char* a_sText, rapidjson::SizeType a_nLength)
{
    const void* pNul = std::memchr(a_sText, 0, a_nLength);
    const int nLength = pNul ? static_cast<int>(static_cast<const char*>(pNul) - a_sText) : static_cast<int>(a_nLength);
    return QString::fromUtf8(a_sText, nLength);
}

// Overwrites every byte with '0' before clearing. Each reader calls this on a decrypted value once
// it has been converted.
void wipe(QByteArray& a_oBytes)
{
    a_oBytes.fill('0');
    a_oBytes.clear();
}

} // namespace

// --- Ciphering ------------------------------------------------------------

bool VornPrinterConfiguration::cryptForRegistry(const char* a_sPlain, QByteArray& a_oOut)
{
    // Fails, leaving a_oOut untouched, when the text is null or no settings key can be had.
    CryptoPP::SecByteBlock oKey;
    if (!a_sPlain || !obtainKey(oKey))
        return false;
    try {
        // A fresh random IV per value means saving the same text twice gives different stored
        // strings. The random associated data is stored beside it and must come back unchanged for
        // the tag to verify.
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::SecByteBlock oAad(kAadSize);
        CryptoPP::SecByteBlock oIv(kIvSize);
        oRandom.GenerateBlock(oAad.BytePtr(), oAad.size());
        oRandom.GenerateBlock(oIv.BytePtr(), oIv.size());

        const size_t nPlain = std::strlen(a_sPlain);
        CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
        oCipher.SetKeyWithIV(oKey.BytePtr(), oKey.size(), oIv.BytePtr(), oIv.size());
        // Ciphertext and tag share one buffer: the first nPlain bytes hold the ciphertext and the
        // last 16 hold the tag, the same order uncryptFromRegistry splits.
        CryptoPP::SecByteBlock oSealed(nPlain + kTagSize);
        oCipher.EncryptAndAuthenticate(oSealed.BytePtr(), oSealed.BytePtr() + nPlain, kTagSize, oIv.BytePtr(),
                                       static_cast<int>(oIv.size()), oAad.BytePtr(), oAad.size(),
                                       reinterpret_cast<const CryptoPP::byte*>(a_sPlain), nPlain);

        // The stored form is Base64 of IV, associated data, ciphertext and tag, in that order. For
        // example, the 5-byte "false" gives 12+16+5+16 = 49 bytes before encoding.
        std::string sStored;
        CryptoPP::Base64Encoder oEncoder(new CryptoPP::StringSink(sStored), true, 72);
        oEncoder.Put(oIv.BytePtr(), oIv.size());
        oEncoder.Put(oAad.BytePtr(), oAad.size());
        oEncoder.Put(oSealed.BytePtr(), oSealed.size());
        oEncoder.MessageEnd();
        a_oOut = QByteArray::fromStdString(sStored);
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    return true;
}

// True only when a settings key is available or could be created. The first call may create the
// Secret Service item as a side effect.
bool VornPrinterConfiguration::canKeepSettings()
{
    CryptoPP::SecByteBlock oKey;
    return obtainKey(oKey);
}

// On success, *a_ppOut owns a new[] buffer holding the plaintext plus a closing NUL, which the
// caller must release with delete[]. On any failure *a_ppOut keeps its earlier value.
bool VornPrinterConfiguration::uncryptFromRegistry(const char* a_sStored, char** a_ppOut)
{
    CryptoPP::SecByteBlock oKey;
    if (!a_sStored || !a_ppOut || !obtainKey(oKey))
        return false;
    try {
        CryptoPP::Base64Decoder oDecoder;
        oDecoder.Put(reinterpret_cast<const CryptoPP::byte*>(a_sStored), std::strlen(a_sStored));
        oDecoder.MessageEnd();
        CryptoPP::SecByteBlock oBytes(static_cast<size_t>(oDecoder.MaxRetrievable()));
        oDecoder.Get(oBytes.BytePtr(), oBytes.size());
        // Anything shorter than IV, associated data and tag together (44 bytes) cannot have been
        // written by cryptForRegistry.
        if (oBytes.size() < kIvSize + kAadSize + kTagSize)
            return false;

        const CryptoPP::byte* pIv = oBytes.BytePtr();
        const CryptoPP::byte* pAad = pIv + kIvSize;
        const CryptoPP::byte* pCipher = pAad + kAadSize;
        // Worked split for 49 decoded bytes: the IV starts at 0, the associated data at 12, 5
        // ciphertext bytes at 28, and the tag at 33.
        const size_t nCipher = oBytes.size() - kIvSize - kAadSize - kTagSize;
        const CryptoPP::byte* pTag = pCipher + nCipher;

        CryptoPP::GCM<CryptoPP::AES>::Decryption oCipher;
        oCipher.SetKeyWithIV(oKey.BytePtr(), oKey.size(), pIv, kIvSize);
        // One extra byte so that the plaintext can be NUL-terminated for callers that treat it as
        // a C string.
        CryptoPP::SecByteBlock oPlain(nCipher + 1);
        // Returns false when the tag does not match, for example for a value ciphered under
        // another key or edited by hand. Nothing is handed out in that case.
        if (!oCipher.DecryptAndVerify(oPlain.BytePtr(), pTag, kTagSize, pIv, static_cast<int>(kIvSize), pAad,
                                      kAadSize, pCipher, nCipher))
            return false;
        oPlain[nCipher] = 0;
        char* pOut = new char[nCipher + 1];
        std::memcpy(pOut, oPlain.BytePtr(), nCipher + 1);
        *a_ppOut = pOut;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    return true;
}

// --- Object ---------------------------------------------------------------

VornPrinterConfiguration::VornPrinterConfiguration(QObject* a_pParent) : QObject(a_pParent) {}

VornPrinterConfiguration::~VornPrinterConfiguration() = default;

// Deciphers the local value of a key into a_oPlain. Returns false when the key is absent or cannot
// be deciphered, and readers then fall through to the service value. The temporary C buffer is
// overwritten before it is freed.
bool VornPrinterConfiguration::localPlain(const QString& a_sKey, QByteArray& a_oPlain)
{
    const QSettings oSettings;
    if (!oSettings.contains(a_sKey))
        return false;
    // Stored values are Base64 text, so converting to Latin-1 keeps them byte for byte.
    const QByteArray oStored = oSettings.value(a_sKey).toString().toLatin1();
    char* pPlain = nullptr;
    if (!uncryptFromRegistry(oStored.constData(), &pPlain))
        return false;
    const size_t nLength = std::strlen(pPlain);
    a_oPlain = QByteArray(pPlain, static_cast<int>(nLength));
    std::memset(pPlain, '0', nLength);
    delete[] pPlain;
    return true;
}

// Looks only at the service map, and only when the source mask includes Service.
bool VornPrinterConfiguration::serviceValue(const QString& a_sKey, int a_nSources, QVariant& a_oValue) const
{
    if (!(a_nSources & Service))
        return false;
    const auto oEntry = m_mServerConfiguration.constFind(a_sKey);
    if (oEntry == m_mServerConfiguration.constEnd())
        return false;
    a_oValue = oEntry.value();
    return true;
}

// Checks presence only: a local entry counts even when it could not be deciphered.
bool VornPrinterConfiguration::hasValue(const QString& a_sKey, int a_nSources) const
{
    if ((a_nSources & Local) && QSettings().contains(a_sKey))
        return true;
    return (a_nSources & Service) && m_mServerConfiguration.contains(a_sKey);
}

// When both sources are asked for, Local wins. A local value is true only when its text is exactly
// "true", which is how setValue(bool) writes it.
bool VornPrinterConfiguration::valueB(const QString& a_sKey, bool a_bDefault, int a_nSources) const
{
    QByteArray oPlain;
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        const bool bValue = oPlain == "true";
        wipe(oPlain);
        return bValue;
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toBool();
    return a_bDefault;
}

// A local "12px" gives 12 through leadingInteger. A service value goes through QVariant::toInt,
// which gives 0 for text that is not a whole number.
int VornPrinterConfiguration::valueI(const QString& a_sKey, int a_nDefault, int a_nSources) const
{
    QByteArray oPlain;
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        const int nValue = clampToInt(leadingInteger(oPlain));
        wipe(oPlain);
        return nValue;
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toInt();
    return a_nDefault;
}

// Service values are converted as text because deriveSize64 stores the derived 64-bit sizes as
// strings.
qint64 VornPrinterConfiguration::valueL(const QString& a_sKey, qint64 a_nDefault, int a_nSources) const
{
    QByteArray oPlain;
    if ((a_nSources & Local) && localPlain(a_sKey, oPlain)) {
        const qint64 nValue = leadingInteger(oPlain);
        wipe(oPlain);
        return nValue;
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toString().toLongLong();
    return a_nDefault;
}

QString VornPrinterConfiguration::valueS(const QString& a_sKey, const QString& a_sDefault, int a_nSources) const
{
    if (a_nSources & Local) {
        // The server URL is stored in clear by setValue(QString), so it is read back without
        // deciphering.
        if (a_sKey == KEY_BASE_URL) {
            const QSettings oSettings;
            if (oSettings.contains(a_sKey))
                return oSettings.value(a_sKey).toString();
        } else {
            QByteArray oPlain;
            if (localPlain(a_sKey, oPlain)) {
                const QString sValue = QString::fromUtf8(oPlain);
                wipe(oPlain);
                return sValue;
            }
        }
    }
    QVariant oValue;
    if (serviceValue(a_sKey, a_nSources, oValue))
        return oValue.toString();
    return a_sDefault;
}

// Reads only the local ciphered value and never the service map. It always returns a new[] buffer
// that the caller must delete[]: the plaintext, or an empty string when the key is missing or
// fails to decipher. Callers cannot tell those two cases apart.
char* VornPrinterConfiguration::valueSSecure(const QString& a_sKey) const
{
    const QSettings oSettings;
    if (oSettings.contains(a_sKey)) {
        const QByteArray oStored = oSettings.value(a_sKey).toString().toLatin1();
        char* pPlain = nullptr;
        if (uncryptFromRegistry(oStored.constData(), &pPlain))
            return pPlain;
    }
    return new char[1]{0};
}

// Reads only the service map. a_bOut is left untouched when the key is absent, so whatever the
// caller put there acts as the default; the int and string variants below behave the same way.
bool VornPrinterConfiguration::valueBFromServerConfiguration(const QString& a_sKey, bool& a_bOut) const
{
    QVariant oValue;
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

// Applies each filename filter from the service in turn and removes every match; a pattern that
// does not compile is skipped. For example, the filter "\\.pdf$" turns "report.pdf" into "report".
QString VornPrinterConfiguration::filterDocumentName(const QString& a_sName) const
{
    QString sName = a_sName;
    for (const QString& sFilter : m_lFilenameFilters) {
        const QRegularExpression oFilter(sFilter);
        if (oFilter.isValid())
            sName.remove(oFilter);
    }
    return sName;
}

// --- Writers --------------------------------------------------------------

void VornPrinterConfiguration::setValue(const QString& a_sKey, bool a_bValue)
{
    // Nothing is written when ciphering fails, so any earlier value stays in place.
    QByteArray oStored;
    if (!cryptForRegistry(a_bValue ? "true" : "false", oStored))
        return;
    VornSettingsFile::keepPrivate();
    QSettings oSettings;
    oSettings.setValue(a_sKey, QString::fromLatin1(oStored));
    // sync writes to storage immediately and does not wait for QSettings' deferred write.
    oSettings.sync();
}

void VornPrinterConfiguration::setValue(const QString& a_sKey, int a_nValue)
{
    QByteArray oStored;
    if (!cryptForRegistry(QByteArray::number(a_nValue).constData(), oStored))
        return;
    VornSettingsFile::keepPrivate();
    QSettings oSettings;
    oSettings.setValue(a_sKey, QString::fromLatin1(oStored));
    oSettings.sync();
}

// The base URL is stored in clear; every other string is ciphered as UTF-8. When ciphering fails
// the key keeps its old value, though sync still runs.
void VornPrinterConfiguration::setValue(const QString& a_sKey, const QString& a_sValue)
{
    VornSettingsFile::keepPrivate();
    QSettings oSettings;
    if (a_sKey == KEY_BASE_URL) {
        oSettings.setValue(a_sKey, a_sValue);
    } else {
        QByteArray oPlain = a_sValue.toUtf8();
        QByteArray oStored;
        if (cryptForRegistry(oPlain.constData(), oStored))
            oSettings.setValue(a_sKey, QString::fromLatin1(oStored));
        wipe(oPlain);
    }
    oSettings.sync();
}

// Takes a C string so the caller need not hold the secret in a QString. A null value makes
// cryptForRegistry fail, and nothing is written.
void VornPrinterConfiguration::setValueSecure(const QString& a_sKey, const char* a_sValue)
{
    VornSettingsFile::keepPrivate();
    QSettings oSettings;
    QByteArray oStored;
    if (cryptForRegistry(a_sValue, oStored))
        oSettings.setValue(a_sKey, QString::fromLatin1(oStored));
    oSettings.sync();
}

void VornPrinterConfiguration::remove(const QString& a_sKey)
{
    VornSettingsFile::keepPrivate();
    QSettings oSettings;
    oSettings.remove(a_sKey);
    oSettings.sync();
}

// --- The service's configuration ------------------------------------------

bool VornPrinterConfiguration::loadServerConfiguration(rapidjson::Document& a_oAnswer)
{
    // Expects an object with a "configuration" object inside. When either is missing it returns
    // false and leaves every member unchanged.
    if (!a_oAnswer.IsObject())
        return false;
    auto oConfiguration = a_oAnswer.FindMember("configuration");
    if (oConfiguration == a_oAnswer.MemberEnd() || !oConfiguration->value.IsObject())
        return false;
    rapidjson::Value& oRoot = oConfiguration->value;

    // Only these five groups are read into the map. Results are added to what earlier loads left,
    // so a second load appends to m_lGroups and replaces map entries key by key.
    static const char* const s_aGroups[] = {KEY_OPTIONS_OBJECT, KEY_WATERMARK_OBJECT, KEY_PRINTTEXT_OBJECT,
                                            KEY_INFOFILTER_OBJECT, KEY_INFORMATION_OBJECT};
    for (const char* sGroup : s_aGroups) {
        auto oGroup = oRoot.FindMember(sGroup);
        if (oGroup == oRoot.MemberEnd() || !oGroup->value.IsObject())
            continue;
        m_lGroups.append(QString::fromUtf8(sGroup));
        loadServerConfigurationNode(oGroup->value, QString::fromUtf8(sGroup));
    }

    auto oFilters = oRoot.FindMember("FilenameFilters");
    if (oFilters != oRoot.MemberEnd() && oFilters->value.IsArray()) {
        for (const rapidjson::Value& oFilter : oFilters->value.GetArray()) {
            if (oFilter.IsString())
                m_lFilenameFilters.append(utf8UpToNul(oFilter.GetString(), oFilter.GetStringLength()));
        }
    }

    // A profile needs an integer ProfileID and a string ProfileName, otherwise it is skipped; the
    // description is optional and empty when absent. Profiles are keyed by name, so a later
    // duplicate name replaces the earlier one.
    auto oProfiles = oRoot.FindMember("Profiles");
    if (oProfiles != oRoot.MemberEnd() && oProfiles->value.IsArray()) {
        for (const rapidjson::Value& oProfile : oProfiles->value.GetArray()) {
            if (!oProfile.IsObject())
                continue;
            auto oId = oProfile.FindMember("ProfileID");
            auto oName = oProfile.FindMember("ProfileName");
            if (oId == oProfile.MemberEnd() || !oId->value.IsInt() || oName == oProfile.MemberEnd() ||
                !oName->value.IsString())
                continue;
            QString sDescription;
            auto oDescription = oProfile.FindMember("ProfileDescription");
            if (oDescription != oProfile.MemberEnd() && oDescription->value.IsString())
                sDescription = utf8UpToNul(oDescription->value.GetString(), oDescription->value.GetStringLength());
            m_mProfiles.insert(utf8UpToNul(oName->value.GetString(), oName->value.GetStringLength()),
                               qMakePair(oId->value.GetInt(), sDescription));
        }
    }

    // Runs after the groups are loaded, so that 32-bit sizes from the Options group can fill in
    // missing 64-bit ones.
    deriveSize64(KEY_MAX_FILE_SIZE, KEY_MAX_FILE_SIZE32);
    deriveSize64(KEY_MAX_UPLOAD_SIZE, KEY_MAX_UPLOAD_SIZE32);
    // The answer counts as usable only when it supplied the free-account flag and an upload limit;
    // the upload limit may have been derived from the 32-bit key.
    return m_mServerConfiguration.contains(KEY_IS_FREE_ACCOUNT) && m_mServerConfiguration.contains(KEY_MAX_UPLOAD_SIZE);
}

// A 64-bit key sent by the service wins. Otherwise the 32-bit value is copied in as text, for
// example int 1048576 becomes "1048576", which valueL then reads with toLongLong.
void VornPrinterConfiguration::deriveSize64(const QString& a_sKey64, const QString& a_sKey32)
{
    if (m_mServerConfiguration.contains(a_sKey64))
        return;
    const auto oEntry = m_mServerConfiguration.constFind(a_sKey32);
    if (oEntry == m_mServerConfiguration.constEnd())
        return;
    m_mServerConfiguration.insert(a_sKey64, QString::number(oEntry.value().toInt()));
}

void VornPrinterConfiguration::loadServerConfigurationNode(rapidjson::Value& a_oGroup, const QString& a_sGroupName)
{
    if (!a_oGroup.IsObject())
        return;
    // Only bool, int and string members are kept; doubles, integers outside int range, arrays,
    // objects and null are dropped. A bool stays a bool in the QVariant, so valueB's toBool reads
    // it directly.
    for (auto oMember = a_oGroup.MemberBegin(); oMember != a_oGroup.MemberEnd(); ++oMember) {
        const QString sKey = a_sGroupName + QLatin1Char('_') +
                             utf8UpToNul(oMember->name.GetString(), oMember->name.GetStringLength());
        const rapidjson::Value& oValue = oMember->value;
        if (oValue.IsBool())
            m_mServerConfiguration.insert(sKey, oValue.GetBool());
        else if (oValue.IsInt())
            m_mServerConfiguration.insert(sKey, oValue.GetInt());
        else if (oValue.IsString())
            m_mServerConfiguration.insert(sKey, utf8UpToNul(oValue.GetString(), oValue.GetStringLength()));
    }
}

// True only for groups that a loaded answer held as objects; a null name gives false.
bool VornPrinterConfiguration::hasConfigurationGroup(const char* a_sGroupName) const
{
    return a_sGroupName && m_lGroups.contains(QString::fromUtf8(a_sGroupName));
}

const QMap<QString, QPair<int, QString>>& VornPrinterConfiguration::getProfiles() const
{
    return m_mProfiles;
}

// Returns how many entries were removed, 0 or 1, since the map is keyed by name.
int VornPrinterConfiguration::removeProfile(const QString& a_sName)
{
    return m_mProfiles.remove(a_sName);
}

// Adds or overrides a service value in memory only; nothing is written to QSettings, and a later
// load can replace it.
void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, bool a_bValue)
{
    m_mServerConfiguration.insert(a_sKey, a_bValue);
}

void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, int a_nValue)
{
    m_mServerConfiguration.insert(a_sKey, a_nValue);
}

void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, const QString& a_sValue)
{
    m_mServerConfiguration.insert(a_sKey, a_sValue);
}

} // namespace kestrane
