// What a MANAGE window knew of a document (the parameters it declared last)
// set against what the service answers of it now: the same options written
// in the answer's own forms, addresses in other capitals included, are no
// change; each real change is told in the user's words, once.
#include "protection/vorndocumentstate.h"
#include "webservice/ksjsonanswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace kestrane;

namespace {

// A declaration's parameters, as MANAGE sends them.
QMap<QString, QString> declared(const QJsonObject& a_oChanges = {})
{
    // Every value is text, as in a declaration: booleans as "true"/"false", the tags, the period
    // and the recipients tree as JSON written into a string; the owner (id 7) carries a (id 8, no
    // right to add) and b (id 9, may add, acknowledged), both with parentid 7.
    QMap<QString, QString> mParams{
        {"securitymode", "0"},
        {"contentname", "c0ffee"},
        {"title", "Budget 2027"},
        {"description", ""},
        {"version", "1.0"},
        {"tags", "[\"budget\"]"},
        {"downloadable", "true"},
        {"printable", "false"},
        {"trackdata", "false"},
        {"forbidreading", "false"},
        {"period", "[\"1700000000\", \"1800000000\"]"},
        {"hmac", "aG1hYw=="},
        {"mailnote", "Bonjour"},
        {"users", "[{\"username\" : \"owner@x.test\", \"id\" : 7, \"canaddrights\" : true, \"children\" : "
                  "[{\"username\" : \"a@x.test\", \"id\" : 8, \"canaddrights\" : false, \"children\" : [], "
                  "\"inactive\" : 0, \"aeskey\" : \"QQ==\", \"hmackey\" : \"Qg==\", \"private\" : false, "
                  "\"securitymode\" : 0, \"acknowledge\": false, \"parentid\" : 7}, "
                  "{\"username\" : \"b@x.test\", \"id\" : 9, \"canaddrights\" : true, \"children\" : [], "
                  "\"inactive\" : 0, \"aeskey\" : \"QQ==\", \"hmackey\" : \"Qg==\", \"private\" : false, "
                  "\"securitymode\" : 0, \"acknowledge\": true, \"parentid\" : 7}], "
                  "\"inactive\" : 0, \"aeskey\" : \"QQ==\", \"hmackey\" : \"Qg==\", \"private\" : false, "
                  "\"securitymode\" : 0, \"acknowledge\": false}]"}};
    // QMap::insert replaces the default for a key already present; QJsonValue::toString gives an
    // empty string for anything that is not a JSON string, so a change must be passed as a string
    // to keep its value.
    for (auto it = a_oChanges.begin(); it != a_oChanges.end(); ++it)
        mParams.insert(it.key(), it.value().toString());
    return mParams;
}

// The service's answer for those options, in its own forms: rights as
// booleans, the period as integers, the recipients without their keys and
// with members of their own.
QJsonObject answered()
{
    // Apart from the forms, the answer has members a declaration lacks (status, company,
    // companyid, the document's keys), gives "inactive" as false where the declaration has 0, a
    // null "children" for a, no "children" at all for b, and a "sources" member; the first row
    // expects none of this to count as a change.
    return QJsonDocument::fromJson(R"({"status": 0, "company": "X", "companyid": 4, "title": "Budget 2027",
        "description": "", "version": "1.0", "tags": ["budget"], "downloadable": true, "printable": false,
        "trackdata": false, "forbidreading": false, "securitymode": 0, "period": [1700000000, 1800000000],
        "aeskey": "QQ==", "hmackey": "Qg==", "hmac": "aG1hYw==",
        "users": [{"username": "owner@x.test", "id": 7, "canaddrights": true, "inactive": false,
                   "children": [{"username": "a@x.test", "id": 8, "canaddrights": false, "sources": "-2",
                                 "children": null, "acknowledge": false},
                                {"username": "b@x.test", "id": 9, "canaddrights": true, "acknowledge": true}]}]})")
        .object();
}

// Goes through JSON text so that fromAnswer receives a rapidjson document produced by
// KSJsonAnswer::parse, not the Qt object the rows are built as.
VornDocumentState stateOf(const QJsonObject& a_oAnswer)
{
    rapidjson::Document oAnswer;
    KSJsonAnswer::parse(QString::fromUtf8(QJsonDocument(a_oAnswer).toJson()), oAnswer);
    return VornDocumentState::fromAnswer(oAnswer);
}

// QJsonValue::toArray yields an empty array when "users" is missing or is not an array.
QJsonArray users(const QJsonObject& a_oAnswer)
{
    return a_oAnswer.value("users").toArray();
}

} // namespace

class TestDocumentState : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the answer now and the exact sentences changesTo must return; QCOMPARE on a
    // QStringList also checks their order.
    void changesSinceTheWindowsUpdate_data()
    {
        QTest::addColumn<QJsonObject>("now");
        QTest::addColumn<QStringList>("changes");

        // The known state had printable true and title "Ancien titre" before takeDeclared, yet
        // this row expects no change: the declared values (printable false, "Budget 2027") must
        // replace what the first read held.
        QTest::newRow("the same, in the answer's forms") << answered() << QStringList();
        // A member missing from the answer is taken as unknown, not as emptied: dropping title,
        // tags, period, hmac and users still gives no change.
        QJsonObject oNow = answered();
        for (const char* sName : {"title", "tags", "period", "hmac", "users"})
            oNow.remove(sName);
        QTest::newRow("members the answer leaves out") << oNow << QStringList();
        // The recipients editor takes an address whatever its capitals.
        oNow = answered();
        QByteArray oUsers = QJsonDocument(users(oNow)).toJson();
        oNow.insert("users", QJsonDocument::fromJson(oUsers.replace("@x.test", "@X.Test").replace("a@", "A@")).array());
        QTest::newRow("addresses in other capitals") << oNow << QStringList();

        // QJsonArray and QJsonObject are values, so the owner is edited as a copy and both the
        // array and the answer are written back; the owner is the first element of "users".
        const auto withRecipients = [](const QJsonArray& a_oChildren) {
            QJsonObject oNow = answered();
            QJsonArray oUsers = users(oNow);
            QJsonObject oOwner = oUsers.at(0).toObject();
            oOwner.insert("children", a_oChildren);
            oUsers.replace(0, oOwner);
            oNow.insert("users", oUsers);
            return oNow;
        };
        const QJsonArray oChildren = users(answered()).at(0).toObject().value("children").toArray();
        QJsonObject oA = oChildren.at(0).toObject();
        QJsonObject oB = oChildren.at(1).toObject();
        // Only a's canaddrights flips, so one sentence names a alone, between the isolates U+2068
        // and U+2069.
        QJsonObject oRights = oA;
        oRights.insert("canaddrights", true);
        QTest::newRow("a recipient's right to add others")
            << withRecipients({oRights, oB}) << QStringList{QString::fromUtf8("Destinataires dont les droits ont "
                                                                                "changé : \u2068a@x.test\u2069")};
        // An acknowledgement flag counts as a rights change too.
        QJsonObject oAcknowledge = oB;
        oAcknowledge.insert("acknowledge", false);
        QTest::newRow("a recipient's acknowledgement")
            << withRecipients({oA, oAcknowledge})
            << QStringList{QString::fromUtf8("Destinataires dont les droits ont changé : \u2068b@x.test\u2069")};
        // a moved from the owner to b: a is named as changed, and b, whose own fields are
        // untouched, is not.
        QJsonObject oSharer = oB;
        oSharer.insert("children", QJsonArray{oA});
        QTest::newRow("a recipient now under another")
            << withRecipients({oSharer})
            << QStringList{QString::fromUtf8("Destinataires dont les droits ont changé : \u2068a@x.test\u2069")};
        // a plus twelve new recipients n0 to n11, with b gone: lAdded keeps only n0 to n9, so the
        // expected list names ten and ends in ", …", and b is reported removed.
        QJsonArray oMany{oA};
        QStringList lAdded;
        for (int i = 0; i < 12; ++i) {
            const QString sName = QStringLiteral("n%1@x.test").arg(i);
            oMany.append(QJsonObject{{"username", sName}, {"id", 100 + i}});
            if (i < 10)
                lAdded << QStringLiteral("\u2068%1\u2069").arg(sName);
        }
        QTest::newRow("recipients added and removed")
            << withRecipients(oMany)
            << QStringList{QString::fromUtf8("Destinataires ajoutés : ") + lAdded.join(", ")
                               + QString::fromUtf8(", …"),
                           QString::fromUtf8("Destinataires retirés : \u2068b@x.test\u2069")};

        // Four rights flipped give four sentences in this order: printing, download, reading,
        // tracking.
        oNow = answered();
        oNow.insert("printable", true);
        oNow.insert("downloadable", false);
        oNow.insert("forbidreading", true);
        oNow.insert("trackdata", true);
        QTest::newRow("the rights") << oNow
                                    << QStringList{QString::fromUtf8("L'impression est maintenant autorisée."),
                                                   QString::fromUtf8("Le téléchargement est maintenant interdit."),
                                                   QString::fromUtf8("La lecture du document est maintenant "
                                                                     "interdite."),
                                                   QString::fromUtf8("Le suivi des consultations est maintenant "
                                                                     "activé.")};
        // The expected order (keywords, protection, title, description) differs from the insertion
        // order; an empty tag list reads "aucun", the new title is quoted, the new description is
        // not.
        oNow = answered();
        oNow.insert("securitymode", 2);
        oNow.insert("title", "Budget 2028");
        oNow.insert("description", "Révisé");
        oNow.insert("tags", QJsonArray());
        QTest::newRow("protection, keywords, title, description")
            << oNow
            << QStringList{QString::fromUtf8("Mots-clés : aucun"),
                           QString::fromUtf8("La protection des destinataires sans compte a changé."),
                           QString::fromUtf8("Titre : \u2068Budget 2028\u2069"),
                           QString::fromUtf8("La description a changé.")};
        // A new hmac and a new version together give a single sentence, not one for each member.
        oNow = answered();
        oNow.insert("hmac", "bm91dmVhdQ==");
        oNow.insert("version", "2.0");
        QTest::newRow("new content") << oNow
                                     << QStringList{QString::fromUtf8("Une nouvelle version du document a été "
                                                                      "envoyée.")};
    }

    // The window knew the service's options from its start's read, then
    // declared over them: set against what the service answers now.
    void changesSinceTheWindowsUpdate()
    {
        QFETCH(QJsonObject, now);
        QFETCH(QStringList, changes);
        QJsonObject oBefore = answered();
        oBefore.insert("printable", true);
        oBefore.insert("title", "Ancien titre");
        // The window's knowledge: the first read's answer (printable true, old title), then the
        // declared parameters laid over it.
        VornDocumentState oKnown = stateOf(oBefore);
        oKnown.takeDeclared(VornDocumentState::fromDeclaration(declared()));
        const VornDocumentState oNow = stateOf(now);
        QCOMPARE(oKnown.changesTo(oNow), changes);
        // sameAs must agree with changesTo: true exactly when no sentence is produced.
        QCOMPARE(oKnown.sameAs(oNow), changes.isEmpty());
    }
};

QTEST_MAIN(TestDocumentState)
#include "tst_documentstate.moc"
