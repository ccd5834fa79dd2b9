#pragma once

#include "webservice/vornservices_base.h"

#include <cryptopp/secblock.h>

namespace kestrane {

// "/printer/checkpassword": the service compares the digest of a typed
// content password with the document's and gives back the document's
// password-key material (PBKDF2 salt, AES-GCM IV and additional data).
class VornServices_CheckContentPassword : public VornServices_Base
{
public:
    // The document's password-key material.
    struct Material
    {
        CryptoPP::SecByteBlock oSalt;
        CryptoPP::SecByteBlock oIv;
        CryptoPP::SecByteBlock oAad;
    };

    // 0 when the digest was accepted for the content a_sContentName, its
    // material in a_rMaterial; 1 with the message in a_sError, the material
    // untouched.
    static int callService(VornAccount& a_oAccount, const QString& a_sContentName, const QString& a_sPasswordDigest,
                           Material& a_rMaterial, QString& a_sError);

    VornServices_CheckContentPassword(VornAccount& a_oAccount, QString a_sContentName,
                                      const QString& a_sPasswordDigest, Material& a_rMaterial, QString& a_sError);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sContentName;
    const QString& m_sPasswordDigest;
    Material& m_rMaterial;
    QString& m_sError;
};

} // namespace kestrane
