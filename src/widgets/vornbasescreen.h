#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

namespace kestrane {

// Base of the wizard screens: a coloured message band at the top that fades in,
// stays BAND_DURATION_MS and fades out, and a translucent white overlay shown
// around a modal step. Derived screens move both into their main container with
// changeBandParent and prepare themselves in the two hooks.
class VornBaseScreen : public QWidget
{
    Q_OBJECT

public:
    // Band types.
    enum { BAND_SUCCESS = 0, BAND_VALID = 1, BAND_ERROR = 2 };
    static const int BAND_DURATION_MS = 3000;
    static const int BAND_FADE_MS = 500;
    static const int OVERLAY_FADE_MS = 250;

    explicit VornBaseScreen(QWidget* a_poParent = nullptr);
    ~VornBaseScreen() override;

    // Called by showBand before anything of the band changes.
    virtual void preShowBandError() = 0;
    virtual void preShowBandSuccess() = 0;

    // How long a band stays, from its showBand call (the fade-in included).
    // Tests shorten it; the program keeps BAND_DURATION_MS.
    void setBandDuration(int a_nMsecs);

public slots:
    void showBand(int a_nType, const QString& a_rsMsg);
    void hideBand();
    void showWhiteBackground();
    void hideWhiteBackground();

protected:
    void changeBandParent(QWidget* a_poContainer);

private:
    void whiteBackgroundVisibility(bool a_bShow);
    void placeBand();
    static QGraphicsOpacityEffect* opacityEffectOf(QWidget* a_poWidget);
    static QPropertyAnimation* fade(QGraphicsOpacityEffect* a_poEffect, qreal a_dFrom, qreal a_dTo, int a_nMsecs);

    QLabel* m_poBand = nullptr;
    QWidget* m_poWhiteBackground = nullptr;
    QTimer* m_poBandTimer = nullptr;
    int m_nBandDuration = BAND_DURATION_MS;
};

} // namespace kestrane
