// The directory look-ups against the local service: completion, address or
// tag, group, a directory page and the list of directories; what each makes
// of the answers a service may give (forged where the local service is
// honest) and how each reports a failure.
#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "recipients/vorndirectoryentry.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_directorycalls.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using namespace kestrane;

namespace {

// These credentials are registered with the local service and then used to authenticate the shared
// controller in initTestCase.
const char* const kPassword = "Annuaire-Password-1";
const char* const kLogin = "annuaire@vornfiles.test";
using Config = VornPrinterConfiguration;

// Saving the profile does nothing here, so the tests write no profile.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// Text that is not a JSON object gives an empty object, because Qt's fromJson returns a null
// document on a parse error.
QJsonObject json(const char* a_sText)
{
    return QJsonDocument::fromJson(a_sText).object();
}

// Takes the records a signal handed over, so that the test releases them.
VornEnlistmentContactList takeRecords(QSignalSpy& a_oSpy, int a_nIndex = 0)
{
    // a_nIndex selects which emission of the signal to read; the records are its first argument.
    return a_oSpy.at(a_nIndex).at(0).value<VornEnlistmentContactList>();
}

// Names are kept in record order, so the comparisons that use them also check the order.
QStringList namesOf(const VornEnlistmentContactList& a_lRecords)
{
    QStringList lNames;
    for (const VornEnlistmentContact* pRecord : a_lRecords)
        lNames.append(pRecord->m_sUserName);
    return lNames;
}

} // namespace

class TestDirectoryCalls : public QObject
{
    Q_OBJECT

private:
    // One local service serves every test. init and cleanup reset its log, failures, forgeries and
    // directory data between tests.
    vorntest::LocalService m_oService;
    // The controller is authenticated once in initTestCase and reused by every test.
    TestController m_oController;

    // Scans the service's request log from newest to oldest and returns the most recent request
    // for a_sPath. It returns an empty object if there is none, which is how a test shows a path
    // was never called.
    QJsonObject lastRequest(const QString& a_sPath)
    {
        const QJsonArray lRequests = m_oService.control("log").value("requests").toArray();
        for (int i = lRequests.size() - 1; i >= 0; --i) {
            if (lRequests.at(i).toObject().value("path").toString() == a_sPath)
                return lRequests.at(i).toObject();
        }
        return {};
    }

    // The "/v1" prefix is added here, so callers pass bare paths. "times" is 1, so only the next
    // call to that path gets the forged answer.
    void forge(const QString& a_sPath, const QJsonObject& a_oAnswer)
    {
        QVERIFY(m_oService.control("forge", {{"path", "/v1" + a_sPath}, {"answer", a_oAnswer}, {"times", 1}})
                    .value("ok")
                    .toBool());
    }

private slots:
    // The steps depend on each other in this order: start the service, point the base URL at it,
    // create the account, fetch the server key, set the user identity, then authenticate. Each
    // service call returns 0 on success.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        QVERIFY(m_oService.control("account", {{"login", kLogin}, {"password", kPassword}}).value("ok").toBool());
        m_oController.account().sLogin = kLogin;
        QVERIFY(!VornServices_ServerPublicKey::callService(m_oController.account(), m_oService.baseUrl()));
        QString sError;
        QCOMPARE(VornServices_UserIdentity::callService(m_oController.account(), m_oService.baseUrl(), {}, kPassword,
                                                        true, sError, QString()),
                 0);
        QVERIFY(m_oController.authenticate(kPassword).isTaken());
    }

    // Each test starts with an empty log, so lastRequest only sees requests made by that test.
    void init() { m_oService.control("log/clear"); }

    // Undoes whatever a test set up on the service, so that no failure, forgery or directory
    // change leaks into the next test.
    void cleanup()
    {
        m_oService.control("fail/clear");
        m_oService.control("forge/clear");
        m_oService.control("directory", {{"reset", true}});
    }

    // --- completion ---------------------------------------------------------

    void completionFromTheDirectories()
    {
        // updateCompleter carries the suggestions and a flag that is true when they came from the
        // directories.
        QSignalSpy oSpy(&m_oController, &VornController::updateCompleter);
        QCOMPARE(m_oController.lookUpCompletion("dupont"), 0);
        QCOMPARE(oSpy.count(), 1);
        const QStringList lSuggestions = oSpy.at(0).at(0).toStringList();
        QVERIFY(!lSuggestions.isEmpty());
        QVERIFY(oSpy.at(0).at(1).toBool());
        // A directory suggestion is an optional "Dupont <first name> " followed by an address in
        // angle brackets that contains "dupont".
        const QRegularExpression oForm("^(Dupont \\S+ )?<[^<>]*dupont[^<>]*@[^<>]+>$");
        for (const QString& sSuggestion : lSuggestions)
            QVERIFY2(oForm.match(sSuggestion).hasMatch(), qPrintable(sSuggestion));
        QCOMPARE(lastRequest("/v1/printer/completeuser").value("params").toObject().value("input").toString(),
                 QString("dupont"));

        // In "users" mode the service answers with plain names. The flag becomes false and no
        // suggestion has angle brackets.
        m_oService.control("directory", {{"completion", "users"}});
        QVERIFY(!m_oController.lookUpCompletion("dupont"));
        QCOMPARE(oSpy.count(), 2);
        QVERIFY(!oSpy.at(1).at(1).toBool());
        for (const QString& sSuggestion : oSpy.at(1).at(0).toStringList())
            QVERIFY2(!sSuggestion.contains('<') && sSuggestion.contains("dupont"), qPrintable(sSuggestion));
    }

    void completionAnswers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<bool>("fromDirectories");
        QTest::newRow("names") << json(R"({"status":0,"userFromDirectories":[
                                       {"Identifier":"id1@x.fr","LastName":"Doe","FirstName":"Jo"},
                                       {"Identifier":"é@x.fr","LastName":"Żak"}]})")
                               << QStringList{"Doe Jo <id1@x.fr>", QString::fromUtf8("Żak <é@x.fr>")} << true;
        QTest::newRow("no names, no identifier, not objects")
            << json(R"({"status":0,"userFromDirectories":[{"Identifier":"id1"},{"LastName":"Doe"},3,"x",
                      {"Identifier":5}]})")
            << QStringList{"<id1>"} << true;
        QTest::newRow("plain users") << json(R"({"status":0,"users":["x",3,"y",{"a":1}]})") << QStringList{"x", "y"}
                                     << false;
        QTest::newRow("directories not an array")
            << json(R"({"status":0,"userFromDirectories":{"Identifier":"a"},"users":["z"]})") << QStringList{"z"}
            << false;
        QTest::newRow("neither") << json(R"({"status":0})") << QStringList() << false;
    }

    void completionAnswers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QStringList, suggestions);
        QFETCH(bool, fromDirectories);
        // The forgery only answers the single lookUpCompletion call below.
        forge("/printer/completeuser", answer);
        QSignalSpy oSpy(&m_oController, &VornController::updateCompleter);
        QCOMPARE(m_oController.lookUpCompletion("d"), 0);
        QCOMPARE(oSpy.count(), 1);
        QCOMPARE(oSpy.at(0).at(0).toStringList(), suggestions);
        QCOMPARE(oSpy.at(0).at(1).toBool(), fromDirectories);
    }

    // A failed completion returns 1 and emits neither the completer update nor a contacts error,
    // so the user sees no message.
    void failedCompletionSaysNothing()
    {
        m_oService.control("fail", {{"path", "/v1/printer/completeuser"}, {"status", 500}});
        QSignalSpy oSpy(&m_oController, &VornController::updateCompleter);
        QSignalSpy oErrors(&m_oController, &VornController::addContactsError);
        QCOMPARE(m_oController.lookUpCompletion("dupont"), 1);
        QCOMPARE(oSpy.count(), 0);
        QCOMPARE(oErrors.count(), 0);
    }

    // --- address or tag, group ------------------------------------------------

    void tagAndAddressLookUps()
    {
        // The expected members are read from the service's own directory data, in its order,
        // rather than hard-coded.
        const QJsonObject oDirectory = m_oService.control("directory");
        QStringList lJurists;
        for (const QJsonValue& oAddress : oDirectory.value("tags").toObject().value("juristes").toArray())
            lJurists.append(oAddress.toString());
        QCOMPARE(lJurists.size(), 6);

        QSignalSpy oSpy(&m_oController, &VornController::addContacts);
        // A tag expands to its members in the service's order, and the typed text is sent as
        // "tagorusername".
        QCOMPARE(m_oController.lookUpContact("juristes"), 0);
        QCOMPARE(oSpy.count(), 1);
        VornEnlistmentContactList lRecords = takeRecords(oSpy);
        QCOMPARE(namesOf(lRecords), lJurists);
        QCOMPARE(lastRequest("/v1/printer/userfromtag").value("params").toObject().value("tagorusername").toString(),
                 QString("juristes"));
        qDeleteAll(lRecords);

        // An address that is not a tag comes back as a single record holding that same address.
        QVERIFY(!m_oController.lookUpContact("lea.roux@exemple.fr"));
        lRecords = takeRecords(oSpy, 1);
        QCOMPARE(namesOf(lRecords), QStringList{"lea.roux@exemple.fr"});
        qDeleteAll(lRecords);
    }

    void recordsOfAnAnswerAreKept()
    {
        // Every element with a text name and a whole-number identifier is a
        // recipient, whatever its top-level domain; deciding what may be
        // added is the recipients editor's business.
        m_oService.control("directory", {{"tags", QJsonObject{{"mixte", QJsonArray{"bob@example.company",
                                                                                      "x@y.solutions", "pas une adresse",
                                                                                      "ok@exemple.fr"}}}}});
        // The local service answers the tag with its four entries, which are all kept as they are.
        QSignalSpy oSpy(&m_oController, &VornController::addContacts);
        QVERIFY(!m_oController.lookUpContact("mixte"));
        VornEnlistmentContactList lRecords = takeRecords(oSpy);
        QCOMPARE(namesOf(lRecords),
                 (QStringList{"bob@example.company", "x@y.solutions", "pas une adresse", "ok@exemple.fr"}));
        qDeleteAll(lRecords);

        // Read as the service sends it, children included.
        forge("/printer/userfromgroup",
              json(R"({"status":0,"users":[{"username":"bob@example.company","id":201,"sources":"-2",)"
                   R"("children":[{"username":"eve@example.solutions","id":202}]},{"username":"sans id"}]})"));
        // The group lookup gets the forged answer. The entry without an "id" is dropped, and the
        // child stays under its parent instead of becoming a top-level record.
        QVERIFY(!m_oController.lookUpGroup(5));
        lRecords = takeRecords(oSpy, 1);
        QCOMPARE(namesOf(lRecords), QStringList{"bob@example.company"});
        QCOMPARE(lRecords.first()->m_nId, 201);
        QCOMPARE(namesOf(lRecords.first()->m_lChildren), QStringList{"eve@example.solutions"});
        qDeleteAll(lRecords);

        // A "users" value that is not an array still returns 0 and emits addContacts once, this
        // time with an empty list.
        forge("/printer/userfromtag", json(R"({"status":0,"users":"nobody"})"));
        QVERIFY(!m_oController.lookUpContact("x"));
        QCOMPARE(oSpy.count(), 3);
        QVERIFY(takeRecords(oSpy, 2).isEmpty());
    }

    // Blank text emits an empty contact list and no error, and sends no request at all.
    void emptyTextIsNeverLookedUp()
    {
        QSignalSpy oSpy(&m_oController, &VornController::addContacts);
        QSignalSpy oErrors(&m_oController, &VornController::addContactsError);
        m_oController.lookUpContact("  ");
        QCOMPARE(oSpy.count(), 1);
        QVERIFY(takeRecords(oSpy).isEmpty());
        QCOMPARE(oErrors.count(), 0);
        QVERIFY(lastRequest("/v1/printer/userfromtag").isEmpty());
    }

    // A refused look-up reports the service's text with the typed one (an
    // unknown tag is no refusal: it is answered with nobody).
    void failedTagCarriesTheText()
    {
        // Status 40 together with an "error" text counts as a refusal.
        forge("/printer/userfromtag",
              QJsonObject{{"status", 40},
                          {"error", QString::fromUtf8("Aucun destinataire ni tag ne correspond à « personne ».")}});
        QSignalSpy oSpy(&m_oController, &VornController::addContacts);
        QSignalSpy oErrors(&m_oController, &VornController::addContactsError);
        // A refused look-up returns 1 and emits only addContactsError. Its first argument is the
        // service's text and its second is the typed text.
        QCOMPARE(m_oController.lookUpContact("personne"), 1);
        QCOMPARE(oSpy.count(), 0);
        QCOMPARE(oErrors.count(), 1);
        QVERIFY(oErrors.at(0).at(0).toString().contains(QString::fromUtf8("« personne »")));
        QCOMPARE(oErrors.at(0).at(1).toString(), QString("personne"));
    }

    void groupLookUp()
    {
        QSignalSpy oSpy(&m_oController, &VornController::addContacts);
        // The group id goes out as text ("201"). The test expects 61 members, and only one of
        // them, the logged-in login, is flagged as owner.
        QCOMPARE(m_oController.lookUpGroup(201), 0);
        QCOMPARE(lastRequest("/v1/printer/userfromgroup").value("params").toObject().value("groupid").toString(),
                 QString("201"));
        VornEnlistmentContactList lRecords = takeRecords(oSpy);
        QCOMPARE(lRecords.size(), 61);
        int nOwners = 0;
        for (const VornEnlistmentContact* pRecord : lRecords) {
            if (pRecord->m_bOwner) {
                ++nOwners;
                QCOMPARE(pRecord->m_sUserName, QString(kLogin));
            }
        }
        QCOMPARE(nOwners, 1);
        qDeleteAll(lRecords);

        // A personal-only contact arrives private, and may be made public.
        QVERIFY(!m_oController.lookUpGroup(101));
        lRecords = takeRecords(oSpy, 1);
        bool bPrivateSeen = false;
        for (const VornEnlistmentContact* pRecord : lRecords)
            bPrivateSeen |= pRecord->m_bPrivate && pRecord->m_bPrivateSettable;
        QVERIFY(bPrivateSeen);
        qDeleteAll(lRecords);
    }

    void failedGroupCarriesNoText()
    {
        QSignalSpy oErrors(&m_oController, &VornController::addContactsError);
        // A negative id is not checked before sending; it goes to the service as "-7" and is
        // refused there.
        QCOMPARE(m_oController.lookUpGroup(-7), 1);
        QCOMPARE(lastRequest("/v1/printer/userfromgroup").value("params").toObject().value("groupid").toString(),
                 QString("-7"));
        QCOMPARE(oErrors.count(), 1);
        QVERIFY(!oErrors.at(0).at(0).toString().isEmpty());
        // The error text is not empty, but the second argument is empty because no text was typed.
        QCOMPARE(oErrors.at(0).at(1).toString(), QString());
    }

    // --- directory page -----------------------------------------------------------

    void directoryPage()
    {
        // nTotal starts at -5 so that the check below shows it was overwritten with the service's
        // total.
        QList<VornDirectoryEntry*> lEntries;
        int nTotal = -5;
        QString sError;
        // The query elements map to request params as follows: search (empty), source 7, group -1,
        // sort "identifier", and false, which gives direction "desc". The start is 50. The page
        // limit sent is also 50, which is why 50 of the 320 entries come back.
        const QList<QVariant> lQuery{QString(), 7, -1, QString("identifier"), false, 50};
        QCOMPARE(VornServices_DirectoryContacts::callService(m_oController.account(), lQuery, lEntries, nTotal, sError), 0);
        QVERIFY(sError.isEmpty());
        QCOMPARE(nTotal, 320);
        QCOMPARE(lEntries.size(), 50);
        const QJsonObject oParams = lastRequest("/v1/printer/directorycontacts").value("params").toObject();
        QCOMPARE(oParams.value("limit").toString(), QString("50"));
        QCOMPARE(oParams.value("direction").toString(), QString("desc"));
        QCOMPARE(oParams.value("start").toString(), QString("50"));
        QCOMPARE(oParams.value("source").toString(), QString("7"));
        QCOMPARE(oParams.value("group").toString(), QString("-1"));
        QCOMPARE(oParams.value("sort").toString(), QString("identifier"));
        // Descending order is checked case-insensitively, one pair of neighbours at a time.
        for (int i = 1; i < lEntries.size(); ++i)
            QVERIFY(lEntries.at(i - 1)->identifier.compare(lEntries.at(i)->identifier, Qt::CaseInsensitive) >= 0);
        for (const VornDirectoryEntry* pEntry : lEntries) {
            QVERIFY(!pEntry->selected);
            QVERIFY(pEntry->id >= 5000);
            QVERIFY(!pEntry->sources.isEmpty());
            // An entry counts as same company exactly when its sources include 4.
            QCOMPARE(pEntry->samecompany, pEntry->sources.contains(4));
        }
        qDeleteAll(lEntries);
        lEntries.clear();

        // A group and a search narrow the page; personal-only contacts say so.
        const QList<QVariant> lGroupQuery{QString("a"), 1, 101, QString("lastname"), true, 0};
        // This query searches "a" in source 1, group 101, sorted by last name ascending from 0.
        // Every entry returned must belong to group 101.
        QVERIFY(!VornServices_DirectoryContacts::callService(m_oController.account(), lGroupQuery, lEntries, nTotal, sError));
        QVERIFY(nTotal > 0 && nTotal < 100);
        for (const VornDirectoryEntry* pEntry : lEntries)
            QVERIFY(pEntry->groups.contains(101));
        qDeleteAll(lEntries);
    }

    void directoryPageAnswers()
    {
        // Trace of the forged page. 42 is not text and "7" has no text Identifier, so both are
        // dropped, as is the non-object. " 12abc" reads as 12, "3,7" as [3,7] and "-1" as [-1],
        // which makes that entry personal-only. "x" reads as 0, "" as [0] and ",2" as [0,2], so
        // each empty piece becomes 0.
        forge("/printer/directorycontacts", json(R"({"status":0,"data":[
            {"EnlistmentUserID":42,"Identifier":"skipped@x.fr"},
            {"EnlistmentUserID":"7","Identifier":5},
            {"EnlistmentUserID":" 12abc","Identifier":"a@x.fr","FirstName":"Zoé","LastName":"Été",
             "Groups":"3,7","Sources":"-1","sameteam":true,"samecompany":"yes"},
            "not an object",
            {"EnlistmentUserID":"x","Identifier":"b@x.fr","Groups":"","Sources":",2"}]})"));
        QList<VornDirectoryEntry*> lEntries;
        int nTotal = 99;
        QString sError;
        QCOMPARE(VornServices_DirectoryContacts::callService(m_oController.account(), {QString(), 7, -1, "lastname", true, 0},
                                                             lEntries, nTotal, sError),
                 0);
        QCOMPARE(nTotal, 99); // no "total": left alone
        // Two of the five forged elements survive: the third and the fifth.
        QCOMPARE(lEntries.size(), 2);
        const VornDirectoryEntry* pFirst = lEntries.at(0);
        QCOMPARE(pFirst->id, 12);
        QCOMPARE(pFirst->identifier, QString("a@x.fr"));
        QCOMPARE(pFirst->firstname, QString::fromUtf8("Zoé"));
        QCOMPARE(pFirst->lastname, QString::fromUtf8("Été"));
        QCOMPARE(pFirst->groups, (QList<int>{3, 7}));
        QCOMPARE(pFirst->sources, QList<int>{-1});
        QVERIFY(pFirst->isPersonalOnly());
        // A JSON true both sets sameteam and marks the team as known.
        QVERIFY(pFirst->sameteam && pFirst->teamKnown);
        // "yes" is no answer: the company stays unknown.
        QVERIFY(!pFirst->samecompany && !pFirst->companyKnown);
        const VornDirectoryEntry* pSecond = lEntries.at(1);
        QCOMPARE(pSecond->id, 0);
        QCOMPARE(pSecond->groups, QList<int>{0});
        QCOMPARE(pSecond->sources, (QList<int>{0, 2}));
        QVERIFY(!pSecond->isPersonalOnly());
        QVERIFY(!pSecond->teamKnown && !pSecond->companyKnown);
        qDeleteAll(lEntries);
    }

    void failedPageKeepsTheCallersValues()
    {
        // Failing the page with status 500 must return 1, fill sError, and leave nTotal and the
        // list as the caller passed them.
        m_oService.control("fail", {{"path", "/v1/printer/directorycontacts"}, {"status", 500}});
        QList<VornDirectoryEntry*> lEntries;
        int nTotal = 120;
        QString sError;
        QCOMPARE(VornServices_DirectoryContacts::callService(m_oController.account(), {QString(), 7, -1, "lastname", true, 0},
                                                             lEntries, nTotal, sError),
                 1);
        QVERIFY(!sError.isEmpty());
        QCOMPARE(nTotal, 120);
        QVERIFY(lEntries.isEmpty());
    }

    // --- directories ----------------------------------------------------------------

    void directories()
    {
        VornDirectories mDirectories;
        QString sError;
        // Directories come back keyed by number: 1 has an empty name, 2 is the team ("Ventes") and
        // 4 is the company.
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), mDirectories, sError), 0);
        QCOMPARE(mDirectories.keys(), (QList<int>{1, 2, 4}));
        QCOMPARE(mDirectories.value(2).first, QString("Ventes"));
        QVERIFY(mDirectories.value(1).first.isEmpty());
        // The team's members group takes the company's label for it, and the
        // company no longer lists the team.
        QCOMPARE(mDirectories.value(2).second.first()->value, 201);
        QCOMPARE(mDirectories.value(2).second.first()->label, QString("_Ventes"));
        QStringList lCompany;
        for (const VornDirectoryGroup* pGroup : mDirectories.value(4).second)
            lCompany.append(pGroup->label);
        // The remaining company groups keep the service's order, and each carries its description.
        QCOMPARE(lCompany, (QStringList{"Direction", QString::fromUtf8("Comptabilité"), "_Support"}));
        QCOMPARE(mDirectories.value(4).second.first()->description, QString::fromUtf8("Comité de direction"));
        deleteDirectoryGroups(mDirectories);

        // With only 1 and 4 visible there is no team, so the company keeps all four of its groups.
        m_oService.control("directory", {{"visible", QJsonArray{1, 4}}});
        QVERIFY(!VornServices_Directories::callService(m_oController.account(), mDirectories, sError));
        QCOMPARE(mDirectories.keys(), (QList<int>{1, 4}));
        QCOMPARE(mDirectories.value(4).second.size(), 4); // no team: "_Ventes" stays
        deleteDirectoryGroups(mDirectories);
    }

    void directoriesAnswers()
    {
        // Trace: "team" maps to 2 and "company" to 4, while "other" is ignored. The team's empty
        // label takes "_Sales", the company label made of "_" and the team's name, and that group
        // leaves the company. The " " label is kept. In the company, entries without a
        // whole-number value and non-objects are dropped, which leaves only 10.
        forge("/printer/directories", json(R"({"status":0,"directories":{
            "team":{"name":"Sales","groups":[{"value":5,"label":""},{"value":6,"label":" "}]},
            "company":{"groups":[{"value":9,"label":"_Sales"},{"value":10,"label":"HR","description":"RH"},
                                 {"label":"no value"},{"value":"11"},"x"]},
            "other":{"groups":[{"value":1}]}}})"));
        VornDirectories mDirectories;
        QString sError;
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), mDirectories, sError), 0);
        QCOMPARE(mDirectories.keys(), (QList<int>{2, 4}));
        QCOMPARE(mDirectories.value(2).second.size(), 2);
        QCOMPARE(mDirectories.value(2).second.at(0)->label, QString("_Sales"));
        QCOMPARE(mDirectories.value(2).second.at(1)->label, QString(" "));
        QCOMPARE(mDirectories.value(4).second.size(), 1);
        QCOMPARE(mDirectories.value(4).second.at(0)->value, 10);
        QCOMPARE(mDirectories.value(4).second.at(0)->description, QString("RH"));
        deleteDirectoryGroups(mDirectories);

        // An array instead of an object for "directories" returns 1 with ERROR_MISSING_DATA and
        // leaves the map empty.
        forge("/printer/directories", json(R"({"status":0,"directories":[]})"));
        QCOMPARE(VornServices_Directories::callService(m_oController.account(), mDirectories, sError), 1);
        QCOMPARE(sError, KSWebServiceUtilities::ERROR_MISSING_DATA);
        QVERIFY(mDirectories.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDirectoryCalls)
#include "tst_directorycalls.moc"
