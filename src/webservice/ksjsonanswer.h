#pragma once

#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

// Reading the service's JSON answers. An answer is parsed as UTF-8 and every
// string member is read as UTF-8, so names and titles keep their accents. A
// member that is missing or of another type than expected reads as absent; an
// answer that is not a JSON object has no members at all.
class KSJsonAnswer
{
public:
    // Parses the answer text (its UTF-8 form), however deeply nested; false
    // when it is not JSON.
    static bool parse(const QString& a_sAnswer, rapidjson::Document& a_oDocument);

    // The top-level member, or null when the value is not an object or has no
    // such member.
    static const rapidjson::Value* member(const rapidjson::Value& a_oObject, const char* a_sName);
    static bool hasString(const rapidjson::Value& a_oObject, const char* a_sName);
    static bool hasInt(const rapidjson::Value& a_oObject, const char* a_sName);
    // The member's text (UTF-8); empty when absent or not a string.
    static QString string(const rapidjson::Value& a_oObject, const char* a_sName);
    // The member's integer; a_nDefault when absent or not a 32-bit integer.
    static int integer(const rapidjson::Value& a_oObject, const char* a_sName, int a_nDefault);
    // A string value as text (UTF-8); empty for another type.
    static QString text(const rapidjson::Value& a_oValue);
};

} // namespace kestrane
