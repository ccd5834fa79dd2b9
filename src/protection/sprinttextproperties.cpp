/*
 * Compares print-mention settings over all fifteen members, and converts thirteen of them to and
 * from profile text. UserCanOverride and Enabled take part in equality only. The writer and the
 * reader use the same keys, so writing a record and reading the text back restores those thirteen
 * members, with the alignment under "Align".
 */
#include "sprinttextproperties.h"

#include "protection/vornprofiletext.h"

namespace kestrane {

bool sPrintTextProperties::operator==(const sPrintTextProperties& a_oOther) const
{
    return Text == a_oOther.Text && TextUser == a_oOther.TextUser && TextDate == a_oOther.TextDate &&
           TextCompany == a_oOther.TextCompany && Margin == a_oOther.Margin && PageMargin == a_oOther.PageMargin &&
           Position == a_oOther.Position && Align == a_oOther.Align && Color == a_oOther.Color &&
           BackColor == a_oOther.BackColor && Size == a_oOther.Size && Style == a_oOther.Style &&
           Font == a_oOther.Font && UserCanOverride == a_oOther.UserCanOverride && Enabled == a_oOther.Enabled;
}

QString sPrintTextProperties::toProfileText() const
{
    VornProfileTextWriter oWriter;
    // The alignment is written only under "Align", never as "TextAlign".
    oWriter.add("Text", Text);
    oWriter.add("TextUser", TextUser);
    oWriter.add("TextDate", TextDate);
    oWriter.add("TextCompany", TextCompany);
    oWriter.add("Margin", Margin);
    oWriter.add("PageMargin", PageMargin);
    oWriter.add("Position", Position);
    oWriter.add("Align", Align);
    oWriter.add("Color", Color);
    oWriter.add("BackColor", BackColor);
    oWriter.add("Size", Size);
    oWriter.add("Style", Style);
    oWriter.add("Font", Font);
    return oWriter.text();
}

void sPrintTextProperties::readProfileText(const char* a_sJson)
{
    const VornProfileTextReader oReader(a_sJson);
    oReader.read("Text", Text);
    oReader.read("TextUser", TextUser);
    oReader.read("TextDate", TextDate);
    oReader.read("TextCompany", TextCompany);
    oReader.read("Margin", Margin);
    oReader.read("PageMargin", PageMargin);
    oReader.read("Position", Position);
    // Profiles saved by this program carry "Align"; "TextAlign" is the other
    // name the alignment has gone by. "Align" wins when both are there.
    oReader.read("TextAlign", Align);
    oReader.read("Align", Align);
    oReader.read("Color", Color);
    oReader.read("BackColor", BackColor);
    oReader.read("Size", Size);
    oReader.read("Style", Style);
    oReader.read("Font", Font);
}

} // namespace kestrane
