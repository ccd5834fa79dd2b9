#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane {

// The folders that hold a print job or a document in clear are reached by
// descriptor, never by a path that someone else could change: each is opened
// without following a link and checked for its owner and for who may write
// into it, before anything in it is trusted.
namespace VornSafeFolder {

// Why a folder (or a job's file) cannot be used.
enum class Fault {
    None,
    Missing,      // nothing of that name
    Link,         // a symbolic link
    NotFolder,    // neither a folder (for a folder) nor a regular file (for a file)
    OtherOwner,   // another user's
    OpenToOthers, // other users may write into it
    NotCreated,   // missing and could not be made
    NotWritable,  // the user cannot create what the program needs in it
    Unusable      // cannot be opened
};

// Who may own a folder besides the user: the superuser, for a folder that a
// service running as root sets up for the user.
enum class Owners { UserOnly, UserOrRoot };

// Opens a_oName inside the folder a_nParent (AT_FDCWD: a path) as a folder,
// without following a link, and checks that it belongs to the user (or to
// root when a_eOwners allows) and that nobody else may write into it. Returns
// its descriptor (close-on-exec), or -1 with a_eFault set.
int openFolder(int a_nParent, const QByteArray& a_oName, Owners a_eOwners, Fault& a_eFault);

// Why an entry that could not be opened as wanted cannot be used, from what
// it is (not following a link): Missing, Link, NotFolder or Unusable.
Fault faultOfEntry(int a_nParent, const QByteArray& a_oName, bool a_bWantFolder);

// The reason for a notice, translated: "it is a symbolic link", ...
QString reasonText(Fault a_eFault, bool a_bFolder = true);

} // namespace VornSafeFolder
} // namespace kestrane
