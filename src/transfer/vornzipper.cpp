#include "transfer/vornzipper.h"

#include <QIODevice>

#include <zip.h>

#include <cstdio>
#include <ctime>
#include <cstring>

#include <unistd.h>

namespace kestrane {

namespace {

constexpr int kBlock = 4096;
constexpr int kMemoryLevel = 9;
// Written on a Unix host, format 3.6: Info-ZIP's unzip converts the names
// of archives made on a FAT host from the DOS code page, UTF-8 flag or not,
// and would garble every non-ASCII name.
constexpr uLong kVersionMadeBy = (3 << 8) | 36;
// A plain file readable by all, writable by its owner.
constexpr uLong kFileMode = 0100644;
// Bit 11: the entry name is UTF-8.
constexpr uLong kUtf8Names = 0x800;

// minizip's own stdio functions, but the file is the descriptor handed over
// (kept in the opaque value) instead of a name it would open.
voidpf ZCALLBACK openGiven(voidpf a_pOpaque, const void*, int)
{
    int* pFd = static_cast<int*>(a_pOpaque);
    if (*pFd < 0)
        return nullptr;
    FILE* pFile = ::fdopen(*pFd, "r+b");
    if (pFile)
        *pFd = -1;
    return pFile;
}

} // namespace

VornZipper::~VornZipper()
{
    close();
}

bool VornZipper::createZipFile(int a_nFd)
{
    close();
    m_bGood = true;
    m_bCancelled = false;
    m_nGivenFd = a_nFd;
    zlib_filefunc64_def oFunctions;
    fill_fopen64_filefunc(&oFunctions);
    oFunctions.zopen64_file = openGiven;
    oFunctions.opaque = &m_nGivenFd;
    m_pZip = a_nFd < 0 ? nullptr : zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &oFunctions);
    if (m_nGivenFd >= 0)
        ::close(m_nGivenFd);
    m_nGivenFd = -1;
    if (!m_pZip)
        m_bGood = false;
    return m_pZip != nullptr;
}

bool VornZipper::closeEntry()
{
    if (!m_bEntryOpen)
        return true;
    m_bEntryOpen = false;
    if (zipCloseFileInZip(static_cast<zipFile>(m_pZip)) != ZIP_OK) {
        m_bGood = false;
        return false;
    }
    return true;
}

bool VornZipper::isCancelled()
{
    if (m_pCancel && m_pCancel->load())
        m_bCancelled = true;
    return m_bCancelled;
}

bool VornZipper::addEntry(const std::string& a_rsName)
{
    if (!m_pZip || !closeEntry())
        return false;
    zip_fileinfo oInfo;
    std::memset(&oInfo, 0, sizeof oInfo);
    const std::time_t nNow = std::time(nullptr);
    std::tm oNow;
    localtime_r(&nNow, &oNow);
    oInfo.tmz_date.tm_sec = uInt(oNow.tm_sec);
    oInfo.tmz_date.tm_min = uInt(oNow.tm_min);
    oInfo.tmz_date.tm_hour = uInt(oNow.tm_hour);
    oInfo.tmz_date.tm_mday = uInt(oNow.tm_mday);
    oInfo.tmz_date.tm_mon = uInt(oNow.tm_mon);
    oInfo.tmz_date.tm_year = uInt(oNow.tm_year);
    oInfo.external_fa = kFileMode << 16;
    const int nResult = zipOpenNewFileInZip4_64(static_cast<zipFile>(m_pZip), a_rsName.c_str(), &oInfo, nullptr, 0,
                                                nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, MAX_WBITS,
                                                kMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy,
                                                kUtf8Names, 1);
    m_bEntryOpen = nResult == ZIP_OK;
    if (!m_bEntryOpen)
        m_bGood = false;
    return m_bEntryOpen;
}

VornZipper& VornZipper::operator<<(QIODevice& a_roDevice)
{
    if (!m_bEntryOpen)
        return *this;
    char aBlock[kBlock];
    while (!isCancelled()) {
        const qint64 nRead = a_roDevice.read(aBlock, kBlock);
        if (nRead < 0)
            m_bGood = false;
        if (nRead <= 0)
            break;
        if (zipWriteInFileInZip(static_cast<zipFile>(m_pZip), aBlock, unsigned(nRead)) != ZIP_OK) {
            m_bGood = false;
            break;
        }
    }
    std::memset(aBlock, 0, sizeof aBlock);
    return *this;
}

VornZipper& VornZipper::operator<<(std::istream& a_roStream)
{
    if (!m_bEntryOpen)
        return *this;
    char aBlock[kBlock];
    while (a_roStream.good() && !isCancelled()) {
        a_roStream.read(aBlock, kBlock);
        const std::streamsize nRead = a_roStream.gcount();
        if (nRead <= 0)
            break;
        if (zipWriteInFileInZip(static_cast<zipFile>(m_pZip), aBlock, unsigned(nRead)) != ZIP_OK) {
            m_bGood = false;
            break;
        }
    }
    // The end of the file sets eof (and fail); a failed read sets bad.
    if (a_roStream.bad())
        m_bGood = false;
    std::memset(aBlock, 0, sizeof aBlock);
    return *this;
}

bool VornZipper::close()
{
    if (!m_pZip)
        return m_bGood;
    closeEntry();
    if (zipClose(static_cast<zipFile>(m_pZip), nullptr) != ZIP_OK)
        m_bGood = false;
    m_pZip = nullptr;
    return m_bGood;
}

} // namespace kestrane
