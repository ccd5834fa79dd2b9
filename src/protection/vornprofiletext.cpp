/*
 * Writes and reads one-line JSON profile texts with rapidjson. The writer appends each member to a
 * byte buffer and text() closes it. The reader parses once in its constructor and records whether
 * the result is an object. Each read then looks up one member and assigns it only when its type
 * matches.
 */
#include "vornprofiletext.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kestrane {

void VornProfileTextWriter::addName(const char* a_sName)
{
    // The first member opens the object and later ones are separated, so "a" then "b" gives { "a"
    // : 1, "b" : 2}.
    m_oText += m_bFirst ? "{ " : ", ";
    m_bFirst = false;
    m_oText += '"';
    m_oText += a_sName;
    m_oText += "\" : ";
}

void VornProfileTextWriter::add(const char* a_sName, const QString& a_sValue)
{
    addName(a_sName);
    const QByteArray oUtf8 = a_sValue.toUtf8();
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    // The length is passed explicitly, so an embedded NUL is escaped rather than ending the text.
    oWriter.String(oUtf8.constData(), static_cast<rapidjson::SizeType>(oUtf8.size()));
    m_oText.append(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize()));
}

void VornProfileTextWriter::add(const char* a_sName, int a_nValue)
{
    addName(a_sName);
    m_oText += QByteArray::number(a_nValue);
}

QString VornProfileTextWriter::text() const
{
    // With no member added, "{ " was never written and a lone closing brace would not be JSON.
    if (m_bFirst)
        return QStringLiteral("{}");
    return QString::fromUtf8(m_oText + '}');
}

VornProfileTextReader::VornProfileTextReader(const char* a_sJson)
{
    // A null text leaves m_bObject false, so every read returns without touching its target.
    if (!a_sJson)
        return;
    // Iterative parsing keeps deeply nested input from growing the call stack.
    m_oDocument.Parse<rapidjson::kParseIterativeFlag>(a_sJson);
    m_bObject = !m_oDocument.HasParseError() && m_oDocument.IsObject();
}

void VornProfileTextReader::read(const char* a_sName, QString& a_sTarget) const
{
    if (!m_bObject)
        return;
    const auto oMember = m_oDocument.FindMember(a_sName);
    if (oMember != m_oDocument.MemberEnd() && oMember->value.IsString())
        a_sTarget = QString::fromUtf8(oMember->value.GetString(), static_cast<int>(oMember->value.GetStringLength()));
}

void VornProfileTextReader::read(const char* a_sName, int& a_nTarget) const
{
    if (!m_bObject)
        return;
    const auto oMember = m_oDocument.FindMember(a_sName);
    // IsInt is false for doubles and for numbers outside int range, so those leave the target
    // unchanged.
    if (oMember != m_oDocument.MemberEnd() && oMember->value.IsInt())
        a_nTarget = oMember->value.GetInt();
}

} // namespace kestrane
