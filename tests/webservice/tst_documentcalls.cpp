// The reservation and the declaration of a document against the local
// service: what each stores in the controller, which parameters reach the
// service (read back from the document the service keeps), and how each kind
// of failure is reported.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "webservice/kswebserviceutilities.h"
#include "transfer/vorntransfercontroller.h"
#include "webservice/vornservices_reservedocumentid.h"
#include "webservice/vornservices_reservetransfertid.h"
#include "webservice/vornservices_updatedocument.h"

#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <cryptopp/osrng.h>

#include <map>
#include <string>

using namespace kestrane;

// Signs a controller in against a local service, then reserves and declares documents through it
// and checks what the service recorded. The service is queried and steered through its control
// calls: it reads back stored documents and their declarations, counts logged requests, rewrites
// one call's answer or makes a path fail with an HTTP status. Each declaration test first reserves
// a fresh document with reserveFresh, then sets the fields under test, then calls declare or
// declareDocument. Errors reach the tests in two ways: through signal spies for reservations, and
// through the controller's m_lErrors list for declarations. The metatype registration is needed
// for QList<unsigned int> to serve as a QTest data column.
Q_DECLARE_METATYPE(QList<unsigned int>)

namespace {

// Used twice: to create the account on the local service and to sign the controller in.
const char* const kPassword = "Documents-Password-1";

// Controller subclass that collects declaration errors instead of reporting them elsewhere.
class DocumentController : public VornController
{
    Q_OBJECT

public:
    // Empty on purpose, so signing in and reserving write no profile.
    void saveProfile() override {}

    // Every message passed to declarationError, in order; reserveFresh and the tests clear it
    // between declarations.
    QStringList m_lErrors;

public Q_SLOTS:
    // Slot used as the report of declareDocument, so the tests can read failures from m_lErrors.
    void declarationError(QString a_sError) { m_lErrors.append(a_sError); }
};

// Returns a block of a_nSize random bytes, used as AES and HMAC keys.
CryptoPP::SecByteBlock randomBlock(size_t a_nSize)
{
    CryptoPP::SecByteBlock oBlock(a_nSize);
    // The whole block is overwritten, so no zero-filled bytes are left in the result.
    CryptoPP::AutoSeededRandomPool().GenerateBlock(oBlock, oBlock.size());
    return oBlock;
}

} // namespace

// Test cases share one service and one signed-in controller, so the document state a case leaves
// behind is what the next case starts from unless reserveFresh resets it.
class TestDocumentCalls : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    DocumentController m_oController;
    // Login created on the local service in initTestCase and compared with the owner of reserved
    // documents.
    QString m_sLogin = QStringLiteral("documents@vornfiles.test");

    // The stored document with this content name, as the service's control call reports it; empty
    // if the service has none.
    QJsonObject document(const QString& a_sContentName)
    {
        return m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
    }

    // The declarations the service recorded for the document, oldest first; each entry holds the
    // received parameters under "params".
    QJsonArray declarations(const QString& a_sContentName)
    {
        return document(a_sContentName).value("declarations").toArray();
    }

    // Counts logged requests to a path under "/v1"; the tests compare two counts taken before and
    // after a call, so earlier requests cancel out.
    int requestsTo(const QString& a_sPath)
    {
        int nCount = 0;
        // The comparison adds 1 for each matching entry and 0 for any other, so a log with no
        // match gives 0.
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray())
            nCount += oEntry.toObject().value("path").toString() == "/v1" + a_sPath;
        return nCount;
    }

    // A reserved document with everything a declaration reads set to plain values.
    QString reserveFresh()
    {
        // Returns an empty name when the reservation fails, which each caller checks with QVERIFY
        // before going on.
        if (m_oController.reserveDocument() != 0)
            return QString();
        m_oController.document().sTitle = QString::fromUtf8("Rapport été");
        m_oController.document().sDescription.clear();
        m_oController.document().sMailNote.clear();
        m_oController.document().lTags.clear();
        m_oController.document().nSecurityMode = 0;
        // -1 is the stored mode the contentPassword rows use for a new document with no mode
        // stored yet.
        m_oController.document().nStoredSecurityMode = -1;
        m_oController.document().bSaveLocal = true;
        m_oController.document().bSendMail = false;
        m_oController.document().oPeriodStart = QDateTime();
        m_oController.document().oPeriodEnd = QDateTime();
        // The stored HMAC that a declaration without new content sends back, as the
        // declarationVariants rows expect.
        m_oController.document().sHmac = QStringLiteral("c3RvcmVk");
        m_oController.m_lErrors.clear();
        return m_oController.document().sContentName;
    }

    // Declares the controller's document, its failures kept in m_lErrors.
    int declareDocument(const VornServices_UpdateDocument::sContent* a_pContent,
                        const VornServices_Base::Report& a_fReport = {})
    {
        // Forwards each error to the controller's slot, so failures land in m_lErrors.
        const auto fKeep = [this](const QString& a_sError) { m_oController.declarationError(a_sError); };
        // An empty a_fReport selects fKeep; any given report replaces it, and then m_lErrors stays
        // untouched.
        return VornServices_UpdateDocument::callService(
            m_oController.account(), m_oController.declarationBody(m_oController.document(), a_pContent), a_pContent,
            a_fReport ? a_fReport : fKeep);
    }

    // Declares and returns the parameters the service received.
    QJsonObject declare(const VornServices_UpdateDocument::sContent* a_pContent)
    {
        // The name is read before the call, so the count and the last entry belong to the document
        // being declared.
        const QString sName = m_oController.document().sContentName;
        const int nBefore = declarations(sName).size();
        if (declareDocument(a_pContent) != 0)
            return QJsonObject();
        const QJsonArray oAll = declarations(sName);
        // Exactly one new declaration is required; none or two give an empty object, which the
        // callers treat as a failure.
        if (oAll.size() != nBefore + 1)
            return QJsonObject();
        // The newest entry is taken because the service appends each declaration to the end.
        return oAll.last().toObject().value("params").toObject();
    }

private slots:
    // Creates the account on the service, then signs in and waits for all tasks before any test
    // runs.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        // Points every later web call at the local service.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        QVERIFY(m_oService.control("account", {{"login", m_sLogin}, {"password", kPassword}}).value("ok").toBool());

        // The spy is created before connectUser so the done signal cannot be missed.
        QSignalSpy oDone(&m_oController, &VornController::connectUserDoneSig);
        // A mutable copy, since connectUser takes a char pointer rather than a constant string.
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(m_oController);
        m_oController.connectUser(m_sLogin, oPassword.data(), false, true);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, vorntest::kSignInMs);
        // Waits for any task started by the sign-in, so none overlaps the first test.
        VornTasks::waitAll();
    }

    void reservation()
    {
        // A non-default version set beforehand shows that the reservation resets it.
        m_oController.document().sVersion = "3.0";
        QSignalSpy oRetrieved(&m_oController, &VornController::documentOptionsRetrieved);
        QSignalSpy oErrors(&m_oController, &VornController::documentPreparationError);
        QCOMPARE(m_oController.reserveDocument(), 0);
        QCOMPARE(oRetrieved.count(), 1);
        QCOMPARE(oErrors.count(), 0);
        // A fresh reservation always restarts the version at "0.0", whatever the document held
        // before.
        QCOMPARE(m_oController.document().sVersion, QString("0.0"));
        QCOMPARE(m_oController.account().sCompany, QString("VornFiles Local"));
        const QJsonObject oDocument = document(m_oController.document().sContentName);
        QCOMPARE(oDocument.value("owner").toString(), m_sLogin);
        QCOMPARE(oDocument.value("type").toInt(), 0);
        // Type 0 marks a document reservation; the transfer reservation below expects type 1.
        QCOMPARE(oDocument.value("companyid").toInt(), m_oController.account().nCompanyId);
    }

    // The transfer's reservation: "type" 1, the same members checked, the
    // name given back only when the answer holds a usable one.
    void transferReservation()
    {
        VornTransferController oTransfer(QStringList{});
        // The transfer controller has no sign-in of its own, so it borrows the keys and session of
        // the signed-in account.
        oTransfer.account().oServerKey = m_oController.account().oServerKey;
        oTransfer.account().oUserKey = m_oController.account().oUserKey;
        oTransfer.account().sSession = m_oController.account().sSession;
        QStringList lErrors;
        const auto fReport = [&lErrors](const QString& a_sError) { lErrors << a_sError; };
        QString sName;
        QCOMPARE(VornServices_ReserveTransfertID::callService(oTransfer.account(), sName, fReport), 0);
        QCOMPARE(lErrors.size(), 0);
        QCOMPARE(oTransfer.account().sCompany, QString("VornFiles Local"));
        QCOMPARE(document(sName).value("type").toInt(), 1);

        const QString sReserved = sName;
        // A company id sent as text instead of a number makes the answer unusable, reported as
        // missing data.
        m_oService.control("declarations/answer", {{"call", "reservedocument"}, {"set", QJsonObject{{"companyid", "12"}}}});
        QCOMPARE(VornServices_ReserveTransfertID::callService(oTransfer.account(), sName, fReport), 1);
        QCOMPARE(lErrors.size(), 1);
        QCOMPARE(lErrors.first(), KSWebServiceUtilities::ERROR_MISSING_DATA);
        // A failed reservation leaves the name from the earlier successful call in place.
        QCOMPARE(sName, sReserved);

        // A name the upload could not use fails the reservation itself.
        m_oService.control("declarations/answer",
                           {{"call", "reservedocument"}, {"set", QJsonObject{{"contentname", "a/../b"}}}});
        QCOMPARE(VornServices_ReserveTransfertID::callService(oTransfer.account(), sName, fReport), 1);
        QCOMPARE(lErrors.size(), 2);
        QVERIFY(lErrors.last().startsWith(
            QString::fromUtf8("Le serveur a attribué au document un nom de contenu invalide.")));
        QCOMPARE(sName, sReserved);
    }

    void reservationFailures_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("error");
        const QString sMissing = KSWebServiceUtilities::ERROR_MISSING_DATA;
        // Each row rewrites one member of the reservation answer; the first three give a member
        // the wrong type or remove it.
        QTest::newRow("company id as text") << QJsonObject{{"set", QJsonObject{{"companyid", "12"}}}} << 0 << sMissing;
        QTest::newRow("no content name") << QJsonObject{{"remove", QJsonArray{"contentname"}}} << 0 << sMissing;
        QTest::newRow("company as number") << QJsonObject{{"set", QJsonObject{{"company", 4}}}} << 0 << sMissing;
        // A status with an error text gets the service's own text passed on unchanged.
        QTest::newRow("refused") << QJsonObject{{"set", QJsonObject{{"status", 40}, {"error", "Quota atteint."}}}} << 0
                                 << QString("Quota atteint.");
        // An empty expected error means only that some message must come out, since the text of an
        // HTTP failure is not fixed here.
        QTest::newRow("server error") << QJsonObject{} << 500 << QString();
        // The name goes into the upload address and a cache folder's path.
        const QString sBadName = QString::fromUtf8("Le serveur a attribué au document un nom de contenu invalide.\n"
                                                   "Veuillez réessayer ou contacter votre support.");
        QTest::newRow("name with a parent folder")
            << QJsonObject{{"set", QJsonObject{{"contentname", "../../x"}}}} << 0 << sBadName;
        QTest::newRow("name with a blank") << QJsonObject{{"set", QJsonObject{{"contentname", "a b"}}}} << 0 << sBadName;
        QTest::newRow("name with a query") << QJsonObject{{"set", QJsonObject{{"contentname", "a?b=c"}}}} << 0
                                           << sBadName;
        // An empty name gets the same message as the other unusable names.
        QTest::newRow("empty name") << QJsonObject{{"set", QJsonObject{{"contentname", ""}}}} << 0 << sBadName;
    }

    void reservationFailures()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, httpStatus);
        QFETCH(QString, error);
        // A non-zero status makes the next request to the path fail; otherwise the answer to the
        // reservation call is rewritten.
        if (httpStatus)
            m_oService.control("fail", {{"path", "/v1/printer/reservedocument"}, {"status", httpStatus}, {"times", 1}});
        else {
            QJsonObject oBody = answer;
            oBody.insert("call", "reservedocument");
            m_oService.control("declarations/answer", oBody);
        }
        // These values are set before the call so the checks below can prove a failed reservation
        // leaves them as they were.
        m_oController.document().sContentName = "before";
        m_oController.account().sCompany = "before";
        m_oController.account().nCompanyId = 7;
        m_oController.document().sVersion = "2.0";
        QSignalSpy oRetrieved(&m_oController, &VornController::documentOptionsRetrieved);
        QSignalSpy oErrors(&m_oController, &VornController::documentPreparationError);
        // Each failure returns 1 and emits documentPreparationError exactly once, never
        // documentOptionsRetrieved.
        QCOMPARE(m_oController.reserveDocument(), 1);
        QCOMPARE(oRetrieved.count(), 0);
        QCOMPARE(oErrors.count(), 1);
        if (error.isEmpty())
            QVERIFY(!oErrors.at(0).at(0).toString().isEmpty());
        else
            QCOMPARE(oErrors.at(0).at(0).toString(), error);
        QCOMPARE(m_oController.document().sContentName, QString("before"));
        QCOMPARE(m_oController.account().sCompany, QString("before"));
        QCOMPARE(m_oController.account().nCompanyId, 7);
        QCOMPARE(m_oController.document().sVersion, QString("2.0"));
    }

    void hashesList_data()
    {
        QTest::addColumn<QList<unsigned int>>("positions");
        QTest::addColumn<QStringList>("hashes");
        QTest::addColumn<QByteArray>("text");
        // The map orders entries by position, so 57 and 12 come out as 12 then 57.
        QTest::newRow("two, out of order") << QList<unsigned int>{57, 12} << QStringList{"", ""}
                                           << QByteArray("[{\"offset\":12,\"hash\":\"\"},{\"offset\":57,\"hash\":\"\"}]");
        QTest::newRow("none") << QList<unsigned int>{} << QStringList{} << QByteArray("[]");
        // 4294967295 is the largest unsigned 32-bit value and must be written whole, not wrapped
        // or signed.
        QTest::newRow("hex hash, largest position")
            << QList<unsigned int>{4294967295u} << QStringList{"0a1f"}
            << QByteArray("[{\"offset\":4294967295,\"hash\":\"0a1f\"}]");
        // The quote and the backslash in the hash must be escaped, or the quote would close the
        // JSON string early.
        QTest::newRow("quote stays inside its string") << QList<unsigned int>{1} << QStringList{"a\"b\\"}
                                                       << QByteArray("[{\"offset\":1,\"hash\":\"a\\\"b\\\\\"}]");
    }

    void hashesList()
    {
        QFETCH(QList<unsigned int>, positions);
        QFETCH(QStringList, hashes);
        QFETCH(QByteArray, text);
        // Duplicate positions would keep only the last hash; the rows use none.
        std::map<unsigned int, std::string> mPositions;
        for (int i = 0; i < positions.size(); ++i)
            mPositions[positions.at(i)] = hashes.at(i).toStdString();
        QCOMPARE(VornServices_UpdateDocument::getHashesList(mPositions), text);
        QJsonParseError oError;
        // Beyond the exact text, the output must also parse as JSON.
        QJsonDocument::fromJson(text, &oError);
        QCOMPARE(oError.error, QJsonParseError::NoError);
    }

    void declaration()
    {
        QVERIFY(!reserveFresh().isEmpty());
        m_oController.document().sMailNote = QString::fromUtf8("Bonne lecture, à bientôt");
        m_oController.document().lTags = QStringList{"a", "b\"c", QString::fromUtf8("été")};
        m_oController.document().sVersion = "7.0";
        m_oController.document().bSendMail = true;
        m_oController.document().bPrintable = true;
        m_oController.document().bForbidReading = true;
        // The end is 2592000 seconds, 30 days, after the start; both are sent as seconds since the
        // epoch.
        m_oController.document().oPeriodStart = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        m_oController.document().oPeriodEnd = QDateTime::fromSecsSinceEpoch(1702592000, Qt::UTC);
        VornServices_UpdateDocument::sContent oContent;
        // The index reaches the service as base64 and is decoded back to these same bytes below.
        oContent.oIndex = QByteArray::fromHex("ff0200000000");
        oContent.mPositions = {{17, ""}, {53, ""}};
        oContent.sHmac = QStringLiteral("aG1hYw==");

        const QJsonObject oParams = declare(&oContent);
        QCOMPARE(m_oController.m_lErrors, QStringList());
        QCOMPARE(oParams.value("securitymode").toString(), QString("0"));
        QCOMPARE(oParams.value("contentname").toString(), m_oController.document().sContentName);
        QCOMPARE(oParams.value("title").toString(), QString::fromUtf8("Rapport été"));
        QCOMPARE(oParams.value("mailnote").toString(), m_oController.document().sMailNote);
        QCOMPARE(QByteArray::fromBase64(oParams.value("index").toString().toLatin1()), oContent.oIndex);
        QCOMPARE(oParams.value("files_infos").toString(), QString("[{\"offset\":17,\"hash\":\"\"},{\"offset\":53,\"hash\":\"\"}]"));
        QCOMPARE(oParams.value("description").toString(), QString());
        // Declaring new content raises the version by one, here from "7.0" to "8.0".
        QCOMPARE(oParams.value("version").toString(), QString("8.0"));
        // The tags are sent as a JSON array in a string; the quote inside "b\"c" must survive the
        // round trip.
        QCOMPARE(QJsonDocument::fromJson(oParams.value("tags").toString().toUtf8()).array(),
                 (QJsonArray{"a", "b\"c", QString::fromUtf8("été")}));
        // Booleans reach the service as the texts "true" and "false".
        QCOMPARE(oParams.value("downloadable").toString(), QString("false"));
        QCOMPARE(oParams.value("printable").toString(), QString("true"));
        QCOMPARE(oParams.value("trackdata").toString(), QString("false"));
        QCOMPARE(oParams.value("forbidreading").toString(), QString("true"));
        QVERIFY(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).isArray());
        QCOMPARE(oParams.value("savelocal").toString(), QString("true"));
        QCOMPARE(oParams.value("sendmail").toString(), QString("true"));
        // The period is sent as a text holding both second counts, start first.
        QCOMPARE(oParams.value("period").toString(), QString("[\"1700000000\", \"1702592000\"]"));
        QCOMPARE(oParams.value("hmac").toString(), oContent.sHmac);
        // In mode 0 no content password member may be sent.
        for (const QString& sName : oParams.keys())
            QVERIFY2(!sName.startsWith("content_password"), qPrintable(sName));
    }

    void declarationVariants_data()
    {
        QTest::addColumn<bool>("content");
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QJsonObject>("expected");
        // A null expected value means the parameter must be absent from what the service received.
        const QJsonValue absent;
        QTest::newRow("new version of 0.0") << true << QJsonObject{{"version", "0.0"}} << QJsonObject{{"version", "1.0"}};
        QTest::newRow("version no number") << true << QJsonObject{{"version", "abc"}} << QJsonObject{{"version", "1.0"}};
        QTest::newRow("version empty") << true << QJsonObject{{"version", ""}} << QJsonObject{{"version", "1.0"}};
        // Without new content the version is kept, the stored HMAC is sent, and there is neither
        // index nor file list.
        QTest::newRow("no new content: stored version, hmac")
            << false << QJsonObject{{"version", "7.0"}}
            << QJsonObject{{"version", "7.0"}, {"hmac", "c3RvcmVk"}, {"index", absent}, {"files_infos", absent}};
        QTest::newRow("no positions: no files_infos") << true << QJsonObject{{"positions", false}}
                                                      << QJsonObject{{"files_infos", absent}};
        QTest::newRow("empty note, no keyword") << true << QJsonObject{}
                                               << QJsonObject{{"mailnote", absent}, {"tags", "[]"}};
        // With bSaveLocal false neither savelocal nor sendmail is sent, even though bSendMail is
        // false.
        QTest::newRow("sent to the service") << false << QJsonObject{{"savelocal", false}}
                                             << QJsonObject{{"savelocal", absent}, {"sendmail", absent}};
        QTest::newRow("local copy without mail") << true << QJsonObject{}
                                                 << QJsonObject{{"savelocal", "true"}, {"sendmail", "false"}};
        // A start date without an end date is enough to leave the period out.
        QTest::newRow("one invalid date") << true << QJsonObject{{"period", "start only"}}
                                          << QJsonObject{{"period", absent}};
    }

    void declarationVariants()
    {
        QFETCH(bool, content);
        QFETCH(QJsonObject, state);
        QFETCH(QJsonObject, expected);
        QVERIFY(!reserveFresh().isEmpty());
        // Rows without a version start from "0.0", and rows without savelocal keep the local copy.
        m_oController.document().sVersion = state.value("version").toString("0.0");
        m_oController.document().bSaveLocal = state.value("savelocal").toBool(true);
        // Only the start is set, so the end stays invalid.
        if (state.value("period") == "start only")
            m_oController.document().oPeriodStart = QDateTime::currentDateTime();
        VornServices_UpdateDocument::sContent oContent;
        oContent.oIndex = QByteArray::fromHex("ff0200000000");
        if (state.value("positions").toBool(true))
            oContent.mPositions = {{17, ""}};
        oContent.sHmac = QStringLiteral("aG1hYw==");

        const QJsonObject oParams = declare(content ? &oContent : nullptr);
        QCOMPARE(m_oController.m_lErrors, QStringList());
        QVERIFY(!oParams.isEmpty());
        for (const QString& sName : expected.keys()) {
            // Null entries are checked for absence; the others are compared as strings.
            if (expected.value(sName).isNull())
                QVERIFY2(!oParams.contains(sName), qPrintable(sName));
            else
                QCOMPARE(oParams.value(sName).toString(), expected.value(sName).toString());
        }
    }

    void contentPassword_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("storedMode");
        QTest::addColumn<bool>("newContent"); // a new version: new content keys
        QTest::addColumn<bool>("sent");
        // Per the rows, the members are sent only in modes 1 and 2, and only when there is new
        // content or the stored mode differs.
        QTest::newRow("new document, mode 1") << 1 << -1 << true << true;
        QTest::newRow("new document, mode 2") << 2 << -1 << true << true;
        QTest::newRow("kept mode 1") << 1 << 1 << false << false;
        QTest::newRow("kept mode 2, new version") << 2 << 2 << true << true;
        QTest::newRow("mode 0 to 2") << 2 << 0 << false << true;
        QTest::newRow("mode 1 to 2") << 2 << 1 << false << true;
        QTest::newRow("mode 0") << 0 << -1 << true << false;
        QTest::newRow("kept mode 0, new version") << 0 << 0 << true << false;
        QTest::newRow("mode 3") << 3 << -1 << true << false;
    }

    void contentPassword()
    {
        QFETCH(int, mode);
        QFETCH(int, storedMode);
        QFETCH(bool, newContent);
        QFETCH(bool, sent);
        QVERIFY(!reserveFresh().isEmpty());
        const CryptoPP::SecByteBlock oAesKey = randomBlock(32);
        const CryptoPP::SecByteBlock oHmacKey = randomBlock(32);
        m_oController.document().oAesKey = oAesKey;
        m_oController.document().oHmacKey = oHmacKey;
        // The mode and the content password are set before protectContentByPassword, which wraps
        // both keys with that password.
        m_oController.setSecurityMode(mode, QStringLiteral("Contenu-Secret-1"));
        QVERIFY(m_oController.protectContentByPassword(oAesKey, oHmacKey));
        // When the stored mode equals the mode, the document is declared once first, so the
        // service already holds its state before the declaration that is checked.
        if (storedMode == mode) {
            // The service already holds this document's material.
            QVERIFY(!declare(nullptr).isEmpty());
        }
        // Set after that first declaration, so the declaration under test sees this stored mode.
        m_oController.document().nStoredSecurityMode = storedMode;

        VornServices_UpdateDocument::sContent oContent;
        oContent.oIndex = QByteArray::fromHex("ff0200000000");
        oContent.sHmac = QStringLiteral("aG1hYw==");
        const QJsonObject oParams = declare(newContent ? &oContent : nullptr);
        QCOMPARE(m_oController.m_lErrors, QStringList());
        QCOMPARE(oParams.value("securitymode").toString(), QString::number(mode));
        int nSent = 0;
        for (const QString& sName : oParams.keys())
            nSent += sName.startsWith("content_password");
        // When sent, exactly eight content password members arrive.
        QCOMPARE(nSent, sent ? 8 : 0);
        if (sent) {
            // The password wrapping of the content keys is the one already made.
            const auto base64 = [](const CryptoPP::SecByteBlock& a_oBlock) {
                return QString::fromLatin1(
                    QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size())).toBase64());
            };
            // The salt and IV sent must be the ones protectContentByPassword stored, proving
            // nothing new was wrapped for the declaration.
            QCOMPARE(oParams.value("content_password_salt").toString(), base64(m_oController.document().oPasswordSalt));
            QCOMPARE(oParams.value("content_password_iv").toString(), base64(m_oController.document().oPasswordIV));
        }
    }

    void declarationFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("requestSent");
        QTest::newRow("document of nobody") << "unknown" << QString("Document inconnu.") << true;
        QTest::newRow("server error") << "http" << QString() << true;
        QTest::newRow("content password not protectable")
            << "password" << QString("Erreur lors du chiffrement de certaines données") << false;
    }

    void declarationFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, error);
        QFETCH(bool, requestSent);
        const QString sName = reserveFresh();
        QVERIFY(!sName.isEmpty());
        // Thirty-two zeros name a document the service does not know.
        if (failure == "unknown")
            m_oController.document().sContentName = QString(32, QLatin1Char('0'));
        if (failure == "http")
            m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        if (failure == "password") {
            m_oController.document().nSecurityMode = 1;
            // An empty AES key in mode 1 makes the password wrapping fail before any request goes
            // out.
            m_oController.document().oAesKey.New(0);
        }
        // Counted before the call, so only this call's requests are measured.
        const int nRequests = requestsTo("/printer/updatedocument");

        QCOMPARE(declareDocument(nullptr), 1);
        QCOMPARE(m_oController.m_lErrors.size(), 1);
        if (error.isEmpty())
            QVERIFY(!m_oController.m_lErrors.first().isEmpty());
        else
            QCOMPARE(m_oController.m_lErrors.first(), error);
        QCOMPARE(requestsTo("/printer/updatedocument") - nRequests, requestSent ? 1 : 0);
        // None of the failures may add a declaration to the reserved document.
        QCOMPARE(declarations(sName).size(), 0);

        // A caller without a report is told nothing, and nothing breaks.
        m_oController.m_lErrors.clear();
        // The HTTP failure is set for one request only, so the repeated call reaches the service
        // and succeeds, returning 0.
        QCOMPARE(declareDocument(nullptr, [](const QString&) {}),
                 failure == "http" ? 0 : 1);
        QCOMPARE(m_oController.m_lErrors, QStringList());
    }
};

QTEST_MAIN(TestDocumentCalls)
#include "tst_documentcalls.moc"
