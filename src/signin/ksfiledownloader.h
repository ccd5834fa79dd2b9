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
// as the data comes (the reply holds at most kReadBufferBytes), which takes
// the final name once the whole file arrived with HTTP 200. The file lands in
// a folder of its own under the temporary folder that only the user can
// read, under a file name made of letters, digits, ".", "-" and "_". Only
// HTTPS addresses are fetched (and loopback HTTP ones once the tests allowed
// them), at every hop of at most kMaxRedirects redirections. A file longer
// than the length the service announced, or than m_nMaximumBytes, is
// refused. Five seconds without data end the download, and so does an
// exchange that brings less than 8 KiB a second over a minute (the HEAD
// must end within that minute); VORN_TEST_EXCHANGE_LIMIT_MS shortens the
// minute for tests. Every failure names its reason.
//
//   idle --download--> HEAD --3xx--> HEAD of the next hop (checked, counted)
//                       |
//                       +--200--> GET --3xx--> GET of the next hop
//                                  |
//                                  +--200, whole--> downloadComplete()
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

    // Redirections followed before a download is given up.
    static constexpr int kMaxRedirects = 10;
    // No update comes near this size.
    static constexpr qint64 kMaximumBytes = qint64(1) << 30;
    // What the reply may hold before it stops reading from the network.
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    // Whether an address may be fetched: HTTPS, or loopback HTTP once
    // allowLoopbackHttp(true) was called.
    static bool isAllowedUrl(const QUrl& a_oUrl);
    // Lets plain HTTP to a loopback address through, for the tests' local
    // service; the program itself never calls it.
    static void allowLoopbackHttp(bool a_bAllowed);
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
    // The text of a file larger than announced or than m_nMaximumBytes.
    static QString tooLargeText();
    // The text of an exchange that took too long.
    static QString timeoutText();

    QString m_sTargetPath;
    // The largest file taken.
    qint64 m_nMaximumBytes = kMaximumBytes;
    bool m_bCancelled = false;
    bool m_bError = false;

Q_SIGNALS:
    void downloadComplete();
    void progress(int);
    void error(QString);

private Q_SLOTS:
    // The end of any answer: an error, a redirection, or the final answer of
    // the HEAD or of the GET.
    void replyEnded();
    void readData();
    void downloadProgress(qint64 a_nBytesReceived, qint64 a_nBytesTotal);
    void error(QNetworkReply::NetworkError a_nCode);
    void timeout();
    void checkPace();

private:
    void sendHead();
    void sendGet();
    void watch(QNetworkReply* a_pReply);
    void headEnded();
    void getEnded();
    // A redirection answer: true when it was dealt with (the next hop sent,
    // or the download failed).
    bool followRedirection();
    // The announced length of the answer, or -1.
    qint64 announcedLength() const;
    void fail(const QString& a_sText);
    void releaseReply();
    void removeFiles();
    bool ended() const { return m_bCancelled || m_bError; }

    QNetworkAccessManager* m_pManager = nullptr;
    QNetworkRequest m_oRequest;
    QNetworkReply* m_pReply = nullptr;
    QTimer m_oTimer;
    // Ends each window of the minimum rate.
    QTimer m_oPace;
    qint64 m_nWindowBytes = 0;
    QFile* m_pFile = nullptr;
    QTemporaryDir* m_pFolder = nullptr;
    int m_nRedirects = 0;
    // What the file may not exceed: the maximum, or less once announced.
    qint64 m_nLimit = 0;
    qint64 m_nReceived = 0;
    // The length the HEAD answer announced, or -1.
    qint64 m_nAnnounced = -1;
};

} // namespace kestrane
