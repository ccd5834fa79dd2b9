#include "webservice/kswebserviceutilities.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace kestrane {

void KSWebServiceUtilities::setUploadBody(QIODevice* a_pBody, qint64 a_nLength)
{
    m_pUploadBody = a_pBody;
    m_nUploadLength = a_nLength;
}

QNetworkReply* KSWebServiceUtilities::putUploadBody(QNetworkRequest& a_oRequest)
{
    // With its length known and buffering refused, the network layer pulls the
    // body from the device piece by piece as the connection takes it, instead
    // of reading a sequential device to its end first.
    a_oRequest.setHeader(QNetworkRequest::ContentLengthHeader, m_nUploadLength);
    a_oRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* pReply = m_pManager->put(a_oRequest, m_pUploadBody);
    connect(pReply, &QNetworkReply::uploadProgress, this, &KSWebServiceUtilities::sendProgress);
    return pReply;
}

void KSWebServiceUtilities::sendProgress(qint64 a_nSent, qint64 a_nTotal)
{
    // A long body takes a while to send: every piece sent restarts the
    // inactivity limit, as a piece of answer does.
    if (!m_bCompleted)
        m_oTimer.start(m_nInactivityTimeoutMs);
    emit uploadProgress(a_nSent, a_nTotal);
}

} // namespace kestrane
