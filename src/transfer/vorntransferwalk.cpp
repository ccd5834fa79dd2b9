#include "vorntransferwalk.h"

#include "vorntransferentry.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {

using VornTransferSource::PlacePtr;

namespace {

std::function<void(const QString&)>& lookupHook()
{
    static std::function<void(const QString&)> s_fHook;
    return s_fHook;
}

bool isUtf8(const QByteArray& a_oName)
{
    static QTextCodec* const s_pUtf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState oState;
    s_pUtf8->toUnicode(a_oName.constData(), a_oName.size(), &oState);
    return oState.invalidChars == 0 && oState.remainingChars == 0;
}

QPair<quint64, quint64> identityOf(const struct stat& a_oInfo)
{
    return qMakePair(quint64(a_oInfo.st_dev), quint64(a_oInfo.st_ino));
}

} // namespace

// One folder level of the walk: its listing and how far it is read.
struct VornTransferWalk::Frame {
    VornTransferEntry* pFolder = nullptr;
    int nFd = -1; // opened for listing
    PlacePtr pPlace;
    std::vector<std::pair<QString, QByteArray>> lNames;
    size_t nNext = 0;
    int nDepth = 0;
    int nBytes = 0; // length of the folder's path in the transfer
    qint64 nSize = 0;
};

void VornTransferWalk::setLookupHook(std::function<void(const QString&)> a_fHook)
{
    lookupHook() = std::move(a_fHook);
}

VornTransferWalk::VornTransferWalk(FileLimit a_fFileLimit) : m_fFileLimit(std::move(a_fFileLimit)) {}

bool VornTransferWalk::leftOutAny() const
{
    return !m_lSkipped.isEmpty() || !m_lSpecial.isEmpty() || !m_lUnlisted.isEmpty() || !m_lUnreadable.isEmpty() ||
           !m_lBadNames.isEmpty() || !m_lTooDeep.isEmpty();
}

bool VornTransferWalk::isCancelled()
{
    if (m_pCancel && m_pCancel->load())
        m_bCancelled = true;
    return m_bCancelled;
}

qint64 VornTransferWalk::run(const QStringList& a_lPaths, bool& a_rbTooLarge, QList<VornTransferEntry*>& a_rlEntries)
{
    qint64 nTotal = 0;
    for (const QString& sPath : a_lPaths) {
        if (isCancelled())
            return -1;
        m_nSeen.fetch_add(1, std::memory_order_relaxed);
        // A path the user chose: a link there is what he meant.
        const int nFd = ::open(QFile::encodeName(sPath).constData(), O_PATH | O_CLOEXEC);
        if (nFd < 0)
            return -1;
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = sPath;
        pEntry->m_sDisplayName = VornTransferEntry::nameOf(sPath);
        bool bFolder = false;
        bool bKnown = false;
        bool bReadable = true;
        qint64 nSize = 0;
        // Identified through the descriptor just opened, not by the name again.
        const QString sSelf = QStringLiteral("/proc/self/fd/%1").arg(nFd);
        if (!VornTransferSource::identify(QFile::exists(sSelf) ? sSelf : sPath, pEntry->m_pPlace, bFolder, bKnown,
                                          nSize, &bReadable) ||
            !bKnown) {
            // Nothing can be read from a FIFO or a device without waiting on
            // someone else, or ever coming to an end.
            ::close(nFd);
            delete pEntry;
            m_lSpecial.append(sPath);
            continue;
        }
        if (!bFolder) {
            ::close(nFd);
            if (!bReadable) {
                delete pEntry;
                m_lUnreadable.append(sPath);
                continue;
            }
            pEntry->m_nSize = nSize;
            ++m_nFileCount;
            if (nSize > m_fFileLimit(nSize))
                a_rbTooLarge = true;
            a_rlEntries.append(pEntry);
            nTotal += nSize;
            continue;
        }
        pEntry->m_bFolder = true;
        m_bHasFolder = true;
        a_rlEntries.append(pEntry);
        const qint64 nFolder = walkFolder(pEntry, nFd, a_rbTooLarge);
        ::close(nFd);
        if (nFolder < 0)
            return -1;
        nTotal += nFolder;
    }
    return nTotal;
}

bool VornTransferWalk::listNames(int a_nFd, const QString& a_sPath,
                                 std::vector<std::pair<QString, QByteArray>>& a_rlNames)
{
    const int nOwn = ::fcntl(a_nFd, F_DUPFD_CLOEXEC, 0);
    DIR* pDir = nOwn < 0 ? nullptr : ::fdopendir(nOwn);
    if (!pDir) {
        if (nOwn >= 0)
            ::close(nOwn);
        return false;
    }
    bool bOk = true;
    for (;;) {
        errno = 0;
        const struct dirent* pItem = ::readdir(pDir);
        if (!pItem) {
            bOk = errno == 0;
            break;
        }
        const QByteArray oName(pItem->d_name);
        // Hidden entries, and the folder and its parent.
        if (oName.startsWith('.'))
            continue;
        if (!isUtf8(oName)) {
            m_lBadNames.append(a_sPath + QLatin1Char('/') + QString::fromUtf8(oName));
            continue;
        }
        a_rlNames.emplace_back(QString::fromUtf8(oName), oName);
    }
    ::closedir(pDir);
    std::sort(a_rlNames.begin(), a_rlNames.end(), [](const auto& a_oLeft, const auto& a_oRight) {
        const int nOrder = QString::compare(a_oLeft.first, a_oRight.first, Qt::CaseInsensitive);
        return nOrder != 0 ? nOrder < 0 : a_oLeft.first < a_oRight.first;
    });
    return bOk;
}

int VornTransferWalk::resolveLink(const Frame& a_oFolder, const QByteArray& a_oName, PlacePtr& a_rpPlace)
{
    // Where the link leads from the folder it is in (its descriptor), every
    // link on the way followed; then reached again from the chosen folder's
    // descriptor without following any, so that what is found is inside.
    static const bool s_bProc = ::access("/proc/self/fd", F_OK) == 0;
    // Without /proc the link's path is read again; what it leads to is
    // still reached from the chosen folder without following any link.
    const QByteArray oLink = s_bProc ? "/proc/self/fd/" + QByteArray::number(a_oFolder.nFd) + '/' + a_oName
                                     : QFile::encodeName(a_oFolder.pFolder->m_sPath) + '/' + a_oName;
    char* pReal = ::realpath(oLink.constData(), nullptr);
    if (!pReal)
        return errno == ENOENT ? -1 : -2; // a link to nothing, or a loop of links

    const QByteArray oReal(pReal);
    ::free(pReal);
    const QByteArray oRoot = m_pRoot->name.endsWith('/') ? m_pRoot->name : m_pRoot->name + '/';
    if (!oReal.startsWith(oRoot) || oReal.size() == oRoot.size())
        return -2; // outside, or the chosen folder itself
    const QList<QByteArray> lParts = oReal.mid(oRoot.size()).split('/');
    std::vector<QByteArray> lNames(lParts.begin(), lParts.end());
    const int nFd = VornTransferSource::openBelow(m_nRootFd, lNames, O_PATH);
    if (nFd < 0)
        return errno == ENOENT ? -1 : -2;
    PlacePtr pPlace = m_pRoot;
    for (const QByteArray& oPart : lNames)
        pPlace = VornTransferSource::childPlace(pPlace, oPart, 0, 0);
    a_rpPlace = pPlace;
    return nFd;
}

qint64 VornTransferWalk::walkFolder(VornTransferEntry* a_pTop, int a_nFd, bool& a_rbTooLarge)
{
    m_pRoot = a_pTop->m_pPlace;
    m_oVisited = {qMakePair(m_pRoot->device, m_pRoot->inode)};
    std::vector<Frame> lStack;
    {
        Frame oTop;
        oTop.pFolder = a_pTop;
        oTop.pPlace = m_pRoot;
        oTop.nBytes = a_pTop->m_sDisplayName.toUtf8().size();
        oTop.nFd = ::openat(a_nFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (oTop.nFd < 0 || !listNames(oTop.nFd, a_pTop->m_sPath, oTop.lNames)) {
            // Sent as an empty folder, and named.
            if (oTop.nFd >= 0)
                ::close(oTop.nFd);
            m_lUnlisted.append(a_pTop->m_sPath);
            return 0;
        }
        lStack.push_back(std::move(oTop));
    }
    m_nRootFd = lStack.front().nFd;
    qint64 nTotal = 0;
    const auto& fHook = lookupHook();
    while (!lStack.empty()) {
        if (isCancelled()) {
            for (const Frame& oFrame : lStack)
                ::close(oFrame.nFd);
            m_nRootFd = -1;
            return -1;
        }
        Frame& oFrame = lStack.back();
        if (oFrame.nNext == oFrame.lNames.size()) {
            oFrame.pFolder->m_nSize = oFrame.nSize;
            const qint64 nSize = oFrame.nSize;
            ::close(oFrame.nFd);
            lStack.pop_back();
            if (lStack.empty())
                nTotal = nSize;
            else
                lStack.back().nSize += nSize;
            continue;
        }
        const auto& oName = oFrame.lNames[oFrame.nNext++];
        m_nSeen.fetch_add(1, std::memory_order_relaxed);
        const QString sPath = oFrame.pFolder->m_sPath + QLatin1Char('/') + oName.first;

        // The one look-up of this name: what it finds is what the entry is.
        int nFd = ::openat(oFrame.nFd, oName.second.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (nFd < 0)
            continue; // gone since the listing
        struct stat oInfo;
        if (::fstat(nFd, &oInfo) != 0) {
            ::close(nFd);
            continue;
        }
        if (fHook)
            fHook(sPath);
        PlacePtr pPlace;
        if (S_ISLNK(oInfo.st_mode)) {
            ::close(nFd);
            nFd = resolveLink(oFrame, oName.second, pPlace);
            if (nFd == -1)
                continue; // a link to nothing is not an entry
            if (nFd < 0 || ::fstat(nFd, &oInfo) != 0 || S_ISLNK(oInfo.st_mode) ||
                (S_ISDIR(oInfo.st_mode) && m_oVisited.contains(identityOf(oInfo)))) {
                if (nFd >= 0)
                    ::close(nFd);
                m_lSkipped.append(sPath);
                continue;
            }
        }
        const bool bFolder = S_ISDIR(oInfo.st_mode);
        if (!bFolder && !S_ISREG(oInfo.st_mode)) {
            ::close(nFd);
            m_lSpecial.append(sPath);
            continue;
        }
        // What the file is now is what the build will insist on.
        const qint64 nFileSize = bFolder ? -1 : qint64(oInfo.st_size);
        const qint64 nModified = bFolder ? 0 : VornTransferSource::modifiedOf(oInfo);
        if (pPlace)
            pPlace = VornTransferSource::childPlace(pPlace->parent, pPlace->name, quint64(oInfo.st_dev),
                                                    quint64(oInfo.st_ino), nFileSize, nModified);
        else
            pPlace = VornTransferSource::childPlace(oFrame.pPlace, oName.second, quint64(oInfo.st_dev),
                                                    quint64(oInfo.st_ino), nFileSize, nModified);
        const int nDepth = oFrame.nDepth + 1;
        const int nBytes = oFrame.nBytes + 1 + oName.second.size();
        if (nDepth > kMaxDepth || nBytes > kMaxPathBytes) {
            ::close(nFd);
            m_lTooDeep.append(sPath);
            continue;
        }
        if (!bFolder && !VornTransferSource::canRead(nFd)) {
            // Left out and named, as a folder that cannot be listed is sent
            // empty and named: the rest of the transfer goes.
            ::close(nFd);
            m_lUnreadable.append(sPath);
            continue;
        }
        auto* pEntry = new VornTransferEntry;
        pEntry->m_sPath = sPath;
        pEntry->m_sDisplayName = oName.first;
        pEntry->m_pPlace = pPlace;
        if (!bFolder) {
            ::close(nFd);
            pEntry->m_nSize = qint64(oInfo.st_size);
            ++m_nFileCount;
            if (pEntry->m_nSize > m_fFileLimit(pEntry->m_nSize))
                a_rbTooLarge = true;
            oFrame.nSize += pEntry->m_nSize;
            oFrame.pFolder->m_lChildren.append(pEntry);
            continue;
        }
        // Listed through the descriptor of the look-up: the same folder.
        Frame oChild;
        oChild.nFd = ::openat(nFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(nFd);
        pEntry->m_bFolder = true;
        m_bHasFolder = true;
        m_oVisited.insert(identityOf(oInfo));
        oFrame.pFolder->m_lChildren.append(pEntry);
        if (oChild.nFd < 0 || !listNames(oChild.nFd, sPath, oChild.lNames)) {
            // Sent as an empty folder, and named.
            if (oChild.nFd >= 0)
                ::close(oChild.nFd);
            m_lUnlisted.append(sPath);
            continue;
        }
        oChild.pFolder = pEntry;
        oChild.pPlace = pPlace;
        oChild.nDepth = nDepth;
        oChild.nBytes = nBytes;
        lStack.push_back(std::move(oChild)); // oFrame is not used past this point
    }
    m_nRootFd = -1;
    return nTotal;
}

} // namespace kestrane
