#pragma once

#include "webservice/vorncalloutcome.h"

#include <QString>

#include <rapidjson/document.h>

#include <functional>

namespace kestrane {

class KSWebServiceUtilities;
class VornAccount;

// Base of the service calls. call() runs the whole protocol of one call and
// gives its outcome (VornCallOutcome); a derived class adds its form
// parameters, reports errors its own way and uses the answer:
//
//   URL, "session" header -> setPostParams (non-zero: stop, nothing sent)
//   -> lock g_oMutex -> closing? -> [nonce] -> [sign] -> closing? -> send -> unlock
//   -> the answer's body, whatever its HTTP status -> parse (UTF-8)
//   -> [check its signature] -> "status":
//        0: treatResponse, Taken | other: Refused in the service's words
//        (with no "error": specialReturnCode may handle it)
//   no answer of the service's own (none, not JSON, a signature that fails,
//   no "status"; or any body under an HTTP error for a call whose answers
//   are not signed): Unknown once the request left whole, else Refused
//
// call() reports nothing. A call whose caller handles an unknown outcome (a
// declaration, an update, a profile save, the sign-in's steps, a document's
// options) runs callTellingRefusal(): a refusal is told through emitError, in
// the service's words, and an unknown outcome is left to the caller, which
// tells the user what it means for the step and asks the service when it
// must know. callServiceImpl() is the same call for the others, its refusal
// or unknown outcome told alike. Once the session is closing a call sends
// nothing more and reports nothing: nobody is left to read it; one stopped
// by the close is told as a refusal, a declaration's as an unknown outcome
// told to nobody.
class VornServices_Base
{
public:
    // Where a call tells the user what went wrong: its caller's own words
    // for the step (a signal, a text kept for a screen); none tells nothing.
    using Report = std::function<void(const QString&)>;

    // A call acts for the account signed in (its service, session and keys).
    VornServices_Base(VornAccount& a_oAccount, QString a_sPath);
    virtual ~VornServices_Base();

    VornCallOutcome call();
    // call(), its refusal told through emitError (what stopped it before it
    // was sent is told by setPostParams). A taken answer that treatResponse
    // could not use comes back as a refusal it has told.
    VornCallOutcome callTellingRefusal();
    // Tells an outcome's text through emitError, unless there is none.
    void report(const VornCallOutcome& a_oOutcome);
    // call(), its refusal or unknown outcome reported through emitError.
    // Returns 0 (or treatResponse's value) when taken, the value of
    // setPostParams when it stopped the call, else 1.
    int callServiceImpl();
    // What the user reads of a request whose answer was lost: what that
    // means for the step (a_sWhat), then the transport's text when it tells
    // more than that something failed (a limit, a proxy, a secure channel).
    static QString lostAnswerReport(const QString& a_sWhat, const QString& a_sTransportText);
    // That part of the report: the transport's text, or empty when it tells
    // no more than that something failed.
    static QString transportDetail(const QString& a_sTransportText);
    // The part of the protocol after the transport: the outcome of an answer
    // of a_nHttpStatus whose body is a_sAnswer, a_bLeft when the request had
    // left whole, a_sTransportText the transport's text of an HTTP error.
    VornCallOutcome readAnswer(const QString& a_sAnswer, int a_nHttpStatus = 200, bool a_bLeft = false,
                               const QString& a_sTransportText = QString());

    // Shared with the calls that run the protocol inline.
    // The upper-case hexadecimal form of the text's UTF-8 bytes.
    static QString hexText(const QString& a_sText);
    // Runs the request with it registered for cancellation by the close path.
    static int runRequest(KSWebServiceUtilities& a_oRequest);
    // True once the session is closing: a signed call looks after it has the
    // request mutex (a call queued there may have waited through the close)
    // and again after its nonce, and starts nothing more.
    static bool closing();
    // Tells a_sText through a_fReport; false when there is none.
    static bool report(const Report& a_fReport, const QString& a_sText);
    // The report of a non-zero status: its "error" text, or the text with the
    // status number. a_bHasError tells which one it was.
    static QString statusError(const rapidjson::Value& a_oAnswer, int a_nStatus, bool* a_bHasError = nullptr);
    // The report of a refusal whose "error" text no signature vouches for
    // (a call that does not check its answers' signatures): the program's
    // own words with the status, as a party on the path would otherwise
    // speak in the service's name.
    static QString unsignedRefusalText(int a_nStatus);
    // Fetches the service's key when the session has none yet, for a call
    // whose refusal is shown in its own words only under its signature; a
    // failure leaves the program's own words.
    static void needServiceKey(VornAccount& a_oAccount);

protected:
    virtual int setPostParams(KSWebServiceUtilities& a_oRequest) = 0;
    virtual void emitError(QString a_sMessage) = 0;
    virtual int treatResponse(rapidjson::Document& a_oAnswer) = 0;
    // Given a non-zero status of the service's own answer without "error": 0
    // when the class handled it (a refusal with nothing left to tell, which
    // callServiceImpl returns as 0), else the status is told.
    virtual int specialReturnCode(int a_nStatus);
    // True when the last call's refusal was handled by specialReturnCode.
    bool handled() const { return m_bHandled; }

    VornAccount& m_rAccount;
    QString m_sServerUrl;
    QString m_sPath;
    QString m_sSignString;
    bool m_bNonce = true;
    bool m_bSign = true;
    bool m_bCheck = true;
    // A declaration whose outcome its caller must know: told the moment its
    // body leaves (on the thread the network layer reads it on). A
    // declaration stopped by the close once its body had left is unknown.
    std::function<void()> m_fBodyLeft;

private:
    // What stopped a call before it was sent, for callServiceImpl.
    int m_nStopped = 0;
    // What treatResponse returned, for callServiceImpl.
    int m_nTreated = 0;
    bool m_bHandled = false;
};

} // namespace kestrane
