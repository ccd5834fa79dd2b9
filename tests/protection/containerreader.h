#pragma once

// Reads what the converter writes, written from the container and index
// formats alone: little-endian 32-bit integers, texts after their byte length,
// each encrypted part being 16 bytes of additional data, the AES-256-GCM
// ciphertext and a 16-byte tag.

#include "protection/vornprintercontroller.h"

#include "common/testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QVector>
#include <QtEndian>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

namespace vorntest {

inline QByteArray le32(qint32 a_nValue)
{
    QByteArray oBytes(4, '\0');
    qToLittleEndian(a_nValue, oBytes.data());
    return oBytes;
}

inline QByteArray lenText(const QByteArray& a_oUtf8)
{
    return le32(a_oUtf8.size()) + a_oUtf8;
}

inline QByteArray toBytes(const CryptoPP::SecByteBlock& a_oBlock)
{
    return QByteArray(reinterpret_cast<const char*>(a_oBlock.data()), static_cast<int>(a_oBlock.size()));
}

// The plain bytes of one encrypted part; false when it does not authenticate.
inline bool decryptPart(const QByteArray& a_oPart, const QByteArray& a_oKey, const QByteArray& a_oIV,
                        QByteArray& a_oPlain)
{
    if (a_oPart.size() < 32)
        return false;
    try {
        CryptoPP::GCM<CryptoPP::AES>::Decryption oCipher;
        oCipher.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(a_oKey.constData()), a_oKey.size(),
                             reinterpret_cast<const CryptoPP::byte*>(a_oIV.constData()), a_oIV.size());
        std::string sPlain;
        CryptoPP::AuthenticatedDecryptionFilter oFilter(
            oCipher, new CryptoPP::StringSink(sPlain),
            CryptoPP::AuthenticatedDecryptionFilter::MAC_AT_END | CryptoPP::AuthenticatedDecryptionFilter::THROW_EXCEPTION,
            16);
        oFilter.ChannelPut(CryptoPP::AAD_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(a_oPart.constData()), 16);
        oFilter.ChannelMessageEnd(CryptoPP::AAD_CHANNEL);
        oFilter.ChannelPut(CryptoPP::DEFAULT_CHANNEL, reinterpret_cast<const CryptoPP::byte*>(a_oPart.constData()) + 16,
                           static_cast<size_t>(a_oPart.size() - 16));
        oFilter.ChannelMessageEnd(CryptoPP::DEFAULT_CHANNEL);
        a_oPlain = QByteArray(sPlain.data(), static_cast<int>(sPlain.size()));
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

inline QByteArray hmacSha256Base64(const QByteArray& a_oKey, const QByteArray& a_oData)
{
    CryptoPP::HMAC<CryptoPP::SHA256> oHmac(reinterpret_cast<const CryptoPP::byte*>(a_oKey.constData()), a_oKey.size());
    oHmac.Update(reinterpret_cast<const CryptoPP::byte*>(a_oData.constData()), a_oData.size());
    QByteArray oDigest(32, '\0');
    oHmac.Final(reinterpret_cast<CryptoPP::byte*>(oDigest.data()));
    return oDigest.toBase64();
}

// One file record of a serialised print index (normal form, 32-bit).
struct IndexRecord
{
    int position = 0; // of the name-length field
    QByteArray name;
    quint32 size = 0;
    quint32 offset = 0;
    QByteArray iv;
};

// Reads a flat print index: prefix, the root folder ".", its file records.
// False when the bytes are not exactly that.
inline bool readPrintIndex(const QByteArray& a_oIndex, QVector<IndexRecord>& a_lRecords)
{
    int nAt = 0;
    auto need = [&](int a_nBytes) { return nAt + a_nBytes <= a_oIndex.size(); };
    auto u8 = [&] { return static_cast<unsigned char>(a_oIndex.at(nAt++)); };
    auto u32 = [&] {
        const quint32 nValue = qFromLittleEndian<quint32>(a_oIndex.constData() + nAt);
        nAt += 4;
        return nValue;
    };
    if (!need(6 + 10) || u8() != 0xFF || u32() != 2 || u8() != 0)
        return false;
    if (u8() != 1 || u32() != 1 || a_oIndex.at(nAt++) != '.')
        return false;
    const quint32 nChildren = u32();
    for (quint32 n = 0; n < nChildren; ++n) {
        IndexRecord oRecord;
        if (!need(5) || u8() != 0)
            return false;
        oRecord.position = nAt;
        const quint32 nName = u32();
        if (!need(static_cast<int>(nName) + 8 + 12))
            return false;
        oRecord.name = a_oIndex.mid(nAt, static_cast<int>(nName));
        nAt += static_cast<int>(nName);
        oRecord.size = u32();
        oRecord.offset = u32();
        oRecord.iv = a_oIndex.mid(nAt, 12);
        nAt += 12;
        a_lRecords.append(oRecord);
    }
    return nAt == a_oIndex.size();
}

// A claimed print job in a spool folder of its own, and the controller of it.
struct PrintJob
{
    QTemporaryDir folder;
    QString name;

    explicit PrintJob(const QString& a_sName = QStringLiteral("job1"), const QByteArray& a_oPostScript = "%!PS\n")
        : name(a_sName)
    {
        QByteArray oInfo(1, 'x');
        oInfo += lenText("Rapport annuel");
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        writeFile(path(".info"), oInfo);
        writeFile(path(".ps"), a_oPostScript);
    }
    QString path(const char* a_sSuffix) const { return folder.path() + '/' + name + QLatin1String(a_sSuffix); }
};

} // namespace vorntest
