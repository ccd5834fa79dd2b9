#include "vornbasescreen.h"

#include "ksannouncer.h"
#include "kshoverlabel.h"
#include "ksutilities.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>

namespace kestrane {

namespace {

const qreal FADED = 0.01;
const qreal OPAQUE = 1.0;

const char* bandStyle(int a_nType)
{
    switch (a_nType) {
    case VornBaseScreen::BAND_SUCCESS:
        return "background: #0066a0; color: white; padding-top: 8px; padding-bottom: 8px;";
    case VornBaseScreen::BAND_ERROR:
        return "background: #d72233; color: white; padding-top: 8px; padding-bottom: 8px;";
    default:
        return "background: #1e7800; color: white; padding-top: 8px; padding-bottom: 8px;";
    }
}

} // namespace

VornBaseScreen::VornBaseScreen(QWidget* a_poParent)
    : QWidget(a_poParent)
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(16.0f)));

    m_poBand = new QLabel(this);
    m_poBand->setObjectName(QStringLiteral("band"));
    m_poBandTimer = new QTimer(this);
    m_poBandTimer->setObjectName(QStringLiteral("bandTimer"));
    connect(m_poBandTimer, &QTimer::timeout, this, [this]() { hideBand(); });

    const int nWidth = int(KSUtilities::adjustSizeForCurrentDPI(790.0f));
    m_poBand->setMinimumWidth(nWidth);
    m_poBand->setMaximumWidth(nWidth);
    m_poBand->move(0, 0);
    m_poBand->setFont(oFont);
    m_poBand->setWordWrap(true);
    // Service errors reach the band: never read as markup.
    m_poBand->setTextFormat(Qt::PlainText);
    m_poBand->setAlignment(Qt::AlignCenter);
    m_poBand->hide();

    m_poWhiteBackground = new QWidget(this);
    m_poWhiteBackground->setObjectName(QStringLiteral("whiteBackground"));
    m_poWhiteBackground->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 192);"));
    m_poWhiteBackground->hide();
}

VornBaseScreen::~VornBaseScreen() = default;

int VornBaseScreen::bandDuration(const QString& a_sText)
{
    return qMax(BAND_DURATION_MS, BAND_NOTICE_MS + BAND_CHARACTER_MS * int(a_sText.size()));
}

void VornBaseScreen::setBandDuration(int a_nMsecs)
{
    m_nBandDuration = a_nMsecs;
}

void VornBaseScreen::changeBandParent(QWidget* a_poContainer)
{
    // The band goes second so that it lies above the overlay.
    m_poWhiteBackground->setParent(a_poContainer);
    m_poBand->setParent(a_poContainer);
    m_poWhiteBackground->setMinimumSize(a_poContainer->minimumSize());
    m_poWhiteBackground->setMaximumSize(a_poContainer->minimumSize());
}

QGraphicsOpacityEffect* VornBaseScreen::opacityEffectOf(QWidget* a_poWidget)
{
    auto* poEffect = qobject_cast<QGraphicsOpacityEffect*>(a_poWidget->graphicsEffect());
    if (!poEffect) {
        poEffect = new QGraphicsOpacityEffect(a_poWidget);
        a_poWidget->setGraphicsEffect(poEffect);
    }
    return poEffect;
}

QPropertyAnimation* VornBaseScreen::fade(QGraphicsOpacityEffect* a_poEffect, qreal a_dFrom, qreal a_dTo,
                                         int a_nMsecs)
{
    a_poEffect->setOpacity(a_dFrom);
    auto* poAnimation = new QPropertyAnimation(a_poEffect, "opacity");
    poAnimation->setDuration(a_nMsecs);
    poAnimation->setStartValue(a_dFrom);
    poAnimation->setEndValue(a_dTo);
    return poAnimation;
}

// The band shows and goes at once: a fade would take its white text through
// every contrast down to none against the screen behind.
void VornBaseScreen::showBand(int a_nType, const QString& a_rsMsg)
{
    m_poBandTimer->stop();

    if (a_nType == BAND_ERROR)
        preShowBandError();
    else
        preShowBandSuccess();

    m_poBand->setText(a_rsMsg);
    m_poBand->setStyleSheet(QString::fromLatin1(bandStyle(a_nType)));
    m_poBand->adjustSize();
    placeBand();
    m_poBand->show();

    m_poBandTimer->setSingleShot(true);
    m_poBandTimer->start(m_nBandDuration >= 0 ? m_nBandDuration : bandDuration(a_rsMsg));
    // A reader hears the message as it shows: at once for an error, else
    // after what it is saying.
    KSAnnouncer::announce(this, a_rsMsg,
                          a_nType == BAND_ERROR ? KSAnnouncer::Urgency::Assertive : KSAnnouncer::Urgency::Polite);
}

namespace {

// What a user acts on: a band lying over it would hide it and take its clicks.
bool isControl(const QWidget* a_poWidget)
{
    return a_poWidget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(a_poWidget)
           || qobject_cast<const QAbstractItemView*>(a_poWidget);
}

// What covering a control costs: a help icon only shows a tip and is back
// within seconds, a field or a button is what the user is acting on.
int coverCost(const QWidget* a_poWidget)
{
    return qobject_cast<const KSHoverLabel*>(a_poWidget) ? 1 : 100;
}

} // namespace

// The band lies at the top of its container unless controls lie there: then
// it goes down past them to the first stretch free of any; where no stretch
// is free, it takes the one whose cover costs least (a help icon rather than
// a field), the highest of those.
void VornBaseScreen::placeBand()
{
    QWidget* poContainer = m_poBand->parentWidget();
    if (!poContainer)
        return;
    QList<QPair<QRect, int>> lControls;
    QList<int> lTops{0};
    for (QWidget* poChild : poContainer->findChildren<QWidget*>()) {
        if (poChild == m_poBand || poChild == m_poWhiteBackground || !isControl(poChild)
            || !poChild->isVisibleTo(poContainer))
            continue;
        const QRect oControl(poChild->mapTo(poContainer, QPoint(0, 0)), poChild->size());
        lControls.append({oControl, coverCost(poChild)});
        lTops.append(oControl.bottom() + 1);
    }
    std::sort(lTops.begin(), lTops.end());
    const int nHeight = m_poBand->height();
    int nBestTop = 0;
    int nBestCost = -1;
    for (int nTop : qAsConst(lTops)) {
        if (nTop + nHeight > poContainer->height())
            break;
        const QRect oBand(0, nTop, m_poBand->width(), nHeight);
        int nCost = 0;
        for (const auto& oControl : qAsConst(lControls)) {
            if (oControl.first.intersects(oBand))
                nCost += oControl.second;
        }
        if (nBestCost < 0 || nCost < nBestCost) {
            nBestCost = nCost;
            nBestTop = nTop;
        }
        if (nCost == 0)
            break;
    }
    m_poBand->move(0, nBestTop);
    m_poBand->raise();
}

void VornBaseScreen::hideBand()
{
    m_poBandTimer->stop();
    m_poBand->hide();
}

void VornBaseScreen::showWhiteBackground()
{
    whiteBackgroundVisibility(true);
}

void VornBaseScreen::hideWhiteBackground()
{
    whiteBackgroundVisibility(false);
}

void VornBaseScreen::whiteBackgroundVisibility(bool a_bShow)
{
    const qreal dFrom = a_bShow ? FADED : OPAQUE;
    const qreal dTo = a_bShow ? OPAQUE : FADED;
    QPropertyAnimation* poAnimation = fade(opacityEffectOf(m_poWhiteBackground), dFrom, dTo, OVERLAY_FADE_MS);
    m_poWhiteBackground->setVisible(true);
    if (!a_bShow)
        connect(poAnimation, &QPropertyAnimation::finished, m_poWhiteBackground, &QWidget::hide);
    poAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace kestrane
