#pragma once

#include "webservice/vornservices_base.h"

#include <QString>

#include <cryptopp/rsa.h>

namespace kestrane {

class VornAccount;

// "/publickey": the service's RSA key, accepted only with a valid signature by
// the master key built into the program. Every later answer is checked with it.
class VornServices_ServerPublicKey
{
public:
    // False when the key was verified and given to the account (with the
    // service version when the answer gives one); true on a failure, told
    // through a_fReport (nothing when there is none), or with a_pError, its
    // text put there untold.
    static bool callService(VornAccount& a_oAccount, const QString& a_sServerUrl,
                            const VornServices_Base::Report& a_fReport = {}, QString* a_pError = nullptr);

    enum KeyCheck { KeyAccepted, KeyRefused, KeyUnreadable };
    // Checks the master key's RSASSA-PSS signature over the UTF-8 bytes of the
    // Base64 text of the service key, then loads the decoded key into a_oKey.
    // KeyUnreadable when the master key, the signature or the service key
    // cannot be decoded; a_oKey changes only on KeyAccepted.
    static KeyCheck verifyServiceKey(const QString& a_sMasterKey, const QString& a_sPublicKey,
                                     const QString& a_sMasterSignature, CryptoPP::RSAFunction& a_oKey);
};

} // namespace kestrane
