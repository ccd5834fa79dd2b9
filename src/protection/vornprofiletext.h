#pragma once

#include <QByteArray>
#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

// The one-line JSON texts in which a sending profile keeps its option records:
// "{ " then the members separated by ", ", each written "name" : value, then
// "}". Text values go through a JSON writer, so quotes, backslashes and control
// characters come out escaped and anything else as plain UTF-8.
class VornProfileTextWriter
{
public:
    void add(const char* a_sName, const QString& a_sValue);
    void add(const char* a_sName, int a_nValue);
    QString text() const;

private:
    void addName(const char* a_sName);

    QByteArray m_oText;
    bool m_bFirst = true;
};

// Reads a profile text; members that are absent or of another type leave the
// target unchanged. A text that is not a JSON object has no members.
class VornProfileTextReader
{
public:
    explicit VornProfileTextReader(const char* a_sJson);

    bool isObject() const { return m_bObject; }
    void read(const char* a_sName, QString& a_sTarget) const;
    void read(const char* a_sName, int& a_nTarget) const;

private:
    rapidjson::Document m_oDocument;
    bool m_bObject = false;
};

} // namespace kestrane
