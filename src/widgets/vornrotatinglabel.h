#pragma once

#include <QLabel>
#include <QTimer>

namespace kestrane {

// The spinner: a label whose pixmap turns once every 5 seconds. The angle
// follows the time since construction, not the number of ticks; the 40 ms
// repaint timer runs only while the label is shown.
class VornRotatingLabel : public QLabel
{
    Q_OBJECT

public:
    static const int TICK_MS = 40;
    static const int TURN_MS = 5000;

    explicit VornRotatingLabel(QWidget* a_poParent = nullptr);

    // Degrees turned at the given time (milliseconds since the epoch); not
    // reduced modulo 360.
    float angleAt(qint64 a_nNowMsecs) const;

protected:
    void showEvent(QShowEvent* a_poEvent) override;
    void hideEvent(QHideEvent* a_poEvent) override;
    void paintEvent(QPaintEvent* a_poEvent) override;

private:
    QTimer m_oTimer;
    qint64 m_nStart;
    float m_fAngle = 0.0f;
};

} // namespace kestrane
