#pragma once

#include <QObject>
#include <QString>

#include <cryptopp/rsa.h>

#include <functional>

namespace kestrane {

class VornChunkedIODevice;
class VornAccount;

// Sends one chunk of a chunked upload: PUT of the device's current request
// body to "/printer/uploadvornchunked/<content name>" with the "session"
// header, then one of three signals:
//
//   upload() --PUT body--> 2xx answer {"status":0} --more chunks--> (50 ms) nextChunk
//      |                        |                 '--last chunk---> uploadDone
//      |                        |--a refusal, signed by the service--> uploadError(its text)
//      |                        |--a refusal not signed--------------> uploadError(our text, its status)
//      |                        '--other answer, or an answer before
//      |                           the whole body--------------------> uploadError(text)
//      |--whole body taken, the answer lost with its connection-----> uploadError(text of its own)
//      |--body taken too slowly-------------------------------------> uploadError(text of its own)
//      |--the proxy went on refusing its password, or is no proxy----> uploadError(the proxy text)
//      |--the proxy closed the connection, or could not reach the
//      |  service---------------------------------------------------> uploadError(text of its own)
//      '--transport failure, inactivity, exchange limit, quitting---> uploadError(text)
//
// The driver makes one uploader per chunk, advances the device on nextChunk and
// stops on uploadDone or uploadError. The uploader sends a chunk a second time
// only as VornChunkRequest does: on a fresh connection once a kept one closed
// before any byte of answer and before its far end had taken the whole
// request, or after a proxy's refusal.
// The exchange is a registered request of the request layer: it has the same
// inactivity limit as every request, and quitting cancels it.
class VornPrinterFileUploader : public QObject
{
    Q_OBJECT

public:
    // Pause after an accepted chunk before the next is asked for.
    static constexpr int kNextChunkPauseMs = 50;

    explicit VornPrinterFileUploader(QObject* a_pParent = nullptr);

    // Sends the device's current chunk of the content a_sContentName for the
    // account, and returns when the exchange has ended; nothing is sent once
    // a_fCancelled() says the sending was cancelled. Blocks the calling
    // thread (a pool thread) in a local event loop.
    void upload(VornChunkedIODevice* a_pDevice, VornAccount& a_oAccount, const QString& a_sContentName,
                const std::function<bool()>& a_fCancelled);

    // Letters, digits, "-" and "_", at least one: the content names the
    // service hands out.
    static bool isValidContentName(const QString& a_sName);
    // The user's text for a failed exchange's result code.
    static QString errorText(int a_nResultCode);
    // Whether the service took the chunk; if not, the user's text in
    // a_sError. Chunk answers need not be signed, so a refusal's own text is
    // shown only when the answer's signature verifies with the service's key
    // (a_oServerKey): a gateway's answer would speak in the service's name.
    static bool chunkAccepted(const QString& a_sAnswer, const CryptoPP::RSAFunction& a_oServerKey,
                              QString& a_sError);
    // What the user reads of a refusal whose answer is not signed.
    static QString unsignedRefusalText(int a_nStatus);

    // Tests shorten the inactivity limit.
    void setInactivityTimeout(int a_nMs) { m_nInactivityTimeoutMs = a_nMs; }

signals:
    // Share of the whole upload that the far end has taken, 0 to 1, told as
    // it moves by a thousandth (the sending screens' steps).
    void uploadProgress(float a_fPercent);
    void uploadError(QString a_sError);
    void uploadDone();
    void nextChunk();

private:
    // a_nDone container and trailer bytes of the whole upload taken.
    void chunkProgress(qint64 a_nDone);
    void treatAnswer(const QString& a_sAnswer, const CryptoPP::RSAFunction& a_oServerKey);

    VornChunkedIODevice* m_pDevice = nullptr;
    int m_nInactivityTimeoutMs;
    int m_nLastPerMille = -1;
};

} // namespace kestrane
