// The controller's key operations: each binds the session's key fields to a
// VornKeyCrypto and runs one operation; on failure no field changes.
#include "vorncontroller.h"

#include "core/vornkeycrypto.h"
#include "core/vornmachineid.h"
#include "webservice/vornservices_checkcontentpassword.h"

namespace kestrane {

namespace {

// The session's key fields, with the account's key and the service's version.
VornKeyCrypto crypto(VornController& a_oController)
{
    return VornKeyCrypto::of(a_oController.account().oUserKey, a_oController.account().sServerVersion, a_oController);
}

} // namespace

QString VornController::generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword) const
{
    return VornKeyCrypto::generatePasswordScrypt(a_sLogin, a_sPassword);
}

bool VornController::derivatePasswordKey()
{
    return crypto(*this).derivatePasswordKey();
}

void VornController::wipeContentKeys()
{
    // A SecByteBlock wipes the bytes it lets go of.
    m_oAesKey.CleanNew(0);
    m_oHmacKey.CleanNew(0);
}

bool VornController::protectContentByPassword(const CryptoPP::SecByteBlock& a_oAesKey,
                                              const CryptoPP::SecByteBlock& a_oHmacKey)
{
    return crypto(*this).protectContentByPassword(a_oAesKey, a_oHmacKey);
}

bool VornController::encryptContentKeys(const CryptoPP::SecByteBlock& a_oAesKey,
                                        const CryptoPP::SecByteBlock& a_oHmacKey)
{
    return crypto(*this).encryptContentKeys(a_oAesKey, a_oHmacKey);
}

bool VornController::cryptPassword(QStringList& a_lStrings)
{
    return crypto(*this).cryptPassword(a_lStrings);
}

bool VornController::uncryptPassword(const QStringList& a_lStrings)
{
    return crypto(*this).uncryptPassword(a_lStrings);
}

void VornController::setAESKeyAndHMAC(const CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                                      const CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey)
{
    crypto(*this).setAESKeyAndHMAC(a_oRsaWrappedAesKey, a_oRsaWrappedHmacKey);
}

bool VornController::uncryptContentKey()
{
    return crypto(*this).uncryptContentKey();
}

bool VornController::decryptGCMKeyWithPassword(CryptoPP::SecByteBlock& a_oKey)
{
    return crypto(*this).decryptGCMKeyWithPassword(a_oKey);
}

QString VornController::getHardwareId() const
{
    return VornMachineId::getHardwareId(account().oConfiguration);
}

int VornController::checkContentPassword(const QString& a_sDigest, QString& a_sError)
{
    VornServices_CheckContentPassword::Material oMaterial;
    if (VornServices_CheckContentPassword::callService(account(), m_sContentName, a_sDigest, oMaterial, a_sError) != 0)
        return 1;
    m_oPasswordSalt.swap(oMaterial.oSalt);
    m_oPasswordIV.swap(oMaterial.oIv);
    m_oPasswordAAD.swap(oMaterial.oAad);
    return 0;
}

} // namespace kestrane
