// The upload channel's reader of answers: every framing HTTP allows, read the
// same whether the bytes come whole, one at a time or in odd pieces, and
// every answer HTTP does not allow refused.
#include "webservice/vornhttpanswerreader.h"

#include <QtTest>

using namespace kestrane;
using State = VornHttpAnswerReader::State;

Q_DECLARE_METATYPE(VornHttpAnswerReader::State)

class TestHttpAnswerReader : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closed"); // the connection closes after the bytes
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("keepAlive");
        QTest::addColumn<bool>("extra");

        const QByteArray oOk = "{\"status\":0}";
        QTest::newRow("length") << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n" + oOk
                                << false << State::Done << 200 << oOk << true << false;
        QTest::newRow("length, bytes after it") << "HTTP/1.1 200 OK\r\ncontent-length: 12\r\n\r\n" + oOk + "HTTP/1.1"
                                                << false << State::Done << 200 << oOk << true << true;
        QTest::newRow("chunks, extensions, trailers")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6;piece=0\r\n{\"stat\r\n"
                          "6\r\nus\":0}\r\n0\r\nX-Trailer: end\r\n\r\n")
            << false << State::Done << 200 << oOk << true << false;
        QTest::newRow("chunks and a length: the chunks hold")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: Chunked\r\n\r\nC\r\n{\"status\":0}\r\n"
                          "0\r\n\r\n")
            << false << State::Done << 200 << oOk << false << false;
        QTest::newRow("up to the close") << "HTTP/1.1 200 OK\r\n\r\n" + oOk << true << State::Done << 200 << oOk << false
                                         << false;
        QTest::newRow("up to the close, not closed yet")
            << "HTTP/1.1 200 OK\r\n\r\n" + oOk << false << State::Reading << 200 << oOk << false << false;
        QTest::newRow("Connection: close") << "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 12\r\n\r\n" + oOk
                                           << false << State::Done << 200 << oOk << false << false;
        QTest::newRow("HTTP/1.0") << "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n" + oOk << false << State::Done << 200
                                  << oOk << false << false;
        QTest::newRow("HTTP/1.0 kept alive")
            << "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 12\r\n\r\n" + oOk << false << State::Done
            << 200 << oOk << true << false;
        QTest::newRow("interim answers first")
            << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: y\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n" +
                   oOk
            << false << State::Done << 200 << oOk << true << false;
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << State::Done << 204
                                    << QByteArray() << true << false;
        QTest::newRow("error status, no reason") << QByteArray("HTTP/1.1 503\r\nContent-Length: 0\r\n\r\n") << false
                                                 << State::Done << 503 << QByteArray() << true << false;
        QTest::newRow("cut by the close") << "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + oOk << true
                                          << State::Broken << 200 << oOk << true << false;
        QTest::newRow("head cut by the close") << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << true << State::Broken << 0
                                               << QByteArray() << true << false;
        QTest::newRow("chunks cut by the close")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nC\r\n{\"status\":0}\r\n") << true
            << State::Broken << 200 << oOk << true << false;

        // What HTTP does not allow.
        const auto fBroken = [](const char* a_pName, const QByteArray& a_oBytes) {
            QTest::newRow(a_pName) << a_oBytes << false << State::Broken << 0 << QByteArray() << true << false;
        };
        fBroken("not HTTP", "SSH-2.0-OpenSSH_9.2\r\n\r\n");
        fBroken("HTTP/2", "HTTP/2 200\r\n\r\n");
        fBroken("status not a number", "HTTP/1.1 2OO OK\r\nContent-Length: 0\r\n\r\n");
        fBroken("status of four digits", "HTTP/1.1 2000 OK\r\n\r\n");
        fBroken("switch of protocol", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: h2c\r\n\r\n");
        fBroken("two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 12\r\nContent-Length: 13\r\n\r\n");
        fBroken("signed length", "HTTP/1.1 200 OK\r\nContent-Length: +12\r\n\r\n");
        fBroken("length past any file", "HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999\r\n\r\n");
        fBroken("coding not read", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n");
        fBroken("folded header", "HTTP/1.1 200 OK\r\nX-A: b\r\n c\r\nContent-Length: 0\r\n\r\n");
        fBroken("header without a name", "HTTP/1.1 200 OK\r\n: b\r\n\r\n");
        fBroken("header without a colon", "HTTP/1.1 200 OK\r\nContent-Length 0\r\n\r\n");
        fBroken("head past 64 KiB", "HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(70000, 'a') + "\r\n");
        QTest::newRow("chunk size not hexadecimal")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x0c\r\n") << false << State::Broken << 200
            << QByteArray() << true << false;
        QTest::newRow("chunk size line past 1 KiB")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(2000, 'x') << false << State::Broken
            << 200 << QByteArray() << true << false;
        QTest::newRow("chunk data longer than its size")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n") << false
            << State::Broken << 200 << QByteArray("ab") << true << false;
        QTest::newRow("trailers past 64 KiB")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " + QByteArray(70000, 'a') + "\r\n\r\n"
            << false << State::Broken << 200 << QByteArray() << true << false;
    }

    void answers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closed);
        QFETCH(State, state);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, keepAlive);
        QFETCH(bool, extra);

        // Whole, a byte at a time, and in pieces of 7 that fall anywhere.
        for (const int nPiece : {bytes.size(), 1, 7}) {
            VornHttpAnswerReader oReader;
            for (int i = 0; i < bytes.size() && oReader.state() == State::Reading; i += nPiece)
                oReader.feed(bytes.mid(i, nPiece));
            if (closed)
                oReader.close();
            const QByteArray oContext = "pieces of " + QByteArray::number(nPiece);
            QVERIFY2(oReader.state() == state, oContext);
            if (state == State::Broken && status == 0)
                continue;
            QCOMPARE(oReader.status(), status);
            QCOMPARE(oReader.body(), body);
            QCOMPARE(oReader.keepAlive(), keepAlive);
            if (nPiece == bytes.size() && state == State::Done)
                QCOMPARE(oReader.hasExtraBytes(), extra);
        }
    }

    // The length the answer gives, for the bound on answers: known before the
    // body arrives, unknown for chunks and up to the close.
    void announcedLength()
    {
        VornHttpAnswerReader oLength;
        oLength.feed("HTTP/1.1 200 OK\r\nContent-Length: 41943040\r\n\r\n{");
        QCOMPARE(oLength.contentLength(), 41943040);
        QCOMPARE(oLength.bodyReceived(), 1);
        QCOMPARE(oLength.state(), State::Reading);
        VornHttpAnswerReader oChunks;
        oChunks.feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        QCOMPARE(oChunks.contentLength(), -1);
    }
};

QTEST_MAIN(TestHttpAnswerReader)
#include "tst_httpanswerreader.moc"
