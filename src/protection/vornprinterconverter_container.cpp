// The container of a converted job: the encrypted content part, the option
// blobs, the header, the index and the integrity value, and the local
// ".vorn" file.
#include "vornprinterconverter.h"

#include "core/vornworkfiles.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornstreamcipher.h"
#include "webservice/kswebserviceutilities.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/sha.h>

#include <cstring>
#include <limits>

#include <unistd.h>

using CryptoPP::SecByteBlock;

namespace kestrane {

namespace {

// Sizes of every encrypted part: a 32-byte key makes the cipher AES-256 and also sizes the
// integrity key, the GCM nonce is 12 bytes, and each part starts with 16 random bytes kept in
// clear and ends with a 16-byte tag. A part of n plain bytes therefore takes 16 + n + 16 bytes, so
// a 40-byte blob becomes 72.
constexpr size_t kKeyLength = 32;
constexpr size_t kIvLength = 12;
constexpr size_t kAadLength = 16;
constexpr size_t kTagLength = 16;

// Lays out a plain blob or header: 32-bit little-endian integers, texts as
// their UTF-8 bytes after their 32-bit byte length.
class Layout
{
public:
    void u8(unsigned char a_nValue) { append(&a_nValue, 1); }
    // Little-endian whatever the host: 14 is laid out as the bytes 0E 00 00 00.
    void i32(qint32 a_nValue)
    {
        unsigned char aBytes[4];
        qToLittleEndian(a_nValue, aBytes);
        append(aBytes, 4);
    }
    // Length first, then the raw bytes: "abc" gives 03 00 00 00 61 62 63, and an empty array gives
    // just four zero bytes.
    void bytes(const QByteArray& a_oBytes)
    {
        i32(static_cast<qint32>(a_oBytes.size()));
        append(reinterpret_cast<const unsigned char*>(a_oBytes.constData()), static_cast<size_t>(a_oBytes.size()));
    }
    void text(const QString& a_sText)
    {
        // The UTF-8 copy is overwritten once appended, so the plain text is left only in the
        // layout's own block.
        QByteArray oUtf8 = a_sText.toUtf8();
        bytes(oUtf8);
        oUtf8.fill('\0');
    }
    SecByteBlock& block() { return m_oBlock; }

    // A copy of the layout in an array allocation, as cryptData takes it.
    unsigned char* release()
    {
        // At least one byte is allocated, so an empty layout still yields a pointer that delete[]
        // in cryptData can release. Callers must read the size before calling this, since
        // CleanNew(0) leaves the block empty.
        auto* pCopy = new unsigned char[m_oBlock.size() ? m_oBlock.size() : 1];
        if (!m_oBlock.empty())
            std::memcpy(pCopy, m_oBlock.data(), m_oBlock.size());
        m_oBlock.CleanNew(0);
        return pCopy;
    }

private:
    void append(const unsigned char* a_pBytes, size_t a_nLength)
    {
        const size_t nOld = m_oBlock.size();
        // Grow keeps the bytes already laid out; the copy is skipped for a zero length so an empty
        // block's pointer is never written through.
        m_oBlock.Grow(nOld + a_nLength);
        if (a_nLength)
            std::memcpy(m_oBlock.data() + nOld, a_pBytes, a_nLength);
    }

    SecByteBlock m_oBlock;
};

// Joins a label and its placeholder with exactly one space: "Société" gives "Société %COMPANY%",
// and "Par " gives "Par %USERNAME%" without a doubled space.
QString withPlaceholder(const QString& a_sLabel, const char* a_sPlaceholder)
{
    QString sText = a_sLabel;
    if (!sText.endsWith(QLatin1Char(' ')))
        sText += QLatin1Char(' ');
    return sText + QLatin1String(a_sPlaceholder);
}

} // namespace

// --- Pipeline ---------------------------------------------------------------------

void VornPrinterConverter::vornConversion()
{
    // After a cancel every step stops quietly.
    emit vornConversionProgress(0.3f);
    // Each step emits its own error when it fails and is not cancelled, so this only stops; a
    // cancel before a step skips it without any signal.
    if (m_bCancel || cryptPDFContent() != 0)
        return;
    emit vornConversionProgress(0.6f);
    // The plain compressed PDF goes as soon as its encrypted copy exists; after a failure above it
    // stays until the destructor removes the whole work folder.
    QFile::remove(workFile("content_tmp.pdf"));
    if (m_bCancel || generateWatermark() != 0)
        return;
    emit vornConversionProgress(0.65f);
    if (m_bCancel || generatePrintText() != 0)
        return;
    emit vornConversionProgress(0.7f);
    if (m_bCancel || generateFilterInfo() != 0)
        return;
    emit vornConversionProgress(0.75f);
    // The header is built again from the controller's current document; if it no longer matches
    // the one hashed during the content encryption, computeVornHMAC restarts the digest.
    generateHeader();
    emit vornConversionProgress(0.8f);
    // Must follow the header and every blob: the index offsets are derived from the header size
    // and the sizes of the parts in the order they were appended.
    generateIndex();
    emit vornConversionProgress(0.9f);
    if (m_bCancel || computeVornHMAC() != 0)
        return;
    emit vornConversionProgress(1.0f);
    emit vornConversionDone();
}

// --- Encrypted parts ----------------------------------------------------------------

int VornPrinterConverter::cryptPDFContent()
{
    emit vornConversionStep(tr("Chiffrement local de votre document"));
    bool bDone = false;
    try {
        // Every run draws a fresh content key, nonce and clear prefix, so two conversions of the
        // same job never share them.
        CryptoPP::AutoSeededRandomPool oRandom;
        m_oContentKey.CleanNew(kKeyLength);
        m_oContentIV.CleanNew(kIvLength);
        SecByteBlock oAad(kAadLength);
        oRandom.GenerateBlock(m_oContentKey, m_oContentKey.size());
        oRandom.GenerateBlock(m_oContentIV, m_oContentIV.size());
        oRandom.GenerateBlock(oAad, oAad.size());

        // The integrity value covers the header, then the content part: both
        // are hashed now, while the part is written, rather than read again.
        m_oHmacKey.CleanNew(kKeyLength);
        oRandom.GenerateBlock(m_oHmacKey, m_oHmacKey.size());
        // The digest is started with the header first because the container file begins with it;
        // the bytes fed in must follow the file's order exactly.
        generateHeader();
        m_oHashedHeader = m_oHeader;
        m_pHmac = std::make_unique<CryptoPP::HMAC<CryptoPP::SHA256>>(m_oHmacKey, m_oHmacKey.size());
        m_pHmac->Update(m_oHashedHeader, m_oHashedHeader.size());

        QFile oPlain(workFile("content_tmp.pdf"));
        QFile oOutput;
        // The content file is made anew, for the user alone, never through
        // a link.
        const int nOutput = m_sWorkFolder.isEmpty() || !oPlain.open(QIODevice::ReadOnly)
                                ? -1
                                : VornWorkFiles::createFile(workFile("content.pdf"));
        // AutoCloseHandle takes effect only once the open succeeds, so a descriptor that QFile
        // refused is closed here by hand.
        if (nOutput >= 0 && !oOutput.open(nOutput, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                          QFileDevice::AutoCloseHandle))
            ::close(nOutput);
        bDone = oOutput.isOpen() &&
                VornStreamCipher::encrypt(oPlain, oOutput, m_oContentKey, m_oContentIV, oAad, m_pHmac.get(),
                                          m_bCancel);
    } catch (const CryptoPP::Exception&) {
        bDone = false;
    }
    if (bDone)
        return 0;
    // The half-fed digest is dropped so that nothing built on a failed content part survives.
    m_pHmac.reset();
    if (!m_bCancel)
        emit vornConversionError(ERROR_CRYPT_CONTENT);
    return 1;
}

// Fills a_oOutput as [16 random clear bytes | ciphertext | 16-byte tag] under the content key and
// a new nonce; Update before ProcessData makes the clear prefix authenticated data rather than
// encrypted data.
bool VornPrinterConverter::encryptPart(const unsigned char* a_pPlain, size_t a_nSize, SecByteBlock& a_oIV,
                                       SecByteBlock& a_oOutput)
{
    try {
        CryptoPP::AutoSeededRandomPool oRandom;
        a_oIV.CleanNew(kIvLength);
        a_oOutput.CleanNew(kAadLength + a_nSize + kTagLength);
        oRandom.GenerateBlock(a_oIV, a_oIV.size());
        oRandom.GenerateBlock(a_oOutput, kAadLength);

        CryptoPP::GCM<CryptoPP::AES>::Encryption oCipher;
        oCipher.SetKeyWithIV(m_oContentKey, m_oContentKey.size(), a_oIV, a_oIV.size());
        oCipher.Update(a_oOutput, kAadLength);
        // An empty blob skips the data step; the tag then covers the clear prefix alone and the
        // part is 32 bytes.
        if (a_nSize)
            oCipher.ProcessData(a_oOutput + kAadLength, a_pPlain, a_nSize);
        oCipher.TruncatedFinal(a_oOutput + kAadLength + a_nSize, kTagLength);
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

// Requires a 32-byte content key, which exists only after cryptPDFContent succeeded; a negative
// a_nSize is treated as zero bytes.
int VornPrinterConverter::cryptData(unsigned char* a_pPlain, int a_nSize, const QString& a_sName)
{
    auto* pWrapped = new sWrappedData;
    pWrapped->name = a_sName;
    const size_t nSize = a_nSize > 0 ? static_cast<size_t>(a_nSize) : 0;
    const bool bDone = m_oContentKey.size() == kKeyLength && encryptPart(a_pPlain, nSize, pWrapped->iv, pWrapped->data);
    // The plain bytes are wiped and freed on both outcomes, before any error is reported.
    CryptoPP::SecureWipeArray(a_pPlain, nSize);
    delete[] a_pPlain;
    if (!bDone) {
        delete pWrapped;
        emit vornConversionError(ERROR_CRYPT_DATA);
        return 1;
    }
    // Append order fixes the blobs' order in the index, in the digest and in the written
    // container.
    m_lOptionBlobs.append(pWrapped);
    return 0;
}

// --- Option blobs --------------------------------------------------------------------

int VornPrinterConverter::generateWatermark()
{
    const sWatermarkProperties& r = m_pController->getWatermarkProperties();
    if (!r.Enabled)
        return 0;
    Layout oBlob;
    // A leading 1, then a byte that chooses the variant: 0 is followed by the text, its colour,
    // size, style and font, and 1 by the image format and the decoded image bytes.
    oBlob.i32(1);
    if (!r.Text.isEmpty()) {
        oBlob.u8(0);
        oBlob.text(r.Text);
        oBlob.text(r.TextColor);
        oBlob.i32(r.TextSize);
        oBlob.i32(r.TextStyle);
        oBlob.text(r.Font);
    } else {
        oBlob.u8(1);
        oBlob.text(r.ImageFormat);
        // Characters outside the Base64 alphabet are skipped.
        QByteArray oImage = QByteArray::fromBase64(r.Image.toLatin1());
        oBlob.bytes(oImage);
        oImage.fill('\0');
    }
    // Six values close the blob in this fixed order, whichever variant came before.
    for (int nValue : {r.Disposition, r.Position, r.Repeat, r.Stretch, r.Opacity, r.Margin})
        oBlob.i32(nValue);
    // Read before release(), which empties the block.
    const int nSize = static_cast<int>(oBlob.block().size());
    return cryptData(oBlob.release(), nSize, QStringLiteral("Watermark"));
}

// With text "Confidentiel", company "Société", no user and date "Le", the result is
// "Confidentiel\nSociété %COMPANY% - Le %DATETIME%"; " - " goes only before the user and date
// parts, and only when something precedes them.
QString VornPrinterConverter::printTextMentions(const QString& a_sText, const QString& a_sCompany,
                                                const QString& a_sUser, const QString& a_sDate)
{
    QString sMentions;
    if (!a_sText.isEmpty())
        sMentions += a_sText + QLatin1Char('\n');
    if (!a_sCompany.isEmpty())
        sMentions += withPlaceholder(a_sCompany, "%COMPANY%");
    if (!a_sUser.isEmpty()) {
        if (!sMentions.isEmpty())
            sMentions += QLatin1String(" - ");
        sMentions += withPlaceholder(a_sUser, "%USERNAME%");
    }
    if (!a_sDate.isEmpty()) {
        if (!sMentions.isEmpty())
            sMentions += QLatin1String(" - ");
        sMentions += withPlaceholder(a_sDate, "%DATETIME%");
    }
    return sMentions;
}

int VornPrinterConverter::generatePrintText()
{
    const sPrintTextProperties& r = m_pController->getPrintTextProperties();
    if (!r.Enabled)
        return 0;
    Layout oBlob;
    // A leading 2, then the mentions line, its position, alignment, colours, size, style, font and
    // both margins, in this order.
    oBlob.i32(2);
    oBlob.text(printTextMentions(r.Text, r.TextCompany, r.TextUser, r.TextDate));
    oBlob.i32(r.Position);
    oBlob.i32(r.Align);
    oBlob.text(r.Color);
    oBlob.text(r.BackColor);
    oBlob.i32(r.Size);
    oBlob.i32(r.Style);
    oBlob.text(r.Font);
    oBlob.i32(r.Margin);
    oBlob.i32(r.PageMargin);
    const int nSize = static_cast<int>(oBlob.block().size());
    return cryptData(oBlob.release(), nSize, QStringLiteral("PrintText"));
}

int VornPrinterConverter::generateFilterInfo()
{
    const sInfoFilterProperties& r = m_pController->getInfoFilterProperties();
    if (!r.Enabled)
        return 0;
    Layout oBlob;
    // Five 32-bit values: a leading 1 and the four filter settings.
    for (int nValue : {1, r.Model, r.Datas, r.BackColor, r.TextColor})
        oBlob.i32(nValue);
    const int nSize = static_cast<int>(oBlob.block().size());
    return cryptData(oBlob.release(), nSize, QStringLiteral("InfoFilter"));
}

// --- Header ----------------------------------------------------------------------------

QString VornPrinterConverter::nextVersion(const QString& a_sVersion)
{
    // Only the part before the first "." counts: "3.2" gives "4.0", while "" or "abc" is not a
    // number and gives "1.0".
    bool bNumber = false;
    const qint64 nMajor = a_sVersion.section(QLatin1Char('.'), 0, 0).toLongLong(&bNumber, 10);
    return QStringLiteral("%1.0").arg((bNumber ? nMajor : 0) + 1);
}

SecByteBlock VornPrinterConverter::containerHeader(int a_nKind, const QString& a_sServerUrl, int a_nCompanyId,
                                                   const QString& a_sCompany, const QString& a_sContentName,
                                                   const QString& a_sVersion)
{
    Layout oHeader;
    oHeader.i32(CONTAINER_FORMAT);
    oHeader.i32(a_nKind);
    oHeader.text(a_sServerUrl);
    oHeader.i32(a_nCompanyId);
    // Only the transfer kind carries the company name, so the fields after the company identifier
    // sit at different offsets in the two kinds.
    if (a_nKind == CONTAINER_KIND_TRANSFER)
        oHeader.text(a_sCompany);
    oHeader.text(a_sContentName);
    oHeader.text(a_sVersion);
    return oHeader.block();
}

int VornPrinterConverter::generateHeader()
{
    const VornPrinterController& c = *m_pController;
    // A print container always has an empty company name here; its version is the document's with
    // the major number raised by one.
    m_oHeader = containerHeader(CONTAINER_KIND_PRINT, KSWebServiceUtilities::serverUrl(c.account().oConfiguration),
                                c.account().nCompanyId, QString(), c.document().sContentName, nextVersion(c.document().sVersion));
    return 0;
}

// --- Index ---------------------------------------------------------------------------------

void VornPrinterConverter::generateIndex()
{
    delete m_pIndexRoot;
    auto* pRoot = new s_index(s_index::TYPE_FOLDER, QStringLiteral("."));
    // Offsets count from the start of the container: the content part begins right after the
    // header. With an 80-byte header, a 1000-byte content part and a 72-byte blob, the blob's
    // offset is 1080.
    pRoot->offset = static_cast<unsigned int>(m_oHeader.size());
    // The content part plus one child for each option blob.
    pRoot->childCount = static_cast<unsigned int>(m_lOptionBlobs.size()) + 1;

    auto* pContent = new s_index(s_index::TYPE_FILE, QStringLiteral("content.pdf"));
    pContent->offset = pRoot->offset;
    // The size is that of the encrypted file on disk, clear prefix and tag included, so it matches
    // what generateVorn copies.
    pContent->size = static_cast<unsigned int>(QFileInfo(workFile("content.pdf")).size());
    pContent->iv = m_oContentIV;
    pRoot->firstChild = pContent;

    s_index* pPrevious = pContent;
    for (const sWrappedData* pBlob : qAsConst(m_lOptionBlobs)) {
        auto* pNode = new s_index(s_index::TYPE_FILE, pBlob->name);
        pNode->offset = pPrevious->offset + pPrevious->size;
        pNode->size = static_cast<unsigned int>(pBlob->data.size());
        pNode->iv = pBlob->iv;
        pPrevious->next = pNode;
        pPrevious = pNode;
    }
    m_pIndexRoot = pRoot;
}

SecByteBlock VornPrinterConverter::getIndexData(bool a_bWide, std::map<unsigned int, std::string>& a_oPositions) const
{
    SecByteBlock oData;
    if (!m_pIndexRoot)
        return oData;
    SecByteBlockSink oSink(oData);
    m_pIndexRoot->generateIndexData(oSink, a_bWide, a_oPositions, nullptr, false);
    return oData;
}

// --- Integrity value ------------------------------------------------------------------------

int VornPrinterConverter::computeVornHMAC()
{
    QFile oContent(workFile("content.pdf"));
    if (m_sWorkFolder.isEmpty() || !oContent.open(QIODevice::ReadOnly)) {
        m_pHmac.reset();
        emit vornConversionError(ERROR_HMAC_VORN_NO_INPUT);
        return 1;
    }
    bool bDone = false;
    try {
        // Exactly the bytes of the container file, in its order. The digest
        // begun with the content part goes on unless the header changed since;
        // then it starts again from the file.
        std::unique_ptr<CryptoPP::HMAC<CryptoPP::SHA256>> pHmac = std::move(m_pHmac);
        bDone = true;
        // A restart draws a new integrity key, so hmacKey() must be read only after this step
        // succeeds.
        if (!pHmac || m_oHashedHeader != m_oHeader) {
            CryptoPP::AutoSeededRandomPool oRandom;
            m_oHmacKey.CleanNew(kKeyLength);
            oRandom.GenerateBlock(m_oHmacKey, m_oHmacKey.size());
            pHmac = std::make_unique<CryptoPP::HMAC<CryptoPP::SHA256>>(m_oHmacKey, m_oHmacKey.size());
            pHmac->Update(m_oHeader, m_oHeader.size());
            SecByteBlock oBuffer(STREAM_BLOCK);
            for (;;) {
                const qint64 nRead = oContent.read(reinterpret_cast<char*>(oBuffer.data()), STREAM_BLOCK);
                // A read error or a cancel marks failure; a read of zero bytes ends the loop
                // normally at the end of the file.
                if (nRead < 0 || m_bCancel)
                    bDone = false;
                if (nRead <= 0 || !bDone)
                    break;
                pHmac->Update(oBuffer, static_cast<size_t>(nRead));
            }
        }
        if (bDone) {
            for (const sWrappedData* pBlob : qAsConst(m_lOptionBlobs))
                pHmac->Update(pBlob->data, pBlob->data.size());
            unsigned char aDigest[CryptoPP::SHA256::DIGESTSIZE];
            pHmac->Final(aDigest);
            // The 32-byte digest becomes a 44-character Base64 text.
            m_sIntegrity = QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(aDigest), sizeof aDigest).toBase64());
        }
    } catch (const CryptoPP::Exception&) {
        bDone = false;
    }
    if (bDone)
        return 0;
    if (!m_bCancel)
        emit vornConversionError(ERROR_HMAC_VORN);
    return 1;
}

// --- Local container file ---------------------------------------------------------------------

bool VornPrinterConverter::generateVorn(const QString& a_sPath) const
{
    // A destination that cannot be opened is returned from before anything else happens; once it
    // is opened, it is truncated, and any later failure deletes it.
    QFile oDestination(a_sPath);
    if (!oDestination.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;

    bool bWritten = false;
    QFile oContent(workFile("content.pdf"));
    // Header, content part, then blobs: the same order as the digest and the index offsets.
    if (!m_sWorkFolder.isEmpty() && oContent.open(QIODevice::ReadOnly) &&
        VornStreamCipher::writeAll(oDestination, m_oHeader, m_oHeader.size())) {
        SecByteBlock oBuffer(STREAM_BLOCK);
        bWritten = true;
        for (;;) {
            const qint64 nRead = oContent.read(reinterpret_cast<char*>(oBuffer.data()), STREAM_BLOCK);
            if (nRead == 0)
                break;
            if (nRead < 0 || !VornStreamCipher::writeAll(oDestination, oBuffer, static_cast<size_t>(nRead))) {
                bWritten = false;
                break;
            }
        }
        for (const sWrappedData* pBlob : m_lOptionBlobs) {
            if (!bWritten)
                break;
            bWritten = VornStreamCipher::writeAll(oDestination, pBlob->data, pBlob->data.size());
        }
        // Unbuffered writes still get a flush and an error check before the file counts as whole.
        bWritten = bWritten && oDestination.flush() && oDestination.error() == QFileDevice::NoError;
    }
    oDestination.close();
    // A partial container is worse than none: it would look whole.
    if (!bWritten || oDestination.error() != QFileDevice::NoError) {
        oDestination.remove();
        return false;
    }
    return true;
}

} // namespace kestrane
