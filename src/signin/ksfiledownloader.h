#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QTimer>

class QFile;
class QNetworkAccessManager;
class QTemporaryDir;

namespace kestrane {

class VornPrinterConfiguration;

// Fetches an offered update: a HEAD, then a GET written into a ".part" file
// that takes the final name once the whole file arrived with HTTP 200. The
// file lands in a folder of its own under the temporary folder that only the
// user can read, under a file name made of letters, digits, ".", "-" and "_".
// Only HTTPS addresses are fetched (and loopback HTTP ones in builds with the
// tests), redirections included. Five seconds without data end the download.
//
//   idle --download--> HEAD --> GET --> downloadComplete()
//   any step --failure--> error(QString), once; the folder is removed
//   any step --cancel()--> nothing more is emitted; the folder is removed
class KSFileDownloader : public QObject
{
    Q_OBJECT

public:
    explicit KSFileDownloader(QObject* a_pParent = nullptr);
    ~KSFileDownloader() override;

    void download(VornPrinterConfiguration& a_oConfiguration, const QString& a_sUrl);
    void cancel();

    // Whether an address may be fetched: HTTPS, or loopback HTTP when the
    // build allows it.
    static bool isAllowedUrl(const QUrl& a_oUrl);
    // The last segment of the address's path, with every character outside
    // letters, digits, ".", "-" and "_" replaced by "_"; a name that would be
    // empty or hidden becomes "VornFilesPrinter-update".
    static QString safeFileName(const QUrl& a_oUrl);
    // Whether the offered version is above the installed one, compared number
    // by number ("2.10" is above "2.9"); false when either is not made of
    // numbers separated by dots.
    static bool isNewerVersion(const QString& a_sOffered, const QString& a_sInstalled);
    // The text shown for a network error of a download.
    static QString errorText(QNetworkReply::NetworkError a_nCode);

    QString m_sTargetPath;
    bool m_bCancelled = false;
    bool m_bError = false;

Q_SIGNALS:
    void downloadComplete();
    void progress(int);
    void error(QString);

private Q_SLOTS:
    void finishedHead();
    void finished();
    void readData();
    void downloadProgress(qint64 a_nBytesReceived, qint64 a_nBytesTotal);
    void error(QNetworkReply::NetworkError a_nCode);
    void redirected(const QUrl& a_oUrl);
    void timeout();

private:
    void fail(const QString& a_sText);
    void releaseReply();
    void removeFiles();
    bool ended() const { return m_bCancelled || m_bError; }

    QNetworkAccessManager* m_pManager = nullptr;
    QNetworkRequest m_oRequest;
    QNetworkReply* m_pReply = nullptr;
    QTimer m_oTimer;
    QFile* m_pFile = nullptr;
    QTemporaryDir* m_pFolder = nullptr;
};

} // namespace kestrane
