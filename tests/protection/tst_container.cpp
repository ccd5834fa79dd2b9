// The container a converted job becomes, read back from its formats alone: the
// header, the parts found through the index and decrypted with plain Crypto++
// calls, the option blobs byte for byte, the integrity value, and the local
// ".vorn" file when the disk fills up.
#include "protection/s_index.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"

#include "containerreader.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace kestrane;
using namespace vorntest;

namespace {

using Blobs = QList<QPair<QByteArray, QByteArray>>; // index name, plain layout

// Drives VornPrinterConverter through a Session's controller and compares what it writes with
// layouts built here from the reader helpers le32 and lenText; lenText puts a four-byte
// little-endian length before the bytes, as the index bytes checked in printIndexPositions show.
// Each test first writes content_tmp.pdf into the converter's work folder. It then either runs
// vornConversion whole through runPipeline, or calls the steps in the order cryptPDFContent,
// generateHeader, generateIndex, computeVornHMAC, and ends with generateVorn for the local copy.
// initTestCase stores the base URL once, so the container headers expected here carry kServerUrl.
// FileSizeLimit makes writes fail for the rows that need a full disk.
const char* const kServerUrl = "https://vorn.example.test:8443";

// The same seed gives the same bytes, so a row's content can be compared after decryption and
// twoRunsDiffer feeds equal input to both runs.
QByteArray randomBytes(int a_nSize, quint32 a_nSeed)
{
    QByteArray oBytes(a_nSize, '\0');
    QRandomGenerator oRandom(a_nSeed);
    for (char& c : oBytes)
        c = static_cast<char>(oRandom.generate() & 0xFF);
    return oBytes;
}

// A PNG of a few bytes is enough: the blob carries the file as it is.
const QByteArray kImage = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001");

// Grouped so a data row can carry all three option sets in one QFETCH column; a default Options is
// expected to produce no option blob at all, as the "no option" row shows.
struct Options
{
    sWatermarkProperties watermark;
    sPrintTextProperties printText;
    sInfoFilterProperties infoFilter;
};

// The text holds non-ASCII characters, so the blob is checked to store its UTF-8 bytes behind the
// length.
Options textWatermark()
{
    Options o;
    o.watermark.Enabled = true;
    o.watermark.Text = QString::fromUtf8("CONFIDENTIEL – Société");
    o.watermark.TextColor = "FF0000";
    o.watermark.TextSize = 32;
    o.watermark.TextStyle = 3;
    o.watermark.Font = "Open Sans";
    o.watermark.Disposition = 2;
    o.watermark.Position = 11;
    o.watermark.Repeat = 1;
    o.watermark.Stretch = 100;
    o.watermark.Opacity = 40;
    o.watermark.Margin = 1;
    // Not carried by the text variant.
    o.watermark.Image = QString::fromLatin1(kImage.toBase64());
    o.watermark.ImageFormat = "png";
    return o;
}

// Expected layout for textWatermark: le32(1), a zero byte for the text variant, then text, color,
// size, style, font, disposition, position, repeat, stretch, opacity and margin, in that order.
QByteArray textWatermarkBlob()
{
    return le32(1) + QByteArray(1, 0) + lenText(QString::fromUtf8("CONFIDENTIEL – Société").toUtf8()) +
           lenText("FF0000") + le32(32) + le32(3) + lenText("Open Sans") + le32(2) + le32(11) + le32(1) + le32(100) +
           le32(40) + le32(1);
}

// Builds on textWatermark and enables the print text and the information filter too; the rows
// expect the blobs in the order Watermark, PrintText, InfoFilter.
Options allThree()
{
    Options o = textWatermark();
    o.printText.Enabled = true;
    o.printText.Text = "Diffusion restreinte";
    o.printText.TextCompany = QString::fromUtf8("Émis par");
    o.printText.TextUser = QString::fromUtf8("Imprimé par ");
    o.printText.TextDate = "Le";
    o.printText.Position = 3;
    o.printText.Align = 2;
    o.printText.Color = "000000FF";
    o.printText.BackColor = "FFFFFF80";
    o.printText.Size = 9;
    o.printText.Style = 2;
    o.printText.Font = "Arial";
    o.printText.Margin = 1;
    o.printText.PageMargin = 2;
    o.infoFilter.Enabled = true;
    o.infoFilter.Model = 3;
    o.infoFilter.Datas = 1 | 4 | 16;
    // 0xFF112233 does not fit in a positive int, so it is cast; the blob must carry the same four
    // bytes back.
    o.infoFilter.TextColor = static_cast<int>(0xFF112233);
    o.infoFilter.BackColor = 0x40FFFFFF;
    return o;
}

// The four labels are folded into one mentions string by the printTextMentions rules tested below;
// "Imprimé par " already ends with a space, so no second space is added before %USERNAME%.
QByteArray allThreePrintTextBlob()
{
    const QByteArray oMentions =
        QString::fromUtf8("Diffusion restreinte\nÉmis par %COMPANY% - Imprimé par %USERNAME% - Le %DATETIME%").toUtf8();
    return le32(2) + lenText(oMentions) + le32(3) + le32(2) + lenText("000000FF") + lenText("FFFFFF80") + le32(9) +
           le32(2) + lenText("Arial") + le32(1) + le32(2);
}

QByteArray allThreeInfoFilterBlob()
{
    // Datas 1 | 4 | 16 is 21; the back color is written before the text color, the reverse of the
    // fields' order in Options.
    return le32(1) + le32(3) + le32(21) + le32(0x40FFFFFF) + le32(static_cast<qint32>(0xFF112233));
}

// Kind 0 headers open with le32(14) and le32(0); kind 1 adds the company name, see header_data.
// The version is written as given, so callers pass "1.0" for a session whose version is "0.0".
QByteArray expectedHeader(const QByteArray& a_oContentName, const QByteArray& a_oVersion, qint32 a_nCompanyId)
{
    return le32(14) + le32(0) + lenText(kServerUrl) + le32(a_nCompanyId) + lenText(a_oContentName) +
           lenText(a_oVersion);
}

// While it lives, writes past a_nBytes fail in this process (the signal that
// would end it is ignored meanwhile).
class FileSizeLimit
{
public:
    // Only the soft limit is lowered. SIGXFSZ is ignored first so that a write past the limit
    // fails with an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t a_nBytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_oSaved);
        struct rlimit oSmall = m_oSaved;
        oSmall.rlim_cur = a_nBytes;
        m_pPrevious = std::signal(SIGXFSZ, SIG_IGN);
        // If setrlimit fails the destructor still restores the saved values; callers check isSet
        // so a test never runs believing a limit is in place.
        m_bSet = ::setrlimit(RLIMIT_FSIZE, &oSmall) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_oSaved);
        std::signal(SIGXFSZ, m_pPrevious);
    }
    bool isSet() const { return m_bSet; }

private:
    // Both limits as they were found, put back whole in the destructor.
    struct rlimit m_oSaved;
    // The SIGXFSZ handler in place before the constructor ran, restored on destruction.
    void (*m_pPrevious)(int) = nullptr;
    bool m_bSet = false;
};

// A print controller for a job of its own, with a session's document fields.
struct Session
{
    // Declared before controller: members are built in declaration order, and controller's
    // initializer reads job's folder and name.
    PrintJob job;
    VornPrinterController controller{job.folder.path(), job.name};

    explicit Session(const Options& a_oOptions = Options())
    {
        // These are the values the expected header is built from; version "0.0" becomes "1.0" in
        // the header.
        controller.document().sContentName = "D7f3-x_42";
        controller.document().sVersion = "0.0";
        controller.account().nCompanyId = -2;
        controller.m_oWatermarkProperties = a_oOptions.watermark;
        controller.m_oPrintTextProperties = a_oOptions.printText;
        controller.m_oInfoFilterProperties = a_oOptions.infoFilter;
    }
};

// What the pipeline left in the work folder, beside the marker that says the
// folder is in use.
QStringList workFolderEntries(const VornPrinterConverter& a_oConverter)
{
    // Hidden is included so a leftover dot-file in the work folder would show up too.
    QStringList lEntries =
        QDir(a_oConverter.workFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    lEntries.removeOne(QStringLiteral(".inuse"));
    return lEntries;
}

// Runs the encryption pipeline over a_oPdf as the converted document.
bool runPipeline(VornPrinterConverter& a_oConverter, const QByteArray& a_oPdf, QString* a_pError = nullptr)
{
    // vornConversion reads the converted document under this name; the test puts the given bytes
    // there in its place.
    if (!writeFile(a_oConverter.workFolder() + "content_tmp.pdf", a_oPdf))
        return false;
    // The spies must exist before the call; the counts are read right after it returns, so only
    // signals emitted during the call are seen.
    QSignalSpy oDone(&a_oConverter, &VornPrinterConverter::vornConversionDone);
    QSignalSpy oError(&a_oConverter, &VornPrinterConverter::vornConversionError);
    a_oConverter.vornConversion();
    // Only the first error message is handed back.
    if (a_pError && !oError.isEmpty())
        *a_pError = oError.first().first().toString();
    // Success needs exactly one done signal and no error at all.
    return oDone.count() == 1 && oError.isEmpty();
}

} // namespace

// Registered so QFETCH can carry these types in test data columns.
Q_DECLARE_METATYPE(Options)
Q_DECLARE_METATYPE(Blobs)

class TestContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        // A static shared by every controller, so setting it once here covers all tests.
        VornPrinterController::g_nStartPauseMs = 0;
        // The URL stored here reaches each container header, which is why expectedHeader writes
        // kServerUrl.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, QString::fromLatin1(kServerUrl));
    }

    // indexLength follows from record sizes: 6 opening bytes and a 10-byte root record, then per
    // file 1 type byte, 4 plus the name's length, 4 size, 4 offset and 12 IV bytes. "content.pdf"
    // gives 36, so 16 + 36 = 52; "Watermark" and "PrintText" add 34 each and "InfoFilter" 35, so
    // all three make 52 + 34 + 34 + 35 = 155.
    void containerReadsBack_data()
    {
        QTest::addColumn<int>("pdfSize");
        QTest::addColumn<Options>("options");
        QTest::addColumn<Blobs>("blobs");
        QTest::addColumn<int>("indexLength");

        QTest::newRow("no option") << 1000 << Options() << Blobs() << 52;
        Options oOverlay;
        oOverlay.infoFilter = allThree().infoFilter;
        QTest::newRow("overlay only") << 1000 << oOverlay << Blobs{{"InfoFilter", allThreeInfoFilterBlob()}} << 52 + 35;
        QTest::newRow("text watermark") << 1000 << textWatermark() << Blobs{{"Watermark", textWatermarkBlob()}}
                                        << 52 + 34;
        QTest::newRow("all three") << 1000 << allThree()
                                   << Blobs{{"Watermark", textWatermarkBlob()},
                                            {"PrintText", allThreePrintTextBlob()},
                                            {"InfoFilter", allThreeInfoFilterBlob()}}
                                   << 155;

        Options oImage = allThree();
        oImage.watermark.Text.clear();
        oImage.watermark.ImageFormat = "png";
        // Line breaks and other characters outside the alphabet are skipped.
        oImage.watermark.Image = QString::fromLatin1(kImage.toBase64()).insert(8, "\r\n*");
        oImage.printText.Enabled = false;
        oImage.infoFilter.Enabled = false;
        // Clearing Text selects the image variant, marked by byte 1 and carrying format and image
        // bytes instead of the text fields; the index is still 86 because only the name
        // "Watermark" counts there.
        QTest::newRow("image watermark") << 1000 << oImage
                                         << Blobs{{"Watermark", le32(1) + QByteArray(1, 1) + lenText("png") +
                                                                    lenText(kImage) + le32(2) + le32(11) + le32(1) +
                                                                    le32(100) + le32(40) + le32(1)}}
                                         << 86;
        Options oEmpty;
        oEmpty.watermark.Enabled = true;
        // Empty text also takes the image variant: empty format and image give two zero lengths,
        // and the six zero fields from disposition to margin make the 24 zero bytes.
        QTest::newRow("watermark with nothing in it")
            << 1000 << oEmpty << Blobs{{"Watermark", le32(1) + QByteArray(1, 1) + le32(0) + le32(0) + QByteArray(24, 0)}}
            << 86;
        // The content crosses the read blocks, and ends inside one.
        QTest::newRow("content over several blocks")
            << 2 * VornPrinterConverter::STREAM_BLOCK + 4097 << allThree()
            << Blobs{{"Watermark", textWatermarkBlob()},
                     {"PrintText", allThreePrintTextBlob()},
                     {"InfoFilter", allThreeInfoFilterBlob()}}
            << 155;
        // Zero bytes of content still yield a content part and its record, giving the bare 52-byte
        // index.
        QTest::newRow("empty content") << 0 << Options() << Blobs() << 52;
    }

    void containerReadsBack()
    {
        QFETCH(int, pdfSize);
        QFETCH(Options, options);
        QFETCH(Blobs, blobs);
        QFETCH(int, indexLength);

        Session oSession(options);
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        QSignalSpy oProgress(&oConverter, &VornPrinterConverter::vornConversionProgress);
        const QByteArray oPdf = randomBytes(pdfSize, 7);
        QVERIFY(runPipeline(oConverter, oPdf));
        QList<float> lProgress;
        for (const QList<QVariant>& rArguments : oProgress)
            lProgress << rArguments.first().toFloat();
        // Progress values are compared exactly, so adding, removing or reordering a step changes
        // this list.
        QCOMPARE(lProgress, (QList<float>{0.3f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.9f, 1.0f}));
        // The plain PDF is gone; only the encrypted content stays.
        QCOMPARE(workFolderEntries(oConverter), QStringList{"content.pdf"});

        QTemporaryDir oOut;
        const QString sVorn = oOut.filePath("Rapport annuel.vorn");
        QVERIFY(oConverter.generateVorn(sVorn));
        const QByteArray oContainer = readFile(sVorn);

        // The Session's "0.0" version appears as "1.0" in the written header.
        const QByteArray oHeader = expectedHeader("D7f3-x_42", "1.0", -2);
        QVERIFY(oContainer.startsWith(oHeader));
        QCOMPARE(toBytes(oConverter.header()), oHeader);
        // Each part takes 32 bytes more than its plain text, once for the content and once per
        // blob; the header is counted once.
        QCOMPARE(oContainer.size(), oHeader.size() + pdfSize + 32 + [&] {
            int nTotal = 0;
            for (const auto& rBlob : blobs)
                nTotal += rBlob.second.size() + 32;
            return nTotal;
        }());

        std::map<unsigned int, std::string> oPositions;
        const QByteArray oIndex = toBytes(oConverter.getIndexData(false, oPositions));
        QCOMPARE(oIndex.size(), indexLength);
        QVector<IndexRecord> lRecords;
        QVERIFY(readPrintIndex(oIndex, lRecords));
        // One record for the content plus one per option blob, and the map gets one entry per
        // record.
        QCOMPARE(lRecords.size(), blobs.size() + 1);
        QCOMPARE(oPositions.size(), size_t(lRecords.size()));

        const QByteArray oKey = toBytes(oConverter.contentKey());
        QCOMPARE(oKey.size(), 32);
        // Parts follow the header back to back in index order, so each offset is the previous
        // offset plus the previous size.
        quint32 nExpectedOffset = quint32(oHeader.size());
        QSet<QByteArray> oAads;
        for (int n = 0; n < lRecords.size(); ++n) {
            const IndexRecord& r = lRecords.at(n);
            QCOMPARE(r.name, n == 0 ? QByteArray("content.pdf") : blobs.at(n - 1).first);
            QCOMPARE(r.offset, nExpectedOffset);
            // Each record's position is a key of the map, and the value stored for it is empty.
            QVERIFY(oPositions.count(quint32(r.position)) == 1);
            QVERIFY(oPositions.at(quint32(r.position)).empty());
            nExpectedOffset += r.size;

            const QByteArray oPart = oContainer.mid(int(r.offset), int(r.size));
            // The first 16 bytes of every part are gathered; after the loop they must all differ.
            oAads.insert(oPart.left(16));
            QByteArray oPlain;
            QVERIFY2(decryptPart(oPart, oKey, r.iv, oPlain), r.name.constData());
            QCOMPARE(oPlain, n == 0 ? oPdf : blobs.at(n - 1).second);

            // The 16 bytes in clear are bound to the part as additional data.
            QByteArray oChanged = oPart;
            // Byte 3 lies inside the 16 clear bytes, so decryption must now fail.
            oChanged[3] = char(oChanged.at(3) ^ 0x01);
            QVERIFY(!decryptPart(oChanged, oKey, r.iv, oPlain));
        }
        QCOMPARE(nExpectedOffset, quint32(oContainer.size()));
        QCOMPARE(oAads.size(), lRecords.size());
        // The content's IV is the one the first index record carries.
        QCOMPARE(toBytes(oConverter.contentIV()), lRecords.first().iv);

        // 44 characters is the base64 length of a 32-byte HMAC-SHA256, and the value covers the
        // whole file as written, header included.
        QCOMPARE(oConverter.integrity().size(), 44);
        QCOMPARE(oConverter.integrity().toLatin1(),
                 hmacSha256Base64(toBytes(oConverter.hmacKey()), oContainer));
    }

    // Same session and same content twice: the header matches byte for byte, while the first
    // part's 16 clear bytes, the rest of the container and the integrity value all differ, so they
    // do not follow from the input alone.
    void twoRunsDiffer()
    {
        Session oSession(allThree());
        const QByteArray oPdf = randomBytes(5000, 3);
        QTemporaryDir oOut;
        QByteArray aContainers[2];
        QString aIntegrity[2];
        for (int n = 0; n < 2; ++n) {
            // A new converter each pass, sharing one controller, so no state carries over from the
            // first run.
            VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
            QVERIFY(runPipeline(oConverter, oPdf));
            QVERIFY(oConverter.generateVorn(oOut.filePath("c.vorn")));
            aContainers[n] = readFile(oOut.filePath("c.vorn"));
            aIntegrity[n] = oConverter.integrity();
        }
        QCOMPARE(aContainers[0].size(), aContainers[1].size());
        const int nHeader = expectedHeader("D7f3-x_42", "1.0", -2).size();
        QVERIFY(aContainers[0].left(nHeader) == aContainers[1].left(nHeader));
        QVERIFY(aContainers[0].mid(nHeader, 16) != aContainers[1].mid(nHeader, 16));
        QVERIFY(aContainers[0].mid(nHeader + 16) != aContainers[1].mid(nHeader + 16));
        QVERIFY(aIntegrity[0] != aIntegrity[1]);
    }

    // A header made anew after the content was encrypted still gets an
    // integrity value of exactly the container's bytes.
    void integrityFollowsTheHeader()
    {
        Session oSession;
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        QVERIFY(writeFile(oConverter.workFolder() + "content_tmp.pdf", randomBytes(3000, 5)));
        QCOMPARE(oConverter.cryptPDFContent(), 0);
        // Renamed after encryption; generateHeader picks up the new name, and the index and the
        // HMAC are then redone in that order.
        oSession.controller.document().sContentName = "Autre-nom";
        oConverter.generateHeader();
        oConverter.generateIndex();
        QCOMPARE(oConverter.computeVornHMAC(), 0);
        QTemporaryDir oOut;
        QVERIFY(oConverter.generateVorn(oOut.filePath("c.vorn")));
        const QByteArray oContainer = readFile(oOut.filePath("c.vorn"));
        QVERIFY(oContainer.startsWith(expectedHeader("Autre-nom", "1.0", -2)));
        QCOMPARE(oConverter.integrity().toLatin1(), hmacSha256Base64(toBytes(oConverter.hmacKey()), oContainer));
    }

    void contentEncryptionStops_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("write fails") << "rlimit";
        QTest::newRow("cancelled") << "cancel";
    }

    // The encryption's threads end however it stops; only a failure is
    // reported.
    void contentEncryptionStops()
    {
        QFETCH(QString, fault);
        Session oSession;
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        // 6 MiB of content against a 1 MiB file size limit, so the encrypted output cannot be
        // written whole.
        QVERIFY(writeFile(oConverter.workFolder() + "content_tmp.pdf", randomBytes(6 << 20, 2)));
        QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
        int nResult = 0;
        if (fault == "rlimit") {
            {
                // The limit is lifted when this block ends, before the checks, so the test's own
                // file operations are not cut short.
                FileSizeLimit oLimit(1 << 20);
                QVERIFY(oLimit.isSet());
                nResult = oConverter.cryptPDFContent();
            }
            QCOMPARE(oError.count(), 1);
            QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CRYPT_CONTENT);
        } else {
            // Cancelling before the call stops the encryption as well: it returns 1 but emits no
            // error.
            oConverter.cancelConversion();
            nResult = oConverter.cryptPDFContent();
            QCOMPARE(oError.count(), 0);
        }
        QCOMPARE(nResult, 1);
        // The plain PDF stays for a retry; nothing pretends to be whole.
        QVERIFY(QFile::exists(oConverter.workFolder() + "content_tmp.pdf"));
        // A missing file reports size 0, so this holds whether content.pdf was left partial or
        // never created.
        QVERIFY(QFileInfo(oConverter.workFolder() + "content.pdf").size() < (6 << 20) + 32);
    }

    // Text, when present, ends with a line break; each non-empty label gets a space unless it ends
    // with one, then its placeholder, and labels are joined by " - ".
    void mentions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("mentions");

        QTest::newRow("text only") << "CONFIDENTIEL" << "" << "" << "" << "CONFIDENTIEL\n";
        QTest::newRow("labels only") << "" << QString::fromUtf8("Émis par") << QString::fromUtf8("Imprimé par") << "Le"
                                     << QString::fromUtf8("Émis par %COMPANY% - Imprimé par %USERNAME% - Le %DATETIME%");
        // The separator follows the line break.
        QTest::newRow("text and user") << "CONFIDENTIEL" << "" << "Par" << ""
                                       << "CONFIDENTIEL\n - Par %USERNAME%";
        // "De " keeps its one space and "Le  " its two; no space is added to either.
        QTest::newRow("labels ending with a space") << "" << "De " << "" << "Le  "
                                                    << "De %COMPANY% - Le  %DATETIME%";
        QTest::newRow("date alone") << "" << "" << "" << "Le" << "Le %DATETIME%";
        QTest::newRow("nothing") << "" << "" << "" << "" << "";
    }

    void mentions()
    {
        QFETCH(QString, text);
        QFETCH(QString, company);
        QFETCH(QString, user);
        QFETCH(QString, date);
        QFETCH(QString, mentions);
        QCOMPARE(VornPrinterConverter::printTextMentions(text, company, user, date), mentions);
    }

    // nextVersion adds one to the integer part: "3.7" gives "4.0" and "9.0" gives "10.0"; empty or
    // unparsable text gives "1.0", the same as "0.0".
    void header_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray oStart = le32(14);
        const QByteArray oUrl = lenText("https://s.test");
        QTest::newRow("new document") << 0 << "0.0" << oStart + le32(0) + oUrl + le32(77) + lenText("C1") + lenText("1.0");
        QTest::newRow("no version") << 0 << "" << oStart + le32(0) + oUrl + le32(77) + lenText("C1") + lenText("1.0");
        QTest::newRow("not a number") << 0 << "v2.0"
                                      << oStart + le32(0) + oUrl + le32(77) + lenText("C1") + lenText("1.0");
        // One byte longer.
        QTest::newRow("ninth version") << 0 << "9.0"
                                       << oStart + le32(0) + oUrl + le32(77) + lenText("C1") + lenText("10.0");
        QTest::newRow("minor part ignored") << 0 << "3.7"
                                            << oStart + le32(0) + oUrl + le32(77) + lenText("C1") + lenText("4.0");
        // The transfer keeps its version and carries the company's name.
        QTest::newRow("transfer") << 1 << "5.0"
                                  << oStart + le32(1) + oUrl + le32(77) + lenText(QString::fromUtf8("Société").toUtf8()) +
                                         lenText("C1") + lenText("5.0");
    }

    void header()
    {
        QFETCH(int, kind);
        QFETCH(QString, version);
        QFETCH(QByteArray, bytes);
        // Only kind 0 goes through nextVersion, matching how the rows build their expected
        // version.
        const QString sVersion = kind == 0 ? VornPrinterConverter::nextVersion(version) : version;
        QCOMPARE(toBytes(VornPrinterConverter::containerHeader(kind, "https://s.test", 77, QString::fromUtf8("Société"),
                                                               "C1", sVersion)),
                 bytes);
    }

    // The print index of three blobs, position by position.
    void printIndexPositions()
    {
        Session oSession(allThree());
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        std::map<unsigned int, std::string> oPositions{{999, "kept"}};
        // No index yet: nothing, and the map is left as it is.
        QCOMPARE(oConverter.getIndexData(false, oPositions).size(), size_t(0));
        QCOMPARE(oPositions.size(), size_t(1));

        QVERIFY(runPipeline(oConverter, randomBytes(100, 1)));
        oPositions.clear();
        const QByteArray oIndex = toBytes(oConverter.getIndexData(false, oPositions));
        QCOMPARE(oIndex.size(), 155);
        std::vector<unsigned int> lKeys;
        for (const auto& rEntry : oPositions)
            lKeys.push_back(rEntry.first);
        // Keys sit one byte past each file record's start (16, 52, 86, 120), where the name begins
        // after the type byte.
        QCOMPARE(lKeys, (std::vector<unsigned int>{17, 53, 87, 121}));
        // Bytes 6 to 15 are the root folder record: type 1, the name "." with length 1, and a
        // child count of 4.
        QCOMPARE(oIndex.mid(6, 10), QByteArray::fromHex("01010000002e04000000"));
        // Each file record begins with type byte 0.
        for (int nRecord : {16, 52, 86, 120})
            QCOMPARE(oIndex.at(nRecord), char(0));
    }

    // A tree with a sub-folder, as the transfer builds it, in the three forms.
    void indexForms_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<unsigned int>>("positions");

        const QByteArray oIvA(12, 'a');
        const QByteArray oIvB(12, 'b');
        auto le64 = [](qint64 a_nValue) {
            QByteArray oBytes(8, '\0');
            qToLittleEndian(a_nValue, oBytes.data());
            return oBytes;
        };
        // Folder records hold type byte 1, the name and a le32 child count, with no size, offset
        // or IV.
        const QByteArray oRoot = QByteArray::fromHex("01") + lenText(".") + le32(2);
        const QByteArray oFolder = QByteArray::fromHex("01") + lenText("d") + le32(1);
        // Normal form: a.txt takes 1 + 9 + 4 + 4 + 12 = 30 bytes from 16, folder "d" 10, so é.pdf
        // starts at 56 and its name at 57. In compact form a.txt keeps only its size, 14 bytes, so
        // é.pdf starts at 40 with its name at 41.
        QTest::newRow("normal") << false << false
                                << QByteArray::fromHex("ff0200000000") + oRoot + QByteArray(1, 0) + lenText("a.txt") +
                                       le32(40) + le32(100) + oIvA + oFolder + QByteArray(1, 0) +
                                       lenText(QString::fromUtf8("é.pdf").toUtf8()) + le32(33) + le32(140) + oIvB
                                << QList<unsigned int>{17, 57};
        // Only the file under the root loses its offset and IV.
        QTest::newRow("compact") << false << true
                                 << QByteArray::fromHex("ff0200000000") + oRoot + QByteArray(1, 0) + lenText("a.txt") +
                                        le32(40) + oFolder + QByteArray(1, 0) +
                                        lenText(QString::fromUtf8("é.pdf").toUtf8()) + le32(33) + le32(140) + oIvB
                                 << QList<unsigned int>{17, 41};
        // The sixth header byte becomes 1 and sizes and offsets take 8 bytes from wideSize and
        // wideOffset, so a.txt takes 38 bytes and é.pdf's record starts at 64, its name at 65.
        QTest::newRow("wide") << true << false
                              << QByteArray::fromHex("ff0200000001") + oRoot + QByteArray(1, 0) + lenText("a.txt") +
                                     le64(5000000000) + le64(6000000000) + oIvA + oFolder + QByteArray(1, 0) +
                                     lenText(QString::fromUtf8("é.pdf").toUtf8()) + le64(33) + le64(11000000000) + oIvB
                              << QList<unsigned int>{17, 65};
    }

    void indexForms()
    {
        QFETCH(bool, wide);
        QFETCH(bool, compact);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<unsigned int>, positions);

        // The tree is linked by firstChild and next; childCount is set by hand and written as
        // given, matching the le32(2) and le32(1) in the expected bytes.
        s_index oRoot(s_index::TYPE_FOLDER, ".");
        oRoot.childCount = 2;
        auto* pFile = new s_index(s_index::TYPE_FILE, "a.txt");
        pFile->size = 40;
        pFile->offset = 100;
        pFile->wideSize = 5000000000;
        pFile->wideOffset = 6000000000;
        // The hashes come back through the positions map, keyed by where each file's name starts
        // in the index.
        pFile->hash = "hash-a";
        pFile->iv.Assign(reinterpret_cast<const CryptoPP::byte*>("aaaaaaaaaaaa"), 12);
        auto* pFolder = new s_index(s_index::TYPE_FOLDER, "d");
        pFolder->childCount = 1;
        auto* pInner = new s_index(s_index::TYPE_FILE, QString::fromUtf8("é.pdf"));
        pInner->size = 33;
        pInner->offset = 140;
        pInner->wideSize = 33;
        pInner->wideOffset = 11000000000;
        pInner->hash = "hash-b";
        pInner->iv.Assign(reinterpret_cast<const CryptoPP::byte*>("bbbbbbbbbbbb"), 12);
        oRoot.firstChild = pFile;
        pFile->next = pFolder;
        pFolder->firstChild = pInner;

        CryptoPP::SecByteBlock oData;
        SecByteBlockSink oSink(oData);
        std::map<unsigned int, std::string> oPositions;
        // wide chooses 8-byte sizes and offsets; compact drops offset and IV only for the file
        // directly under the root.
        oRoot.generateIndexData(oSink, wide, oPositions, nullptr, compact);
        QCOMPARE(toBytes(oData), bytes);
        QCOMPARE(oPositions.size(), size_t(2));
        QCOMPARE(oPositions.at(positions.at(0)), std::string("hash-a"));
        QCOMPARE(oPositions.at(positions.at(1)), std::string("hash-b"));
    }

    void pipelineErrors()
    {
        Session oSession(allThree());
        {
            // No converted PDF: nothing is encrypted.
            VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
            QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
            QSignalSpy oDone(&oConverter, &VornPrinterConverter::vornConversionDone);
            oConverter.vornConversion();
            QCOMPARE(oError.count(), 1);
            QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CRYPT_CONTENT);
            QCOMPARE(oDone.count(), 0);
        }
        {
            // The encrypted content vanishes before the integrity value.
            VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
            QVERIFY(writeFile(oConverter.workFolder() + "content_tmp.pdf", "%PDF-1.4"));
            QCOMPARE(oConverter.cryptPDFContent(), 0);
            QVERIFY(QFile::remove(oConverter.workFolder() + "content.pdf"));
            QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
            // 1 means failure here, as 0 meant success for cryptPDFContent above.
            QCOMPARE(oConverter.computeVornHMAC(), 1);
            QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_HMAC_VORN_NO_INPUT);
            QVERIFY(oConverter.integrity().isEmpty());
        }
        {
            // A blob without a content key: reported, and the plain buffer is
            // still released (the sanitizer would see a leak).
            VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
            QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
            // No content key exists since nothing was encrypted; cryptData returns 1, emits
            // ERROR_CRYPT_DATA and stores no option blob.
            QCOMPARE(oConverter.cryptData(new unsigned char[20](), 20, "InfoFilter"), 1);
            QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CRYPT_DATA);
            QVERIFY(oConverter.optionBlobs().isEmpty());
        }
    }

    void localCopyFullDisk_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full file system") << "tmpfs";
        QTest::newRow("file size limit") << "rlimit";
    }

    // A local copy that cannot be written whole leaves no file behind.
    void localCopyFullDisk()
    {
        QFETCH(QString, fault);
        Session oSession(allThree());
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        // 300 KiB of content cannot fit in either 64 KiB limit used below.
        QVERIFY(runPipeline(oConverter, randomBytes(300 * 1024, 9)));

        QTemporaryDir oOut;
        const QString sFolder = oOut.filePath("disk");
        QVERIFY(QDir().mkpath(sFolder));
        const QString sVorn = sFolder + "/copie.vorn";
        bool bWritten = true;
        if (fault == "tmpfs") {
            if (::mount("tmpfs", QFile::encodeName(sFolder).constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("tmpfs cannot be mounted here (no privilege); the file size limit row covers the fault");
            bWritten = oConverter.generateVorn(sVorn);
            // Checked before unmounting, because after umount2 the path shows the folder
            // underneath, not the tmpfs.
            const bool bLeft = QFile::exists(sVorn);
            // MNT_DETACH detaches the mount even if something still holds it open.
            QCOMPARE(::umount2(QFile::encodeName(sFolder).constData(), MNT_DETACH), 0);
            QVERIFY(!bLeft);
        } else {
            {
                FileSizeLimit oLimit(64 * 1024);
                QVERIFY(oLimit.isSet());
                bWritten = oConverter.generateVorn(sVorn);
            }
            QVERIFY(!QFile::exists(sVorn));
        }
        QVERIFY(!bWritten);

        // The same copy where there is room is whole.
        QVERIFY(oConverter.generateVorn(sVorn));
        // The folder is an ordinary directory again here. optionBlobs' data sizes are summed as
        // stored, with no 32 added, unlike the plain blob sizes in containerReadsBack.
        QCOMPARE(QFileInfo(sVorn).size(), qint64(oConverter.header().size()) + 300 * 1024 + 32 +
                                              [&] {
                                                  qint64 n = 0;
                                                  for (const sWrappedData* p : oConverter.optionBlobs())
                                                      n += qint64(p->data.size());
                                                  return n;
                                              }());
    }

    void localCopyCannotOpen()
    {
        Session oSession;
        VornPrinterConverter oConverter(oSession.controller, 210, 0, QString());
        QVERIFY(runPipeline(oConverter, "%PDF-1.4"));
        QTemporaryDir oOut;
        // A missing parent folder is not created, so the copy fails.
        QVERIFY(!oConverter.generateVorn(oOut.filePath("missing/copie.vorn")));
        // A folder in the way is left as it is.
        QVERIFY(QDir().mkpath(oOut.filePath("taken.vorn/inner")));
        QVERIFY(!oConverter.generateVorn(oOut.filePath("taken.vorn")));
        QVERIFY(QFileInfo(oOut.filePath("taken.vorn/inner")).isDir());
        // Without its content the copy is refused and the half-written file removed.
        QVERIFY(QFile::remove(oConverter.workFolder() + "content.pdf"));
        QVERIFY(!oConverter.generateVorn(oOut.filePath("c.vorn")));
        QVERIFY(!QFile::exists(oOut.filePath("c.vorn")));
    }
};


QTEST_MAIN(TestContainer)
#include "tst_container.moc"
