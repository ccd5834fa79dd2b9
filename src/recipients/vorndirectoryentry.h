#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>

namespace kestrane {

// Directory keys; the same values are the bits of a directory search's source
// mask (or-ed, 1 to 7).
enum VornDirectoryKey { DirectoryPersonal = 1, DirectoryTeam = 2, DirectoryCompany = 4 };

// One contact of a page of directory search results.
class VornDirectoryEntry
{
public:
    VornDirectoryEntry() = default;

    void setGroups(const QList<int>& a_lGroups) { groups = a_lGroups; }
    void setSources(const QList<int>& a_lSources) { sources = a_lSources; }
    // Known only from the user's personal directory: the single source -1.
    bool isPersonalOnly() const { return sources.size() == 1 && sources.first() == -1; }

    bool selected = false;
    QString lastname;
    QString firstname;
    QString identifier; // the e-mail address
    int id = -1;
    QList<int> groups;  // values of the directory groups it belongs to
    QList<int> sources;
    bool sameteam = false;
    bool samecompany = false;
    // Whether the page said so (each mark is optional).
    bool teamKnown = false;
    bool companyKnown = false;
};

// One group of a directory. A label that begins with "_" names a team's
// members group (the rest is the team's name); a blank label in the team
// directory is the user's own team's members group.
class VornDirectoryGroup
{
public:
    VornDirectoryGroup() = default;

    QString label;
    QString description;
    int value = 0;
};

// Directory key -> (team name for the team directory, else empty; the
// directory's groups in the service's order). The groups belong to whoever
// holds the map (the recipients screen); see deleteDirectoryGroups.
using VornDirectories = QMap<int, QPair<QString, QList<VornDirectoryGroup*>>>;

// Releases every group of the map and empties it.
inline void deleteDirectoryGroups(VornDirectories& a_mDirectories)
{
    for (auto& oDirectory : a_mDirectories)
        qDeleteAll(oDirectory.second);
    a_mDirectories.clear();
}

} // namespace kestrane

Q_DECLARE_METATYPE(kestrane::VornDirectoryGroup*)
Q_DECLARE_METATYPE(QList<kestrane::VornDirectoryEntry*>)
