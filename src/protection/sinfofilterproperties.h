#pragma once

#include <QString>

namespace kestrane {

// The on-screen information overlay that hinders screen captures of the
// protected document.
struct sInfoFilterProperties
{
    bool Enabled = false;
    int Model = 0;         // 0 none, 1 to 4 the overlay shapes
    int Datas = 0;         // bits: 1 e-mail, 2 company, 4 machine id, 8 IP address, 16 system
    int TextColor = 0;     // ARGB
    int BackColor = 0;     // ARGB
    int UserCanOverride = 0;

    bool operator==(const sInfoFilterProperties& a_oOther) const;
    bool operator!=(const sInfoFilterProperties& a_oOther) const { return !(*this == a_oOther); }

    // The profile's "screenshothinder" text.
    QString toProfileText() const;
    void readProfileText(const char* a_sJson);
};

} // namespace kestrane
