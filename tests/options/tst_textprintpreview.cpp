/*
 * Checks the preview widget VornPrinterPrintTextWidget in two ways. Its static helpers placement()
 * and outOfPageFor() are tested with bare numbers. Then the editor, driven through
 * TextPrintDriver, is painted with grab(), and the rectangles the last paint recorded,
 * lastTextArea() and lastBox(), are compared in page units. The outOfPage signal and the
 * tpWarningOutOfPage widget are followed as margins, text and disposition change, and finally a
 * widget with no editor is painted on its own.
 */
#include "textprintdriver.h"

#include "common/testsupport.h"

#include <QSignalSpy>

using namespace kestrane;
using vorntest::TextPrintDriver;

namespace {

// Page size in page units; the tables below use 596 and 842 literally.
const int W = VornPrinterPrintTextWidget::PAGE_WIDTH;
const int H = VornPrinterPrintTextWidget::PAGE_HEIGHT;

// Formats a rectangle as "(x, y) w x h" for failure messages.
QString text(const QRectF& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Paints the preview once and returns where its text went, in page units.
QRectF paintedArea(TextPrintDriver& d)
{
    // grab() forces a full paint; lastTextArea() holds what that paint recorded, so it is read
    // only afterwards.
    d.preview()->grab();
    return d.preview()->lastTextArea();
}

} // namespace

class TestTextPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // Where a block of bw x bh units lands on the page, from the edge, the
    // alignment and the distance d = text margin + page margin.
    void placement_data()
    {
        // Columns: edge code (0 top, 1 bottom, 2 left, 3 right), alignment, distance, block size
        // and the expected page rectangle.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("bw");
        QTest::addColumn<int>("bh");
        QTest::addColumn<QRectF>("area");
        QTest::newRow("top left, large text margin, small page margin") << 0 << 0 << 10 << 120 << 30
                                                                         << QRectF(10, 10, 120, 30);
        // Right alignment: x = 596 - 10 - 120 = 466.
        QTest::newRow("top right") << 0 << 1 << 10 << 120 << 30 << QRectF(596 - 10 - 120, 10, 120, 30);
        // Centring halves the spare width by integer division: (596 - 121) / 2 = 237.
        QTest::newRow("top centred, odd width") << 0 << 2 << 4 << 121 << 30 << QRectF(237, 4, 121, 30);
        // A negative spare is halved toward zero: (596 - 601) / 2 = -2, not -3.
        QTest::newRow("centred, wider than the page") << 0 << 2 << 4 << 601 << 30 << QRectF(-2, 4, 601, 30);
        // Bottom: y = 842 - 4 - 20 = 818; for bottom right, x = 596 - 4 - 200 = 392.
        QTest::newRow("bottom left, d 4, bh 20") << 1 << 0 << 4 << 200 << 20 << QRectF(4, 818, 200, 20);
        QTest::newRow("bottom right") << 1 << 1 << 4 << 200 << 20 << QRectF(392, 818, 200, 20);
        // On a vertical edge the block turns, so its length of 301 runs down the page and its
        // height of 20 lies across it. On the left edge, align 0 is the top and 1 the bottom.
        QTest::newRow("left edge, top") << 2 << 0 << 6 << 301 << 20 << QRectF(6, 6, 20, 301);
        QTest::newRow("left edge, bottom") << 2 << 1 << 6 << 301 << 20 << QRectF(6, 842 - 6 - 301, 20, 301);
        // Middle: (842 - 301) / 2 = 270.
        QTest::newRow("left edge, middle, bw 301") << 2 << 2 << 6 << 301 << 20 << QRectF(6, 270, 20, 301);
        // On the right edge, align 0 is the bottom and 1 the top; x = 596 - 6 - 20 = 570.
        QTest::newRow("right edge, bottom") << 3 << 0 << 6 << 301 << 20 << QRectF(570, 842 - 6 - 301, 20, 301);
        QTest::newRow("right edge, top") << 3 << 1 << 6 << 301 << 20 << QRectF(570, 6, 20, 301);
        // Turned upward, the block ends at (842 + 301) / 2 = 571 and so starts at 571 - 301 = 270.
        QTest::newRow("right edge, middle, bw 301") << 3 << 2 << 6 << 301 << 20 << QRectF(570, 571 - 301, 20, 301);
    }

    void placement()
    {
        QFETCH(int, position);
        QFETCH(int, align);
        QFETCH(int, d);
        QFETCH(int, bw);
        QFETCH(int, bh);
        QFETCH(QRectF, area);
        // placement() maps block coordinates, (0, 0) to (bw, bh), onto page coordinates.
        const QTransform oPlace = VornPrinterPrintTextWidget::placement(position, align, d, bw, bh);
        const QRectF oGot = oPlace.mapRect(QRectF(0, 0, bw, bh));
        QVERIFY2(oGot == area, qPrintable(text(oGot) + " wanted " + text(area)));
        // The lines run across a horizontal edge, down the left edge and up
        // the right one.
        const QPointF oDirection = oPlace.map(QPointF(1, 0)) - oPlace.map(QPointF(0, 0));
        // The image of the unit x vector is compared within 1e-9, because a rotation can leave
        // rounding in the matrix.
        const QPointF oWanted = position < 2 ? QPointF(1, 0) : position == 2 ? QPointF(0, 1) : QPointF(0, -1);
        QVERIFY(qAbs(oDirection.x() - oWanted.x()) < 1e-9 && qAbs(oDirection.y() - oWanted.y()) < 1e-9);
    }

    void outOfPageBounds_data()
    {
        // Columns: edge, block length along the edge, page margin in units, and whether the block
        // falls out of the page.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("bw");
        QTest::addColumn<int>("pageMargin");
        QTest::addColumn<bool>("out");
        // The limit is the edge's length less two page margins. Across the 596-wide page that
        // gives 572, 584 and 592 for margins 12, 6 and 2. A block is out only when it is longer
        // than the limit, so 572 fits and 573 does not.
        QTest::newRow("580, large margin") << 0 << 580 << 12 << true;
        QTest::newRow("580, medium margin") << 1 << 580 << 6 << false;
        QTest::newRow("580, small margin") << 0 << 580 << 2 << false;
        QTest::newRow("572, large margin") << 1 << 572 << 12 << false;
        QTest::newRow("573, large margin") << 0 << 573 << 12 << true;
        QTest::newRow("584, medium margin") << 0 << 584 << 6 << false;
        QTest::newRow("585, medium margin") << 0 << 585 << 6 << true;
        QTest::newRow("592, small margin") << 1 << 592 << 2 << false;
        QTest::newRow("593, small margin") << 1 << 593 << 2 << true;
        // Along the 842-high vertical edges the limits are 818 for margin 12 and 838 for margin 2,
        // so 700 on the right edge fits.
        QTest::newRow("left edge, 818, large") << 2 << 818 << 12 << false;
        QTest::newRow("left edge, 819, large") << 2 << 819 << 12 << true;
        QTest::newRow("right edge, 838, small") << 3 << 838 << 2 << false;
        QTest::newRow("right edge, 839, small") << 3 << 839 << 2 << true;
        QTest::newRow("right edge, 700, large") << 3 << 700 << 12 << false;
    }

    void outOfPageBounds()
    {
        QFETCH(int, position);
        QFETCH(int, bw);
        QFETCH(int, pageMargin);
        QFETCH(bool, out);
        QCOMPARE(VornPrinterPrintTextWidget::outOfPageFor(position, bw, pageMargin), out);
    }

    // Each position button puts the block in its own corner or middle, at
    // d from the edges, with the margins chosen in the editor.
    void buttonsLandInTheirPlace_data()
    {
        QTest::addColumn<int>("disposition");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("horizontal"); // left, right, centre
        QTest::addColumn<QString>("vertical");   // top, bottom, middle
        QTest::newRow("top left") << 0 << "tpPosTL" << "left" << "top";
        QTest::newRow("top centre") << 0 << "tpPosTC" << "centre" << "top";
        QTest::newRow("top right") << 0 << "tpPosTR" << "right" << "top";
        QTest::newRow("bottom left") << 0 << "tpPosBL" << "left" << "bottom";
        QTest::newRow("bottom centre") << 0 << "tpPosBC" << "centre" << "bottom";
        QTest::newRow("bottom right") << 0 << "tpPosBR" << "right" << "bottom";
        QTest::newRow("left edge, top") << 1 << "tpPosTL" << "left" << "top";
        QTest::newRow("left edge, middle") << 1 << "tpPosLC" << "left" << "middle";
        QTest::newRow("left edge, bottom") << 1 << "tpPosBL" << "left" << "bottom";
        QTest::newRow("right edge, top") << 1 << "tpPosTR" << "right" << "top";
        QTest::newRow("right edge, middle") << 1 << "tpPosRC" << "right" << "middle";
        QTest::newRow("right edge, bottom") << 1 << "tpPosBR" << "right" << "bottom";
    }

    void buttonsLandInTheirPlace()
    {
        QFETCH(int, disposition);
        QFETCH(QString, button);
        QFETCH(QString, horizontal);
        QFETCH(QString, vertical);
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().Size = 12;
        d.open();
        d.choose("tpMargin", 2);     // text margin 8
        d.choose("tpPageMargin", 0); // page margin 2
        d.choose("tpDisposition", disposition);
        d.press(qPrintable(button));
        // The distance from each edge is the sum of the two margins chosen above.
        const int nD = 10;
        const QRectF oArea = paintedArea(d);
        // A non-empty area also proves the paint recorded one.
        QVERIFY(!oArea.isEmpty());
        const QString sArea = text(oArea);
        if (horizontal == "left")
            QVERIFY2(oArea.left() == nD, qPrintable(sArea));
        else if (horizontal == "right")
            QVERIFY2(oArea.right() == W - nD, qPrintable(sArea));
        else
            QVERIFY2(qAbs(oArea.center().x() - W / 2.0) <= 1, qPrintable(sArea));
        if (vertical == "top")
            QVERIFY2(oArea.top() == nD, qPrintable(sArea));
        else if (vertical == "bottom")
            QVERIFY2(oArea.bottom() == H - nD, qPrintable(sArea));
        else
            QVERIFY2(qAbs(oArea.center().y() - H / 2.0) <= 1, qPrintable(sArea));
        // Vertical edges turn the block: its lines run along the edge.
        QCOMPARE(oArea.height() > oArea.width(), disposition == 1);
        // The background box surrounds the text by the text margin.
        const QRectF oBox = d.preview()->lastBox();
        // 8 is the text margin chosen above; each side may differ by one unit.
        const QRectF oWanted = oArea.adjusted(-8, -8, 8, 8);
        QVERIFY2(qAbs(oBox.left() - oWanted.left()) <= 1 && qAbs(oBox.top() - oWanted.top()) <= 1 &&
                     qAbs(oBox.right() - oWanted.right()) <= 1 && qAbs(oBox.bottom() - oWanted.bottom()) <= 1,
                 qPrintable(text(oBox) + " around " + sArea));
    }

    // Top edge, left, "Grand" text margin and "Petit" page margin: the text
    // starts at (10, 10) and its box at (2, 2).
    void topLeftTextAndBox()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        d.record().Position = 0;
        d.record().Align = 0;
        d.record().Margin = 2;
        d.record().PageMargin = 0;
        // Text margin code 2 (8 units) plus page margin code 0 (2 units) puts the text at 10; the
        // box sits one text margin outside it, at 2.
        d.open();
        const QRectF oArea = paintedArea(d);
        QCOMPARE(oArea.topLeft(), QPointF(10, 10));
        QCOMPARE(d.preview()->lastBox().topLeft(), QPointF(2, 2));
        // Codes 1 and 1 give a text margin of 4 and a page margin of 6: the text stays at 6 + 4 =
        // 10, while the box moves to 6.
        d.choose("tpMargin", 1);
        d.choose("tpPageMargin", 1);
        QCOMPARE(paintedArea(d).topLeft(), QPointF(10, 10));
        QCOMPARE(d.preview()->lastBox().topLeft(), QPointF(6, 6));
    }

    // A growing unbroken line crosses the large page margin's limit; the
    // warning follows the margins and the edge.
    void outOfPageSignal()
    {
        TextPrintDriver d;
        d.record() = vorntest::serviceMentions();
        // The smallest size and the large page margin (code 2, 12 units), whose limit across the
        // page is 596 - 24 = 572.
        d.record().Size = 6;
        d.record().Position = 0;
        d.record().Align = 0;
        d.record().PageMargin = 2;
        // Only the custom text is emptied, so the first paint stays under the limit.
        d.record().Text.clear();
        d.open();
        // Spies on outOfPage, which carries a bool and is expected only when the result changes.
        QSignalSpy oSpy(d.preview(), &VornPrinterPrintTextWidget::outOfPage);
        auto* pWarning = d.get<QWidget>("tpWarningOutOfPage");
        QVERIFY(paintedArea(d).width() < 572);
        QCOMPARE(oSpy.count(), 0);
        QVERIFY(pWarning->isHidden());

        auto* pText = d.get<QLineEdit>("tpText");
        pText->setFocus();
        int nWidth = 0;
        // Types one narrow letter at a time until the block just passes 572, repainting after each
        // key so the signal can fire.
        while (nWidth <= 572) {
            QTest::keyClick(pText, Qt::Key_I);
            nWidth = int(paintedArea(d).width());
            // Stops the loop if the width never grows.
            QVERIFY(pText->text().size() < 1000);
        }
        // The width must also stay within the medium margin's limit of 584, so that switching to
        // it below clears the warning.
        QVERIFY2(nWidth <= 584, qPrintable(QString::number(nWidth)));
        QCOMPARE(oSpy.count(), 1);
        QCOMPARE(oSpy.last().at(0).toBool(), true);
        QVERIFY(!pWarning->isHidden());
        paintedArea(d);
        QCOMPARE(oSpy.count(), 1); // the same result emits nothing

        d.choose("tpPageMargin", 1); // limit 584
        paintedArea(d);
        QCOMPARE(oSpy.count(), 2);
        QCOMPARE(oSpy.last().at(0).toBool(), false);
        QVERIFY(pWarning->isHidden());
        d.choose("tpPageMargin", 2);
        paintedArea(d);
        QCOMPARE(oSpy.last().at(0).toBool(), true);
        d.choose("tpPageMargin", 0); // limit 592
        paintedArea(d);
        QCOMPARE(oSpy.last().at(0).toBool(), false);

        // Along a vertical edge the limit is the page's height.
        d.choose("tpPageMargin", 2);
        paintedArea(d);
        QCOMPARE(oSpy.last().at(0).toBool(), true);
        // Only changes emit, so the results run true, false, true, false, true, false. The count
        // reaches 6 at the switch to the vertical edges, whose limit of 842 - 24 = 818 lies far
        // above the width.
        d.choose("tpDisposition", 1);
        paintedArea(d);
        QCOMPARE(oSpy.last().at(0).toBool(), false);
        QCOMPARE(oSpy.count(), 6);

        // The warning's bubble.
        d.choose("tpDisposition", 0);
        // Back across the page the block is out again, and the warning shows.
        paintedArea(d);
        QVERIFY(!pWarning->isHidden());
        d.hover("tpWarningOutOfPage", true);
        auto* pPanel = d.get<QWidget>("textPrintContainer");
        QCOMPARE(pPanel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).last()->text(),
                 QString("Vérifiez que votre texte n'est pas hors-champ."));
        d.hover("tpWarningOutOfPage", false);
    }

    void withoutEditor()
    {
        // A bare widget with no editor attached, sized by hand.
        VornPrinterPrintTextWidget oWidget;
        oWidget.resize(195, 276);
        QSignalSpy oSpy(&oWidget, &VornPrinterPrintTextWidget::outOfPage);
        // Painting it emits nothing and records no text area.
        const QImage oImage = oWidget.grab().toImage();
        QCOMPARE(oSpy.count(), 0);
        QVERIFY(oWidget.lastTextArea().isNull());
        // The pixel at x 0 is grey (176, 176, 176), and the one at x 100 is white.
        QCOMPARE(QColor(oImage.pixel(0, 100)), QColor(176, 176, 176));
        QCOMPARE(QColor(oImage.pixel(100, 100)), QColor(Qt::white));
    }
};

// QTEST_MAIN provides main() for this suite.
QTEST_MAIN(TestTextPrintPreview)
#include "tst_textprintpreview.moc"
