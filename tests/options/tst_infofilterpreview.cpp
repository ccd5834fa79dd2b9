/*
 * Checks the info-filter preview of the overlay editor through an InfoFilterDriver. Each test
 * opens the editor on a sample overlay record, drives it by name (model combo, check boxes,
 * sliders), and reads back the rendered blocks on the 195 x 276 preview. The Block helper gathers
 * one block's labels, container, rule and layout so that geometry, visibility and style sheets can
 * be compared. initTestCase pins the DPI factor, so every pixel and font size expected below holds
 * only when that case runs first.
 */
#include "textprintdriver.h"

#include "common/testsupport.h"
#include "widgets/ksutilities.h"

#include <QLayout>

using namespace kestrane;
using vorntest::InfoFilterDriver;

namespace {

// The widgets of one sample block, found by name.
struct Block
{
    // The six labels of a block: the title and one per data line.
    QLabel *title, *ip, *uuid, *email, *company, *os;
    QWidget *container, *line;
    QLayout* containerLayout;

    // Each widget is looked up by object name under the given block. The layout comes from
    // QObject::findChild, which returns null when no child has that name.
    explicit Block(QWidget* a_pBlock)
    {
        const auto label = [a_pBlock](const char* a_sName) {
            return vorntest::child<QLabel>(a_pBlock, a_sName);
        };
        title = label("title");
        ip = label("ip");
        uuid = label("uuid");
        email = label("email");
        company = label("company");
        os = label("os");
        container = vorntest::child<QWidget>(a_pBlock, "container");
        line = vorntest::child<QWidget>(a_pBlock, "line");
        containerLayout = a_pBlock->findChild<QLayout*>(QStringLiteral("containerLayout"));
    }
    // The fixed spacers after the title and after the rule.
    int spacerHeight(QWidget* a_pAfter) const
    {
        // QLayout::indexOf gives the widget's place in the container layout, and the fixed spacer
        // is looked for in the item just after it.
        const int nIndex = containerLayout->indexOf(a_pAfter);
        QSpacerItem* pSpacer = containerLayout->itemAt(nIndex + 1)->spacerItem();
        // Returns -1 when the following item is not a spacer. No expected height in this file
        // equals -1, so the comparison then fails.
        return pSpacer ? pSpacer->sizeHint().height() : -1;
    }
};

} // namespace

class TestInfoFilterPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // A screen too small for the window keeps the factor at 1: 72 dpi.
        KSUtilities::setAvailableAreaOverride(QSize(10, 10));
        // Confirms the factor before any layout is measured: a value other than 16 would shift
        // every size compared below.
        QCOMPARE(KSUtilities::adjustSizeForCurrentDPI(16.0f), 16.0f);
    }

    // The blocks' sizes and places on the 195 x 276 preview.
    void layouts_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QRect>("second");
        // 39 + 117 + 39 = 195, so the rectangle is centred across the width. 110 + 55 + 111 = 276
        // places it near the middle of the height. QRect() is a null rectangle and marks a model
        // with a single block.
        QTest::newRow("centred rectangle") << 1 << QRect(39, 110, 117, 55) << QRect();
        QTest::newRow("horizontal band") << 2 << QRect(0, 110, 195, 55) << QRect();
        QTest::newRow("two horizontal bands") << 3 << QRect(0, 63, 195, 55) << QRect(0, 154, 195, 55);
        // The vertical band keeps the rectangle's 117-pixel width at x = 39 and takes the full
        // 276-pixel height.
        QTest::newRow("vertical band") << 4 << QRect(39, 0, 117, 276) << QRect();
    }

    void layouts()
    {
        QFETCH(int, model);
        QFETCH(QRect, first);
        QFETCH(QRect, second);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(1);
        d.open();
        QCOMPARE(d.preview()->size(), QSize(195, 276));
        // The model is changed after open(), so the blocks compared are the ones rebuilt for the
        // chosen model.
        d.choose("model", model);
        VornPrinterInfoFilterRendered* pFirst = d.preview()->firstBlock();
        QVERIFY(pFirst);
        QCOMPARE(pFirst->geometry(), first);
        // Equal minimum and maximum sizes mean the block is fixed at its geometry and no layout
        // can stretch it.
        QCOMPARE(pFirst->minimumSize(), first.size());
        QCOMPARE(pFirst->maximumSize(), first.size());
        QVERIFY(!pFirst->isHidden());
        // A second block must exist exactly when the row gives a non-null second rectangle.
        QCOMPARE(d.preview()->secondBlock() != nullptr, !second.isNull());
        if (!second.isNull())
            QCOMPARE(d.preview()->secondBlock()->geometry(), second);
        // Font 16 and step 4 at the page's scale: 5 px and 1 px.
        const Block b(pFirst);
        QVERIFY2(b.title->styleSheet().endsWith("font-size: 5px;"), qPrintable(b.title->styleSheet()));
        QCOMPARE(b.containerLayout->spacing(), 1);
        QCOMPARE(b.spacerHeight(b.title), 1);
        QCOMPARE(b.spacerHeight(b.line), 1);
    }

    // Blocks come and go with the layout.
    void blocksReleased()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(3);
        d.open();
        // QPointer turns null once its object is deleted. This shows whether a block was freed and
        // not only dropped from the preview.
        QPointer<VornPrinterInfoFilterRendered> pFirst = d.preview()->firstBlock();
        QPointer<VornPrinterInfoFilterRendered> pSecond = d.preview()->secondBlock();
        QVERIFY(pFirst && pSecond);
        // Going from two bands to one band keeps the same first block object and releases only the
        // second.
        d.choose("model", 2);
        QCOMPARE(d.preview()->firstBlock(), pFirst.data());
        QVERIFY(!d.preview()->secondBlock());
        // QTRY_VERIFY keeps running the event loop until the check passes, so a deletion that is
        // deferred to the loop is still seen.
        QTRY_VERIFY(pSecond.isNull());
        // Model 0 leaves the preview with no block at all.
        d.choose("model", 0);
        QVERIFY(!d.preview()->firstBlock());
        QTRY_VERIFY(pFirst.isNull());
    }

    // The data lines follow the check boxes; the title and the rule stay.
    void dataLines()
    {
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(2);
        d.open();
        const Block b(d.preview()->firstBlock());
        // With the sample record every data line starts shown.
        for (QLabel* pLine : {b.ip, b.uuid, b.email, b.company, b.os})
            QVERIFY(!pLine->isHidden());
        // One press on each of the five check boxes hides all five lines.
        for (const char* sName : {"emailCheckBox", "companyCheckBox", "UUIDCheckBox", "IPCheckBox", "OSCheckBox"})
            d.press(sName);
        for (QLabel* pLine : {b.ip, b.uuid, b.email, b.company, b.os})
            QVERIFY(pLine->isHidden());
        QVERIFY(!b.title->isHidden());
        QVERIFY(!b.line->isHidden());
        // A second press on one box brings back only its own line.
        d.press("UUIDCheckBox");
        QVERIFY(!b.uuid->isHidden());
        QVERIFY(b.ip->isHidden());
    }

    // The scheme and the opacities as the styles give them.
    void styles_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<int>("back");
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        // Dark scheme: black ground and white text. 10 % of 255 is 25.5, and the style gives 25,
        // so the fraction is dropped.
        QTest::newRow("dark, 10 / 100") << false << 10 << 100 << "border: 0; background: rgba(0, 0, 0, 25);"
                                        << "color: rgba(255, 255, 255, 255);"
                                        << "border: 0; background: rgba(255, 255, 255, 255);";
        // Pressing blackTextColor swaps the colours: white ground, black text. The 10 % text
        // opacity again becomes alpha 25.
        QTest::newRow("light, 100 / 10") << true << 100 << 10 << "border: 0; background: rgba(255, 255, 255, 255);"
                                         << "color: rgba(0, 0, 0, 25);"
                                         << "border: 0; background: rgba(0, 0, 0, 25);";
        // 50 % gives 127.5, written as 127. The rule always takes the text colour and the text
        // opacity.
        QTest::newRow("light, 50 / 50") << true << 50 << 50 << "border: 0; background: rgba(255, 255, 255, 127);"
                                        << "color: rgba(0, 0, 0, 127);" << "border: 0; background: rgba(0, 0, 0, 127);";
    }

    void styles()
    {
        QFETCH(bool, light);
        QFETCH(int, back);
        QFETCH(int, text);
        QFETCH(QString, container);
        QFETCH(QString, label);
        QFETCH(QString, line);
        InfoFilterDriver d;
        d.record() = vorntest::serviceOverlay(1);
        d.open();
        if (light)
            d.press("blackTextColor");
        d.slide("backOpacity", back);
        d.slide("textOpacity", text);
        const Block b(d.preview()->firstBlock());
        QCOMPARE(b.container->styleSheet(), container);
        QCOMPARE(b.line->styleSheet(), line);
        // Every label shares one style: a transparent ground, the row's text colour and the 5 px
        // font.
        for (QLabel* pLabel : {b.title, b.ip, b.uuid, b.email, b.company, b.os})
            QCOMPARE(pLabel->styleSheet(),
                     QStringLiteral("border: 0; background: transparent; %1 font-size: 5px;").arg(label));
    }

    // The widget is built on its own, without the editor or a driver.
    void withoutEditor()
    {
        VornPrinterInfoFilterWidget oWidget;
        oWidget.resize(195, 276);
        // setData() with no argument leaves the preview with no block to place.
        oWidget.setData();
        QVERIFY(!oWidget.firstBlock());
        const QImage oImage = oWidget.grab().toImage();
        // On the same row, the left edge pixel is grey and the pixel at x = 100 is white.
        QCOMPARE(QColor(oImage.pixel(0, 100)), QColor(176, 176, 176));
        QCOMPARE(QColor(oImage.pixel(100, 100)), QColor(Qt::white));
    }
};

QTEST_MAIN(TestInfoFilterPreview)
#include "tst_infofilterpreview.moc"
