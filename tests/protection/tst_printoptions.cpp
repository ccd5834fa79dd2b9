/*
 * Checks how VornPrinterController turns the service's Watermark, TextPrint, InfoFilter and
 * Options groups into its current and default watermark, print-text and overlay records. It also
 * checks how getProfileDatas writes those records as JSON texts that QJsonDocument and
 * VornPrinterProfile read back, and how loadProfileData applies a profile depending on
 * UserCanOverride. Each test builds a controller on a nonexistent folder and feeds groups through
 * loadServiceConfiguration. It then calls a load or reset method before reading the results. The
 * previous* helpers give recognisable starting records, and the service* helpers give what a
 * present but empty group loads.
 */
#include "options/vornprinterprofile.h"
#include "protection/vornprintercontroller.h"

#include "common/controllerprobe.h"
#include "common/testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>


using namespace kestrane;
using vorntest::loadServiceConfiguration;

// Registering the three records lets them be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(kestrane::sWatermarkProperties)
Q_DECLARE_METATYPE(kestrane::sPrintTextProperties)
Q_DECLARE_METATYPE(kestrane::sInfoFilterProperties)

namespace {

// What every record looks like before any load in these tests, so that a row can
// tell "kept" from "loaded".
sWatermarkProperties previousWatermark()
{
    sWatermarkProperties o;
    o.Text = "before";
    o.TextSize = 9;
    o.ImagePath = "/tmp/chosen.png";
    o.Opacity = 42;
    o.Enabled = true;
    return o;
}

sPrintTextProperties previousPrintText()
{
    sPrintTextProperties o;
    o.Text = "before";
    o.Size = 9;
    o.Enabled = true;
    return o;
}

sInfoFilterProperties previousInfoFilter()
{
    sInfoFilterProperties o;
    o.Model = 3;
    o.Datas = 5;
    o.Enabled = true;
    return o;
}

sWatermarkProperties serviceWatermark()
{
    // These are the values a present Watermark group yields for every key it lacks. Text stays
    // empty, and ImagePath is cleared even when one was chosen before.
    sWatermarkProperties o;
    o.TextSize = 32;
    o.Font = "Arial";
    o.TextColor = "000000";
    o.ImagePath.clear();
    o.Disposition = 2;
    o.Position = 11;
    o.Stretch = 100;
    o.Opacity = 100;
    o.Enabled = true;
    return o;
}

sPrintTextProperties servicePrintText()
{
    sPrintTextProperties o;
    // These are the labels a present TextPrint group yields when its own labels are missing or
    // blank; Text itself stays empty.
    o.TextUser = QString::fromUtf8("Imprimé par");
    o.TextDate = "Le";
    o.TextCompany = QString::fromUtf8("Émis par");
    o.Position = 1;
    o.Align = 1;
    o.Color = "FFFFFFFF";
    o.BackColor = "019EE3FF";
    o.Size = 6;
    o.Font = "Arial";
    o.Enabled = true;
    return o;
}

sInfoFilterProperties serviceInfoFilter()
{
    sInfoFilterProperties o;
    // These are the values of a present InfoFilter group. Enabled is true here, but the loader
    // turns it off when Model is 0 or missing, as the rows below show.
    o.Datas = -1;
    o.TextColor = -1;
    o.BackColor = 1996488704;
    o.Enabled = true;
    return o;
}

} // namespace

namespace QTest {
// QCOMPARE prints records through these specialisations on a mismatch. qstrdup is used because
// QTest frees the returned string with delete[]. A multi-argument arg fills the lowest markers in
// order, so arg(a_o.Font, a_o.TextColor) fills %3 and %4.
template <>
char* toString(const sWatermarkProperties& a_o)
{
    return qstrdup(QStringLiteral("%1 size %2 font %3 color %4 style %5 image %6 path %7 format %8 disp %9 margin %10 "
                                  "pos %11 repeat %12 stretch %13 opacity %14 override %15 enabled %16")
                       .arg(a_o.Text).arg(a_o.TextSize).arg(a_o.Font, a_o.TextColor).arg(a_o.TextStyle)
                       .arg(a_o.Image, a_o.ImagePath, a_o.ImageFormat).arg(a_o.Disposition).arg(a_o.Margin)
                       .arg(a_o.Position).arg(a_o.Repeat).arg(a_o.Stretch).arg(a_o.Opacity)
                       .arg(a_o.UserCanOverride).arg(a_o.Enabled)
                       .toUtf8()
                       .constData());
}
template <>
char* toString(const sPrintTextProperties& a_o)
{
    return qstrdup(QStringLiteral("%1|%2|%3|%4 margin %5 page %6 pos %7 align %8 color %9 back %10 size %11 "
                                  "style %12 font %13 override %14 enabled %15")
                       .arg(a_o.Text, a_o.TextUser, a_o.TextDate, a_o.TextCompany).arg(a_o.Margin)
                       .arg(a_o.PageMargin).arg(a_o.Position).arg(a_o.Align).arg(a_o.Color, a_o.BackColor)
                       .arg(a_o.Size).arg(a_o.Style).arg(a_o.Font).arg(a_o.UserCanOverride).arg(a_o.Enabled)
                       .toUtf8()
                       .constData());
}
template <>
char* toString(const sInfoFilterProperties& a_o)
{
    return qstrdup(QStringLiteral("enabled %1 model %2 datas %3 text %4 back %5 override %6")
                       .arg(a_o.Enabled).arg(a_o.Model).arg(a_o.Datas).arg(a_o.TextColor).arg(a_o.BackColor)
                       .arg(a_o.UserCanOverride)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestPrintOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // A zero pause keeps each of the many controllers built here from waiting in its
        // constructor.
        VornPrinterController::g_nStartPauseMs = 0;
    }

    // --- Loading from the service's configuration ---------------------------

    void watermarkLoading_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<sWatermarkProperties>("expected");

        sWatermarkProperties oKept = previousWatermark();
        oKept.Enabled = false;
        // When the group is absent, every previous value is kept and only Enabled turns false.
        QTest::newRow("group absent keeps the values") << QByteArray("\"Options\":{}") << oKept;

        // A present group replaces every member, ImagePath included, with the service's values.
        QTest::newRow("empty group gives the defaults") << QByteArray("\"Watermark\":{}") << serviceWatermark();

        sWatermarkProperties oHorizontal = serviceWatermark();
        // With Disposition 0 and no Position, the position comes out as 8 instead of the usual 11.
        oHorizontal.Disposition = 0;
        oHorizontal.Position = 8;
        QTest::newRow("horizontal without position") << QByteArray("\"Watermark\":{\"Disposition\":0}") << oHorizontal;

        sWatermarkProperties oFull;
        oFull.Text = QString::fromUtf8("Réservé \"interne\"");
        oFull.TextSize = 48;
        oFull.Font = "Open Sans";
        oFull.TextColor = "FF0000";
        oFull.TextStyle = 5;
        oFull.Image = "iVBORw0=";
        oFull.ImageFormat = "png";
        oFull.Disposition = 1;
        oFull.Margin = 2;
        oFull.Position = 3;
        oFull.Repeat = 1;
        oFull.Stretch = 80;
        oFull.Opacity = 30;
        oFull.UserCanOverride = 1;
        oFull.Enabled = true;
        QTest::newRow("every key given")
            << QByteArray("\"Watermark\":{\"Text\":\"R\\u00e9serv\\u00e9 \\\"interne\\\"\",\"TextSize\":48,"
                          "\"Font\":\"Open Sans\",\"TextColor\":\"FF0000\",\"TextStyle\":5,\"Image\":\"iVBORw0=\","
                          "\"ImageFormat\":\"png\",\"Disposition\":1,\"Margin\":2,\"Position\":3,\"Repeat\":1,"
                          "\"Stretch\":80,\"Opacity\":30,\"UserCanOverride\":1}")
            << oFull;
    }

    void watermarkLoading()
    {
        QFETCH(QByteArray, groups);
        QFETCH(sWatermarkProperties, expected);
        VornPrinterController oController("/nonexistent", "job");
        // Setting a known record first lets each row tell kept values from loaded ones.
        oController.m_oWatermarkProperties = previousWatermark();
        QVERIFY(loadServiceConfiguration(oController, groups));
        oController.loadWatermarkConfiguration();
        QCOMPARE(oController.getWatermarkProperties(), expected);
        // Loading sets the default record to the same values as the current one.
        QCOMPARE(oController.getDefaultWatermarkProperties(), expected);
    }

    void printTextLoading_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<sPrintTextProperties>("expected");

        sPrintTextProperties oKept = previousPrintText();
        oKept.Enabled = false;
        QTest::newRow("group absent keeps the values") << QByteArray("\"Options\":{}") << oKept;

        QTest::newRow("empty group gives the defaults") << QByteArray("\"TextPrint\":{}") << servicePrintText();

        sPrintTextProperties oBlank = servicePrintText();
        // Labels that are empty or only whitespace get the usual labels, so the row expects
        // servicePrintText unchanged.
        QTest::newRow("blank labels get the usual ones")
            << QByteArray("\"TextPrint\":{\"TextUser\":\"   \",\"TextDate\":\"\\t\",\"TextCompany\":\"\"}") << oBlank;

        sPrintTextProperties oOwn = servicePrintText();
        oOwn.TextUser = "Printed by";
        // Labels that aren't blank are kept verbatim: the trailing space stays, and the lowercase
        // colour isn't normalised.
        oOwn.TextCompany = QString::fromUtf8("Société ");
        oOwn.Color = "000000ff";
        oOwn.Align = 2;
        oOwn.UserCanOverride = 1;
        QTest::newRow("other labels unchanged")
            << QByteArray("\"TextPrint\":{\"TextUser\":\"Printed by\",\"TextCompany\":\"Soci\\u00e9t\\u00e9 \","
                          "\"Color\":\"000000ff\",\"Align\":2,\"UserCanOverride\":1}")
            << oOwn;
    }

    void printTextLoading()
    {
        QFETCH(QByteArray, groups);
        QFETCH(sPrintTextProperties, expected);
        VornPrinterController oController("/nonexistent", "job");
        oController.m_oPrintTextProperties = previousPrintText();
        QVERIFY(loadServiceConfiguration(oController, groups));
        oController.loadPrintTextConfiguration();
        QCOMPARE(oController.getPrintTextProperties(), expected);
        QCOMPARE(oController.m_oDefaultPrintTextProperties, expected);
    }

    void infoFilterLoading_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<sInfoFilterProperties>("expected");

        sInfoFilterProperties oKept = previousInfoFilter();
        oKept.Enabled = false;
        QTest::newRow("group absent keeps the values") << QByteArray("\"Options\":{}") << oKept;

        sInfoFilterProperties oNone = serviceInfoFilter();
        oNone.Enabled = false;
        // A Model of 0 and a missing Model both leave the overlay disabled, while the other
        // members still take the service's values.
        QTest::newRow("model 0 leaves the overlay off") << QByteArray("\"InfoFilter\":{\"Model\":0}") << oNone;
        QTest::newRow("no model leaves the overlay off") << QByteArray("\"InfoFilter\":{}") << oNone;

        sInfoFilterProperties oOn = serviceInfoFilter();
        oOn.Model = 2;
        oOn.Datas = 9;
        // The negative colour value passes through unchanged, just as given.
        oOn.TextColor = -16777216;
        oOn.UserCanOverride = 1;
        QTest::newRow("a model turns it on")
            << QByteArray("\"InfoFilter\":{\"Model\":2,\"Datas\":9,\"TextColor\":-16777216,\"UserCanOverride\":1}")
            << oOn;
    }

    void infoFilterLoading()
    {
        QFETCH(QByteArray, groups);
        QFETCH(sInfoFilterProperties, expected);
        VornPrinterController oController("/nonexistent", "job");
        oController.m_oInfoFilterProperties = previousInfoFilter();
        QVERIFY(loadServiceConfiguration(oController, groups));
        oController.loadInfoFilterConfiguration();
        QCOMPARE(oController.getInfoFilterProperties(), expected);
        QCOMPARE(oController.m_oDefaultInfoFilterProperties, expected);
    }

    void otherPrintOptions()
    {
        VornPrinterController oController("/nonexistent", "job");
        // The resolution is 210 before any configuration is applied.
        QCOMPARE(oController.m_nImageResolution, 210);
        QVERIFY(loadServiceConfiguration(oController, "\"Options\":{\"DocumentQuality\":300,\"CoverType\":2,\"CoverPath\":\"/c.pdf\","
                                                      "\"PrintableDefault\":false}"));
        // A contact is added beforehand to show that resetConfiguration empties the document's
        // contact list.
        oController.document().lContacts.append(new VornEnlistmentContact("x@y.fr", false));
        // From the Options group, DocumentQuality 300 becomes the image resolution, and the cover
        // type and path are copied. PrintableDefault false clears bPrintable, while bDownloadable
        // stays true.
        oController.resetConfiguration();
        QVERIFY(oController.document().lContacts.isEmpty());
        QCOMPARE(oController.m_nImageResolution, 300);
        QCOMPARE(oController.m_nCoverType, 2);
        QCOMPARE(oController.m_sCoverPath, QString("/c.pdf"));
        QVERIFY(!oController.document().bPrintable);
        QVERIFY(oController.document().bDownloadable);

        // A resolution chosen on this machine wins over the service's.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_DOCUMENT_QUALITY, 150);
        oController.loadConfiguration();
        // The local key is removed right after loading so that it can't leak into later tests.
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_DOCUMENT_QUALITY);
        QCOMPARE(oController.m_nImageResolution, 150);
    }

    // --- Profile texts ---------------------------------------------------------

    void profileTextsOfOrdinaryRecords()
    {
        VornPrinterController oController("/nonexistent", "job");
        // Only Text and Opacity are given for the watermark and only Text for the print text, so
        // every other member comes from the service's values.
        QVERIFY(loadServiceConfiguration(oController, "\"Watermark\":{\"Text\":\"CONFIDENTIEL\",\"Opacity\":30},"
                                                      "\"TextPrint\":{\"Text\":\"Ligne\"},\"InfoFilter\":{\"Model\":1}"));
        oController.resetConfiguration();
        QMap<QString, QString> oDatas;
        oController.getProfileDatas(oDatas);
        // Each text is "{ " followed by "Key" : value pairs joined by ", " and a closing "}", in a
        // fixed order. The watermark writes 12 keys, leaving out Image, ImagePath, UserCanOverride
        // and Enabled.
        QCOMPARE(oDatas.value("watermark"),
                 QString::fromUtf8("{ \"Text\" : \"CONFIDENTIEL\", \"TextSize\" : 32, \"Font\" : \"Arial\", "
                                   "\"TextColor\" : \"000000\", \"TextStyle\" : 0, \"ImageFormat\" : \"\", "
                                   "\"Disposition\" : 2, \"Position\" : 11, \"Margin\" : 0, \"Stretch\" : 100, "
                                   "\"Repeat\" : 0, \"Opacity\" : 30}"));
        // The print text writes 13 keys, leaving out UserCanOverride and Enabled.
        QCOMPARE(oDatas.value("printtext"),
                 QString::fromUtf8("{ \"Text\" : \"Ligne\", \"TextUser\" : \"Imprimé par\", \"TextDate\" : \"Le\", "
                                   "\"TextCompany\" : \"Émis par\", \"Margin\" : 0, \"PageMargin\" : 0, "
                                   "\"Position\" : 1, \"Align\" : 1, \"Color\" : \"FFFFFFFF\", "
                                   "\"BackColor\" : \"019EE3FF\", \"Size\" : 6, \"Style\" : 0, \"Font\" : \"Arial\"}"));
        // The overlay record is written under this key with its four values, Model included.
        QCOMPARE(oDatas.value("screenshothinder"),
                 QString("{ \"Model\" : 1, \"Datas\" : -1, \"TextColor\" : -1, \"BackColor\" : 1996488704}"));
        // Without an Image, no separate image entry is written.
        QVERIFY(!oDatas.contains("watermarkimage"));
        // The base's entries are there too.
        QCOMPARE(oDatas.value("canprint"), QString("true"));
        QVERIFY(oDatas.contains("enlistmentusers"));
    }

    void profileTextsStayJson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("double quotes") << QString("Dit \"secret\"");
        QTest::newRow("backslashes") << QString("C:\\dossier\\x\\u0041");
        // The newline, the tab and the 0x01 control character must all be written as JSON escapes.
        QTest::newRow("control characters") << QString("ligne 1\nligne 2\ttab\x01");
        QTest::newRow("non-ASCII") << QString::fromUtf8("Émis par Zoë — 東京 😀");
        // Written raw, these quotes would close the string and add a Font key. The key counts
        // checked below would catch that.
        QTest::newRow("braces and commas") << QString("}, \"Font\" : \"x\", {");
    }

    void profileTextsStayJson()
    {
        QFETCH(QString, text);
        VornPrinterController oController("/nonexistent", "job");
        // Empty Watermark and TextPrint groups make the texts non-empty. Model 4 turns the overlay
        // on so that its text is written too.
        QVERIFY(loadServiceConfiguration(oController, "\"Watermark\":{},\"TextPrint\":{},\"InfoFilter\":{\"Model\":4}"));
        oController.resetConfiguration();
        // Each row's text goes into both a label and a font or colour field, covering every string
        // member kind in the writer.
        oController.m_oWatermarkProperties.Text = text;
        oController.m_oWatermarkProperties.Font = text;
        oController.m_oPrintTextProperties.TextUser = text;
        oController.m_oPrintTextProperties.Color = text;
        QMap<QString, QString> oDatas;
        oController.getProfileDatas(oDatas);

        // Read back with a parser that shares nothing with the writer.
        QJsonParseError oError;
        const QJsonObject oWatermark = QJsonDocument::fromJson(oDatas.value("watermark").toUtf8(), &oError).object();
        QCOMPARE(oError.error, QJsonParseError::NoError);
        QCOMPARE(oWatermark.value("Text").toString(), text);
        QCOMPARE(oWatermark.value("Font").toString(), text);
        // The untouched members keep the service's values, such as Opacity 100 here.
        QCOMPARE(oWatermark.value("Opacity").toInt(), 100);
        QCOMPARE(oWatermark.keys().size(), 12);
        const QJsonObject oPrintText = QJsonDocument::fromJson(oDatas.value("printtext").toUtf8(), &oError).object();
        QCOMPARE(oError.error, QJsonParseError::NoError);
        QCOMPARE(oPrintText.value("TextUser").toString(), text);
        QCOMPARE(oPrintText.value("Color").toString(), text);
        QCOMPARE(oPrintText.value("TextDate").toString(), QString("Le"));
        QCOMPARE(oPrintText.keys().size(), 13);
        const QJsonObject oOverlay =
            QJsonDocument::fromJson(oDatas.value("screenshothinder").toUtf8(), &oError).object();
        QCOMPARE(oError.error, QJsonParseError::NoError);
        QCOMPARE(oOverlay.value("Model").toInt(), 4);
        QCOMPARE(oOverlay.value("BackColor").toInt(), 1996488704);

        // And the profile's own reader gives the records back.
        VornPrinterProfile oProfile("p", 1);
        const sWatermarkProperties oWritten = oController.getWatermarkProperties();
        const sPrintTextProperties oWrittenText = oController.getPrintTextProperties();
        // The current records are reset, so a match below shows that the values came through the
        // written texts.
        oController.m_oWatermarkProperties = sWatermarkProperties();
        oController.m_oPrintTextProperties = sPrintTextProperties();
        oProfile.watermark(oDatas.value("watermark").toUtf8().constData(), &oController);
        oProfile.printText(oDatas.value("printtext").toUtf8().constData(), &oController);
        // The round trip drops Image and ImagePath, which aren't written. The profile's records
        // come back with UserCanOverride 0 and Enabled false.
        sWatermarkProperties oExpected = oWritten;
        oExpected.Image.clear();
        oExpected.ImagePath.clear();
        oExpected.UserCanOverride = 0;
        oExpected.Enabled = false;
        QCOMPARE(oProfile.m_oWatermark, oExpected);
        sPrintTextProperties oExpectedText = oWrittenText;
        oExpectedText.UserCanOverride = 0;
        oExpectedText.Enabled = false;
        QCOMPARE(oProfile.m_oPrintText, oExpectedText);
    }

    void watermarkProfileEntries_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("imageEntry");
        QTest::addColumn<bool>("emptyText");
        // Without a Watermark group, the watermark text is "{}" and no image entry is written,
        // even though an image is set.
        QTest::newRow("no group, image chosen") << false << "" << "iVBORw0=" << false << true;
        // With an image and no text, the image goes into its own watermarkimage entry, and the
        // watermark text is still written in full.
        QTest::newRow("image only") << true << "" << "iVBORw0=" << true << false;
        // When there is text, no separate image entry is written, whether or not an image is set.
        QTest::newRow("text and image") << true << "T" << "iVBORw0=" << false << false;
        QTest::newRow("text only") << true << "T" << "" << false << false;
    }

    void watermarkProfileEntries()
    {
        QFETCH(bool, group);
        QFETCH(QString, text);
        QFETCH(QString, image);
        VornPrinterController oController("/nonexistent", "job");
        QVERIFY(loadServiceConfiguration(oController, group ? "\"Watermark\":{}" : "\"Options\":{}"));
        oController.resetConfiguration();
        oController.m_oWatermarkProperties.Text = text;
        oController.m_oWatermarkProperties.Image = image;
        oController.m_oWatermarkProperties.ImagePath = "/tmp/chosen.png";
        QMap<QString, QString> oDatas;
        oController.getProfileDatas(oDatas);
        QTEST(oDatas.contains("watermarkimage"), "imageEntry");
        if (oDatas.contains("watermarkimage"))
            QCOMPARE(oDatas.value("watermarkimage"), image);
        QTEST(oDatas.value("watermark") == "{}", "emptyText");
        // The print text and overlay are written as "{}" because their groups are absent.
        QCOMPARE(oDatas.value("printtext"), QString("{}"));
        QCOMPARE(oDatas.value("screenshothinder"), QString("{}"));
    }

    void profileReaderAlignmentAndTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("size");
        // The profile's record starts from the loaded print text (Align 1, Size 6, Font Arial),
        // and only a valid key changes it. Either Align or TextAlign is read, and Align wins when
        // both are present.
        QTest::newRow("Align") << QByteArray("{ \"Align\" : 2}") << 2 << 6;
        QTest::newRow("TextAlign") << QByteArray("{\"TextAlign\":0}") << 0 << 6;
        QTest::newRow("both: Align wins") << QByteArray("{\"TextAlign\":0,\"Align\":2}") << 2 << 6;
        // A string for Align and a non-integer for Size are ignored rather than converted, so 1.5
        // doesn't become 1.
        QTest::newRow("wrong types keep the values") << QByteArray("{\"Align\":\"2\",\"Size\":1.5}") << 1 << 6;
        // Input that isn't an object, or is truncated or empty, leaves every value as loaded.
        QTest::newRow("not an object") << QByteArray("[1,2]") << 1 << 6;
        QTest::newRow("not JSON") << QByteArray("{ \"Align\" : ") << 1 << 6;
        QTest::newRow("empty") << QByteArray("") << 1 << 6;
    }

    void profileReaderAlignmentAndTypes()
    {
        QFETCH(QByteArray, json);
        VornPrinterController oController("/nonexistent", "job");
        QVERIFY(loadServiceConfiguration(oController, "\"TextPrint\":{}"));
        oController.loadPrintTextConfiguration();
        VornPrinterProfile oProfile("p", 1);
        oProfile.printText(json.constData(), &oController);
        QTEST(oProfile.m_oPrintText.Align, "align");
        QTEST(oProfile.m_oPrintText.Size, "size");
        QCOMPARE(oProfile.m_oPrintText.Font, QString("Arial"));
    }

    // --- Applying a profile ------------------------------------------------------

    void applyingAProfile_data()
    {
        QTest::addColumn<int>("override");
        QTest::newRow("locked by the organisation") << 0;
        QTest::newRow("the user may change them") << 1;
    }

    void applyingAProfile()
    {
        QFETCH(int, override);
        VornPrinterController oController("/nonexistent", "job");
        const QByteArray oOverride = QByteArray::number(override);
        // The same override value goes into all three groups, so one row locks or unlocks them all
        // together.
        QVERIFY(loadServiceConfiguration(oController, "\"Watermark\":{\"Text\":\"SERVICE\",\"UserCanOverride\":" + oOverride +
                                                      "},\"TextPrint\":{\"Text\":\"SERVICE\",\"UserCanOverride\":" + oOverride +
                                                      "},\"InfoFilter\":{\"Model\":1,\"UserCanOverride\":" + oOverride + "}"));
        oController.resetConfiguration();
        const sWatermarkProperties oServiceWatermark = oController.getWatermarkProperties();
        const sPrintTextProperties oServiceText = oController.getPrintTextProperties();
        const sInfoFilterProperties oServiceOverlay = oController.getInfoFilterProperties();

        auto* pProfile = new VornPrinterProfile("p", 7);
        pProfile->m_bPrintable = false;
        pProfile->m_lContacts.append(new VornEnlistmentContact("r@x.fr", false));
        pProfile->watermark("{\"Text\":\"PROFIL\",\"Opacity\":20,\"Position\":4}", &oController);
        pProfile->watermarkImage("aW1n");
        // TextAlign is the alternate spelling of Align that the reader accepts.
        pProfile->printText("{\"Text\":\"PROFIL\",\"TextAlign\":2}", &oController);
        pProfile->infoFilter("{\"Model\":3,\"Datas\":1}", &oController);
        // What is the service's or this machine's to say, set apart in the
        // profile's records so that taking it over would show.
        oController.getWatermarkProperties().ImagePath = "/home/u/logo.png";
        pProfile->m_oWatermark.ImagePath = "/elsewhere/other.png";
        // These profile values must never appear in the result. Enabled and UserCanOverride are
        // set to values that would show it if they were copied over.
        pProfile->m_oWatermark.Enabled = pProfile->m_oPrintText.Enabled = pProfile->m_oInfoFilter.Enabled = false;
        pProfile->m_oWatermark.UserCanOverride = pProfile->m_oPrintText.UserCanOverride =
            pProfile->m_oInfoFilter.UserCanOverride = 5;
        vorntest::ControllerProbe::profile(oController) = pProfile;
        oController.loadProfileData();

        // The base's part: recipients and rights.
        QCOMPARE(oController.document().lContacts.size(), 1);
        QVERIFY(!oController.document().bPrintable);

        const sWatermarkProperties& oWatermark = oController.getWatermarkProperties();
        const sPrintTextProperties& oText = oController.getPrintTextProperties();
        const sInfoFilterProperties& oOverlay = oController.getInfoFilterProperties();
        // When locked, all three records stay the service's, apart from the image file set on this
        // machine.
        if (override == 0) {
            sWatermarkProperties oKept = oServiceWatermark;
            oKept.ImagePath = "/home/u/logo.png";
            QCOMPARE(oWatermark, oKept);
            QCOMPARE(oText, oServiceText);
            QCOMPARE(oOverlay, oServiceOverlay);
            return;
        }
        // Every member comes from the profile but the switch, the lock and
        // the local image file.
        sWatermarkProperties oTakenWatermark = pProfile->m_oWatermark;
        oTakenWatermark.Enabled = true;
        oTakenWatermark.UserCanOverride = 1;
        oTakenWatermark.ImagePath = "/home/u/logo.png";
        QCOMPARE(oWatermark, oTakenWatermark);
        sPrintTextProperties oTakenText = pProfile->m_oPrintText;
        oTakenText.Enabled = true;
        oTakenText.UserCanOverride = 1;
        QCOMPARE(oText, oTakenText);
        sInfoFilterProperties oTakenOverlay = pProfile->m_oInfoFilter;
        oTakenOverlay.Enabled = true;
        oTakenOverlay.UserCanOverride = 1;
        QCOMPARE(oOverlay, oTakenOverlay);
        QCOMPARE(oWatermark.Text, QString("PROFIL"));
        QCOMPARE(oWatermark.Opacity, 20);
        QCOMPARE(oWatermark.Position, 4);
        QCOMPARE(oWatermark.Image, QString("aW1n"));
        QCOMPARE(oWatermark.UserCanOverride, 1);
        QVERIFY(oWatermark.Enabled);
        QCOMPARE(oText.Text, QString("PROFIL"));
        QCOMPARE(oText.Align, 2);
        // The profile's text gave no TextUser, so the service's label remains, carried by the
        // profile's record.
        QCOMPARE(oText.TextUser, QString::fromUtf8("Imprimé par"));
        QCOMPARE(oOverlay.Model, 3);
        QCOMPARE(oOverlay.Datas, 1);
        // The overlay's TextColor keeps the service's -1 because the profile gave no value for it.
        QCOMPARE(oOverlay.TextColor, -1);
        QVERIFY(oOverlay.Enabled);
        // The defaults stay the service's.
        QCOMPARE(oController.getDefaultWatermarkProperties(), oServiceWatermark);
    }
};

QTEST_MAIN(TestPrintOptions)
#include "tst_printoptions.moc"
