#pragma once

// What the files of VornSafeFolder share among themselves, and nothing else
// uses.

#include <QString>
#include <QStringList>

#include <sys/acl.h>
#include <sys/types.h>

namespace kestrane {
namespace VornSafeFolder {

// Whether a_nOwner is the id that a user namespace shows for an owner it
// does not map, and nothing else (a sandbox that maps the user alone shows
// root's files so).
bool isUnmappedOwner(uid_t a_nOwner);

// The group's name, or its number when it has none.
QString groupName(gid_t a_nGroup);

// The access list of what a_nFd refers to; one opened only to pass through
// is read through the process's own entry for it. Null when it cannot be
// read. Without extended entries the list is the mode's.
acl_t accessList(int a_nFd);

// Who, besides the owner, an access list lets write.
struct ListWriters
{
    bool owningGroup = false; // its owning group's entry
    QStringList named;        // as setfacl names them: "u:name", "g:name"
};

// The owning group's entry and the named users and groups that are not the
// user's (the user, the superuser, the user's own group), when they give
// write within the mask.
ListWriters writersOfList(acl_t a_pList);

// The named entries that let others write, of the access list of a_sPath
// (a level refused a moment ago for them); empty when it cannot be read.
QStringList namedWritersAt(const QString& a_sPath);

} // namespace VornSafeFolder
} // namespace kestrane
