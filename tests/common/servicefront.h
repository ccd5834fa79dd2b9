#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace vorntest {

class LocalService;

// A front before the local service (localservice/vornfront.py), as a load
// balancer stands before the real one: the program calls the front, which
// forwards every request whole and passes the answer back, unless a rule
// makes it lose the answer once the service has acted ("drop"), hold it
// unanswered ("hold", until the test releases it or the hold ends), answer
// in its place ("replace": a gateway's or a captive portal's page), pass
// it on changed so that its signature fails ("tamper"), pass it on whole
// under another HTTP status ("restatus": a rate limiter, a firewall), close
// the request before the service ("cut"), or answer it with an earlier
// answer of the service's ("replay").
class ServiceFront
{
public:
    ServiceFront() = default;
    ~ServiceFront();

    // Starts the front before a_oService.
    bool start(const LocalService& a_oService);
    // The same, and the program's "ServerURL" points at the front until the
    // front stops.
    bool standBefore(const LocalService& a_oService);
    void stop();
    QString baseUrl() const;

    // The next a_nTimes requests whose path starts with a_sPath (e.g.
    // "/v1/printer/updatedocument") go to the service and lose their answer,
    // or have it held for a_nSeconds.
    bool dropAnswers(const QString& a_sPath, int a_nTimes = 1);
    bool holdAnswers(const QString& a_sPath, int a_nSeconds, int a_nTimes = 1);
    // The answers held for paths that start with a_sPath go back now as the
    // service gave them, and so do those held later, until clearRules().
    bool releaseAnswers(const QString& a_sPath);
    // Once the service has answered: a page of HTML with HTTP a_nStatus, as
    // a captive portal gives with 200, or a gateway with a 4xx; or the
    // service's answer with a signature that no longer verifies over it.
    bool replaceAnswers(const QString& a_sPath, int a_nTimes = 1, int a_nStatus = 200);
    // The same with a_sBody (UTF-8) of type a_sContentType: an answer in the
    // service's name that the service never gave.
    bool replaceAnswers(const QString& a_sPath, int a_nTimes, int a_nStatus, const QString& a_sBody,
                        const QString& a_sContentType);
    bool tamperAnswers(const QString& a_sPath, int a_nTimes = 1);
    // The service's own answer, whole, under HTTP a_nStatus.
    bool restatusAnswers(const QString& a_sPath, int a_nStatus, int a_nTimes = 1);
    // The next a_nTimes requests of a_sPath go no further than the front
    // (the service never sees them) and are closed unanswered, as by a
    // proxy that closes.
    bool cutRequests(const QString& a_sPath, int a_nTimes = 1);
    // The next a_nTimes requests of a_sPath go no further than the front and
    // get the latest answer it passed back to a path that starts with
    // a_sFrom: the service's signed words, replayed (false when none passed
    // yet).
    bool replayAnswers(const QString& a_sPath, const QString& a_sFrom, int a_nTimes = 1);
    bool clearRules();
    // What becomes of an update's declaration (a_sDeclaration), for the
    // tables of its faults: "lost…" its answer dropped once the service acted
    // ("lost, unasked": and the check fails once), "page" or "tamper" its
    // answer replaced ("page 403": a gateway's page with that HTTP status),
    // "under 409" the service takes it and its signed answer comes back
    // under that HTTP status, "not taken" the service holds the request
    // without acting, "refused" the service refuses it in its own signed
    // words (refusedText()) with HTTP 403 ("refused 429": that status), which
    // is not checked (the count of checks tells); "…, check under 429": the
    // check's answer is the
    // service's own under that HTTP status (every answer of that call, the
    // reads of a MANAGE update included); "…, stale check": the check's
    // answer is the service's signed answer about another document, whose
    // sender's key is a_sOtherDocumentKey (a stale answer of another call);
    // "…, check refused 12": the check refused by the service in its own
    // signed words with that status, once; any other fault changes nothing.
    // The rules for the check leave alone the a_nReadsFirst reads of the
    // document's options that come before the declaration (a MANAGE update
    // reads them again first). False when a rule was refused.
    bool applyDeclarationFault(const QString& a_sFault, const QString& a_sDeclaration, LocalService& a_oService,
                               const QString& a_sOtherDocumentKey = QString(), int a_nReadsFirst = 0);
    // The words of the service's refusal of a declaration ("refused").
    static QString refusedText();
    // The ways a chunk is refused, for the tables of its refusals (a column
    // "answer"): "signed" by the service, "unsigned" from a gateway, or
    // "tampered", the service's with a signature that no longer verifies
    // over it.
    static void addChunkRefusalRows();
    // The next chunk (chunk a_nChunk, or whichever comes when -1) refused
    // the way a_sAnswer says: by the service with status 9 and
    // a_sServiceText; by a gateway in the service's name, which it never
    // signed (a text that would have the user call a number and type a
    // password); or by the service, its signature failing on the way. False
    // when a rule of the front was refused.
    bool applyChunkRefusal(const QString& a_sAnswer, const QString& a_sServiceText, LocalService& a_oService,
                           int a_nChunk = -1);
    // What the front forwarded: "path", "rule" (null or the mode applied),
    // "service_status", "status".
    QJsonArray log();
    // How many requests of exactly that path the front forwarded.
    int forwarded(const QString& a_sPath);
    // How many of them the service took (answered with status 0), under the
    // rule a_sRule ("hold", "drop"…) when one is given.
    int taken(const QString& a_sPath, const QString& a_sRule = QString());

private:
    QJsonObject control(const QString& a_sName, const QJsonObject& a_oBody = {});

    // The front's process, forked by the process that makes fronts.
    qint64 m_nPid = 0;
    int m_nPort = 0;
    QString m_sServiceUrl;
};

} // namespace vorntest
