#pragma once

#include <QString>

namespace kestrane {

// How the protected document's watermark looks. The print controller holds the
// current values (edited by the watermark editor, encrypted into the container)
// and a copy of the service's defaults; a sending profile holds its own record.
struct sWatermarkProperties
{
    QString Text;          // empty: an image watermark, or none
    int TextSize = 0;      // points
    QString Font;
    QString TextColor;     // RRGGBB
    int TextStyle = 0;     // bits: 1 bold, 2 italic, 4 underline
    QString Image;         // Base64 of the image file
    QString ImagePath;     // local file chosen in the editor; never from the service
    QString ImageFormat;   // the image file's suffix
    int Disposition = 0;   // 0 horizontal, 1 vertical, 2 diagonal
    int Margin = 0;        // 0 small, 1 medium, 2 large
    int Position = 0;      // anchor code 0 to 11
    int Repeat = 0;        // 1 repeats the watermark over the page
    int Stretch = 0;       // percent
    int Opacity = 0;       // percent
    int UserCanOverride = 0;
    bool Enabled = false;

    bool operator==(const sWatermarkProperties& a_oOther) const;
    bool operator!=(const sWatermarkProperties& a_oOther) const { return !(*this == a_oOther); }

    // The profile's "watermark" text: one line of JSON with the members a
    // profile keeps (no image, path, lock or enabled flag).
    QString toProfileText() const;
    // Takes the members that the text holds with the right type; the others
    // keep their values. A text that is not a JSON object changes nothing.
    void readProfileText(const char* a_sJson);
};

} // namespace kestrane
