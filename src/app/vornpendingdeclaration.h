#pragma once

#include <QString>

namespace kestrane {

// "<base>.declaring": the content name a document was being declared under,
// the sender's wrapped content key that names that declaration on the
// service, and the account that made it (only that account can ask the
// service about it). It is written before the declaration leaves, so that a
// run stopped while its declaration was in flight (a SIGTERM, a logout, a
// quit while the outcome is unknown) is not followed by a second declaration:
// the next run finds it and asks the service first. A print job's lies beside
// its lock ("working/<job>.declaring") and goes with the job's files; a
// transfer's lies in the program's data folder, named after the files sent.
//
// Lines: content name, key, account. A file of an earlier version has no
// account line: it is read with an empty account.
//
// Every name is reached inside the folder's descriptor, never through a
// link; the file is the user's alone (0600).
namespace VornPendingDeclaration {

QString nameOf(const QString& a_sBaseName);

// Replaces the file at once (a file of its own renamed over it): a SIGTERM
// during the write leaves the earlier one or the new one whole. False when it
// could not be written.
// An empty account writes the earlier form (no account line).
bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey,
           const QString& a_sAccount = QString());

// False when there is none, or none that this user wrote as it is written
// (a regular file of the user's, of the expected form). *a_psAccount (if
// given) receives the account, empty for a file of the earlier form.
bool read(int a_nWorking, const QString& a_sBaseName, QString& a_rsContentName, QString& a_rsOwnerKey,
          QString* a_psAccount = nullptr);

// Removes it when it is a regular file.
void remove(int a_nWorking, const QString& a_sBaseName);

} // namespace VornPendingDeclaration
} // namespace kestrane
