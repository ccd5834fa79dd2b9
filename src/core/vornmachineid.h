#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrane {

class VornPrinterConfiguration;

// The identifier that names this device and this user account to the identity
// service: SHA-256 of the user name, the machine's own identifier and a random
// per-user "UUID" setting, as 64 upper-case hexadecimal digits. The sign-in's
// device validation relies on it staying the same from one start to the next.
class VornMachineId
{
public:
    // Where the machine identifier is read, in order of preference.
    static const QStringList MACHINE_ID_FILES;

    // Creates and stores the "UUID" setting when it is absent; when it cannot
    // be stored the process keeps the one it made, so the identifier stays the
    // same for the whole run. Starts no process: the machine's identifier is
    // read as a file.
    static QString getHardwareId(const VornPrinterConfiguration& a_oConfiguration);

    // The first of the files that gives any text, without its "\r" and "\n";
    // empty when none does. The caller wipes it.
    static QByteArray platformText(const QStringList& a_lFiles = MACHINE_ID_FILES);

    // SHA-256 of user name, platform text and UUID text, in that order.
    static QString identifier(const QString& a_sUser, const QByteArray& a_oPlatform, const QString& a_sUuid);
};

} // namespace kestrane
