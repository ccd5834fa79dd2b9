#include "core/vornmachineid.h"

#include "core/vornprinterconfiguration.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

#include <cryptopp/misc.h>
#include <cryptopp/sha.h>

namespace kestrane {

const QStringList VornMachineId::MACHINE_ID_FILES = {QStringLiteral("/etc/machine-id"),
                                                     QStringLiteral("/var/lib/dbus/machine-id")};

namespace {

// The UUID of this process while the setting cannot hold one.
QMutex g_oUnsavedUuidMutex;
QString g_sUnsavedUuid;

// A machine identifier is 33 bytes; anything far longer is not one.
constexpr qint64 MAX_MACHINE_ID_LENGTH = 4096;

void wipe(QByteArray& a_oBytes)
{
    if (!a_oBytes.isEmpty())
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(a_oBytes.data()), size_t(a_oBytes.size()));
    a_oBytes.clear();
}

} // namespace

QByteArray VornMachineId::platformText(const QStringList& a_lFiles)
{
    for (const QString& sPath : a_lFiles) {
        QFile oFile(sPath);
        if (!oFile.open(QIODevice::ReadOnly))
            continue;
        QByteArray oText = oFile.read(MAX_MACHINE_ID_LENGTH);
        oText.replace('\r', QByteArray()).replace('\n', QByteArray());
        if (!oText.isEmpty())
            return oText;
    }
    return QByteArray();
}

QString VornMachineId::identifier(const QString& a_sUser, const QByteArray& a_oPlatform, const QString& a_sUuid)
{
    const QByteArray oUser = a_sUser.toUtf8();
    const QByteArray oUuid = a_sUuid.toUtf8();
    CryptoPP::SHA256 oHash;
    oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oUser.constData()), size_t(oUser.size()));
    oHash.Update(reinterpret_cast<const CryptoPP::byte*>(a_oPlatform.constData()), size_t(a_oPlatform.size()));
    oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oUuid.constData()), size_t(oUuid.size()));
    QByteArray oDigest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    oHash.Final(reinterpret_cast<CryptoPP::byte*>(oDigest.data()));
    return QString::fromLatin1(oDigest.toHex().toUpper());
}

QString VornMachineId::getHardwareId(const VornPrinterConfiguration& a_oConfiguration)
{
    QByteArray oPlatform = platformText();
    const QString sUser = qEnvironmentVariable("USER");
    QString sUuid = a_oConfiguration.valueS(VornPrinterConfiguration::KEY_UUID, QString(),
                                            VornPrinterConfiguration::Local);
    if (sUuid.isEmpty()) {
        // Without a usable settings key the new UUID cannot be stored, and a
        // new one at each call would give the identity call and the
        // authentication two different devices: the process keeps its own
        // until the setting holds one.
        QMutexLocker oLock(&g_oUnsavedUuidMutex);
        if (g_sUnsavedUuid.isEmpty())
            g_sUnsavedUuid = QUuid::createUuid().toString();
        sUuid = g_sUnsavedUuid;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_UUID, sUuid);
        if (a_oConfiguration.valueS(VornPrinterConfiguration::KEY_UUID, QString(), VornPrinterConfiguration::Local)
            == sUuid)
            g_sUnsavedUuid.clear();
    }
    const QString sId = identifier(sUser, oPlatform, sUuid);
    wipe(oPlatform);
    return sId;
}

} // namespace kestrane
