/*
 * Builds a scaled preview of the overlay blocks on a white page. setData reads the editor's form
 * and layout code, then creates or releases up to two VornPrinterInfoFilterRendered children. It
 * styles each block's labels and rule from the chosen colour scheme and opacities, and sizes and
 * places the blocks against this widget's current size. The blocks are held in QPointer fields, so
 * a block deleted elsewhere reads as null. Sizes come from width() and height() at the time of the
 * call, so the layout only follows a resize when setData runs again.
 */
#include "vornprinterinfofilterwidget.h"
#include "ui_vornprinterinfofilterrendered.h"

#include "options/vornprinterinfofilter.h"
#include "ui_vornprinterinfofilter.h"
#include "widgets/ksutilities.h"

#include <QPainter>

namespace kestrane {

VornPrinterInfoFilterRendered::VornPrinterInfoFilterRendered(QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::infofilter)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
}

VornPrinterInfoFilterRendered::~VornPrinterInfoFilterRendered() = default;

VornPrinterInfoFilterWidget::VornPrinterInfoFilterWidget(QWidget* a_pParent) : QWidget(a_pParent) {}

// Hiding first removes the block from view at once, while deleteLater leaves the deletion to the
// event loop. The pointer is cleared even when it was already null, so callers can release without
// checking.
void VornPrinterInfoFilterWidget::release(QPointer<VornPrinterInfoFilterRendered>& a_pBlock)
{
    if (a_pBlock) {
        a_pBlock->hide();
        a_pBlock->deleteLater();
    }
    a_pBlock = nullptr;
}

void VornPrinterInfoFilterWidget::setData()
{
    // With no editor the code counts as 0, which removes both blocks. Codes 1 and 2 keep one block
    // and 3 keeps two. Any other non-zero code keeps one block, placed by the default case.
    const int nCode = m_pEditor ? m_pEditor->layoutCode() : 0;
    if (nCode == 0) {
        release(m_pFirst);
        release(m_pSecond);
        return;
    }
    // Every non-zero code needs the first block; it is made once and reused on later calls.
    if (!m_pFirst)
        m_pFirst = new VornPrinterInfoFilterRendered(this);
    if (nCode == 3) {
        if (!m_pSecond)
            m_pSecond = new VornPrinterInfoFilterRendered(this);
    } else {
        release(m_pSecond);
    }

    const Ui::screenshot& ui = m_pEditor->form();
    // Sizes are given for a page PAGE_WIDTH (596) units wide. A 298-pixel-wide preview gives
    // fScale 0.5, so the DPI-adjusted font size of 16 and step of 4 are halved.
    const float fScale = float(width()) / float(PAGE_WIDTH);
    const int nFont = int(KSUtilities::adjustSizeForCurrentDPI(16.0f) * fScale);
    const int nStep = int(KSUtilities::adjustSizeForCurrentDPI(4.0f) * fScale);
    const int nBackAlpha = VornPrinterInfoFilter::alphaOf(ui.backOpacity->value());
    const int nTextAlpha = VornPrinterInfoFilter::alphaOf(ui.textOpacity->value());
    const bool bDark = ui.backColorBlack->isChecked();
    // The text colour is always the opposite of the background: white on black or black on white.
    const QString sBack = bDark ? QStringLiteral("0, 0, 0") : QStringLiteral("255, 255, 255");
    const QString sText = bDark ? QStringLiteral("255, 255, 255") : QStringLiteral("0, 0, 0");
    const QString sContainerStyle = QStringLiteral("border: 0; background: rgba(%1, %2);").arg(sBack).arg(nBackAlpha);
    const QString sLabelStyle =
        QStringLiteral("border: 0; background: transparent; color: rgba(%1, %2); font-size: %3px;")
            .arg(sText)
            .arg(nTextAlpha)
            .arg(nFont);
    const QString sLineStyle = QStringLiteral("border: 0; background: rgba(%1, %2);").arg(sText).arg(nTextAlpha);

    // Null pointers are skipped, so the loop styles one or two blocks.
    for (VornPrinterInfoFilterRendered* pBlock : {m_pFirst.data(), m_pSecond.data()}) {
        if (!pBlock)
            continue;
        Ui::infofilter& b = *pBlock->m_pUi;
        b.container->setStyleSheet(sContainerStyle);
        // All six labels share one style; the title's visibility is left untouched below, while
        // the other five follow their check boxes.
        for (QLabel* pLabel : {b.title, b.ip, b.uuid, b.email, b.company, b.os})
            pLabel->setStyleSheet(sLabelStyle);
        b.line->setStyleSheet(sLineStyle);
        b.email->setVisible(ui.emailCheckBox->isChecked());
        b.uuid->setVisible(ui.UUIDCheckBox->isChecked());
        b.ip->setVisible(ui.IPCheckBox->isChecked());
        b.company->setVisible(ui.companyCheckBox->isChecked());
        b.os->setVisible(ui.OSCheckBox->isChecked());
        b.containerLayout->setSpacing(nStep);
        b.titleSpacer->changeSize(0, nStep, QSizePolicy::Expanding, QSizePolicy::Fixed);
        b.lineSpacer->changeSize(0, nStep, QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Invalidating makes the layout recompute with the new spacing and spacer heights.
        b.containerLayout->invalidate();
    }

    const int pw = width();
    const int ph = height();
    // Equal minimum and maximum sizes pin the block so its own layout cannot grow or shrink it;
    // the size it really took is returned for centring.
    const auto place = [](VornPrinterInfoFilterRendered* a_pBlock, const QSize& a_oSize) {
        a_pBlock->setMinimumSize(a_oSize);
        a_pBlock->setMaximumSize(a_oSize);
        a_pBlock->resize(a_oSize);
        return a_pBlock->size();
    };
    switch (nCode) {
    case 1: {
        // On a 596 x 842 preview the block is 357 x 168 (60% and 20%, truncated) and moves to
        // (119, 337), centred both ways.
        const QSize oSize = place(m_pFirst, QSize(int(float(pw) * 0.6f), int(float(ph) * 0.2f)));
        m_pFirst->move((pw - oSize.width()) / 2, (ph - oSize.height()) / 2);
        break;
    }
    case 2: {
        // A full-width band 20% of the height tall, centred vertically.
        const QSize oSize = place(m_pFirst, QSize(pw, int(float(ph) * 0.2f)));
        m_pFirst->move(0, (ph - oSize.height()) / 2);
        break;
    }
    case 3: {
        const QSize oSize = place(m_pFirst, QSize(pw, int(float(ph) * 0.2f)));
        place(m_pSecond, oSize);
        // Both bands are centred on one third and two thirds of the height; for a height of 842
        // with bands 168 tall, the tops land at 193 and 471.
        m_pFirst->move(0, int(float(ph) * 0.33f - 0.5f * float(oSize.height())));
        m_pSecond->move(0, int(float(ph) * 0.66f - 0.5f * float(oSize.height())));
        break;
    }
    default: {
        // A column 60% wide and as tall as the page, centred horizontally.
        const QSize oSize = place(m_pFirst, QSize(int(float(pw) * 0.6f), ph));
        m_pFirst->move((pw - oSize.width()) / 2, 0);
        break;
    }
    }
    // Children created after their parent is already visible stay hidden until shown explicitly.
    m_pFirst->show();
    if (m_pSecond)
        m_pSecond->show();
}

void VornPrinterInfoFilterWidget::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);
    oPainter.fillRect(rect(), QColor(255, 255, 255, 255));
    oPainter.setPen(QColor(176, 176, 176, 255));
    // The -1 keeps the 1-pixel grey outline inside the widget's rectangle.
    oPainter.drawRect(0, 0, width() - 1, height() - 1);
}

} // namespace kestrane
