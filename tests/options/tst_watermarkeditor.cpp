/*
 * Tests the watermark options editor by driving it from outside. A WatermarkDriver holds the
 * stored record and the defaults, opens the editor, and reaches its child widgets by object name.
 * Each test sets a record, opens the editor, presses or types like a user, then saves or cancels.
 * It then checks the stored record and which screen the fixture shows. initTestCase fills the
 * image members first, because QtTest runs it before any `_data` function, and roundTrip_data
 * reads them.
 */
#include "watermarkdriver.h"

#include "common/testsupport.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QScreen>
#include <QTranslator>
#include <QWindow>

using namespace kestrane;
using vorntest::click;
using vorntest::WatermarkDriver;

Q_DECLARE_METATYPE(kestrane::sWatermarkProperties)

namespace {

// Builds the failure text shown when two records differ, with every compared field on one line.
QString describe(const sWatermarkProperties& r)
{
    // Only the first 20 characters of Image are shown, so a long base64 text does not bury the
    // other fields; the two-argument and three-argument arg calls fill the lowest remaining
    // markers in order, e.g. %3 and %4 with Font and TextColor.
    return QStringLiteral("Text=%1 Size=%2 Font=%3 Colour=%4 Style=%5 Image=%6 Path=%7 Format=%8 Disp=%9 "
                          "Margin=%10 Pos=%11 Repeat=%12 Stretch=%13 Opacity=%14")
        .arg(r.Text)
        .arg(r.TextSize)
        .arg(r.Font, r.TextColor)
        .arg(r.TextStyle)
        .arg(r.Image.left(20), r.ImagePath, r.ImageFormat)
        .arg(r.Disposition)
        .arg(r.Margin)
        .arg(r.Position)
        .arg(r.Repeat)
        .arg(r.Stretch)
        .arg(r.Opacity);
}

// Base64 in lines of 72 characters, each ended by a line feed, written out
// here from the file's bytes.
QString base64Lines(const QByteArray& a_oBytes)
{
    // Base64 gives 4 characters per 3 bytes, so 180 bytes make 240 characters.
    const QString sAll = QString::fromLatin1(a_oBytes.toBase64());
    QString sText;
    // For those 240 characters this gives lines of 72, 72, 72 and 24, each ending in '\n'; empty
    // input gives an empty string.
    for (int i = 0; i < sAll.size(); i += 72)
        sText += sAll.mid(i, 72) + QLatin1Char('\n');
    return sText;
}

} // namespace

class TestWatermarkEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_oFiles;
    // The upper-case suffix matters: picking this file must save the format as "PNG", taken with
    // its case.
    QString m_sPicked;     // a PNG file with an upper-case suffix
    QByteArray m_oPicked;  // its bytes
    // The base64 text, in 72-character lines, of a 30×20 blue PNG, used as the image that a record
    // or the defaults carry.
    QString m_sServiceImage;

private slots:
    void initTestCase()
    {
        // The translation tests rely on this identity.
        vorntest::setProgramIdentity();
        qRegisterMetaType<sWatermarkProperties>();
        m_oPicked = vorntest::pngBytes(120, 90, Qt::red);
        // m_oFiles lives as long as the test object, so this file stays on disk for every row and
        // test.
        m_sPicked = m_oFiles.filePath("logo.PNG");
        QVERIFY(vorntest::writeFile(m_sPicked, m_oPicked));
        // Computed once so that image rows and tests compare against the same text.
        m_sServiceImage = base64Lines(vorntest::pngBytes(30, 20, Qt::blue));
    }

    // Record -> widgets -> record: the editor opens on a record, the user does
    // what the row says, ENREGISTRER writes the widgets back.
    void roundTrip_data()
    {
        // The record the editor opens on.
        QTest::addColumn<sWatermarkProperties>("stored");
        // What the user does before saving: "", "bold", "pick", "text" or "none"; an empty action
        // saves straight away.
        QTest::addColumn<QString>("action");
        // The record expected after ENREGISTRER.
        QTest::addColumn<sWatermarkProperties>("saved");

        // Saved as shown, a record comes back as it was, even where the
        // widgets cannot show it as it is.
        const sWatermarkProperties base = vorntest::serviceRecord();
        QTest::newRow("predefined text, diagonal default position") << base << "" << base;
        // Any change makes the editor write every widget back, so the default diagonal position
        // becomes the centre code 8 as shown on the buttons.
        QTest::newRow("diagonal default position, bold chosen") << base << "bold" << [&] {
            sWatermarkProperties r = base;
            r.TextStyle = 1;
            r.Position = 8; // the editor writes the centre's own code
            return r;
        }();

        sWatermarkProperties free = base;
        free.Text = "brouillon";
        free.Disposition = 0;
        free.Position = 4;
        // Two style bits together; bit 1 is the one the "bold" rows add.
        free.TextStyle = 1 | 4;
        free.TextColor = "12ab9f";
        QTest::newRow("free text, style and colour") << free << "" << free;

        sWatermarkProperties size = base;
        size.TextSize = 30;
        // 30 is not a listed size; the editor shows 8, as opensWithRecordShown checks.
        QTest::newRow("size not in the list, saved as shown") << size << "" << size;
        sWatermarkProperties sizeSaved = size;
        // Once something else changes, the shown 8 replaces the stored 30.
        sizeSaved.TextSize = 8;
        sizeSaved.TextStyle = 1;
        sizeSaved.Position = 8;
        QTest::newRow("size not in the list, bold chosen") << size << "bold" << sizeSaved;

        sWatermarkProperties faint = base;
        faint.Opacity = 7;
        QTest::newRow("low opacity, saved as shown") << faint << "" << faint;
        sWatermarkProperties faintSaved = faint;
        // With 7 stored, the slider sits at 10 while the label reads "7 %", so a save after a
        // change writes 10.
        faintSaved.Opacity = 10;
        faintSaved.TextStyle = 1;
        faintSaved.Position = 8;
        QTest::newRow("low opacity, bold chosen") << faint << "bold" << faintSaved;

        // Diagonal positions saved untouched stay as they are; after any change they map as 9→1,
        // 10→3 and 11→8, and 1 and 3 stay unchanged.
        for (int nPosition : {9, 10, 11, 1, 3}) {
            sWatermarkProperties diagonal = base;
            diagonal.Position = nPosition;
            QTest::addRow("diagonal position %d, saved as shown", nPosition) << diagonal << "" << diagonal;
            sWatermarkProperties saved = diagonal;
            saved.TextStyle = 1;
            saved.Position = nPosition == 9 ? 1 : nPosition == 10 ? 3 : nPosition == 11 ? 8 : nPosition;
            QTest::addRow("diagonal position %d, bold chosen", nPosition) << diagonal << "bold" << saved;
        }

        sWatermarkProperties grid = base;
        grid.Disposition = 0;
        grid.Repeat = 1;
        grid.Margin = 2;
        grid.Position = 4;
        // Spacing 2 and stretch 45 must both survive the save.
        grid.Stretch = 45;
        QTest::newRow("repeat with large spacing, saved as shown") << grid << "" << grid;
        sWatermarkProperties gridSaved = grid;
        gridSaved.TextStyle = 1;
        // Margin, Repeat and Stretch still come back as stored; only Position is written as -1.
        gridSaved.Position = -1; // the buttons are off while repeating
        QTest::newRow("repeat with large spacing, bold chosen") << grid << "bold" << gridSaved;

        sWatermarkProperties margin = base;
        margin.Disposition = 1;
        margin.Margin = 1;
        margin.Position = 6;
        QTest::newRow("vertical with medium margin") << margin << "" << margin;

        sWatermarkProperties unknownFont = base;
        // A family the system lacks must still be saved under its stored name.
        unknownFont.Font = "Arial Imaginary";
        unknownFont.Position = 8;
        QTest::newRow("font not installed kept") << unknownFont << "" << unknownFont;

        sWatermarkProperties stored = base;
        stored.Text.clear();
        stored.Image = m_sServiceImage;
        stored.ImageFormat = "png";
        stored.Position = 8;
        // An image record with no text, saved untouched, keeps the service image text and format.
        QTest::newRow("kept stored image") << stored << "" << stored;

        sWatermarkProperties picked = stored;
        picked.Image = base64Lines(m_oPicked);
        picked.ImagePath = m_sPicked;
        // The image is taken from the file's bytes, and its path and its suffix, case kept, are
        // stored too.
        picked.ImageFormat = "PNG";
        QTest::newRow("image picked from a file") << stored << "pick" << picked;

        sWatermarkProperties toText = stored;
        toText.Text = "PROJET";
        // The image fields stay as they were; only the text and a new font family change.
        toText.Font = "Arial"; // the form's own family for a new text
        QTest::newRow("stored image, text chosen") << stored << "text" << toText;

        sWatermarkProperties none = free;
        none.Text.clear();
        // Choosing no watermark only clears Text; disposition, position, style and colour of the
        // free record remain.
        QTest::newRow("no watermark keeps the layout") << free << "none" << none;
    }

    void roundTrip()
    {
        QFETCH(sWatermarkProperties, stored);
        QFETCH(QString, action);
        QFETCH(sWatermarkProperties, saved);
        WatermarkDriver d;
        // record() is the record the editor reads on open and writes on ENREGISTRER.
        d.record() = stored;
        d.open();
        if (action == "pick") {
            // The editor asks fileAnswer instead of showing a file dialog.
            d.editor->fileAnswer = m_sPicked;
            d.press("filigraneBrowseImage");
            // The path field must show the pick before saving, or a failure here would point at
            // the wrong step.
            QCOMPARE(d.get<QLineEdit>("filigraneImagePath")->text(), m_sPicked);
        } else if (action == "text") {
            d.press("filigraneTextType");
            d.choose("filigranePredefinedText", 2);
        } else if (action == "none") {
            d.press("filigraneNoType");
        } else if (action == "bold") {
            d.press("filigraneBold");
        }
        d.press("validateBtn");
        QVERIFY2(d.record() == saved, qPrintable(describe(d.record()) + "\nwanted\n" + describe(saved)));
        // After saving, the editor has closed and the screen shown before it is current again.
        QCOMPARE(d.fixture.current(), d.fixture.previous);
    }

    void opensWithRecordShown()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.record().Text = "BROUILLON";
        d.record().Opacity = 7;
        d.record().TextSize = 30;
        d.open();
        // A preset text goes into the combo and leaves the free field empty.
        QCOMPARE(d.get<QComboBox>("filigranePredefinedText")->currentText(), QString("BROUILLON"));
        QVERIFY(d.get<QLineEdit>("filigraneText")->text().isEmpty());
        QCOMPARE(d.get<QComboBox>("filigraneTextSize")->currentText(), QString("8"));
        // An unlisted size and a low opacity open on the nearest shown widget values, while the
        // label keeps the stored 7.
        QCOMPARE(d.get<QSlider>("filigraneOpacity")->value(), 10);
        QCOMPARE(d.get<QLineEdit>("filigraneOpacityValue")->text(), QString("7 %"));
        QCOMPARE(d.get<QSlider>("filigraneOpacity")->minimum(), 5);
        QVERIFY(d.button("filigranePosMC")->isChecked());
        // The service record's default position is shown on the centre button with code 8.
        QCOMPARE(d.editor->currentPosition(), 8);
    }

    void freeTextDisablesPredefined()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.open();
        auto* pText = d.get<QLineEdit>("filigraneText");
        auto* pPredefined = d.get<QComboBox>("filigranePredefinedText");
        pText->setFocus();
        // Any text in the free field greys out the presets; erasing both characters makes them
        // usable again.
        QTest::keyClicks(pText, "ab");
        QVERIFY(!pPredefined->isEnabled());
        QTest::keyClick(pText, Qt::Key_Backspace);
        QTest::keyClick(pText, Qt::Key_Backspace);
        QVERIFY(pPredefined->isEnabled());
        d.choose("filigranePredefinedText", 4);
        d.press("validateBtn");
        // Preset index 4 saves "DUPLICATA" with the French strings.
        QCOMPARE(d.record().Text, QString("DUPLICATA"));
    }

    // A text written through the accessibility interface (dictation,
    // braille input, a reader's "set text") is followed as a typed one: the
    // preview on the screen shows it (what the window holds, not a drawing
    // made for the test), the presets step aside, the reset button shows and
    // ENREGISTRER saves it; erased the same way, the preset is back on the
    // screen and usable.
    void writtenTextIsFollowed_data()
    {
        QTest::addColumn<bool>("inPieces");
        // A single setText call on the accessible value.
        QTest::newRow("written whole") << false;
        // Two insertText calls: "BROUILLON" at 0, then " INTERNE" at 9, ending as the same 17
        // characters.
        QTest::newRow("inserted in pieces") << true;
    }

    void writtenTextIsFollowed()
    {
        QFETCH(bool, inPieces);
        WatermarkDriver d;
        d.defaults() = vorntest::serviceRecord();
        d.record() = d.defaults();
        d.open();
        auto* pText = d.get<QLineEdit>("filigraneText");
        auto* pPredefined = d.get<QComboBox>("filigranePredefinedText");
        QWidget* pPreview = d.get<QWidget>("filigranePreview");
        // Grabs of an unexposed window do not hold real pixels, so wait for the window first.
        QVERIFY(QTest::qWaitForWindowExposed(pPreview->window()));
        // Grabs the preview's rectangle from the screen, with its origin mapped into window
        // coordinates as grabWindow expects.
        const auto onScreen = [pPreview] {
            QWindow* pWindow = pPreview->window()->windowHandle();
            const QRect oArea(pPreview->mapTo(pPreview->window(), QPoint(0, 0)), pPreview->size());
            return pWindow->screen()->grabWindow(pWindow->winId(), oArea.x(), oArea.y(), oArea.width(), oArea.height())
                .toImage();
        };
        // Must succeed before the first grab, so that the reference image is taken from the
        // preview as drawn at that point.
        QVERIFY(vorntest::handlePostedEvents());
        const QImage oPreset = onScreen();
        QVERIFY(!oPreset.isNull());
        // Starting state: empty free field, usable presets, no reset button, because the record
        // equals the defaults.
        QVERIFY(pText->text().isEmpty() && pPredefined->isEnabled() && !d.resetShown());

        const QString sWritten = QStringLiteral("BROUILLON INTERNE");
        QAccessibleInterface* pField = QAccessible::queryAccessibleInterface(pText);
        QVERIFY(pField && pField->textInterface() && pField->editableTextInterface());
        if (inPieces) {
            pField->editableTextInterface()->insertText(0, sWritten.left(9));
            pField->editableTextInterface()->insertText(9, sWritten.mid(9));
        } else {
            pField->setText(QAccessible::Value, sWritten);
        }
        QCOMPARE(pText->text(), sWritten);
        QVERIFY(!pPredefined->isEnabled());
        QVERIFY(d.resetShown());
        // Repainting is queued, so the preview is polled until it differs.
        QTRY_VERIFY(onScreen() != oPreset);

        // Deleting all 17 characters must undo every effect, down to the preview matching the
        // first grab.
        pField->editableTextInterface()->deleteText(0, sWritten.size());
        QVERIFY(pPredefined->isEnabled());
        QTRY_VERIFY(onScreen() == oPreset);

        // Written again to check that text set this way is also what ENREGISTRER stores.
        pField->setText(QAccessible::Value, sWritten);
        d.press("validateBtn");
        QCOMPARE(d.record().Text, sWritten);
    }

    // The presets are the program's own words: the user's language writes
    // them on the document. A service's text is shown as it came.
    void presetsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ownText");
        QTest::addColumn<QString>("chosen");
        // An empty language keeps the program's French strings.
        QTest::newRow("French") << "" << "" << "DUPLICATA";
        QTest::newRow("English") << "en" << "CONFIDENTIEL" << "DUPLICATE";
        QTest::newRow("Spanish") << "es" << "CONFIDENTIEL" << "DUPLICADO";
    }

    void presetsInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, ownText);
        QFETCH(QString, chosen);
        QTranslator oTranslator;
        // The translator must be in place when the editor opens, since the combo's preset strings
        // are read then.
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.open();
        // Removed right after opening: the presets already built must keep the chosen language
        // until the save.
        QCoreApplication::removeTranslator(&oTranslator);
        // The service's "CONFIDENTIEL" is a preset only in French.
        auto* pText = d.get<QLineEdit>("filigraneText");
        QCOMPARE(pText->text(), ownText);
        pText->setFocus();
        // One backspace per character of the shown text; in French the field is empty, so none are
        // sent.
        for (int i = 0; i < ownText.size(); ++i)
            QTest::keyClick(pText, Qt::Key_Backspace);
        // Preset index 4 saves in the user's language: "DUPLICATE" in English, "DUPLICADO" in
        // Spanish.
        d.choose("filigranePredefinedText", 4);
        d.press("validateBtn");
        QCOMPARE(d.record().Text, chosen);
    }

    void dispositionSwitch()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.record().Disposition = 0;
        d.record().Position = 0;
        d.open();
        const QStringList lAll = {"filigranePosTL", "filigranePosTC", "filigranePosTR", "filigranePosML",
                                  "filigranePosMC", "filigranePosMR", "filigranePosBL", "filigranePosBC",
                                  "filigranePosBR"};
        const QStringList lDiagonal = {"filigranePosTR", "filigranePosMC", "filigranePosBL"};
        // Position code 0 opens on the top-left button.
        QVERIFY(d.button("filigranePosTL")->isChecked());
        // Disposition index 2 leaves only the three diagonal buttons usable and moves the check to
        // the centre.
        d.choose("filigraneDisposition", 2);
        for (const QString& sName : lAll) {
            QCOMPARE(d.button(qPrintable(sName))->isEnabled(), lDiagonal.contains(sName));
            QCOMPARE(d.button(qPrintable(sName))->isChecked(), sName == "filigranePosMC");
        }
        d.choose("filigraneDisposition", 0);
        for (const QString& sName : lAll)
            QVERIFY(d.button(qPrintable(sName))->isEnabled());
        // Going back to index 0 makes every button usable but keeps the centre code 8.
        QCOMPARE(d.editor->currentPosition(), 8);
        d.choose("filigraneDisposition", 2);
        d.press("filigranePosBL");
        QVERIFY(!d.button("filigranePosMC")->isChecked());
        d.press("validateBtn");
        QCOMPARE(d.record().Disposition, 2);
        // The bottom-left button saves code 3 together with disposition 2.
        QCOMPARE(d.record().Position, 3);
    }

    void repeatSwapsMarginsAndPositions()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.record().Disposition = 0;
        d.record().Position = 2;
        d.open();
        auto* pSpacing = d.get<QComboBox>("filigraneGridMargin");
        auto* pMargin = d.get<QComboBox>("filigraneMargin");
        // Without repeat, the spacing combo is off and the margin combo is on; the grid button
        // swaps them.
        QVERIFY(!pSpacing->isEnabled());
        QVERIFY(pMargin->isEnabled());
        d.press("filigraneGrid");
        QVERIFY(pSpacing->isEnabled());
        QVERIFY(!pMargin->isEnabled());
        QVERIFY(!d.button("filigranePosTC")->isEnabled());
        d.choose("filigraneGridMargin", 1);
        d.press("validateBtn");
        QCOMPARE(d.record().Repeat, 1);
        // While repeating, the spacing choice is saved in Margin: index 1 gives 1.
        QCOMPARE(d.record().Margin, 1);
        // Turning repeat on here keeps the position 2, whereas a record that opens already
        // repeating saves -1 in roundTrip.
        QCOMPARE(d.record().Position, 2);
    }

    void colourChoice()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.defaults() = d.record();
        d.open();
        QVERIFY(!d.resetShown());
        // The button shows the colour; a reader is told its name, with its
        // code.
        const auto told = [&d] {
            // The accessible description names the colour and adds its hex code.
            return QAccessible::queryAccessibleInterface(d.button("filigraneTextColor"))->text(QAccessible::Description);
        };
        QCOMPARE(told(), QString("noir (#000000)"));
        // An invalid colour is the cancelled dialog: it counts as one request but changes nothing,
        // so neither the reset button nor the name moves.
        d.editor->colourAnswer = QColor(); // cancelled
        d.press("filigraneTextColor");
        QCOMPARE(d.editor->colourAsked, 1);
        QVERIFY(!d.resetShown());
        QCOMPARE(told(), QString("noir (#000000)"));
        d.editor->colourAnswer = QColor(255, 0, 0);
        d.press("filigraneTextColor");
        QVERIFY(d.resetShown());
        QCOMPARE(told(), QString("rouge (#ff0000)"));
        d.press("validateBtn");
        // Saved as six lower-case hex digits without '#'.
        QCOMPARE(d.record().TextColor, QString("ff0000"));
    }

    void withoutPermissionNothingChanges()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        // With UserCanOverride at 0 every listed control opens disabled, and saving must leave the
        // record exactly as stored.
        d.record().UserCanOverride = 0;
        const sWatermarkProperties oBefore = d.record();
        d.open(0);
        for (const char* sName : {"filigraneNoType", "filigraneTextType", "filigraneImageType", "filigraneFont",
                                  "filigraneOpacity", "filigraneDisposition", "filigraneGrid", "filigranePosMC",
                                  "filigraneBrowseImage", "filigraneTextColor"})
            QVERIFY2(!d.get<QWidget>(sName)->isEnabled(), sName);
        d.press("validateBtn");
        QVERIFY2(d.record() == oBefore, qPrintable(describe(d.record())));
    }

    void resetButton()
    {
        WatermarkDriver d;
        d.defaults() = vorntest::serviceRecord();
        d.record() = d.defaults();
        d.open();
        // The reset button is shown only while the widgets differ from the defaults.
        QVERIFY(!d.resetShown());
        // Each kind of control shows it again.
        d.press("filigraneBold");
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        QVERIFY(!d.resetShown());
        // The reset puts every widget back, so bold is unchecked again.
        QVERIFY(!d.button("filigraneBold")->isChecked());
        d.choose("filigraneTextSize", 3);
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        // One arrow key moves the slider one step, enough to count as a change.
        QTest::keyClick(d.get<QSlider>("filigraneScale"), Qt::Key_Right);
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        d.press("filigraneGrid");
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        d.press("filigranePosBL");
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        d.get<QLineEdit>("filigraneText")->setFocus();
        QTest::keyClicks(d.get<QLineEdit>("filigraneText"), "x");
        // Typing in the free field counts as a change too.
        QVERIFY(d.resetShown());
    }

    void resetThenCancelOrSave_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancel") << false;
        QTest::newRow("save") << true;
    }

    // The current record is a text; the defaults carry an image from the
    // service: saving after the reset stores the default image.
    void resetThenCancelOrSave()
    {
        QFETCH(bool, save);
        WatermarkDriver d;
        sWatermarkProperties oDefault = vorntest::serviceRecord();
        oDefault.Text.clear();
        oDefault.Image = m_sServiceImage;
        oDefault.ImageFormat = "png";
        oDefault.Opacity = 60;
        d.defaults() = oDefault;
        sWatermarkProperties oCurrent = vorntest::serviceRecord();
        oCurrent.Text = "mine";
        oCurrent.Disposition = 0;
        oCurrent.Position = 5;
        d.record() = oCurrent;
        d.open();
        // The current record differs from the defaults, so the reset button shows from the start.
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        QVERIFY(!d.resetShown());
        // The defaults are an image, so the reset switches the type to image.
        QVERIFY(d.get<QRadioButton>("filigraneImageType")->isChecked());
        // The reset only changes the widgets; the record is untouched until a save.
        QVERIFY(d.record() == oCurrent); // nothing stored yet
        d.press(save ? "validateBtn" : "cancelBtn");
        // Saved as the reset showed them, the defaults come back whole.
        const sWatermarkProperties oWanted = save ? oDefault : oCurrent;
        QVERIFY2(d.record() == oWanted, qPrintable(describe(d.record())));
        QCOMPARE(d.fixture.current(), d.fixture.previous);
    }

    // A text reset to defaults that are a text: no image is carried over from
    // the image that the record had.
    void resetDropsFormerImage()
    {
        WatermarkDriver d;
        d.defaults() = vorntest::serviceRecord();
        sWatermarkProperties oCurrent = vorntest::serviceRecord();
        oCurrent.Text.clear();
        oCurrent.Image = m_sServiceImage;
        oCurrent.ImageFormat = "png";
        d.record() = oCurrent;
        d.open();
        d.press("defaultConf");
        d.press("validateBtn");
        // After the reset, the saved record equals the text defaults with no image field left over
        // from the former record.
        QVERIFY2(d.record() == d.defaults(), qPrintable(describe(d.record())));
    }

    void imageChecks_data()
    {
        QTest::addColumn<QString>("file");       // what the file dialog answers
        QTest::addColumn<QByteArray>("content");  // written there first, unless empty
        QTest::addColumn<bool>("removeBeforeSave");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file chosen") << "" << QByteArray() << false << "L'image est obligatoire";
        QTest::newRow("not an image") << "notes.png" << QByteArray("plain words") << false
                                      << "Ce fichier n'est pas une image utilisable";
        // 5 MiB plus one byte is 5,242,881 bytes.
        QTest::newRow("too large") << "big.png" << QByteArray(5 * 1024 * 1024 + 1, 'x') << false
                                   << "Ce fichier n'est pas une image utilisable";
        // A valid 4×4 PNG that is deleted after the pick, before saving.
        QTest::newRow("gone before saving") << "gone.png" << vorntest::pngBytes(4, 4, Qt::red) << true
                                            << "Le fichier indiqué pour l'image n'est pas accessible.";
    }

    void imageChecks()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, removeBeforeSave);
        QFETCH(QString, message);
        QTemporaryDir oDir;
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        const sWatermarkProperties oBefore = d.record();
        d.open();
        d.press("filigraneImageType");
        // Collects the messages the editor shows, from this point on.
        vorntest::MessageCatcher oMessages;
        // An empty file row never opens the browser, so saving meets an image type with no image.
        if (!file.isEmpty()) {
            d.editor->fileAnswer = oDir.filePath(file);
            QVERIFY(vorntest::writeFile(d.editor->fileAnswer, content));
            d.press("filigraneBrowseImage");
        }
        if (removeBeforeSave) {
            QCOMPARE(d.get<QLineEdit>("filigraneImagePath")->text(), d.editor->fileAnswer);
            // The file is removed after the path is shown, so only the save can notice it is gone.
            QVERIFY(QFile::remove(d.editor->fileAnswer));
        }
        // If picking already raised a message, saving is not tried, so exactly one message is
        // expected in every row.
        if (oMessages.texts.isEmpty())
            d.press("validateBtn");
        QCOMPARE(oMessages.texts.size(), 1);
        QVERIFY2(oMessages.texts.first().startsWith(message), qPrintable(oMessages.texts.first()));
        // A rejected pick or a missing choice leaves the path empty; only the removed file keeps
        // its path shown.
        if (!removeBeforeSave)
            QVERIFY(d.get<QLineEdit>("filigraneImagePath")->text().isEmpty());
        // Nothing saved, the editor stays.
        QCOMPARE(d.fixture.current(), d.editor.data());
        QVERIFY(d.record() == oBefore);
    }

    void comboPopups()
    {
        WatermarkDriver d;
        d.record() = vorntest::serviceRecord();
        d.open();
        // Every combo of the editor must share the same popup look and sizing.
        for (const char* sName : {"filigranePredefinedText", "filigraneFont", "filigraneTextSize",
                                  "filigraneDisposition", "filigraneMargin", "filigraneGridMargin"}) {
            auto* pCombo = d.get<QComboBox>(sName);
            QAbstractItemView* pList = pCombo->view();
            QCOMPARE(pList->styleSheet(), QString("background-color: white;"));
            QCOMPARE(pList->font().family(), QString("Open Sans"));
            // The list width is applied later, so it is polled.
            QTRY_COMPARE(pList->width(), pCombo->width());
            pCombo->showPopup();
            QWidget* pPopup = pList->window();
            QTRY_VERIFY(pPopup->isVisible());
            // 4 pixels are allowed for the popup frame around the list.
            QVERIFY(pPopup->width() <= pCombo->width() + 4); // the list and its frame
            // The rows shown and the extra space below them.
            const int nRows = qMin(pCombo->count(), pCombo->maxVisibleItems());
            QVERIFY(pPopup->height() >= nRows * pList->sizeHintForRow(0) + VornOptionEditor::POPUP_EXTRA_HEIGHT);
            pCombo->hidePopup();
        }
    }

    void throughController()
    {
        // Goes through the controller instead of the driver, to check that opening and cancelling
        // work from there.
        vorntest::EditorFixture f;
        f.controller->getWatermarkProperties() = vorntest::serviceRecord();
        f.controller->openWatermark();
        // A QPointer becomes null when the editor is deleted, which the last check waits for.
        QPointer<VornPrinterWatermark> pEditor = f.controller->m_pWatermarkScreen;
        QCOMPARE(f.current(), pEditor.data());
        click(vorntest::child<QPushButton>(pEditor, "filigraneBold"));
        click(vorntest::child<QPushButton>(pEditor, "cancelBtn"));
        QCOMPARE(f.current(), f.previous);
        // Cancel discards the bold change, so the controller's record keeps style 0.
        QCOMPARE(f.controller->getWatermarkProperties().TextStyle, 0);
        // The editor is deleted later, not during the click, hence the polling.
        QTRY_VERIFY(pEditor.isNull());
    }
};

// Needed because the Q_OBJECT class is declared in this .cpp file, so moc output is included here.
QTEST_MAIN(TestWatermarkEditor)
#include "tst_watermarkeditor.moc"
