/*
 * Tests of the overlay editor. Each test fills the controller's record, and sometimes its
 * defaults, through InfoFilterDriver, opens the editor over the fixture's placeholder screen, and
 * works its widgets by keyboard, mouse or accessible actions. It then checks what the screen shows
 * or, after "validateBtn" or "cancelBtn", what the record holds. The data-driven tests pair each
 * slot with a *_data slot whose rows QFETCH reads back in column order. The colour scheme is read
 * as four bits by scheme() and compared with kDark or kLight.
 */
#include "textprintdriver.h"

#include "common/accessibleevents.h"
#include "common/testsupport.h"
#include "widgets/ksutilities.h"

#include <QAccessible>
#include <QTranslator>

using namespace kestrane;
using vorntest::click;
using vorntest::InfoFilterDriver;

// Lets sInfoFilterProperties travel in a QVariant; initTestCase also registers it at run time with
// qRegisterMetaType.
Q_DECLARE_METATYPE(kestrane::sInfoFilterProperties)

namespace {

// In the order of the data bits: dataBits pairs index i with bit 1 << i, so email is 1 and IP is
// 8. dataComeAfterTheLayout expects Tab to visit them in this order too.
const char* const kDataBoxes[] = {"emailCheckBox", "companyCheckBox", "UUIDCheckBox", "IPCheckBox", "OSCheckBox"};
// The order of the bits that scheme() builds; changing it changes the meaning of kDark and kLight.
const char* const kColourButtons[] = {"backColorWhite", "backColorBlack", "whiteTextColor", "blackTextColor"};

// Used in failure messages. The colours are cast to quint32 and padded to eight hex digits, so -1
// prints as "ffffffff" and 0x77000000 as "77000000".
QString describe(const sInfoFilterProperties& r)
{
    return QStringLiteral("Active=%1 Model=%2 Datas=%3 Text=%4 Back=%5 Override=%6")
        .arg(r.Enabled)
        .arg(r.Model)
        .arg(r.Datas)
        .arg(quint32(r.TextColor), 8, 16, QLatin1Char('0'))
        .arg(quint32(r.BackColor), 8, 16, QLatin1Char('0'))
        .arg(r.UserCanOverride);
}

// The checked colour buttons, in the order of kColourButtons, as "1010".
QString scheme(InfoFilterDriver& d)
{
    // One character per button, '1' when checked, so a dark scheme reads "0110".
    QString sBits;
    for (const char* sName : kColourButtons)
        sBits += d.button(sName)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return sBits;
}

// Dark is a black background with white text (second and third buttons checked). Light is a white
// background with black text (first and fourth).
const QString kDark = QStringLiteral("0110");
const QString kLight = QStringLiteral("1001");

} // namespace

// Every slot builds its own driver, so no editor, controller or record carries over from one row
// to the next.
class TestInfoFilterEditor : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any row, so the program identity is set before the first window opens.
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        qRegisterMetaType<sInfoFilterProperties>();
    }

    // The scheme follows the background's colour alone; the opacities are the
    // alphas as percentages.
    void opensRecord_data()
    {
        // The rows expect percent = alpha * 100 / 255, truncated: 0x77 = 119 gives 46, 0x7F = 127
        // gives 49, 0xC8 = 200 gives 78. The slider never goes below 10 while the box shows the
        // true value: alpha 25 gives slider 10 but "9 %". A text colour of -1 has alpha 0xFF,
        // which is 100 %.
        QTest::addColumn<int>("backColor");
        QTest::addColumn<int>("textColor");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<int>("backSlider");
        QTest::addColumn<QString>("backBox");
        QTest::addColumn<int>("textSlider");
        QTest::addColumn<QString>("textBox");
        QTest::newRow("service defaults") << 0x77000000 << -1 << kDark << 46 << "46 %" << 100 << "100 %";
        // Values above INT_MAX are cast to int because the column is declared int and QTest checks
        // that each row's value has the column's type.
        QTest::newRow("light, alpha 127") << int(0x7FFFFFFFu) << 0x7F000000 << kLight << 49 << "49 %" << 49 << "49 %";
        QTest::newRow("light, alpha 0") << 0x00FFFFFF << 0 << kLight << 10 << "0 %" << 10 << "0 %";
        QTest::newRow("other colour is dark") << int(0xFF123456u) << int(0xFF00FF00u) << kDark << 100 << "100 %" << 100
                                              << "100 %";
        QTest::newRow("text colour ignored") << int(0xC8FFFFFFu) << -1 << kLight << 78 << "78 %" << 100 << "100 %";
        // 25 * 100 / 255 = 9.8, so the box shows 9 while the slider stays at its floor of 10.
        QTest::newRow("alpha 25") << 0x19000000 << 0x19FFFFFF << kDark << 10 << "9 %" << 10 << "9 %";
    }

    void opensRecord()
    {
        QFETCH(int, backColor);
        QFETCH(int, textColor);
        QFETCH(QString, scheme);
        QFETCH(int, backSlider);
        QFETCH(QString, backBox);
        QFETCH(int, textSlider);
        QFETCH(QString, textBox);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        d.record().BackColor = backColor;
        d.record().TextColor = textColor;
        d.open();
        QCOMPARE(::scheme(d), scheme);
        QCOMPARE(d.get<QSlider>("backOpacity")->value(), backSlider);
        QCOMPARE(d.get<QLineEdit>("backOpacityValue")->text(), backBox);
        QCOMPARE(d.get<QSlider>("textOpacity")->value(), textSlider);
        QCOMPARE(d.get<QLineEdit>("textOpacityValue")->text(), textBox);
        for (const char* sName : kDataBoxes)
            QVERIFY(d.get<QCheckBox>(sName)->isChecked());
    }

    // Percent to alpha when saving: the sliders moved with the keyboard.
    void opacityToAlpha_data()
    {
        // The reverse conversion, alpha = percent * 255 / 100, truncated: 10 gives 25 (0x19), 50
        // gives 127 (0x7F), 46 gives 117 (0x75), 73 gives 186 (0xBA). A dark scheme stores black
        // RGB for the background and white for the text; a light one swaps them.
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("text");
        QTest::addColumn<bool>("light");
        QTest::addColumn<int>("backColor");
        QTest::addColumn<int>("textColor");
        QTest::newRow("dark 10 / 100") << 10 << 100 << false << 0x19000000 << int(0xFFFFFFFFu);
        QTest::newRow("dark 50 / 50") << 50 << 50 << false << 0x7F000000 << 0x7FFFFFFF;
        QTest::newRow("light 100 / 10") << 100 << 10 << true << int(0xFFFFFFFFu) << 0x19000000;
        QTest::newRow("light 46 / 73") << 46 << 73 << true << 0x75FFFFFF << int(0xBA000000u);
    }

    void opacityToAlpha()
    {
        QFETCH(int, back);
        QFETCH(int, text);
        QFETCH(bool, light);
        QFETCH(int, backColor);
        QFETCH(int, textColor);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(1);
        d.open();
        // Model 1 opens dark, so only the light rows need the white swatch.
        if (light)
            d.press("backColorWhite");
        // slide() starts from Home and steps right, so the value reached is exact as long as one
        // key moves the slider by one.
        d.slide("backOpacity", back);
        d.slide("textOpacity", text);
        QCOMPARE(d.get<QLineEdit>("backOpacityValue")->text(), QStringLiteral("%1 %").arg(back));
        QCOMPARE(d.get<QLineEdit>("textOpacityValue")->text(), QStringLiteral("%1 %").arg(text));
        // Saving should also leave the overlay active, since model 1 is a real layout.
        d.press("validateBtn");
        QCOMPARE(quint32(d.record().BackColor), quint32(backColor));
        QCOMPARE(quint32(d.record().TextColor), quint32(textColor));
        QVERIFY(d.record().Enabled);
    }

    // An alpha under 26 puts the slider at 10 %. Saved as shown, the record
    // keeps its alpha; saved with another change, without moving the slider,
    // it stores alpha 25.
    void lowAlphaSavedAsTenPercent()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(4);
        // Alpha 5 is 5 * 100 / 255 = 1.96, so the box reads "1 %" and the slider sits at its floor
        // of 10.
        d.record().BackColor = 0x05000000;
        d.open();
        QCOMPARE(d.get<QLineEdit>("backOpacityValue")->text(), QString("1 %"));
        d.press("validateBtn");
        QCOMPARE(quint32(d.record().BackColor), 0x05000000u);
        // Reopened over the same record, still 0x05000000. Ticking the OS box is a change, so
        // saving now writes the slider's 10 %, that is 25 or 0x19.
        d.open();
        d.press("OSCheckBox");
        d.press("validateBtn");
        QCOMPARE(quint32(d.record().BackColor), 0x19000000u);
    }

    // Each colour button switches the whole scheme, the checked ones too.
    void schemeToggling_data()
    {
        // Four buttons, each started from both schemes: eight rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (const char* sName : kColourButtons) {
            QTest::addRow("%s from dark", sName) << sName << kDark << kDark;
            QTest::addRow("%s from light", sName) << sName << kLight << kLight;
        }
    }

    void schemeToggling()
    {
        QFETCH(QString, button);
        QFETCH(QString, from);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        // The defaults are copied before the light background is set, so a light start differs
        // from them and shows the reset button, while a dark start matches them and hides it.
        d.defaults() = d.record();
        if (from == kLight)
            d.record().BackColor = 0x77FFFFFF;
        d.open();
        QCOMPARE(scheme(d), from);
        QCOMPARE(d.resetShown(), from == kLight);
        d.press(qPrintable(button));
        // A click always changes the scheme: on the checked button it turns it
        // off, on the other it turns it on.
        QCOMPARE(scheme(d), from == kDark ? kLight : kDark);
        QVERIFY(d.resetShown());
        // The second press returns to the starting scheme and the third leaves the opposite one,
        // which is what gets saved.
        d.press(qPrintable(button));
        QCOMPARE(scheme(d), from);
        d.press(qPrintable(button));
        d.press("validateBtn");
        // Only the RGB part is checked: the alphas come from the sliders, which these presses
        // leave alone.
        QCOMPARE(VornPrinterInfoFilter::isLight(d.record().BackColor), from == kDark);
        QCOMPARE(quint32(d.record().TextColor) & 0xFFFFFFu, from == kDark ? 0u : 0xFFFFFFu);
    }

    // "Aucun" turns the overlay off and keeps everything else of the record.
    void noneClearsOnlyActive()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(3);
        // Bits 1 and 8 are the email and IP boxes.
        d.record().Datas = 1 | 8;
        d.record().BackColor = 0x40FFFFFF;
        d.open();
        QCOMPARE(d.get<QComboBox>("model")->currentIndex(), 3);
        // These edits are made before "Aucun" is chosen, and the expected record below contains
        // none of them: switching off discards them.
        d.press("backColorBlack");
        d.press("emailCheckBox");
        d.slide("textOpacity", 20);
        d.choose("model", 0);
        for (const char* sName : kDataBoxes)
            QVERIFY2(!d.get<QWidget>(sName)->isEnabled(), sName);
        for (const char* sName : kColourButtons)
            QVERIFY2(!d.get<QWidget>(sName)->isEnabled(), sName);
        QVERIFY(!d.get<QWidget>("backOpacity")->isEnabled());
        QVERIFY(d.get<QWidget>("model")->isEnabled());
        d.press("validateBtn");
        // The record as given, with only Enabled cleared.
        sInfoFilterProperties oWanted = vorntest::serviceOverlay(3);
        oWanted.Enabled = false;
        oWanted.Datas = 1 | 8;
        oWanted.BackColor = 0x40FFFFFF;
        QVERIFY2(d.record() == oWanted, qPrintable(describe(d.record())));

        // Opened again the overlay shows as off; choosing a layout brings the
        // kept data back into play.
        d.open();
        QCOMPARE(d.get<QComboBox>("model")->currentIndex(), 0);
        QVERIFY(!d.get<QWidget>("IPCheckBox")->isEnabled());
        d.choose("model", 1);
        // The kept Datas 1 | 8 shows again: IP checked and UUID, bit 4, unchecked.
        QVERIFY(d.get<QCheckBox>("IPCheckBox")->isChecked());
        QVERIFY(!d.get<QCheckBox>("UUIDCheckBox")->isChecked());
        d.press("validateBtn");
        QVERIFY(d.record().Enabled);
        QCOMPARE(d.record().Model, 1);
        QCOMPARE(d.record().Datas, 1 | 8);
    }

    // A layout chosen from the keys brings the data in: Tab goes from the
    // layout's list to the five boxes, then on to the colours; a reader is
    // told once that they came, and once that they went with "Aucun".
    void dataComeAfterTheLayout_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("came");
        QTest::addColumn<QString>("went");
        QTest::newRow("French") << ""
                                << QString::fromUtf8("Les informations à afficher, leurs couleurs et leur opacité sont "
                                                     "disponibles après cette liste.")
                                << QString::fromUtf8("Les informations à afficher, leurs couleurs et leur opacité ne "
                                                     "sont plus disponibles.");
        QTest::newRow("English") << "en" << "The data to show, their colours and opacity are available after this list."
                                 << "The data to show, their colours and opacity are no longer available.";
    }

    void dataComeAfterTheLayout()
    {
        QFETCH(QString, language);
        QFETCH(QString, came);
        QFETCH(QString, went);
        QTranslator oTranslator;
        // Each row installs its language before the editor is built, so the announcements come in
        // that language.
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(0);
        d.open();
        QWidget* pWindow = d.fixture.controller->window();
        // Key clicks reach the combo only once its window is active, so the test waits for that
        // first.
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        auto* pModel = d.get<QComboBox>("model");
        pModel->setFocus(Qt::TabFocusReason);
        // The recorder is created after focus is set, so only what the key presses cause is
        // recorded.
        vorntest::AccessibleEvents oEvents;
        // Two steps down, from "Aucun" through a first layout to a second, yet exactly one "came"
        // announcement is expected.
        QTest::keyClick(pModel, Qt::Key_Down);
        QTest::keyClick(pModel, Qt::Key_Down);
        // Posted events are handled before the announcements are read.
        QVERIFY(vorntest::handlePostedEvents());
        const QStringList lCame = oEvents.announcements();
        QStringList lTabbed;
        // Six Tabs: the five data boxes, then the checked swatch of the dark scheme.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            lTabbed << QApplication::focusWidget()->objectName();
        }
        pModel->setFocus(Qt::BacktabFocusReason);
        // Clears what came before, so only the announcement for Home back to "Aucun" is counted.
        oEvents.clear();
        QTest::keyClick(pModel, Qt::Key_Home);
        QVERIFY(vorntest::handlePostedEvents());
        const QStringList lWent = oEvents.announcements();
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(pModel->currentIndex(), 0);
        QCOMPARE(lTabbed, (QStringList{"emailCheckBox", "companyCheckBox", "UUIDCheckBox", "IPCheckBox", "OSCheckBox",
                                       "backColorBlack"}));
        QCOMPARE(lCame, QStringList{came});
        QCOMPARE(lWent, QStringList{went});
    }

    // The data lines: bits by check box, set with the space bar.
    void dataBits()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        // All boxes start unchecked. Pressing those at indices 0, 2 and 4 expects Datas = 1 | 4 |
        // 16 = 21.
        d.record().Datas = 0;
        d.open();
        int nWanted = 0;
        const int aBits[] = {1, 2, 4, 8, 16};
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!d.get<QCheckBox>(kDataBoxes[i])->isChecked());
            if (i % 2 == 0) {
                d.press(kDataBoxes[i]);
                nWanted |= aBits[i];
            }
        }
        d.press("validateBtn");
        QCOMPARE(d.record().Datas, nWanted);
    }

    // A controller without overlay configuration, and a layout code the list
    // does not know.
    void unconfiguredAndUnknown_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing configured") << 0 << false;
        QTest::newRow("layout 7") << 7 << true;
        QTest::newRow("layout -1") << -1 << true;
    }

    void unconfiguredAndUnknown()
    {
        QFETCH(int, model);
        QFETCH(bool, enabled);
        InfoFilterDriver d;
        // With model 0 the record is left as the fixture's controller holds it, and the row
        // expects it to be off with model 0.
        if (model != 0) {
            d.record() = vorntest::serviceOverlay(2);
            d.record().Model = model;
            d.record().Enabled = enabled;
            // Defaults equal to the record, so the reset button is expected to stay hidden.
            d.defaults() = d.record();
        }
        d.open();
        // Layouts 7 and -1 match no item, so the list shows nothing selected (index -1).
        QCOMPARE(d.get<QComboBox>("model")->currentIndex(), model == 0 ? 0 : -1);
        QCOMPARE(scheme(d), kDark);
        QVERIFY(!d.get<QWidget>("backOpacity")->isEnabled());
        // An empty preview is expected: no block is drawn for an unknown or absent layout.
        QVERIFY(!d.preview()->firstBlock());
        QVERIFY(!d.resetShown());
        if (model == 0) {
            // Only the unconfigured row's alphas are expected to be 0, shown as the floor 10 on
            // the sliders and "0 %" in the boxes.
            QCOMPARE(d.get<QSlider>("backOpacity")->value(), 10);
            QCOMPARE(d.get<QSlider>("textOpacity")->value(), 10);
            QCOMPARE(d.get<QLineEdit>("backOpacityValue")->text(), QString("0 %"));
            QCOMPARE(d.get<QLineEdit>("textOpacityValue")->text(), QString("0 %"));
        }
        // No layout chosen on the screen: saved as shown, the record stays as
        // it was given.
        d.press("validateBtn");
        QCOMPARE(d.record().Enabled, enabled);
        QCOMPARE(d.record().Model, model);
    }

    void resetThenCancelOrSave_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancel") << false;
        QTest::newRow("save") << true;
    }

    void resetThenCancelOrSave()
    {
        QFETCH(bool, save);
        InfoFilterDriver d;
        d.defaults() = vorntest::serviceOverlay(2);
        d.record() = d.defaults();
        // A record that differs from the defaults in layout, data, colours and both alphas.
        d.record().Model = 4;
        d.record().Datas = 2;
        d.record().BackColor = 0x33FFFFFF;
        d.record().TextColor = 0x66000000;
        const sInfoFilterProperties oBefore = d.record();
        d.open();
        QVERIFY(d.resetShown());
        // The reset changes only what the screen shows. The record stays as it was until a save.
        d.press("defaultConf");
        QVERIFY(!d.resetShown());
        QVERIFY(d.record() == oBefore);
        // The screen now shows the defaults: layout 2, dark, and 0x77 as 46 %.
        QCOMPARE(d.get<QComboBox>("model")->currentIndex(), 2);
        QCOMPARE(scheme(d), kDark);
        QCOMPARE(d.get<QLineEdit>("backOpacityValue")->text(), QString("46 %"));
        for (const char* sName : kDataBoxes)
            QVERIFY(d.get<QCheckBox>(sName)->isChecked());
        d.press(save ? "validateBtn" : "cancelBtn");
        // Cancel and save both return to the screen that was showing before the editor.
        QCOMPARE(d.fixture.current(), d.fixture.previous);
        if (!save) {
            QVERIFY(d.record() == oBefore);
            return;
        }
        // Saved as the reset showed them, the defaults come back whole, even
        // the bits of -1 and the alpha that the widgets round.
        QVERIFY2(d.record() == d.defaults(), qPrintable(describe(d.record())));
    }

    void changesShowReset()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        d.defaults() = d.record();
        d.open();
        QVERIFY(!d.resetShown());
        d.press("OSCheckBox");
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        QVERIFY(!d.resetShown());
        // The defaults' text colour -1 shows as 100 %, so moving the slider to 40 is a change.
        d.slide("textOpacity", 40);
        QVERIFY(d.resetShown());
        d.press("defaultConf");
        // Picking layout 1 against the defaults' layout 2 is also a change.
        d.choose("model", 1);
        QVERIFY(d.resetShown());
    }

    void withoutPermission()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        d.record().UserCanOverride = 0;
        // Without permission the choices are locked, but validating stays possible and the preview
        // still draws the record's layout.
        d.open(0);
        QVERIFY(!d.get<QWidget>("model")->isEnabled());
        for (const char* sName : kDataBoxes)
            QVERIFY2(!d.get<QWidget>(sName)->isEnabled(), sName);
        QVERIFY(d.get<QWidget>("validateBtn")->isEnabled());
        QVERIFY(d.preview()->firstBlock());
    }

    void infoBubble()
    {
        InfoFilterDriver d;
        d.open();
        auto* pPanel = d.get<QWidget>("screenshotContainer");
        const int nBefore = pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size();
        // Entering twice must add only one bubble.
        d.hover("infoHover", true);
        d.hover("infoHover", true);
        QCOMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), nBefore + 1);
        QLabel* pBubble = pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).last();
        QVERIFY(pBubble->text().contains("au premier plan du document"));
        // The bubble's width is 256 scaled for the screen's DPI.
        QCOMPARE(pBubble->width(), int(KSUtilities::adjustSizeForCurrentDPI(256)));
        d.hover("infoHover", false);
        // The bubble may not be removed at once, so QTRY_COMPARE keeps checking until the count is
        // back or the timeout passes.
        QTRY_COMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), nBefore);
    }

    // A swatch is one choice of two for a reader: a radio button whose own
    // action chooses it, as Space does. Choosing the chosen one leaves it
    // chosen: never none.
    void swatchActionsChoose_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }

    void swatchActionsChoose()
    {
        QFETCH(QString, action);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        d.open();
        QCOMPARE(scheme(d), kDark);
        // Checks that the swatch is presented as a checkable radio button offering the row's
        // action, then triggers that action.
        const auto act = [&d, &action](const char* a_sSwatch) {
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(d.button(a_sSwatch));
            QCOMPARE(pObject->role(), QAccessible::RadioButton);
            QVERIFY(pObject->state().checkable);
            QVERIFY(pObject->actionInterface()->actionNames().contains(action));
            pObject->actionInterface()->doAction(action);
        };
        // What a reader is told: the checked state from the accessible interface, not from the
        // button.
        const auto told = [&d](const char* a_sSwatch) {
            return bool(QAccessible::queryAccessibleInterface(d.button(a_sSwatch))->state().checked);
        };
        // Unlike a press, as in schemeToggling, acting on the checked swatch leaves the scheme as
        // it is.
        act("backColorBlack");
        QCOMPARE(scheme(d), kDark);
        QVERIFY(told("backColorBlack") && !told("backColorWhite"));
        // The white text swatch is already checked in the dark scheme, so nothing changes.
        act("whiteTextColor");
        QCOMPARE(scheme(d), kDark);
        act("backColorWhite");
        QCOMPARE(scheme(d), kLight);
        QVERIFY(told("backColorWhite") && !told("backColorBlack") && told("blackTextColor"));
        // The second action on the now checked white swatch keeps the light scheme.
        act("backColorWhite");
        QCOMPARE(scheme(d), kLight);
        QVERIFY(d.resetShown());
        d.press("validateBtn");
        // Only the RGB part is checked: white, as the light scheme gives it.
        QCOMPARE(quint32(d.record().BackColor) & 0xFFFFFFu, 0xFFFFFFu);
    }

    void throughController()
    {
        vorntest::EditorFixture f;
        f.controller->getInfoFilterProperties() = vorntest::serviceOverlay(2);
        // Opens the editor through the controller itself, not through the driver's open().
        f.controller->openInfoFilter();
        QPointer<VornPrinterInfoFilter> pEditor = f.controller->m_pInfoFilterScreen;
        QCOMPARE(f.current(), pEditor.data());
        click(vorntest::child<QPushButton>(pEditor, "backColorWhite"));
        click(vorntest::child<QPushButton>(pEditor, "cancelBtn"));
        QCOMPARE(f.current(), f.previous);
        // Cancelled, so the white swatch never reaches the record, which keeps the dark
        // 0x77000000.
        QCOMPARE(f.controller->getInfoFilterProperties().BackColor, 0x77000000);
        // The editor is deleted after it closes, not at once, so the guard is polled until it
        // clears.
        QTRY_VERIFY(pEditor.isNull());
    }
};

// Creates the application and runs every private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestInfoFilterEditor)
#include "tst_infofiltereditor.moc"
