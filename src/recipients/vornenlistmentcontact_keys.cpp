// The key side of a recipient record: the public keys that the recipients'
// keys call hands over, and the wrapping of the content keys for them.
//
// Per record: the content keys (or, in the password modes, the keys wrapped
// under the content password) -> RSA with the recipient's key and padding
// -> Base64 into aeskey / hmackey; with a temporary identity also the clear
// keys -> RSA-OAEP-SHA256 with its key -> aeskeytemp / hmackeytemp.
#include "vornenlistmentcontact.h"

#include <QByteArray>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/queue.h>
#include <cryptopp/sha.h>

namespace kestrane {

namespace {

using OaepEncryptor = CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor;
using Pkcs1Encryptor = CryptoPP::RSAES_PKCS1v15_Encryptor;

// Content keys wrapped in a shorter key, or under an exponent that is not
// odd and above 1, could be opened by whoever answered it.
const unsigned int kMinimumModulusBits = 2048;

// Reads a Base64 DER SubjectPublicKeyInfo; characters outside the Base64
// alphabet are skipped. Throws on anything that is not an RSA public key
// strong enough to wrap content keys in.
void loadPublicKey(const QString& a_sBase64, CryptoPP::RSAFunction& a_oKey)
{
    const QByteArray oText = a_sBase64.toUtf8();
    CryptoPP::ByteQueue oDer;
    CryptoPP::StringSource oSource(reinterpret_cast<const CryptoPP::byte*>(oText.constData()),
                                   static_cast<size_t>(oText.size()), true,
                                   new CryptoPP::Base64Decoder(new CryptoPP::Redirector(oDer)));
    a_oKey.BERDecode(oDer);
    const CryptoPP::Integer& oExponent = a_oKey.GetPublicExponent();
    if (a_oKey.GetModulus().BitCount() < kMinimumModulusBits || oExponent.IsEven()
        || oExponent <= CryptoPP::Integer::One() || oExponent >= a_oKey.GetModulus())
        throw CryptoPP::InvalidArgument("recipient key too weak");
}

// One RSA message holding the whole block; Base64 without line breaks.
template <class Encryptor>
QString wrap(const CryptoPP::RSAFunction& a_oKey, const CryptoPP::SecByteBlock& a_oBlock,
             CryptoPP::RandomNumberGenerator& a_oRandom)
{
    // A key that was never loaded (or failed to load) has no modulus.
    a_oKey.ThrowIfInvalid(a_oRandom, 0);
    // Nothing to wrap means the caller has no key material for this mode.
    if (a_oBlock.empty())
        throw CryptoPP::InvalidArgument("no key material to wrap");
    Encryptor oEncryptor(a_oKey);
    QByteArray oCipher(static_cast<int>(oEncryptor.FixedCiphertextLength()), '\0');
    oEncryptor.Encrypt(a_oRandom, a_oBlock.data(), a_oBlock.size(),
                       reinterpret_cast<CryptoPP::byte*>(oCipher.data()));
    return QString::fromLatin1(oCipher.toBase64());
}

QString wrapWithPadding(int a_nPadding, const CryptoPP::RSAFunction& a_oKey, const CryptoPP::SecByteBlock& a_oBlock,
                        CryptoPP::RandomNumberGenerator& a_oRandom)
{
    if (a_nPadding == VornEnlistmentContact::PaddingPkcs1v15)
        return wrap<Pkcs1Encryptor>(a_oKey, a_oBlock, a_oRandom);
    return wrap<OaepEncryptor>(a_oKey, a_oBlock, a_oRandom);
}

} // namespace

int VornEnlistmentContact::setPublicKey(const QString& a_sBase64)
{
    try {
        CryptoPP::RSAFunction oKey;
        loadPublicKey(a_sBase64, oKey);
        m_oPublicKey = oKey;
        return 0;
    } catch (const CryptoPP::Exception&) {
        // No half-read key is ever used for wrapping.
        m_oPublicKey = CryptoPP::RSAFunction();
        return 1;
    }
}

int VornEnlistmentContact::setPublicKeyTemp(const QString& a_sBase64)
{
    m_pPublicKeyTemp = std::make_shared<CryptoPP::RSAFunction>();
    try {
        loadPublicKey(a_sBase64, *m_pPublicKeyTemp);
        return 0;
    } catch (const CryptoPP::Exception&) {
        *m_pPublicKeyTemp = CryptoPP::RSAFunction();
        return 1;
    }
}

void VornEnlistmentContact::removePublicKeyTemp()
{
    m_pPublicKeyTemp.reset();
}

void VornEnlistmentContact::setPaddingMode(const QString& a_sMode)
{
    m_nPadding = a_sMode == QLatin1String("PKCS1") ? PaddingPkcs1v15 : PaddingOaepSha256;
}

int VornEnlistmentContact::cryptKeys(const CryptoPP::SecByteBlock& a_oAesKey, const CryptoPP::SecByteBlock& a_oHmacKey,
                                     int a_nMode, const CryptoPP::SecByteBlock& a_oProtectedAesKey,
                                     const CryptoPP::SecByteBlock& a_oProtectedHmacKey, bool a_bForce)
{
    if (!m_bInactive) {
        // Account holders are protected by their account alone, unless the
        // organisation forces the chosen mode on everyone but the sender;
        // recipients without an account always get the chosen mode.
        m_nSecurityMode = (m_bTempIdentity || (a_bForce && !m_bOwner)) ? a_nMode : 0;
        // In the password modes the recipient needs its private key and the
        // content password to reach the content keys.
        const bool bPassword = m_nSecurityMode == 1 || m_nSecurityMode == 2;
        const CryptoPP::SecByteBlock& oAes = bPassword ? a_oProtectedAesKey : a_oAesKey;
        const CryptoPP::SecByteBlock& oHmac = bPassword ? a_oProtectedHmacKey : a_oHmacKey;
        try {
            CryptoPP::AutoSeededRandomPool oRandom;
            const QString sAes = wrapWithPadding(m_nPadding, m_oPublicKey, oAes, oRandom);
            const QString sHmac = wrapWithPadding(m_nPadding, m_oPublicKey, oHmac, oRandom);
            m_sAesKey = sAes;
            m_sHmacKey = sHmac;
            if (m_pPublicKeyTemp) {
                // The temporary identity opens the document with its key
                // alone, whatever the mode.
                CryptoPP::AutoSeededRandomPool oRandomTemp;
                const QString sAesTemp = wrap<OaepEncryptor>(*m_pPublicKeyTemp, a_oAesKey, oRandomTemp);
                const QString sHmacTemp = wrap<OaepEncryptor>(*m_pPublicKeyTemp, a_oHmacKey, oRandomTemp);
                m_sAesKeyTemp = sAesTemp;
                m_sHmacKeyTemp = sHmacTemp;
            }
        } catch (const CryptoPP::Exception&) {
            return 1;
        }
    }
    for (VornEnlistmentContact* pChild : m_lChildren) {
        const int nResult =
            pChild->cryptKeys(a_oAesKey, a_oHmacKey, a_nMode, a_oProtectedAesKey, a_oProtectedHmacKey, a_bForce);
        if (nResult != 0)
            return nResult;
    }
    return 0;
}

} // namespace kestrane
