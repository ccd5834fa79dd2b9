/*
 * Keeps a fixed table of paths to delete when a signal ends the process: add() and forget() change
 * it from ordinary threads, and removeAll() reads it inside a handler. A slot goes Free, then
 * Writing, then Ready by compare-exchange, so one thread writes it at a time and the handler
 * touches only complete entries. The handler that removeOnTermination() installs removes every
 * Ready path, restores the default action and raises the signal again, so the process still ends
 * as the signal asks.
 */
#include "vornworkfiles.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace VornWorkFiles {

namespace {

constexpr int kSlots = 32;
constexpr int kPathBytes = 4096;

enum SlotState : int { Free = 0, Writing = 1, Ready = 2 };

// Written by the interface and pool threads, read by the signal handler: a
// slot's bytes are complete before its state says Ready.
struct Slot
{
    std::atomic<int> state{Free};
    bool folder = false;
    char path[kPathBytes];
};

Slot g_aSlots[kSlots];

void endBySignal(int a_nSignal)
{
    removeAll();
    ::signal(a_nSignal, SIG_DFL);
    ::raise(a_nSignal);
}

} // namespace

void add(const QString& a_sPath, bool a_bFolder)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    // With its terminating zero the path must fit in 4096 bytes, so 4095 bytes is the longest
    // kept; an empty path is not kept.
    if (oPath.isEmpty() || oPath.size() >= kPathBytes)
        return;
    for (Slot& rSlot : g_aSlots) {
        int nFree = Free;
        // Another thread owns this slot; when all 32 slots are taken, the path is not kept.
        if (!rSlot.state.compare_exchange_strong(nFree, Writing))
            continue;
        std::memcpy(rSlot.path, oPath.constData(), size_t(oPath.size()) + 1);
        rSlot.folder = a_bFolder;
        rSlot.state.store(Ready);
        return;
    }
}

void forget(const QString& a_sPath)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    for (Slot& rSlot : g_aSlots) {
        int nReady = Ready;
        if (!rSlot.state.compare_exchange_strong(nReady, Writing))
            continue;
        // Holding the slot as Writing during the compare keeps add() from reusing it meanwhile;
        // every slot that matches the path is freed.
        rSlot.state.store(std::strcmp(rSlot.path, oPath.constData()) == 0 ? Free : Ready);
    }
}

void removeAll()
{
    // Only async-signal-safe calls.
    for (const bool bFolders : {false, true}) {
        for (Slot& rSlot : g_aSlots) {
            if (rSlot.state.load() != Ready || rSlot.folder != bFolders)
                continue;
            if (bFolders)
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

bool makePrivateFolder(const QString& a_sPath)
{
    if (!QDir().mkpath(a_sPath))
        return false;
    return ::chmod(QFile::encodeName(a_sPath).constData(), S_IRWXU) == 0;
}

} // namespace VornWorkFiles
} // namespace kestrane
