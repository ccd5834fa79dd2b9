#pragma once

#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

class KSWebServiceUtilities;
class VornController;

// Base of the service calls. callServiceImpl runs the whole protocol of one
// call; a derived class adds its form parameters, reports errors its own way
// and uses the answer:
//
//   URL, "session" header -> setPostParams (non-zero: stop, nothing sent)
//   -> lock g_oMutex -> closing? -> [nonce] -> [sign] -> closing? -> send -> unlock
//   -> parse (UTF-8) -> [check the answer's signature] -> "status":
//        0: treatResponse | with "error": that text | else specialReturnCode
//
// A call returns 0 on success, 1 after one report through emitError, or the
// value of setPostParams or treatResponse. A call that asks for it
// (callServiceImpl with a text for it) returns kAnswerLost, without a report, when its
// request left whole and no answer of the service's own came back (none, a
// gateway's 5xx, or an answer that is not the service's, whatever its HTTP
// status: not JSON, such as a captive portal's or a gateway's page, or one
// whose signature fails): the service may have acted on it, and the caller
// finds out from the service what it did. A 4xx whose body is the service's
// signed answer is a refusal of the request. Once the session is closing a call
// sends nothing more and returns 1 without a report: nobody is left to read it.
class VornServices_Base
{
public:
    VornServices_Base(VornController* a_pController, QString a_sPath);
    virtual ~VornServices_Base();

    static constexpr int kAnswerLost = 2;

    int callServiceImpl();
    // The same call, with a_pLostAnswerText: a request whose answer was lost
    // returns kAnswerLost unreported, the transport's text in
    // *a_pLostAnswerText; without it, a lost answer is reported.
    int callServiceImpl(QString* a_pLostAnswerText);
    // What the user reads of a request whose answer was lost: what that
    // means for the step (a_sWhat), then the transport's text when it tells
    // more than that something failed (a limit, a proxy, a secure channel).
    static QString lostAnswerReport(const QString& a_sWhat, const QString& a_sTransportText);
    // That part of the report: the transport's text, or empty when it tells
    // no more than that something failed.
    static QString transportDetail(const QString& a_sTransportText);
    // The part of the protocol after the transport: the answer's text, from
    // its parsing to treatResponse or the report of its error.
    int readAnswer(const QString& a_sAnswer);
    // Why an answer is not the service's own (not JSON, or, when the call
    // checks signatures, a signature that fails): the text the user would
    // read of it; empty when it is the service's.
    QString foreignAnswerError(const QString& a_sAnswer) const;

    // Shared with the calls that run the protocol inline.
    // The upper-case hexadecimal form of the text's UTF-8 bytes.
    static QString hexText(const QString& a_sText);
    // Runs the request with it registered for cancellation by the close path.
    static int runRequest(KSWebServiceUtilities& a_oRequest);
    // True once the session is closing: a signed call looks after it has the
    // request mutex (a call queued there may have waited through the close)
    // and again after its nonce, and starts nothing more.
    static bool closing();
    // Delivers an error text by invoking the controller's method (or signal)
    // named a_sMethod on this thread; false when the name is empty.
    static bool reportByName(VornController* a_pController, const QString& a_sMethod, const QString& a_sText);
    // The report of a non-zero status: its "error" text, or the text with the
    // status number. a_bHasError tells which one it was.
    static QString statusError(const rapidjson::Value& a_oAnswer, int a_nStatus, bool* a_bHasError = nullptr);

protected:
    virtual int setPostParams(KSWebServiceUtilities& a_oRequest) = 0;
    virtual void emitError(QString a_sMessage) = 0;
    virtual int treatResponse(rapidjson::Document& a_oAnswer) = 0;
    // Given a non-zero status without "error": 0 when the class handled it
    // (the call then returns 0 silently), else the base reports it.
    virtual int specialReturnCode(int a_nStatus);
    // Given any non-zero status: true when that status is itself what the
    // call asked (the call then returns 0 without a report).
    virtual bool statusIsAnswer(int) { return false; }

    VornController* m_pController;
    QString m_sServerUrl;
    QString m_sPath;
    QString m_sSignString;
    bool m_bNonce = true;
    bool m_bSign = true;
    bool m_bCheck = true;
    // A declaration that VornController::declareOnce drives: the controller
    // learns the moment its body leaves (declarationBodyLeft).
    bool m_bDeclaration = false;

private:
    bool m_bReportLostAnswer = true;
    QString m_sLostAnswerText;
};

} // namespace kestrane
