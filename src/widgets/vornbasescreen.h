#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

namespace kestrane {

// Base of the wizard screens: a coloured message band at the top, shown whole
// (never faded through a ground its text does not stand out from) for as long
// as its text takes to read and said to a screen reader as it shows (an
// alert for an error, a notification otherwise), and a translucent white
// overlay shown around a modal step. Derived screens move both into their
// main container with changeBandParent and prepare themselves in the two
// hooks.
class VornBaseScreen : public QWidget
{
    Q_OBJECT

public:
    // Band types.
    enum { BAND_SUCCESS = 0, BAND_VALID = 1, BAND_ERROR = 2 };
    // A band stays BAND_DURATION_MS at least; a longer text stays
    // BAND_NOTICE_MS plus BAND_CHARACTER_MS a character.
    static constexpr int BAND_DURATION_MS = 6000;
    static constexpr int BAND_NOTICE_MS = 2000;
    static constexpr int BAND_CHARACTER_MS = 60;
    static const int OVERLAY_FADE_MS = 250;

    explicit VornBaseScreen(QWidget* a_poParent = nullptr);
    ~VornBaseScreen() override;

    // Called by showBand before anything of the band changes.
    virtual void preShowBandError() = 0;
    virtual void preShowBandSuccess() = 0;

    // How long a band with this text stays, from its showBand call.
    static int bandDuration(const QString& a_sText);
    // Tests fix it; the program times each band by its text.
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
    // Set by a test; otherwise (negative) each band is timed by its text.
    int m_nBandDuration = -1;
};

} // namespace kestrane
