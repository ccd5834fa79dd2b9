#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QPair>
#include <QString>

#include <curl/curl.h>

#include <atomic>
#include <functional>

class QIODevice;

namespace kestrane {

class VornPrinterConfiguration;
class VornUploadConnection;

// One PUT of a chunk body to the service, through the sending's connection
// (libcurl, straight or through the chosen proxy), with the result codes and
// texts of every other exchange (KSWebServiceUtilities::errorMessage).
//
//   send() --body sent whole, 2xx answer--> 2, answer kept
//     |--answer before the whole body, or not 2xx--> 3, 4 or the status's code
//     |--no byte either way for the inactivity limit, answer not whole within
//     |  the exchange limit once the body is sent, cancel (any thread)--> 5
//     '--transport failure--> the code of that failure
//
// A chunk whose kept connection turns out closed before any byte of answer
// (while its body goes out, or while it waits) is sent once more on a fresh
// connection, the body read again from its start; one on a fresh connection
// is never sent twice.
class VornChunkRequest
{
public:
    // No chunk answer comes near this size.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    VornChunkRequest(VornUploadConnection& a_oConnection, VornPrinterConfiguration& a_oConfiguration, QString a_sUrl);
    ~VornChunkRequest();
    VornChunkRequest(const VornChunkRequest&) = delete;
    VornChunkRequest& operator=(const VornChunkRequest&) = delete;

    void addHeader(const QByteArray& a_oName, const QByteArray& a_oValue);
    // a_nLength bytes read from a_pBody (open) as they are sent; a_fRewind
    // brings the body back to its start for a second sending.
    void setBody(QIODevice* a_pBody, qint64 a_nLength, std::function<bool()> a_fRewind);
    // Called on the connection's thread after each piece of body read.
    void setProgress(std::function<void(qint64 a_nSent, qint64 a_nTotal)> a_fProgress)
    {
        m_fProgress = std::move(a_fProgress);
    }
    void setInactivityTimeout(int a_nMs) { m_nInactivityMs = a_nMs; }

    // Runs the exchange on the connection's thread (within its run) and
    // returns the result code.
    int send();
    // Ends the exchange at once with code 5, or keeps it from starting.
    // Callable from any thread.
    void cancel();

    int resultCode() const { return m_nResultCode; }
    const QString& answer() const { return m_sAnswer; }

    // The code of an HTTP status of 400 and more, as for Qt's exchanges.
    static int resultCodeOfStatus(int a_nStatus);

private:
    static size_t readBody(char* a_pBuffer, size_t a_nSize, size_t a_nCount, void* a_pThis);
    static int seekBody(void* a_pThis, curl_off_t a_nOffset, int a_nOrigin);
    static size_t writeAnswer(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pThis);
    static int progress(void* a_pThis, curl_off_t a_nDownTotal, curl_off_t a_nDown, curl_off_t a_nUpTotal,
                        curl_off_t a_nUp);
    // One sending of the request, to its end.
    CURLcode perform(CURL* a_pEasy, CURLM* a_pMulti);
    // Non-zero (the result code) once the exchange must end.
    int stopCode();
    int resultOf(int a_nCurlCode, long a_nStatus, qint64 a_nUploaded, bool a_bThroughProxy);

    VornUploadConnection& m_oConnection;
    VornPrinterConfiguration& m_oConfiguration;
    QString m_sUrl;
    QList<QPair<QByteArray, QByteArray>> m_lHeaders;
    QIODevice* m_pBody = nullptr;
    qint64 m_nLength = 0;
    std::function<bool()> m_fRewind;
    std::function<void(qint64, qint64)> m_fProgress;
    int m_nInactivityMs;

    int m_nResultCode = -1;
    QString m_sAnswer;
    QByteArray m_oReceived;
    qint64 m_nRead = 0;
    bool m_bReadFailed = false;
    int m_nStop = 0;
    QElapsedTimer m_oClock;
    qint64 m_nLastActivityMs = 0;
    qint64 m_nSentAtMs = -1; // when the whole body had been handed over
    qint64 m_nUp = 0;
    qint64 m_nDown = 0;

    std::atomic<bool> m_bCancel{false};
    QMutex m_oWakeMutex;
    void* m_pRunningDriver = nullptr; // the multi handle while send runs
};

} // namespace kestrane
