#pragma once

#include <QImage>
#include <QPushButton>

namespace kestrane {

// A push button drawn as a yes/no switch: a background image, a round knob at
// the left (off) or right (on) end and "Oui" or "Non" in the free part. It does
// not toggle itself: its owner answers clicked() and calls setSwitchOn. It is
// checked while on. A screen reader finds it as a check box whose state is
// the one drawn, and its toggle and press actions click it, as Space and the
// mouse do: the owner decides in every case.
class KSSwitchButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KSSwitchButton(QWidget* a_poParent = nullptr);

    void setImages(const QString& a_sKnob, const QString& a_sBackOff, const QString& a_sBackOn);
    void setSwitchOn(bool a_bOn);
    bool isSwitchOn() const;

    // Grey level (11 r + 16 g + 5 b) >> 5 in the three colours, alpha kept;
    // the image must be 32-bit ARGB.
    static void toGrayScale(QImage& a_oImage);

protected:
    void paintEvent(QPaintEvent* a_poEvent) override;
    // A click leaves the state to the owner.
    void nextCheckState() override {}

private:
    // Shared by every switch, built while painting at the size being painted.
    static QImage g_oBackOnGray;
    static QImage g_oBackOffGray;
    static QImage g_oCircleGray;
    static QImage g_oBackOn;
    static QImage g_oBackOff;
    static QImage g_oCircle;

    static void refresh(QImage& a_oImage, const QString& a_sPath, const QSize& a_oSize, bool a_bGray);

    QString m_sKnob;
    QString m_sBackOff;
    QString m_sBackOn;
    bool m_bOn = false;
    float m_fPosition = 0.0f;
};

} // namespace kestrane
