#pragma once

#include <QObject>
#include <QThread>

#include <functional>

class QNetworkAccessManager;

namespace kestrane {

class VornHttpChannel;

// The network side of one sending: a thread of its own, which every chunk
// request of the sending goes through, whichever pool thread drives that
// chunk, with an HTTP channel for chunks that go straight to the service and
// a network manager for chunks that go through a proxy. Either keeps its
// connection (and, over HTTPS, its TLS session) from the first chunk to the
// last, where a manager per request would connect, and negotiate TLS, for
// every chunk.
//
//   created (thread started, no channel or manager yet)
//     --run(work)--> both made on the thread at first use, work runs there
//     --destroyed--> both deleted on the thread, thread stopped
//
// Must not be destroyed on its own thread, nor while a run is in progress.
class VornUploadConnection
{
public:
    VornUploadConnection();
    ~VornUploadConnection();
    VornUploadConnection(const VornUploadConnection&) = delete;
    VornUploadConnection& operator=(const VornUploadConnection&) = delete;

    // Runs a_fWork on the connection's thread with its manager and channel
    // and returns once it has run. a_fWork may spin a local event loop there
    // (a request's callSync): the replies and the socket belong to that thread.
    void run(const std::function<void(QNetworkAccessManager&, VornHttpChannel&)>& a_fWork);

    // The thread the manager lives on.
    QThread* thread() { return &m_oThread; }

private:
    QThread m_oThread;
    QObject* m_pContext = nullptr; // lives on m_oThread, receives the runs
    QNetworkAccessManager* m_pManager = nullptr;
    VornHttpChannel* m_pChannel = nullptr;
};

} // namespace kestrane
