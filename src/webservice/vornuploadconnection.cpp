#include "webservice/vornuploadconnection.h"

#include "webservice/vornhttpchannel.h"

#include <QNetworkAccessManager>

namespace kestrane {

VornUploadConnection::VornUploadConnection()
{
    m_oThread.setObjectName(QStringLiteral("upload connection"));
    m_pContext = new QObject();
    m_pContext->moveToThread(&m_oThread);
    m_oThread.start();
}

VornUploadConnection::~VornUploadConnection()
{
    // The manager, its replies and the channel's socket are deleted on the
    // thread they live on; the thread ends afterwards, with nothing of the
    // network layer left.
    QMetaObject::invokeMethod(
        m_pContext,
        [this] {
            delete m_pManager;
            m_pManager = nullptr;
            delete m_pChannel;
            m_pChannel = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_oThread.quit();
    m_oThread.wait();
    delete m_pContext;
}

void VornUploadConnection::run(const std::function<void(QNetworkAccessManager&, VornHttpChannel&)>& a_fWork)
{
    auto fOnThread = [this, &a_fWork] {
        if (!m_pManager)
            m_pManager = new QNetworkAccessManager();
        if (!m_pChannel)
            m_pChannel = new VornHttpChannel();
        a_fWork(*m_pManager, *m_pChannel);
    };
    if (QThread::currentThread() == &m_oThread)
        fOnThread();
    else
        QMetaObject::invokeMethod(m_pContext, fOnThread, Qt::BlockingQueuedConnection);
}

} // namespace kestrane
