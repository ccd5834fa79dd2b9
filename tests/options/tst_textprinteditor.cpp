/*
 * Qt Test cases for the text-print editor, run through TextPrintDriver. Each case fills the
 * driver's record, and where it matters its defaults, often from vorntest::serviceMentions(). It
 * then opens the editor, works its widgets by object name with press, choose, type, slide and
 * hover, presses validateBtn or cancelBtn, and reads the record back. The record must be set
 * before open() and is compared only after a button closes the editor. The editor's colourAnswer
 * chooses what the next colour-button press yields, with an invalid QColor read as a cancel,
 * titles gathers one title per dialog, and fixture.current() and previous tell which screen is
 * shown.
 */
#include "textprintdriver.h"

#include "common/testsupport.h"

#include <QAccessible>
#include <QImage>

using namespace kestrane;
using vorntest::click;
using vorntest::TextPrintDriver;

// Declaring the record type as a metatype lets styleRoundTrip_data put whole sPrintTextProperties
// values in QTest columns and QFETCH them.
Q_DECLARE_METATYPE(kestrane::sPrintTextProperties)

namespace {

// Object names of the eight position buttons, four corners and the middles of the four edges;
// checkedPositions reports them in this order, and withoutPermission walks the same list.
const char* const kPositionButtons[] = {"tpPosTL", "tpPosTC", "tpPosTR", "tpPosLC",
                                        "tpPosRC", "tpPosBL", "tpPosBC", "tpPosBR"};

// One-line dump of every field, used as the failure message when two records differ. The first
// arg() call with four strings fills %1 to %4 at once; each later call fills the lowest marker
// still left, so the Color/BackColor pair lands on %9 and %10.
QString describe(const sPrintTextProperties& r)
{
    return QStringLiteral("Text=%1 User=%2 Date=%3 Company=%4 Margin=%5 Page=%6 Pos=%7 Align=%8 Colour=%9 Back=%10 "
                          "Size=%11 Style=%12 Font=%13")
        .arg(r.Text, r.TextUser, r.TextDate, r.TextCompany)
        .arg(r.Margin)
        .arg(r.PageMargin)
        .arg(r.Position)
        .arg(r.Align)
        .arg(r.Color, r.BackColor)
        .arg(r.Size)
        .arg(r.Style)
        .arg(r.Font);
}

// Returns the names of the checked position buttons; an empty list means none is checked, and
// comparing with a one-name list asserts that exactly one is.
QStringList checkedPositions(TextPrintDriver& d)
{
    QStringList lChecked;
    for (const char* sName : kPositionButtons)
        if (d.button(sName)->isChecked())
            lChecked.append(QLatin1String(sName));
    return lChecked;
}

} // namespace

class TestTextPrintEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // Registering at run time complements Q_DECLARE_METATYPE so the record type can travel in
        // the QVariant-based test data.
        qRegisterMetaType<sPrintTextProperties>();
    }

    // The twelve (button, disposition) rows, both ways: a record opens with
    // its button checked and saves back unchanged; the same button clicked
    // under that disposition stores the same codes.
    void positionTable_data()
    {
        // Columns: the button that shows the record, the disposition combo index it opens with (0
        // for the top and bottom edges, 1 for the left and right edges), the stored Position and
        // Align codes, and the alignment getAlignment() reports.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("disposition");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("previewAlign");
        // Position codes: 0 top, 1 bottom, 2 left edge, 3 right edge. On the top and bottom edges
        // Align 0, 1 and 2 mean left, right and centre, and getAlignment() reports the same code.
        QTest::newRow("top left") << "tpPosTL" << 0 << 0 << 0 << 0;
        QTest::newRow("top right") << "tpPosTR" << 0 << 0 << 1 << 1;
        QTest::newRow("top centre") << "tpPosTC" << 0 << 0 << 2 << 2;
        // On the vertical edges the stored codes differ from getAlignment(). On the left edge
        // Align 0 is the bottom and 1 the top; on the right edge Align 0 is the top and 1 the
        // bottom. getAlignment() swaps 0 and 1 on both edges, so the left edge's bottom stores 0
        // but reports 1. Code 2 is the middle everywhere.
        QTest::newRow("left edge, bottom") << "tpPosBL" << 1 << 2 << 0 << 1;
        QTest::newRow("left edge, top") << "tpPosTL" << 1 << 2 << 1 << 0;
        QTest::newRow("left edge, middle") << "tpPosLC" << 1 << 2 << 2 << 2;
        QTest::newRow("right edge, top") << "tpPosTR" << 1 << 3 << 0 << 1;
        QTest::newRow("right edge, bottom") << "tpPosBR" << 1 << 3 << 1 << 0;
        QTest::newRow("right edge, middle") << "tpPosRC" << 1 << 3 << 2 << 2;
        QTest::newRow("bottom left") << "tpPosBL" << 0 << 1 << 0 << 0;
        QTest::newRow("bottom right") << "tpPosBR" << 0 << 1 << 1 << 1;
        QTest::newRow("bottom centre") << "tpPosBC" << 0 << 1 << 2 << 2;
    }

    // Each row runs two independent editors. The first loads the row's codes and checks what is
    // shown and what is saved; the second reaches the same button from another disposition and
    // checks what the clicks store.
    void positionTable()
    {
        QFETCH(QString, button);
        QFETCH(int, disposition);
        QFETCH(int, position);
        QFETCH(int, align);
        QFETCH(int, previewAlign);
        {
            TextPrintDriver d;
            d.record() = vorntest::serviceMentions();
            d.record().Position = position;
            d.record().Align = align;
            // A copy taken before open(), so the whole record after validating can be compared
            // with what was stored, not only Position and Align.
            const sPrintTextProperties oStored = d.record();
            d.open();
            // Exactly the row's button, and no other, is checked.
            QCOMPARE(checkedPositions(d), QStringList{button});
            QCOMPARE(d.get<QComboBox>("tpDisposition")->currentIndex(), disposition);
            QCOMPARE(d.editor->getPosition(), position);
            QCOMPARE(d.editor->getAlignment(), previewAlign);
            // No widget is touched, so validating saves what was shown.
            d.press("validateBtn");
            QCOMPARE(d.record().Position, position);
            QCOMPARE(d.record().Align, align);
            // Saved as shown: the record as it was, colours in their own case.
            QVERIFY2(d.record() == oStored, qPrintable(describe(d.record())));
        }
        {
            // From another place: the disposition by the keyboard, the button by a click.
            TextPrintDriver d;
            d.record() = vorntest::serviceMentions();
            // The start always lies on the other pair of edges, the left edge for disposition 0
            // and the top for disposition 1, with Align 2, so choosing the row's disposition is a
            // real switch before the click.
            d.record().Position = disposition == 0 ? 2 : 0;
            d.record().Align = 2;
            d.open();
            d.choose("tpDisposition", disposition);
            d.press(qPrintable(button));
            QCOMPARE(checkedPositions(d), QStringList{button});
            // After the clicks the editor shows its reset button.
            QVERIFY(d.resetShown());
            d.press("validateBtn");
            QCOMPARE(d.record().Position, position);
            QCOMPARE(d.record().Align, align);
        }
    }

    // A position or alignment outside the table (a profile or the service's
    // configuration) checks no button. Saved as shown, it stays as given;
    // saved with another change, the edge's middle is stored.
    void alignmentOutOfRange_data()
    {
        // Columns: the stored codes, the disposition they open with, and the codes saved once
        // another change is made.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("disposition");
        QTest::addColumn<int>("savedPosition");
        QTest::addColumn<int>("savedAlign");
        // Positions 0 and 1, and any unknown position, open in disposition 0; positions 2 and 3
        // open in disposition 1. With another change, the fallback depends only on the
        // disposition: 0 saves bottom centre (1, 2) and 1 saves the right-edge middle (3, 2). So
        // even "top, align 3" comes back on the bottom edge, and "left, align -1" on the right
        // edge.
        QTest::newRow("top, align 3") << 0 << 3 << 0 << 1 << 2;
        QTest::newRow("bottom, align 1000") << 1 << 1000 << 0 << 1 << 2;
        QTest::newRow("left, align -1") << 2 << -1 << 1 << 3 << 2;
        QTest::newRow("right, align 9") << 3 << 9 << 1 << 3 << 2;
        QTest::newRow("position 4") << 4 << 0 << 0 << 1 << 2;
        QTest::newRow("position -7, align 40") << -7 << 40 << 0 << 1 << 2;
    }

    void alignmentOutOfRange()
    {
        QFETCH(int, position);
        QFETCH(int, align);
        QFETCH(int, disposition);
        QFETCH(int, savedPosition);
        QFETCH(int, savedAlign);
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().Position = position;
        d.record().Align = align;
        d.open();
        // No button matches out-of-range codes.
        QVERIFY(checkedPositions(d).isEmpty());
        QCOMPARE(d.get<QComboBox>("tpDisposition")->currentIndex(), disposition);
        d.press("validateBtn");
        // Saved without a change, the out-of-range codes come back as given.
        QCOMPARE(d.record().Position, position);
        QCOMPARE(d.record().Align, align);
        // Reopens the record just saved, which still holds the out-of-range codes.
        d.open();
        // Toggling bold makes the save a changed one, which stores the fallback codes.
        d.press("tpBold");
        d.press("validateBtn");
        QCOMPARE(d.record().Position, savedPosition);
        QCOMPARE(d.record().Align, savedAlign);
    }

    // Opacity in percent on the screen, alpha in hexadecimal after the colour.
    void opacityToAlpha_data()
    {
        // Columns: the slider, the percent slid to, the two lower-case hex digits expected after
        // the colour, and the percent shown on reopening.
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("alpha");
        QTest::addColumn<int>("reopened");
        // Both directions truncate. 10 % gives 25.5, stored as 0x19 = 25, which reads back as 9.8
        // and shows as 9. 50 % gives 127.5, stored as 0x7f = 127, which reads back as 49.8 and
        // shows as 49. The text slider reopens at 10 rather than 9 because its opacity is raised
        // to 10 (see alphaToOpacity).
        QTest::newRow("text 10 %") << "tpColorOpacity" << 10 << "19" << 10;
        QTest::newRow("text 50 %") << "tpColorOpacity" << 50 << "7f" << 49;
        QTest::newRow("text 100 %") << "tpColorOpacity" << 100 << "ff" << 100;
        QTest::newRow("background 0 %") << "tpBackOpacity" << 0 << "00" << 0;
        QTest::newRow("background 10 %") << "tpBackOpacity" << 10 << "19" << 9;
        QTest::newRow("background 50 %") << "tpBackOpacity" << 50 << "7f" << 49;
        QTest::newRow("background 100 %") << "tpBackOpacity" << 100 << "ff" << 100;
    }

    void opacityToAlpha()
    {
        QFETCH(QString, slider);
        QFETCH(int, percent);
        QFETCH(QString, alpha);
        QFETCH(int, reopened);
        // Text rows check Color and tpColorOpacityValue; background rows check BackColor and
        // tpBackOpacityValue.
        const bool bText = slider == "tpColorOpacity";
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // Opacities that no row slides to: each slide is a change.
        d.record().Color = "12AB9F40";
        d.record().BackColor = "019EE3C0";
        d.open();
        d.slide(qPrintable(slider), percent);
        // The percent box follows the slider at once, with a space before the sign.
        QCOMPARE(d.get<QLineEdit>(bText ? "tpColorOpacityValue" : "tpBackOpacityValue")->text(),
                 QStringLiteral("%1 %").arg(percent));
        d.press("validateBtn");
        const QString sSaved = bText ? d.record().Color : d.record().BackColor;
        // The RGB part comes back in lower case: "12AB9F" is saved as "12ab9f", followed by the
        // new alpha.
        QCOMPARE(sSaved, (bText ? QString("12ab9f") : QString("019ee3")) + alpha);

        d.open();
        // Reopening reads the saved alpha back, not the percent that was slid to.
        QCOMPARE(d.get<QSlider>(qPrintable(slider))->value(), reopened);
        QCOMPARE(d.get<QLineEdit>(bText ? "tpColorOpacityValue" : "tpBackOpacityValue")->text(),
                 QStringLiteral("%1 %").arg(reopened));
    }

    // Alpha to percent when a record opens.
    void alphaToOpacity_data()
    {
        // Columns: the two stored colours with their alpha suffix, and the percent each slider and
        // its box show on opening.
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("backColor");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("back");
        QTest::newRow("defaults") << "FFFFFFFF" << "019EE3FF" << 100 << 100;
        // An alpha of 00 shows 0 % for the background but 10 % for the text, whose slider is
        // raised to 10.
        QTest::newRow("alpha 00: text raised to 10") << "00000000" << "01020300" << 10 << 0;
        QTest::newRow("alpha 7f") << "0000007f" << "0102037F" << 49 << 49;
        // 0x19 = 25 reads as 25 * 100 / 255 = 9.8. That is truncated to 9 for the background and
        // raised to 10 for the text.
        QTest::newRow("alpha 19") << "00000019" << "01020319" << 10 << 9;
        // An alpha that is not hexadecimal reads as 0, so the background shows 0 and the text its
        // floor of 10.
        QTest::newRow("alpha not hexadecimal") << "000000zz" << "010203g1" << 10 << 0;
    }

    void alphaToOpacity()
    {
        QFETCH(QString, color);
        QFETCH(QString, backColor);
        QFETCH(int, text);
        QFETCH(int, back);
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().Color = color;
        d.record().BackColor = backColor;
        d.open();
        QCOMPARE(d.get<QSlider>("tpColorOpacity")->value(), text);
        QCOMPARE(d.get<QSlider>("tpBackOpacity")->value(), back);
        QCOMPARE(d.get<QLineEdit>("tpColorOpacityValue")->text(), QStringLiteral("%1 %").arg(text));
        QCOMPARE(d.get<QLineEdit>("tpBackOpacityValue")->text(), QStringLiteral("%1 %").arg(back));
    }

    // A colour text that cannot be read is stored back as it was, without a
    // word to the user, until a colour is picked.
    void unreadableColourKept_data()
    {
        // Columns: the stored BackColor text, whether a colour is picked, and the BackColor saved.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("saved");
        // Unreadable texts come back character for character, whether the digits are bad, the text
        // is too short or empty, or the alpha is bad. A readable text keeps its upper case when
        // nothing is picked.
        QTest::newRow("not hexadecimal") << "zzzzzzff" << false << "zzzzzzff";
        QTest::newRow("too short") << "12AB" << false << "12AB";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("alpha not hexadecimal") << "12ab9fzz" << false << "12ab9fzz";
        // A pick replaces the text with the picked colour in lower case, plus the alpha ff from
        // the 100 % slide.
        QTest::newRow("picked replaces it") << "zzzzzzff" << true << "336699ff";
        QTest::newRow("readable, upper case") << "12AB9FFF" << false << "12AB9FFF";
        QTest::newRow("readable, upper case, a colour picked") << "12AB9FFF" << true << "336699ff";
    }

    void unreadableColourKept()
    {
        QFETCH(QString, stored);
        QFETCH(bool, pick);
        QFETCH(QString, saved);
        // Collects any message shown while the editor runs; it must stay empty.
        vorntest::MessageCatcher oCatcher;
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().BackColor = stored;
        d.open();
        if (pick) {
            // Sets the background opacity to 100 % first, so a picked colour is saved with alpha
            // ff.
            d.slide("tpBackOpacity", 100);
            // The colour the next press of a colour button yields.
            d.editor->colourAnswer = QColor("#336699");
            d.press("tpBackColor");
            // Exactly one dialog was opened, titled for the background colour.
            QCOMPARE(d.editor->titles, QStringList{"Couleur de fond"});
            QCOMPARE(d.button("tpBackColor")->styleSheet(), QString("background:#336699; border-radius: 2px;"));
        }
        d.press("validateBtn");
        QCOMPARE(d.record().BackColor, saved);
        QVERIFY(oCatcher.texts.isEmpty());
        // Validating closes the editor and returns to the screen shown before it.
        QCOMPARE(d.fixture.current(), d.fixture.previous);
    }

    void colourDialog()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // The defaults equal the record, so nothing differs and the reset button starts hidden.
        d.defaults() = d.record();
        d.open();
        QVERIFY(!d.resetShown());
        // Each button shows its colour; a reader is told its name, with its
        // code.
        const auto told = [&d](const char* a_sButton) {
            // The accessible description of a colour button, such as "blanc (#ffffff)": a colour
            // name followed by its lower-case code.
            return QAccessible::queryAccessibleInterface(d.button(a_sButton))->text(QAccessible::Description);
        };
        QCOMPARE(told("tpTextColor"), QString("blanc (#ffffff)"));
        QCOMPARE(told("tpBackColor"), QString("bleu vif (#019ee3)"));
        // Cancelled: nothing changes.
        d.editor->colourAnswer = QColor();
        d.press("tpTextColor");
        QVERIFY(!d.resetShown());
        QCOMPARE(d.button("tpTextColor")->styleSheet(), QString("background: #ffffff; border-radius: 2px;"));
        // The same colour: no change to show.
        d.editor->colourAnswer = QColor("#ffffff");
        d.press("tpTextColor");
        QVERIFY(!d.resetShown());
        d.editor->colourAnswer = QColor("#102030");
        d.press("tpTextColor");
        QVERIFY(d.resetShown());
        // Each of the three presses opened one dialog, all with the same title.
        QCOMPARE(d.editor->titles, QStringList({"Couleur du texte", "Couleur du texte", "Couleur du texte"}));
        QCOMPARE(d.editor->textColor(), QColor("#102030"));
        QCOMPARE(told("tpTextColor"), QString("noir (#102030)"));
        d.press("validateBtn");
        // The picked colour is saved in lower case with alpha ff.
        QCOMPARE(d.record().Color, QString("102030ff"));
    }

    // Blank labels store the fields' hints; other texts are stored as typed.
    void blankLabels_data()
    {
        // Columns: the text typed into the company, signature and date fields, then the values
        // expected in TextCompany, TextUser and TextDate.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("date");
        // Empty or blank-only input stores each field's hint ("Émis par", "Imprimé par", "Le").
        // Text with any non-space character is stored as typed, spaces included.
        QTest::newRow("empty") << "" << "Émis par" << "Imprimé par" << "Le";
        QTest::newRow("blanks") << "   " << "Émis par" << "Imprimé par" << "Le";
        QTest::newRow("spaces kept") << " Par " << " Par " << " Par " << " Par ";
    }

    void blankLabels()
    {
        QFETCH(QString, typed);
        QFETCH(QString, company);
        QFETCH(QString, user);
        QFETCH(QString, date);
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // A company label that differs from its hint, so typing a blank text changes the record.
        d.record().TextCompany = "Société X";
        d.open();
        for (const char* sField : {"tpCompany", "tpSignature", "tpDate"})
            d.type(sField, typed);
        // An empty custom text is stored as an empty Text, not replaced by a hint.
        d.type("tpText", "");
        QVERIFY(d.resetShown());
        d.press("validateBtn");
        QCOMPARE(d.record().TextCompany, company);
        QCOMPARE(d.record().TextUser, user);
        QCOMPARE(d.record().TextDate, date);
        QCOMPARE(d.record().Text, QString());
    }

    void previewText()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // The account's company name is what the preview prints after the company label.
        d.fixture.controller->account().sCompany = "Kestrane SA";
        d.open();
        // With every field empty, the preview falls back to the hints; the custom text line stays,
        // empty, before the newline.
        for (const char* sField : {"tpText", "tpCompany", "tpSignature", "tpDate"})
            d.type(sField, "");
        const QString sDate = d.get<QLabel>("tpDateValue")->text();
        QVERIFY(!sDate.isEmpty());
        // Layout: custom text, newline, then "<company label> <company>. <user label> <user>.
        // <date label> <date>".
        QCOMPARE(d.editor->getPrintText(),
                 "\nÉmis par Kestrane SA. Imprimé par E-mail / UUID. Le " + sDate);
        d.type("tpText", "Ligne");
        // The typed label keeps its spaces and is still followed by one space, hence two spaces
        // before the company name.
        d.type("tpCompany", " De ");
        // getCustomText() returns only the custom line, without the mentions.
        QCOMPARE(d.editor->getCustomText(), QString("Ligne"));
        QCOMPARE(d.editor->getPrintText(),
                 "Ligne\n De  Kestrane SA. Imprimé par E-mail / UUID. Le " + sDate);
    }

    // The service's company name is shown as written: markup in it neither
    // styles the label nor pulls in a local image.
    void companyNameShownAsWritten()
    {
        // Writes a real 240 x 240 image to a temporary folder, so an img tag in the name would
        // have something to load.
        QTemporaryDir oFolder;
        QImage oImage(240, 240, QImage::Format_RGB32);
        oImage.fill(Qt::red);
        const QString sImage = oFolder.filePath("logo.png");
        QVERIFY(oImage.save(sImage));
        // A company name holding bold markup and an img tag pointing at that file.
        const QString sCompany = QStringLiteral("<b>K</b><img src=\"%1\">").arg(QUrl::fromLocalFile(sImage).toString());

        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.fixture.controller->account().sCompany = sCompany;
        d.open();
        auto* pValue = d.get<QLabel>("tpCompanyValue");
        // The label text is the raw string, tags included.
        QCOMPARE(pValue->text(), sCompany);
        // Polishing applies the style before the size hint is read.
        pValue->ensurePolished();
        const QSize oShown = pValue->sizeHint();
        // A drawn image would make the label at least 240 tall.
        QVERIFY2(oShown.height() < oImage.height(), "the image was drawn");
        // Shown as plain text, the label is at least as wide as the whole raw string, tags and
        // all; rendered markup would be narrower.
        QVERIFY2(oShown.width() >= pValue->fontMetrics().horizontalAdvance(sCompany), "the markup was read");
    }

    // Font, size and style, and margins: record -> widgets -> record. Saved
    // as shown, a record comes back as it was; with another change, what
    // the widgets show is stored.
    void styleRoundTrip_data()
    {
        // Columns: the record stored, an optional action before validating ("" or "bold"), and the
        // record expected afterwards.
        QTest::addColumn<sPrintTextProperties>("stored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<sPrintTextProperties>("saved");
        const sPrintTextProperties base = vorntest::serviceMentions();
        sPrintTextProperties styled = base;
        // Style is a bit set; styleByClicks shows that bold is 1 and underline is 4.
        styled.Style = 1 | 2 | 4;
        styled.Size = 28;
        styled.Margin = 2;
        styled.PageMargin = 1;
        QTest::newRow("styled") << styled << "" << styled;
        sPrintTextProperties odd = base;
        // Size 13, Margin 5 and PageMargin -1 match no entry in their lists.
        odd.Size = 13;
        odd.Margin = 5;
        odd.PageMargin = -1;
        odd.Font = "Police Absente";
        // Untouched, the record is saved whole, even with those values.
        QTest::newRow("size and margins not in the lists, saved as shown") << odd << "" << odd;
        // After bold is pressed, what the widgets show is saved: size 6, both margins 0, Style 1
        // and colours in lower case, while the Font text is kept as stored.
        sPrintTextProperties oddSaved = odd;
        oddSaved.Size = 6;
        oddSaved.Margin = 0;
        oddSaved.PageMargin = 0;
        oddSaved.Style = 1;
        oddSaved.Color = oddSaved.Color.toLower();
        oddSaved.BackColor = oddSaved.BackColor.toLower();
        QTest::newRow("size and margins not in the lists, bold chosen, font kept") << odd << "bold" << oddSaved;
    }

    void styleRoundTrip()
    {
        QFETCH(sPrintTextProperties, stored);
        QFETCH(QString, action);
        QFETCH(sPrintTextProperties, saved);
        TextPrintDriver d;
        d.record() = stored;
        d.open();
        if (action == "bold")
            d.press("tpBold");
        d.press("validateBtn");
        QVERIFY2(d.record() == saved, qPrintable(describe(d.record()) + "\nwanted\n" + describe(saved)));
    }

    void styleByClicks()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.open();
        d.press("tpBold");
        d.press("tpUnderline");
        d.choose("tpFontSize", 13); // "32"
        // Margin and PageMargin store the combo index chosen, here 1 and 2.
        d.choose("tpMargin", 1);
        d.choose("tpPageMargin", 2);
        d.press("validateBtn");
        QCOMPARE(d.record().Style, 1 | 4);
        QCOMPARE(d.record().Size, 32);
        QCOMPARE(d.record().Margin, 1);
        QCOMPARE(d.record().PageMargin, 2);
    }

    // The middle of an edge the disposition does not use gives way to a corner;
    // a corner stays, and its codes change with the disposition.
    void dispositionSwitch()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().Position = 0;
        d.record().Align = 2; // top centre
        d.open();
        // In disposition 0 the left-edge and right-edge middles are disabled.
        QVERIFY(!d.button("tpPosLC")->isEnabled());
        QVERIFY(!d.button("tpPosRC")->isEnabled());
        // Switching to the vertical edges moves top centre to tpPosBL, the bottom of the left
        // edge, and disables the top and bottom centres.
        d.choose("tpDisposition", 1);
        QCOMPARE(checkedPositions(d), QStringList{"tpPosBL"});
        QVERIFY(!d.button("tpPosTC")->isEnabled());
        QVERIFY(!d.button("tpPosBC")->isEnabled());
        QVERIFY(d.button("tpPosLC")->isEnabled());
        d.press("tpPosLC");
        // Back in disposition 0, the left-edge middle becomes tpPosBR.
        d.choose("tpDisposition", 0);
        QCOMPARE(checkedPositions(d), QStringList{"tpPosBR"});

        // A corner stays checked across the switch; on the right edge, top right stores Position 3
        // with Align 0.
        d.press("tpPosTR");
        d.choose("tpDisposition", 1);
        QCOMPARE(checkedPositions(d), QStringList{"tpPosTR"});
        d.press("validateBtn");
        QCOMPARE(d.record().Position, 3);
        QCOMPARE(d.record().Align, 0);
    }

    void withoutPermission()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // The defaults differ from the record only in Text, so pressing defaultConf has a visible
        // effect.
        d.defaults() = d.record();
        d.defaults().Text = "Autre";
        // Opened with 0, every editing widget and position button is disabled, while validate,
        // cancel, defaultConf and the preview stay enabled.
        d.open(0);
        for (const char* sName : {"tpText", "tpCompany", "tpSignature", "tpDate", "tpFont", "tpFontSize", "tpBold",
                                  "tpTextColor", "tpColorOpacity", "tpBackOpacity", "tpDisposition", "tpMargin",
                                  "tpPageMargin"})
            QVERIFY2(!d.get<QWidget>(sName)->isEnabled(), sName);
        for (const char* sName : kPositionButtons)
            QVERIFY2(!d.button(sName)->isEnabled(), sName);
        for (const char* sName : {"validateBtn", "cancelBtn", "defaultConf", "tpPreview"})
            QVERIFY2(d.get<QWidget>(sName)->isEnabled(), sName);
        // Reset still works, and validateBtn saves its values.
        d.press("defaultConf");
        QCOMPARE(d.get<QLineEdit>("tpText")->text(), QString("Autre"));
        d.press("validateBtn");
        QCOMPARE(d.record().Text, QString("Autre"));
    }

    void resetThenCancelOrSave_data()
    {
        // Each row resets, then either cancels or saves.
        QTest::addColumn<bool>("save");
        QTest::newRow("cancel") << false;
        QTest::newRow("save") << true;
    }

    void resetThenCancelOrSave()
    {
        QFETCH(bool, save);
        TextPrintDriver d;
        d.defaults() = vorntest::serviceMentions();
        d.record() = d.defaults();
        // Text, Position 2 with Align 2 (the left-edge middle) and Style all differ from the
        // defaults, so the reset button shows.
        d.record().Text = "Mon texte";
        d.record().Position = 2;
        d.record().Align = 2;
        d.record().Style = 2;
        const sPrintTextProperties oBefore = d.record();
        d.open();
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        // After the reset nothing differs from the defaults, yet the record stays untouched until
        // a button closes the editor.
        QVERIFY(!d.resetShown());
        QVERIFY(d.record() == oBefore);
        QCOMPARE(d.get<QLineEdit>("tpText")->text(), d.defaults().Text);
        // The defaults place the text bottom right.
        QCOMPARE(checkedPositions(d), QStringList{"tpPosBR"});
        QVERIFY(!d.button("tpItalic")->isChecked());
        // Italic toggled on shows the reset button; toggled off again, the widgets match the
        // defaults once more.
        d.press("tpItalic");
        QVERIFY(d.resetShown());
        d.press("tpItalic");
        d.press(save ? "validateBtn" : "cancelBtn");
        // Save and cancel both go back to the previous screen.
        QCOMPARE(d.fixture.current(), d.fixture.previous);
        if (!save) {
            QVERIFY(d.record() == oBefore);
            return;
        }
        // Saved as the reset showed them, the defaults come back whole: the
        // editor opens again without its reset button.
        QVERIFY2(d.record() == d.defaults(), qPrintable(describe(d.record())));
        d.open();
        QVERIFY(!d.resetShown());
    }

    void bubbles()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.open();
        auto* pPanel = d.get<QWidget>("textPrintContainer");
        // Counts the panel's direct QLabel children, which is where bubbles are added.
        const int nBefore = pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size();
        d.hover("infoHover", true);
        // A second hover on the same icon adds no second bubble.
        d.hover("infoHover", true);
        const QList<QLabel*> lAfter = pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(lAfter.size(), nBefore + 1);
        QLabel* pBubble = lAfter.last();
        QVERIFY(pBubble->text().contains("Les mentions Date, Utilisateur, Société"));
        QVERIFY(pBubble->styleSheet().contains("rgb(16, 106, 166)"));
        auto* pIcon = d.get<QWidget>("infoHover");
        // The icon's bottom-right corner in panel coordinates; the bubble's right edge meets it
        // and the bubble's top sits 4 below.
        const QPoint oIconCorner = pIcon->mapTo(pPanel, QPoint(pIcon->width(), pIcon->height()));
        // QRect::right() is left + width - 1, hence the + 1.
        QCOMPARE(pBubble->geometry().right() + 1, oIconCorner.x());
        QCOMPARE(pBubble->y(), oIconCorner.y() + 4);
        d.hover("infoHover", false);
        // QTRY_COMPARE keeps the event loop running until the bubble is gone.
        QTRY_COMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), nBefore);

        d.hover("tpPreviewInfo", true);
        QCOMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).last()->text(),
                 QString("L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu peut être "
                         "différent."));
        d.hover("tpPreviewInfo", false);
        QTRY_COMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), nBefore);
    }

    void throughController()
    {
        // Drives the editor through the controller instead of the driver, so opening, closing and
        // writing the record all go through openTextPrint().
        vorntest::EditorFixture f;
        f.controller->getPrintTextProperties() = vorntest::serviceMentions();
        f.controller->openTextPrint();
        // The QPointer turns null once the editor is destroyed, which is checked at the end.
        QPointer<VornPrinterTextPrint> pEditor = f.controller->m_pTextPrintScreen;
        QCOMPARE(f.current(), pEditor.data());
        click(vorntest::child<QPushButton>(pEditor, "tpBold"));
        // Cancel drops the bold change: Style stays 0 and the screen goes back.
        click(vorntest::child<QPushButton>(pEditor, "cancelBtn"));
        QCOMPARE(f.current(), f.previous);
        QCOMPARE(f.controller->getPrintTextProperties().Style, 0);
        // Waits for the closed editor to be deleted.
        QTRY_VERIFY(pEditor.isNull());

        f.controller->openTextPrint();
        pEditor = f.controller->m_pTextPrintScreen;
        click(vorntest::child<QPushButton>(pEditor, "tpBold"));
        click(vorntest::child<QPushButton>(pEditor, "validateBtn"));
        QCOMPARE(f.current(), f.previous);
        // Validate keeps bold: Style becomes 1.
        QCOMPARE(f.controller->getPrintTextProperties().Style, 1);
        QTRY_VERIFY(pEditor.isNull());
    }
};

// QTEST_MAIN provides main() and runs every private slot in declaration order.
QTEST_MAIN(TestTextPrintEditor)
#include "tst_textprinteditor.moc"
