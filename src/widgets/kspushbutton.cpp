/*
 * Swaps the icon set by setIcons as the mouse enters and leaves, and emits enterButton or
 * leaveButton for each.
 */
#include "kspushbutton.h"

namespace kestrane {

KSPushButton::KSPushButton(QWidget* a_poParent)
    : QPushButton(a_poParent)
{
    // A pixel-sized font: scaling the screen leaves it alone.
    QFont oFont(QStringLiteral("Arial"), 12);
    oFont.setPixelSize(12);
    setFont(oFont);
    setLayoutDirection(Qt::RightToLeft);
}

void KSPushButton::setIcons(const QIcon& a_oNormal, const QIcon& a_oHover)
{
    m_oNormalIcon = a_oNormal;
    m_oHoverIcon = a_oHover;
}

void KSPushButton::enterEvent(QEvent*)
{
    // A null hover icon leaves whatever icon is shown unchanged; the signal still goes out.
    if (!m_oHoverIcon.isNull())
        setIcon(m_oHoverIcon);
    emit enterButton(this);
}

void KSPushButton::leaveEvent(QEvent*)
{
    if (!m_oNormalIcon.isNull())
        setIcon(m_oNormalIcon);
    emit leaveButton();
}

} // namespace kestrane
