/*
 * Parses one HTTP/1.x answer from bytes fed in pieces, moving from the head to a body framed by
 * length, by chunks with trailers, or by the close. feed appends to m_oIn and calls parse until a
 * step needs more bytes, each step moving m_nPos forward; the consumed bytes are removed once per
 * feed. find shares m_nScanned with feed, so a search for a line end picks up where the last one
 * stopped. parseHead chooses the framing and keep-alive from the status line and headers, and
 * parseChunks walks size lines, data, closing line ends and trailers. Once the state leaves
 * Reading, later bytes only pile up for hasExtraBytes.
 */
#include "webservice/vornhttpanswerreader.h"

#include <QList>

#include <algorithm>

namespace kestrane {

namespace {

// A chunk-size line longer than this is no chunk size.
constexpr int kMaxChunkLine = 1024;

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

} // namespace

VornHttpAnswerReader::State VornHttpAnswerReader::feed(const QByteArray& a_oBytes)
{
    m_oIn += a_oBytes;
    // Done or broken: the new bytes stay unread, so hasExtraBytes reports them.
    if (m_nState != State::Reading)
        return m_nState;
    while (m_nState == State::Reading && parse()) {
    }
    // What was read goes at once, not piece by piece: many small chunks would
    // otherwise move the rest of the bytes once each.
    m_oIn.remove(0, m_nPos);
    // Shifts the scan mark by the bytes removed, so it still points at the same byte.
    m_nScanned = std::max(0, m_nScanned - m_nPos);
    m_nPos = 0;
    return m_nState;
}

VornHttpAnswerReader::State VornHttpAnswerReader::close()
{
    if (m_nState != State::Reading)
        return m_nState;
    if (m_nReading == Reading::UntilClose)
        m_nState = State::Done;
    else
        m_nState = State::Broken;
    return m_nState;
}

// The search restarts a_nEndLength - 1 bytes before the scanned mark, so an end split across two
// feeds is still found: with 10 bytes scanned for "\r\n\r\n", it restarts at 7. A hit resets the
// mark, since the next search starts from a new position.
int VornHttpAnswerReader::find(const char* a_pEnd, int a_nEndLength)
{
    // Bytes looked at before for this end are not looked at again: an answer
    // that comes a byte at a time costs no more than one that comes whole.
    const int nAt = m_oIn.indexOf(a_pEnd, std::max(m_nPos, m_nScanned - (a_nEndLength - 1)));
    m_nScanned = nAt < 0 ? m_oIn.size() : 0;
    return nAt;
}

VornHttpAnswerReader::State VornHttpAnswerReader::breakOff()
{
    m_nState = State::Broken;
    return m_nState;
}

// One step; false when it needs more bytes or the answer has ended.
bool VornHttpAnswerReader::parse()
{
    switch (m_nReading) {
    case Reading::Head: {
        const int nEnd = find("\r\n\r\n", 4);
        // With no end yet, nEnd - m_nPos is negative, so only the buffered bytes can pass the
        // bound; with a distant end, the head itself is too long.
        if (nEnd < 0 || nEnd - m_nPos > kMaxHeadBytes) {
            if (nEnd - m_nPos > kMaxHeadBytes || m_oIn.size() - m_nPos > kMaxHeadBytes)
                breakOff();
            return false;
        }
        const QByteArray oHead = m_oIn.mid(m_nPos, nEnd - m_nPos);
        m_nPos = nEnd + 4;
        if (!parseHead(oHead)) {
            breakOff();
            return false;
        }
        // A 204, 304 or "Content-Length: 0" has no body to wait for. A 1xx head leaves m_nReading
        // at Head, and returning true reads the next head.
        if (m_nReading == Reading::Length && m_nContentLength == 0) {
            m_nState = State::Done;
            return false;
        }
        return true;
    }
    case Reading::Length: {
        // Takes only what the body still lacks; anything after it stays for hasExtraBytes.
        const qint64 nTake = std::min<qint64>(m_oIn.size() - m_nPos, m_nContentLength - m_oBody.size());
        m_oBody += m_oIn.mid(m_nPos, int(nTake));
        m_nPos += int(nTake);
        if (m_oBody.size() == m_nContentLength)
            m_nState = State::Done;
        return false;
    }
    case Reading::Chunks: return parseChunks();
    case Reading::UntilClose:
        // No end can be seen here; only close() finishes this answer.
        m_oBody += m_oIn.mid(m_nPos);
        m_nPos = m_oIn.size();
        return false;
    }
    return false;
}

bool VornHttpAnswerReader::parseHead(const QByteArray& a_oHead)
{
    QList<QByteArray> lLines = a_oHead.split('\n');
    for (QByteArray& oLine : lLines)
        if (oLine.endsWith('\r'))
            oLine.chop(1);
    // "HTTP/1.1 200 OK"
    const QByteArray& oStatusLine = lLines.first();
    // Needs exactly "HTTP/1.x NNN", with an optional space and reason after it: in "HTTP/1.1 200
    // OK", index 8 is the space and indexes 9 to 11 are "200".
    if (oStatusLine.size() < 12 || !oStatusLine.startsWith("HTTP/1.") || oStatusLine[8] != ' ' ||
        !isDigits(oStatusLine.mid(9, 3)) || (oStatusLine.size() > 12 && oStatusLine[12] != ' '))
        return false;
    const int nStatus = oStatusLine.mid(9, 3).toInt();
    // HTTP/1.0 closes unless a Connection header says keep-alive, and 1.1 keeps the connection
    // unless told to close; a later token overrides an earlier one.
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
            // Fifteen digits stay far below the qint64 limit, so toLongLong cannot overflow.
            if (!isDigits(oValue) || oValue.size() > 15)
                return false;
            const qint64 nValue = oValue.toLongLong();
            // A repeated Content-Length is allowed only if it gives the same value.
            if (nLength != -1 && nLength != nValue)
                return false;
            nLength = nValue;
        } else if (oName == "transfer-encoding") {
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
    // Three digits pass the check, but 000 to 099 are no status.
    if (nStatus < 100)
        return false;
    if (nStatus < 200) {
        // An interim answer: the final one follows (a switch of protocol never).
        return nStatus != 101;
    }
    m_nStatus = nStatus;
    m_bKeepAlive = bKeepAlive;
    // These statuses never carry a body, whatever their headers announce.
    if (nStatus == 204 || nStatus == 304) {
        m_nReading = Reading::Length;
        m_nContentLength = 0;
    } else if (bChunked) {
        // Chunked framing takes precedence over any Content-Length.
        m_nReading = Reading::Chunks;
        // Both framings at once: the chunks hold, and the connection is not
        // trusted with another request.
        m_bKeepAlive = m_bKeepAlive && nLength == -1;
    } else if (nLength >= 0) {
        m_nReading = Reading::Length;
        m_nContentLength = nLength;
    } else {
        // The body ends only with the connection, so the connection cannot carry another answer.
        m_nReading = Reading::UntilClose;
        m_bKeepAlive = false;
    }
    return true;
}

bool VornHttpAnswerReader::parseChunks()
{
    // After the zero-size chunk, trailer lines are read and discarded up to an empty line. Their
    // bytes, line ends included, count against kMaxHeadBytes.
    if (m_bTrailers) {
        const int nEnd = find("\r\n", 2);
        if (nEnd < 0) {
            if (m_nTrailerBytes + m_oIn.size() - m_nPos > kMaxHeadBytes)
                breakOff();
            return false;
        }
        m_nTrailerBytes += nEnd - m_nPos + 2;
        if (m_nTrailerBytes > kMaxHeadBytes) {
            breakOff();
            return false;
        }
        const bool bLast = nEnd == m_nPos;
        m_nPos = nEnd + 2;
        if (bLast)
            m_nState = State::Done;
        return !bLast;
    }
    // At -1, a chunk-size line comes next.
    if (m_nChunkLeft < 0) {
        const int nEnd = find("\r\n", 2);
        if (nEnd < 0 || nEnd - m_nPos > kMaxChunkLine) {
            if (nEnd - m_nPos > kMaxChunkLine || m_oIn.size() - m_nPos > kMaxChunkLine)
                breakOff();
            return false;
        }
        QByteArray oSize = m_oIn.mid(m_nPos, nEnd - m_nPos);
        // Chunk extensions after ';' are dropped unread: "1a;x=y" gives 26 bytes.
        const int nExtension = oSize.indexOf(';');
        if (nExtension >= 0)
            oSize.truncate(nExtension);
        oSize = oSize.trimmed();
        // Fifteen hex digits fit in 60 bits, so the size cannot overflow qint64.
        if (!isHexDigits(oSize) || oSize.size() > 15) {
            breakOff();
            return false;
        }
        m_nPos = nEnd + 2;
        m_nChunkLeft = oSize.toLongLong(nullptr, 16);
        // The size-0 chunk has no data and no closing line end of its own; the empty line that
        // ends the trailers ends the body.
        if (m_nChunkLeft == 0) {
            m_nChunkLeft = -1;
            m_bTrailers = true;
        }
        return true;
    }
    // Copies whatever of the chunk has arrived. Returning true lets the loop go on to the closing
    // line end, or stop when nothing is left to take.
    if (m_nChunkLeft > 0) {
        const qint64 nTake = std::min<qint64>(m_oIn.size() - m_nPos, m_nChunkLeft);
        if (nTake == 0)
            return false;
        m_oBody.append(m_oIn.constData() + m_nPos, int(nTake));
        m_nPos += int(nTake);
        m_nChunkLeft -= nTake;
        return true;
    }
    // The line end that closes a chunk's data.
    if (m_oIn.size() - m_nPos < 2)
        return false;
    // At 0, the chunk's data is complete and must be followed by exactly CRLF.
    if (m_oIn.at(m_nPos) != '\r' || m_oIn.at(m_nPos + 1) != '\n') {
        breakOff();
        return false;
    }
    m_nPos += 2;
    m_nChunkLeft = -1;
    return true;
}

} // namespace kestrane
