#pragma once

// The settings key lives in the desktop's Secret Service (GNOME Keyring, KWallet's
// bridge, ...) as a generic password found by its "service" and "account"
// attributes. This header is free of Qt and glib so that either side can use it;
// only vornkeystore.cpp speaks to libsecret.

#include <cryptopp/secblock.h>

namespace kestrane {
namespace VornKeyStore {

enum class Lookup { Found, NotFound, Unavailable };

// Reads the item's secret into a_oSecret (wiped and resized); Unavailable when
// no Secret Service answered or the lookup failed for any other reason.
Lookup find(const char* a_sService, const char* a_sAccount, CryptoPP::SecByteBlock& a_oSecret);

// Adds (or replaces) the item; false when the Secret Service did not store it.
bool add(const char* a_sService, const char* a_sAccount, const CryptoPP::SecByteBlock& a_oSecret);

} // namespace VornKeyStore
} // namespace kestrane
