#include "vornworkfiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kestrane {
namespace VornWorkFiles {

namespace {

constexpr int kSlots = 32;
constexpr int kPathBytes = 4096;

enum SlotState : int { Free = 0, Writing = 1, Ready = 2 };
enum SlotKind : int { File = 0, Folder = 1, SweptFolder = 2 };

// Written by the interface and pool threads, read by the signal handler: a
// slot's bytes are complete before its state says Ready.
struct Slot
{
    std::atomic<int> state{Free};
    int kind = File;
    // A swept folder: its descriptor and that of the folder that holds it,
    // where path is its name.
    int folder = -1;
    int parent = -1;
    char path[kPathBytes];
};

Slot g_aSlots[kSlots];

// As the kernel hands out folder entries.
struct DirEntry64
{
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// Removes the files of the folder a_nFolder, then the folder, a_pName in
// a_nParent. Only system calls: the listing is read straight from the
// kernel, as no library call that lists a folder may run in a signal
// handler. Entries removed while the listing is read may hide others, so it
// is read again until a pass removes nothing. The folder's descriptor is its
// owner's, read here from its start as the process ends.
void sweep(int a_nFolder, int a_nParent, const char* a_pName)
{
    alignas(DirEntry64) char aBuffer[4096];
    for (int nPass = 0; nPass < 8; ++nPass) {
        bool bRemoved = false;
        ::lseek(a_nFolder, 0, SEEK_SET);
        long nRead;
        while ((nRead = ::syscall(SYS_getdents64, a_nFolder, aBuffer, sizeof aBuffer)) > 0) {
            for (long nAt = 0; nAt < nRead;) {
                const auto* pEntry = reinterpret_cast<const DirEntry64*>(aBuffer + nAt);
                nAt += pEntry->length;
                const char* pName = pEntry->name;
                if (std::strcmp(pName, ".") == 0 || std::strcmp(pName, "..") == 0)
                    continue;
                if (::unlinkat(a_nFolder, pName, 0) == 0)
                    bRemoved = true;
            }
        }
        if (!bRemoved)
            break;
    }
    ::unlinkat(a_nParent, a_pName, AT_REMOVEDIR);
}

void addSlot(const QByteArray& a_oPath, int a_nKind, int a_nFolder = -1, int a_nParent = -1)
{
    if (a_oPath.isEmpty() || a_oPath.size() >= kPathBytes)
        return;
    for (Slot& rSlot : g_aSlots) {
        int nFree = Free;
        if (!rSlot.state.compare_exchange_strong(nFree, Writing))
            continue;
        std::memcpy(rSlot.path, a_oPath.constData(), size_t(a_oPath.size()) + 1);
        rSlot.kind = a_nKind;
        rSlot.folder = a_nFolder;
        rSlot.parent = a_nParent;
        rSlot.state.store(Ready);
        return;
    }
}

// Frees the slots that a_fMatches picks.
template <typename Matches>
void freeSlots(Matches a_fMatches)
{
    for (Slot& rSlot : g_aSlots) {
        int nReady = Ready;
        if (!rSlot.state.compare_exchange_strong(nReady, Writing))
            continue;
        rSlot.state.store(a_fMatches(rSlot) ? Free : Ready);
    }
}

void endBySignal(int a_nSignal)
{
    removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

// Opens a_sPath level by level from the root (VornSafeFolder::openPath); the
// program's own levels start below the data home. Returns the descriptor of
// the folder itself, or -1.
int openCheckedFolder(const QString& a_sPath, bool a_bCreate, VornSafeFolder::Finding* a_pRefused)
{
    const QString sPath = QDir::cleanPath(QDir(a_sPath).absolutePath());
    const QStringList lNames = sPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString sDataHome =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const int nOwnFrom = sPath.startsWith(sDataHome + QLatin1Char('/'))
                             ? sDataHome.split(QLatin1Char('/'), Qt::SkipEmptyParts).size()
                             : qMax(0, lNames.size() - 2);
    VornSafeFolder::Finding oRefused;
    const int nFolder = VornSafeFolder::openPath(lNames, nOwnFrom, a_bCreate, oRefused);
    if (nFolder < 0 && a_pRefused)
        *a_pRefused = oRefused;
    return nFolder;
}

bool checkPrivateFolder(const QString& a_sPath, bool a_bCreate, VornSafeFolder::Finding* a_pRefused)
{
    const int nFd = openCheckedFolder(a_sPath, a_bCreate, a_pRefused);
    if (nFd < 0)
        return false;
    ::close(nFd);
    return true;
}

} // namespace

void add(const QString& a_sPath, bool a_bFolder)
{
    addSlot(QFile::encodeName(a_sPath), a_bFolder ? Folder : File);
}

void addSwept(int a_nParent, const QByteArray& a_oName, int a_nFolder)
{
    addSlot(a_oName, SweptFolder, a_nFolder, a_nParent);
}

void forget(const QString& a_sPath)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    freeSlots([&oPath](const Slot& a_rSlot) {
        return a_rSlot.kind != SweptFolder && std::strcmp(a_rSlot.path, oPath.constData()) == 0;
    });
}

void forgetSwept(int a_nFolder)
{
    freeSlots([a_nFolder](const Slot& a_rSlot) { return a_rSlot.kind == SweptFolder && a_rSlot.folder == a_nFolder; });
}

void removeAll()
{
    // Only async-signal-safe calls.
    for (const bool bFolders : {false, true}) {
        for (Slot& rSlot : g_aSlots) {
            if (rSlot.state.load() != Ready || (rSlot.kind != File) != bFolders)
                continue;
            if (rSlot.kind == SweptFolder)
                sweep(rSlot.folder, rSlot.parent, rSlot.path);
            else if (bFolders)
                ::rmdir(rSlot.path);
            else
                ::unlink(rSlot.path);
        }
    }
}

void removeOnTermination()
{
    struct sigaction oAction;
    std::memset(&oAction, 0, sizeof oAction);
    oAction.sa_handler = endBySignal;
    sigemptyset(&oAction.sa_mask);
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(nSignal, &oAction, nullptr);
}

bool makePrivateFolder(const QString& a_sPath, VornSafeFolder::Finding* a_pRefused)
{
    return checkPrivateFolder(a_sPath, true, a_pRefused);
}

bool isPrivateFolder(const QString& a_sPath)
{
    return checkPrivateFolder(a_sPath, false, nullptr);
}

int openPrivateFolder(const QString& a_sPath, VornSafeFolder::Finding* a_pRefused)
{
    return openCheckedFolder(a_sPath, true, a_pRefused);
}

int openExistingPrivateFolder(const QString& a_sPath)
{
    return openCheckedFolder(a_sPath, false, nullptr);
}

QString dataFolder(const QString& a_sName)
{
    const QStringList lLocations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    return (lLocations.isEmpty() ? QDir::homePath() : lLocations.first()) + QLatin1Char('/') + a_sName;
}

QStringList namesIn(int a_nFolder)
{
    QStringList lNames;
    if (a_nFolder < 0)
        return lNames;
    const int nList = ::openat(a_nFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* pFolder = nList >= 0 ? ::fdopendir(nList) : nullptr;
    if (!pFolder) {
        if (nList >= 0)
            ::close(nList);
        return lNames;
    }
    while (const struct dirent* pEntry = ::readdir(pFolder)) {
        if (std::strcmp(pEntry->d_name, ".") != 0 && std::strcmp(pEntry->d_name, "..") != 0)
            lNames << QFile::decodeName(pEntry->d_name);
    }
    ::closedir(pFolder);
    return lNames;
}

QString pathThrough(int a_nFolder)
{
    // The process's own entry whatever its number: in a PID namespace that
    // shares the outer /proc, /proc/<getpid()> would name another process.
    // Every thread of the process shares these descriptors.
    return QStringLiteral("/proc/self/fd/%1").arg(a_nFolder);
}

int createFile(const QString& a_sPath)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    if (::unlink(oPath.constData()) != 0 && errno != ENOENT)
        return -1;
    return ::open(oPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

} // namespace VornWorkFiles
} // namespace kestrane
