// The controller's key operations: each binds the session's key fields to a
// VornKeyCrypto and runs one operation; on failure no field changes.
#include "vorncontroller.h"

#include "core/vornkeycrypto.h"
#include "core/vornmachineid.h"

namespace kestrane {

QString VornController::generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword) const
{
    return VornKeyCrypto::generatePasswordScrypt(a_sLogin, a_sPassword);
}

bool VornController::derivatePasswordKey()
{
    return VornKeyCrypto::of(*this).derivatePasswordKey();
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
    return VornKeyCrypto::of(*this).protectContentByPassword(a_oAesKey, a_oHmacKey);
}

bool VornController::encryptContentKeys(const CryptoPP::SecByteBlock& a_oAesKey,
                                        const CryptoPP::SecByteBlock& a_oHmacKey)
{
    return VornKeyCrypto::of(*this).encryptContentKeys(a_oAesKey, a_oHmacKey);
}

bool VornController::cryptPassword(QStringList& a_lStrings)
{
    return VornKeyCrypto::of(*this).cryptPassword(a_lStrings);
}

bool VornController::uncryptPassword(const QStringList& a_lStrings)
{
    return VornKeyCrypto::of(*this).uncryptPassword(a_lStrings);
}

void VornController::setAESKeyAndHMAC(const CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                                      const CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey)
{
    VornKeyCrypto::of(*this).setAESKeyAndHMAC(a_oRsaWrappedAesKey, a_oRsaWrappedHmacKey);
}

bool VornController::uncryptContentKey()
{
    return VornKeyCrypto::of(*this).uncryptContentKey();
}

bool VornController::decryptGCMKeyWithPassword(CryptoPP::SecByteBlock& a_oKey)
{
    return VornKeyCrypto::of(*this).decryptGCMKeyWithPassword(a_oKey);
}

QString VornController::getHardwareId() const
{
    return VornMachineId::getHardwareId(m_oConfiguration);
}

} // namespace kestrane
