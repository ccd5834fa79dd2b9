#pragma once

#include <QString>

namespace kestrane {

// The mentions printed on every page of the protected document: a custom line,
// the labels before the user, date and company mentions, and their layout.
struct sPrintTextProperties
{
    QString Text;
    QString TextUser;
    QString TextDate;
    QString TextCompany;
    int Margin = 0;        // text margin 0 small, 1 medium, 2 large
    int PageMargin = 0;    // page margin 0 small, 1 medium, 2 large
    int Position = 0;      // 0 to 3
    int Align = 0;         // 0 to 2
    QString Color;         // RRGGBB then the alpha in hexadecimal
    QString BackColor;     // same form
    int Size = 0;
    int Style = 0;         // bits: 1 bold, 2 italic, 4 underline
    QString Font;
    int UserCanOverride = 0;
    bool Enabled = false;

    bool operator==(const sPrintTextProperties& a_oOther) const;
    bool operator!=(const sPrintTextProperties& a_oOther) const { return !(*this == a_oOther); }

    // The profile's "printtext" text.
    QString toProfileText() const;
    // The alignment is read from "Align" (what toProfileText writes) or, when
    // that is absent, from "TextAlign".
    void readProfileText(const char* a_sJson);
};

} // namespace kestrane
