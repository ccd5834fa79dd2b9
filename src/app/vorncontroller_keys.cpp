// The controller's key operations: each binds the user's key and the draft's
// key fields to a VornKeyCrypto and runs one operation; on failure no field changes.
#include "vorncontroller.h"

#include "core/vornkeycrypto.h"
#include "core/vornmachineid.h"
#include "webservice/vornservices_checkcontentpassword.h"
#include "webservice/vornservices_reservedocumentid.h"

namespace kestrane {

// Builds a new VornKeyCrypto on every call from the account's user key and server version, the
// draft's key, password and wrapped-key fields, and m_bContentPasswordOk. Each wrapper below calls
// it again, so the object lasts only for one operation.
VornKeyCrypto VornController::keyCrypto()
{
    VornDocumentDraft& d = m_oDocument;
    return VornKeyCrypto(account().oUserKey, account().sServerVersion, d.oHmacKey, d.oAesKey, d.sContentPassword,
                         d.oPasswordKey, d.oPasswordSalt, d.oPasswordIV, d.oPasswordAAD, d.oWrappedAesKey,
                         d.oWrappedHmacKey, m_bContentPasswordOk, d.oRsaWrappedAesKey, d.oRsaWrappedHmacKey);
}

// Reads no controller state: it only forwards to the static VornKeyCrypto helper.
QString VornController::generatePasswordScrypt(QByteArray a_sLogin, const char* a_sPassword) const
{
    return VornKeyCrypto::generatePasswordScrypt(a_sLogin, a_sPassword);
}

bool VornController::derivatePasswordKey()
{
    return keyCrypto().derivatePasswordKey();
}

void VornController::wipeContentKeys()
{
    // A SecByteBlock wipes the bytes it lets go of.
    m_oDocument.oAesKey.CleanNew(0);
    m_oDocument.oHmacKey.CleanNew(0);
}

bool VornController::protectContentByPassword(const CryptoPP::SecByteBlock& a_oAesKey,
                                              const CryptoPP::SecByteBlock& a_oHmacKey)
{
    return keyCrypto().protectContentByPassword(a_oAesKey, a_oHmacKey);
}

bool VornController::encryptContentKeys(const CryptoPP::SecByteBlock& a_oAesKey,
                                        const CryptoPP::SecByteBlock& a_oHmacKey)
{
    return keyCrypto().encryptContentKeys(a_oAesKey, a_oHmacKey);
}

bool VornController::cryptPassword(QStringList& a_lStrings)
{
    return keyCrypto().cryptPassword(a_lStrings);
}

bool VornController::uncryptPassword(const QStringList& a_lStrings)
{
    return keyCrypto().uncryptPassword(a_lStrings);
}

void VornController::setAESKeyAndHMAC(const CryptoPP::SecByteBlock& a_oRsaWrappedAesKey,
                                      const CryptoPP::SecByteBlock& a_oRsaWrappedHmacKey)
{
    keyCrypto().setAESKeyAndHMAC(a_oRsaWrappedAesKey, a_oRsaWrappedHmacKey);
}

bool VornController::uncryptContentKey()
{
    return keyCrypto().uncryptContentKey();
}

bool VornController::decryptGCMKeyWithPassword(CryptoPP::SecByteBlock& a_oKey)
{
    return keyCrypto().decryptGCMKeyWithPassword(a_oKey);
}

QString VornController::getHardwareId() const
{
    return VornMachineId::getHardwareId(account().oConfiguration);
}

// Returns 1 on any nonzero service result, with a_sError filled by the service; the draft's salt,
// IV and AAD are then left as they were.
int VornController::checkContentPassword(const QString& a_sDigest, QString& a_sError)
{
    using Check = VornServices_CheckContentPassword;
    Check::Material oMaterial;
    if (Check::callService(account(), m_oDocument.sContentName, a_sDigest, oMaterial, a_sError) != 0)
        return 1;
    // Swapping moves the received material into the draft without copying it. The draft's previous
    // values end up in oMaterial and are destroyed when the function returns.
    m_oDocument.oPasswordSalt.swap(oMaterial.oSalt);
    m_oDocument.oPasswordIV.swap(oMaterial.oIv);
    m_oDocument.oPasswordAAD.swap(oMaterial.oAad);
    return 0;
}

// Service errors reach the interface through documentPreparationError, by way of fReport. On
// failure the draft is not touched and 1 is returned.
int VornController::reserveDocument()
{
    QString sName;
    const auto fReport = [this](const QString& a_sError) { emit documentPreparationError(a_sError); };
    if (VornServices_ReserveDocumentID::callService(account(), sName, fReport) != 0)
        return 1;
    m_oDocument.sContentName = sName;
    // "0.0" marks a freshly reserved document: updatesStoredDocument treats it, like an empty
    // version, as a document that does not update a stored one.
    m_oDocument.sVersion = QStringLiteral("0.0");
    emit documentOptionsRetrieved();
    return 0;
}

} // namespace kestrane
