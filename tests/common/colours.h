#pragma once

// Reading colours back from a grab: how far apart the text and its ground
// are, and how many colours a stretch of screen holds.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vorntest {

// Relative luminance of an sRGB colour (0 black, 1 white).
inline double luminance(const QColor& a_oColour)
{
    auto channel = [](int a_nValue) {
        const double fValue = a_nValue / 255.0;
        return fValue <= 0.03928 ? fValue / 12.92 : std::pow((fValue + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(a_oColour.red()) + 0.7152 * channel(a_oColour.green())
           + 0.0722 * channel(a_oColour.blue());
}

// Contrast ratio of two colours, from 1 (alike) to 21 (black on white).
inline double contrast(const QColor& a_oFirst, const QColor& a_oSecond)
{
    const double fFirst = luminance(a_oFirst);
    const double fSecond = luminance(a_oSecond);
    return (std::max(fFirst, fSecond) + 0.05) / (std::min(fFirst, fSecond) + 0.05);
}

// The contrast between the darkest and the lightest pixel of the area: the
// text drawn on a plain ground against that ground.
inline double contrastWithin(const QImage& a_oImage, const QRect& a_oArea)
{
    const QRect oArea = a_oArea.intersected(a_oImage.rect());
    QColor oDarkest = Qt::white;
    QColor oLightest = Qt::black;
    for (int y = oArea.top(); y <= oArea.bottom(); ++y) {
        for (int x = oArea.left(); x <= oArea.right(); ++x) {
            const QColor oPixel = a_oImage.pixelColor(x, y);
            if (luminance(oPixel) < luminance(oDarkest))
                oDarkest = oPixel;
            if (luminance(oPixel) > luminance(oLightest))
                oLightest = oPixel;
        }
    }
    return contrast(oDarkest, oLightest);
}

// The darkest pixel of the area: the colour of a text drawn on a light ground.
inline QColor darkestWithin(const QImage& a_oImage, const QRect& a_oArea)
{
    const QRect oArea = a_oArea.intersected(a_oImage.rect());
    QColor oDarkest = Qt::white;
    for (int y = oArea.top(); y <= oArea.bottom(); ++y)
        for (int x = oArea.left(); x <= oArea.right(); ++x)
            if (luminance(a_oImage.pixelColor(x, y)) < luminance(oDarkest))
                oDarkest = a_oImage.pixelColor(x, y);
    return oDarkest;
}

// How far apart two colours are: the sum of their channels' differences.
inline int distance(const QColor& a_oFirst, const QColor& a_oSecond)
{
    return std::abs(a_oFirst.red() - a_oSecond.red()) + std::abs(a_oFirst.green() - a_oSecond.green())
           + std::abs(a_oFirst.blue() - a_oSecond.blue());
}

// The distinct colours of the area (alpha ignored).
inline int colourCount(const QImage& a_oImage, const QRect& a_oArea)
{
    QSet<QRgb> oColours;
    const QRect oArea = a_oArea.intersected(a_oImage.rect());
    for (int y = oArea.top(); y <= oArea.bottom(); ++y)
        for (int x = oArea.left(); x <= oArea.right(); ++x)
            oColours.insert(a_oImage.pixel(x, y) | 0xff000000u);
    return oColours.size();
}

} // namespace vorntest
