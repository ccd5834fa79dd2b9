#pragma once

#include <QLabel>
#include <QPointer>

namespace kestrane {

// The blue explanation shown while the pointer rests on an information icon:
// a word-wrapped label in the program's font, built when the pointer enters
// the icon and released when it leaves. A second enter while a bubble is
// shown does nothing.
class VornHelpBubble
{
public:
    static const char* const COLOUR;        // most screens
    static const char* const EDITOR_COLOUR; // the option editors' information bubble

    // Builds the bubble as a child of a_pParent with its top-left corner at
    // a_oTopLeft (parent coordinates). Lengths are in 72 dpi units.
    void show(QWidget* a_pParent, const QString& a_sText, const QPoint& a_oTopLeft, Qt::Alignment a_eAlign,
              float a_fMinimumWidth = 256.0f, const char* a_sColour = COLOUR);
    // The option editors' bubble: a fixed width of 256 units, text at 12 units
    // (a_sText may be rich text), right edge flush with the anchor's right edge
    // and 4 pixels below it. The anchor lies in a_pContainer, itself a child of
    // a_pParent.
    void showUnder(QWidget* a_pParent, QWidget* a_pContainer, QWidget* a_pAnchor, const QString& a_sText,
                   const char* a_sColour);
    void hide();

    QLabel* label() const { return m_pLabel; }
    bool isShown() const { return !m_pLabel.isNull(); }

private:
    QPointer<QLabel> m_pLabel;
};

} // namespace kestrane
