// The three text forms of the recipient records. The two written forms keep
// the service's layout ("name" : value, joined by ", "); their text values
// are written by a JSON writer, so a quote, a backslash or a control character
// in a name is escaped and everything else stays plain UTF-8.
#include "vornenlistmentcontact.h"

#include <QByteArray>
#include <QCoreApplication>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kestrane {

namespace {

// Produces the JSON string literal for the text, quotes included, by passing its UTF-8 bytes
// through a rapidjson Writer; the result is raw UTF-8 bytes ready to splice into the hand-built
// text.
QByteArray quoted(const QString& a_sText)
{
    const QByteArray oUtf8 = a_sText.toUtf8();
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    // The length is passed explicitly, so an embedded NUL character is kept rather than ending the
    // string.
    oWriter.String(oUtf8.constData(), static_cast<rapidjson::SizeType>(oUtf8.size()));
    return QByteArray(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize()));
}

const char* word(bool a_bValue)
{
    return a_bValue ? "true" : "false";
}

// One object's members: "name" : value, joined by ", ".
class Members
{
public:
    // Puts ", " before every member but the first; the value is appended as given, so it must
    // already be JSON text (a quoted string, number, word or array).
    void add(const char* a_sName, const QByteArray& a_oValue, const char* a_sSeparator = " : ")
    {
        if (!m_oText.isEmpty())
            m_oText += ", ";
        m_oText += '"';
        m_oText += a_sName;
        m_oText += '"';
        m_oText += a_sSeparator;
        m_oText += a_oValue;
    }
    const QByteArray& text() const { return m_oText; }

private:
    QByteArray m_oText;
};

// Writes a list as a JSON array of objects, recursing into each record's children with that record
// as their parent. Writing also changes the records: it may clear m_bCanAddRights and rewrites
// m_nParentId.
QByteArray declarationForm(const VornEnlistmentContactList& a_oList, const VornEnlistmentContact* a_pParent)
{
    QByteArray oText("[");
    bool bFirst = true;
    for (VornEnlistmentContact* pRecord : a_oList) {
        // A recipient without an account who is reached by password or link
        // alone cannot pass the document on.
        if (pRecord->m_bTempIdentity && static_cast<unsigned>(pRecord->m_nSecurityMode) > 1 && !pRecord->m_bInactive)
            pRecord->m_bCanAddRights = false;

        Members oMembers;
        oMembers.add("username", quoted(pRecord->m_sUserName));
        oMembers.add("id", QByteArray::number(pRecord->m_nId));
        oMembers.add("canaddrights", word(pRecord->m_bCanAddRights));
        oMembers.add("children", declarationForm(pRecord->m_lChildren, pRecord));
        // inactive goes out as the number 1 or 0, not as a boolean word.
        oMembers.add("inactive", pRecord->m_bInactive ? "1" : "0");
        oMembers.add("aeskey", quoted(pRecord->m_sAesKey));
        oMembers.add("hmackey", quoted(pRecord->m_sHmacKey));
        oMembers.add("private", word(pRecord->m_bPrivateSettable && pRecord->m_bPrivate));
        oMembers.add("securitymode", QByteArray::number(pRecord->m_nSecurityMode));
        oMembers.add("acknowledge", word(pRecord->m_bAcknowledge), ": ");
        // Temporary wrapped keys are written only for an active record that still holds a
        // temporary key object, even one left empty by a failed load.
        if (!pRecord->m_bInactive && pRecord->m_pPublicKeyTemp) {
            oMembers.add("aeskeytemp", quoted(pRecord->m_sAesKeyTemp));
            oMembers.add("hmackeytemp", quoted(pRecord->m_sHmacKeyTemp));
        }
        // A zero reference is treated as absent and omitted.
        if (pRecord->m_nIdentityReference != 0)
            oMembers.add("identityreference", QByteArray::number(pRecord->m_nIdentityReference));
        if (pRecord->m_nIdentityReferenceTemp != 0)
            oMembers.add("identityreferencetemp", QByteArray::number(pRecord->m_nIdentityReferenceTemp));
        if (!pRecord->m_sLang.isEmpty())
            oMembers.add("lang", quoted(pRecord->m_sLang));
        // The owner at the top level has no parent; everyone else stands under
        // the record that holds it. Without a parent record the record's own
        // value is kept.
        if (a_pParent) {
            // Example: a child whose id equals its parent's id and whose parent id is still -1
            // keeps -1 and writes no parentid; any other child is given the parent's id, which is
            // stored and written.
            if (!(pRecord->m_nParentId == -1 && pRecord->m_nId == a_pParent->m_nId)) {
                pRecord->m_nParentId = a_pParent->m_nId;
                oMembers.add("parentid", QByteArray::number(pRecord->m_nParentId));
            }
        } else if (pRecord->m_nParentId != -1) {
            // At the top level a parent id is written only when the record already holds one, for
            // example 42 read from the service's answer.
            oMembers.add("parentid", QByteArray::number(pRecord->m_nParentId));
        }

        if (!bFirst)
            oText += ", ";
        bFirst = false;
        oText += '{' + oMembers.text() + '}';
    }
    oText += ']';
    return oText;
}

// Uses the stored length, so the text is not cut at an embedded NUL.
QString utf8(const rapidjson::Value& a_oValue)
{
    return QString::fromUtf8(a_oValue.GetString(), static_cast<int>(a_oValue.GetStringLength()));
}

const rapidjson::Value* member(const rapidjson::Value& a_oObject, const char* a_sName)
{
    const auto oFound = a_oObject.FindMember(a_sName);
    return oFound == a_oObject.MemberEnd() ? nullptr : &oFound->value;
}

// True when the member is there as a boolean, read into a_bTarget.
bool readBool(const rapidjson::Value& a_oObject, const char* a_sName, bool& a_bTarget)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    if (!pValue || !pValue->IsBool())
        return false;
    a_bTarget = pValue->GetBool();
    return true;
}

// Leaves the target untouched when the member is missing or not an int, so the record's default
// (-1 or 0) stays.
void readInt(const rapidjson::Value& a_oObject, const char* a_sName, int& a_nTarget)
{
    const rapidjson::Value* pValue = member(a_oObject, a_sName);
    if (pValue && pValue->IsInt())
        a_nTarget = pValue->GetInt();
}

} // namespace

QString VornEnlistmentContact::toJSON(const VornEnlistmentContactList& a_oList, const VornEnlistmentContact* a_pParent)
{
    return QString::fromUtf8(declarationForm(a_oList, a_pParent));
}

QString VornEnlistmentContact::toSimpleJSON(const VornEnlistmentContactList& a_oList)
{
    // Depth-first with siblings from the last to the first; the owner itself
    // is not written, the records below it are.
    VornEnlistmentContactList lStack = a_oList;
    QByteArray oText("[");
    bool bFirst = true;
    while (!lStack.isEmpty()) {
        // takeLast pops the most recently pushed record, so later siblings and their subtrees come
        // first; e.g. an owner with children A then B writes B's subtree, then A's.
        const VornEnlistmentContact* pRecord = lStack.takeLast();
        // Any record flagged owner is skipped wherever it sits, but its children are still pushed.
        if (!pRecord->m_bOwner) {
            Members oMembers;
            oMembers.add("id", QByteArray::number(pRecord->m_nId));
            oMembers.add("canaddrights", word(pRecord->m_bCanAddRights));
            oMembers.add("username", quoted(pRecord->m_sUserName));
            if (!bFirst)
                oText += ", ";
            bFirst = false;
            oText += "{ " + oMembers.text() + " }";
        }
        lStack.append(pRecord->m_lChildren);
    }
    oText += ']';
    return QString::fromUtf8(oText);
}

QString VornEnlistmentContact::namesToJSON(const QStringList& a_lNames)
{
    QByteArray oText("[");
    for (int i = 0; i < a_lNames.size(); ++i) {
        if (i > 0)
            oText += ", ";
        oText += quoted(a_lNames.at(i));
    }
    oText += ']';
    return QString::fromUtf8(oText);
}

VornEnlistmentContactList VornEnlistmentContact::fromJSON(const rapidjson::Value& a_oValue, const QString& a_sLogin)
{
    bool bTooDeep = false;
    return fromJSON(a_oValue, a_sLogin, bTooDeep);
}

VornEnlistmentContactList VornEnlistmentContact::fromJSON(const rapidjson::Value& a_oValue, const QString& a_sLogin,
                                                          bool& a_bTooDeep)
{
    a_bTooDeep = false;
    // The top-level array is depth 1, so arrays nested up to kMaxDepth levels are read.
    return readLevel(a_oValue, a_sLogin, 1, a_bTooDeep);
}

QString VornEnlistmentContact::tooDeepError()
{
    return QCoreApplication::translate("VornEnlistmentContact",
                                       "La liste des destinataires envoyée par le serveur dépasse %1 niveaux de "
                                       "partage et ne peut pas être lue.\nVeuillez contacter votre support.")
        .arg(kMaxDepth);
}

VornEnlistmentContactList VornEnlistmentContact::readLevel(const rapidjson::Value& a_oValue, const QString& a_sLogin,
                                                           int a_nDepth, bool& a_bTooDeep)
{
    VornEnlistmentContactList lResult;
    if (!a_oValue.IsArray())
        return lResult;
    // An empty array past the limit is not an error; only one with elements sets the flag, e.g.
    // depth 101 holding [] just ends that branch.
    if (a_nDepth > kMaxDepth) {
        a_bTooDeep = !a_oValue.Empty();
        return lResult;
    }
    for (const rapidjson::Value& oElement : a_oValue.GetArray()) {
        // Elements that are not objects, or lack a string username and an integer id, are skipped
        // silently.
        if (!oElement.IsObject())
            continue;
        const rapidjson::Value* pName = member(oElement, "username");
        const rapidjson::Value* pId = member(oElement, "id");
        if (!pName || !pName->IsString() || !pId || !pId->IsInt())
            continue;

        auto* pRecord = new VornEnlistmentContact();
        pRecord->m_sUserName = utf8(*pName);
        pRecord->m_nId = pId->GetInt();
        // Owner status is an exact, case-sensitive match with the login, not an addressKey
        // comparison.
        pRecord->m_bOwner = pRecord->m_sUserName == a_sLogin;

        // A contact known only from the sender's personal directory may be
        // kept private: "-1" when it is, "-2" when it is not.
        const rapidjson::Value* pSources = member(oElement, "sources");
        if (pSources && pSources->IsString()) {
            const QStringList lParts = utf8(*pSources).split(QLatin1Char(','));
            // Example: sources "-1" makes the record settable and private, "-2" settable and not
            // private; "-1,5" or "3" leaves both false.
            if (lParts.size() == 1 && (lParts.first() == QLatin1String("-1") || lParts.first() == QLatin1String("-2"))) {
                pRecord->m_bPrivateSettable = true;
                pRecord->m_bPrivate = lParts.first() == QLatin1String("-1");
            }
        }
        readBool(oElement, "inactive", pRecord->m_bInactive);
        readBool(oElement, "canaddrights", pRecord->m_bCanAddRights);
        readInt(oElement, "securitymode", pRecord->m_nSecurityMode);
        const rapidjson::Value* pLang = member(oElement, "lang");
        if (pLang && pLang->IsString())
            pRecord->m_sLang = utf8(*pLang);
        // Set after canaddrights is read, so the owner keeps the right whatever the answer said.
        if (pRecord->m_bOwner)
            pRecord->m_bCanAddRights = true;
        readInt(oElement, "parentid", pRecord->m_nParentId);
        bool bMember = false;
        // bMember is reused; each mark is stored only when present as a boolean, otherwise the
        // field stays Unknown.
        if (readBool(oElement, "sameteam", bMember))
            pRecord->m_eTeam = belonging(bMember);
        if (readBool(oElement, "samecompany", bMember))
            pRecord->m_eCompany = belonging(bMember);
        readBool(oElement, "acknowledge", pRecord->m_bAcknowledge);
        const rapidjson::Value* pChildren = member(oElement, "children");
        if (pChildren && pChildren->IsArray())
            pRecord->m_lChildren = readLevel(*pChildren, a_sLogin, a_nDepth + 1, a_bTooDeep);
        lResult.append(pRecord);
        // The record is appended before the check, so qDeleteAll frees it too; each destructor
        // frees its subtree, and every level above returns empty.
        if (a_bTooDeep) {
            qDeleteAll(lResult);
            return VornEnlistmentContactList();
        }
    }
    return lResult;
}

} // namespace kestrane
