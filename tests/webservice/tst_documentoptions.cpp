// A document already sent, read back from the local service: its stored
// options, recipients and period, its keys and content password for its
// owner, and the list of the account's documents; each kind of failure as
// its caller hears it.
#include "core/vorntasks.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_documentlist.h"
#include "webservice/vornservices_documentoptions.h"

#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>

#include <memory>

using namespace kestrane;

namespace {

// Signs the owner in once and keeps one printer controller for every slot. Each slot stores a
// document on the local service through its control channel, resets the controller's document with
// clearDocument, may rewrite the service's answer to a call, and then calls
// retrieveDocumentOptions or listDocuments. Results are read from the returned code (0 on success,
// 1 on failure), from signals caught by QSignalSpy, and from fields written into the document and
// account. The controller and its document persist across slots, so clearDocument runs before each
// retrieve, and initTestCase must finish signing in first.
const char* const kPassword = "Owner-Password-1";
// This login is used for the sign-in, as the login every document is added under, and as the top
// entry of users(). storedOptions expects it back as the second recipient.
const QString kOwner = QStringLiteral("owner@vornfiles.test");

// Keys reach the service as the Base64 text of their raw bytes, which is how storedKeys puts
// RSA-wrapped keys into the users parameter.
QString toBase64(const CryptoPP::SecByteBlock& a_oBlock)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), int(a_oBlock.size())).toBase64());
}

// Each call draws fresh bytes from a new auto-seeded pool. storedKeys takes both 32-byte content
// keys from it, and also a 256-byte value for an aeskey that must fail to unwrap.
CryptoPP::SecByteBlock randomBlock(size_t a_nSize)
{
    CryptoPP::SecByteBlock oBlock(a_nSize);
    CryptoPP::AutoSeededRandomPool().GenerateBlock(oBlock, oBlock.size());
    return oBlock;
}

// Returns the recipients as compact JSON text rather than an array, because the parameter is
// stored as a string like the others ("true", "1"). The single owner entry has id -1 and one child
// reader with id 7. storedOptions checks that child's name in lPreviousContacts and that the owner
// keeps exactly one child.
QString users(const QString& a_sOwnerAes = QString(), const QString& a_sOwnerHmac = QString())
{
    const QJsonObject oReader{{"username", "lecteur@vornfiles.test"}, {"id", 7}, {"children", QJsonArray()}};
    QJsonObject oOwner{{"username", kOwner}, {"id", -1}, {"children", QJsonArray{oReader}}};
    // The key members are added only when an AES key is given, and then the HMAC member comes with
    // it even if empty. So users() alone gives an owner with no keys, which is enough for
    // retrieves that do not ask for them.
    if (!a_sOwnerAes.isEmpty()) {
        oOwner.insert("aeskey", a_sOwnerAes);
        oOwner.insert("hmackey", a_sOwnerHmac);
    }
    return QString::fromUtf8(QJsonDocument(QJsonArray{oOwner}).toJson(QJsonDocument::Compact));
}

} // namespace

// All slots share the service, the spool directory and one controller. State written by one slot's
// retrieve is still there in the next unless clearDocument resets it.
class TestDocumentOptions : public QObject
{
    Q_OBJECT

private:
    // Started in initTestCase with the owner's account. Its control() calls add documents, rewrite
    // answers and install HTTP failures.
    vorntest::LocalService m_oService;
    // Spool directory handed to the controller; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_oSpool;
    // Created and signed in by initTestCase and destroyed in cleanupTestCase; every slot works
    // through this one instance.
    std::unique_ptr<VornPrinterController> m_pController;

    // Stores a document under the owner with version "2.0" and returns the content name the
    // service assigned, or an empty string if the answer has none. The default title has non-ASCII
    // letters, so storedOptions can check that UTF-8 survives the round trip.
    QString addDocument(const QJsonObject& a_oParams, const QString& a_sTitle = QString::fromUtf8("Bilan été"))
    {
        return m_oService.control("documents/add", {{"login", kOwner}, {"title", a_sTitle}, {"version", "2.0"},
                                                     {"params", a_oParams}})
            .value("contentname")
            .toString();
    }

    // Asks the service to alter its answer to the named call: members in a_oSet are written over
    // the answer and names in a_oRemove are taken out. answerForms, failures and the list slots
    // use this to send malformed or missing members without touching the stored document.
    void changeNextAnswer(const char* a_sCall, const QJsonObject& a_oSet, const QJsonArray& a_oRemove = {})
    {
        m_oService.control("documents/answer", {{"call", a_sCall}, {"set", a_oSet}, {"remove", a_oRemove}});
    }

    // The fields an options answer writes, back to a known state.
    void clearDocument(const QString& a_sContentName)
    {
        // The values are chosen to differ from anything a retrieve writes: version "0.0", security
        // mode 3, stored mode -1 and a period from second 5 to second 6. answerForms relies on
        // this: a row expecting a start of 5 means the answer's period was not read, while a start
        // of 1800000000 means it was.
        VornPrinterController& oController = *m_pController;
        // The next retrieve reads the document named here, so each slot points the controller at
        // the document it has just added.
        oController.document().sContentName = a_sContentName;
        oController.document().sTitle.clear();
        oController.document().sVersion = "0.0";
        oController.document().sDescription.clear();
        oController.document().lTags.clear();
        oController.document().bPrintable = oController.document().bDownloadable = false;
        oController.document().bTrackData = oController.document().bForbidReading = false;
        oController.document().nSecurityMode = 3;
        oController.document().nStoredSecurityMode = -1;
        oController.document().oPeriodStart = QDateTime::fromSecsSinceEpoch(5, Qt::UTC);
        oController.document().oPeriodEnd = QDateTime::fromSecsSinceEpoch(6, Qt::UTC);
        // The contact list holds owned raw pointers, so they are deleted before the list is
        // emptied; clearing alone would leak every recipient.
        qDeleteAll(oController.document().lContacts);
        oController.document().lContacts.clear();
        oController.document().sContentPassword.clear();
        // Both key blocks are emptied, so a slot can tell that the keys were written by its own
        // retrieve and not left over from an earlier slot.
        oController.document().oAesKey.CleanNew(0);
        oController.document().oHmacKey.CleanNew(0);
    }

private slots:
    void initTestCase()
    {
        // Creates the owner's account with kPassword on the service; every later call runs as this
        // owner.
        QVERIFY(vorntest::startService(m_oService, {kOwner}, kPassword));

        // The controller is built only once the service is up, and it signs in below.
        m_pController = std::make_unique<VornPrinterController>(m_oSpool.path(), "job1");
        // No window here: the screens that follow sign-in and options stay out.
        QObject::disconnect(m_pController.get(), &VornController::connectUserDoneSig, m_pController.get(),
                            &VornPrinterController::connectUserDone);
        // Without this disconnect, each successful retrieve would go on to prepare the document
        // for configuration; here the signal reaches only the spies.
        QObject::disconnect(m_pController.get(), &VornController::documentOptionsRetrieved, m_pController.get(),
                            &VornPrinterController::documentReadyToConfigure);
        // Preparation errors are likewise left for the spies to count and read.
        QObject::disconnect(m_pController.get(), &VornController::documentPreparationError, m_pController.get(),
                            &VornPrinterController::documentPreparationErrorSlot);
        // The spy is attached before connectUser, so a completion emitted early is still counted.
        QSignalSpy oDone(m_pController.get(), &VornController::connectUserDoneSig);
        // connectUser takes a writable char pointer, so the constant password is copied into a
        // buffer that lives through the call.
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(*m_pController);
        m_pController->connectUser(kOwner, oPassword.data(), false, true);
        // Sign-in completes asynchronously; this waits up to kSignInMs for exactly one completion.
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, vorntest::kSignInMs);
        // Waits for any tasks the sign-in started, so none of them runs into the first slot.
        VornTasks::waitAll();
    }

    void cleanupTestCase()
    {
        // The controller is destroyed here while the service is still running, instead of later
        // with the test object.
        m_pController.reset();
    }

    void storedOptions()
    {
        // The tags text mixes a number among strings, and the period is given as strings of
        // seconds; both are checked after the round trip.
        const QString sName = addDocument({{"description", "Chiffres"},
                                           {"tags", "[\"budget\", 4, \"2026\"]"},
                                           {"printable", "true"},
                                           {"trackdata", "true"},
                                           {"securitymode", "1"},
                                           {"users", users()},
                                           {"period", "[\"1700000000\", \"1700086400\"]"}});
        clearDocument(sName);
        VornPrinterController& oController = *m_pController;
        // A recipient already in hand stays; the stored ones are added.
        oController.document().lContacts.append(new VornEnlistmentContact("deja@vornfiles.test", 0, false));
        // The spies are attached before the call and read right after it returns, so the retrieve
        // emits before returning.
        QSignalSpy oRetrieved(&oController, &VornController::documentOptionsRetrieved);
        QSignalSpy oErrors(&oController, &VornController::documentPreparationError);

        // 0 means success: exactly one documentOptionsRetrieved and no error are expected.
        QCOMPARE(oController.retrieveDocumentOptions(false), 0);
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(oRetrieved.count(), 1);
        QCOMPARE(oController.document().sTitle, QString::fromUtf8("Bilan été"));
        QCOMPARE(oController.document().sVersion, QString("2.0"));
        QCOMPARE(oController.document().sDescription, QString("Chiffres"));
        // The number 4 among the stored tags is dropped: only string members become tags, and they
        // keep their order.
        QCOMPARE(oController.document().lTags, QStringList({"budget", "2026"}));
        QVERIFY(oController.document().bPrintable && oController.document().bTrackData);
        QVERIFY(!oController.document().bDownloadable && !oController.document().bForbidReading);
        // The stored copies of the rights are written as well as the current ones.
        QVERIFY(oController.document().bStoredPrintable && oController.document().bStoredTrackData && !oController.document().bStoredDownloadable);
        QCOMPARE(oController.document().nSecurityMode, 1);
        QCOMPARE(oController.document().nStoredSecurityMode, 1);
        // The company name comes from the answer and is written to the account, not to the
        // document.
        QCOMPARE(oController.account().sCompany, QString("VornFiles Local"));
        QCOMPARE(oController.document().oPeriodStart.toSecsSinceEpoch(), qint64(1700000000));
        QCOMPARE(oController.document().oPeriodEnd.toSecsSinceEpoch(), qint64(1700086400));
        // There are two recipients: the one added before the call stays first, and the stored
        // owner is appended after it with its one child.
        QCOMPARE(oController.document().lContacts.size(), 2);
        QCOMPARE(oController.document().lContacts.at(0)->m_sUserName, QString("deja@vornfiles.test"));
        QCOMPARE(oController.document().lContacts.at(1)->m_sUserName, kOwner);
        QCOMPARE(oController.document().lContacts.at(1)->m_lChildren.size(), 1);
        // lPreviousContacts gets a separate object for the stored recipient, not the pointer held
        // in lContacts, and that copy still carries the child reader.
        QCOMPARE(oController.document().lPreviousContacts.size(), 1);
        QVERIFY(oController.document().lPreviousContacts.first() != oController.document().lContacts.at(1));
        QCOMPARE(oController.document().lPreviousContacts.first()->m_lChildren.first()->m_sUserName,
                 QString("lecteur@vornfiles.test"));

        // A print job's title is never replaced by the stored one.
        clearDocument(sName);
        oController.document().sTitle = "Travail en cours";
        QCOMPARE(oController.retrieveDocumentOptions(false), 0);
        QCOMPARE(oController.document().sTitle, QString("Travail en cours"));
    }

    // Members of the answer the service may leave out or send in another form.
    void answerForms_data()
    {
        // Each row rewrites one part of the stored answer and gives the security mode, period
        // start and printable right expected afterwards.
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<QJsonArray>("remove");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("start");
        // The stored document is not printable; a right sent as text leaves the field as it was.
        QTest::addColumn<bool>("printable");
        // With the mode missing, or sent as text in the next row, the mode becomes 0 rather than
        // the 3 clearDocument left, and the stored mode follows. The start stays at 5 because the
        // document was stored without a period.
        QTest::newRow("no protection mode") << QJsonObject() << QJsonArray{"securitymode"} << 0 << qint64(5) << false;
        QTest::newRow("protection mode as text") << QJsonObject{{"securitymode", "2"}} << QJsonArray() << 0 << qint64(5)
                                                 << false;
        // Integers are read as seconds just like strings of digits, so the start becomes
        // 1800000000.
        QTest::newRow("period of integers") << QJsonObject{{"period", QJsonArray{1800000000, 1800003600}}}
                                            << QJsonArray() << 1 << qint64(1800000000) << false;
        // One element, three elements, a number mixed with a string, or a non-digit string: each
        // period is ignored whole and the start stays at 5.
        QTest::newRow("period of one") << QJsonObject{{"period", QJsonArray{"1800000000"}}} << QJsonArray() << 1
                                       << qint64(5) << false;
        QTest::newRow("period of three") << QJsonObject{{"period", QJsonArray{"1", "2", "3"}}} << QJsonArray() << 1
                                         << qint64(5) << false;
        QTest::newRow("period mixed") << QJsonObject{{"period", QJsonArray{"1800000000", 1800003600}}} << QJsonArray()
                                      << 1 << qint64(5) << false;
        QTest::newRow("period not digits") << QJsonObject{{"period", QJsonArray{"demain", "1800003600"}}}
                                           << QJsonArray() << 1 << qint64(5) << false;
        // The right sent as the text "false" is not read as a boolean, so with the field preset to
        // true it stays true. The period is removed so that only the right varies.
        QTest::newRow("right as text") << QJsonObject{{"printable", "false"}} << QJsonArray{"period"} << 1 << qint64(5)
                                       << true;
    }

    void answerForms()
    {
        QFETCH(QJsonObject, set);
        QFETCH(QJsonArray, remove);
        QFETCH(int, mode);
        QFETCH(qint64, start);
        QFETCH(bool, printable);
        // Each row gets a fresh document stored with mode 1 and recipients, so a row that leaves
        // the mode alone expects 1.
        const QString sName = addDocument({{"securitymode", "1"}, {"users", users()}});
        clearDocument(sName);
        // The field keeps its value when the member has another type.
        m_pController->document().bPrintable = printable;
        changeNextAnswer("documentsecurity", set, remove);
        // Malformed members do not fail the retrieve: it still returns 0, and only the affected
        // fields differ.
        QCOMPARE(m_pController->retrieveDocumentOptions(false), 0);
        QCOMPARE(m_pController->document().nSecurityMode, mode);
        QCOMPARE(m_pController->document().nStoredSecurityMode, mode);
        QCOMPARE(m_pController->document().oPeriodStart.toSecsSinceEpoch(), start);
        QCOMPARE(m_pController->document().bPrintable, printable);
    }

    // Each row breaks one member of the answer and gives the error text the caller must hear.
    // retrieveKey decides whether the retrieve also asks for the keys.
    void failures_data()
    {
        QTest::addColumn<bool>("retrieveKey");
        QTest::addColumn<QJsonObject>("set");
        QTest::addColumn<QJsonArray>("remove");
        QTest::addColumn<QString>("error");
        // Each malformed member below reports this same missing-data text; only a refusal from the
        // service carries its own words.
        const QString sMissing = KSWebServiceUtilities::ERROR_MISSING_DATA;
        QTest::newRow("no company") << false << QJsonObject() << QJsonArray{"company"} << sMissing;
        // A company id sent as text counts as missing, like an absent company.
        QTest::newRow("company id as text") << false << QJsonObject{{"companyid", "3"}} << QJsonArray() << sMissing;
        // When keys are asked for, an answer without hmackey fails.
        QTest::newRow("no key asked for") << true << QJsonObject() << QJsonArray{"hmackey"} << sMissing;
        // The crypted password is the only password member present, since the stored document has
        // none of the others, and that incomplete set fails.
        QTest::newRow("part of the password") << true << QJsonObject{{"content_password_crypted", "eA=="}}
                                              << QJsonArray() << sMissing;
        // Recipients the next update would silently drop.
        QTest::newRow("recipients as an object")
            << false << QJsonObject{{"users", QJsonObject{{"username", kOwner}, {"id", 1}}}} << QJsonArray() << sMissing;
        QTest::newRow("recipient as a text") << false << QJsonObject{{"users", QJsonArray{kOwner}}} << QJsonArray()
                                             << sMissing;
        // The recipient rows check the list, each recipient and its children: ids must be numbers,
        // names must be present, and children must form an array.
        QTest::newRow("recipient id as text")
            << true << QJsonObject{{"users", QJsonArray{QJsonObject{{"username", kOwner}, {"id", "1"}}}}}
            << QJsonArray() << sMissing;
        QTest::newRow("child without a name")
            << true
            << QJsonObject{{"users", QJsonArray{QJsonObject{
                                         {"username", kOwner}, {"id", 1}, {"children", QJsonArray{QJsonObject{{"id", 2}}}}}}}}
            << QJsonArray() << sMissing;
        QTest::newRow("children as an object")
            << false
            << QJsonObject{{"users", QJsonArray{QJsonObject{{"username", kOwner}, {"id", 1}, {"children", QJsonObject()}}}}}
            << QJsonArray() << sMissing;
        // A refusal carries a status and an error, and the caller hears the service's error text
        // unchanged.
        QTest::newRow("refused") << false << QJsonObject{{"status", 30}, {"error", "Document inconnu."}} << QJsonArray()
                                 << QString("Document inconnu.");
    }

    void failures()
    {
        QFETCH(bool, retrieveKey);
        QFETCH(QJsonObject, set);
        QFETCH(QJsonArray, remove);
        QFETCH(QString, error);
        // Both key members are set as Base64 text, so the row's own change is what makes the
        // retrieve fail.
        const QString sName = addDocument({{"users", users("QUVT", "SE1B")}});
        clearDocument(sName);
        QSignalSpy oRetrieved(m_pController.get(), &VornController::documentOptionsRetrieved);
        QSignalSpy oErrors(m_pController.get(), &VornController::documentPreparationError);
        changeNextAnswer("documentsecurity", set, remove);
        // 1 is the failure code: the retrieved signal must not fire, and exactly one error carries
        // the text.
        QCOMPARE(m_pController->retrieveDocumentOptions(retrieveKey), 1);
        QCOMPARE(oRetrieved.count(), 0);
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.first().first().toString(), error);
    }

    // The owner gets the content keys and the content password of a document
    // sent with one; keys that do not open are reported at once.
    void storedKeys()
    {
        VornPrinterController& oController = *m_pController;
        const CryptoPP::SecByteBlock oAes = randomBlock(32);
        const CryptoPP::SecByteBlock oHmac = randomBlock(32);
        CryptoPP::AutoSeededRandomPool oRng;
        // Encrypts with the public half of the owner's own key, using OAEP over SHA-256;
        // retrieveDocumentOptions(true) must unwrap the result with the private half.
        CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor oRsa(
            CryptoPP::RSAFunction(oController.account().oUserKey));
        // The ciphertext is as long as the key's modulus, whatever the length of the 32-byte
        // input.
        CryptoPP::SecByteBlock oWrappedAes(oRsa.CiphertextLength(32));
        CryptoPP::SecByteBlock oWrappedHmac(oRsa.CiphertextLength(32));
        oRsa.Encrypt(oRng, oAes, 32, oWrappedAes);
        oRsa.Encrypt(oRng, oHmac, 32, oWrappedHmac);

        // The material a first sending with the content password declared.
        oController.document().sContentPassword = QString::fromUtf8("Clé-du-contenu");
        oController.document().oAesKey = oAes;
        // protectContentByPassword derives the password material from the content password and
        // both keys. cryptPassword then returns it as six strings in the order aNames lists, and
        // the loop below relies on that order.
        QVERIFY(oController.protectContentByPassword(oAes, oHmac));
        QStringList lMaterial;
        QVERIFY(oController.cryptPassword(lMaterial));
        const char* const aNames[] = {"content_password_crypted", "content_password_crypted_iv",
                                      "content_password_crypted_tag", "content_password_salt",
                                      "content_password_iv", "content_password_tag"};
        // The hmac member is passed through as it stands, and it must come back unchanged in
        // sHmac.
        QJsonObject oParams{{"users", users(toBase64(oWrappedAes), toBase64(oWrappedHmac))},
                            {"hmac", "aW50ZWdyaXTDqQ=="},
                            {"securitymode", "1"}};
        for (int i = 0; i < 6; ++i)
            oParams.insert(aNames[i], lMaterial.at(i));
        const QString sName = addDocument(oParams);

        clearDocument(sName);
        QSignalSpy oRetrieved(&oController, &VornController::documentOptionsRetrieved);
        QSignalSpy oErrors(&oController, &VornController::documentPreparationError);
        // With keys asked for, the retrieve unwraps both keys with the owner's private key and
        // opens the password material, which restores the content password.
        QCOMPARE(oController.retrieveDocumentOptions(true), 0);
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(oRetrieved.count(), 1);
        QVERIFY(oController.document().oAesKey == oAes);
        QVERIFY(oController.document().oHmacKey == oHmac);
        QCOMPARE(oController.document().sContentPassword, QString::fromUtf8("Clé-du-contenu"));
        QCOMPARE(oController.document().sHmac, QString("aW50ZWdyaXTDqQ=="));
        // oRsaWrappedAesKey keeps the bytes as they were received, still RSA-wrapped.
        QVERIFY(oController.document().oRsaWrappedAesKey == oWrappedAes);
        // Wrapped again under the password for the recipients who need it.
        QVERIFY(oController.decryptGCMKeyWithPassword(oController.document().oWrappedAesKey));
        QVERIFY(oController.document().oWrappedAesKey == oAes);

        // A damaged password material, then keys wrapped for someone else.
        const QString sUnwrapError = QString::fromUtf8("Erreur lors du déchiffrement de certaines données");
        // The third character is switched between 'A' and 'B', so it always changes and stays a
        // Base64 letter.
        QString sDamaged = lMaterial.at(0);
        sDamaged[2] = sDamaged.at(2) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        clearDocument(sName);
        changeNextAnswer("documentsecurity", {{"content_password_crypted", sDamaged}});
        // The damaged material makes the retrieve fail with the decryption error, and the content
        // password stays empty.
        QCOMPARE(oController.retrieveDocumentOptions(true), 1);
        QCOMPARE(oErrors.count(), 1);
        QCOMPARE(oErrors.last().first().toString(), sUnwrapError);
        QVERIFY(oController.document().sContentPassword.isEmpty());

        clearDocument(sName);
        // An aeskey made of random bytes does not unwrap with the owner's key. The same error is
        // reported, and the retrieved count stays at the one success above.
        changeNextAnswer("documentsecurity", {{"aeskey", toBase64(randomBlock(256))}});
        QCOMPARE(oController.retrieveDocumentOptions(true), 1);
        QCOMPARE(oErrors.count(), 2);
        QCOMPARE(oErrors.last().first().toString(), sUnwrapError);
        QCOMPARE(oRetrieved.count(), 1);
    }

    // A sender who has already given the content password gets the keys
    // through it: the keys stored for the sender are the password-wrapped ones.
    void storedKeysThroughTheContentPassword()
    {
        VornPrinterController& oController = *m_pController;
        const CryptoPP::SecByteBlock oAes = randomBlock(32);
        const CryptoPP::SecByteBlock oHmac = randomBlock(32);
        // With this password, protectContentByPassword fills oWrappedAesKey and oWrappedHmacKey.
        // Those password-wrapped keys, RSA-wrapped again for the owner, are what the service
        // stores as the owner's keys.
        oController.document().sContentPassword = QStringLiteral("Autre-mot-de-passe");
        QVERIFY(oController.protectContentByPassword(oAes, oHmac));
        CryptoPP::AutoSeededRandomPool oRng;
        CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor oRsa(
            CryptoPP::RSAFunction(oController.account().oUserKey));
        // Wraps a block for the owner's public key with OAEP over SHA-256 and returns it as Base64
        // text sized to the modulus.
        const auto wrap = [&](const CryptoPP::SecByteBlock& a_oPlain) {
            CryptoPP::SecByteBlock oWrapped(oRsa.CiphertextLength(a_oPlain.size()));
            oRsa.Encrypt(oRng, a_oPlain, a_oPlain.size(), oWrapped);
            return toBase64(oWrapped);
        };
        QJsonObject oParams{{"users", users(wrap(oController.document().oWrappedAesKey), wrap(oController.document().oWrappedHmacKey))},
                            {"hmac", "aG1hYw=="},
                            {"securitymode", "2"}};
        // Material that would not open: with the password already given it is not needed.
        for (const char* sName : {"content_password_crypted", "content_password_crypted_iv",
                                  "content_password_crypted_tag", "content_password_salt", "content_password_iv",
                                  "content_password_tag"})
            oParams.insert(sName, "eA==");
        const QString sName = addDocument(oParams);

        clearDocument(sName);
        oController.document().sContentPassword = QStringLiteral("Autre-mot-de-passe");
        // Marks the content password as already given, so the retrieve opens the keys with it
        // instead of using the stored password material.
        oController.setContentPasswordOk(true);
        QSignalSpy oErrors(&oController, &VornController::documentPreparationError);
        const int nResult = oController.retrieveDocumentOptions(true);
        // The flag is reset before any check, because a failing QCOMPARE leaves the slot at once
        // and the flag would otherwise carry over on the shared controller.
        oController.setContentPasswordOk(false);
        QCOMPARE(nResult, 0);
        QCOMPARE(oErrors.count(), 0);
        // Both keys come back as the original blocks: first RSA-unwrapped, then unwrapped with the
        // password.
        QVERIFY(oController.document().oAesKey == oAes);
        QVERIFY(oController.document().oHmacKey == oHmac);
        // The stored mode follows the document's stored security mode 2.
        QCOMPARE(oController.document().nStoredSecurityMode, 2);
    }

    void documentList()
    {
        // With empty parameters, only the title, version and owner are stored.
        const QString sFirst = addDocument({}, "Premier");
        const QString sSecond = addDocument({}, "Second");
        QSignalSpy oDone(m_pController.get(), &VornPrinterController::documentSelectListDone);
        QSignalSpy oErrors(m_pController.get(), &VornPrinterController::documentSelectListError);
        QCOMPARE(m_pController->listDocuments(), 0);
        QCOMPARE(oErrors.count(), 0);
        QCOMPARE(oDone.count(), 1);
        // The list arrives as one QListStringList argument. Each row holds title, version,
        // creation time, modification time and content name, as documentListForms shows.
        const QListStringList lRows = oDone.first().first().value<QListStringList>();
        QStringList lNames;
        for (const QStringList& lRow : lRows) {
            QCOMPARE(lRow.size(), 5);
            QVERIFY(QDateTime::fromString(lRow.at(2), "yyyy-MM-dd hh:mm:ss").isValid());
            lNames << lRow.at(4);
        }
        // The list holds every document of the account, including earlier slots', so only presence
        // is checked. The second document's row is then found by its position in lNames.
        QVERIFY(lNames.contains(sFirst) && lNames.contains(sSecond));
        QCOMPARE(lRows.at(lNames.indexOf(sSecond)).mid(0, 2), QStringList({"Second", "2.0"}));
    }

    void documentListForms_data()
    {
        QTest::addColumn<QJsonValue>("contents");
        QTest::addColumn<QList<QStringList>>("rows");
        // This element is complete; the others are copies with one member missing, of another
        // type, or with a different title.
        const QJsonObject oComplete{{"title", "A"}, {"version", "1.0"}, {"creation", "2026-01-02 03:04:05"},
                                    {"modification", "2026-02-03 04:05:06"}, {"contentname", "abc"}};
        QJsonObject oNoModification = oComplete;
        oNoModification.remove("modification");
        QJsonObject oNumberVersion = oComplete;
        oNumberVersion.insert("version", 2);
        QJsonObject oOther = oComplete;
        oOther.insert("title", "B");
        const QStringList lA{"A", "1.0", "2026-01-02 03:04:05", "2026-02-03 04:05:06", "abc"};
        const QStringList lB{"B", "1.0", "2026-01-02 03:04:05", "2026-02-03 04:05:06", "abc"};
        QTest::newRow("empty") << QJsonValue(QJsonArray()) << QList<QStringList>();
        QTest::newRow("not an array") << QJsonValue(QJsonObject{{"title", "A"}}) << QList<QStringList>();
        // Elements without a modification time, elements that are not objects, and elements with a
        // numeric version are skipped. The complete one and the one titled B are kept in order,
        // giving two rows.
        QTest::newRow("incomplete elements skipped")
            << QJsonValue(QJsonArray{oNoModification, oComplete, 4, oNumberVersion, oOther})
            << QList<QStringList>{lA, lB};
    }

    void documentListForms()
    {
        QFETCH(QJsonValue, contents);
        QFETCH(QList<QStringList>, rows);
        // Replaces the contents member of the list answer with the row's value.
        changeNextAnswer("documentlist", {{"contents", contents}});
        QSignalSpy oDone(m_pController.get(), &VornPrinterController::documentSelectListDone);
        QCOMPARE(m_pController->listDocuments(), 0);
        QCOMPARE(oDone.count(), 1);
        QCOMPARE(oDone.first().first().value<QListStringList>(), rows);

        // Without "contents" at all: no documents either.
        changeNextAnswer("documentlist", {}, {"contents"});
        // A missing contents member still counts as success, with an empty list.
        QCOMPARE(m_pController->listDocuments(), 0);
        QCOMPARE(oDone.last().first().value<QListStringList>(), QListStringList());
    }

    void documentListFailure()
    {
        QSignalSpy oDone(m_pController.get(), &VornPrinterController::documentSelectListDone);
        QSignalSpy oErrors(m_pController.get(), &VornPrinterController::documentSelectListError);
        // On a refusal with status and error, listDocuments returns 1 and the error signal carries
        // the service's text.
        changeNextAnswer("documentlist", {{"status", 40}, {"error", QString::fromUtf8("Liste indisponible.")}});
        QCOMPARE(m_pController->listDocuments(), 1);
        // Then one HTTP 500 on the list path: that error text comes from the transport, so it is
        // only checked to be non-empty.
        m_oService.control("fail", {{"path", "/v1/printer/documentlist"}, {"status", 500}, {"times", 1}});
        QCOMPARE(m_pController->listDocuments(), 1);
        // Neither failure emits the done signal.
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(oErrors.count(), 2);
        QCOMPARE(oErrors.first().first().toString(), QString::fromUtf8("Liste indisponible."));
        QVERIFY(!oErrors.last().first().toString().isEmpty());
    }
};

QTEST_MAIN(TestDocumentOptions)
#include "tst_documentoptions.moc"
