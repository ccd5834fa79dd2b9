/*
 * Draws the watermark editor's preview into an image at one pixel per page unit and checks the
 * result pixel by pixel. The image is first filled with black, so any pixel the widget leaves
 * unpainted fails the strict white test. Each test fills the controller's record, opens the editor
 * through WatermarkDriver, renders, and then reads either single pixels or the bounding box of the
 * near-pure red pixels. The red comes from a 100 x 40 red PNG written once into a temporary
 * folder, or from red text. That box is compared, with a few units of slack where rotation rounds,
 * to boxes built from page size, margin and position.
 */
#include "watermarkdriver.h"

#include "common/testsupport.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

using namespace kestrane;
using vorntest::WatermarkDriver;

// Makes the record usable as a QTest data column in placement_data and readable with QFETCH in
// placement.
Q_DECLARE_METATYPE(kestrane::sWatermarkProperties)

namespace {

// The page size in units. render fixes the preview to exactly this size, so one pixel is one unit.
const int W = VornPrinterWatermarkWidget::PAGE_WIDTH;
const int H = VornPrinterWatermarkWidget::PAGE_HEIGHT;

// The preview drawn at one pixel a page unit.
QImage render(WatermarkDriver& d)
{
    // Fails through a null pointer if the editor has no child of this name, so
    // WatermarkDriver::open must have been called first.
    auto* pPreview = d.get<VornPrinterWatermarkWidget>("filigranePreview");
    pPreview->setFixedSize(W, H);
    QImage oImage(W, H, QImage::Format_ARGB32);
    // Black, not white, so that anything the widget does not paint cannot pass isWhite.
    oImage.fill(Qt::black);
    pPreview->render(&oImage);
    return oImage;
}

bool isRed(QRgb a_nPixel)
{
    // Thresholds that keep only near-solid red: a pixel blended halfway with white, such as (255,
    // 128, 128), fails the green test and stays out of the box.
    return qRed(a_nPixel) > 200 && qGreen(a_nPixel) < 60 && qBlue(a_nPixel) < 60;
}

bool isWhite(QRgb a_nPixel)
{
    return qRed(a_nPixel) == 255 && qGreen(a_nPixel) == 255 && qBlue(a_nPixel) == 255;
}

// The bounding box of the watermark's pixels.
QRect redBox(const QImage& a_oImage)
{
    // A default QRect is null, and |= with a null rect yields the other one, so an image with no
    // red pixel gives a null box.
    QRect oBox;
    for (int y = 0; y < a_oImage.height(); ++y)
        for (int x = 0; x < a_oImage.width(); ++x)
            if (isRed(a_oImage.pixel(x, y)))
                oBox |= QRect(x, y, 1, 1);
    return oBox;
}

// Edges are compared one by one, right() and bottom() being inclusive, so a 100-wide box at x = 10
// has right() = 109.
bool near(const QRect& a_oGot, const QRect& a_oWanted, int a_nSlack)
{
    return qAbs(a_oGot.left() - a_oWanted.left()) <= a_nSlack && qAbs(a_oGot.top() - a_oWanted.top()) <= a_nSlack &&
           qAbs(a_oGot.right() - a_oWanted.right()) <= a_nSlack &&
           qAbs(a_oGot.bottom() - a_oWanted.bottom()) <= a_nSlack;
}

QString text(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Each slot builds its own WatermarkDriver, so no editor or record carries over between tests;
// only the picture file is shared.
class TestWatermarkPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_oFiles;
    QString m_sPicture; // 100 x 40, opaque red

    // Starts from the service record and clears its text, so the picture is drawn instead; full
    // opacity and 100 stretch keep it at 100 x 40 and solid red.
    sWatermarkProperties imageRecord(int a_nDisposition, int a_nPosition, int a_nMargin = 0)
    {
        sWatermarkProperties r = vorntest::serviceRecord();
        r.Text.clear();
        r.ImagePath = m_sPicture;
        r.Image = "unused";
        r.ImageFormat = "png";
        r.Disposition = a_nDisposition;
        r.Position = a_nPosition;
        r.Margin = a_nMargin;
        r.Opacity = 100;
        r.Stretch = 100;
        return r;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        m_sPicture = m_oFiles.filePath("mark.png");
        // Every picture test depends on this file; if the write fails, the whole case stops here.
        QVERIFY(vorntest::writeFile(m_sPicture, vorntest::pngBytes(100, 40, Qt::red)));
    }

    void emptyPage_data()
    {
        QTest::addColumn<bool>("withEditor");
        // With an editor whose "no watermark" choice was pressed, against a widget built with no
        // record at all; both must draw the same blank page.
        QTest::newRow("no watermark") << true;
        QTest::newRow("no editor yet") << false;
    }

    void emptyPage()
    {
        QFETCH(bool, withEditor);
        QImage oImage(W, H, QImage::Format_ARGB32);
        oImage.fill(Qt::black);
        if (withEditor) {
            WatermarkDriver d;
            d.open();
            d.press("filigraneNoType");
            oImage = render(d);
        } else {
            VornPrinterWatermarkWidget oWidget;
            oWidget.setFixedSize(W, H);
            oWidget.render(&oImage);
        }
        // Grey outline on the border, white everywhere else: no margin frame.
        QCOMPARE(QColor(oImage.pixel(0, 300)), QColor(176, 176, 176));
        QCOMPARE(QColor(oImage.pixel(W - 1, H - 1)), QColor(176, 176, 176));
        // Samples every seventh pixel strictly inside the border, so a margin frame or stray mark
        // anywhere would be hit.
        for (int y = 1; y < H - 1; y += 7)
            for (int x = 1; x < W - 1; x += 7)
                QVERIFY2(isWhite(oImage.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
    }

    void marginFrame_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("inset");
        // Margin code 0 insets the frame 12 units, code 2 insets it 36 (code 1 gives 24 in
        // placement_data).
        QTest::newRow("small") << 0 << 12;
        QTest::newRow("large") << 2 << 36;
    }

    void marginFrame()
    {
        QFETCH(int, code);
        QFETCH(int, inset);
        WatermarkDriver d;
        d.record() = imageRecord(0, 8, code);
        d.open();
        const QImage oImage = render(d);
        // Row 600 lies below the centred picture, so only the frame's vertical line can colour
        // this pixel.
        const QColor oFrame(oImage.pixel(inset, 600));
        QVERIFY2(oFrame.blue() > 200 && oFrame.red() < 120, qPrintable(oFrame.name()));
        // White three units on each side: the frame is a thin line at the inset, not a filled
        // band.
        QVERIFY(isWhite(oImage.pixel(inset - 3, 600)));
        QVERIFY(isWhite(oImage.pixel(inset + 3, 600)));
    }

    // Where the picture lands, against the placement rules written out here.
    void placement_data()
    {
        QTest::addColumn<sWatermarkProperties>("record");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("slack");
        // The size of the picture written in initTestCase, with stretch 100.
        const int w = 100, h = 40;
        // Per the row names, disposition 0 is horizontal, 1 vertical and 2 diagonal; position 8
        // centres, and 0 and 24 slack-free boxes are exact.
        QTest::newRow("horizontal centre") << imageRecord(0, 8) << QRect((W - w) / 2, (H - h) / 2, w, h) << 0;
        QTest::newRow("horizontal top right, medium margin")
            << imageRecord(0, 1, 1) << QRect(W - 24 - w, 24, w, h) << 0;
        QTest::newRow("horizontal bottom centre, large margin")
            << imageRecord(0, 5, 2) << QRect((W - w) / 2, H - 36 - h, w, h) << 0;
        // Turned upwards: the box runs from (x, y - w), h wide and w high.
        QTest::newRow("vertical bottom left") << imageRecord(1, 3) << QRect(12, H - 12 - w, h, w) << 1;
        // (H + w) / 2 - w is (H - w) / 2, so the 100-high box is centred vertically and held 12
        // units from the right edge.
        QTest::newRow("vertical middle right")
            << imageRecord(1, 7) << QRect(W - 12 - h, (H + w) / 2 - w, h, w) << 1;

        // Along the diagonal from the bottom-left corner.
        QTransform oDiagonal;
        // Moves the origin to the bottom-left corner and turns the x axis up along the diagonal,
        // so a box laid on that axis maps to where the picture is drawn.
        oDiagonal.translate(0, H);
        oDiagonal.rotate(-54.70767593);
        const float fDiagonal = 1031.5911f;
        // An extra pull-back along the line for the top-right end, derived from half the picture
        // height.
        const float a = (float(h) * 0.5f) / 0.70783836f;
        // The picture laid on the rotated axis, centred across it (y from -20) and centred along a
        // line fDiagonal long; mapRect then gives its axis-aligned box.
        QRect oCentre(int((fDiagonal - float(w)) * 0.5f), -(h / 2), w, h);
        QTest::newRow("diagonal centre") << imageRecord(2, 8) << oDiagonal.mapRect(oCentre) << 2;
        // The far end of the line, less the pull-back, the picture's length and the 12-unit
        // margin.
        QRect oTopRight(int(fDiagonal - a - float(w) - 12.0f), -(h / 2), w, h);
        QTest::newRow("diagonal top right") << imageRecord(2, 1) << oDiagonal.mapRect(oTopRight) << 2;
    }

    void placement()
    {
        QFETCH(sWatermarkProperties, record);
        QFETCH(QRect, box);
        QFETCH(int, slack);
        WatermarkDriver d;
        d.record() = record;
        d.open();
        const QRect oGot = redBox(render(d));
        // On failure the message shows both boxes, for example "(248, 380) 100 x 40 wanted (248,
        // 381) 100 x 40".
        QVERIFY2(near(oGot, box, slack), qPrintable(text(oGot) + " wanted " + text(box)));
    }

    void diagonalCentreSitsOnThePageCentre()
    {
        WatermarkDriver d;
        // Position 11 is the diagonal's own centre code, the one the service record uses.
        d.record() = imageRecord(2, 11);
        d.open();
        const QRect oGot = redBox(render(d));
        // Only the centre is checked, within two units, since the rotated box's size is covered by
        // placement.
        QVERIFY2(qAbs(oGot.center().x() - W / 2) <= 2 && qAbs(oGot.center().y() - H / 2) <= 2, qPrintable(text(oGot)));
    }

    void scaleAndNoPosition()
    {
        WatermarkDriver d;
        sWatermarkProperties r = imageRecord(0, 8);
        r.Stretch = 50;
        d.record() = r;
        d.open();
        // Stretch 50 halves both sides, so 100 x 40 becomes 50 x 20, still centred exactly.
        QCOMPARE(redBox(render(d)), QRect((W - 50) / 2, (H - 20) / 2, 50, 20));

    }

    void noPositionAfterRepeat()
    {
        // A repeated record opens with no position; unchecking the repeat
        // places the picture at the page's top-left corner, without margin.
        WatermarkDriver d;
        sWatermarkProperties r = imageRecord(0, 8);
        r.Repeat = 1;
        d.record() = r;
        d.open();
        // A check box without text, so the driver presses it with the space bar.
        d.press("filigraneGrid");
        QCOMPARE(d.editor->currentPosition(), -1);
        QCOMPARE(redBox(render(d)), QRect(0, 0, 100, 40));
    }

    void horizontalGrid()
    {
        WatermarkDriver d;
        sWatermarkProperties r = imageRecord(0, 8);
        r.Repeat = 1;
        // With margin code 0, each copy is followed by a 12-unit gap.
        r.Margin = 0; // spacing 12
        d.record() = r;
        d.open();
        const QImage oImage = render(d);
        // Columns every 112 units, one of them exactly centred at 248; rows
        // every 52 units from the top.
        const int s = 112, c = (W - 100) / 2, x0 = c - (c / s + 1) * s;
        QCOMPARE(x0, -88);
        for (int x = x0; x < W; x += s) {
            for (int y = 0; y < H; y += 52) {
                // The sample point is clamped into the page: for the column at -88, x + 50 = -38
                // becomes 0, which is still inside that copy (-88 to 11); the last row is sampled
                // above the bottom border.
                const int inX = qBound(0, x + 50, W - 1), inY = qMin(y + 20, H - 2);
                QVERIFY2(isRed(oImage.pixel(inX, inY)), qPrintable(QString("copy at %1,%2").arg(x).arg(y)));
                // x + 106 falls in the horizontal gap (100 to 111 past x) and y + 46 in the
                // vertical one (40 to 51 past y); gaps off the page or on the border are skipped.
                if (x + 106 < W && y + 46 < H - 1)
                    QVERIFY(!isRed(oImage.pixel(x + 106, y + 20)) && !isRed(oImage.pixel(inX, y + 46)));
            }
        }
        // c is the left edge of the centred copy: red from c on, not at c - 1.
        QVERIFY(isRed(oImage.pixel(c, 10)) && !isRed(oImage.pixel(c - 1, 10)));
        // No margin frame while repeating: the row gap is white.
        QVERIFY(isWhite(oImage.pixel(W / 2, 46)));
    }

    void textPicture()
    {
        WatermarkDriver d;
        sWatermarkProperties r = vorntest::serviceRecord();
        r.Text = "EN COURS";
        r.TextColor = "ff0000";
        r.Disposition = 0;
        r.Position = 0;
        // Margin code 2 puts the text's top-left corner at 36, 36 with position 0.
        r.Margin = 2;
        r.Opacity = 100;
        d.record() = r;
        d.open();
        const QRect oGot = redBox(render(d));
        QFont oFont(r.Font);
        // 32 matches the TextSize of the service record, so the measurement uses the size the
        // preview draws at.
        oFont.setPixelSize(32);
        const QRect oText = QFontMetrics(oFont).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, r.Text);
        // The glyphs lie inside the measured box placed at the margin.
        QVERIFY2(QRect(36, 36, oText.width(), oText.height()).adjusted(-1, -1, 1, 1).contains(oGot),
                 qPrintable(text(oGot)));
        // Rules out a tiny or nearly empty drawing that would pass the containment test.
        QVERIFY(oGot.width() > oText.width() / 2);
    }

    void unreadableImageDrawsFrameOnly()
    {
        WatermarkDriver d;
        sWatermarkProperties r = imageRecord(0, 8);
        // A file that does not exist, so the image cannot be read.
        r.ImagePath = m_oFiles.filePath("missing.png");
        d.record() = r;
        d.open();
        // No red pixel at all gives the null box that redBox returns.
        QVERIFY(redBox(render(d)).isNull());
    }
};

QTEST_MAIN(TestWatermarkPreview)
#include "tst_watermarkpreview.moc"
