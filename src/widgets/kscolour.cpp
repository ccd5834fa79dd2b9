/*
 * Names a colour for a screen reader: the nearest of a set of colour words, judged by distance in
 * CIE L*a*b*, followed by its hex code. labOf converts an sRGB colour to L*a*b*. nearestName first
 * sends colours of low chroma or very low lightness to a grey word chosen by lightness, and
 * otherwise picks the hue reference nearest in L*a*b*. name() formats the result; tell() puts it
 * in a swatch's accessible description; ask() runs a colour dialog that starts in its code field
 * and tells the swatch each colour accepted.
 */
#include "kscolour.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace kestrane {

namespace {

// A colour in CIE L*a*b* (D65): distances there follow what the eye sees,
// where distances between RGB codes do not (a dark blue is nearer to a dark
// grey than to a blue in RGB).
struct Lab
{
    double l = 0;
    double a = 0;
    double b = 0;
};

Lab labOf(const QColor& a_oColour)
{
    // The sRGB transfer curve undone: linear below 0.04045, a 2.4 power above, giving light
    // proportional to intensity.
    const auto linear = [](double a_dChannel) {
        return a_dChannel <= 0.04045 ? a_dChannel / 12.92 : std::pow((a_dChannel + 0.055) / 1.055, 2.4);
    };
    const QColor oRgb = a_oColour.toRgb();
    const double r = linear(oRgb.redF());
    const double g = linear(oRgb.greenF());
    const double b = linear(oRgb.blueF());
    // Linear RGB to XYZ, with X and Z divided by the D65 white, so white (r = g = b = 1) gives x ≈
    // y ≈ z ≈ 1 and so L* 100 with a* = b* = 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // A cube root above 0.008856 and a straight line below, so that near black stays finite: black
    // gives f = 16/116 and L* 0.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

struct Named
{
    const char* name;
    QRgb rgb;
};

// Colours without a hue, by lightness (L* below the bound).
const struct
{
    // Exclusive upper bound on L*. The last bound, 1000, exceeds any L* (at most 100), so the loop
    // always returns once it runs.
    double below;
    const char* name;
} kGreys[] = {
    {15, QT_TRANSLATE_NOOP("kestrane::KSColour", "noir")},
    {40, QT_TRANSLATE_NOOP("kestrane::KSColour", "gris foncé")},
    {70, QT_TRANSLATE_NOOP("kestrane::KSColour", "gris")},
    {92, QT_TRANSLATE_NOOP("kestrane::KSColour", "gris clair")},
    {1000, QT_TRANSLATE_NOOP("kestrane::KSColour", "blanc")},
};

// Below this chroma, or this lightness, a colour reads as a grey.
const double kGreyChroma = 12;
const double kDarkest = 12;

const Named kHues[] = {
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "rouge"), 0xe00000},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bordeaux"), 0x800020},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "rose"), 0xffb6c1},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "fuchsia"), 0xff00ff},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "violet"), 0x800080},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "mauve"), 0xb784d0},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "orange"), 0xff8c00},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "marron"), 0x8b4513},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "beige"), 0xf5deb3},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "jaune"), 0xffe600},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "olive"), 0x808000},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "vert clair"), 0x90ee90},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "vert"), 0x00a000},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "vert foncé"), 0x005000},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "turquoise"), 0x30d5c8},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "cyan"), 0x00ffff},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu ciel"), 0x87ceeb},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu vif"), 0x0095e0},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu"), 0x1e64ff},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu acier"), 0x4682b4},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu foncé"), 0x004080},
    {QT_TRANSLATE_NOOP("kestrane::KSColour", "bleu marine"), 0x000080},
};

const char* nearestName(const QColor& a_oColour)
{
    const Lab oLab = labOf(a_oColour);
    // Chroma is the distance from the grey axis in the a*, b* plane. For example, L* 50 with
    // chroma 5 gives "gris", the first bound above 50 being 70. A saturated colour with L* 10
    // still gives "noir".
    if (std::hypot(oLab.a, oLab.b) < kGreyChroma || oLab.l < kDarkest) {
        for (const auto& oGrey : kGreys)
            if (oLab.l < oGrey.below)
                return oGrey.name;
    }
    // -1 marks that no hue is measured yet, so the first is always taken. On a tie the earlier
    // entry stays. A squared distance is enough because only the order matters.
    const char* sNearest = kHues[0].name;
    double dNearest = -1;
    for (const Named& oHue : kHues) {
        // Each reference is converted again on every call.
        const Lab oOther = labOf(QColor(oHue.rgb));
        const double d = std::pow(oLab.l - oOther.l, 2) + std::pow(oLab.a - oOther.a, 2) + std::pow(oLab.b - oOther.b, 2);
        if (dNearest < 0 || d < dNearest) {
            dNearest = d;
            sNearest = oHue.name;
        }
    }
    return sNearest;
}

} // namespace

QString KSColour::name(const QColor& a_oColour)
{
    // An invalid colour gives an empty name, which tell() then sets as the description.
    if (!a_oColour.isValid())
        return QString();
    // The exact reference 0x1e64ff lies at distance 0 from "bleu", giving "bleu (#1e64ff)".
    return QStringLiteral("%1 (%2)").arg(tr(nearestName(a_oColour)), a_oColour.name());
}

void KSColour::tell(QWidget* a_pSwatch, const QColor& a_oColour)
{
    const QString sName = name(a_oColour);
    if (a_pSwatch && a_pSwatch->accessibleDescription() != sName)
        a_pSwatch->setAccessibleDescription(sName);
}

QColor KSColour::ask(const QColor& a_oCurrent, QWidget* a_pParent, const QString& a_sTitle, QWidget* a_pSwatch)
{
    QPointer<QColorDialog> pDialog = new QColorDialog(a_oCurrent, a_pParent);
    pDialog->setWindowTitle(a_sTitle);
    // Emitted as the dialog accepts, before it hides.
    if (a_pSwatch)
        QObject::connect(pDialog.data(), &QColorDialog::colorSelected, a_pSwatch,
                         [a_pSwatch](const QColor& a_oChosen) { tell(a_pSwatch, QColor(a_oChosen.rgb())); });
    // The field of the code: the one line edit that is not a spin box's.
    for (QLineEdit* pField : pDialog->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(pField->parentWidget()))
            continue;
        pField->setFocus(Qt::OtherFocusReason);
        // Selected whole, so that a typed code replaces the current one.
        pField->selectAll();
        break;
    }
    const bool bChosen = pDialog->exec() == QDialog::Accepted;
    // The dialog goes with its parent, which may go while it runs.
    const QColor oChosen = bChosen && pDialog ? pDialog->selectedColor() : QColor();
    // Deleting through a QPointer that has become null does nothing.
    delete pDialog;
    return oChosen;
}

} // namespace kestrane
