/*
 * Turns the label's pixmap about the widget's centre. A timer started on show and stopped on hide
 * asks for repaints, and each paint works out the angle from the wall clock, so late or missed
 * ticks never slow the turn.
 */
#include "vornrotatinglabel.h"

#include <QDateTime>
#include <QPainter>

namespace kestrane {

VornRotatingLabel::VornRotatingLabel(QWidget* a_poParent)
    : QLabel(a_poParent)
    , m_oTimer(this)
    , m_nStart(QDateTime::currentMSecsSinceEpoch())
{
    m_oTimer.setObjectName(QStringLiteral("spinTimer"));
    connect(&m_oTimer, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
}

float VornRotatingLabel::angleAt(qint64 a_nNowMsecs) const
{
    // Example: 1250 ms after construction gives 1250 * 360 / 5000 = 90 degrees; after 7500 ms it
    // gives 540, which is the same position as 180.
    return float(a_nNowMsecs - m_nStart) * 360.0f / float(TURN_MS);
}

void VornRotatingLabel::showEvent(QShowEvent* a_poEvent)
{
    QLabel::showEvent(a_poEvent);
    m_oTimer.start(TICK_MS);
}

void VornRotatingLabel::hideEvent(QHideEvent* a_poEvent)
{
    // A hidden spinner draws nothing: no reason to keep waking up.
    m_oTimer.stop();
    QLabel::hideEvent(a_poEvent);
}

void VornRotatingLabel::paintEvent(QPaintEvent*)
{
    const QPixmap oPixmap = pixmap(Qt::ReturnByValue);
    if (oPixmap.isNull())
        return;
    m_fAngle = angleAt(QDateTime::currentMSecsSinceEpoch());
    // To turn about the centre, the origin moves there, the painter rotates, and the origin moves
    // back. The pixmap is then stretched over the whole widget.
    const int nHalfWidth = width() / 2;
    const int nHalfHeight = height() / 2;
    QPainter oPainter(this);
    oPainter.translate(nHalfWidth, nHalfHeight);
    oPainter.rotate(m_fAngle);
    oPainter.translate(-nHalfWidth, -nHalfHeight);
    oPainter.drawPixmap(QRect(0, 0, width(), height()), oPixmap);
}

} // namespace kestrane
