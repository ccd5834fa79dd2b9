/*
 * Parses a service answer into a rapidjson document and reads its members with type checks. A
 * missing member, or one of another type, yields null, an empty string or the given default
 * instead of failing. Every member reader goes through member() for its lookup.
 */
#include "ksjsonanswer.h"

#include <QByteArray>

namespace kestrane {

bool KSJsonAnswer::parse(const QString& a_sAnswer, rapidjson::Document& a_oDocument)
{
    // The parser reads bytes, so the text is turned back into UTF-8; its size is passed rather
    // than relying on a terminator.
    const QByteArray oBytes = a_sAnswer.toUtf8();
    // Iterative: the parser's own stack grows on the heap, so no nesting depth
    // can overflow the thread's stack.
    a_oDocument.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(oBytes.constData(), oBytes.size());
    return !a_oDocument.HasParseError();
}

const rapidjson::Value* KSJsonAnswer::member(const rapidjson::Value& a_oObject, const char* a_sName)
{
    // An array, a string or null has no members, and rapidjson asserts when FindMember is called
    // on anything but an object.
    if (!a_oObject.IsObject())
        return nullptr;
    const auto oFound = a_oObject.FindMember(a_sName);
    return oFound == a_oObject.MemberEnd() ? nullptr : &oFound->value;
}

bool KSJsonAnswer::hasString(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    return pValue && pValue->IsString();
}

bool KSJsonAnswer::hasInt(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    return pValue && pValue->IsInt();
}

QString KSJsonAnswer::string(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    return pValue ? text(*pValue) : QString();
}

int KSJsonAnswer::integer(const rapidjson::Value& a_oObject, const char* a_sName, int a_nDefault)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    // A number with a fraction, or one beyond the int range, is not IsInt: 3.5 or 2147483648 gives
    // the default.
    return pValue && pValue->IsInt() ? pValue->GetInt() : a_nDefault;
}

QString KSJsonAnswer::text(const rapidjson::Value& a_oValue)
{
    if (!a_oValue.IsString())
        return QString();
    // The stored length is passed, so a string holding a NUL character is kept whole.
    return QString::fromUtf8(a_oValue.GetString(), static_cast<int>(a_oValue.GetStringLength()));
}

} // namespace kestrane
