#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>

class QWidget;

namespace kestrane {

// Colours as a person meets them: named in the user's language, and chosen
// in a dialog that a screen reader can work.
class KSColour
{
    Q_DECLARE_TR_FUNCTIONS(kestrane::KSColour)

public:
    // The name of the nearest of a fixed set of common colours (black, light
    // grey, sky blue...), as the eye judges nearness, with the colour's code:
    // "violet (#aa007f)". Only the colour counts, not its alpha.
    static QString name(const QColor& a_oColour);

    // A control that shows a colour (a swatch) tells a reader its name as
    // its description; only a change is told.
    static void tell(QWidget* a_pSwatch, const QColor& a_oColour);

    // Asks for a colour, a_oCurrent chosen at first, in Qt's colour dialog
    // entitled a_sTitle; an invalid colour when the user gives up. The
    // dialog opens on its field of the colour's code, which a reader hears
    // and can type into, not on its grid of swatches, of which a reader
    // hears nothing. a_pSwatch, the control that shows the colour, tells the
    // colour chosen as the dialog accepts it: before the keyboard comes back
    // to it, so that a reader finds it there, not changed under the focus.
    static QColor ask(const QColor& a_oCurrent, QWidget* a_pParent, const QString& a_sTitle,
                      QWidget* a_pSwatch = nullptr);
};

} // namespace kestrane
