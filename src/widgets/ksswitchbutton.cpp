/*
 * Draws a switch from three image files, a knob and two backgrounds, keeping its own on/off flag.
 * setSwitchOn changes that flag, mirrors it into the checked state and sets the knob's position.
 * Before drawing, each paint makes sure six images shared by the class match the size needed: a
 * gray and a coloured copy of each file. It then picks the coloured or the gray set by whether the
 * button is enabled. A screen reader sees the switch as a check box whose checked state is that
 * flag, and a reader's press or toggle clicks it through animateClick.
 */
#include "ksswitchbutton.h"

#include "ksaccessibility.h"
#include "kstoggleaccessible.h"
#include "ksutilities.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace kestrane {

namespace {

// What a screen reader finds of a switch. The button's own object would
// toggle its checked flag behind the owner's back, and tell that flag.
class SwitchObject : public KSToggleAccessible
{
public:
    explicit SwitchObject(KSSwitchButton* a_pSwitch) : KSToggleAccessible(a_pSwitch, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.checkable = true;
        oState.checked = switchButton()->isSwitchOn();
        oState.pressed = switchButton()->isDown();
        return oState;
    }

    void doAction(const QString& a_sAction) override
    {
        if (!widget()->isEnabled())
            return;
        // Clicked after the reader's call has returned, as the owner may
        // ask a question first.
        if (a_sAction == toggleAction() || a_sAction == pressAction())
            switchButton()->animateClick();
        else
            QAccessibleWidget::doAction(a_sAction);
    }

private:
    KSSwitchButton* switchButton() const { return static_cast<KSSwitchButton*>(widget()); }
};

} // namespace

QImage KSSwitchButton::g_oBackOnGray;
QImage KSSwitchButton::g_oBackOffGray;
QImage KSSwitchButton::g_oCircleGray;
QImage KSSwitchButton::g_oBackOn;
QImage KSSwitchButton::g_oBackOff;
QImage KSSwitchButton::g_oCircle;

KSSwitchButton::KSSwitchButton(QWidget* a_poParent)
    : QPushButton(a_poParent)
{
    KSAccessibility::useObjectFor<KSSwitchButton, SwitchObject>();
    // Checkable, so a click toggles the checked flag; the drawing follows m_bOn only.
    setCheckable(true);
}

void KSSwitchButton::setImages(const QString& a_sKnob, const QString& a_sBackOff, const QString& a_sBackOn)
{
    m_sKnob = a_sKnob;
    m_sBackOff = a_sBackOff;
    m_sBackOn = a_sBackOn;
}

void KSSwitchButton::setSwitchOn(bool a_bOn)
{
    // An unchanged state returns early, so the repaint happens only when the switch flips.
    if (a_bOn == m_bOn)
        return;
    m_bOn = a_bOn;
    setChecked(a_bOn);
    // The knob jumps straight to an end: 0 sets it at the left margin, 1 at the far end of its
    // travel.
    m_fPosition = a_bOn ? 1.0f : 0.0f;
    repaint();
}

bool KSSwitchButton::isSwitchOn() const
{
    return m_bOn;
}

void KSSwitchButton::toGrayScale(QImage& a_oImage)
{
    for (int y = 0; y < a_oImage.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(a_oImage.scanLine(y));
        for (int x = 0; x < a_oImage.width(); ++x) {
            const QRgb nPixel = pLine[x];
            // The weights sum to 32, so the shift divides by 32: white (255, 255, 255) gives 8160
            // >> 5 = 255, and alpha is kept.
            const int nGray = (11 * qRed(nPixel) + 16 * qGreen(nPixel) + 5 * qBlue(nPixel)) >> 5;
            pLine[x] = qRgba(nGray, nGray, nGray, qAlpha(nPixel));
        }
    }
}

void KSSwitchButton::refresh(QImage& a_oImage, const QString& a_sPath, const QSize& a_oSize, bool a_bGray)
{
    // The cached image is kept while its size matches the size asked for; only the size is
    // compared.
    if (!a_oImage.isNull() && a_oImage.size() == a_oSize)
        return;
    // A missing file leaves a null image, which draws nothing.
    a_oImage = a_sPath.isEmpty() ? QImage() : QImage(a_sPath);
    if (a_oImage.isNull())
        return;
    // Stretched to the exact size, ignoring the aspect ratio, then converted to ARGB32, so that
    // toGrayScale can read each scan line as QRgb values.
    a_oImage = a_oImage.scaled(a_oSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32);
    if (a_bGray)
        toGrayScale(a_oImage);
}

void KSSwitchButton::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);

    const float fWidth = float(width());
    const float fHeight = float(height());
    // For a 200x97 switch: knob 85, margin (97 - 85) / 2 = 6, travel 200 - 12 - 85 = 103. The
    // knob's left edge then runs from 6 when off to 109 when on, leaving 6 on the right.
    const float fKnob = 85.0f * fHeight / 97.0f;
    const float fMargin = (fHeight - fKnob) / 2.0f;
    const float fTravel = fWidth - (fHeight - fKnob) - fKnob;
    const QRectF oKnobRect(fMargin + m_fPosition * fTravel, fMargin, fKnob, fKnob);
    const int nKnob = int(std::lround(fKnob));
    const QSize oKnobSize(nKnob, nKnob);

    // Backgrounds scale to the whole widget, and the knob scales to its rounded square.
    refresh(g_oBackOnGray, m_sBackOn, size(), true);
    refresh(g_oBackOffGray, m_sBackOff, size(), true);
    refresh(g_oCircleGray, m_sKnob, oKnobSize, true);
    refresh(g_oBackOn, m_sBackOn, size(), false);
    refresh(g_oBackOff, m_sBackOff, size(), false);
    refresh(g_oCircle, m_sKnob, oKnobSize, false);

    const bool bEnabled = isEnabled();
    // A disabled switch draws the gray copies, for the knob as well as the background.
    const QImage& oBack = bEnabled ? (m_bOn ? g_oBackOn : g_oBackOff) : (m_bOn ? g_oBackOnGray : g_oBackOffGray);
    const QImage& oKnob = bEnabled ? g_oCircle : g_oCircleGray;

    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(12.0f)));
    oPainter.setFont(oFont);
    oPainter.setRenderHint(QPainter::SmoothPixmapTransform);

    oPainter.drawImage(rect(), oBack);

    if (m_bOn) {
        oPainter.setPen(QColor(255, 255, 255));
        // On, the label is centred in the part left of the knob; off, in the part right of it, in
        // blue or in gray when disabled.
        oPainter.drawText(QRect(int(fMargin), 0, int(fMargin + fTravel), height()), Qt::AlignCenter, tr("Oui"));
    } else {
        oPainter.setPen(bEnabled ? QColor(0, 102, 160) : QColor(128, 128, 128));
        oPainter.drawText(QRect(int(fKnob), 0, int(fWidth - (fKnob + fMargin)), height()), Qt::AlignCenter,
                          tr("Non"));
    }

    // The knob is drawn last, over the background and the label.
    oPainter.drawImage(oKnobRect, oKnob);
}

} // namespace kestrane
