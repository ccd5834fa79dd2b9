#pragma once

#include <QString>

#include <cryptopp/rsa.h>

namespace kestrane {

class VornController;

// "/publickey": the service's RSA key, accepted only with a valid signature by
// the master key built into the program. Every later answer is checked with it.
class VornServices_ServerPublicKey
{
public:
    // False when the key was verified and stored in the controller (with the
    // service version when the answer gives one); true on a failure, reported
    // through the controller method a_sErrorMethod (nothing when it is empty),
    // or with a_pError, its text put there unreported.
    static bool callService(VornController* a_pController, const QString& a_sServerUrl,
                            const QString& a_sErrorMethod, QString* a_pError = nullptr);

    enum KeyCheck { KeyAccepted, KeyRefused, KeyUnreadable };
    // Checks the master key's RSASSA-PSS signature over the UTF-8 bytes of the
    // Base64 text of the service key, then loads the decoded key into a_oKey.
    // KeyUnreadable when the master key, the signature or the service key
    // cannot be decoded; a_oKey changes only on KeyAccepted.
    static KeyCheck verifyServiceKey(const QString& a_sMasterKey, const QString& a_sPublicKey,
                                     const QString& a_sMasterSignature, CryptoPP::RSAFunction& a_oKey);
};

} // namespace kestrane
