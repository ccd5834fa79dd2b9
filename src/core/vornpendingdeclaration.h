#pragma once

#include "vornhold.h"

#include <QString>
#include <QStringList>

namespace kestrane {

// "<base>.declaring": the content name a document was being declared under,
// the sender's wrapped content key that names that declaration on the
// service, and the account that made it (only that account can ask the
// service about it). It is written before the declaration leaves, so that a
// run stopped while its declaration was in flight (a SIGTERM, a logout, a
// quit while the outcome is unknown) is not followed by a second declaration:
// the next run finds it and asks the service first. A print job's lies beside
// its lock ("working/<job>.declaring") and goes with the job's files; a
// transfer's lies in the program's data folder, named after the files sent
// and the run that sends them ("<identity>.<run>.declaring", runBaseOf), so
// that two runs of the same files never write over each other's; an
// earlier version's is named after the files alone.
//
// Lines: content name, key, account. A file of an earlier version has no
// account line: it is read with an empty account.
//
// Every name is reached inside the folder's descriptor, never through a
// link; the file is the user's alone (0600).
//
// A record belongs to the run that wrote it for as long as that run lives:
// nothing but that run knows whether its declaration is still on its way. A
// run that asks for it (the hold of write and read) holds the record's file
// (VornHold) from before the record takes its name until it lets the record
// go; the lock goes with the process, whatever ends it. A print job's record
// needs none: the job's own lock keeps every other run away from the job
// while it is held.
namespace VornPendingDeclaration {

// What lies under a record's name.
enum class Found {
    None,        // nothing: no declaration of it was left in flight
    Record,      // a record as the program writes it, that no live run holds
    Held,        // a record that a live run holds (read with Take::Hold only)
    Unsure,      // a record whose lock the file system refused otherwise: whether a live run
                 // holds it cannot be told (read with Take::Hold only)
    NotAFile,    // a FIFO, a link, a folder, a device or a socket
    NotTheUsers, // a file of another account's
    Damaged,     // a file of the user's, too long or not of the expected form
};

// Whether a read takes the record it finds for this run.
enum class Take { Look, Hold };

// What a read found under a record's name.
struct Finding
{
    Found found = Found::None;
    // For a Record: what names its declaration, and the account that made it
    // (empty for a file of the earlier form).
    QString contentName;
    QString ownerKey;
    QString account;
    // For NotTheUsers: the account that owns the file.
    qint64 owner = -1;
    // For a Record read with Take::Hold: this run holds it now.
    VornHold hold;
};

QString nameOf(const QString& a_sBaseName);

// A base name of its own, for a run's record of the files a_sIdentity names.
QString runBaseOf(const QString& a_sIdentity);
// The base names of every record of those files in the folder, each run's
// and the earlier version's, in order.
QStringList recordsOf(int a_nWorking, const QString& a_sIdentity);

// Replaces the file at once (a file of its own renamed over it): a SIGTERM
// during the write leaves the earlier one or the new one whole. False when it
// could not be written.
// An empty account writes the earlier form (no account line).
// With a_pHold, the new file is held for this run before it takes the name;
// its hold replaces *a_pHold (the earlier one let go) once it has. Where the
// file system refuses the lock (VornHold::Claim::Unsure), the record is
// still written and its descriptor kept: every other run then finds it
// Unsure, and asks.
bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount = QString(), VornHold* a_pHold = nullptr);

// What lies under the name. With Take::Hold, a Record is taken for this run
// (the finding's hold); one that another run holds is Held, and one whose
// lock the file system refuses otherwise is Unsure: neither is read.
Finding read(int a_nWorking, const QString& a_sBaseName, Take a_eTake = Take::Look);

// Whether what read found says nothing of the declaration although
// something lies there.
bool isUnreadable(Found a_eFound);

// Removes it when it is a regular file.
void remove(int a_nWorking, const QString& a_sBaseName);

// The outcome of the held record's declaration is known: removes the record
// when its name still is the file held (another run that chose to send the
// same files may have put its own there since), then lets it go.
void forget(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold);

} // namespace VornPendingDeclaration
} // namespace kestrane
