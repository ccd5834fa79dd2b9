/*
 * Tests the printer configuration store and its server-configuration loader by reading what it
 * writes from outside the program. Local values are read back raw through QSettings and deciphered
 * by a separate Python AES-GCM process, using the key that secret-tool fetches from the Secret
 * Service, so the stored format is checked against an implementation that shares no code with the
 * program. Table-driven slots run the typed getters over local, service and default sources, and
 * run the JSON loader over member kinds, groups, derived sizes, filters and profiles. cleanup
 * clears the settings after each slot, so every slot starts empty. Scenarios that need a different
 * keyring state run in their own process: main recognises "--child" and a scenario name, and
 * dispatches to childScenario.
 */
#include "core/vornsettingsfile.h"
#include "core/vornprinterconfiguration.h"

#include "common/testsupport.h"

#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <rapidjson/document.h>

#include <cstring>

using namespace kestrane;
using Config = VornPrinterConfiguration;

namespace {

// The settings key as the Secret Service holds it, read with secret-tool.
QByteArray keyringItem()
{
    // Output is returned as the tool printed it, trailing line feed included. If the lookup fails
    // or times out after 20 seconds, whatever output there is comes back, possibly empty.
    QProcess oTool;
    oTool.start("secret-tool", {"lookup", "service", "VornFilesPrinter", "account", "VornFiles"});
    oTool.waitForFinished(20000);
    return oTool.readAllStandardOutput();
}

// Deciphers a stored value with Python's cryptography package: an implementation
// that shares nothing with the program's.
QByteArray decipherIndependently(const QByteArray& a_oKeyText, const QByteArray& a_oStored)
{
    // The stored text is Base64 of a 12-byte IV, then 16 bytes passed as associated data, then the
    // sealed text with its GCM tag. AESGCM.decrypt raises on any tag or key mismatch, which makes
    // Python exit non-zero.
    static const char* const s_sScript =
        "import sys, base64\n"
        "from cryptography.hazmat.primitives.ciphers.aead import AESGCM\n"
        "key = base64.b64decode(sys.argv[1])\n"
        "raw = base64.b64decode(sys.stdin.read())\n"
        "iv, aad, sealed = raw[:12], raw[12:28], raw[28:]\n"
        "sys.stdout.buffer.write(AESGCM(key).decrypt(iv, sealed, aad))\n";
    QProcess oPython;
    // trimmed drops the line feed that secret-tool appends, so only the Base64 key reaches the
    // script as its argument.
    oPython.start(VORN_PYTHON, {"-c", s_sScript, QString::fromLatin1(a_oKeyText.trimmed())});
    oPython.waitForStarted();
    oPython.write(a_oStored);
    // Closing the write channel gives the script end of input; without it sys.stdin.read() would
    // block until the 20-second timeout.
    oPython.closeWriteChannel();
    oPython.waitForFinished(20000);
    // On failure a marker text comes back instead of empty bytes, so a failed decipher can never
    // match an expected empty value.
    return oPython.exitCode() == 0 ? oPython.readAllStandardOutput() : QByteArray("<python failed>");
}

// Reads the entry exactly as stored, with no cipher applied. Stored text is Base64, so Latin-1
// loses nothing.
QByteArray rawStored(const QString& a_sKey)
{
    return QSettings().value(a_sKey).toString().toLatin1();
}

// A stored text that is well formed but sealed under some other key.
const char* const kForeignStored =
    "AAECAwQFBgcICQoLAAECAwQFBgcICQoLDA0ODwABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhs=\n";

// JSON written with single quotes, easier to read in a test table.
QByteArray json(const char* a_sText)
{
    // Every single quote becomes a double quote, so a table text cannot contain a literal
    // apostrophe.
    return QByteArray(a_sText).replace('\'', '"');
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }
    // Runs after each test function, so one slot's entries never reach the next.
    void cleanup() { vorntest::clearSettings(); }

    void storedFormDeciphersIndependently()
    {
        Config::setValue("Login", QString::fromUtf8("rené@exemple.fr"));
        const QByteArray oKeyText = keyringItem();
        // AESGCM accepts only 16, 24 or 32-byte keys, so with 44 characters the decipher below
        // succeeds only if the key decodes to 32 bytes.
        QCOMPARE(oKeyText.size(), 45); // 44 Base64 characters and a line feed
        QVERIFY(oKeyText.endsWith('\n'));

        const QByteArray oStored = rawStored("Login");
        QVERIFY(oStored.endsWith('\n'));
        // The empty piece after the final line feed is checked too and passes trivially.
        for (const QByteArray& oLine : oStored.split('\n'))
            QVERIFY(oLine.size() <= 72);
        // Comparing as UTF-8 text checks that the non-ASCII character was sealed as its UTF-8
        // bytes.
        QCOMPARE(QString::fromUtf8(decipherIndependently(oKeyText, oStored)), QString::fromUtf8("rené@exemple.fr"));

        // A long value spans several 72-character lines.
        Config::setValue("Long", QString(200, 'x'));
        // Traced: 12 IV + 16 associated bytes + 200 sealed bytes + 16 tag bytes = 244 bytes,
        // Base64 gives 328 characters, split into four 72-character lines and one of 40.
        const QByteArray oLong = rawStored("Long");
        QVERIFY(oLong.count('\n') > 1);
        QCOMPARE(oLong.split('\n').first().size(), 72);
        QCOMPARE(decipherIndependently(oKeyText, oLong), QByteArray(200, 'x'));

        Config::setValue("Flag", true);
        Config::setValue("Count", -42);
        // Booleans and integers are sealed as their text, "true" and "-42", not as binary.
        QCOMPARE(decipherIndependently(oKeyText, rawStored("Flag")), QByteArray("true"));
        QCOMPARE(decipherIndependently(oKeyText, rawStored("Count")), QByteArray("-42"));
        Config::setValueSecure("Password", "s3cr\xc3\xa9t");
        // setValueSecure takes raw bytes, and the sealed plaintext must be exactly those bytes.
        QCOMPARE(decipherIndependently(oKeyText, rawStored("Password")), QByteArray("s3cr\xc3\xa9t"));
    }

    void sameValueStoredDifferently()
    {
        Config::setValue("Login", QString("alice"));
        const QByteArray oFirst = rawStored("Login");
        Config::setValue("Login", QString("alice"));
        // Two writes of the same value must give different stored texts, so equal values cannot be
        // spotted from storage, while both still read back as the value.
        QVERIFY(rawStored("Login") != oFirst);
        QCOMPARE(Config().valueS("Login", "", Config::Local), QString("alice"));
    }

    void serverUrlIsPlain()
    {
        Config::setValue(Config::KEY_BASE_URL, QString("https://api.example.test"));
        // Written as text, the base URL lands under "ServerURL" with no cipher at all.
        QCOMPARE(QSettings().value("ServerURL").toString(), QString("https://api.example.test"));
        QCOMPARE(Config().valueS("ServerURL", "d", Config::Local), QString("https://api.example.test"));
        // Only the text writer keeps it plain.
        Config::setValue(Config::KEY_BASE_URL, 5);
        // Written as an integer under the same key, the stored text is no longer the bare "5", yet
        // valueI still reads 5, so the reader accepts the entry in either form.
        QVERIFY(QSettings().value("ServerURL").toString() != QString("5"));
        QCOMPARE(Config().valueI("ServerURL", 0, Config::Local), 5);
    }

    void getters_data()
    {
        QTest::addColumn<QString>("kind");        // B, I, L or S
        QTest::addColumn<QVariant>("local");      // written through the store; invalid = none
        QTest::addColumn<QByteArray>("rawLocal"); // written as is, bypassing the cipher
        QTest::addColumn<QVariant>("service");    // service entry; invalid = none
        // The rows use sources as a mask: 1 tries local, 2 tries service, 3 tries local first and
        // then service, 0 tries neither and returns the default.
        QTest::addColumn<int>("sources");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("expected");

        const QVariant none;
        const QByteArray noRaw;
        QTest::newRow("local wins") << "S" << QVariant("mine") << noRaw << QVariant("theirs") << 3 << QVariant("d") << QVariant("mine");
        QTest::newRow("service only") << "S" << QVariant("mine") << noRaw << QVariant("theirs") << 2 << QVariant("d") << QVariant("theirs");
        QTest::newRow("sources 0") << "S" << QVariant("mine") << noRaw << QVariant("theirs") << 0 << QVariant("d") << QVariant("d");
        // A stored text that cannot be opened counts as no local value, so the service value
        // answers.
        QTest::newRow("foreign local falls to service") << "S" << none << QByteArray(kForeignStored) << QVariant("theirs") << 3 << QVariant("d") << QVariant("theirs");
        QTest::newRow("bad Base64 falls to default") << "S" << none << QByteArray("%%%") << none << 3 << QVariant("d") << QVariant("d");
        // "AAAA" decodes to 3 bytes, too short for the 28-byte IV and associated-data prefix, so
        // the default comes back.
        QTest::newRow("short text falls to default") << "I" << none << QByteArray("AAAA") << none << 1 << QVariant(7) << QVariant(7);
        QTest::newRow("missing key") << "I" << none << noRaw << none << 3 << QVariant(-3) << QVariant(-3);
        QTest::newRow("bool true") << "B" << QVariant("true") << noRaw << none << 1 << QVariant(false) << QVariant(true);
        // Local text is true only when it is exactly "true". "TRUE" gives false, not the default.
        QTest::newRow("bool TRUE is false") << "B" << QVariant("TRUE") << noRaw << none << 1 << QVariant(true) << QVariant(false);
        // Service text follows a different rule: "False" reads false and "yes" reads true.
        QTest::newRow("bool service text False") << "B" << none << noRaw << QVariant("False") << 2 << QVariant(true) << QVariant(false);
        QTest::newRow("bool service text yes") << "B" << none << noRaw << QVariant("yes") << 2 << QVariant(false) << QVariant(true);
        QTest::newRow("bool service int 0") << "B" << none << noRaw << QVariant(0) << 2 << QVariant(true) << QVariant(false);
        // Local integer text is read like a C conversion: leading spaces are skipped and digits
        // are taken up to the first other character. Text with no digits gives 0, not the default,
        // and a value out of range stops at the int limit.
        QTest::newRow("int with junk") << "I" << QVariant(" 12ab") << noRaw << none << 1 << QVariant(0) << QVariant(12);
        QTest::newRow("int letters only") << "I" << QVariant("abc") << noRaw << none << 1 << QVariant(9) << QVariant(0);
        QTest::newRow("int negative") << "I" << QVariant("-7x") << noRaw << none << 1 << QVariant(0) << QVariant(-7);
        QTest::newRow("int overflow saturates") << "I" << QVariant("99999999999") << noRaw << none << 1 << QVariant(0) << QVariant(2147483647);
        // Service text with trailing junk gives 0, not 12 as the local text would.
        QTest::newRow("int service text") << "I" << none << noRaw << QVariant("12ab") << 2 << QVariant(5) << QVariant(0);
        QTest::newRow("int service bool") << "I" << none << noRaw << QVariant(true) << 2 << QVariant(5) << QVariant(1);
        // 5000000000 is above the 32-bit range, so only valueL can return it whole.
        QTest::newRow("long 64-bit") << "L" << QVariant("5000000000") << noRaw << none << 1 << QVariant(qint64(0)) << QVariant(qint64(5000000000LL));
        QTest::newRow("long service not a number") << "L" << none << noRaw << QVariant("lots") << 2 << QVariant(qint64(-1)) << QVariant(qint64(0));
        QTest::newRow("long service int") << "L" << none << noRaw << QVariant(1000) << 2 << QVariant(qint64(-1)) << QVariant(qint64(1000));
        QTest::newRow("text service bool") << "S" << none << noRaw << QVariant(true) << 2 << QVariant("d") << QVariant("true");
        QTest::newRow("text UTF-8") << "S" << QVariant(QString::fromUtf8("ça marche")) << noRaw << none << 1 << QVariant("d") << QVariant(QString::fromUtf8("ça marche"));
    }

    void getters()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, local);
        QFETCH(QByteArray, rawLocal);
        QFETCH(QVariant, service);
        QFETCH(int, sources);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, expected);

        // One key serves every row, so local, raw and service entries meet under the same name.
        const QString sKey = "Options_Value";
        if (local.isValid())
            Config::setValue(sKey, local.toString());
        if (!rawLocal.isNull()) {
            // Writes the text straight into the settings with no sealing, to model stored texts
            // the store did not produce.
            VornSettings().setValue(sKey, QString::fromLatin1(rawLocal));
        }
        Config oStore;
        // The setServerConfiguration overload is chosen from the variant's type, so each row
        // exercises the conversion for a boolean, integer or text service entry.
        if (service.type() == QVariant::Bool)
            oStore.setServerConfiguration(sKey, service.toBool());
        else if (service.type() == QVariant::Int)
            oStore.setServerConfiguration(sKey, service.toInt());
        else if (service.isValid())
            oStore.setServerConfiguration(sKey, service.toString());

        if (kind == "B")
            QCOMPARE(oStore.valueB(sKey, defaultValue.toBool(), sources), expected.toBool());
        else if (kind == "I")
            QCOMPARE(oStore.valueI(sKey, defaultValue.toInt(), sources), expected.toInt());
        else if (kind == "L")
            QCOMPARE(oStore.valueL(sKey, defaultValue.toLongLong(), sources), expected.toLongLong());
        else
            QCOMPARE(oStore.valueS(sKey, defaultValue.toString(), sources), expected.toString());

        // A key that is present but undecipherable still counts as present.
        if (!rawLocal.isNull())
            QVERIFY(oStore.hasValue(sKey, Config::Local));
    }

    void secureValue()
    {
        Config oStore;
        // The result is a new[] buffer that the caller owns and must release with delete[]. For an
        // absent key it is an empty string, not null.
        char* pAbsent = oStore.valueSSecure("Password");
        QVERIFY(pAbsent);
        QCOMPARE(pAbsent[0], '\0');
        delete[] pAbsent;

        Config::setValueSecure("Password", "pa ss");
        char* pValue = oStore.valueSSecure("Password");
        QCOMPARE(QByteArray(pValue), QByteArray("pa ss"));
        // Overwritten before release, so the secret does not remain in freed heap memory.
        std::memset(pValue, '0', std::strlen(pValue));
        delete[] pValue;

        Config::remove("Password");
        // After remove, the local entry no longer exists at all.
        QVERIFY(!oStore.hasValue("Password", Config::Local));
    }

    void filterDocumentName()
    {
        Config oStore;
        rapidjson::Document oAnswer;
        // The pattern list includes an invalid expression, "(unclosed", next to valid ones.
        oAnswer.Parse(json("{'configuration':{'FilenameFilters':['\\\\s+$','^Microsoft Word - ','(unclosed', 'ab']}}"));
        // The loader reports false for this answer, yet the valid filters still take effect
        // afterwards.
        QVERIFY(!oStore.loadServerConfiguration(oAnswer));
        // Traced: the prefix filter removes the leading words and "\s+$" removes the trailing
        // spaces, leaving "Rapport.docx".
        QCOMPARE(oStore.filterDocumentName("Microsoft Word - Rapport.docx   "), QString("Rapport.docx"));
        // Filters apply one after the other: removing "ab" cannot create a match of an earlier filter.
        QCOMPARE(oStore.filterDocumentName("Microsoft Word - aabb"), QString("ab"));
    }

    void loader_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("present");   // "key=value" of entries that must exist (value as text)
        QTest::addColumn<QStringList>("absent");
        // present entries are checked as service text, absent entries must have no service entry,
        // and groups lists the only group names that may be reported.
        QTest::addColumn<QStringList>("groups");

        QTest::newRow("no configuration") << QByteArray(json("{'status':0}")) << false << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("configuration not an object") << QByteArray(json("{'configuration':[1]}")) << false << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("not an object at all") << QByteArray(json("[1,2]")) << false << QStringList{} << QStringList{} << QStringList{};
        // Members are stored under "Group_Member". Integers within 32 bits, booleans and strings
        // are kept. Non-integral or too-large numbers, null, arrays and objects are dropped. A
        // 64-bit size given as a string, such as MaxUploadSize64 here, is kept.
        QTest::newRow("member kinds")
            << QByteArray(json("{'configuration':{'Options':{'PeriodDuration':30,'Half':30.5,'Big':5000000000,'Null':null,"
            "                 'List':[1],'Obj':{},'Flag':true,'Name':'Société','Neg':-2147483648,'IsFreeAccount':false,'MaxUploadSize64':'9000000000'}}}"))
            << true
            << QStringList{"Options_PeriodDuration=30", "Options_Flag=true", QString::fromUtf8("Options_Name=Société"),
                           "Options_Neg=-2147483648", "Options_MaxUploadSize64=9000000000"}
            << QStringList{"Options_Half", "Options_Big", "Options_Null", "Options_List", "Options_Obj"}
            << QStringList{"Options"};
        // Only object-valued members count as groups. The array and the string are ignored, and
        // the loader returns false for this answer.
        QTest::newRow("groups: array and string ignored")
            << QByteArray(json("{'configuration':{'Watermark':[1],'TextPrint':'x','InfoFilter':{'Model':0},'Informations':{'IsDefaultTeam':true}}}"))
            << false << QStringList{"InfoFilter_Model=0", "Informations_IsDefaultTeam=true"} << QStringList{}
            << QStringList{"InfoFilter", "Informations"};
        // With the free-account flag present, each 64-bit size key is filled from its 32-bit key,
        // whether that is a number or a string.
        QTest::newRow("32-bit size derived")
            << QByteArray(json("{'configuration':{'Options':{'IsFreeAccount':true,'MaxUploadSize':1000,'MaxFileSize':'12'}}}"))
            << true << QStringList{"Options_MaxUploadSize64=1000", "Options_MaxFileSize64=12"} << QStringList{}
            << QStringList{"Options"};
        // The too-large number under MaxUploadSize64 is dropped like any other, so the value 7
        // comes from MaxUploadSize. With no MaxFileSize given, no MaxFileSize64 appears.
        QTest::newRow("64-bit number too large is derived from 32-bit key")
            << QByteArray(json("{'configuration':{'Options':{'IsFreeAccount':true,'MaxUploadSize64':9000000000,'MaxUploadSize':7}}}"))
            << true << QStringList{"Options_MaxUploadSize64=7"} << QStringList{"Options_MaxFileSize64"} << QStringList{"Options"};
        // Without the free-account flag the loader returns false, but the member it read is still
        // stored.
        QTest::newRow("missing free-account flag")
            << QByteArray(json("{'configuration':{'Options':{'MaxUploadSize64':'10'}}}"))
            << false << QStringList{"Options_MaxUploadSize64=10"} << QStringList{} << QStringList{"Options"};
        // Raw JSON with escaped NULs: both the member name and the value end at the first NUL,
        // leaving Options_A = "x".
        QTest::newRow("NUL inside a name")
            << QByteArray("{\"configuration\":{\"Options\":{\"A\\u0000B\":\"x\\u0000y\"}}}")
            << false << QStringList{"Options_A=x"} << QStringList{} << QStringList{"Options"};
    }

    void loader()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, groups);

        Config oStore;
        rapidjson::Document oAnswer;
        // The length is passed explicitly, so parsing does not depend on a terminating NUL.
        oAnswer.Parse(json.constData(), json.size());
        QVERIFY(!oAnswer.HasParseError());
        QTEST(oStore.loadServerConfiguration(oAnswer), "result");
        for (const QString& sEntry : present) {
            const QString sKey = sEntry.section('=', 0, 0);
            QString sValue;
            // The call returns whether the key exists and fills sValue with its service value as
            // text.
            QVERIFY2(oStore.valueSFromServerConfiguration(sKey, sValue), qPrintable(sKey));
            QCOMPARE(sValue, sEntry.section('=', 1));
        }
        for (const QString& sKey : absent)
            QVERIFY2(!oStore.hasValue(sKey, Config::Service), qPrintable(sKey));
        // Each known group name is checked both ways, so an extra reported group fails as surely
        // as a missing one.
        for (const char* sGroup : {"Options", "Watermark", "TextPrint", "InfoFilter", "Informations"})
            QCOMPARE(oStore.hasConfigurationGroup(sGroup), groups.contains(sGroup));
    }

    void derivedSizeReadsAsLong()
    {
        Config oStore;
        rapidjson::Document oAnswer;
        oAnswer.Parse(json("{'configuration':{'Options':{'IsFreeAccount':true,'MaxUploadSize':1000}}}"));
        QVERIFY(oStore.loadServerConfiguration(oAnswer));
        // The 64-bit size derived from MaxUploadSize is readable through valueL from the service
        // source alone.
        QCOMPARE(oStore.valueL(Config::KEY_MAX_UPLOAD_SIZE, -1, Config::Service), qint64(1000));
    }

    void profiles()
    {
        Config oStore;
        rapidjson::Document oAnswer;
        oAnswer.Parse(json("{'configuration':{'Profiles':["
            "            {'ProfileID':1,'ProfileName':'Zeta','ProfileDescription':'last'},"
            "            {'ProfileID':'2','ProfileName':'Skipped'},"
            "            {'ProfileID':3,'ProfileName':'Alpha'},"
            "            {'ProfileID':4,'ProfileName':'Zeta','ProfileDescription':'replaced'},"
            "            'not an object', {'ProfileName':'NoId'}]}}"));
        // Kept entries are objects with a numeric ProfileID. A string ID, a plain string and a
        // profile with no ID are skipped, and a missing description reads as empty.
        oStore.loadServerConfiguration(oAnswer);
        const auto& oProfiles = oStore.getProfiles();
        QCOMPARE(oProfiles.keys(), QStringList({"Alpha", "Zeta"}));
        QCOMPARE(oProfiles.value("Alpha"), qMakePair(3, QString()));
        // Profiles are keyed by name, so the later "Zeta" with ID 4 replaces the one with ID 1.
        QCOMPARE(oProfiles.value("Zeta"), qMakePair(4, QString("replaced")));
        // removeProfile returns how many profiles it removed: 0 for an unknown name.
        QCOMPARE(oStore.removeProfile("Nope"), 0);
        QCOMPARE(oStore.removeProfile("Alpha"), 1);
        QCOMPARE(oStore.getProfiles().size(), 1);
    }

    void secondLoadKeepsEarlierEntries()
    {
        Config oStore;
        rapidjson::Document oFirst, oSecond;
        oFirst.Parse(json("{'configuration':{'Options':{'A':1,'B':2},'FilenameFilters':['x']}}"));
        oSecond.Parse(json("{'configuration':{'Options':{'A':3},'FilenameFilters':['y']}}"));
        oStore.loadServerConfiguration(oFirst);
        oStore.loadServerConfiguration(oSecond);
        QCOMPARE(oStore.valueI("Options_A", 0, Config::Service), 3);
        // A second load overwrites the members it repeats and keeps those it does not.
        QCOMPARE(oStore.valueI("Options_B", 0, Config::Service), 2);
        // Filters from both loads apply: "x" and then "y" are removed from "xyz", leaving "z".
        QCOMPARE(oStore.filterDocumentName("xyz"), QString("z"));
    }

    void noSecretService()
    {
        // Run in a separate process that must exit with 0. The non-zero codes of childScenario
        // tell which check failed.
        QCOMPARE(vorntest::runChildScenario("noSecretService", false), 0);
    }

    void unusableKeyringItem()
    {
        QCOMPARE(vorntest::runChildScenario("unusableKeyringItem", true), 0);
    }
};

// --- Scenarios run in a process of their own ---------------------------------

namespace {

// Checks the store when it has no usable key: each sealed write is dropped, so every read gives
// its default and QSettings holds no key at all. Only the plain base URL is still kept. The codes
// 2 to 5 identify the failing step.
int checkNothingStored()
{
    Config::setValue("Login", QString("alice"));
    Config::setValue("AutoConnect", true);
    Config::setValueSecure("Password", "secret");
    Config oStore;
    if (oStore.valueS("Login", "d", Config::Local) != "d" || oStore.valueB("AutoConnect", false, Config::Local))
        return 2;
    char* pPassword = oStore.valueSSecure("Password");
    // Relies on valueSSecure returning an empty buffer rather than null when nothing is stored.
    const bool bEmpty = pPassword[0] == 0;
    delete[] pPassword;
    if (!bEmpty)
        return 3;
    // Nothing at all was written, in the clear or otherwise.
    const QStringList oKeys = QSettings().allKeys();
    if (!oKeys.isEmpty())
        return 4;
    // Written after the empty-storage check, because this plain text entry is expected to be kept.
    Config::setValue(Config::KEY_BASE_URL, QString("http://127.0.0.1:1"));
    if (oStore.valueS(Config::KEY_BASE_URL, "d", Config::Local) != "http://127.0.0.1:1")
        return 5;
    return 0;
}

// Returns 0 on success, 10 if the unusable keyring item cannot be created, 11 if that item was
// changed, 99 for an unknown scenario name, or the code from checkNothingStored.
int childScenario(const QString& a_sName)
{
    if (a_sName == "noSecretService")
        return checkNothingStored();
    if (a_sName == "unusableKeyringItem") {
        // An item that another tool made with no usable key in it.
        if (!vorntest::storeUnusableKeyringItem("bm90IGEga2V5\n"))
            return 10;
        const int nResult = checkNothingStored();
        if (nResult != 0)
            return nResult;
        // The item is left as it was: the user's data under it is not ours to destroy.
        return keyringItem().trimmed() == "bm90IGEga2V5" ? 0 : 11;
    }
    return 99;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly "--child <name>" runs a single scenario and uses its result as the exit code, with
    // no test framework. Any other command line runs the test slots.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        QCoreApplication oApplication(argc, argv);
        vorntest::setProgramIdentity();
        return childScenario(QString::fromLatin1(argv[2]));
    }
    QCoreApplication oApplication(argc, argv);
    TestSettings oTest;
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_settings.moc"
