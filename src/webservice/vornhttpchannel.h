#pragma once

#include "webservice/vornhttpanswerreader.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QTcpSocket;

namespace kestrane {

// One kept-alive HTTP/1.1 connection, for the chunk requests of a sending
// that goes straight to the service (no proxy). Qt's network layer sends a
// body from another thread, 16 KiB at a time, each piece asked for and
// handed over between threads; here the socket, the body and the answer stay
// on the thread of the sending's connection, and the body goes out a
// megabyte at a time as the socket takes it.
//
//   idle --send--> [connecting (TCP, then TLS)] --> sending head and body
//     ^                                                 |  (answer may start
//     |                                                 v   before the end)
//     '--answered (connection kept unless closed)-- reading the answer
//   any state --socket error, close before a whole answer, an answer HTTP
//               does not allow (VornHttpAnswerReader)--> failed
//   any state --abort--> idle, connection closed, no signal
//
// The connection is reused while the service keeps it open and the next
// request goes to the same host; a closed one is opened again for the next
// request. A request is never sent twice: the body is read once.
class VornHttpChannel : public QObject
{
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Body bytes read and handed to the socket at a time, and the most that
    // may wait in the socket's buffer: memory stays bounded whatever the body.
    static constexpr qint64 kPieceBytes = 1024 * 1024;
    static constexpr qint64 kHighWaterBytes = 2 * kPieceBytes;

    explicit VornHttpChannel(QObject* a_pParent = nullptr);
    ~VornHttpChannel() override;

    // Sends a request of a_nLength body bytes read from a_pBody (open, read
    // on this thread) and ends with answered or failed, unless aborted first.
    // One request at a time.
    void send(const QByteArray& a_oMethod, const QUrl& a_oUrl, const Headers& a_lHeaders, QIODevice* a_pBody,
              qint64 a_nLength);
    // Ends the request under way without a signal and closes the connection.
    void abort();

    // The error Qt's network layer reports for an HTTP status of 400 and more.
    static QNetworkReply::NetworkError errorOfStatus(int a_nStatus);

signals:
    void bodyProgress(qint64 a_nSent, qint64 a_nTotal);
    // Answer body bytes so far, and in all (-1 when the answer does not say).
    void answerProgress(qint64 a_nReceived, qint64 a_nTotal);
    void answered(int a_nStatus, const QByteArray& a_oBody);
    void failed(QNetworkReply::NetworkError a_nError);

private:
    void open(bool a_bTls, const QString& a_sHost, quint16 a_nPort);
    void dropSocket();
    void startSending();
    void pump();
    qint64 waitingInSocket() const;
    void readArrived();
    void socketError();
    void socketClosed();
    // Acts on the reader's state after new bytes or the close (a broken
    // answer fails with a_nIfBroken); false when the request has ended
    // (answered, failed, or aborted from a slot).
    bool take(VornHttpAnswerReader::State a_nState, QNetworkReply::NetworkError a_nIfBroken);
    void finish();
    void fail(QNetworkReply::NetworkError a_nError);

    QPointer<QTcpSocket> m_pSocket;
    bool m_bTls = false;
    QString m_sHost;
    quint16 m_nPort = 0;
    bool m_bSocketReady = false; // connected, and encrypted over TLS

    // The request under way, and its answer.
    bool m_bActive = false;
    QByteArray m_oHead;
    QIODevice* m_pBody = nullptr;
    qint64 m_nLength = 0;
    qint64 m_nSent = 0;
    QByteArray m_oPiece;
    bool m_bPumping = false; // within a flush of the pump
    VornHttpAnswerReader m_oReader;
};

} // namespace kestrane
