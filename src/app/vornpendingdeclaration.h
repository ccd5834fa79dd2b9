#pragma once

#include <QString>

namespace kestrane {

// "working/<base>.declaring", beside the job's lock: the content name a print
// job was being declared under and the sender's wrapped content key that
// names that declaration on the service. It is written before the declaration
// leaves and goes with the job's files, so that a job given back while its
// declaration was in flight (a SIGTERM, a logout) is not sent a second time:
// the next start finds it and asks the service first.
//
// Every name is reached inside the "working" folder's descriptor, never
// through a link; the file is the user's alone (0600).
namespace VornPendingDeclaration {

QString nameOf(const QString& a_sBaseName);

// Replaces the file at once (a file of its own renamed over it): a SIGTERM
// during the write leaves the earlier one or the new one whole. False when it
// could not be written.
bool write(int a_nWorking, const QString& a_sBaseName, const QString& a_sContentName, const QString& a_sOwnerKey);

// False when there is none, or none that this user wrote as it is written
// (a regular file of the user's, of the expected form).
bool read(int a_nWorking, const QString& a_sBaseName, QString& a_rsContentName, QString& a_rsOwnerKey);

// Removes it when it is a regular file.
void remove(int a_nWorking, const QString& a_sBaseName);

} // namespace VornPendingDeclaration
} // namespace kestrane
