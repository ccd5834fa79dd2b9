// The recipients' public keys call and the protection check, against the
// local service: batches of 20 names each verified by the service, the
// records filled from the answers, the failures and their texts, and keys
// wrapped for the service's recipients opened with the private keys that the
// service keeps in its data folder.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_enlistmentuserkeys.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/testsupport.h"
#include "common/wrappedkeys.h"
#include "signin/dialogdriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::bytesOf;
using vorntest::unwrapKey;

// Signs a sender in once into m_oSignedIn; each slot then builds a fresh KeysController from that
// session and sets up recipients on the local service. It fills the document's contacts and calls
// fetchRecipientKeys, alternateSecurity or cryptEnlistmentUserKeys. Outcomes come from the
// service's request log filtered by keyRequests, from each contact record's fields, and from
// vornFinalizationError, which reportTo emits. init clears the log and cleanup drops failure rules
// and restores the recipient key size, so no slot sees another's requests or failures.
class KeysController : public VornController
{
    Q_OBJECT

public:
    // Left empty, so no profile is saved during the tests.
    void saveProfile() override {}
    // Records each close with its force flag instead of closing; the quit path expects exactly one
    // forced close.
    void closeVornPrinter(bool a_bForce) override { m_lCloses.append(a_bForce); }
    QList<bool> m_lCloses;

Q_SIGNALS:
    // Declared here so that reportTo has a signal a QSignalSpy can count.
    void vornFinalizationError(QString a_sErrorMsg);
};

namespace {

// A failure told as the print job's controller tells it.
std::function<void(const QString&)> reportTo(KeysController* a_pController)
{
    // The lambda emits on the controller it captured. Passing {} instead gives fetchRecipientKeys
    // no callback, and its failures are then silent.
    return [a_pController](const QString& a_sError) { emit a_pController->vornFinalizationError(a_sError); };
}

// The password holds a non-ASCII letter and is sent as UTF-8 when the account is created.
const char* const kPassword = "Password-é-1";
const char* const kLogin = "sender@vornfiles.test";
const char* const kContentPassword = "Contenu protégé 2026";
// Path of the recipients' key call: keyRequests filters the log by it, and fail rules target it.
const QString kPath = QStringLiteral("/v1/printer/enlistmentuserkeys");

using Config = VornPrinterConfiguration;

} // namespace

// Slots share the service and the signed-in controller. Each slot builds its own controller from
// the session, so changes to documents and configuration stay within that slot.
class TestEnlistmentUserKeys : public QObject
{
    Q_OBJECT

private:
    // Its control channel creates accounts and recipients, installs failures and returns the
    // request log.
    vorntest::LocalService m_oService;
    // Signed in once in initTestCase. Its login, session, keys and server version are copied into
    // every slot's controller, and its own document is never used.
    KeysController m_oSignedIn;

    // A controller on the signed-in session, with a configuration of its own.
    std::unique_ptr<KeysController> session()
    {
        // Only the account identity is copied. The configuration belongs to the new controller, so
        // server settings made by one slot do not reach the others.
        auto pController = std::make_unique<KeysController>();
        pController->account().sLogin = m_oSignedIn.account().sLogin;
        pController->account().sSession = m_oSignedIn.account().sSession;
        pController->account().oServerKey = m_oSignedIn.account().oServerKey;
        pController->account().oUserKey = m_oSignedIn.account().oUserKey;
        pController->account().sServerVersion = m_oSignedIn.account().sServerVersion;
        return pController;
    }

    // A new record; the controller whose list it joins releases it.
    static VornEnlistmentContact* record(const QString& a_sName) { return new VornEnlistmentContact(a_sName, false); }

    // Creates or changes a recipient on the service from the given fields and returns its
    // description. A failed control only warns and returns an empty object, so the slot then fails
    // at its later checks.
    QJsonObject recipient(QJsonObject a_oFields)
    {
        const QJsonObject oAnswer = m_oService.control("recipient", a_oFields);
        if (!oAnswer.value("ok").toBool())
            qWarning() << "recipient control failed" << oAnswer;
        return oAnswer.value("recipient").toObject();
    }

    // The member names a PEM file the service wrote; its private key opens what was wrapped for
    // that recipient.
    CryptoPP::InvertibleRSAFunction privateKey(const QJsonObject& a_oRecipient, const char* a_sMember)
    {
        return vorntest::privateKeyFromPem(vorntest::readFile(a_oRecipient.value(a_sMember).toString()));
    }

    // The key requests the service served since the last clear.
    QList<QJsonObject> keyRequests()
    {
        // Reads the whole log and keeps only requests to kPath, in the order they were served.
        QList<QJsonObject> lRequests;
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray()) {
            if (oEntry.toObject().value("path").toString() == kPath)
                lRequests.append(oEntry.toObject());
        }
        return lRequests;
    }

    // Returns the names in a request's users array, in order; a non-string member gives an empty
    // name.
    static QStringList names(const QJsonObject& a_oRequest)
    {
        QStringList lNames;
        for (const QJsonValue& oName : a_oRequest.value("users").toArray())
            lNames.append(oName.toString());
        return lNames;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        // Every controller call goes to the local service through this base URL.
        Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        QVERIFY(m_oService.control("account", {{"login", kLogin}, {"password", QString::fromUtf8(kPassword)}})
                    .value("ok")
                    .toBool());
        m_oSignedIn.account().sLogin = kLogin;
        // callService returns 0 on success, so the negation checks that the server key was
        // fetched.
        QVERIFY(!VornServices_ServerPublicKey::callService(m_oSignedIn.account(), m_oService.baseUrl()));
        QString sError;
        QCOMPARE(VornServices_UserIdentity::callService(m_oSignedIn.account(), m_oService.baseUrl(), {}, kPassword,
                                                        true, sError, QString()),
                 0);
        // This must succeed before any slot runs, since every slot copies this controller's
        // session and keys.
        QVERIFY(m_oSignedIn.authenticate(kPassword).isTaken());
    }

    // Clearing the log before each slot limits keyRequests counts to that slot's own calls.
    void init() { m_oService.control("log/clear"); }

    void cleanup()
    {
        // A rule without a count, like the one in the quit case, would otherwise fail every later
        // request.
        m_oService.control("fail/clear");
        // Restores the key size the service gives to recipients.
        m_oService.control("recipientkeys", {{"bits", 2048}});
    }

    void fortyFiveRecipientsInThreeBatches()
    {
        auto pController = session();
        // 45 records are sent in batches of 20, 20 and 5.
        QStringList lNames;
        for (int i = 0; i < 45; ++i) {
            lNames.append(QStringLiteral("batch%1@exemple.fr").arg(i));
            pController->document().lContacts.append(record(lNames.last()));
        }
        QSignalSpy oErrors(pController.get(), &KeysController::vornFinalizationError);
        QVERIFY(!pController->fetchRecipientKeys(reportTo(pController.get())));
        QCOMPARE(oErrors.count(), 0);

        // Names go from the end of the list backwards: the first request carries indexes 44 down
        // to 25, the second 24 down to 5, the third 4 down to 0.
        const QList<QJsonObject> lRequests = keyRequests();
        QCOMPARE(lRequests.size(), 3);
        QStringList lFirst;
        for (int i = 44; i >= 25; --i)
            lFirst.append(lNames.at(i));
        QCOMPARE(names(lRequests.at(0)), lFirst); // the last 20, last first
        QCOMPARE(names(lRequests.at(1)).size(), 20);
        QCOMPARE(names(lRequests.at(2)), (QStringList{lNames.at(4), lNames.at(3), lNames.at(2), lNames.at(1),
                                                      lNames.at(0)}));
        for (const QJsonObject& oRequest : lRequests) {
            // Each batch had its own nonce and signature, verified by the service.
            QVERIFY(oRequest.value("signed").toBool());
            QCOMPARE(oRequest.value("status").toInt(-1), 0);
            // getIsTempID travels as the text "false", not as a JSON boolean.
            QCOMPARE(oRequest.value("getIsTempID").toString(), QString("false"));
        }
        // Every record, across all three batches, has the id, public key and identity reference
        // the service holds for its name.
        for (const VornEnlistmentContact* pRecord : qAsConst(pController->document().lContacts)) {
            const QJsonObject oRecipient = recipient({{"username", pRecord->m_sUserName}});
            QCOMPARE(pRecord->m_nId, oRecipient.value("id").toInt());
            QCOMPARE(vorntest::spkiOf(pRecord->m_oPublicKey), oRecipient.value("public_key").toString());
            QCOMPARE(qint64(pRecord->m_nIdentityReference), qint64(oRecipient.value("identityreference").toDouble()));
        }
    }

    void namesWithQuotesReachTheService()
    {
        auto pController = session();
        // The name contains a quote, a backslash and a non-ASCII letter, and it must arrive
        // exactly as it is in the record.
        const QString sOdd = QString::fromUtf8("o\"dd\\é@exemple.fr");
        pController->document().lContacts.append(record(sOdd));
        QVERIFY(!pController->fetchRecipientKeys({}));
        QCOMPARE(names(keyRequests().value(0)), QStringList{sOdd});
        // The id comes from the answer for that same name, so the answer was matched to the record
        // despite the odd characters.
        QVERIFY(pController->document().lContacts.first()->m_nId >= 1000);
    }

    void whatIsSent()
    {
        // No recipients: no request at all.
        auto pEmpty = session();
        // An empty contact list returns success without sending any request.
        QVERIFY(!pEmpty->fetchRecipientKeys({}));
        QCOMPARE(keyRequests().size(), 0);

        // An inactive recipient alone: one request with no name, which succeeds.
        auto pInactive = session();
        VornEnlistmentContact* pGone = record("gone@exemple.fr");
        pGone->m_bInactive = true;
        pInactive->document().lContacts.append(pGone);
        // An inactive record's own name is left out, yet a request with an empty name list is
        // still sent and succeeds.
        QVERIFY(!pInactive->fetchRecipientKeys({}));
        QCOMPARE(keyRequests().size(), 1);
        QCOMPARE(names(keyRequests().at(0)), QStringList());

        // Its children are sent.
        m_oService.control("log/clear");
        pGone->m_lChildren = {new VornEnlistmentContact("c1@exemple.fr", false),
                              new VornEnlistmentContact("c2@exemple.fr", false)};
        QVERIFY(!pInactive->fetchRecipientKeys({}));
        // Children of an inactive record are sent in reverse order, like every batch. The parent
        // still gets no id, while each child does.
        QCOMPARE(names(keyRequests().at(0)), (QStringList{"c2@exemple.fr", "c1@exemple.fr"}));
        QVERIFY(pGone->m_nId < 1);
        QVERIFY(pGone->m_lChildren.at(0)->m_nId >= 1000);
    }

    void temporaryIdentityWanted_data()
    {
        QTest::addColumn<bool>("freeAccount");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("allowPass");
        QTest::addColumn<bool>("allowLink");
        QTest::addColumn<QString>("sent");
        // On a free account the security mode alone decides: mode 0 sends "false" and mode 2 sends
        // "true", whatever is allowed.
        QTest::newRow("free account, mode 0") << true << 0 << "2.4.0" << true << true << "false";
        QTest::newRow("free account, mode 2") << true << 2 << "2.2.0" << false << false << "true";
        // Otherwise, version 2.2.2 sends "true" with nothing allowed, while 2.2.1 sends it only if
        // link protection is allowed.
        QTest::newRow("newer service") << false << 0 << "2.2.2" << false << false << "true";
        QTest::newRow("2.2.1, nothing allowed") << false << 0 << "2.2.1" << false << false << "false";
        // As the row name says, 2.10.0 is treated as older than 2.2.1, so with nothing allowed it
        // sends "false", like 2.2.1.
        QTest::newRow("2.10.0 is older than 2.2.1") << false << 0 << "2.10.0" << false << false << "false";
        QTest::newRow("2.2.1, link allowed") << false << 0 << "2.2.1" << false << true << "true";
        // On the 2.0 service, the password right alone is enough to send "true".
        QTest::newRow("old service, password allowed") << false << 0 << "2.0" << true << false << "true";
    }

    void temporaryIdentityWanted()
    {
        QFETCH(bool, freeAccount);
        QFETCH(int, mode);
        QFETCH(QString, version);
        QFETCH(bool, allowPass);
        QFETCH(bool, allowLink);
        QFETCH(QString, sent);
        auto pController = session();
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, freeAccount);
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_PROTECTION_PASS, allowPass);
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_PROTECTION_LINK, allowLink);
        pController->document().nSecurityMode = mode;
        pController->account().sServerVersion = version;
        VornEnlistmentContact* pGuest = record("guest.identity@exemple.fr");
        pController->document().lContacts.append(pGuest);
        QVERIFY(!pController->fetchRecipientKeys({}));
        QCOMPARE(keyRequests().at(0).value("getIsTempID").toString(), sent);
        // Only with "true" does a recipient without an account get a temporary identity.
        QCOMPARE(pGuest->m_bTempIdentity, sent == QLatin1String("true"));
        // The temporary key and its identity reference are filled along with the flag, or all are
        // left empty.
        QCOMPARE(bool(pGuest->m_pPublicKeyTemp), sent == QLatin1String("true"));
        QCOMPARE(pGuest->m_nIdentityReferenceTemp != 0, sent == QLatin1String("true"));
    }

    void answerMembers()
    {
        // Padding names are matched by case: "PKCS1" selects PKCS#1 v1.5, while "pkcs1" falls back
        // to OAEP with SHA-256, even over a record preset to v1.5.
        recipient({{"username", "fr.pkcs@exemple.fr"}, {"account", true}, {"padding", "PKCS1"}, {"lang", "es"}});
        recipient({{"username", "lower.pkcs@exemple.fr"}, {"account", true}, {"padding", "pkcs1"}});
        auto pController = session();
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, false);
        VornEnlistmentContact* pPkcs = record("fr.pkcs@exemple.fr");
        VornEnlistmentContact* pLower = record("lower.pkcs@exemple.fr");
        pLower->m_nId = 77; // a known id is kept
        pLower->m_pPublicKeyTemp = std::make_shared<CryptoPP::RSAFunction>(); // dropped: no temporary key
        pLower->m_nPadding = VornEnlistmentContact::PaddingPkcs1v15;
        pController->document().lContacts = {pPkcs, pLower};
        QVERIFY(!pController->fetchRecipientKeys({}));
        QCOMPARE(pPkcs->m_nPadding, int(VornEnlistmentContact::PaddingPkcs1v15));
        QCOMPARE(pPkcs->m_sLang, QString("es"));
        QVERIFY(!pPkcs->m_bTempIdentity);
        QCOMPARE(pLower->m_nPadding, int(VornEnlistmentContact::PaddingOaepSha256));
        QCOMPARE(pLower->m_nId, 77);
        QVERIFY(!pLower->m_pPublicKeyTemp);
    }

    void failures_data()
    {
        // second holds the changes to one recipient of the second batch. failRule and failAnswer
        // install an HTTP failure on a path, and text is the one error the caller must hear.
        QTest::addColumn<QJsonObject>("second");
        QTest::addColumn<QString>("failRule");
        QTest::addColumn<QJsonObject>("failAnswer");
        QTest::addColumn<QString>("text");
        // Each malformed or unusable key member reports this same text.
        const QString sKeys = VornServices_EnlistmentUserKeys::keysFailedText();
        QTest::newRow("name missing from the answer") << QJsonObject{{"omit", true}} << "" << QJsonObject() << sKeys;
        // Each override replaces one member of that recipient's answer with a value of the wrong
        // type or an invalid value.
        QTest::newRow("id of the wrong kind")
            << QJsonObject{{"override", QJsonObject{{"id", "12"}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("public key of the wrong kind")
            << QJsonObject{{"override", QJsonObject{{"publickey", 12}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("padding of the wrong kind")
            << QJsonObject{{"override", QJsonObject{{"padding", 1}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("temporary flag of the wrong kind")
            << QJsonObject{{"override", QJsonObject{{"istempidentity", "true"}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("negative identity reference")
            << QJsonObject{{"override", QJsonObject{{"identityreference", -5}}}} << "" << QJsonObject() << sKeys;
        // Text that does not parse as a public key, for the main key and then the temporary key.
        QTest::newRow("bad public key")
            << QJsonObject{{"override", QJsonObject{{"publickey", "bm90IGEga2V5"}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("bad temporary key")
            << QJsonObject{{"override", QJsonObject{{"publickeytemp", "bm90IGEga2V5"}}}} << "" << QJsonObject() << sKeys;
        // A key too short to keep the content keys from whoever holds its
        // factors is refused before anything is wrapped in it.
        CryptoPP::InvertibleRSAFunction oShort;
        oShort.Initialize(vorntest::testRandom(), 1024);
        QTest::newRow("1024-bit public key")
            << QJsonObject{{"override", QJsonObject{{"publickey", vorntest::spkiOf(oShort)}}}} << "" << QJsonObject() << sKeys;
        QTest::newRow("1024-bit temporary key")
            << QJsonObject{{"override", QJsonObject{{"publickeytemp", vorntest::spkiOf(oShort)}}}} << "" << QJsonObject() << sKeys;
        // An HTTP 404 with no answer on the key path gives the transport's error text, and the
        // very first batch already fails.
        QTest::newRow("service unreachable")
            << QJsonObject() << kPath << QJsonObject() << KSWebServiceUtilities::errorMessage(3);
        // The service's own signed refusal is read whatever HTTP status
        // carries it, and told in its words.
        QTest::newRow("refused in the service's words under an HTTP error")
            << QJsonObject() << kPath << QJsonObject{{"status", 7}, {"error", "Clés refusées par le service."}}
            << "Clés refusées par le service.";
    }

    // The first batch succeeds, the second fails (or, unreachable, the
    // first): it is reported once, no further batch is sent, and the records
    // served before keep their keys.
    void failures()
    {
        QFETCH(QJsonObject, second);
        QFETCH(QString, failRule);
        QFETCH(QJsonObject, failAnswer);
        QFETCH(QString, text);
        auto pController = session();
        QStringList lNames;
        // The batches are taken from the end: the first covers indexes 44 to 25, the second 24 to
        // 5, the third 4 to 0. So index 30 is served by the first batch, 10 by the second and 2 by
        // the third.
        for (int i = 0; i < 45; ++i) {
            lNames.append(QStringLiteral("fail.%1@exemple.fr").arg(i));
            pController->document().lContacts.append(record(lNames.last()));
        }
        if (!failRule.isEmpty()) {
            // 404 without an answer body, or 403 when the rule carries the service's signed
            // refusal.
            QJsonObject oRule{{"path", failRule}, {"status", failAnswer.isEmpty() ? 404 : 403}};
            if (!failAnswer.isEmpty())
                oRule.insert("answer", failAnswer);
            QVERIFY(m_oService.control("fail", oRule).value("ok").toBool());
        }
        // The same recipients serve every row: the previous row's change goes.
        QJsonObject oFields{{"username", lNames.at(10)}, {"omit", false}, {"override", QJsonObject()}};
        for (auto it = second.constBegin(); it != second.constEnd(); ++it)
            oFields.insert(it.key(), it.value()); // lNames.at(10) is in the second batch
        recipient(oFields);

        QSignalSpy oErrors(pController.get(), &KeysController::vornFinalizationError);
        // true means failure, and reportTo reports it once.
        QVERIFY(pController->fetchRecipientKeys(reportTo(pController.get())));
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.at(0).at(0).toString(), text);
        if (failRule.isEmpty()) {
            // The second batch was sent and failed, making two requests, and the record at index
            // 30 from the first batch keeps its key.
            QCOMPARE(keyRequests().size(), 2);
            QVERIFY(!pController->document().lContacts.at(30)->m_oPublicKey.GetModulus().IsZero());
        } else {
            QCOMPARE(keyRequests().size(), 1); // the first batch, refused by the transport
        }
        QVERIFY(pController->document().lContacts.at(2)->m_oPublicKey.GetModulus().IsZero()); // third batch never asked
        // Nothing can be wrapped for the recipient whose key was not obtained.
        const CryptoPP::SecByteBlock oKey(32);
        // cryptKeys returns 1 for the record at index 10, whose batch failed.
        QCOMPARE(pController->document().lContacts.at(10)->cryptKeys(oKey, oKey, 0, oKey, oKey, false), 1);
        // Without a method name the failure is silent.
        QVERIFY(pController->fetchRecipientKeys({}));
        QCOMPARE(oErrors.count(), 1);
    }

    void emptySession()
    {
        auto pController = session();
        pController->account().sSession.clear(); // the header is still sent; the service refuses it
        pController->document().lContacts.append(record("status@exemple.fr"));
        QSignalSpy oErrors(pController.get(), &KeysController::vornFinalizationError);
        QVERIFY(pController->fetchRecipientKeys(reportTo(pController.get())));
        QCOMPARE(oErrors.count(), 1);
        // The nonce fetch of an unknown session fails first.
        QCOMPARE(oErrors.at(0).at(0).toString(), KSWebServiceUtilities::errorMessage(26));
    }

    void wrappedKeysOpenWithTheServiceKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("padding");
        // Four security modes, each with both paddings, make eight rows.
        for (int nMode = 0; nMode < 4; ++nMode) {
            for (const char* sPadding : {"OAEP", "PKCS1"})
                QTest::addRow("mode %d, %s", nMode, sPadding) << nMode << QString::fromLatin1(sPadding);
        }
    }

    // The sender, a recipient with an account and one without (a temporary
    // identity), as before a declaration with a content password.
    void wrappedKeysOpenWithTheServiceKeys()
    {
        QFETCH(int, mode);
        QFETCH(QString, padding);
        // The recipients as the service will describe them: one with an account, one without an
        // account but with a temporary identity, and the sender, all using the row's padding.
        const QJsonObject oAccount =
            recipient({{"username", "account.holder@exemple.fr"}, {"account", true}, {"padding", padding}});
        const QJsonObject oGuest =
            recipient({{"username", "no.account@exemple.fr"}, {"account", false}, {"padding", padding}, {"temp", true}});
        recipient({{"username", kLogin}, {"padding", padding}});

        auto pController = session();
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, false);
        pController->document().nSecurityMode = mode;
        // The sender's record is built with true, unlike the others, and holds the two recipients
        // as children; it is the only top-level item in the list.
        auto* pOwner = new VornEnlistmentContact(kLogin, true);
        VornEnlistmentContact* pAccount = new VornEnlistmentContact("account.holder@exemple.fr", false);
        VornEnlistmentContact* pGuest = new VornEnlistmentContact("no.account@exemple.fr", false);
        pOwner->m_lChildren = {pAccount, pGuest};
        pController->document().lContacts = {pOwner};
        QVERIFY(!pController->fetchRecipientKeys({}));
        // Only the recipient without an account came back with a temporary identity.
        QVERIFY(pGuest->m_bTempIdentity && !pAccount->m_bTempIdentity && !pOwner->m_bTempIdentity);

        // Fresh 32-byte content keys, then the content password material, are set before the keys
        // are wrapped for every record.
        pController->document().oAesKey.resize(32);
        pController->document().oHmacKey.resize(32);
        vorntest::testRandom().GenerateBlock(pController->document().oAesKey, 32);
        vorntest::testRandom().GenerateBlock(pController->document().oHmacKey, 32);
        pController->document().sContentPassword = QString::fromUtf8(kContentPassword);
        QVERIFY(pController->protectContentByPassword(pController->document().oAesKey, pController->document().oHmacKey));
        // 0: the wrapping for every record succeeded.
        QCOMPARE(pController->cryptEnlistmentUserKeys(), 0);

        // The unwrap helper takes 1 for PKCS#1 v1.5 and 0 for OAEP.
        const int nPadding = padding == QLatin1String("PKCS1") ? 1 : 0;
        const QByteArray oAes = bytesOf(pController->document().oAesKey);
        const QByteArray oHmac = bytesOf(pController->document().oHmacKey);
        // Unwraps with the given private key. In password modes the result is still sealed with
        // the content password, and it is opened with the document's salt, IV and AAD.
        const auto open = [&](const CryptoPP::InvertibleRSAFunction& a_oKey, const QString& a_sWrapped,
                              bool a_bPassword) {
            const QByteArray oPlain = unwrapKey(a_oKey, nPadding, a_sWrapped);
            if (!a_bPassword)
                return oPlain;
            return vorntest::openWithContentPassword(kContentPassword, pController->document().oPasswordSalt,
                                                     pController->document().oPasswordIV, pController->document().oPasswordAAD, oPlain);
        };
        // The sender opens its own copy with its own key.
        QCOMPARE(open(pController->account().oUserKey, pOwner->m_sAesKey, false), oAes);
        QCOMPARE(open(privateKey(oAccount, "private_key_file"), pAccount->m_sHmacKey, false), oHmac);
        // Modes 1 and 2 add the password layer for the recipient without an account, while modes 0
        // and 3 use RSA alone. The sender's and the account holder's copies are opened without the
        // password layer.
        const bool bPasswordMode = mode == 1 || mode == 2;
        const CryptoPP::InvertibleRSAFunction oGuestKey = privateKey(oGuest, "private_key_file");
        QCOMPARE(open(oGuestKey, pGuest->m_sAesKey, bPasswordMode), oAes);
        QCOMPARE(open(oGuestKey, pGuest->m_sHmacKey, bPasswordMode), oHmac);
        const CryptoPP::InvertibleRSAFunction oTempKey = privateKey(oGuest, "private_key_temp_file");
        // The temporary keys always unwrap with padding 0 (OAEP), whatever the row's padding, and
        // carry no password layer.
        QCOMPARE(unwrapKey(oTempKey, 0, pGuest->m_sAesKeyTemp), oAes);
        QCOMPARE(unwrapKey(oTempKey, 0, pGuest->m_sHmacKeyTemp), oHmac);

        // The declaration form carries them, with the identity references.
        const QJsonArray oDeclared =
            QJsonDocument::fromJson(VornEnlistmentContact::toJSON(pController->document().lContacts, pOwner).toUtf8()).array();
        const QJsonObject oGuestItem = oDeclared.at(0).toObject().value("children").toArray().at(1).toObject();
        QCOMPARE(oGuestItem.value("aeskeytemp").toString(), pGuest->m_sAesKeyTemp);
        QCOMPARE(oGuestItem.value("securitymode").toInt(), mode);
        // The temporary identity reference in the form is the one the service gave; both are
        // compared as 64-bit integers because JSON numbers are read as doubles.
        QCOMPARE(qint64(oGuestItem.value("identityreferencetemp").toDouble()),
                 qint64(oGuest.value("identityreferencetemp").toDouble()));
    }

    void protectionCheck_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("allowPass");
        QTest::addColumn<bool>("allowLink");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<bool>("screen");
        // On 2.2.1, a guest brings the screen only when link protection is allowed, and allowing
        // the password alone brings none for an account holder.
        QTest::newRow("2.2.1, nothing allowed, guest") << "2.2.1" << false << false << false << true << false;
        QTest::newRow("2.2.1, link allowed, guest") << "2.2.1" << false << false << true << true << true;
        QTest::newRow("2.2.1, password allowed, no guest") << "2.2.1" << false << true << false << false << false;
        // On a newer service, a guest brings the screen and an account holder does not, unless the
        // password is forced, which brings the screen on any version.
        QTest::newRow("newer, no guest") << "2.4.0" << false << false << false << false << false;
        QTest::newRow("newer, guest") << "2.4.0" << false << false << false << true << true;
        QTest::newRow("forced, accounts only") << "2.4.0" << true << false << false << false << true;
        QTest::newRow("old service, forced") << "2.0" << true << false << false << false << true;
    }

    void protectionCheck()
    {
        QFETCH(QString, version);
        QFETCH(bool, force);
        QFETCH(bool, allowPass);
        QFETCH(bool, allowLink);
        QFETCH(bool, guest);
        QFETCH(bool, screen);
        recipient({{"username", "check.guest@exemple.fr"}, {"account", false}});
        recipient({{"username", "check.account@exemple.fr"}, {"account", true}});
        auto pController = session();
        pController->account().sServerVersion = version;
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, false);
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_FORCE_VORN_PASSWORD, force);
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_PROTECTION_PASS, allowPass);
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_PROTECTION_LINK, allowLink);
        // One recipient, with or without an account as the row says.
        pController->document().lContacts.append(record(guest ? "check.guest@exemple.fr" : "check.account@exemple.fr"));
        VornAlternateSecurity* pScreen = nullptr;
        // The call returns true in every row because the check itself succeeded; whether a screen
        // was made is what the row tests.
        QVERIFY(pController->alternateSecurity(pScreen));
        QCOMPARE(pScreen != nullptr, screen);
        // The controller keeps the same pointer it handed out, yet the slot deletes the screen
        // itself.
        QCOMPARE(vorntest::ControllerProbe::alternateSecurity(*pController), pScreen);
        // One key request shows that the check fetched the recipient's keys.
        QCOMPARE(keyRequests().size(), 1);
        delete pScreen;
    }

    void protectionCheckWithoutRecipients()
    {
        auto pController = session();
        // With the password forced, the screen comes even with no recipients and no request.
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_FORCE_VORN_PASSWORD, true);
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pController->alternateSecurity(pScreen));
        QVERIFY(pScreen);
        QCOMPARE(keyRequests().size(), 0);
        delete pScreen;
    }

    void protectionCheckRetryAndQuit()
    {
        recipient({{"username", "retry.guest@exemple.fr"}, {"account", false}});
        auto pController = session();
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, false);
        pController->document().lContacts.append(record("retry.guest@exemple.fr"));
        // What the failure says, as the call itself tells it.
        m_oService.control("fail", {{"path", kPath}, {"status", 500}, {"times", 1}});
        QString sFailure;
        // The callback keeps the text of this one forced failure, which the retry question is
        // expected to quote.
        QVERIFY(pController->fetchRecipientKeys([&sFailure](const QString& a_sText) { sFailure = a_sText; }));
        QVERIFY(!sFailure.isEmpty());
        // The log is cleared so the later counts cover only the retry and quit runs.
        m_oService.control("log/clear");
        // The question says it under its own words.
        QStringList lAsked;
        // whenShown arms a handler for the next KSMessageBoxYN that records its label text and
        // clicks yes for Accepted, no otherwise. Each returned object lives only inside the braces
        // around one call.
        const auto answer = [&lAsked](int a_nAnswer) {
            return vorntest::whenShown<KSMessageBoxYN>([&lAsked, a_nAnswer](KSMessageBoxYN* a_pBox) {
                lAsked << a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>(a_nAnswer == QDialog::Accepted ? "yesBtn" : "noBtn"),
                                  Qt::LeftButton);
            });
        };
        // A fixed sentence, a blank line, then the failure text captured above.
        const QString sAsked = QStringLiteral("Une erreur est survenue lors d'une communication avec le serveur "
                                              "VornFiles. Si le problème persiste veuillez contacter le support.\n\n")
                               + sFailure;

        // Fails once, "Réessayer", then goes on as if it had succeeded.
        m_oService.control("fail", {{"path", kPath}, {"status", 500}, {"times", 1}});
        VornAlternateSecurity* pScreen = nullptr;
        {
            auto pRetry = answer(QDialog::Accepted);
            // The first request fails, yes is answered, and the second request succeeds, so a
            // screen is made with two key requests and no close.
            QVERIFY(pController->alternateSecurity(pScreen));
        }
        QVERIFY(pScreen);
        QCOMPARE(lAsked, QStringList{sAsked});
        QCOMPARE(keyRequests().size(), 2);
        QVERIFY(pController->m_lCloses.isEmpty());
        delete pScreen;

        // Fails, "Quitter": the controller closes, no screen.
        m_oService.control("fail", {{"path", kPath}, {"status", 500}});
        pScreen = nullptr;
        // The stored pointer is reset first, so the check below shows that nothing new was stored.
        vorntest::ControllerProbe::alternateSecurity(*pController) = nullptr;
        {
            auto pQuit = answer(QDialog::Rejected);
            // false: the check gave up, and closeVornPrinter was asked to close once, forced.
            QVERIFY(!pController->alternateSecurity(pScreen));
        }
        QVERIFY(!pScreen);
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(*pController));
        QCOMPARE(pController->m_lCloses, QList<bool>{true});
        QCOMPARE(lAsked, (QStringList{sAsked, sAsked}));
    }

    // Escape and the window's close leave the retry question open: only its
    // "Quitter" button ends the program.
    void protectionCheckQuitsOnlyByItsButton()
    {
        recipient({{"username", "escape.guest@exemple.fr"}, {"account", false}});
        auto pController = session();
        pController->account().oConfiguration.setServerConfiguration(Config::KEY_IS_FREE_ACCOUNT, false);
        pController->document().lContacts.append(record("escape.guest@exemple.fr"));
        m_oService.control("fail", {{"path", kPath}, {"status", 500}, {"times", 1}});

        bool bStayed = false;
        // Polls every 10 ms for the question, because it runs a modal loop inside
        // alternateSecurity and nothing returns until it is answered.
        QTimer oPoll;
        oPoll.setInterval(10);
        connect(&oPoll, &QTimer::timeout, [&] {
            auto* pDialog = qobject_cast<KSMessageBoxYN*>(QApplication::activeModalWidget());
            if (!pDialog || !pDialog->isVisible())
                return;
            oPoll.stop();
            // Escape, then close(): bStayed is true only if close() refused and the dialog is
            // still visible after both.
            QTest::keyClick(pDialog, Qt::Key_Escape);
            bStayed = !pDialog->close() && pDialog->isVisible();
            // Yes retries, and the failure was set for one request only, so the second request
            // succeeds.
            QTest::mouseClick(pDialog->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        oPoll.start();
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pController->alternateSecurity(pScreen));
        QVERIFY(bStayed);
        QVERIFY(pScreen);
        QVERIFY(pController->m_lCloses.isEmpty());
        // Two requests: the failed one and the retry.
        QCOMPARE(keyRequests().size(), 2);
        delete pScreen;
    }
};

QTEST_MAIN(TestEnlistmentUserKeys)
#include "tst_enlistmentuserkeys.moc"
