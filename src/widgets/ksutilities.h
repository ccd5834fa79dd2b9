#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrane {

// Every pixel size of the forms and of the code is written for a 72 dpi screen;
// these functions convert them to the primary screen's logical resolution, read
// anew at every call. Also two small text services used outside the interface.
class KSUtilities
{
public:
    KSUtilities() = delete;

    static const int REFERENCE_DPI = 72;
    // Unit letter for 0 to 6 steps of 1024.
    static const char g_cUnits[];

    // v × dpiX / 72 in single precision; callers truncate when they need pixels.
    static float adjustSizeForCurrentDPI(float a_fLength);
    static QSize adjustSizeForCurrentDPI(const QSize& a_oSize);
    // All four sides use the horizontal resolution.
    static QMargins adjustSizeForCurrentDPI(const QMargins& a_oMargins);

    // Scales every "<digits>px" of the widget's own style sheet.
    static void adjustStylesheet(QWidget* a_poWidget);
    // Font family, style sheet and fixed sizes of one widget.
    static void adjustWidget(QWidget* a_poWidget);
    // The widget, its whole tree, its layouts, spacers and button icon sizes.
    static void adjust(QWidget* a_poRoot);

    // Runs the program with its arguments (never through a shell) and returns
    // its standard output up to the first NUL byte; empty when it could not run.
    static QString clientSerial(const QString& a_sProgram, const QStringList& a_oArguments);

    // "512 o", "1.50 Ko", "1.43 Mo"... in steps of 1024.
    static QString formatMemorySize(quint64 a_nBytes);
};

} // namespace kestrane
