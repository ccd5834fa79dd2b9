// The public half of the key that signed the seeds (make_seeds.py), for the
// targets whose answers go through the service's signature check.
#pragma once

#include <QFile>

#include <cryptopp/queue.h>
#include <cryptopp/rsa.h>

inline const CryptoPP::RSAFunction& fuzzServiceKey()
{
    static const CryptoPP::RSAFunction s_oKey = [] {
        QFile oFile(QStringLiteral(VORN_FUZZ_SERVICE_KEY));
        oFile.open(QIODevice::ReadOnly);
        const QByteArray oDer = QByteArray::fromBase64(oFile.readAll().trimmed());
        CryptoPP::ByteQueue oQueue;
        oQueue.Put(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()), oDer.size());
        CryptoPP::RSAFunction oKey;
        oKey.BERDecode(oQueue);
        return oKey;
    }();
    return s_oKey;
}
