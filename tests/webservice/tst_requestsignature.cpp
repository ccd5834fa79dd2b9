// The request signature's canonical text, signing, and the check of the
// service's signed answers, against answers the local service really signs.
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrequestsignature.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QtTest>

#include <cryptopp/osrng.h>
#include <cryptopp/queue.h>

using namespace kestrane;

using StringMap = QMap<QString, QString>;
// QTest columns and QFETCH move their values through QVariant, so the map type has to be
// registered as a metatype; the alias keeps the comma of QMap<QString, QString> out of the macro's
// argument list.
Q_DECLARE_METATYPE(StringMap)

namespace {

// Reads a DER-encoded RSA public key into a_oKey through a Crypto++ ByteQueue. BERDecode throws
// when the bytes are not such a key; the catch turns that into false, so initTestCase can QVERIFY
// the outcome instead of stopping on an exception.
bool loadPublicKey(const QByteArray& a_oDer, CryptoPP::RSAFunction& a_oKey)
{
    try {
        CryptoPP::ByteQueue oQueue;
        oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(a_oDer.constData()), a_oDer.size());
        a_oKey.BERDecode(oQueue);
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

// Headers shared by most canonicalText rows. Their names sort in among the parameter names, so
// each expected text interleaves both kinds, and the session header always appears as session=S1.
const StringMap kHeaders{{"appname", "VornFiles Printer"}, {"appversion", "2.2.9"}, {"platform", "Linux"},
                         {"session", "S1"}};

} // namespace

class TestRequestSignature : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    CryptoPP::RSAFunction m_oServiceKey;
    QString m_sAnswer; // a signed answer whose signature holds a "/"

private slots:
    // Must leave the service running, its key loaded and m_sAnswer filled before answerCheck_data
    // runs, because that builds every one of its rows from this single signed answer.
    void initTestCase()
    {
        QVERIFY(m_oService.start());
        rapidjson::Document oKeyAnswer;
        QVERIFY(KSJsonAnswer::parse(QString::fromUtf8(vorntest::httpGet(m_oService.baseUrl() + "/v1/publickey")), oKeyAnswer));
        // The key answer holds the key as base64 DER under "publickey"; it is turned back into
        // bytes before decoding.
        QVERIFY(loadPublicKey(QByteArray::fromBase64(KSJsonAnswer::string(oKeyAnswer, "publickey").toLatin1()),
                              m_oServiceKey));
        // Nearly every signature holds a "/"; ask until one does.
        for (int nTry = 0; nTry < 20 && !m_sAnswer.contains("\\/"); ++nTry)
            m_sAnswer = QString::fromUtf8(vorntest::httpGet(m_oService.baseUrl() + "/v1/account/vornpass/authorizedCA"));
        // If twenty answers in a row lack an escaped slash, the whole test case ends here instead
        // of letting answerCheck run on an answer without that form.
        QVERIFY(m_sAnswer.contains("\\/"));
    }

    // Each row gives parameters, headers, nonce and sign string with the exact text canonicalText
    // must return. Read together, the rows show parameters and headers merged into one list sorted
    // by name without regard to case, each pair written name=value and joined with "&"; a
    // non-empty nonce joins the list as nonce=value, and a non-empty sign string comes first.
    void canonicalText_data()
    {
        QTest::addColumn<StringMap>("params");
        QTest::addColumn<StringMap>("headers");
        QTest::addColumn<QString>("nonce");
        QTest::addColumn<QString>("signString");
        QTest::addColumn<QString>("text");

        QTest::newRow("parameters among the headers")
            << StringMap{{"contentname", "C 1"}, {"retrievekey", "false"}} << kHeaders << "N0" << ""
            << "appname=VornFiles Printer&appversion=2.2.9&contentname=C 1&nonce=N0&platform=Linux&"
               "retrievekey=false&session=S1";
        // Case-blind order gives alpha, appname, appversion, Beta, nonce, platform, session, Zone;
        // a plain code-point sort would put Beta and Zone ahead of every lower-case name.
        QTest::newRow("capitals sort as lower case")
            << StringMap{{"Zone", "z"}, {"Beta", "b"}, {"alpha", "a"}} << kHeaders << "N" << ""
            << "alpha=a&appname=VornFiles Printer&appversion=2.2.9&Beta=b&nonce=N&platform=Linux&session=S1&Zone=z";
        // With an empty nonce no nonce pair appears. The sign string goes in upper-cased,
        // "c3a9/ab12" becoming "C3A9/AB12" with its slash kept, ahead of the sorted pairs.
        QTest::newRow("sign string first, upper-cased")
            << StringMap{{"passwordDigest", "ab"}} << kHeaders << "" << "c3a9/ab12"
            << "C3A9/AB12&appname=VornFiles Printer&appversion=2.2.9&passwordDigest=ab&platform=Linux&session=S1";
        QTest::newRow("empty sign string adds nothing")
            << StringMap{{"k", "v"}} << kHeaders << "N" << ""
            << "appname=VornFiles Printer&appversion=2.2.9&k=v&nonce=N&platform=Linux&session=S1";
        // Without a session header the text still holds "session=" with an empty value at its
        // sorted place, so a session pair is always part of what gets signed.
        QTest::newRow("no nonce, no session header")
            << StringMap{{"k", "v"}}
            << StringMap{{"appname", "VornFiles Printer"}, {"appversion", "2.2.9"}, {"platform", "Linux"}} << ""
            << "" << "appname=VornFiles Printer&appversion=2.2.9&k=v&platform=Linux&session=";
        // Nothing is percent-encoded or escaped: "&", "=" and non-ASCII characters stay raw in
        // both the nonce and the values.
        QTest::newRow("raw values: &, = and accents stay as they are")
            << StringMap{{"note", QString::fromUtf8("a&b=c é ü €")}, {"user", "x@y.z"}} << kHeaders << "n&=" << ""
            << QString::fromUtf8("appname=VornFiles Printer&appversion=2.2.9&nonce=n&=&note=a&b=c é ü €&"
                                 "platform=Linux&session=S1&user=x@y.z");
        QTest::newRow("no parameters at all")
            << StringMap{} << kHeaders << "N" << ""
            << "appname=VornFiles Printer&appversion=2.2.9&nonce=N&platform=Linux&session=S1";
    }

    // canonicalText returns UTF-8 bytes, which are decoded again before they are compared with the
    // row's expected text.
    void canonicalText()
    {
        QFETCH(StringMap, params);
        QFETCH(StringMap, headers);
        QFETCH(QString, nonce);
        QFETCH(QString, signString);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(KSRequestSignature::canonicalText(params, headers, nonce, signString)), text);
    }

    // A default-constructed InvertibleRSAFunction holds no key, so sign must fail and leave its
    // output string untouched. Once a 2048-bit key has been generated, the signature is checked
    // for its size, for being a single line of base64, and for verifying only over the text it
    // signed.
    void signsAndRefusesAnUnloadedKey()
    {
        CryptoPP::AutoSeededRandomPool oRandom;
        CryptoPP::InvertibleRSAFunction oKey;
        QString sSignature = "untouched";
        QVERIFY(!KSRequestSignature::sign(oKey, "text", sSignature));
        QCOMPARE(sSignature, QString("untouched"));

        oKey.Initialize(oRandom, 2048);
        QVERIFY(KSRequestSignature::sign(oKey, "text", sSignature));
        const QByteArray oSignature = QByteArray::fromBase64(sSignature.toLatin1());
        // The signature is as long as the modulus: 2048 bits / 8 = 256 bytes.
        QCOMPARE(oSignature.size(), 256);
        QVERIFY(!sSignature.contains('\n'));
        const CryptoPP::RSAFunction oPublic(oKey);
        QVERIFY(KSRequestSignature::verify(oPublic, "text", oSignature));
        // Changing a single letter, "t" to "T", is enough for verify to refuse.
        QVERIFY(!KSRequestSignature::verify(oPublic, "texT", oSignature));
        // Randomised salt: two signatures of one text differ.
        QString sSecond;
        QVERIFY(KSRequestSignature::sign(oKey, "text", sSecond));
        QVERIFY(sSecond != sSignature);
        // A default-constructed public key has no modulus, and verify returns false with it.
        QVERIFY(!KSRequestSignature::verify(CryptoPP::RSAFunction(), "text", oSignature));
    }

    // Every row starts from the one real signed answer. In the raw text, each "/" of the signature
    // is written "\/", so sEscaped is the form to search for in the text, while sSignature is the
    // parsed value; the two differ only when the signature holds a slash.
    void answerCheck_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("valid");

        const QString sSigned = m_sAnswer;
        rapidjson::Document oDocument;
        KSJsonAnswer::parse(sSigned, oDocument);
        const QString sSignature = KSJsonAnswer::string(oDocument, "signature");
        QString sEscaped = sSignature;
        sEscaped.replace("/", "\\/");

        QTest::newRow("as the service signed it") << sSigned << true;
        QString sChanged = sSigned;
        // Changing status 0 to 1 keeps the JSON valid and parseable, so only the signature check
        // can catch the change.
        sChanged.replace("\"status\":0", "\"status\":1");
        QTest::newRow("one changed byte") << sChanged << false;
        // Only a signature holding a "/" has an escaped form to take away
        // (about one signature in 200 holds none).
        if (sEscaped != sSignature) {
            QString sUnescaped = sSigned;
            // The parsed document is the same with or without the escape, so refusing this row
            // shows that the check works on the exact bytes the service sent.
            sUnescaped.replace(sEscaped, sSignature);
            QTest::newRow("signature without the \\/ escaping") << sUnescaped << false;
        }
        QString sShort = sSigned;
        // Cut before escaping, so that the cut never splits an escaped "/".
        QString sCut = sSignature.left(sSignature.size() - 4);
        sCut.replace("/", "\\/");
        sShort.replace(sEscaped, sCut);
        QTest::newRow("signature cut short") << sShort << false;
        QString sLong = sSigned;
        sLong.replace(sEscaped, sEscaped + "AAAA");
        QTest::newRow("signature too long") << sLong << false;
        QString sCopied = sSigned;
        // The real signature text also appears as the new member "x". Adding the member changes
        // the signed bytes, so finding the signature text elsewhere in the answer must not count.
        sCopied.replace("\"status\":0", "\"status\":0,\"x\":\"" + sEscaped + "\"");
        QTest::newRow("signature text copied into another member") << sCopied << false;
        // An array or a bare string holding the signature text still parses but is refused,
        // because only an object carries a "signature" member.
        QTest::newRow("array") << "[{\"signature\":\"" + sEscaped + "\"}]" << false;
        QTest::newRow("bare string") << "\"" + sEscaped + "\"" << false;
        QTest::newRow("no signature") << "{\"status\":0}" << false;
        QTest::newRow("signature not a string") << "{\"status\":0,\"signature\":12}" << false;
        QTest::newRow("empty signature") << "{\"status\":0,\"signature\":\"\"}" << false;
    }

    // Every row must parse, so any false comes from checkAnswer itself. checkAnswer receives both
    // the parsed document and the raw text the signature covers.
    void answerCheck()
    {
        QFETCH(QString, answer);
        QFETCH(bool, valid);
        rapidjson::Document oDocument;
        QVERIFY(KSJsonAnswer::parse(answer, oDocument));
        QCOMPARE(KSRequestSignature::checkAnswer(oDocument, answer, m_oServiceKey), valid);
    }

    void answersAreReadAsUtf8()
    {
        rapidjson::Document oDocument;
        QVERIFY(KSJsonAnswer::parse(QString::fromUtf8("{\"t\":\"Imprimé € 中\",\"e\":\"\\u00e9\",\"n\":3}"),
                                    oDocument));
        QCOMPARE(KSJsonAnswer::string(oDocument, "t"), QString::fromUtf8("Imprimé € 中"));
        QCOMPARE(KSJsonAnswer::string(oDocument, "e"), QString::fromUtf8("é"));
        QCOMPARE(KSJsonAnswer::string(oDocument, "n"), QString());
        QCOMPARE(KSJsonAnswer::integer(oDocument, "n", -1), 3);
        QCOMPARE(KSJsonAnswer::integer(oDocument, "t", -1), -1);
        // A truncated object fails to parse, while a top-level array parses; hasInt on that array
        // then reports the member as absent.
        QVERIFY(!KSJsonAnswer::parse("{\"a\":", oDocument));
        QVERIFY(KSJsonAnswer::parse("[1]", oDocument));
        QVERIFY(!KSJsonAnswer::hasInt(oDocument, "status"));
    }
};

QTEST_GUILESS_MAIN(TestRequestSignature)
#include "tst_requestsignature.moc"
