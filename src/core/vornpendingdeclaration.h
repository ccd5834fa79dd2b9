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
// Lines: content name, key, account, and for a declaration over a document
// the service already held (a print job sent as a new version), the
// sender's wrapped key of what this run read of it before declaring: while
// the service still holds that, the declaration was not received. A file of
// an earlier version has no account line: it is read with an empty account
// (and no such key).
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
//
// A transfer's run claims its files from the moment its sending begins,
// before anything is declared: its record then says only that the files are
// being sent ("sending", claim), and is written again with the declaration
// once that leaves. And each window of a transfer's files keeps
// "<base>.open" while it is open (holdWindow): a run whose sending of the
// same files is taken writes when into every other window's (tellWindows),
// so that a window opened before learns it at ENVOYER (sentSince). That file
// names its window's run on its first line (VornRunMark); a window whose run
// has ended (no lock held, and that run known to have ended) is told nothing,
// and its file goes.
namespace VornPendingDeclaration {

// What lies under a record's name.
enum class Found {
    None,        // nothing: no declaration of it was left in flight
    Record,      // a record as the program writes it, that no live run holds
    Held,        // a record that a live run holds (read with Take::Hold only)
    Unsure,      // a record whose lock the file system refused otherwise: whether a live run
                 // holds it cannot be told (read with Take::Hold only); read all the same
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
    // For a Record or an Unsure one read with Take::Hold: a claim, which
    // names no declaration (its run had declared nothing when it wrote it).
    bool claim = false;
    // For a Record or an Unsure one that is no claim: what names its
    // declaration, and the account that made it (empty for a file of the
    // earlier form).
    QString contentName;
    QString ownerKey;
    QString account;
    // What the run had read of the document before it declared (empty for a
    // new document, and in a file of an earlier form).
    QString readKey;
    // For NotTheUsers: the account that owns the file.
    qint64 owner = -1;
    // For a Record read with Take::Hold: this run holds it now. For an
    // Unsure one: the descriptor of the file read, without a lock, so that
    // it is removed only while its name is still that file.
    VornHold hold;
};

// When the files of a transfer were sent from another window: the last
// time told (seconds since the epoch, 0 for none) and the end of what was
// read of the window's file.
struct Sent
{
    qint64 when = 0;
    qint64 end = 0;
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
// An empty account writes the earlier form (no account line); a_sReadKey
// goes only with an account.
// With a_pHold, the new file is held for this run before it takes the name;
// its hold replaces *a_pHold (the earlier one let go) once it has. Where the
// file system refuses the lock (VornHold::Claim::Unsure), the record is
// still written and its descriptor kept: every other run then finds it
// Unsure, and asks.
bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount = QString(), VornHold* a_pHold = nullptr, const QString& a_sReadKey = QString());
// Writes the run's claim on the files in the same way, held by a_rHold.
bool claim(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold);

// What lies under the name. With Take::Hold, a Record is taken for this run
// (the finding's hold); one that another run holds is Held, and is not
// read; one whose lock the file system refuses otherwise is Unsure, and is
// read. A claim is read only so (a print job's record is never one: with
// Take::Look it is Damaged).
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

// The file "<a_sBaseName>.open" of a window of the files a_sIdentity names,
// naming this run, held by a_rHold (VornHold::holdNamed; where the lock is
// refused, kept open without one) with what it found; the files of windows
// of the same files whose runs have ended go.
VornHold::Claim holdWindow(int a_nWorking, const QString& a_sIdentity, const QString& a_sBaseName,
                           VornHold& a_rHold);
// Removes the window's file while its name is still the one held, and lets
// it go.
void leaveWindow(int a_nWorking, const QString& a_sBaseName, VornHold& a_rHold);
// Tells every other window of the files a_sIdentity names (all but
// a_sBaseName's) that they were sent at a_nWhen (seconds since the epoch);
// the files of windows whose runs have ended go instead.
void tellWindows(int a_nWorking, const QString& a_sIdentity, const QString& a_sBaseName, qint64 a_nWhen);
// What the window held by a_oWindow was told after the byte a_nFrom of its
// file.
Sent sentSince(const VornHold& a_oWindow, qint64 a_nFrom);

} // namespace VornPendingDeclaration
} // namespace kestrane
