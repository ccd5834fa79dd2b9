#include "webservice/vornhttpchannel.h"

#include "app/vorncryptoutil.h"

#include <QIODevice>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace kestrane {

namespace {

// A line break or NUL in a request field would end its line early and let
// the rest pass for a header of its own.
bool isSafeField(const QByteArray& a_oField)
{
    return !a_oField.contains('\r') && !a_oField.contains('\n') && !a_oField.contains('\0');
}

QByteArray hostField(const QUrl& a_oUrl, bool a_bTls)
{
    QByteArray oHost = a_oUrl.host(QUrl::FullyEncoded).toLatin1();
    if (oHost.contains(':'))
        oHost = '[' + oHost + ']';
    const int nPort = a_oUrl.port();
    if (nPort != -1 && nPort != (a_bTls ? 443 : 80))
        oHost += ':' + QByteArray::number(nPort);
    return oHost;
}

// The error Qt's network layer gives for the same socket failure, so that
// the user reads the same text whichever way a request went.
QNetworkReply::NetworkError errorOfSocket(QAbstractSocket::SocketError a_nError)
{
    switch (a_nError) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

} // namespace

VornHttpChannel::VornHttpChannel(QObject* a_pParent)
    : QObject(a_pParent)
{
}

VornHttpChannel::~VornHttpChannel()
{
    // Sockets (the current one and any dropped one not yet deleted) go with
    // this object; none may call back into it on the way.
    for (QObject* pChild : children())
        pChild->disconnect(this);
    VornCryptoUtil::wipe(m_oHead);
}

QNetworkReply::NetworkError VornHttpChannel::errorOfStatus(int a_nStatus)
{
    switch (a_nStatus) {
    case 400:
    case 418: return QNetworkReply::ProtocolInvalidOperationError;
    case 401: return QNetworkReply::AuthenticationRequiredError;
    case 403: return QNetworkReply::ContentAccessDenied;
    case 404: return QNetworkReply::ContentNotFoundError;
    case 405: return QNetworkReply::ContentOperationNotPermittedError;
    case 407: return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409: return QNetworkReply::ContentConflictError;
    case 410: return QNetworkReply::ContentGoneError;
    case 500: return QNetworkReply::InternalServerError;
    case 501: return QNetworkReply::OperationNotImplementedError;
    case 503: return QNetworkReply::ServiceUnavailableError;
    default: return a_nStatus >= 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

void VornHttpChannel::send(const QByteArray& a_oMethod, const QUrl& a_oUrl, const Headers& a_lHeaders,
                           QIODevice* a_pBody, qint64 a_nLength)
{
    m_bActive = true;
    m_pBody = a_pBody;
    m_nLength = a_nLength;
    m_nSent = 0;
    m_oReader = VornHttpAnswerReader();

    const QString sScheme = a_oUrl.scheme().toLower();
    const bool bTls = sScheme == QLatin1String("https");
    if ((!bTls && sScheme != QLatin1String("http")) || a_oUrl.host().isEmpty()) {
        fail(QNetworkReply::ProtocolUnknownError);
        return;
    }
    QByteArray oTarget = a_oUrl.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (oTarget.isEmpty())
        oTarget = "/";
    bool bSafe = isSafeField(a_oMethod) && isSafeField(oTarget) && !oTarget.contains(' ');
    VornCryptoUtil::wipe(m_oHead);
    m_oHead = a_oMethod + ' ' + oTarget + " HTTP/1.1\r\nHost: " + hostField(a_oUrl, bTls) + "\r\n";
    for (const QPair<QByteArray, QByteArray>& oHeader : a_lHeaders) {
        bSafe = bSafe && !oHeader.first.isEmpty() && !oHeader.first.contains(':') && isSafeField(oHeader.first) &&
                isSafeField(oHeader.second);
        m_oHead += oHeader.first + ": " + oHeader.second + "\r\n";
    }
    m_oHead += "Content-Length: " + QByteArray::number(a_nLength) +
               "\r\nConnection: keep-alive\r\nUser-Agent: Mozilla/5.0\r\n\r\n";
    if (!bSafe) {
        fail(QNetworkReply::ProtocolInvalidOperationError);
        return;
    }
    connect(a_pBody, &QIODevice::readyRead, this, &VornHttpChannel::pump, Qt::UniqueConnection);

    const QString sHost = a_oUrl.host();
    const quint16 nPort = quint16(a_oUrl.port(bTls ? 443 : 80));
    // A kept connection serves only the same host, and only while it is open
    // with nothing unasked for waiting on it.
    if (m_pSocket && (m_bTls != bTls || m_sHost != sHost || m_nPort != nPort ||
                      m_pSocket->state() != QAbstractSocket::ConnectedState || m_pSocket->bytesAvailable() > 0))
        dropSocket();
    if (m_pSocket)
        startSending();
    else
        open(bTls, sHost, nPort);
}

void VornHttpChannel::open(bool a_bTls, const QString& a_sHost, quint16 a_nPort)
{
    m_bTls = a_bTls;
    m_sHost = a_sHost;
    m_nPort = a_nPort;
    m_bSocketReady = false;
    QTcpSocket* pSocket = a_bTls ? new QSslSocket(this) : new QTcpSocket(this);
    m_pSocket = pSocket;
    // The channel serves exchanges for which no proxy applies.
    pSocket->setProxy(QNetworkProxy::NoProxy);
    connect(pSocket, &QAbstractSocket::connected, this, [this, pSocket] {
        // Each piece of the body leaves as soon as the socket has it.
        pSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!m_bTls) {
            m_bSocketReady = true;
            if (m_bActive)
                startSending();
        }
    });
    if (a_bTls) {
        auto* pTls = static_cast<QSslSocket*>(pSocket);
        connect(pTls, &QSslSocket::encrypted, this, [this] {
            m_bSocketReady = true;
            if (m_bActive)
                startSending();
        });
        connect(pTls, &QSslSocket::encryptedBytesWritten, this, &VornHttpChannel::pump);
    }
    connect(pSocket, &QAbstractSocket::bytesWritten, this, &VornHttpChannel::pump);
    connect(pSocket, &QIODevice::readyRead, this, &VornHttpChannel::readArrived);
    connect(pSocket, &QAbstractSocket::errorOccurred, this, &VornHttpChannel::socketError);
    connect(pSocket, &QAbstractSocket::disconnected, this, &VornHttpChannel::socketClosed);
    if (a_bTls)
        static_cast<QSslSocket*>(pSocket)->connectToHostEncrypted(a_sHost, a_nPort);
    else
        pSocket->connectToHost(a_sHost, a_nPort);
}

void VornHttpChannel::dropSocket()
{
    if (!m_pSocket)
        return;
    QTcpSocket* pSocket = m_pSocket;
    m_pSocket = nullptr;
    m_bSocketReady = false;
    pSocket->disconnect(this);
    pSocket->abort();
    pSocket->deleteLater();
}

void VornHttpChannel::startSending()
{
    m_bSocketReady = true;
    // Copied into the socket's buffer; this copy holds the session and goes.
    m_pSocket->write(m_oHead.constData(), m_oHead.size());
    VornCryptoUtil::wipe(m_oHead);
    pump();
}

qint64 VornHttpChannel::waitingInSocket() const
{
    qint64 nWaiting = m_pSocket->bytesToWrite();
    if (m_bTls)
        nWaiting += static_cast<const QSslSocket*>(m_pSocket.data())->encryptedBytesToWrite();
    return nWaiting;
}

void VornHttpChannel::pump()
{
    // Once the answer has begun, the rest of the body is not wanted: the
    // service has answered without it (the connection then closes).
    if (m_bPumping || !m_bActive || !m_bSocketReady || !m_pSocket || m_oReader.status() != 0)
        return;
    while (m_nSent < m_nLength && waitingInSocket() < kHighWaterBytes) {
        const qint64 nWant = std::min(kPieceBytes, m_nLength - m_nSent);
        if (m_oPiece.size() < nWant)
            m_oPiece.resize(int(nWant));
        const qint64 nRead = m_pBody->read(m_oPiece.data(), nWant);
        if (nRead < 0) {
            // The body ended before its announced length.
            fail(QNetworkReply::UnknownNetworkError);
            return;
        }
        if (nRead == 0)
            return; // the body's readyRead brings the rest
        m_pSocket->write(m_oPiece.constData(), nRead);
        m_nSent += nRead;
        // Handed to the system at once rather than at the next turn of the
        // event loop: the service takes the piece while the next is read. The
        // socket reports what it wrote from within; that report finds the
        // pump busy and leaves it to this loop.
        m_bPumping = true;
        m_pSocket->flush();
        m_bPumping = false;
        if (!m_bActive || !m_pSocket)
            return;
        emit bodyProgress(m_nSent, m_nLength);
        if (!m_bActive)
            return;
    }
}

void VornHttpChannel::readArrived()
{
    if (!m_pSocket)
        return;
    const QByteArray oArrived = m_pSocket->readAll();
    if (!m_bActive) {
        // Bytes on an idle connection answer nothing that was asked: the
        // connection could not frame the next answer rightly.
        dropSocket();
        return;
    }
    take(m_oReader.feed(oArrived), QNetworkReply::ProtocolFailure);
}

void VornHttpChannel::socketError()
{
    if (!m_pSocket)
        return;
    if (!m_bActive) {
        // The service closed a kept connection: the next request opens another.
        dropSocket();
        return;
    }
    const QNetworkReply::NetworkError nError = errorOfSocket(m_pSocket->error());
    // Bytes that came with the close belong to the answer.
    if (!take(m_oReader.feed(m_pSocket->readAll()), QNetworkReply::ProtocolFailure))
        return;
    if (nError == QNetworkReply::RemoteHostClosedError)
        take(m_oReader.close(), nError);
    else
        fail(nError);
}

void VornHttpChannel::socketClosed()
{
    if (!m_pSocket)
        return;
    if (!m_bActive) {
        dropSocket();
        return;
    }
    if (take(m_oReader.feed(m_pSocket->readAll()), QNetworkReply::ProtocolFailure))
        take(m_oReader.close(), QNetworkReply::RemoteHostClosedError);
}

bool VornHttpChannel::take(VornHttpAnswerReader::State a_nState, QNetworkReply::NetworkError a_nIfBroken)
{
    if (a_nState == VornHttpAnswerReader::State::Broken) {
        fail(a_nIfBroken);
        return false;
    }
    if (m_oReader.status() != 0) {
        emit answerProgress(m_oReader.bodyReceived(), m_oReader.contentLength());
        if (!m_bActive)
            return false;
    }
    if (a_nState == VornHttpAnswerReader::State::Done) {
        finish();
        return false;
    }
    return true;
}

void VornHttpChannel::finish()
{
    m_bActive = false;
    if (m_pBody)
        disconnect(m_pBody, &QIODevice::readyRead, this, &VornHttpChannel::pump);
    m_pBody = nullptr;
    // A body not sent whole leaves the connection in the middle of a request,
    // and bytes past the answer answer nothing that was asked.
    if (!m_oReader.keepAlive() || m_oReader.hasExtraBytes() || m_nSent < m_nLength)
        dropSocket();
    const int nStatus = m_oReader.status();
    const QByteArray oBody = m_oReader.body();
    m_oReader = VornHttpAnswerReader();
    emit answered(nStatus, oBody);
}

void VornHttpChannel::fail(QNetworkReply::NetworkError a_nError)
{
    abort();
    emit failed(a_nError);
}

void VornHttpChannel::abort()
{
    m_bActive = false;
    if (m_pBody)
        disconnect(m_pBody, &QIODevice::readyRead, this, &VornHttpChannel::pump);
    m_pBody = nullptr;
    dropSocket();
    VornCryptoUtil::wipe(m_oHead);
    m_oReader = VornHttpAnswerReader();
}

} // namespace kestrane
