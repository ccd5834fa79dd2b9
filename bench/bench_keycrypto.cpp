// What the key cryptography costs at sign-in and at each declaration with a
// content password.
#include "core/vornkeycrypto.h"

#include <benchmark/benchmark.h>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

using CryptoPP::SecByteBlock;
using kestrane::VornKeyCrypto;

namespace {

struct Session
{
    CryptoPP::InvertibleRSAFunction m_oUserKey;
    QString m_sServerVersion;
    SecByteBlock m_oHmacKey{32};
    SecByteBlock m_oAesKey{32};
    QString m_sContentPassword = QStringLiteral("mot-de-passe-du-document");
    SecByteBlock m_oPasswordKey;
    SecByteBlock m_oPasswordSalt{32};
    SecByteBlock m_oPasswordIV{12};
    SecByteBlock m_oPasswordAAD{16};
    SecByteBlock m_oWrappedAesKey;
    SecByteBlock m_oWrappedHmacKey;
    bool m_bContentPasswordOk = false;
    SecByteBlock m_oRsaWrappedAesKey;
    SecByteBlock m_oRsaWrappedHmacKey;
};

// scrypt N 16384, r 8: once per identity and authentication call.
void passwordProof(benchmark::State& a_oState)
{
    const QByteArray oLogin = QByteArray("jean.dupont@example.com").toHex().toUpper();
    for (auto _ : a_oState)
        benchmark::DoNotOptimize(VornKeyCrypto::generatePasswordScrypt(oLogin, "Secret-2020!"));
}
BENCHMARK(passwordProof)->Unit(benchmark::kMillisecond);

// PBKDF2-HMAC-SHA256, 10000 iterations.
void passwordKey(benchmark::State& a_oState)
{
    Session oSession;
    for (auto _ : a_oState)
        benchmark::DoNotOptimize(VornKeyCrypto::of(oSession).derivatePasswordKey());
}
BENCHMARK(passwordKey)->Unit(benchmark::kMillisecond);

// AES-GCM wrapping of the two content keys under the password key.
void wrapContentKeys(benchmark::State& a_oState)
{
    Session oSession;
    VornKeyCrypto::of(oSession).derivatePasswordKey();
    for (auto _ : a_oState)
        benchmark::DoNotOptimize(VornKeyCrypto::of(oSession).encryptContentKeys(oSession.m_oAesKey, oSession.m_oHmacKey));
}
BENCHMARK(wrapContentKeys)->Unit(benchmark::kMicrosecond);

// Fresh salt, IV and AAD, password key, wrapping: once per sending.
void protectContentByPassword(benchmark::State& a_oState)
{
    Session oSession;
    for (auto _ : a_oState)
        benchmark::DoNotOptimize(
            VornKeyCrypto::of(oSession).protectContentByPassword(oSession.m_oAesKey, oSession.m_oHmacKey));
}
BENCHMARK(protectContentByPassword)->Unit(benchmark::kMillisecond);

// The eight content-password strings; the scrypt cost follows the service version.
void contentPasswordStrings(benchmark::State& a_oState)
{
    Session oSession;
    oSession.m_sServerVersion = a_oState.range(0) ? QStringLiteral("2.2.1") : QStringLiteral("2.2.0");
    for (auto _ : a_oState) {
        QStringList lStrings;
        benchmark::DoNotOptimize(VornKeyCrypto::of(oSession).cryptPassword(lStrings));
    }
}
BENCHMARK(contentPasswordStrings)->Arg(0)->Arg(1)->ArgName("cost16384")->Unit(benchmark::kMillisecond);

// Two RSA-2048 OAEP decryptions: opening a stored document's keys.
void storedDocumentKeys(benchmark::State& a_oState)
{
    Session oSession;
    CryptoPP::AutoSeededRandomPool oRng;
    oSession.m_oUserKey.Initialize(oRng, 2048);
    CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA256>>::Encryptor oEncryptor{CryptoPP::RSA::PublicKey(oSession.m_oUserKey)};
    for (SecByteBlock* pOut : {&oSession.m_oRsaWrappedAesKey, &oSession.m_oRsaWrappedHmacKey}) {
        pOut->resize(oEncryptor.CiphertextLength(32));
        oEncryptor.Encrypt(oRng, oSession.m_oAesKey, 32, *pOut);
    }
    for (auto _ : a_oState)
        benchmark::DoNotOptimize(VornKeyCrypto::of(oSession).uncryptContentKey());
}
BENCHMARK(storedDocumentKeys)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
