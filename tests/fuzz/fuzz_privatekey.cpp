// The private-key reader on deciphered bytes: what an identity answer's
// sealed key opens to. Mutations of a whole identity answer never get past
// its GCM tag, so the reader gets a target of its own.
#include "webservice/vornservices_useridentity.h"

#include <cryptopp/rsa.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    CryptoPP::InvertibleRSAFunction oKey;
    VornServices_UserIdentity::readPrivateKey(a_pData, a_nSize, oKey);
    return 0;
}
