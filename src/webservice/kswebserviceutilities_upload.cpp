#include "webservice/kswebserviceutilities.h"

#include "app/vorncryptoutil.h"
#include "webservice/kslogger.h"
#include "webservice/vornhttpchannel.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdlib>

namespace kestrane {

namespace {

// Qt's HTTP connections (those of uploads through a proxy) keep Nagle's algorithm on, and Qt gives no way to
// turn it off. Its network thread sends a body 16 KiB at a time; with the
// algorithm on, a piece that finds the one before still unacknowledged waits
// for that acknowledgement, which the receiver may hold back for tens of
// milliseconds (delayed acknowledgement): most of the time of a 4 MB chunk.
// The connections are found among the process's descriptors by the port
// they lead to; any other TCP connection of ours to that port gets the option
// too, which only makes it send sooner.
void turnOffNagle(quint16 a_nPort)
{
    DIR* pFolder = opendir("/proc/self/fd");
    if (!pFolder)
        return;
    while (const dirent* pEntry = readdir(pFolder)) {
        char* pEnd = nullptr;
        const long nFd = std::strtol(pEntry->d_name, &pEnd, 10);
        if (pEnd == pEntry->d_name || *pEnd != '\0' || nFd == dirfd(pFolder))
            continue;
        sockaddr_storage oPeer{};
        socklen_t nLength = sizeof oPeer;
        if (getpeername(int(nFd), reinterpret_cast<sockaddr*>(&oPeer), &nLength) != 0)
            continue;
        quint16 nPort = 0;
        if (oPeer.ss_family == AF_INET)
            nPort = ntohs(reinterpret_cast<const sockaddr_in*>(&oPeer)->sin_port);
        else if (oPeer.ss_family == AF_INET6)
            nPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&oPeer)->sin6_port);
        int nType = 0;
        socklen_t nTypeLength = sizeof nType;
        if (nPort != a_nPort || getsockopt(int(nFd), SOL_SOCKET, SO_TYPE, &nType, &nTypeLength) != 0 ||
            nType != SOCK_STREAM)
            continue;
        const int nOn = 1;
        setsockopt(int(nFd), IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
    }
    closedir(pFolder);
}

} // namespace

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

void KSWebServiceUtilities::putOverChannel(const QUrl& a_oUrl)
{
    m_bOverChannel = true;
    m_bNagleOff = true; // the channel's socket sends without delay already
    VornHttpChannel::Headers lHeaders;
    for (auto it = m_mHeaders.cbegin(); it != m_mHeaders.cend(); ++it)
        lHeaders.append({it.key().toUtf8(), it.value().toUtf8()});
    connect(m_pUploadChannel, &VornHttpChannel::bodyProgress, this, &KSWebServiceUtilities::sendProgress);
    connect(m_pUploadChannel, &VornHttpChannel::answerProgress, this, &KSWebServiceUtilities::channelAnswerProgress);
    connect(m_pUploadChannel, &VornHttpChannel::answered, this, &KSWebServiceUtilities::channelAnswered);
    connect(m_pUploadChannel, &VornHttpChannel::failed, this, &KSWebServiceUtilities::channelFailed);
    m_pUploadChannel->send("PUT", a_oUrl, lHeaders, m_pUploadBody, m_nUploadLength);
    for (QPair<QByteArray, QByteArray>& oHeader : lHeaders)
        VornCryptoUtil::wipe(oHeader.second);
}

void KSWebServiceUtilities::channelAnswerProgress(qint64 a_nReceived, qint64 a_nTotal)
{
    if (m_bCompleted)
        return;
    if (m_nMaxAnswerBytes > 0 && (a_nReceived > m_nMaxAnswerBytes || a_nTotal > m_nMaxAnswerBytes)) {
        refuseOversizedAnswer();
        return;
    }
    m_oTimer.start(m_nInactivityTimeoutMs);
}

void KSWebServiceUtilities::channelAnswered(int a_nStatus, const QByteArray& a_oBody)
{
    if (m_bCompleted)
        return;
    m_oTimer.stop();
    QByteArray oBody = a_oBody;
    if (a_nStatus >= 400) {
        // As the network manager reports it: 403 and 404 by their own codes,
        // the others by the error that stands for the status.
        m_nResultCode = a_nStatus == 403   ? 4
                        : a_nStatus == 404 ? 3
                                           : resultCodeOf(VornHttpChannel::errorOfStatus(a_nStatus));
        KSLogger::instance().log(QStringLiteral("Replied code : %1").arg(m_nResultCode));
        oBody.fill('\0');
    } else {
        takeAnswer(oBody);
    }
    complete();
}

void KSWebServiceUtilities::channelFailed(QNetworkReply::NetworkError a_nError)
{
    if (m_bCompleted)
        return;
    m_oTimer.stop();
    m_nResultCode = resultCodeOf(a_nError);
    KSLogger::instance().log(QStringLiteral("Replied code : %1").arg(m_nResultCode));
    complete();
}

quint16 KSWebServiceUtilities::uploadPeerPort() const
{
    if (m_bThroughProxy)
        return m_nProxyPort;
    const QUrl oUrl(m_sUrl, QUrl::TolerantMode);
    return quint16(oUrl.port(oUrl.scheme() == QLatin1String("https") ? 443 : 80));
}

void KSWebServiceUtilities::sendProgress(qint64 a_nSent, qint64 a_nTotal)
{
    // Once the first piece is out the connection exists.
    if (!m_bNagleOff && a_nSent > 0) {
        m_bNagleOff = true;
        turnOffNagle(uploadPeerPort());
    }
    // A long body takes a while to send: every piece sent restarts the
    // inactivity limit, as a piece of answer does.
    if (!m_bCompleted)
        m_oTimer.start(m_nInactivityTimeoutMs);
    emit uploadProgress(a_nSent, a_nTotal);
}

} // namespace kestrane
