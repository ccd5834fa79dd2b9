#include "kshoverlabel.h"

#include "ksutilities.h"

namespace kestrane {

KSHoverLabel::KSHoverLabel(QWidget* a_poParent)
    : QLabel(a_poParent)
    , m_nPopupWidth(int(KSUtilities::adjustSizeForCurrentDPI(256.0f)))
{
}

void KSHoverLabel::enterEvent(QEvent* a_poEvent)
{
    QLabel::enterEvent(a_poEvent);
    showHelp();
}

void KSHoverLabel::leaveEvent(QEvent* a_poEvent)
{
    QLabel::leaveEvent(a_poEvent);
    // Shown from the keyboard, the help stays while the label has the focus.
    if (!hasFocus())
        hideHelp();
}

void KSHoverLabel::focusOutEvent(QFocusEvent* a_poEvent)
{
    QLabel::focusOutEvent(a_poEvent);
    if (!underMouse())
        hideHelp();
}

void KSHoverLabel::toggleHelp()
{
    if (m_bShown)
        hideHelp();
    else
        showHelp();
}

void KSHoverLabel::showHelp()
{
    if (m_bShown)
        return;
    m_bShown = true;
    if (!m_poPopupParent) {
        emit enterSignal();
        return;
    }
    if (m_poPopup)
        return;

    m_poPopup = new QLabel(m_sText, m_poPopupParent);
    m_poPopup->setObjectName(QStringLiteral("hoverPopup"));
    m_poPopup->setAlignment(Qt::AlignJustify);
    m_poPopup->setWordWrap(true);
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));
    m_poPopup->setFont(oFont);
    m_poPopup->setStyleSheet(
        QStringLiteral("background-color: rgb(0, 102, 160); color: white; border-radius:2px; padding: %1px;")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(12.0f))));
    m_poPopup->setMinimumWidth(m_nPopupWidth);
    m_poPopup->adjustSize();

    const int nX = m_nHorizontal == 0 ? m_nOffsetX : width() - m_poPopup->width() - m_nOffsetX;
    const int nY = m_nVertical == 3 ? height() + m_nOffsetY : -m_poPopup->height() - m_nOffsetY;
    m_poPopup->move(mapTo(m_poPopupParent, QPoint(nX, nY)));
    m_poPopup->show();
}

void KSHoverLabel::hideHelp()
{
    if (!m_bShown)
        return;
    m_bShown = false;
    if (!m_poPopupParent) {
        emit leaveSignal();
        return;
    }
    if (m_poPopup) {
        m_poPopup->deleteLater();
        m_poPopup = nullptr;
    }
}

} // namespace kestrane
