#pragma once

#include "protection/s_index.h"
#include "protection/swrappeddata.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <cryptopp/hmac.h>
#include <cryptopp/secblock.h>
#include <cryptopp/sha.h>

#include <atomic>
#include <memory>
#include <map>
#include <string>

namespace kestrane {

class VornPrinterController;

// Turns a claimed print job into the protected container, in a private work
// folder of the cache that lives as long as the converter:
//
//   convert --pool--> convertPS: job.ps --gs--> content_tmp_unc.pdf --gs--> content_tmp.pdf
//     --watcher--> pdfConversionFinished --pool--> vornConversion:
//       content_tmp.pdf --AES-GCM--> content.pdf (plain PDF deleted)
//       option blobs (watermark, printed mentions, overlay), header, index
//       HMAC-SHA256 of header + content.pdf + blobs --> vornConversionDone
//
// The container file is the header, the content part, then the option blobs
// in the order made; every part is 16 bytes of additional data in clear, the
// AES-256-GCM ciphertext and the 16-byte tag, all under one content key, each
// with its own IV. Keys, IVs, the index and the integrity value travel beside
// the container, never in it.
class VornPrinterConverter : public QObject
{
    Q_OBJECT

public:
    static QString ERROR_CONVERSION_PDF;
    static QString ERROR_CRYPT_CONTENT;
    static QString ERROR_HMAC_VORN;
    static QString ERROR_HMAC_VORN_NO_INPUT;
    static QString ERROR_CRYPT_DATA;
    // Puts the translated texts into the ERROR_ constants; the start-up calls it
    // once the translation is installed.
    static void translateTexts();

    static constexpr int CONTAINER_FORMAT = 14;
    static constexpr int CONTAINER_KIND_PRINT = 0;
    static constexpr int CONTAINER_KIND_TRANSFER = 1;
    static constexpr qint64 CACHE_MAX_AGE_MS = 14400000;
    // Bytes read and encrypted or hashed at a time. Large enough for the
    // ciphers to run near their speed; the bytes produced do not depend on it.
    static constexpr int STREAM_BLOCK = 1 << 20;

    VornPrinterConverter(VornPrinterController& a_oController, int a_nDpi, int a_nCoverType, QString a_sCoverPath);
    ~VornPrinterConverter() override;

    // The folder "cache" of the application's data location.
    static QString cacheFolder();
    // Removes the work folders that a killed run left (no converter holds
    // them), and the other folders and ".vorn" files of the cache that were
    // last modified more than four hours ago. A folder a converter holds
    // stays, whatever its age.
    static void removeOldCaches();

    // The Ghostscript program run for the conversions; tests point it at a
    // stand-in.
    static QString g_sGhostscript;

    // The work folder, as a path that leads through its descriptor (see
    // VornWorkFiles::pathThrough), with a trailing separator; empty when
    // there is none.
    QString workFolder() const { return m_sWorkFolder; }
    // True when the conversion cannot happen because the work folder, or the
    // cache or a folder above it, cannot be used.
    bool workFolderUnusable() const { return m_bWorkFolderUnusable; }

    void convert();
    void convertPS();
    int checkPDFConversionResult();
    // Stops what runs as soon as it can (a running Ghostscript is killed) and
    // prevents every later step; nothing is reported.
    void cancelConversion();

    // The pipeline and its steps.
    void vornConversion();
    int cryptPDFContent();
    int generateWatermark();
    int generatePrintText();
    int generateFilterInfo();
    // Takes ownership of a_pPlain (an array allocation), which is zeroed and
    // released in every case.
    int cryptData(unsigned char* a_pPlain, int a_nSize, const QString& a_sName);
    int generateHeader();
    void generateIndex();
    int computeVornHMAC();

    // Writes the container to a_sPath. A failure leaves no file behind (a
    // destination that could not be opened is left untouched).
    bool generateVorn(const QString& a_sPath) const;

    // The serialised index (empty without an index yet); fills a_oPositions with
    // the position of each file record and its hash text.
    CryptoPP::SecByteBlock getIndexData(bool a_bWide, std::map<unsigned int, std::string>& a_oPositions) const;

    // The mentions text printed on every page, with its placeholders.
    static QString printTextMentions(const QString& a_sText, const QString& a_sCompany, const QString& a_sUser,
                                     const QString& a_sDate);
    // "%1.0" with %1 one more than the number before the first "." of a_sVersion.
    static QString nextVersion(const QString& a_sVersion);
    // The container header: format, kind, server address, company identifier,
    // the company name (transfer kind only), content name and version text.
    static CryptoPP::SecByteBlock containerHeader(int a_nKind, const QString& a_sServerUrl, int a_nCompanyId,
                                                  const QString& a_sCompany, const QString& a_sContentName,
                                                  const QString& a_sVersion);

    // Products of a run, read once vornConversionDone has been emitted.
    const CryptoPP::SecByteBlock& contentKey() const { return m_oContentKey; }
    const CryptoPP::SecByteBlock& contentIV() const { return m_oContentIV; }
    const CryptoPP::SecByteBlock& hmacKey() const { return m_oHmacKey; }
    // Forgets the content and integrity keys once the document is declared.
    void wipeKeys();
    const QString& integrity() const { return m_sIntegrity; }
    const CryptoPP::SecByteBlock& header() const { return m_oHeader; }
    const QList<sWrappedData*>& optionBlobs() const { return m_lOptionBlobs; }
    const s_index* indexRoot() const { return m_pIndexRoot; }

Q_SIGNALS:
    void vornConversionError(QString a_sErrorMsg);
    void vornConversionProgress(float a_fPercent);
    void vornConversionDone();
    void vornConversionStep(const QString& a_rsStep);

public Q_SLOTS:
    void pdfConversionFinished();

private:
    // a_nInherited: a descriptor that the run inherits, or -1.
    bool runGhostscript(const QStringList& a_lArguments, int a_nInherited = -1);
    bool encryptPart(const unsigned char* a_pPlain, size_t a_nSize, CryptoPP::SecByteBlock& a_oIV,
                     CryptoPP::SecByteBlock& a_oOutput);
    QString workFile(const char* a_sName) const { return m_sWorkFolder + QLatin1String(a_sName); }
    void keepFuture(const QFuture<void>& a_oFuture);

    VornPrinterController* m_pController;
    QString m_sWorkFolder;
    // The cache and the work folder in it (its name there), which the
    // removal on termination reaches through these descriptors too.
    int m_nCache = -1;
    int m_nWorkFolder = -1;
    QString m_sWorkFolderName;
    bool m_bWorkFolderUnusable = false;
    // Holds the lock on the work folder's marker.
    int m_nOwnerLock = -1;
    QFutureWatcher<void> m_oConversionWatcher;
    int m_nFailed = 0;
    // Why the conversion cannot happen, when there is more to say than that
    // it failed: the work folder or the job's file cannot be used.
    QString m_sFailure;
    std::atomic<bool> m_bCancel{false};
    CryptoPP::SecByteBlock m_oContentKey;
    CryptoPP::SecByteBlock m_oContentIV;
    CryptoPP::SecByteBlock m_oHmacKey;
    // The integrity value is computed as the content part is written: the
    // header it started from, and the digest so far.
    CryptoPP::SecByteBlock m_oHashedHeader;
    std::unique_ptr<CryptoPP::HMAC<CryptoPP::SHA256>> m_pHmac;
    QString m_sIntegrity;
    s_index* m_pIndexRoot = nullptr;
    CryptoPP::SecByteBlock m_oHeader;
    QList<sWrappedData*> m_lOptionBlobs;
    int m_nImageResolution;
    int m_nCoverType;
    QString m_sCoverPath;
    // The steps running on the pool, waited for before the work folder goes.
    QMutex m_oFuturesMutex;
    QList<QFuture<void>> m_lFutures;
};

} // namespace kestrane
