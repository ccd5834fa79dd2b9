#pragma once

#include <QByteArray>

namespace kestrane {

// Reads one HTTP/1.1 answer from its bytes as they arrive: the status line,
// the headers, and the body framed by its length, in chunks, or up to the
// close of the connection. Interim answers (1xx) are passed over.
//
//   head --whole head--> body (length | chunks [trailers] | until the close)
//     |                     --whole body, or the close for "until the close"--> done
//     '--anything HTTP does not allow, or past the bounds----------------------> broken
//
// Refused as broken: a status line or header line that is not HTTP's, two
// different lengths, a transfer coding other than "chunked" (a body so coded
// could not be read), a chunk size that is not hexadecimal, a head or
// trailers over kMaxHeadBytes.
class VornHttpAnswerReader
{
public:
    enum class State { Reading, Done, Broken };

    static constexpr int kMaxHeadBytes = 64 * 1024;

    // Takes the next bytes of the connection. Bytes past the end of the answer
    // are kept apart (hasExtraBytes).
    State feed(const QByteArray& a_oBytes);
    // The connection has closed: ends an answer read up to the close, breaks
    // any other unfinished one.
    State close();

    State state() const { return m_nState; }
    // 0 until the head of the (final) answer is in.
    int status() const { return m_nStatus; }
    // Whether the connection may carry another request after this answer.
    bool keepAlive() const { return m_bKeepAlive; }
    // The announced body length, or -1 (chunks, or up to the close).
    qint64 contentLength() const { return m_nReading == Reading::Length ? m_nContentLength : -1; }
    qint64 bodyReceived() const { return m_oBody.size(); }
    const QByteArray& body() const { return m_oBody; }
    bool hasExtraBytes() const { return m_oIn.size() > m_nPos; }

private:
    enum class Reading { Head, Length, Chunks, UntilClose };

    bool parse();
    bool parseHead(const QByteArray& a_oHead);
    bool parseChunks();
    State breakOff();
    // Where the next a_pEnd stands from the read position, or -1.
    int find(const char* a_pEnd, int a_nEndLength);

    State m_nState = State::Reading;
    Reading m_nReading = Reading::Head;
    QByteArray m_oIn;
    int m_nPos = 0; // bytes of m_oIn read by the current feed
    int m_nScanned = 0; // m_oIn looked through up to here for the end sought
    QByteArray m_oBody;
    int m_nStatus = 0;
    bool m_bKeepAlive = true;
    qint64 m_nContentLength = -1;
    qint64 m_nChunkLeft = -1; // bytes left in the current chunk, -1 between chunks
    bool m_bTrailers = false;
    int m_nTrailerBytes = 0;
};

} // namespace kestrane
