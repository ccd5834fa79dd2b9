/*
 * Runs a VornTransferWalk on a QThread of its own and hands its Result to a callback queued on the
 * owner's thread. The Result is shared between the thread's lambda and the finished handler, so it
 * lives until whichever ends last. A generation counter, raised by start and by stop, makes a
 * finished handler from a superseded walk return without touching anything.
 */
#include "vornbackgroundwalk.h"

#include "transfer/vorntransferentry.h"

#include <QObject>
#include <QThread>

namespace kestrane {

VornBackgroundWalk::Result::~Result()
{
    // The entries are owned here; a taker keeps them only by emptying lEntries first.
    qDeleteAll(lEntries);
}

VornBackgroundWalk::~VornBackgroundWalk()
{
    stop();
}

void VornBackgroundWalk::start(const QStringList& a_lPaths, VornTransferWalk::FileLimit a_fLimit, Ended a_fEnded,
                               bool a_bIdentity)
{
    stop();
    m_bCancel = false;
    auto pResult = std::make_shared<Result>(std::move(a_fLimit));
    pResult->oWalk.setCancel(&m_bCancel);
    m_pResult = pResult;
    m_pThread = QThread::create([pResult, a_lPaths, a_bIdentity] {
        pResult->nTotal = pResult->oWalk.run(a_lPaths, pResult->bTooLarge, pResult->lEntries);
        if (a_bIdentity && pResult->nTotal >= 0)
            pResult->sIdentity = VornTransferEntry::identityOf(pResult->lEntries);
    });
    const int nGeneration = ++m_nGeneration;
    QObject::connect(m_pThread, &QThread::finished, m_pOwner,
                     [this, pResult, nGeneration, fEnded = std::move(a_fEnded)] {
                         // A walk stopped or replaced since it started has an older generation;
                         // stop already waited for and deleted its thread.
                         if (nGeneration != m_nGeneration)
                             return;
                         // finished comes from the walk's thread before it has fully exited, so
                         // wait lets it end before the delete.
                         m_pThread->wait();
                         delete m_pThread;
                         m_pThread = nullptr;
                         m_pResult.reset();
                         // Last: the owner may go away in it.
                         fEnded(*pResult);
                     });
    m_pThread->start();
}

bool VornBackgroundWalk::stop()
{
    if (!m_pThread)
        return false;
    // The walk reads this flag through the pointer given to setCancel, so it leaves at its next
    // entry and the wait stays short.
    m_bCancel = true;
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    m_pResult.reset();
    ++m_nGeneration;
    return true;
}

int VornBackgroundWalk::seen() const
{
    return m_pResult ? m_pResult->oWalk.seen() : 0;
}

} // namespace kestrane
