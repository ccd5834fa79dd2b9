#pragma once

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <rapidjson/document.h>

namespace kestrane {

// The program's one access to configuration values. Two sources sit behind the
// typed getters: local values kept per user in the platform settings (all but
// "ServerURL" enciphered with AES-256-GCM under a key held by the Secret
// Service), and the configuration the service pushes after sign-in, held in
// memory only. Sources is a bit mask: 1 local, 2 service, 3 both (local first).
class VornPrinterConfiguration : public QObject
{
    Q_OBJECT

public:
    enum Source { Local = 1, Service = 2, Both = 3 };

    // Local keys
    static const QString KEY_PKI_CONNEXION;
    static const QString KEY_PKI_KEY_HASH_ID;
    static const QString KEY_AUTO_CONNECT;
    static const QString KEY_LOGIN;
    static const QString KEY_PASSWORD;
    static const QString KEY_BASE_URL;
    static const QString KEY_LAST_OUTPUT_PATH;
    static const QString KEY_PRINT_TUTO;
    static const QString KEY_TRANSFER_TUTO;
    static const QString KEY_UUID;
    static const QString KEY_PROXY_CONF;
    static const QString KEY_PROXY_AUTO_LOGIN;
    static const QString KEY_PROXY_AUTO_PWD;
    static const QString KEY_PROXY_HTTP_ON;
    static const QString KEY_PROXY_HTTP_HOST;
    static const QString KEY_PROXY_HTTP_PORT;
    static const QString KEY_PROXY_HTTP_LOGIN;
    static const QString KEY_PROXY_HTTP_PWD;
    static const QString KEY_PROXY_SOCKS_ON;
    static const QString KEY_PROXY_SOCKS_HOST;
    static const QString KEY_PROXY_SOCKS_PORT;
    static const QString KEY_PROXY_SOCKS_LOGIN;
    static const QString KEY_PROXY_SOCKS_PWD;
    static const QString KEY_PROXY_SCRIPT_ON;
    static const QString KEY_PROXY_SCRIPT_ADDR;
    static const QString KEY_PROXY_SCRIPT_LOGIN;
    static const QString KEY_PROXY_SCRIPT_PWD;

    // Groups of the service's configuration
    static const char* const KEY_OPTIONS_OBJECT;
    static const char* const KEY_WATERMARK_OBJECT;
    static const char* const KEY_PRINTTEXT_OBJECT;
    static const char* const KEY_INFOFILTER_OBJECT;
    static const char* const KEY_INFORMATION_OBJECT;

    // Keys of the service's configuration
    static const QString KEY_DOCUMENT_QUALITY;
    static const QString KEY_COVER_TYPE;
    static const QString KEY_COVER_PATH;
    static const QString KEY_DOWNLOADABLE_DEFAULT;
    static const QString KEY_PRINTABLE_DEFAULT;
    static const QString KEY_TRACKING_DEFAULT;
    static const QString KEY_FORBID_DEFAULT;
    static const QString KEY_DOWNLOADABLE_EDITABLE;
    static const QString KEY_PRINTABLE_EDITABLE;
    static const QString KEY_PERIOD_EDITABLE;
    static const QString KEY_TRACKING_EDITABLE;
    static const QString KEY_FORBID_EDITABLE;
    static const QString KEY_PERIOD_ACCESS;
    static const QString KEY_PRINT_ACCESS;
    static const QString KEY_DOWNLOAD_ACCESS;
    static const QString KEY_PERIOD_DURATION;
    static const QString KEY_DOCKEYWORDS;
    static const QString KEY_PROTECTION_PASS;
    static const QString KEY_PROTECTION_LINK;
    static const QString KEY_PROTECTION_LINK_EXP;
    static const QString KEY_FORCE_VORN_PASSWORD;
    static const QString KEY_MAX_FILE_SIZE;
    static const QString KEY_MAX_UPLOAD_SIZE;
    static const QString KEY_MAX_FILE_SIZE32;
    static const QString KEY_MAX_UPLOAD_SIZE32;
    static const QString KEY_IS_FREE_ACCOUNT;
    static const QString KEY_WATERMARK_TEXT;
    static const QString KEY_WATERMARK_TEXTFONT;
    static const QString KEY_WATERMARK_TEXTCOLOR;
    static const QString KEY_WATERMARK_IMAGE;
    static const QString KEY_WATERMARK_IMAGEFORMAT;
    static const QString KEY_WATERMARK_TEXTSIZE;
    static const QString KEY_WATERMARK_TEXTSTYLE;
    static const QString KEY_WATERMARK_DISPOSITION;
    static const QString KEY_WATERMARK_POSITION;
    static const QString KEY_WATERMARK_MARGIN;
    static const QString KEY_WATERMARK_STRETCH;
    static const QString KEY_WATERMARK_REPEAT;
    static const QString KEY_WATERMARK_OPACITY;
    static const QString KEY_WATERMARK_OVERRIDE;
    static const QString KEY_WATERMARK_ACCESS;
    static const QString KEY_PRINTTEXT_TEXT;
    static const QString KEY_PRINTTEXT_TEXTUSER;
    static const QString KEY_PRINTTEXT_TEXTDATE;
    static const QString KEY_PRINTTEXT_TEXTCOMPANY;
    static const QString KEY_PRINTTEXT_COLOR;
    static const QString KEY_PRINTTEXT_BACKCOLOR;
    static const QString KEY_PRINTTEXT_FONT;
    static const QString KEY_PRINTTEXT_MARGIN;
    static const QString KEY_PRINTTEXT_PAGEMARGIN;
    static const QString KEY_PRINTTEXT_POSITION;
    static const QString KEY_PRINTTEXT_ALIGN;
    static const QString KEY_PRINTTEXT_TEXTSIZE;
    static const QString KEY_PRINTTEXT_TEXTSTYLE;
    static const QString KEY_PRINTTEXT_OVERRIDE;
    static const QString KEY_PRINTTEXT_ACCESS;
    static const QString KEY_INFOFILTER_MODEL;
    static const QString KEY_INFOFILTER_DATAS;
    static const QString KEY_INFOFILTER_TEXTCOLOR;
    static const QString KEY_INFOFILTER_BACKCOLOR;
    static const QString KEY_INFOFILTER_OVERRIDE;
    static const QString KEY_INFOFILTER_ACCESS;
    static const QString KEY_INFO_DEFAULT_TEAM;

    // Build settings: the default service address and the master key that
    // vouches for the service's key.
    static const QString API_BASE_URL;
    static const QString MASTER_PUBLIC_KEY;

    explicit VornPrinterConfiguration(QObject* a_pParent = nullptr);
    ~VornPrinterConfiguration() override;

    bool hasValue(const QString& a_sKey, int a_nSources) const;
    bool valueB(const QString& a_sKey, bool a_bDefault, int a_nSources) const;
    int valueI(const QString& a_sKey, int a_nDefault, int a_nSources) const;
    qint64 valueL(const QString& a_sKey, qint64 a_nDefault, int a_nSources) const;
    QString valueS(const QString& a_sKey, const QString& a_sDefault, int a_nSources) const;
    // Local values only. A new NUL-terminated copy of the deciphered bytes (an
    // empty one when the key is absent or undecipherable); the caller wipes it
    // and releases it with delete[].
    char* valueSSecure(const QString& a_sKey) const;

    bool valueBFromServerConfiguration(const QString& a_sKey, bool& a_bOut) const;
    bool valueIFromServerConfiguration(const QString& a_sKey, int& a_nOut) const;
    bool valueSFromServerConfiguration(const QString& a_sKey, QString& a_sOut) const;

    QString filterDocumentName(const QString& a_sName) const;

    // The configuration pushed by the service
    bool loadServerConfiguration(rapidjson::Document& a_oAnswer);
    void loadServerConfigurationNode(rapidjson::Value& a_oGroup, const QString& a_sGroupName);
    bool hasConfigurationGroup(const char* a_sGroupName) const;
    // The sending profiles of a "Profiles" array, name to (id, description);
    // elements without an integer id and a name are left out.
    static QMap<QString, QPair<int, QString>> readProfiles(const rapidjson::Value& a_oProfiles);
    const QMap<QString, QPair<int, QString>>& getProfiles() const;
    // The list as the service now holds it, read again after a save.
    void setProfiles(const QMap<QString, QPair<int, QString>>& a_mProfiles);
    int removeProfile(const QString& a_sName);
    void setServerConfiguration(const QString& a_sKey, bool a_bValue);
    void setServerConfiguration(const QString& a_sKey, int a_nValue);
    void setServerConfiguration(const QString& a_sKey, const QString& a_sValue);

    static void setValue(const QString& a_sKey, bool a_bValue);
    static void setValue(const QString& a_sKey, int a_nValue);
    static void setValue(const QString& a_sKey, const QString& a_sValue);
    static void setValueSecure(const QString& a_sKey, const char* a_sValue);
    static void remove(const QString& a_sKey);

    // Enciphers a NUL-terminated text into its stored form; false when no key
    // could be obtained.
    static bool cryptForRegistry(const char* a_sPlain, QByteArray& a_oOut);
    // Deciphers a stored text; on success *a_ppOut receives a new NUL-terminated
    // plaintext (delete[]); false when the text does not verify.
    static bool uncryptFromRegistry(const char* a_sStored, char** a_ppOut);
    // False when no settings key can be had (no Secret Service, a locked
    // keyring, an item holding no key): nothing enciphered is kept then.
    static bool canKeepSettings();

private:
    // Deciphers the local value of a key into a_oPlain; false when absent or
    // undecipherable.
    static bool localPlain(const QString& a_sKey, QByteArray& a_oPlain);
    bool serviceValue(const QString& a_sKey, int a_nSources, QVariant& a_oValue) const;
    void deriveSize64(const QString& a_sKey64, const QString& a_sKey32);

    QStringList m_lFilenameFilters;
    QMap<QString, QVariant> m_mServerConfiguration;
    QStringList m_lGroups;
    QMap<QString, QPair<int, QString>> m_mProfiles;
};

} // namespace kestrane
