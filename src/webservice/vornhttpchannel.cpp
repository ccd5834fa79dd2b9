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

bool isDigits(const QByteArray& a_oText)
{
    return !a_oText.isEmpty() && std::all_of(a_oText.cbegin(), a_oText.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isHexDigits(const QByteArray& a_oText)
{
    return !a_oText.isEmpty() && std::all_of(a_oText.cbegin(), a_oText.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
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

// A chunk-size line longer than this is no chunk size.
constexpr int kMaxChunkLine = 1024;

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
    m_nReading = Reading::Head;
    m_oIn.clear();
    m_oAnswer.clear();
    m_nStatus = 0;
    m_bCloseAfter = false;
    m_nContentLength = -1;
    m_nChunkLeft = -1;
    m_bTrailers = false;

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
    if (m_bPumping || !m_bActive || !m_bSocketReady || !m_pSocket || m_nStatus != 0)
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
    m_oIn += oArrived;
    parse();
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
    m_oIn += m_pSocket->readAll();
    if (!parse())
        return;
    if (m_nReading == Reading::UntilClose && nError == QNetworkReply::RemoteHostClosedError)
        finish();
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
    m_oIn += m_pSocket->readAll();
    if (!parse())
        return;
    if (m_nReading == Reading::UntilClose)
        finish();
    else
        fail(QNetworkReply::RemoteHostClosedError);
}

bool VornHttpChannel::parse()
{
    while (m_bActive) {
        switch (m_nReading) {
        case Reading::Head: {
            const int nEnd = m_oIn.indexOf("\r\n\r\n");
            if (nEnd < 0 || nEnd > kMaxHeadBytes) {
                if (nEnd > kMaxHeadBytes || m_oIn.size() > kMaxHeadBytes)
                    fail(QNetworkReply::ProtocolFailure);
                return m_bActive;
            }
            const QByteArray oHead = m_oIn.left(nEnd);
            m_oIn.remove(0, nEnd + 4);
            if (!parseHead(oHead)) {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            if (m_nStatus != 0) {
                reportAnswerProgress();
                if (m_nReading == Reading::Length && m_nContentLength == 0 && m_bActive)
                    finish();
            }
            break;
        }
        case Reading::Length: {
            const qint64 nTake = std::min<qint64>(m_oIn.size(), m_nContentLength - m_oAnswer.size());
            if (nTake == 0)
                return true;
            m_oAnswer += m_oIn.left(int(nTake));
            m_oIn.remove(0, int(nTake));
            reportAnswerProgress();
            if (m_bActive && m_oAnswer.size() == m_nContentLength)
                finish();
            break;
        }
        case Reading::Chunks:
            if (!parseChunks())
                return m_bActive;
            break;
        case Reading::UntilClose:
            if (m_oIn.isEmpty())
                return true;
            m_oAnswer += m_oIn;
            m_oIn.clear();
            reportAnswerProgress();
            break;
        case Reading::Done: return false;
        }
    }
    return false;
}

bool VornHttpChannel::parseHead(const QByteArray& a_oHead)
{
    QList<QByteArray> lLines = a_oHead.split('\n');
    for (QByteArray& oLine : lLines)
        if (oLine.endsWith('\r'))
            oLine.chop(1);
    // "HTTP/1.1 200 OK"
    const QByteArray& oStatusLine = lLines.first();
    if (oStatusLine.size() < 12 || !oStatusLine.startsWith("HTTP/1.") || oStatusLine[8] != ' ' ||
        !isDigits(oStatusLine.mid(9, 3)) || (oStatusLine.size() > 12 && oStatusLine[12] != ' '))
        return false;
    const int nStatus = oStatusLine.mid(9, 3).toInt();
    bool bKeepAlive = !oStatusLine.startsWith("HTTP/1.0");
    qint64 nLength = -1;
    bool bChunked = false;
    for (int i = 1; i < lLines.size(); ++i) {
        const QByteArray& oLine = lLines[i];
        const int nColon = oLine.indexOf(':');
        // Folded lines are obsolete and refused, as are lines without a name.
        if (nColon <= 0 || oLine.startsWith(' ') || oLine.startsWith('\t'))
            return false;
        const QByteArray oName = oLine.left(nColon).trimmed().toLower();
        const QByteArray oValue = oLine.mid(nColon + 1).trimmed();
        if (oName == "content-length") {
            if (!isDigits(oValue) || oValue.size() > 15)
                return false;
            const qint64 nValue = oValue.toLongLong();
            if (nLength != -1 && nLength != nValue)
                return false;
            nLength = nValue;
        } else if (oName == "transfer-encoding") {
            // Only "chunked" is read; a body in another coding is not.
            if (oValue.toLower() != "chunked")
                return false;
            bChunked = true;
        } else if (oName == "connection") {
            for (const QByteArray& oToken : oValue.toLower().split(',')) {
                if (oToken.trimmed() == "close")
                    bKeepAlive = false;
                else if (oToken.trimmed() == "keep-alive")
                    bKeepAlive = true;
            }
        }
    }
    if (nStatus < 100)
        return false;
    if (nStatus < 200) {
        // An interim answer: the real one follows (a switch of protocol never).
        return nStatus != 101;
    }
    m_nStatus = nStatus;
    // A body not sent whole leaves the connection in the middle of a request.
    m_bCloseAfter = !bKeepAlive || m_nSent < m_nLength;
    if (nStatus == 204 || nStatus == 304) {
        m_nReading = Reading::Length;
        m_nContentLength = 0;
    } else if (bChunked) {
        m_nReading = Reading::Chunks;
        // Both framings at once: the chunks hold, and the connection is not trusted after.
        m_bCloseAfter = m_bCloseAfter || nLength != -1;
    } else if (nLength >= 0) {
        m_nReading = Reading::Length;
        m_nContentLength = nLength;
    } else {
        m_nReading = Reading::UntilClose;
        m_bCloseAfter = true;
    }
    return true;
}

bool VornHttpChannel::parseChunks()
{
    while (m_bActive) {
        if (m_bTrailers) {
            const int nEnd = m_oIn.indexOf("\r\n");
            if (nEnd < 0) {
                if (m_oIn.size() > kMaxHeadBytes)
                    fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            const bool bLast = nEnd == 0;
            m_oIn.remove(0, nEnd + 2);
            if (bLast) {
                finish();
                return false;
            }
            continue;
        }
        if (m_nChunkLeft < 0) {
            const int nEnd = m_oIn.indexOf("\r\n");
            if (nEnd < 0 || nEnd > kMaxChunkLine) {
                if (nEnd > kMaxChunkLine || m_oIn.size() > kMaxChunkLine)
                    fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            QByteArray oSize = m_oIn.left(nEnd);
            const int nExtension = oSize.indexOf(';');
            if (nExtension >= 0)
                oSize.truncate(nExtension);
            oSize = oSize.trimmed();
            if (!isHexDigits(oSize) || oSize.size() > 15) {
                fail(QNetworkReply::ProtocolFailure);
                return false;
            }
            m_oIn.remove(0, nEnd + 2);
            m_nChunkLeft = oSize.toLongLong(nullptr, 16);
            if (m_nChunkLeft == 0) {
                m_nChunkLeft = -1;
                m_bTrailers = true;
            }
            continue;
        }
        if (m_nChunkLeft > 0) {
            const qint64 nTake = std::min<qint64>(m_oIn.size(), m_nChunkLeft);
            if (nTake == 0)
                return false;
            m_oAnswer += m_oIn.left(int(nTake));
            m_oIn.remove(0, int(nTake));
            m_nChunkLeft -= nTake;
            reportAnswerProgress();
            continue;
        }
        // The line end that closes a chunk's data.
        if (m_oIn.size() < 2)
            return false;
        if (!m_oIn.startsWith("\r\n")) {
            fail(QNetworkReply::ProtocolFailure);
            return false;
        }
        m_oIn.remove(0, 2);
        m_nChunkLeft = -1;
    }
    return false;
}

void VornHttpChannel::reportAnswerProgress()
{
    emit answerProgress(m_oAnswer.size(), m_nReading == Reading::Length ? m_nContentLength : -1);
}

void VornHttpChannel::finish()
{
    m_bActive = false;
    m_nReading = Reading::Done;
    if (m_pBody)
        disconnect(m_pBody, &QIODevice::readyRead, this, &VornHttpChannel::pump);
    m_pBody = nullptr;
    // Bytes past the answer answer nothing that was asked.
    if (m_bCloseAfter || !m_oIn.isEmpty())
        dropSocket();
    m_oIn.clear();
    emit answered(m_nStatus, std::exchange(m_oAnswer, QByteArray()));
}

void VornHttpChannel::fail(QNetworkReply::NetworkError a_nError)
{
    abort();
    emit failed(a_nError);
}

void VornHttpChannel::abort()
{
    m_bActive = false;
    m_nReading = Reading::Done;
    if (m_pBody)
        disconnect(m_pBody, &QIODevice::readyRead, this, &VornHttpChannel::pump);
    m_pBody = nullptr;
    dropSocket();
    VornCryptoUtil::wipe(m_oHead);
    m_oIn.clear();
    m_oAnswer.clear();
}

} // namespace kestrane
