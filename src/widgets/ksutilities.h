#pragma once

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

class QColor;
class QLabel;
class QWidget;

namespace kestrane {

// Every pixel size of the forms and of the code is written for a 72 dpi screen;
// these functions convert them to the primary screen's logical resolution, read
// anew at every call. The factor never makes the main window (with a window
// manager's frame) larger than the screen's available area: it is then lowered
// to the largest one that fits, but never below 1. Fonts follow the same factor.
// Also two small text services used outside the interface.
class KSUtilities
{
public:
    KSUtilities() = delete;

    static const int REFERENCE_DPI = 72;
    // The main window's size at 72 dpi, and what a window manager's frame adds
    // to it on screen (title bar and borders, in device-independent pixels).
    static const QSize MAIN_WINDOW_SIZE;
    static const QSize FRAME_ALLOWANCE;

    // The horizontal and vertical factors: logical dpi / 72, capped so that the
    // main window fits the screen's available area.
    static qreal scaleFactorX();
    static qreal scaleFactorY();

    // Test seam: the available area that the factor must fit, in place of the
    // primary screen's. An invalid size gives the screen's back.
    static void setAvailableAreaOverride(const QSize& a_oArea);

    // v × factorX in single precision; callers truncate when they need pixels.
    static float adjustSizeForCurrentDPI(float a_fLength);
    static QSize adjustSizeForCurrentDPI(const QSize& a_oSize);
    // All four sides use the horizontal resolution.
    static QMargins adjustSizeForCurrentDPI(const QMargins& a_oMargins);

    // Scales every "<digits>px" of the widget's own style sheet.
    static void adjustStylesheet(QWidget* a_poWidget);
    // A style sheet's pixel lengths at the current scale.
    static QString scaledStyleSheet(QString a_sStyle);
    // Font family, style sheet and fixed sizes of one widget.
    static void adjustWidget(QWidget* a_poWidget);
    // Same, judging the font rule by the given font (the widget's own before
    // any widget of its tree was changed).
    static void adjustWidgetWithFont(QWidget* a_poWidget, QFont a_oFont);
    // The widget, its whole tree, its layouts, spacers and button icon sizes.
    static void adjust(QWidget* a_poRoot);

    // For a frameless window with a translucent background: clips it to a
    // rectangle with corners of the given radius (72 dpi units), kept up to
    // date as it is resized, so that without a compositing manager the corners
    // show the desktop behind instead of black.
    static void roundWindowCorners(QWidget* a_poWindow, int a_nRadius);

    // Whether a compositing manager blends translucent windows with what lies
    // behind them: on X11 the owner of the _NET_WM_CM_S<screen> selection;
    // Wayland always does; offscreen and framebuffer platforms never do.
    static bool compositing();
    // Test seam: answers compositing() instead of asking the display (-1
    // asks again).
    static void setCompositingOverride(int a_nActive);

    // For an overlay window whose ground is translucent (a dimmed veil, a
    // see-through strip): translucent where a compositing manager blends it,
    // else painted with a_oGround, since the window system would draw black
    // where nothing is painted.
    static void setTranslucentGround(QWidget* a_poWindow, const QColor& a_oGround);

    // The fields' hints (placeholders) of the whole program in a grey that
    // reads at 5:1 on their white ground, where the default half-transparent
    // text gives 4:1. Once the application object exists.
    static void setReadablePlaceholders();

    // Gives a word-wrapped label, already polished with its style sheet, the
    // width its text asks for and the height the wrapped text needs at that
    // width (descenders included), so that a dialog built around it shows it
    // whole whatever the number of lines. Call again after changing the text.
    static void fitLabelToText(QLabel* a_poLabel);
    // Names a box without a title after its message, as plain text: what a
    // screen reader says as the box opens.
    static void nameAfterMessage(QWidget* a_poBox, const QLabel* a_poMessage);

    // Runs the program with its arguments (never through a shell) and returns
    // its standard output up to the first NUL byte; empty when it could not run.
    static QString clientSerial(const QString& a_sProgram, const QStringList& a_oArguments);

    // The font of pop-ups, profile lists and their placeholders: Open Sans,
    // anti-aliased, at a 72 dpi pixel size converted to the screen.
    static QFont popupFont(int a_nPixels);

    // "512 o", "1,50 Ko", "1,43 Mo"... in steps of 1024, the decimals after
    // the user's locale's separator ("1.50 KB" in English).
    static QString formatMemorySize(quint64 a_nBytes);
    // The sending screens' sizes and limits, in steps of 1000: "0 ko" under
    // 1000 bytes, else two decimals and the unit ("1,50 Ko", "2,00 Go").
    static QString formatDecimalSize(quint64 a_nBytes);
    // A number followed by the unit of a_nSteps steps (0 for bytes, up to 6),
    // as the user's language writes it ("Mo" in French, "MB" in English).
    static QString sizeText(const QString& a_sNumber, int a_nSteps);
};

} // namespace kestrane
