/*
 * Draws a preview of the print-text settings on a page of PAGE_WIDTH x PAGE_HEIGHT units stretched
 * to the widget. paintEvent takes the font, margins and opacities from the editor's form, and the
 * text, edge and alignment from the editor. It measures the wrapped block, places it with
 * placement(), fills its background box, draws the text and then the page-margin frame. Each paint
 * checks the line length against the room between the page margins and emits outOfPage only when
 * that result changes. It also stores the text rectangle and box for lastTextArea and lastBox. The
 * static helpers keep no state.
 */
#include "vornprinterprinttextwidget.h"

#include "options/vornprintertextprint.h"
#include "ui_vornprintertextprint.h"

#include <QPainter>

namespace kestrane {

namespace {

const QColor PAGE_OUTLINE(176, 176, 176);
const QColor MARGIN_FRAME(41, 162, 226);

// Alignment codes: 0 left, 1 right, 2 centre; any other code gets word wrapping with no alignment
// flag.
int flagsFor(int a_nAlignment)
{
    switch (a_nAlignment) {
    case 0:
        return Qt::TextWordWrap | Qt::AlignLeft;
    case 1:
        return Qt::TextWordWrap | Qt::AlignRight;
    case 2:
        return Qt::TextWordWrap | Qt::AlignCenter;
    default:
        return Qt::TextWordWrap;
    }
}

// The current item's data as an int, or 0 when that item carries no data.
int comboCode(const QComboBox* a_pCombo)
{
    const QVariant oData = a_pCombo->currentData();
    return oData.isValid() ? oData.toInt() : 0;
}

} // namespace

VornPrinterPrintTextWidget::VornPrinterPrintTextWidget(QWidget* a_pParent) : QWidget(a_pParent) {}

int VornPrinterPrintTextWidget::textMargin(int a_nCode)
{
    // Code 1 gives 4 units, code 2 gives 8, and every other code gives 2.
    return a_nCode == 1 ? 4 : a_nCode == 2 ? 8 : 2;
}

int VornPrinterPrintTextWidget::pageMargin(int a_nCode)
{
    return a_nCode == 1 ? 6 : a_nCode == 2 ? 12 : 2;
}

QTransform VornPrinterPrintTextWidget::placement(int a_nPosition, int a_nAlignment, int a_nDistance, int a_nWidth,
                                                 int a_nHeight)
{
    const int d = a_nDistance;
    QTransform oPlace;
    // On the side edges the block is rotated, so its width runs along the page's height.
    if (a_nPosition == 2 || a_nPosition == 3) {
        int t = 0;
        if (a_nPosition == 2) {
            // Lines run down the page.
            t = a_nAlignment == 0 ? d : a_nAlignment == 1 ? PAGE_HEIGHT - d - a_nWidth
                                                          : int((PAGE_HEIGHT - a_nWidth) * 0.5);
            // The transform maps a block point (x, y) to (d + h - y, t + x). The block thus covers
            // page x from d to d + h and page y from t to t + w. For example, alignment 0 starts
            // it d below the top.
            oPlace.translate(d + a_nHeight, t);
            oPlace.rotate(90);
        } else {
            // Lines run up the page.
            t = a_nAlignment == 0 ? PAGE_HEIGHT - d : a_nAlignment == 1 ? d + a_nWidth
                                                                        : int((PAGE_HEIGHT + a_nWidth) * 0.5);
            // The transform maps (x, y) to (596 - d - h + y, t - x), so the block covers page y
            // from t - w to t. Alignment 0 ends it d above the bottom, alignment 1 starts it d
            // below the top, and alignment 2 centres it.
            oPlace.translate(PAGE_WIDTH - d - a_nHeight, t);
            oPlace.rotate(-90);
        }
        return oPlace;
    }
    // For a 200 x 40 block at the bottom edge, centred, with d = 6: y = 842 - 6 - 40 = 796 and x =
    // (596 - 200) / 2 = 198.
    const int y = a_nPosition == 0 ? d : PAGE_HEIGHT - d - a_nHeight;
    const int x = a_nAlignment == 0 ? d : a_nAlignment == 1 ? PAGE_WIDTH - d - a_nWidth : (PAGE_WIDTH - a_nWidth) / 2;
    oPlace.translate(x, y);
    return oPlace;
}

bool VornPrinterPrintTextWidget::outOfPageFor(int a_nPosition, int a_nWidth, int a_nPageMargin)
{
    // Only the line length is checked. For a top edge with page margin 12 the room is 596 - 24 =
    // 572, so a 580-unit block is out.
    const int nRoom = (a_nPosition == 2 || a_nPosition == 3 ? PAGE_HEIGHT : PAGE_WIDTH) - 2 * a_nPageMargin;
    return a_nWidth > nRoom;
}

void VornPrinterPrintTextWidget::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);
    oPainter.fillRect(rect(), Qt::white);
    oPainter.setPen(PAGE_OUTLINE);
    oPainter.drawRect(0, 0, width() - 1, height() - 1);
    oPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    if (!m_pEditor)
        return;

    const Ui::printTextForm& ui = m_pEditor->form();
    QFont oFont(ui.tpFont->currentText());
    oFont.setWeight(ui.tpBold->isChecked() ? 75 : 50);
    oFont.setItalic(ui.tpItalic->isChecked());
    oFont.setUnderline(ui.tpUnderline->isChecked());
    // A size text that is empty or not a number converts to 0, so it is raised to 1 pixel.
    oFont.setPixelSize(qMax(1, ui.tpFontSize->currentText().toInt()));
    oPainter.setFont(oFont);

    const int m = textMargin(comboCode(ui.tpMargin));
    const int p = pageMargin(comboCode(ui.tpPageMargin));
    // The text sits m + p from the edge, so its box, padded by m, reaches exactly the page-margin
    // frame at p.
    const int d = m + p;
    // Everything drawn after this is in page units; the white fill and grey outline above were
    // drawn in widget pixels.
    oPainter.scale(float(width()) / PAGE_WIDTH, float(height()) / PAGE_HEIGHT);

    const int nPosition = m_pEditor->getPosition();
    const int nAlignment = m_pEditor->getAlignment();
    const int nFlags = flagsFor(nAlignment);
    const QString sText = m_pEditor->getPrintText();

    // The block's size, wrapped at the page's width whatever the edge.
    const QRect oBlock = oPainter.boundingRect(QRect(0, 0, PAGE_WIDTH, PAGE_HEIGHT), nFlags, sText);
    const int bw = oBlock.width();
    const int bh = oBlock.height();

    const bool bOut = outOfPageFor(nPosition, bw, p);
    // The signal is emitted only on a change, not on every paint.
    if (bOut != m_bOutOfPage) {
        m_bOutOfPage = bOut;
        emit outOfPage(bOut);
    }

    // save and restore limit the placement transform and the two opacities to the block; the frame
    // below is drawn in plain page units.
    oPainter.save();
    const QTransform oPlace = placement(nPosition, nAlignment, d, bw, bh);
    oPainter.setTransform(oPlace, true);
    const QRect oTextRect(0, 0, bw, bh);
    const QRect oBox = oPainter.boundingRect(oTextRect, nFlags, sText).adjusted(-m, -m, m, m);
    // mapRect returns axis-aligned bounds, so for the side edges the stored width and height are
    // swapped against the block's own.
    m_oTextArea = oPlace.mapRect(QRectF(oTextRect));
    m_oBox = oPlace.mapRect(QRectF(oBox));

    // The sliders' values are divided by 100 to give painter opacities.
    oPainter.setOpacity(ui.tpBackOpacity->value() / 100.0);
    oPainter.fillRect(oBox, m_pEditor->backColor());
    oPainter.setOpacity(ui.tpColorOpacity->value() / 100.0);
    oPainter.setPen(m_pEditor->textColor());
    oPainter.drawText(oTextRect, nFlags, sText);
    oPainter.restore();

    oPainter.setOpacity(1.0);
    oPainter.setPen(QPen(MARGIN_FRAME, 2));
    oPainter.setBrush(Qt::NoBrush);
    // The frame lies p units inside every page edge, and the 2-unit pen is centred on that line.
    oPainter.drawRect(QRect(p, p, PAGE_WIDTH - 2 * p, PAGE_HEIGHT - 2 * p));
}

} // namespace kestrane
