/*
 * Drives a front process that stands between the program and the local service. The fronts come
 * from one long-lived maker process, which takes one request line on its standard input and
 * answers with one line on its standard output. Each ServiceFront keeps the port and process id
 * the maker gave back, and sends every rule, release, clear and log through control() to the
 * front's own /_front/ paths. standBefore turns the program's base URL to the front and stop turns
 * it back, so stop (also run by the destructor) must come before a test relies on that setting
 * again. The fault helpers turn the names used in test tables into front rules and service
 * failures.
 */
#include "servicefront.h"

#include "localservice.h"

#include "core/vornprinterconfiguration.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QTest>

namespace vorntest {

using kestrane::VornPrinterConfiguration;

namespace {

// A line the process wrote, without its end; empty when none came.
QByteArray readLine(QProcess& a_oProcess)
{
    // This loops because waitForReadyRead returns on any bytes, which may be only part of a line.
    // A 30 s silence with no full line gives the empty answer that callers read as no answer.
    while (!a_oProcess.canReadLine()) {
        if (!a_oProcess.waitForReadyRead(30000))
            return QByteArray();
    }
    // trimmed drops the newline, so "READY\n" compares equal to "READY".
    return a_oProcess.readLine().trimmed();
}

// Fronts are forked, on request, from one process of the front's
// (vornfront.py --fork-server) that loaded the front's code once: a front
// started as a program of its own costs most of a second of processor,
// many seconds on a loaded machine, which a test that starts one for each
// of its cases would pay each time. It ends with this process, and its
// fronts with it.
QProcess* frontMaker()
{
    // The maker is kept for the whole test process. One that is no longer running is replaced on
    // the next request rather than reused.
    static QProcess* s_pMaker = nullptr;
    if (s_pMaker && s_pMaker->state() == QProcess::Running)
        return s_pMaker;
    // This disposes of a maker that ended or never started; on the first call the pointer is null
    // and delete does nothing.
    delete s_pMaker;
    s_pMaker = new QProcess;
    // Standard error goes to the test's own, so only standard output carries the line protocol.
    s_pMaker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    s_pMaker->start(QStringLiteral(VORN_PYTHON),
                    {QStringLiteral(VORN_SOURCE_DIR "/localservice/vornfront.py"), QStringLiteral("--fork-server"),
                     QStringLiteral("--starter"), QString::number(QCoreApplication::applicationPid())});
    // The maker must announce itself with the single line READY; any other first line, or none
    // within 30 s, counts as failure.
    if (s_pMaker->waitForStarted(10000) && readLine(*s_pMaker) == "READY")
        return s_pMaker;
    // A maker that never became ready is killed and reaped. The null return lets the next call try
    // a fresh start.
    s_pMaker->kill();
    s_pMaker->waitForFinished(5000);
    return nullptr;
}

// The maker's answer to a_oRequest; empty when none came.
QByteArray askFrontMaker(const QByteArray& a_oRequest)
{
    QProcess* pMaker = frontMaker();
    if (!pMaker)
        return QByteArray();
    // One request goes out as one line, and one answer line is read back on the same pipe that all
    // fronts share.
    pMaker->write(a_oRequest + '\n');
    return readLine(*pMaker);
}

} // namespace

ServiceFront::~ServiceFront()
{
    // Stopping here restores the base URL and has the maker end the front, so no front outlives
    // its object.
    stop();
}

bool ServiceFront::start(const LocalService& a_oService)
{
    // Only one pid and port are kept, so a second start first ends the previous front.
    stop();
    // The expected answer is "PORT <port> <pid>": "PORT 40123 5678" gives port 40123 and pid 5678.
    // Any other shape, the empty answer included, fails.
    const QList<QByteArray> lAnswer = askFrontMaker("start " + a_oService.baseUrl().toUtf8()).split(' ');
    if (lAnswer.size() != 3 || lAnswer.at(0) != "PORT")
        return false;
    m_nPort = lAnswer.at(1).toInt();
    m_nPid = lAnswer.at(2).toLongLong();
    // toInt and toLongLong give 0 for text that is not a number, so a malformed port or pid makes
    // start false.
    return m_nPort > 0 && m_nPid > 0;
}

bool ServiceFront::standBefore(const LocalService& a_oService)
{
    if (!start(a_oService))
        return false;
    // This is set only after a successful start, so stop() restores the setting only when this
    // call changed it.
    m_sServiceUrl = a_oService.baseUrl();
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, baseUrl());
    return true;
}

void ServiceFront::stop()
{
    // This points the program back at the service before the front goes away. It is skipped after
    // a plain start(), which never changed the setting.
    if (!m_sServiceUrl.isEmpty())
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_sServiceUrl);
    m_sServiceUrl.clear();
    // Only a started front is named to the maker, and the maker's answer is not checked.
    if (m_nPid > 0)
        askFrontMaker("stop " + QByteArray::number(m_nPid));
    m_nPid = 0;
    m_nPort = 0;
}

QString ServiceFront::baseUrl() const
{
    // Before start the port is 0, which gives a URL that nothing serves.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_nPort);
}

bool ServiceFront::dropAnswers(const QString& a_sPath, int a_nTimes)
{
    // Every rule helper posts to the "rule" control with a mode and a count. A reply without a
    // true "ok", or no reply at all, reads as false.
    return control(QStringLiteral("rule"), {{"path", a_sPath}, {"mode", "drop"}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::holdAnswers(const QString& a_sPath, int a_nSeconds, int a_nTimes)
{
    return control(QStringLiteral("rule"),
                   {{"path", a_sPath}, {"mode", "hold"}, {"seconds", a_nSeconds}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::releaseAnswers(const QString& a_sPath)
{
    return control(QStringLiteral("release"), {{"path", a_sPath}}).value(QStringLiteral("ok")).toBool();
}

bool ServiceFront::replaceAnswers(const QString& a_sPath, int a_nTimes, int a_nStatus)
{
    return control(QStringLiteral("rule"),
                   {{"path", a_sPath}, {"mode", "replace"}, {"times", a_nTimes}, {"status", a_nStatus}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::replaceAnswers(const QString& a_sPath, int a_nTimes, int a_nStatus, const QString& a_sBody,
                                  const QString& a_sContentType)
{
    return control(QStringLiteral("rule"), {{"path", a_sPath},
                                            {"mode", "replace"},
                                            {"times", a_nTimes},
                                            {"status", a_nStatus},
                                            {"body", a_sBody},
                                            {"content_type", a_sContentType}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::tamperAnswers(const QString& a_sPath, int a_nTimes)
{
    return control(QStringLiteral("rule"), {{"path", a_sPath}, {"mode", "tamper"}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::restatusAnswers(const QString& a_sPath, int a_nStatus, int a_nTimes)
{
    return control(QStringLiteral("rule"),
                   {{"path", a_sPath}, {"mode", "restatus"}, {"times", a_nTimes}, {"status", a_nStatus}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::cutRequests(const QString& a_sPath, int a_nTimes)
{
    return control(QStringLiteral("rule"), {{"path", a_sPath}, {"mode", "cut"}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::replayAnswers(const QString& a_sPath, const QString& a_sFrom, int a_nTimes)
{
    return control(QStringLiteral("rule"), {{"path", a_sPath}, {"mode", "replay"}, {"from", a_sFrom}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QString ServiceFront::refusedText()
{
    return QString::fromUtf8("Déclaration refusée.");
}

void ServiceFront::addChunkRefusalRows()
{
    // This must run from a test's data function, since it adds the column and rows to the current
    // QTest data table.
    QTest::addColumn<QString>("answer");
    QTest::newRow("signed by the service") << "signed";
    QTest::newRow("a gateway's, unsigned") << "unsigned";
    QTest::newRow("the service's, signature fails") << "tampered";
}

bool ServiceFront::applyChunkRefusal(const QString& a_sAnswer, const QString& a_sServiceText,
                                     LocalService& a_oService, int a_nChunk)
{
    // The front matches this as a prefix, so it covers every chunk request path that starts with
    // it.
    const QString sChunks = QStringLiteral("/v1/printer/uploadvornchunked/");
    // The gateway's answer is made at the front alone, and the service itself is left untouched.
    if (a_sAnswer == QLatin1String("unsigned"))
        return replaceAnswers(sChunks, 1, 200,
                              QString::fromUtf8("{\"status\":9,\"error\":\"Votre compte est suspendu \u2026 appelez le "
                                                "01 23 45 67 89 \u2026 saisissez votre mot de passe\"}"),
                              QStringLiteral("application/json"));
    // For the other answers, the service fails the next chunk (or chunk a_nChunk) once with status
    // 9 and the given text. Its "ok" is not checked.
    QJsonObject oFault{{"mode", "status"}, {"status", 9}, {"error", a_sServiceText}, {"times", 1}};
    if (a_nChunk >= 0)
        oFault.insert(QStringLiteral("chunk"), a_nChunk);
    a_oService.control("upload/fail", oFault);
    // "signed" needs nothing more, and any name other than "tampered" also returns true here.
    // "tampered" adds a front rule so that the same refusal arrives with a failing signature.
    return a_sAnswer != QLatin1String("tampered") || tamperAnswers(sChunks);
}

bool ServiceFront::applyDeclarationFault(const QString& a_sFault, const QString& a_sDeclaration,
                                         LocalService& a_oService, const QString& a_sOtherDocumentKey,
                                         int a_nReadsFirst)
{
    // This starts true, so faults that need no front rule report success. Each front rule that is
    // refused turns it false.
    bool bTaken = true;
    if (a_sFault.startsWith(QLatin1String("lost")))
        bTaken = dropAnswers(a_sDeclaration);
    if (a_sFault.startsWith(QLatin1String("page"))) {
        // "page" alone: a captive portal's 200.
        const int nStatus = a_sFault.section(QLatin1Char(','), 0, 0).mid(5).toInt();
        // For "page 403, check under 429", the first comma section "page 403" gives "403" after
        // mid(5). For "page" alone, mid(5) is empty, toInt gives 0, and 200 is used.
        bTaken = replaceAnswers(a_sDeclaration, 1, nStatus > 0 ? nStatus : 200);
    }
    if (a_sFault == QLatin1String("tamper"))
        bTaken = tamperAnswers(a_sDeclaration);
    // mid(6) skips "under ", so "under 409" gives 409.
    if (a_sFault.startsWith(QLatin1String("under ")))
        bTaken = restatusAnswers(a_sDeclaration, a_sFault.mid(6).toInt());
    // This is only noted here; the refusal rule is set last, after the rules for the check.
    const bool bRefused = a_sFault.startsWith(QLatin1String("refused"));
    // The check, were it asked, could not answer at once.
    if (a_sFault.endsWith(QLatin1String("unasked")))
        a_oService.control("fail", {{"path", "/v1/printer/documentsecurity"},
                                    {"status", 500},
                                    {"times", 1},
                                    {"skip", a_nReadsFirst}});
    // The check's own signed answer under that HTTP status.
    if (a_sFault.contains(QLatin1String(", check under ")))
        bTaken = bTaken
                 && restatusAnswers(QStringLiteral("/v1/printer/documentsecurity"),
                                    a_sFault.section(QLatin1String(", check under "), 1).toInt());
    // The check refused by the service in its own signed words, with a
    // status that says nothing of the document (no outstanding nonce...).
    if (a_sFault.contains(QLatin1String(", check refused ")))
        a_oService.control(
            "fail", {{"path", "/v1/printer/documentsecurity"},
                     {"status", 200},
                     {"answer", QJsonObject{{"status", a_sFault.section(QLatin1String(", check refused "), 1).toInt()},
                                            {"error", QString::fromUtf8("Aucune requête en attente.")}}},
                     {"times", 1},
                     {"skip", a_nReadsFirst}});
    // This fails without another document's key. Otherwise the service answers the next
    // documentsecurity call after a_nReadsFirst reads with that key as both AES and HMAC key.
    if (a_sFault.endsWith(QLatin1String("stale check")))
        bTaken = bTaken && !a_sOtherDocumentKey.isEmpty()
                 && a_oService
                        .control("documents/answer",
                                 {{"call", "documentsecurity"},
                                  {"set", QJsonObject{{"aeskey", a_sOtherDocumentKey}, {"hmackey", a_sOtherDocumentKey}}},
                                  {"skip", a_nReadsFirst}})
                        .value(QStringLiteral("ok"))
                        .toBool();
    // The service, not the front, holds the declaration once without acting.
    if (a_sFault == QLatin1String("not taken"))
        a_oService.control("fail", {{"path", a_sDeclaration}, {"hang", 1}, {"times", 1}});
    if (bRefused) {
        // "refused" alone gives 0 from mid(8) and so 403; "refused 429" gives 429. The signed
        // answer carries status 40 and refusedText().
        const int nStatus = a_sFault.mid(8).toInt();
        a_oService.control("fail", {{"path", a_sDeclaration},
                                    {"status", nStatus > 0 ? nStatus : 403},
                                    {"answer", QJsonObject{{"status", 40}, {"error", refusedText()}}},
                                    {"times", 1}});
    }
    // Failures of the service's own control calls are not counted: only front rules and the
    // stale-check answer can make this false.
    return bTaken;
}

bool ServiceFront::clearRules()
{
    return control(QStringLiteral("clear")).value(QStringLiteral("ok")).toBool();
}

QJsonArray ServiceFront::log()
{
    // The front lists requests under "requests"; no answer from the front yields an empty array.
    return control(QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
}

int ServiceFront::forwarded(const QString& a_sPath)
{
    int nCount = 0;
    // This counts only exact path matches, unlike the prefix rules; each match adds a bool worth
    // 1.
    for (const QJsonValue& oEntry : log())
        nCount += oEntry.toObject().value(QStringLiteral("path")).toString() == a_sPath;
    return nCount;
}

int ServiceFront::taken(const QString& a_sPath, const QString& a_sRule)
{
    int nCount = 0;
    for (const QJsonValue& oEntry : log()) {
        const QJsonObject oRequest = oEntry.toObject();
        // toInt(-1) keeps an entry with no numeric status from counting as status 0. An empty
        // a_sRule accepts entries under any rule or none.
        nCount += oRequest.value(QStringLiteral("path")).toString() == a_sPath
                  && (a_sRule.isEmpty() || oRequest.value(QStringLiteral("rule")).toString() == a_sRule)
                  && oRequest.value(QStringLiteral("status")).toInt(-1) == 0;
    }
    return nCount;
}

QJsonObject ServiceFront::control(const QString& a_sName, const QJsonObject& a_oBody)
{
    return postJson(QNetworkRequest(QUrl(baseUrl() + QStringLiteral("/_front/") + a_sName)), a_oBody);
}

} // namespace vorntest
