/*
 * Builds and removes one floating help label at a time: show() places it at a given corner,
 * showUnder() aligns it under an anchor widget at a fixed width, and hide() releases it. The
 * QPointer member is the only state; it turns null once the label is destroyed, so a bubble
 * deleted with its parent also counts as hidden.
 */
#include "vornhelpbubble.h"

#include "widgets/ksutilities.h"

namespace kestrane {

const char* const VornHelpBubble::COLOUR = "rgb(0, 102, 160)";
const char* const VornHelpBubble::EDITOR_COLOUR = "rgb(16, 106, 166)";

void VornHelpBubble::show(QWidget* a_pParent, const QString& a_sText, const QPoint& a_oTopLeft,
                          Qt::Alignment a_eAlign, float a_fMinimumWidth, const char* a_sColour)
{
    // One bubble at a time: a show while a label exists keeps the existing one and ignores the new
    // text.
    if (m_pLabel)
        return;
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));

    auto* pLabel = new QLabel(a_sText, a_pParent);
    pLabel->setAlignment(a_eAlign);
    pLabel->setWordWrap(true);
    pLabel->setFont(oFont);
    pLabel->setStyleSheet(QStringLiteral("background-color: %1; color: white; border-radius:2px; padding: %2px;")
                              .arg(QLatin1String(a_sColour))
                              .arg(int(KSUtilities::adjustSizeForCurrentDPI(12.0f))));
    pLabel->setMinimumWidth(int(KSUtilities::adjustSizeForCurrentDPI(a_fMinimumWidth)));
    pLabel->adjustSize();
    pLabel->move(a_oTopLeft);
    pLabel->show();
    pLabel->raise();
    m_pLabel = pLabel;
}

void VornHelpBubble::showUnder(QWidget* a_pParent, QWidget* a_pContainer, QWidget* a_pAnchor, const QString& a_sText,
                               const char* a_sColour)
{
    if (m_pLabel)
        return;
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(12.0f)));
    const int nWidth = int(KSUtilities::adjustSizeForCurrentDPI(256.0f));

    auto* pLabel = new QLabel(a_sText, a_pParent);
    pLabel->setFont(oFont);
    pLabel->setAlignment(Qt::AlignLeft);
    pLabel->setWordWrap(true);
    pLabel->setStyleSheet(QStringLiteral("background-color: %1; color: white; border-radius:2px; padding: %2px;")
                              .arg(QLatin1String(a_sColour))
                              .arg(int(KSUtilities::adjustSizeForCurrentDPI(13.4f))));
    pLabel->setMinimumWidth(nWidth);
    pLabel->setMaximumWidth(nWidth);
    pLabel->adjustSize();
    // The container's position plus the anchor's gives the anchor's corner in a_pParent's
    // coordinates, since the container is a child of a_pParent.
    const QPoint oCorner = a_pContainer->pos() + a_pAnchor->pos();
    // Right edges meet: an anchor at x 300 and 20 wide, with a 256-pixel bubble, puts the bubble's
    // left edge at 300 + 20 - 256 = 64.
    pLabel->move(oCorner.x() + a_pAnchor->width() - nWidth, oCorner.y() + a_pAnchor->height() + 4);
    pLabel->show();
    pLabel->raise();
    m_pLabel = pLabel;
}

void VornHelpBubble::hide()
{
    // deleteLater defers the deletion to the event loop; the pointer is cleared at once so that a
    // following show() builds a new bubble right away.
    if (m_pLabel)
        m_pLabel->deleteLater();
    m_pLabel = nullptr;
}

} // namespace kestrane
