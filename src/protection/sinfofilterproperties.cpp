/*
 * Compares screen-overlay settings member by member, and converts Model, Datas, TextColor and
 * BackColor to and from profile text. Enabled and UserCanOverride take part in equality but are
 * never written or read.
 */
#include "sinfofilterproperties.h"

#include "protection/vornprofiletext.h"

namespace kestrane {

bool sInfoFilterProperties::operator==(const sInfoFilterProperties& a_oOther) const
{
    return Enabled == a_oOther.Enabled && Model == a_oOther.Model && Datas == a_oOther.Datas &&
           TextColor == a_oOther.TextColor && BackColor == a_oOther.BackColor &&
           UserCanOverride == a_oOther.UserCanOverride;
}

QString sInfoFilterProperties::toProfileText() const
{
    VornProfileTextWriter oWriter;
    // The keys written here are the ones read below, so a written text reads back the same four
    // values.
    oWriter.add("Model", Model);
    oWriter.add("Datas", Datas);
    oWriter.add("TextColor", TextColor);
    oWriter.add("BackColor", BackColor);
    return oWriter.text();
}

void sInfoFilterProperties::readProfileText(const char* a_sJson)
{
    const VornProfileTextReader oReader(a_sJson);
    oReader.read("Model", Model);
    oReader.read("Datas", Datas);
    oReader.read("TextColor", TextColor);
    oReader.read("BackColor", BackColor);
}

} // namespace kestrane
