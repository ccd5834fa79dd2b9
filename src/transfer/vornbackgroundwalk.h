#pragma once

#include "transfer/vorntransferwalk.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace kestrane {

class VornTransferEntry;

// A walk of chosen paths (VornTransferWalk) on a thread of its own, so that
// the window stays alive however large the folders: the walk of the
// command-line paths, and that of a folder added on the contents screen.
// What a walk found comes back on its owner's thread. A walk that is stopped,
// or replaced by a new one, hands back nothing, and its entries are released.
class VornBackgroundWalk
{
public:
    // What a walk found. Its entries go with it unless the taker empties
    // the list.
    struct Result {
        explicit Result(VornTransferWalk::FileLimit a_fLimit) : oWalk(std::move(a_fLimit)) {}
        ~Result();
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        VornTransferWalk oWalk;
        QList<VornTransferEntry*> lEntries;
        qint64 nTotal = -1; // VornTransferWalk::run's answer
        bool bTooLarge = false;
        // VornTransferEntry::identityOf the entries, when it was asked for.
        QString sIdentity;
    };
    using Ended = std::function<void(Result&)>;

    // a_pOwner receives the results on its thread; its destruction ends the
    // walk first (this object is one of its members).
    explicit VornBackgroundWalk(QObject* a_pOwner) : m_pOwner(a_pOwner) {}
    ~VornBackgroundWalk();
    VornBackgroundWalk(const VornBackgroundWalk&) = delete;
    VornBackgroundWalk& operator=(const VornBackgroundWalk&) = delete;

    // Walks a_lPaths, after stopping a walk under way. a_fEnded gets, on the
    // owner's thread, what a walk that ended by itself found (a cancelled
    // one included), once the walk's thread is gone. With a_bIdentity the
    // walk's thread works out the entries' identity too.
    void start(const QStringList& a_lPaths, VornTransferWalk::FileLimit a_fLimit, Ended a_fEnded,
               bool a_bIdentity = false);
    // Tells the walk under way to stop at its next entry, without waiting:
    // it then ends cancelled, through a_fEnded.
    void cancel() { m_bCancel = true; }
    // Stops the walk under way and waits for it (at most one entry); nothing
    // comes of it. False when none was.
    bool stop();
    bool isRunning() const { return m_pThread != nullptr; }
    // Whether the walk was told to stop since it started (any thread reads it).
    bool stopAsked() const { return m_bCancel; }
    // How many names the walk under way has looked at so far (0 when none).
    int seen() const;

private:
    QObject* m_pOwner;
    QThread* m_pThread = nullptr;
    std::shared_ptr<Result> m_pResult;
    std::atomic<bool> m_bCancel{false};
    // A result already on its way from a walk that was stopped is dropped.
    int m_nGeneration = 0;
};

} // namespace kestrane
