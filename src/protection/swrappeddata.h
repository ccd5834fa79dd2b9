#pragma once

#include <QString>

#include <cryptopp/secblock.h>

namespace kestrane {

// One encrypted option blob of a container: the whole encrypted part (its
// additional data, ciphertext and tag), the blob's name in the index and the
// IV it was encrypted with.
struct sWrappedData
{
    CryptoPP::SecByteBlock data;
    QString name;
    CryptoPP::SecByteBlock iv;
};

} // namespace kestrane
