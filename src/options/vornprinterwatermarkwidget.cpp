/*
 * Paints a page-shaped preview of the watermark from the editor's current widgets. Each paint
 * scales the painter to page units and draws the margin frame unless the grid is on. It then
 * builds the picture (rendered text, the stored image or the chosen file) and places it by
 * disposition: horizontal at an anchor or in a grid, vertical turned a quarter left, or along the
 * page diagonal from the bottom-left corner. Margin and spacing codes become page units through
 * marginOf.
 */
#include "vornprinterwatermarkwidget.h"

#include "options/vornprinterwatermark.h"
#include "ui_vornprinterwatermark.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

namespace kestrane {

namespace {

// The page's diagonal, from the bottom-left towards the top-right corner.
const float DIAGONAL_LENGTH = 1031.5911f;
const float DIAGONAL_ANGLE = -54.70767593f;
// Width over height of the page: where a half height measured across the
// diagonal meets the page's long edge.
const float DIAGONAL_RATIO = 0.70783836f;
// The repeated diagonal grid's rows and row length.
const int DIAGONAL_HALF_RANGE = 515;
const int DIAGONAL_LIMIT = 1032;

const QColor PAGE_OUTLINE(176, 176, 176);
const QColor MARGIN_FRAME(41, 162, 226);

enum Disposition { HORIZONTAL = 0, VERTICAL = 1, DIAGONAL = 2 };

// The point of one of the nine anchors, codes 0 to 8 row by row (top, bottom,
// middle), each row left, right, centre; other codes give the page's origin.
// The columns and rows hold the left, right and centre x and the top, bottom
// and middle y.
QPoint anchor(int a_nPosition, std::array<int, 3> a_aColumns, std::array<int, 3> a_aRows)
{
    if (a_nPosition < 0 || a_nPosition > 8)
        return QPoint(0, 0);
    // Columns come from the code modulo 3 and rows from the code divided by 3; code 5, for
    // example, takes column 2 (centre x) and row 1 (bottom y).
    return QPoint(a_aColumns[size_t(a_nPosition % 3)], a_aRows[size_t(a_nPosition / 3)]);
}

} // namespace

VornPrinterWatermarkWidget::VornPrinterWatermarkWidget(QWidget* a_pParent) : QWidget(a_pParent) {}

// Any code other than 0 to 2 gives no margin, including the -1 used when a combo box holds no
// data.
int VornPrinterWatermarkWidget::marginOf(int a_nCode)
{
    switch (a_nCode) {
    case 0:
        return 12;
    case 1:
        return 24;
    case 2:
        return 36;
    default:
        return 0;
    }
}

QImage VornPrinterWatermarkWidget::watermarkPicture() const
{
    const Ui::watermarkForm& ui = m_pEditor->form();
    if (ui.filigraneTextType->isChecked()) {
        QFont oFont(ui.filigraneFont->currentText());
        // Qt's numeric weights: 75 draws bold, 50 normal.
        oFont.setWeight(ui.filigraneBold->isChecked() ? 75 : 50);
        oFont.setItalic(ui.filigraneItalic->isChecked());
        oFont.setUnderline(ui.filigraneUnderline->isChecked());
        // A size that does not parse as a number reads as 0 and is raised to 1 pixel.
        oFont.setPixelSize(qMax(1, ui.filigraneTextSize->currentText().toInt()));
        const QString sText = ui.filigraneText->text().isEmpty() ? ui.filigranePredefinedText->currentText()
                                                                  : ui.filigraneText->text();
        const QRect oBox = QFontMetrics(oFont).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, sText);
        // Text that draws nothing, such as an empty predefined text, gives a null picture, and the
        // paint stops there.
        if (oBox.isEmpty())
            return QImage();
        QImage oPicture(oBox.size(), QImage::Format_RGBA8888);
        oPicture.fill(Qt::transparent);
        QPainter oPainter(&oPicture);
        oPainter.setRenderHint(QPainter::TextAntialiasing);
        oPainter.setFont(oFont);
        oPainter.setPen(m_pEditor->currentColor());
        oPainter.drawText(QRect(QPoint(0, 0), oBox.size()), Qt::AlignLeft | Qt::AlignTop, sText);
        return oPicture;
    }
    // An image that came with the record wins over whatever the path field holds.
    if (m_pEditor->hasStoredImage())
        return m_pEditor->storedImage();
    const QString sPath = ui.filigraneImagePath->text();
    if (sPath.isEmpty())
        return QImage();
    if (QFileInfo(sPath).suffix() == QLatin1String("svg")) {
        QSvgRenderer oRenderer(sPath);
        if (!oRenderer.isValid() || oRenderer.defaultSize().isEmpty())
            return QImage();
        // The SVG is drawn at its own default size on a transparent background; the user's scale
        // is applied later by paintEvent.
        QImage oPicture(oRenderer.defaultSize(), QImage::Format_RGBA8888);
        oPicture.fill(Qt::transparent);
        QPainter oPainter(&oPicture);
        oRenderer.render(&oPainter);
        return oPicture;
    }
    // An unreadable file gives a null image, which stops the paint.
    return QImage(sPath);
}

void VornPrinterWatermarkWidget::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);
    oPainter.fillRect(rect(), Qt::white);
    oPainter.setPen(QPen(PAGE_OUTLINE, 1));
    oPainter.drawRect(0, 0, width() - 1, height() - 1);
    oPainter.setRenderHint(QPainter::Antialiasing);
    oPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With no editor set, only the blank outlined page is drawn.
    if (!m_pEditor)
        return;
    const Ui::watermarkForm& ui = m_pEditor->form();
    if (ui.filigraneNoType->isChecked())
        return;

    // From here on, drawing is in page units: a widget 298 pixels wide gets an x factor of 0.5.
    oPainter.scale(qreal(width()) / PAGE_WIDTH, qreal(height()) / PAGE_HEIGHT);
    const QVariant oMargin = ui.filigraneMargin->currentData();
    const QVariant oSpacing = ui.filigraneGridMargin->currentData();
    const int m = marginOf(oMargin.isValid() ? oMargin.toInt() : -1);
    const int g = marginOf(oSpacing.isValid() ? oSpacing.toInt() : -1);
    const bool bRepeat = ui.filigraneGrid->isChecked();
    // The margin frame is only drawn for a single placement, since a repeated grid ignores the
    // page margin.
    if (!bRepeat) {
        oPainter.setPen(QPen(MARGIN_FRAME, 2));
        oPainter.setBrush(Qt::NoBrush);
        oPainter.drawRect(m, m, PAGE_WIDTH - 2 * m, PAGE_HEIGHT - 2 * m);
    }

    const QImage oSource = watermarkPicture();
    if (oSource.isNull())
        return;
    oPainter.setOpacity(ui.filigraneOpacity->value() / 100.0);
    const float fScale = float(ui.filigraneScale->value()) / 100.0f;
    // The scale is a percentage: a 200 x 50 picture at 150 becomes 300 x 75, truncated to whole
    // units.
    const int w = int(float(oSource.width()) * fScale);
    const int h = int(float(oSource.height()) * fScale);
    // A very small scale can truncate a side to 0, and then nothing is drawn.
    if (w <= 0 || h <= 0)
        return;
    const QImage oPicture = oSource.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect oBox(0, 0, w, h);
    const QVariant oDisposition = ui.filigraneDisposition->currentData();
    const int nDisposition = oDisposition.isValid() ? oDisposition.toInt() : -1;
    const int p = m_pEditor->currentPosition();

    // The picture drawn with its top-left corner at (x, y) of the frame in use.
    auto drawAt = [&](int x, int y) { oPainter.drawImage(oBox.translated(x, y), oPicture); };
    // The picture turned a quarter left around (x, y): it reads upwards.
    auto drawTurned = [&](int x, int y) {
        oPainter.save();
        oPainter.translate(x, y);
        oPainter.rotate(-90);
        oPainter.drawImage(oBox, oPicture);
        oPainter.restore();
    };

    if (nDisposition == HORIZONTAL) {
        if (bRepeat) {
            const int s = w + g;
            const int c = (PAGE_WIDTH - w) / 2;
            // x0 sets the columns so that one is centred on the page. With w = 100 and g = 12, s
            // is 112 and c is 248, so x0 = 248 - 3 * 112 = -88, giving columns at -88, 24, 136 and
            // 248, the last centred.
            const int x0 = c - (c / s + 1) * s;
            for (int y = 0; y < PAGE_HEIGHT; y += h + g)
                for (int x = x0; x < PAGE_WIDTH; x += s)
                    drawAt(x, y);
            return;
        }
        const QPoint o = anchor(p, {m, PAGE_WIDTH - m - w, (PAGE_WIDTH - w) / 2},
                                {m, PAGE_HEIGHT - m - h, (PAGE_HEIGHT - h) / 2});
        drawAt(o.x(), o.y());
    } else if (nDisposition == VERTICAL) {
        if (bRepeat) {
            const int s = w + g;
            const int c = (PAGE_HEIGHT - w) / 2;
            // A turned picture covers y - w to y. y0 lines the rows up so that one covers c to c +
            // w, centred on the page. With w = 100 and g = 12, c = 371 and y0 = 23, and the fifth
            // row (23 + 448 = 471) spans 371 to 471.
            const int y0 = c + w - (c / s + 1) * s;
            if (y0 - w > PAGE_HEIGHT - 1)
                return;
            for (int y = y0; y - w < PAGE_HEIGHT; y += s)
                for (int x = 0; x < PAGE_WIDTH; x += h + g)
                    drawTurned(x, y);
            return;
        }
        // The turned picture's origin is its bottom-left corner.
        const QPoint o = anchor(p, {m, PAGE_WIDTH - m - h, (PAGE_WIDTH - h) / 2},
                                {m + w, PAGE_HEIGHT - m, (PAGE_HEIGHT + w) / 2});
        drawTurned(o.x(), o.y());
    } else if (nDisposition == DIAGONAL) {
        // The origin moves to the bottom-left corner and the negative angle turns x along the
        // diagonal towards the top-right, with y across it.
        oPainter.translate(0, PAGE_HEIGHT);
        oPainter.rotate(qreal(DIAGONAL_ANGLE));
        if (bRepeat) {
            int nRow = 0;
            // Rows run across the diagonal from -515 to 515, and each row fills the diagonal's
            // length up to 1032.
            for (int y = -DIAGONAL_HALF_RANGE; y < DIAGONAL_HALF_RANGE; y += h + g, ++nRow) {
                // Every other row from the third on starts half a picture left.
                const int x0 = (nRow >= 2 && nRow % 2 == 0) ? -(w / 2) : 0;
                for (int x = x0; x < DIAGONAL_LIMIT; x += w + g)
                    drawAt(x, y);
            }
            return;
        }
        // a moves the picture in from a diagonal end so that its corner, half a height off the
        // diagonal, stays on the page. For example, h = 60 gives a ≈ 42.4.
        const float a = (float(h) * 0.5f) / DIAGONAL_RATIO;
        int x = 0;
        int y = 0;
        // Cases 1/9 sit at the top-right end, 3/10 at the bottom-left end and 8/11 at the centre,
        // each centred across the diagonal by y = -(h / 2). Any other code leaves the picture's
        // top edge on the diagonal at the bottom-left corner.
        switch (p) {
        case 1:
        case 9:
            x = int(DIAGONAL_LENGTH - a - float(w) - float(m));
            y = -(h / 2);
            break;
        case 3:
        case 10:
            x = int(a + float(m));
            y = -(h / 2);
            break;
        case 8:
        case 11:
            x = int((DIAGONAL_LENGTH - float(w)) * 0.5f);
            y = -(h / 2);
            break;
        default:
            break;
        }
        drawAt(x, y);
    }
}

} // namespace kestrane
