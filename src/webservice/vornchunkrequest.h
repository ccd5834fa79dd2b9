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
class QUrl;

namespace kestrane {

class VornPrinterConfiguration;
class VornUploadConnection;

// One PUT of a chunk body to the service, through the sending's connection
// (libcurl, straight or through the chosen proxy), with the result codes and
// texts of every other exchange (KSWebServiceUtilities::errorMessage).
//
//   send() --body sent whole, then a 2xx answer--> 2, answer kept
//     |--2xx answer before the last body byte left--> 20, at once
//     |--other answer--> 3, 4 or the status's code
//     |--whole body taken by the far end, connection closed without a
//     |  byte of answer--> kAnswerLost
//     |--a head past kMaxHeadBytes, or a head line longer than libcurl
//     |  takes--> kAnswerUnreadable, at once
//     |--the body taken slower than kMinimumBodyBytesPerSecond over a
//     |  window--> kTooSlow
//     |--the proxy asks for its password more than kMaxProxyRefusals
//     |  times, refuses the tunnel's CONNECT (4xx) or, SOCKS, the
//     |  user--> kProxyRefused
//     |--no byte either way for the inactivity limit, answer not whole
//     |  within the exchange limit once the body is sent, cancel (any
//     |  thread)--> 5; a limit met once the far end had taken the whole
//     |  body--> kAnswerLate
//     |--through the proxy: the proxy not reached--> kProxyUnreachable; its
//     |  connection closed--> kProxyClosed; no proxy's answer-->
//     |  kNotAProxy; the service out of the proxy's reach--> kProxyCannotReach
//     |  (once the proxy's tunnel is open to the service, a close or an
//     |  unreadable answer is the service's, with the codes they have
//     |  without a proxy; a service address that libcurl cannot read is no
//     |  fault of the proxy either)
//     '--other transport failure--> the code of that failure
//
// The body is sent again, read from its start, when a kept connection turns
// out closed before any byte of answer came on it while its far end had not
// taken the whole request (once a request: the request goes on a fresh
// connection, and a failure there is final), when a proxy refused it asking
// for its password (407, at most kMaxProxyRefusals times in all), or when a
// proxy refused the "Expect" header (417, once). The far end of a kept
// connection may close it when it likes (a proxy that keeps connections a
// moment, or not at all, without saying so), and the request met that close
// on its way: when some of the body never reached the far end (never handed
// to the connection, or not acknowledged by the far end's system when the
// connection closed), nothing can hold the chunk. A far end that had taken
// the whole request and closed without answering may hold the chunk (the
// service would refuse a second one as out of turn): the chunk is not sent
// again, and ends with kAnswerLost.
//
// The limits hold for the whole request, whatever the sendings: the body's
// minimum rate over windows that run on from one sending to the next, and
// the exchange limit over the waits for an answer, added up.
class VornChunkRequest
{
public:
    // No chunk answer comes near this size.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;
    // The body must be taken at least this fast over each window of
    // kBodyWindowMs (VORN_TEST_EXCHANGE_LIMIT_MS shortens the window): a
    // front that reads a few bytes now and then would otherwise hold the
    // chunk for hours, every byte restarting the inactivity limit. What
    // counts is what the far end (the service, or the proxy) has taken, not
    // what the system's send buffer swallowed. Half of a steady 64 kbit/s
    // link (8,000 bytes/s): such a link sends, while a front that reads
    // 2 KB/s or less ends within two or three windows (kTooSlow).
    static constexpr qint64 kMinimumBodyBytesPerSecond = 4 * 1024;
    static constexpr int kBodyWindowMs = 60000;
    // The result of a chunk whose whole body left and whose connection then
    // closed without a byte of answer: whether the service took it is
    // unknown.
    static constexpr int kAnswerLost = 40;
    // The result of a chunk whose whole body the far end took and whose
    // answer did not come within the limits: whether the service took it is
    // unknown too (it may hold the answer back, or a front may).
    static constexpr int kAnswerLate = 47;
    // No chunk answer's head comes near this size: a front that sends header
    // lines without end is cut off here, and the user is told that the
    // answer could not be read, not that the connection closed.
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr int kAnswerUnreadable = 41;
    // The result of a body taken slower than kMinimumBodyBytesPerSecond: the
    // user is told that the connection is too slow, not that time ran out.
    static constexpr int kTooSlow = 42;
    // The refusals of a proxy asking for its password (407) that one request
    // answers: the first one, which tells the scheme (or two, for a scheme
    // of two steps), and one that gives a fresh nonce. A proxy that asks
    // again after those ends the request with the proxy text rather than
    // receive the body round and round.
    static constexpr int kMaxProxyRefusals = 2;
    // The results of failures through the proxy, by their cause. The proxy
    // went on refusing the password, refused the tunnel, or (SOCKS) refused
    // the user: its settings are what the user has to look at, as for every
    // other exchange that the proxy refuses.
    static constexpr int kProxyRefused = 43;
    // The proxy's name unknown, or nothing listening at its port.
    static constexpr int kProxyUnreachable = 15;
    // The connection to the proxy closed before the answer came whole.
    static constexpr int kProxyClosed = 44;
    // What answered is no proxy of the kind set (what it said is no proxy's
    // answer).
    static constexpr int kNotAProxy = 45;
    // The proxy could not reach the service: the tunnel's CONNECT answered
    // 5xx, or (SOCKS) the service's name unknown, the connection refused or
    // the host unreachable.
    static constexpr int kProxyCannotReach = 46;

    VornChunkRequest(VornUploadConnection& a_oConnection, VornPrinterConfiguration& a_oConfiguration, QString a_sUrl);
    ~VornChunkRequest();
    VornChunkRequest(const VornChunkRequest&) = delete;
    VornChunkRequest& operator=(const VornChunkRequest&) = delete;

    void addHeader(const QByteArray& a_oName, const QByteArray& a_oValue);
    // a_nLength bytes read from a_pBody (open) as they are sent; a_fRewind
    // brings the body back to its start for a second sending.
    void setBody(QIODevice* a_pBody, qint64 a_nLength, std::function<bool()> a_fRewind);
    // Called on the connection's thread as the far end takes the body, with
    // the bytes of the body it has taken in this sending (not those the
    // system's send buffer holds) and the body's length. A second sending
    // counts from none again.
    void setProgress(std::function<void(qint64 a_nTaken, qint64 a_nTotal)> a_fProgress)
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
    // The request's header list, wiped and freed with it.
    class HeaderList
    {
    public:
        explicit HeaderList(curl_slist* a_pList) : m_pList(a_pList) {}
        ~HeaderList() { reset(nullptr); }
        HeaderList(const HeaderList&) = delete;
        HeaderList& operator=(const HeaderList&) = delete;
        curl_slist* get() const { return m_pList; }
        void reset(curl_slist* a_pList);

    private:
        curl_slist* m_pList;
    };
    // Why the request goes once more after a sending ended.
    enum class Resend { No, OnFreshConnection, WithoutExpect, WithProxyChallenge };

    static size_t readBody(char* a_pBuffer, size_t a_nSize, size_t a_nCount, void* a_pThis);
    static int seekBody(void* a_pThis, curl_off_t a_nOffset, int a_nOrigin);
    static int beforeRequest(void* a_pThis, char* a_pServerIp, char* a_pLocalIp, int a_nServerPort, int a_nLocalPort);
    static size_t readHead(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pThis);
    static size_t writeAnswer(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pThis);
    static int progress(void* a_pThis, curl_off_t a_nDownTotal, curl_off_t a_nDown, curl_off_t a_nUpTotal,
                        curl_off_t a_nUp);
    // Gives the handle the request: its address, headers, body and
    // callbacks; the limits start.
    void attach(CURL* a_pEasy, const QUrl& a_oUrl, curl_slist* a_pHeaders);
    // Leaves the handle with no pointer to this request.
    void detach(CURL* a_pEasy);
    // The transfers of the request, one after the other as long as a
    // sending ended in a way that sends it once more.
    CURLcode performWithResends(CURL* a_pEasy, HeaderList& a_rHeaders);
    // Whether, and why, the request goes once more after a transfer that
    // ended with a_nCode.
    Resend resendAfter(CURL* a_pEasy, CURLcode a_nCode);
    // One transfer of the request (libcurl may make several sendings of it),
    // to its end.
    CURLcode perform(CURL* a_pEasy, CURLM* a_pMulti);
    // The request's header list, with the "Expect" header when a_bExpect;
    // a_bSafe cleared when a header would break its line.
    curl_slist* headerList(bool a_bExpect, bool& a_bSafe) const;
    // A new sending of the request starts: what the last one did is added
    // to the request's totals, the rest forgotten.
    void startSending();
    // Body bytes libcurl has handed to the connection in this sending, as
    // it counts them now, and the most it counted.
    qint64 uploaded() const;
    // Whether the proxy has refused more often than a chunk answers; notes it.
    bool refusalsSpent();
    // Whether the current sending, on a kept connection that closed before
    // any byte of answer, may go once more on a fresh one; notes that it
    // went.
    bool takeFreshConnection();
    // Whether the far end of the current sending's connection may hold the
    // whole request: all of the body went to the connection and the far
    // end acknowledged all of the request (or the system does not tell).
    bool farEndMayHoldRequest() const;
    // libcurl's sending again of the body is refused; a_bHeld: the far end
    // of the connection that died may hold the whole request.
    void refuseResend(bool a_bHeld);
    qint64 leftOnConnection() const;
    // Looks at what the far end has taken of the body (libcurl's count less
    // what still waits in the system's send buffer): taken bytes keep the
    // exchange active and are told as the progress, and the body is sent
    // once all of it was taken.
    void lookAtConnection(qint64 a_nNow);
    // Non-zero (the result code) once the exchange must end.
    int stopCode();
    // Milliseconds until the next limit falls due, at least 1.
    int msToNextLimit() const;
    int resultOf(int a_nCurlCode, long a_nStatus, bool a_bThroughProxy);

    VornUploadConnection& m_oConnection;
    VornPrinterConfiguration& m_oConfiguration;
    QString m_sUrl;
    QList<QPair<QByteArray, QByteArray>> m_lHeaders;
    QIODevice* m_pBody = nullptr;
    qint64 m_nLength = 0;
    std::function<bool()> m_fRewind;
    std::function<void(qint64, qint64)> m_fProgress;
    int m_nInactivityMs;
    int m_nExchangeLimitMs = 0;
    int m_nWindowMs = 0;
    CURL* m_pEasy = nullptr; // while send runs

    int m_nResultCode = -1;
    QString m_sAnswer;
    QByteArray m_oReceived;
    bool m_bReadFailed = false;
    int m_nStop = 0;
    QElapsedTimer m_oClock;
    qint64 m_nLastActivityMs = 0;
    qint64 m_nUp = 0;
    qint64 m_nDown = 0;

    // Of the whole request, over its sendings.
    int m_nRefusals = 0;              // the proxy's refusals asking for its password
    bool m_bRefusalsSpent = false;    // one refusal too many came
    bool m_bExpect = false;           // the request carries "Expect: 100-continue"
    bool m_bExpectRefused = false;    // a 417 answered it
    bool m_bFreshConnectionTaken = false; // sent again after a kept connection closed
    qint64 m_nEarlierTaken = 0;       // body bytes taken in the sendings before
    qint64 m_nWaitedMs = 0;           // waits for an answer in the sendings before
    qint64 m_nWindowStartMs = -1;     // the window of the body's minimum rate
    qint64 m_nWindowStartTaken = 0;
    qint64 m_nLastTaken = 0;          // at the last look

    // Of the current sending.
    qint64 m_nRead = 0;           // body bytes handed to libcurl
    int m_nAnswerStatus = 0;      // status of the final answer, once its head came
    bool m_bEarlyAcceptance = false; // a 2xx answer before the whole body left
    qint64 m_nHeadBytes = 0;      // of the answers' heads, interim ones included
    bool m_bHeadTooLong = false;
    bool m_bHanded = false;       // the whole body handed to the connection
    qint64 m_nTaken = 0;          // body bytes the far end has taken
    qint64 m_nSentAtMs = -1;      // when the far end had taken the whole body
    qint64 m_nSendingUp = 0;
    // Where the request ends among the bytes written on its connection,
    // once libcurl had handed all of it.
    qint64 m_nRequestEnd = -1;
    // A connection that died under the request, which libcurl wanted to
    // send again: whether its far end may hold the whole request.
    bool m_bResendRefused = false;
    bool m_bDeadConnectionHeld = false;

    std::atomic<bool> m_bCancel{false};
    QMutex m_oWakeMutex;
    void* m_pRunningDriver = nullptr; // the multi handle while send runs
};

} // namespace kestrane
