#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

#include <cryptopp/rsa.h>
#include <cryptopp/secblock.h>
#include <rapidjson/document.h>

class QNetworkAccessManager;
class QNetworkProxy;
class QSslConfiguration;

namespace kestrane {

class VornPrinterConfiguration;

// One HTTP(S) exchange with the web service. The caller builds it on its stack
// with the full URL, fills headers and form parameters, runs it with callSync
// (a nested event loop of the calling thread), reads the result code and the
// answer, and drops it. One object serves one exchange.
//
//   -1 (not started) --call--> 1 (running) --reply finished--> 2 | 3 | 4 | 6-22
//                                   |--no download progress in time--> 5
//                                   |--not ended within the exchange
//                                   |  limit (KSExchangeLimit)---------> 5
//                                   '--cancel (any thread)-----------> 5
//
// The signed-call operations (nonce, prepareForSignature, sign, checkSignature)
// belong to this class too and live in a file of their own.
class KSWebServiceUtilities : public QObject
{
    Q_OBJECT

public:
    // A request with no download progress for this long is aborted (code 5).
    static constexpr int kInactivityTimeoutMs = 300000;

    // No service answer comes near this size; a longer one is cut off and the
    // exchange fails with the generic error (code 22). A file download sets
    // its own bound (0: none).
    static constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

    // Path prefix of every service address, after the server URL.
    static QString SERVICES_VERSION;
    static QString ERROR_JSON_FORMAT;
    static QString ERROR_MISSING_DATA;
    static QString ERROR_CHECK_SIGNATURE;
    static QString ERROR_MAKING_SIGNATURE;
    static QString ERROR_INVALID_SIGNATURE;
    static QString ERROR_WITH_CODE;
    static QString ERROR_AUTH_PKI_CREATE;
    static QString ERROR_CHECK_USER_KEY;

    // Held by the signed calls from their nonce to the end of their exchange, so
    // that they reach the service one at a time.
    static QMutex g_oMutex;

    // Puts the translated texts into the ERROR_ constants; the start-up calls it
    // once the translation is installed.
    static void translateTexts();

    KSWebServiceUtilities(QString a_sUrl, VornPrinterConfiguration& a_oConfiguration);
    ~KSWebServiceUtilities() override;

    // The service's base address: the local setting "ServerURL", else the one
    // chosen at build time.
    static QString serverUrl(const VornPrinterConfiguration& a_oConfiguration);
    // serverUrl + SERVICES_VERSION + a_sPath.
    static QString serviceUrl(const VornPrinterConfiguration& a_oConfiguration, const QString& a_sPath);

    void addHeader(const QString& a_sKey, const QString& a_sValue);
    void removeHeader(const QString& a_sKey) { m_mHeaders.remove(a_sKey); }
    void addPostParam(const QString& a_sKey, const QString& a_sValue);
    // The form parameters added so far, by name.
    const QMap<QString, QString>& postParams() const { return m_mPostParams; }
    void addGetParam(const QString& a_sKey, const QString& a_sValue);

    // Every UTF-8 byte as "%XX", letters and digits included.
    static QString urlEncode(const QString& a_sText);

    // Runs the exchange and returns its result code (2 is success).
    int callSync();
    // Sends the request and returns; asynchronousCallDone announces the end.
    void callAsync();
    void call();
    // Ends a running exchange with code 5. Callable from any thread: from
    // another thread the cancellation is queued to the request's own thread,
    // whose nested loop ends at once.
    void cancel();

    // True once an exchange of this process was stopped before its end (a
    // cancel, a limit). Its server's name may still be being looked up then:
    // Qt's network layer does that on threads of its own, which end only when
    // the system's resolver answers or gives up, and which the application
    // object and the network library wait for as they go.
    static bool exchangeAbandoned();

    int getResultCode() const { return m_nResultCode; }
    // The HTTP status of the answer, 0 when none came.
    int httpStatus() const { return m_nHttpStatus; }
    // The body that came with an HTTP error status (getAnswer stays empty:
    // the exchange failed). The status line is not signed, the body is:
    // whose answer it is, the service's own or a gateway's page, only its
    // reading tells (VornServices_Base).
    const QString& errorBody() const { return m_sErrorBody; }
    // True once the network layer has taken the whole body of a signed
    // request: from then on the service may hold it, whatever comes back.
    bool bodyLeft() const;
    // Called, once, as the whole body of a signed request is taken by the
    // network layer (on whichever thread reads it). Set before the call.
    void setBodyLeftHandler(std::function<void()> a_fHandler) { m_fBodyLeft = std::move(a_fHandler); }
    QString& getAnswer() { return m_sAnswer; }
    QString getErrorMessage() const;
    static QString errorMessage(int a_nResultCode);
    // Result code of a transport error.
    static int resultCodeOf(QNetworkReply::NetworkError a_nError);

    // Signed calls (kswebserviceutilities_signature.cpp). The caller holds
    // g_oMutex from before nonce() until callSync() has returned.
    //
    //   nonce(): GET <url> with this request's "session" -> checked answer -> m_sNonce
    //   sign():  canonical text (parameters, headers, nonce, sign string)
    //            -> RSASSA-PSS by the user's key -> parameter "signature"
    //   callSync() -> checkSignature() on the raw answer with the service key
    //
    // Fetches a one-time value and keeps it for the signature; 2 on success,
    // else the transport code or 23 (no session), 24 (not JSON), 25 (bad
    // signature), 26 (no "nonce"); the result code becomes the same value.
    int nonce(const QString& a_sUrl, const CryptoPP::RSAFunction& a_oServerKey);
    // Appends the canonical text of this request (UTF-8) to a_oOut.
    void prepareForSignature(const QString& a_sSignString, CryptoPP::SecByteBlock& a_oOut) const;
    // Adds the parameter "signature"; non-zero, and nothing added, when the
    // key is not loaded or signing fails.
    int sign(const CryptoPP::InvertibleRSAFunction& a_oUserKey, const QString& a_sSignString);
    // True when the answer's "signature" verifies over the raw answer text.
    static bool checkSignature(const rapidjson::Document& a_oAnswer, const QString& a_sRawAnswer,
                               const CryptoPP::RSAFunction& a_oServerKey);
    const QString& getNonce() const { return m_sNonce; }

    // A signed request leaves once: its body is read by the network layer from
    // a device that will not go back to its start once any of it was read, so
    // that Qt's own resend of a request whose connection closed before the
    // answer (the service may have acted on it) ends the exchange instead.
    // Only an HTTP proxy that asks for its password on the request itself (a
    // plain http:// service address through a proxy with a user) gets the
    // body again: that request never reached the service.
    class SendOnceBody;

    // The script fetch of the proxy selection must not itself select a proxy.
    void setSkipProxy(bool a_bSkip) { m_bSkipProxy = a_bSkip; }

    // Tests shorten the inactivity limit.
    void setInactivityTimeout(int a_nMs) { m_nInactivityTimeoutMs = a_nMs; }
    void setMaxAnswerBytes(qint64 a_nBytes) { m_nMaxAnswerBytes = a_nBytes; }

    // Applies the proxy mode of the settings to the manager, or to the whole
    // application when a_pManager is null (or the mode is the system's).
    static void setupProxy(VornPrinterConfiguration& a_oConfiguration, QNetworkAccessManager* a_pManager,
                           const QUrl& a_oUrl);
    // The proxy that the mode of the settings sets on an exchange's manager:
    // true with a_oProxy (no proxy at all, for mode 0), or false when the
    // exchange keeps the application's proxy (the system mode sets that one
    // here).
    static bool chooseProxy(VornPrinterConfiguration& a_oConfiguration, const QUrl& a_oUrl, QNetworkProxy& a_oProxy);

    // Reads the client certificate "web_user_certificate.pfx" of a_sFolder with
    // the password in "web_pwd_certificate" and adds it to a_oConfiguration.
    // False (and nothing changed) when a file is missing, the password file is
    // open to other users, or the import fails.
    static bool addClientCertificate(const QString& a_sFolder, QSslConfiguration& a_oConfiguration);
    // Once per process: the client certificate of the application's folder
    // joins the default TLS configuration.
    static void useClientCertificate();

signals:
    void synchronousCallDone();
    void asynchronousCallDone();

private slots:
    void finished(QNetworkReply* a_poReply);
    void error(QNetworkReply::NetworkError a_nCode);
    void downloadProgress(qint64 a_nReceived, qint64 a_nTotal);
    void readArrived();
    void timeout();
    void cancelInOwnThread();

private:
    void complete();
    // Ends the exchange under way, whichever way it went.
    void abortTransport();
    // Takes a whole answer body (wiped here) as the exchange's answer.
    void takeAnswer(QByteArray& a_oBody);
    void refuseOversizedAnswer();
    // Keeps the body of an HTTP error (wiped here), within the bound.
    void keepErrorBody(QNetworkReply* a_poReply);

    VornPrinterConfiguration& m_oConfiguration;
    QString m_sUrl;
    QNetworkAccessManager* m_pManager = nullptr;
    QNetworkReply* m_pReply = nullptr;
    bool m_bSynchronous = false;
    int m_nResultCode = -1;
    QString m_sAnswer;
    QString m_sErrorBody;
    QMap<QString, QString> m_mGetParams;
    QMap<QString, QString> m_mPostParams;
    QMap<QString, QString> m_mHeaders;
    QString m_sNonce;
    QTimer m_oTimer;
    QTimer m_oLimitTimer; // the exchange limit, from the request's sending
    bool m_bSkipProxy = false;

    int m_nInactivityTimeoutMs = kInactivityTimeoutMs;
    qint64 m_nMaxAnswerBytes = kMaxAnswerBytes;
    bool m_bCompleted = false;
    bool m_bCancelRequested = false;
    bool m_bThroughProxy = false;
    bool m_bProxyAuthenticationFailed = false;
    QByteArray m_oBody;
    QByteArray m_oReceived; // the answer so far
    // Signed requests only (sign()): the device the body is read from.
    bool m_bSendOnce = false;
    std::unique_ptr<SendOnceBody> m_pSendOnceBody;
    std::function<void()> m_fBodyLeft;
    bool m_bCancelled = false;
    int m_nHttpStatus = 0;
};

} // namespace kestrane
