/*
 * Reads the service's answer into the object's maps. Each known group's scalar members become
 * entries keyed "group_member", string filters are appended, and well-formed profiles are merged
 * by name. A 64-bit size entry that is absent is then filled from its 32-bit counterpart. Loading
 * reports success only when the result holds both the free-account flag and the maximum upload
 * size, and the setters and profile accessors change that same state afterwards.
 */
#include "vornprinterconfiguration.h"

#include <cstring>

// The configuration the service pushes after sign-in: groups, file-name
// filters and profiles, held in memory only.

namespace kestrane {

namespace {

// rapidjson strings carry a length and may hold NUL bytes, so the text is cut at the first one:
// "ab\0c" of length 4 yields "ab".
QString utf8UpToNul(const char* a_sText, rapidjson::SizeType a_nLength)
{
    const void* pNul = std::memchr(a_sText, 0, a_nLength);
    const int nLength = pNul ? static_cast<int>(static_cast<const char*>(pNul) - a_sText) : static_cast<int>(a_nLength);
    return QString::fromUtf8(a_sText, nLength);
}

} // namespace

// --- The service's configuration ------------------------------------------

bool VornPrinterConfiguration::loadServerConfiguration(rapidjson::Document& a_oAnswer)
{
    if (!a_oAnswer.IsObject())
        return false;
    auto oConfiguration = a_oAnswer.FindMember("configuration");
    if (oConfiguration == a_oAnswer.MemberEnd() || !oConfiguration->value.IsObject())
        return false;
    rapidjson::Value& oRoot = oConfiguration->value;

    // A group that is absent or not an object is skipped; a present one is recorded in m_lGroups
    // before its members are flattened.
    static const char* const s_aGroups[] = {KEY_OPTIONS_OBJECT, KEY_WATERMARK_OBJECT, KEY_PRINTTEXT_OBJECT,
                                            KEY_INFOFILTER_OBJECT, KEY_INFORMATION_OBJECT};
    for (const char* sGroup : s_aGroups) {
        auto oGroup = oRoot.FindMember(sGroup);
        if (oGroup == oRoot.MemberEnd() || !oGroup->value.IsObject())
            continue;
        m_lGroups.append(QString::fromUtf8(sGroup));
        loadServerConfigurationNode(oGroup->value, QString::fromUtf8(sGroup));
    }

    auto oFilters = oRoot.FindMember("FilenameFilters");
    if (oFilters != oRoot.MemberEnd() && oFilters->value.IsArray()) {
        for (const rapidjson::Value& oFilter : oFilters->value.GetArray()) {
            if (oFilter.IsString())
                m_lFilenameFilters.append(utf8UpToNul(oFilter.GetString(), oFilter.GetStringLength()));
        }
    }

    // Profiles are merged, not replaced: a name already held takes the new ID and description, and
    // profiles missing from the answer stay.
    auto oProfiles = oRoot.FindMember("Profiles");
    if (oProfiles != oRoot.MemberEnd()) {
        const QMap<QString, QPair<int, QString>> mProfiles = readProfiles(oProfiles->value);
        for (auto it = mProfiles.cbegin(); it != mProfiles.cend(); ++it)
            m_mProfiles.insert(it.key(), it.value());
    }

    // Must follow the flattening of the groups, which is where the 32-bit keys come from.
    deriveSize64(KEY_MAX_FILE_SIZE, KEY_MAX_FILE_SIZE32);
    deriveSize64(KEY_MAX_UPLOAD_SIZE, KEY_MAX_UPLOAD_SIZE32);
    return m_mServerConfiguration.contains(KEY_IS_FREE_ACCOUNT) && m_mServerConfiguration.contains(KEY_MAX_UPLOAD_SIZE);
}

// An existing 64-bit entry wins; otherwise the 32-bit value, read with toInt, is stored as decimal
// text, so int 1048576 becomes "1048576" and a value toInt cannot convert becomes "0".
void VornPrinterConfiguration::deriveSize64(const QString& a_sKey64, const QString& a_sKey32)
{
    if (m_mServerConfiguration.contains(a_sKey64))
        return;
    const auto oEntry = m_mServerConfiguration.constFind(a_sKey32);
    if (oEntry == m_mServerConfiguration.constEnd())
        return;
    m_mServerConfiguration.insert(a_sKey64, QString::number(oEntry.value().toInt()));
}

void VornPrinterConfiguration::loadServerConfigurationNode(rapidjson::Value& a_oGroup, const QString& a_sGroupName)
{
    if (!a_oGroup.IsObject())
        return;
    for (auto oMember = a_oGroup.MemberBegin(); oMember != a_oGroup.MemberEnd(); ++oMember) {
        const QString sKey = a_sGroupName + QLatin1Char('_') +
                             utf8UpToNul(oMember->name.GetString(), oMember->name.GetStringLength());
        const rapidjson::Value& oValue = oMember->value;
        // Only booleans, values that fit an int, and strings are kept; doubles, larger integers,
        // arrays, objects and null are dropped. A key already in the map is overwritten.
        if (oValue.IsBool())
            m_mServerConfiguration.insert(sKey, oValue.GetBool());
        else if (oValue.IsInt())
            m_mServerConfiguration.insert(sKey, oValue.GetInt());
        else if (oValue.IsString())
            m_mServerConfiguration.insert(sKey, utf8UpToNul(oValue.GetString(), oValue.GetStringLength()));
    }
}

bool VornPrinterConfiguration::hasConfigurationGroup(const char* a_sGroupName) const
{
    // A null name is never a group.
    return a_sGroupName && m_lGroups.contains(QString::fromUtf8(a_sGroupName));
}

// Builds a name-keyed map from the array, leaving out any entry that is not an object or lacks an
// int ProfileID or a string ProfileName; a non-array yields an empty map.
QMap<QString, QPair<int, QString>> VornPrinterConfiguration::readProfiles(const rapidjson::Value& a_oProfiles)
{
    QMap<QString, QPair<int, QString>> mProfiles;
    if (!a_oProfiles.IsArray())
        return mProfiles;
    for (const rapidjson::Value& oProfile : a_oProfiles.GetArray()) {
        if (!oProfile.IsObject())
            continue;
        auto oId = oProfile.FindMember("ProfileID");
        auto oName = oProfile.FindMember("ProfileName");
        if (oId == oProfile.MemberEnd() || !oId->value.IsInt() || oName == oProfile.MemberEnd() ||
            !oName->value.IsString())
            continue;
        // The description is optional and stays empty when absent or not a string.
        QString sDescription;
        auto oDescription = oProfile.FindMember("ProfileDescription");
        if (oDescription != oProfile.MemberEnd() && oDescription->value.IsString())
            sDescription = utf8UpToNul(oDescription->value.GetString(), oDescription->value.GetStringLength());
        // Two profiles of the same name leave only the later one, since insert replaces.
        mProfiles.insert(utf8UpToNul(oName->value.GetString(), oName->value.GetStringLength()),
                         qMakePair(oId->value.GetInt(), sDescription));
    }
    return mProfiles;
}

const QMap<QString, QPair<int, QString>>& VornPrinterConfiguration::getProfiles() const
{
    return m_mProfiles;
}

void VornPrinterConfiguration::setProfiles(const QMap<QString, QPair<int, QString>>& a_mProfiles)
{
    m_mProfiles = a_mProfiles;
}

int VornPrinterConfiguration::removeProfile(const QString& a_sName)
{
    // Returns how many entries went, 0 or 1, as QMap keys are unique.
    return m_mProfiles.remove(a_sName);
}

void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, bool a_bValue)
{
    m_mServerConfiguration.insert(a_sKey, a_bValue);
}

void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, int a_nValue)
{
    m_mServerConfiguration.insert(a_sKey, a_nValue);
}

void VornPrinterConfiguration::setServerConfiguration(const QString& a_sKey, const QString& a_sValue)
{
    m_mServerConfiguration.insert(a_sKey, a_sValue);
}

} // namespace kestrane
