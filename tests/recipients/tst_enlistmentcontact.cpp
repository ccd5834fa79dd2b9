// The recipient record: its tree operations and its three text forms. The
// written forms are read back by Qt's own JSON parser, independent of the
// writer; the reading form gets texts written by that parser's writer.
#include "recipients/vornenlistmentcontact.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using kestrane::VornEnlistmentContact;
using kestrane::VornEnlistmentContactList;

namespace {

// Owns the top-level records of a list for the length of a test.
struct OwnedList
{
    // Tests assign the lists returned by read or fromJSON here, so they are freed even when a
    // failing QCOMPARE returns from the test early.
    VornEnlistmentContactList m_lRecords;
    ~OwnedList() { qDeleteAll(m_lRecords); }
};

// Parses with rapidjson's default flags and hands the document to fromJSON without checking for a
// parse error; the login decides which top-level record is marked as the owner.
VornEnlistmentContactList read(const QByteArray& a_oJson, const QString& a_sLogin)
{
    rapidjson::Document oDocument;
    oDocument.Parse(a_oJson.constData(), static_cast<size_t>(a_oJson.size()));
    return VornEnlistmentContact::fromJSON(oDocument, a_sLogin);
}

// Qt's parser checks the written text independently of the writer; on a parse error or a non-array
// root it warns and returns an empty array, which the callers' size and isEmpty checks then catch.
QJsonArray parsedArray(const QString& a_sText)
{
    QJsonParseError oError;
    const QJsonDocument oDocument = QJsonDocument::fromJson(a_sText.toUtf8(), &oError);
    if (oError.error != QJsonParseError::NoError || !oDocument.isArray())
        qWarning() << "not a JSON array:" << a_sText << oError.errorString();
    return oDocument.array();
}

} // namespace

class TestEnlistmentContact : public QObject
{
    Q_OBJECT

private slots:
    // Builds owner 7 with alice 12 (whose child is bob 13), temp -1 and gone 14 below it, then
    // compares the declaration text byte for byte, including key order and spacing.
    void declarationFormExact()
    {
        OwnedList oList;
        auto* pOwner = new VornEnlistmentContact(QStringLiteral("owner@x.fr"), true);
        pOwner->m_nId = 7;
        auto* pAlice = new VornEnlistmentContact(QStringLiteral("alice@x.fr"), 12, true);
        pAlice->m_sAesKey = QStringLiteral("QUVT");
        pAlice->m_sHmacKey = QStringLiteral("SE1B");
        // 4000000000 is above the int maximum of 2147483647, so the expected text checks that it
        // is written as that unsigned number and not wrapped to a negative one.
        pAlice->m_nIdentityReference = 4000000000u;
        pAlice->m_sLang = QStringLiteral("fr");
        pAlice->m_bAcknowledge = true;
        pAlice->m_bPrivate = true; // not settable: written false
        auto* pBob = new VornEnlistmentContact(QStringLiteral("bob@x.fr"), 13, false);
        // Unlike alice, bob may be private, so his private flag is written as true.
        pBob->m_bPrivate = pBob->m_bPrivateSettable = true;
        pAlice->m_lChildren.append(pBob);
        // No account, reached by link alone: loses the right to share.
        auto* pTemp = new VornEnlistmentContact(QStringLiteral("temp@x.fr"), -1, true);
        pTemp->m_bTempIdentity = true;
        pTemp->m_nSecurityMode = 3;
        // The expected text carries aeskeytemp, hmackeytemp and identityreferencetemp for this
        // record, but none for gone, which also holds a key but is inactive.
        pTemp->m_pPublicKeyTemp = std::make_shared<CryptoPP::RSAFunction>();
        pTemp->m_sAesKeyTemp = QStringLiteral("dA==");
        pTemp->m_sHmacKeyTemp = QStringLiteral("aA==");
        pTemp->m_nIdentityReferenceTemp = 5;
        // Inactive: no temporary keys declared, its right unchanged.
        auto* pGone = new VornEnlistmentContact(QStringLiteral("gone@x.fr"), 14, true);
        pGone->m_bInactive = true;
        pGone->m_bTempIdentity = true;
        pGone->m_nSecurityMode = 2;
        pGone->m_pPublicKeyTemp = std::make_shared<CryptoPP::RSAFunction>();
        pOwner->m_lChildren = {pAlice, pTemp, pGone};
        oList.m_lRecords.append(pOwner);

        // "acknowledge" has no space before its colon, unlike the other keys; lang and
        // identityreference appear only on alice, the one record where they are set, and the owner
        // alone has no parentid.
        const QString sExpected = QStringLiteral(
            "[{\"username\" : \"owner@x.fr\", \"id\" : 7, \"canaddrights\" : true, \"children\" : ["
            "{\"username\" : \"alice@x.fr\", \"id\" : 12, \"canaddrights\" : true, \"children\" : ["
            "{\"username\" : \"bob@x.fr\", \"id\" : 13, \"canaddrights\" : false, \"children\" : [], \"inactive\" : 0, "
            "\"aeskey\" : \"\", \"hmackey\" : \"\", \"private\" : true, \"securitymode\" : 0, \"acknowledge\": false, "
            "\"parentid\" : 12}], "
            "\"inactive\" : 0, \"aeskey\" : \"QUVT\", \"hmackey\" : \"SE1B\", \"private\" : false, "
            "\"securitymode\" : 0, \"acknowledge\": true, \"identityreference\" : 4000000000, \"lang\" : \"fr\", "
            "\"parentid\" : 7}, "
            "{\"username\" : \"temp@x.fr\", \"id\" : -1, \"canaddrights\" : false, \"children\" : [], \"inactive\" : 0, "
            "\"aeskey\" : \"\", \"hmackey\" : \"\", \"private\" : false, \"securitymode\" : 3, \"acknowledge\": false, "
            "\"aeskeytemp\" : \"dA==\", \"hmackeytemp\" : \"aA==\", \"identityreferencetemp\" : 5, \"parentid\" : 7}, "
            "{\"username\" : \"gone@x.fr\", \"id\" : 14, \"canaddrights\" : true, \"children\" : [], \"inactive\" : 1, "
            "\"aeskey\" : \"\", \"hmackey\" : \"\", \"private\" : false, \"securitymode\" : 2, \"acknowledge\": false, "
            "\"parentid\" : 7}], "
            "\"inactive\" : 0, \"aeskey\" : \"\", \"hmackey\" : \"\", \"private\" : false, \"securitymode\" : 0, "
            "\"acknowledge\": false}]");
        // toJSON rewrites each child's m_nParentId to its parent's id and withdraws the right of a
        // temporary identity in mode 3 before writing.
        const QString sText = VornEnlistmentContact::toJSON(oList.m_lRecords, pOwner);
        QCOMPARE(sText, sExpected);
        // The changes it makes stay, and a second call writes the same text.
        QVERIFY(!pTemp->m_bCanAddRights);
        QCOMPARE(pAlice->m_nParentId, 7);
        QCOMPARE(pBob->m_nParentId, 12);
        // Because the first call already changed the records, writing again must produce exactly
        // the same text.
        QCOMPARE(VornEnlistmentContact::toJSON(oList.m_lRecords, pOwner), sExpected);
        QVERIFY(!parsedArray(sText).isEmpty());
    }

    // A temporary identity keeps its right in mode 1 and loses it in mode 2, while an account
    // holder in mode 3 keeps it; a stale parent of 99 is overwritten with the owner's 7.
    void declarationFormParentRules_data()
    {
        QTest::addColumn<int>("ownerId");
        QTest::addColumn<int>("recipientId");
        QTest::addColumn<int>("recipientParent");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("tempIdentity");
        QTest::addColumn<bool>("parentWritten");
        QTest::addColumn<int>("parentAfter");
        QTest::addColumn<bool>("rightsAfter");
        QTest::newRow("under the owner") << 7 << 12 << -1 << 0 << false << true << 7 << true;
        // When the owner and the recipient share the id -1, parentid is left out of the text and
        // m_nParentId stays -1.
        QTest::newRow("same id as the owner, no parent") << -1 << -1 << -1 << 0 << false << false << -1 << true;
        QTest::newRow("stale parent corrected") << 7 << 12 << 99 << 0 << false << true << 7 << true;
        QTest::newRow("temporary identity, mode 1 keeps right") << 7 << 12 << -1 << 1 << true << true << 7 << true;
        QTest::newRow("temporary identity, mode 2 loses right") << 7 << 12 << -1 << 2 << true << true << 7 << false;
        QTest::newRow("account holder, mode 3 keeps right") << 7 << 12 << -1 << 3 << false << true << 7 << true;
    }

    void declarationFormParentRules()
    {
        QFETCH(int, ownerId);
        QFETCH(int, recipientId);
        QFETCH(int, recipientParent);
        QFETCH(int, mode);
        QFETCH(bool, tempIdentity);
        QFETCH(bool, parentWritten);
        QFETCH(int, parentAfter);
        QFETCH(bool, rightsAfter);
        VornEnlistmentContact oOwner(QStringLiteral("o@x.fr"), true);
        oOwner.m_nId = ownerId;
        auto* pRecipient = new VornEnlistmentContact(QStringLiteral("r@x.fr"), recipientId, true);
        pRecipient->m_nParentId = recipientParent;
        pRecipient->m_nSecurityMode = mode;
        pRecipient->m_bTempIdentity = tempIdentity;
        oOwner.m_lChildren.append(pRecipient);
        // Only the owner's children are passed, so item 0 is the recipient itself; its parent is
        // still taken from the owner argument.
        const QJsonObject oItem =
            parsedArray(VornEnlistmentContact::toJSON(oOwner.m_lChildren, &oOwner)).at(0).toObject();
        QCOMPARE(oItem.contains("parentid"), parentWritten);
        if (parentWritten)
            QCOMPARE(oItem.value("parentid").toInt(), parentAfter);
        // The record is changed as well as the text, so later readers of m_nParentId see the
        // corrected value.
        QCOMPARE(pRecipient->m_nParentId, parentAfter);
        QCOMPARE(oItem.value("canaddrights").toBool(), rightsAfter);
        QCOMPARE(pRecipient->m_bCanAddRights, rightsAfter);
    }

    // Checks the profile form, whose keys come in a different order (id, canaddrights, username)
    // with spaces inside the braces.
    void profileFormExact()
    {
        OwnedList oList;
        QCOMPARE(VornEnlistmentContact::toSimpleJSON(oList.m_lRecords), QStringLiteral("[]"));
        // An empty list gives "[]" in both forms, and toJSON accepts a null owner for it.
        QCOMPARE(VornEnlistmentContact::toJSON(oList.m_lRecords, nullptr), QStringLiteral("[]"));
        auto* pOwner = new VornEnlistmentContact(QStringLiteral("o@x.fr"), true);
        oList.m_lRecords.append(pOwner);
        // The owner record is never listed in this form, so an owner with no children still gives
        // an empty array.
        QCOMPARE(VornEnlistmentContact::toSimpleJSON(oList.m_lRecords), QStringLiteral("[]"));
        auto* pA = new VornEnlistmentContact(QStringLiteral("a@x.fr"), 1, true);
        auto* pB = new VornEnlistmentContact(QStringLiteral("b@x.fr"), 2, false);
        pA->m_lChildren.append(new VornEnlistmentContact(QStringLiteral("a1@x.fr"), 3, false));
        pOwner->m_lChildren = {pA, pB};
        // Siblings from the last to the first, each before its children.
        QCOMPARE(VornEnlistmentContact::toSimpleJSON(oList.m_lRecords),
                 QStringLiteral("[{ \"id\" : 2, \"canaddrights\" : false, \"username\" : \"b@x.fr\" }, "
                                "{ \"id\" : 1, \"canaddrights\" : true, \"username\" : \"a@x.fr\" }, "
                                "{ \"id\" : 3, \"canaddrights\" : false, \"username\" : \"a1@x.fr\" }]"));
    }

    // Every text form keeps a name whole, whatever it holds.
    void namesSurviveEveryForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("jean.dupont@exemple.fr");
        QTest::newRow("quote") << QStringLiteral("a\"b@x.fr");
        // If the writer did not escape it, this name would end the username string early and add
        // an id key of 1; the check that the id is 5 would catch that.
        QTest::newRow("quote and brace") << QStringLiteral("x\", \"id\" : 1}@x.fr");
        QTest::newRow("backslash") << QStringLiteral("a\\b@x.fr");
        QTest::newRow("trailing backslash") << QStringLiteral("ab@x.fr\\");
        QTest::newRow("accents") << QStringLiteral("élodie.gâteau@société.fr");
        QTest::newRow("chinese and emoji") << QString::fromUtf8("\xe7\x8e\x8b@\xe4\xbe\x8b\xe5\xad\x90.cn\xf0\x9f\x98\x80");
        // Tab, newline and U+0001 must be written as escapes for a JSON parser to accept the text
        // at all.
        QTest::newRow("control characters") << QStringLiteral("tab\there\nnew\x01@x.fr");
        QTest::newRow("slash") << QStringLiteral("a/b@x.fr");
    }

    void namesSurviveEveryForm()
    {
        QFETCH(QString, name);
        OwnedList oList;
        auto* pOwner = new VornEnlistmentContact(QStringLiteral("o@x.fr"), true);
        auto* pRecipient = new VornEnlistmentContact(name, 5, true);
        // The language and AES key fields get the same hostile text, so their escaping is tested
        // too, not only that of the username.
        pRecipient->m_sLang = name;
        pRecipient->m_sAesKey = name;
        pOwner->m_lChildren.append(pRecipient);
        oList.m_lRecords.append(pOwner);

        // The declared array holds just the owner; the recipient is its first child.
        const QJsonArray oDeclared = parsedArray(VornEnlistmentContact::toJSON(oList.m_lRecords, pOwner));
        QCOMPARE(oDeclared.size(), 1);
        const QJsonObject oChild = oDeclared.at(0).toObject().value("children").toArray().at(0).toObject();
        QCOMPARE(oChild.value("username").toString(), name);
        QCOMPARE(oChild.value("lang").toString(), name);
        QCOMPARE(oChild.value("aeskey").toString(), name);
        QCOMPARE(oChild.value("id").toInt(), 5);

        const QJsonArray oProfile = parsedArray(VornEnlistmentContact::toSimpleJSON(oList.m_lRecords));
        QCOMPARE(oProfile.size(), 1);
        QCOMPARE(oProfile.at(0).toObject().value("username").toString(), name);

        // The answer is built and serialised with Qt's writer, then read by rapidjson, so the
        // reading side never sees text from the writer under test.
        const QJsonArray oAnswer{QJsonObject{{"username", name}, {"id", 5}, {"lang", name},
                                             {"children", QJsonArray{QJsonObject{{"username", name}, {"id", 6}}}}}};
        OwnedList oRead;
        oRead.m_lRecords = read(QJsonDocument(oAnswer).toJson(QJsonDocument::Compact), name);
        QCOMPARE(oRead.m_lRecords.size(), 1);
        QCOMPARE(oRead.m_lRecords.first()->m_sUserName, name);
        QCOMPARE(oRead.m_lRecords.first()->m_sLang, name);
        // The top record counts as the owner because its username equals the login passed to read.
        QVERIFY(oRead.m_lRecords.first()->m_bOwner);
        QCOMPARE(oRead.m_lRecords.first()->m_lChildren.first()->m_sUserName, name);
    }

    void readingForm()
    {
        const QByteArray oJson = R"([
            {"username": "me@x.fr", "id": 1, "canaddrights": false, "securitymode": 2, "lang": "fr",
             "parentid": 4, "sameteam": true, "samecompany": true, "acknowledge": true, "inactive": false,
             "identityreference": 9, "aeskey": "x", "private": true,
             "children": [
                {"username": "a@x.fr", "id": 2, "sources": "-1", "inactive": true, "canaddrights": true},
                {"username": "b@x.fr", "id": 3, "sources": "-2", "samecompany": false},
                {"username": "c@x.fr", "id": 4, "sources": "-1,-2"},
                {"username": "d@x.fr", "id": 5, "sources": ""},
                {"username": "e@x.fr", "id": "6"},
                {"id": 7},
                "not an object",
                {"username": "f@x.fr", "id": 8, "inactive": 1, "canaddrights": "yes", "securitymode": "2",
                 "lang": 3, "parentid": "1", "sameteam": 1, "children": {}}
             ]},
            {"username": "ME@x.fr", "id": 10, "canaddrights": false}
        ])";
        OwnedList oList;
        // The second top-level record differs from the login only in letter case.
        oList.m_lRecords = read(oJson, QStringLiteral("me@x.fr"));
        QCOMPARE(oList.m_lRecords.size(), 2);
        const VornEnlistmentContact* pMe = oList.m_lRecords.at(0);
        QVERIFY(pMe->m_bOwner);
        QVERIFY(pMe->m_bCanAddRights); // the owner may always add
        QCOMPARE(pMe->m_nSecurityMode, 2);
        QCOMPARE(pMe->m_sLang, QStringLiteral("fr"));
        QCOMPARE(pMe->m_nParentId, 4);
        QVERIFY(pMe->m_bAcknowledge && !pMe->m_bInactive);
        // Not read by this form.
        QCOMPARE(pMe->m_nIdentityReference, 0u);
        QVERIFY(pMe->m_sAesKey.isEmpty());
        QVERIFY(!pMe->m_bPrivate);

        // Of eight entries, three are dropped: e, whose id is a string, the one without a
        // username, and the bare string; f stays even though its other fields have the wrong
        // types.
        QCOMPARE(pMe->m_lChildren.size(), 5);
        const VornEnlistmentContact* pA = pMe->m_lChildren.at(0);
        // A sources value of exactly "-1" makes the record both private and settable.
        QVERIFY(pA->m_bPrivateSettable && pA->m_bPrivate && pA->m_bInactive && pA->m_bCanAddRights);
        const VornEnlistmentContact* pB = pMe->m_lChildren.at(1);
        QVERIFY(pB->m_bPrivateSettable && !pB->m_bPrivate);
        // Company and team as the answer tells them: only a mark read as a
        // boolean is known; outside the company is outside the team.
        using Belonging = VornEnlistmentContact::Belonging;
        QCOMPARE(pMe->company(), Belonging::Member);
        QCOMPARE(pMe->team(), Belonging::Member);
        QCOMPARE(pA->company(), Belonging::Unknown);
        QCOMPARE(pA->team(), Belonging::Unknown);
        QCOMPARE(pB->company(), Belonging::Outside);
        QCOMPARE(pB->team(), Belonging::Outside);
        // c, with "-1,-2", and d, with an empty sources value, are neither settable nor private;
        // only a single listed source counts.
        for (int i = 2; i < 4; ++i)
            QVERIFY(!pMe->m_lChildren.at(i)->m_bPrivateSettable && !pMe->m_lChildren.at(i)->m_bPrivate);
        const VornEnlistmentContact* pF = pMe->m_lChildren.at(4);
        QCOMPARE(pF->m_sUserName, QStringLiteral("f@x.fr"));
        // inactive 1 and canaddrights "yes" are not booleans, so both read false; in the same way
        // securitymode "2", lang 3, parentid "1" and children {} fall back to 0, empty, -1 and no
        // children.
        QVERIFY(!pF->m_bInactive && !pF->m_bCanAddRights && !pF->m_bOwner);
        QCOMPARE(pF->team(), Belonging::Unknown); // "sameteam": 1
        // A copy keeps what is known.
        const VornEnlistmentContact oCopy(*pMe);
        QCOMPARE(oCopy.company(), Belonging::Member);
        QCOMPARE(oCopy.m_lChildren.at(1)->company(), Belonging::Outside);
        QCOMPARE(oCopy.m_lChildren.at(0)->company(), Belonging::Unknown);
        QCOMPARE(pF->m_nSecurityMode, 0);
        QCOMPARE(pF->m_nParentId, -1);
        QVERIFY(pF->m_sLang.isEmpty() && pF->m_lChildren.isEmpty());

        // The login in another letter case is not the owner.
        QVERIFY(!oList.m_lRecords.at(1)->m_bOwner);
        QVERIFY(!oList.m_lRecords.at(1)->m_bCanAddRights);

        // With an object as the root and no login, the result is an empty list.
        rapidjson::Document oObject;
        oObject.Parse("{\"username\": \"a\", \"id\": 1}");
        QVERIFY(VornEnlistmentContact::fromJSON(oObject, QString()).isEmpty());
    }

    // A chain of records as deep as the bound is read whole and written back;
    // one level more, or a hostile 50,000, refuses the whole list.
    void nestingDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the bound") << VornEnlistmentContact::kMaxDepth << false;
        QTest::newRow("one past the bound") << VornEnlistmentContact::kMaxDepth + 1 << true;
        QTest::newRow("50,000 levels") << 50000 << true;
    }

    void nestingDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, refused);
        QByteArray oJson;
        for (int i = 0; i < depth; ++i)
            oJson += "[{\"username\":\"u" + QByteArray::number(i) + "@x.fr\",\"id\":" + QByteArray::number(i)
                     + ",\"children\":";
        oJson += "[]";
        for (int i = 0; i < depth; ++i)
            oJson += "}]";
        rapidjson::Document oDocument;
        // The iterative flag keeps rapidjson itself from recursing through 50,000 levels, so only
        // fromJSON's bound is tested here.
        oDocument.Parse<rapidjson::kParseIterativeFlag>(oJson.constData(), static_cast<size_t>(oJson.size()));
        QVERIFY(!oDocument.HasParseError());

        // The flag starts at the opposite of the expected result, so the comparison proves
        // fromJSON writes it whether the list is refused or accepted.
        bool bTooDeep = !refused;
        OwnedList oList;
        oList.m_lRecords = VornEnlistmentContact::fromJSON(oDocument, QStringLiteral("u0@x.fr"), bTooDeep);
        QCOMPARE(bTooDeep, refused);
        if (refused) {
            QVERIFY(oList.m_lRecords.isEmpty());
            // The overload without the flag refuses the same document as well.
            QVERIFY(VornEnlistmentContact::fromJSON(oDocument, QStringLiteral("u0@x.fr")).isEmpty());
            QVERIFY(VornEnlistmentContact::tooDeepError().contains(
                QString::number(VornEnlistmentContact::kMaxDepth)));
            return;
        }
        int nLevels = 0;
        // Follows the first child down the chain, counting one level per record.
        for (const VornEnlistmentContact* pRecord = oList.m_lRecords.value(0); pRecord;
             pRecord = pRecord->m_lChildren.value(0))
            ++nLevels;
        QCOMPARE(nLevels, depth);
        const QString sWritten =
            VornEnlistmentContact::toJSON(oList.m_lRecords, VornEnlistmentContact::getOwner(oList.m_lRecords));
        // The deepest name in the written text shows that the writer also handles the full depth.
        QVERIFY(sWritten.contains(QStringLiteral("\"u%1@x.fr\"").arg(depth - 1)));
    }

    void copiesAndTree()
    {
        VornEnlistmentContact oOwner(QStringLiteral("o@x.fr"), true);
        QVERIFY(oOwner.m_bCanAddRights);
        // The two-argument constructor takes the right to add from its flag.
        QVERIFY(!VornEnlistmentContact(QStringLiteral("r@x.fr"), false).m_bCanAddRights);
        auto* pA = new VornEnlistmentContact(QStringLiteral("A@x.fr"), 2, true);
        pA->m_pPublicKeyTemp = std::make_shared<CryptoPP::RSAFunction>();
        pA->m_sAesKey = QStringLiteral("wrapped");
        // A non-zero modulus lets the copy's IsZero check show that the public key is not carried
        // over.
        pA->m_oPublicKey.Initialize(CryptoPP::Integer(187), CryptoPP::Integer(7));
        pA->m_bTempIdentity = true;
        pA->m_nPadding = VornEnlistmentContact::PaddingPkcs1v15;
        auto* pB = new VornEnlistmentContact(QStringLiteral("b@x.fr"), 3, false);
        pA->m_lChildren.append(pB);
        oOwner.m_lChildren.append(pA);

        {
            VornEnlistmentContact oCopy(oOwner);
            const VornEnlistmentContact* pCopyA = oCopy.m_lChildren.first();
            QVERIFY(pCopyA != pA);
            QCOMPARE(pCopyA->m_pPublicKeyTemp, pA->m_pPublicKeyTemp); // shared
            // The copy shares the key object, so the count is 2 while the copy lives and falls
            // back to 1 when it leaves the scope.
            QCOMPARE(pA->m_pPublicKeyTemp.use_count(), 2L);
            QVERIFY(pCopyA->m_sAesKey.isEmpty());
            QVERIFY(pCopyA->m_oPublicKey.GetModulus().IsZero());
            QVERIFY(pCopyA->m_bTempIdentity);
            QCOMPARE(pCopyA->m_nPadding, int(VornEnlistmentContact::PaddingPkcs1v15));
            QCOMPARE(pCopyA->m_lChildren.first()->m_sUserName, QStringLiteral("b@x.fr"));
            // Children are copied deeply: the copy holds new records with the same names.
            QVERIFY(pCopyA->m_lChildren.first() != pB);
        }
        QCOMPARE(pA->m_pPublicKeyTemp.use_count(), 1L);

        VornEnlistmentContactList lTop{&oOwner};
        QCOMPARE(VornEnlistmentContact::getOwner(lTop), &oOwner);
        QCOMPARE(VornEnlistmentContact::getOwner(VornEnlistmentContactList{pA}), nullptr);
        VornEnlistmentContact oProbe(QStringLiteral("a@x.fr"), false);
        // contains searches the whole subtree (b is a grandchild) but compares names with case.
        QVERIFY(!oOwner.contains(&oProbe)); // case-sensitive
        oProbe.m_sUserName = QStringLiteral("b@x.fr");
        QVERIFY(oOwner.contains(&oProbe));
        // findContact ignores case and searches at every depth.
        QCOMPARE(VornEnlistmentContact::findContact(lTop, QStringLiteral("a@X.FR")), pA);
        QCOMPARE(VornEnlistmentContact::findContact(lTop, QStringLiteral("B@x.fr")), pB);
        QCOMPARE(VornEnlistmentContact::findContact(lTop, QStringLiteral("z@x.fr")), nullptr);
        QVERIFY(VornEnlistmentContact::hasTempIdentity(lTop));
        pB->m_bTempIdentity = true;
        // getMailWithTempID trims the spaces and keeps the letter case, listing A before its child
        // b.
        pB->m_sUserName = QStringLiteral("  b@x.fr ");
        QCOMPARE(VornEnlistmentContact::getMailWithTempID(lTop), (QStringList{"A@x.fr", "b@x.fr"}));

        // Rights and private flags over the tree.
        QVERIFY(oOwner.childrenHasRights());
        QVERIFY(!oOwner.everyoneHasRights());
        pB->m_bInactive = true;
        // An inactive record still reads false after setCanAddRights(true).
        pB->setCanAddRights(true);
        QVERIFY(!pB->getCanAddRights());
        QVERIFY(oOwner.everyoneHasRights()); // only an inactive record lacks it
        pA->setCanAddRights(false);
        QVERIFY(!oOwner.childrenHasRights());
        // Records that may not be private are left out of the check, so it holds until b becomes
        // settable without being private.
        QVERIFY(oOwner.everyoneIsPrivate());
        pB->m_bPrivateSettable = true;
        QVERIFY(!oOwner.everyoneIsPrivate());
        pB->m_bPrivate = true;
        QVERIFY(oOwner.everyoneIsPrivate());

        // Removing a record anywhere in the tree destroys its subtree.
        VornEnlistmentContact oStranger(QStringLiteral("s@x.fr"), false);
        // A record that is not in the tree leaves the tree unchanged.
        VornEnlistmentContact::removeContact(&oStranger, lTop);
        QCOMPARE(oOwner.m_lChildren.size(), 1);
        VornEnlistmentContact::removeContact(pB, lTop);
        QVERIFY(pA->m_lChildren.isEmpty());
        VornEnlistmentContact::removeContact(pA, lTop);
        QVERIFY(oOwner.m_lChildren.isEmpty());
        // With A and its child b gone, no temporary identity is left.
        QVERIFY(!VornEnlistmentContact::hasTempIdentity(lTop));
    }
};

// Needs no widgets, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestEnlistmentContact)
#include "tst_enlistmentcontact.moc"
