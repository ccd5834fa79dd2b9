/*
 * Compares watermark settings over all sixteen members, and converts twelve of them to and from
 * profile text. Image, ImagePath, UserCanOverride and Enabled take part in equality only, so two
 * records with the same profile text can still compare unequal. The reader takes the same twelve
 * keys the writer emits, so a written text restores those members and leaves the other four as
 * they are.
 */
#include "swatermarkproperties.h"

#include "protection/vornprofiletext.h"

namespace kestrane {

bool sWatermarkProperties::operator==(const sWatermarkProperties& a_oOther) const
{
    return Text == a_oOther.Text && TextSize == a_oOther.TextSize && Font == a_oOther.Font &&
           TextColor == a_oOther.TextColor && TextStyle == a_oOther.TextStyle && Image == a_oOther.Image &&
           ImagePath == a_oOther.ImagePath && ImageFormat == a_oOther.ImageFormat &&
           Disposition == a_oOther.Disposition && Margin == a_oOther.Margin && Position == a_oOther.Position &&
           Repeat == a_oOther.Repeat && Stretch == a_oOther.Stretch && Opacity == a_oOther.Opacity &&
           UserCanOverride == a_oOther.UserCanOverride && Enabled == a_oOther.Enabled;
}

QString sWatermarkProperties::toProfileText() const
{
    VornProfileTextWriter oWriter;
    oWriter.add("Text", Text);
    oWriter.add("TextSize", TextSize);
    oWriter.add("Font", Font);
    oWriter.add("TextColor", TextColor);
    oWriter.add("TextStyle", TextStyle);
    // The image's format goes into the text even though its bytes and path do not.
    oWriter.add("ImageFormat", ImageFormat);
    oWriter.add("Disposition", Disposition);
    oWriter.add("Position", Position);
    oWriter.add("Margin", Margin);
    oWriter.add("Stretch", Stretch);
    oWriter.add("Repeat", Repeat);
    oWriter.add("Opacity", Opacity);
    return oWriter.text();
}

void sWatermarkProperties::readProfileText(const char* a_sJson)
{
    const VornProfileTextReader oReader(a_sJson);
    oReader.read("Text", Text);
    oReader.read("TextSize", TextSize);
    oReader.read("Font", Font);
    oReader.read("TextColor", TextColor);
    oReader.read("TextStyle", TextStyle);
    oReader.read("ImageFormat", ImageFormat);
    oReader.read("Disposition", Disposition);
    oReader.read("Position", Position);
    oReader.read("Margin", Margin);
    oReader.read("Stretch", Stretch);
    oReader.read("Repeat", Repeat);
    oReader.read("Opacity", Opacity);
}

} // namespace kestrane
