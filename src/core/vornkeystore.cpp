// No Qt header here: glib's "signals" member clashes with Qt's keyword.
#include "vornkeystore.h"

#include <libsecret/secret.h>

#include <cstring>
#include <string>

namespace kestrane {
namespace VornKeyStore {

namespace {

// Matches items by attributes only, whatever schema made them, so an item that
// another tool (secret-tool, a previous version) created is found too.
const SecretSchema* genericSchema()
{
    static const SecretSchema s_oSchema = [] {
        SecretSchema oSchema{};
        oSchema.name = "org.freedesktop.Secret.Generic";
        oSchema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        oSchema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        oSchema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return oSchema;
    }();
    return &s_oSchema;
}

} // namespace

Lookup find(const char* a_sService, const char* a_sAccount, CryptoPP::SecByteBlock& a_oSecret)
{
    GError* pError = nullptr;
    gchar* pSecret = secret_password_lookup_sync(genericSchema(), nullptr, &pError,
                                                 "service", a_sService, "account", a_sAccount, nullptr);
    if (pError) {
        g_error_free(pError);
        if (pSecret)
            secret_password_free(pSecret);
        return Lookup::Unavailable;
    }
    if (!pSecret)
        return Lookup::NotFound;
    const size_t nLength = std::strlen(pSecret);
    a_oSecret.CleanNew(nLength);
    std::memcpy(a_oSecret.BytePtr(), pSecret, nLength);
    secret_password_free(pSecret); // wipes the copy glib held
    return Lookup::Found;
}

bool add(const char* a_sService, const char* a_sAccount, const CryptoPP::SecByteBlock& a_oSecret)
{
    // libsecret takes a NUL-terminated text.
    CryptoPP::SecByteBlock oText(a_oSecret.size() + 1);
    std::memcpy(oText.BytePtr(), a_oSecret.BytePtr(), a_oSecret.size());
    oText[a_oSecret.size()] = 0;

    const std::string sLabel = std::string(a_sService) + " settings key";
    GError* pError = nullptr;
    const gboolean bStored = secret_password_store_sync(
        genericSchema(), SECRET_COLLECTION_DEFAULT, sLabel.c_str(), reinterpret_cast<const char*>(oText.BytePtr()),
        nullptr, &pError, "service", a_sService, "account", a_sAccount, nullptr);
    if (pError) {
        g_error_free(pError);
        return false;
    }
    return bStored;
}

} // namespace VornKeyStore
} // namespace kestrane
