/*
 * Serialises a tree of index nodes into a secure byte block that keeps growing. SecByteBlockSink
 * appends each Put to the block it refers to, and small helpers write single bytes and 32-bit or
 * 64-bit little-endian integers. generateIndexData writes the prefix once, walks the top-level
 * siblings and recurses into folders, while writeFileRecord writes each file record and notes
 * where it sits. Each node owns its name, its children and the siblings after it, and the sibling
 * chains are freed in a loop.
 */
#include "s_index.h"

#include <QtEndian>

#include <cstring>

namespace kestrane {

namespace {

void putU8(SecByteBlockSink& a_oSink, unsigned char a_nValue)
{
    a_oSink.Put(&a_nValue, 1);
}

void putU32(SecByteBlockSink& a_oSink, quint32 a_nValue)
{
    unsigned char aBytes[4];
    qToLittleEndian(a_nValue, aBytes);
    a_oSink.Put(aBytes, sizeof aBytes);
}

void putI64(SecByteBlockSink& a_oSink, qint64 a_nValue)
{
    unsigned char aBytes[8];
    qToLittleEndian(a_nValue, aBytes);
    a_oSink.Put(aBytes, sizeof aBytes);
}

} // namespace

// Grow keeps the bytes already there and enlarges the block, so each call appends. Returning 0
// reports that no input is left unprocessed. The message-end and blocking arguments are ignored.
size_t SecByteBlockSink::Put2(const CryptoPP::byte* a_pInput, size_t a_nLength, int, bool)
{
    if (a_nLength > 0) {
        const size_t nOld = m_oBlock.size();
        m_oBlock.Grow(nOld + a_nLength);
        std::memcpy(m_oBlock.data() + nOld, a_pInput, a_nLength);
    }
    return 0;
}

s_index::s_index(unsigned char a_nType, const QString& a_sName) : type(a_nType)
{
    setName(a_sName);
}

s_index::~s_index()
{
    // The siblings are released one after the other rather than through a
    // chain of destructors, so a long folder cannot exhaust the stack.
    s_index* pSibling = next;
    next = nullptr;
    while (pSibling) {
        s_index* pFollowing = pSibling->next;
        // Each sibling's link is cut before it is deleted, so its destructor frees only its own
        // children and name, not the rest of the chain.
        pSibling->next = nullptr;
        delete pSibling;
        pSibling = pFollowing;
    }
    // Children are still freed by recursion, one level of depth at a time.
    delete firstChild;
    delete[] name;
}

void s_index::setName(const QString& a_sName)
{
    const QByteArray oUtf8 = a_sName.toUtf8();
    delete[] name;
    nameLength = static_cast<unsigned int>(oUtf8.size());
    // The extra byte copies the terminating zero that constData provides, so name is also a C
    // string; nameLength leaves it out. Example: "é" gives nameLength 2 and a 3-byte buffer.
    name = new char[oUtf8.size() + 1];
    std::memcpy(name, oUtf8.constData(), static_cast<size_t>(oUtf8.size()) + 1);
}

void s_index::generateIndexData(SecByteBlockSink& a_oSink, bool a_bWide,
                                std::map<unsigned int, std::string>& a_oPositions, const s_index* a_pNode,
                                bool a_bCompact) const
{
    const bool bTopLevel = a_pNode == nullptr;
    if (bTopLevel) {
        putU8(a_oSink, 0xFF);
        putU32(a_oSink, INDEX_VERSION);
        putU8(a_oSink, a_bWide ? 1 : 0);
        a_pNode = this;
    }

    // At the top level the loop follows next. For a folder reached by recursion it runs once,
    // because that folder's siblings are written by the caller's child loop.
    for (const s_index* pNode = a_pNode; pNode; pNode = bTopLevel ? pNode->next : nullptr) {
        if (pNode->type != TYPE_FOLDER) {
            writeFileRecord(a_oSink, a_bWide, a_oPositions, *pNode, a_bCompact);
            continue;
        }
        putU8(a_oSink, pNode->type);
        putU32(a_oSink, pNode->nameLength);
        a_oSink.Put(reinterpret_cast<const CryptoPP::byte*>(pNode->name), pNode->nameLength);
        putU32(a_oSink, pNode->childCount);
        for (const s_index* pChild = pNode->firstChild; pChild; pChild = pChild->next) {
            // Sub-folders recurse with compact false, so every file below the top level gets the
            // full record.
            if (pChild->type == TYPE_FOLDER)
                generateIndexData(a_oSink, a_bWide, a_oPositions, pChild, false);
            else
                writeFileRecord(a_oSink, a_bWide, a_oPositions, *pChild, a_bCompact);
        }
    }
}

void s_index::writeFileRecord(SecByteBlockSink& a_oSink, bool a_bWide,
                              std::map<unsigned int, std::string>& a_oPositions, const s_index& a_oFile,
                              bool a_bCompact) const
{
    putU8(a_oSink, a_oFile.type);
    // The key is the sink's size just after the type byte, which is the offset of the name-length
    // field. Example: on an empty block, the first top-level file comes after the 6-byte prefix
    // and is keyed 7.
    a_oPositions[static_cast<unsigned int>(a_oSink.size())] = a_oFile.hash;
    putU32(a_oSink, a_oFile.nameLength);
    a_oSink.Put(reinterpret_cast<const CryptoPP::byte*>(a_oFile.name), a_oFile.nameLength);
    if (a_bWide)
        putI64(a_oSink, a_oFile.wideSize);
    else
        putU32(a_oSink, a_oFile.size);
    // A compact record ends with the size.
    if (a_bCompact)
        return;
    if (a_bWide)
        putI64(a_oSink, a_oFile.wideOffset);
    else
        putU32(a_oSink, a_oFile.offset);
    // The IV is written raw with no length before it, so the reader must know its size in advance.
    a_oSink.Put(a_oFile.iv.data(), a_oFile.iv.size());
}

} // namespace kestrane
