#pragma once

#include <QString>

#include <cryptopp/secblock.h>
#include <cryptopp/simple.h>

#include <map>
#include <memory>
#include <string>

namespace kestrane {

namespace VornTransferSource {
struct Place;
}

// A sink that appends what it receives to a byte block that wipes itself.
class SecByteBlockSink : public CryptoPP::Bufferless<CryptoPP::Sink>
{
public:
    explicit SecByteBlockSink(CryptoPP::SecByteBlock& a_oBlock) : m_oBlock(a_oBlock) {}

    size_t Put2(const CryptoPP::byte* a_pInput, size_t a_nLength, int a_nMessageEnd, bool a_bBlocking) override;

    size_t size() const { return m_oBlock.size(); }

private:
    CryptoPP::SecByteBlock& m_oBlock;
};

// One node of the index of a container: what a reader needs to find and
// decrypt one encrypted part (its name, where it starts, its length, its IV),
// or a folder of such nodes. The index travels beside the container, never in
// it.
//
// A node owns its name, its first child and its next sibling: destroying a
// node destroys its whole sub-tree and the siblings after it.
//
// Serialised form (little-endian; u8/u32 unsigned):
//   prefix       u8 0xFF, u32 2 (index version), u8 wide flag
//   folder       u8 1, u32 name length, name, u32 child count, its children
//   file         u8 0, u32 name length, name, then
//                  normal:  size, offset (u32 each; 64 bits each when wide), IV (12)
//                  compact: size only (u32; 64 bits when wide)
// Only the file records written by the top-level call take the compact form;
// files inside sub-folders are always written in the normal form.
struct s_index
{
    static constexpr unsigned char TYPE_FILE = 0;
    static constexpr unsigned char TYPE_FOLDER = 1;
    static constexpr unsigned int INDEX_VERSION = 2;

    s_index() = default;
    s_index(unsigned char a_nType, const QString& a_sName);
    ~s_index();
    s_index(const s_index&) = delete;
    s_index& operator=(const s_index&) = delete;

    void setName(const QString& a_sName);

    // Appends the serialised index to the sink. Called with a_pNode null on the
    // root: writes the prefix, then this node and its following siblings. For
    // every file record it maps the position of the record's name-length field
    // (counted from the first byte of the sink) to the node's hash text.
    void generateIndexData(SecByteBlockSink& a_oSink, bool a_bWide, std::map<unsigned int, std::string>& a_oPositions,
                           const s_index* a_pNode, bool a_bCompact) const;

    unsigned char type = TYPE_FILE;
    unsigned int nameLength = 0;
    char* name = nullptr;
    unsigned int offset = 0;
    unsigned int size = 0;
    qint64 wideOffset = 0;
    qint64 wideSize = 0;
    unsigned int childCount = 0;
    s_index* firstChild = nullptr;
    s_index* next = nullptr;
    // The file the record is made of: the path shown to the user, and the
    // place (root, names, device and inode) where it must still be found
    // when it is read.
    QString sourcePath;
    std::shared_ptr<const VornTransferSource::Place> source;
    std::string hash;
    CryptoPP::SecByteBlock iv;

private:
    void writeFileRecord(SecByteBlockSink& a_oSink, bool a_bWide, std::map<unsigned int, std::string>& a_oPositions,
                         const s_index& a_oFile, bool a_bCompact) const;
};

} // namespace kestrane
