// The header of a local container as the MANAGE mode reads it: one table of
// headers written byte by byte from the format, each row changing one thing,
// then the converter's own headers of both kinds read back.
#include "protection/vorncontainerheader.h"
#include "protection/vornprinterconverter.h"

#include "common/testsupport.h"
#include "protection/containerreader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrane;
using Result = VornContainerHeader::Result;
using vorntest::le32;
using vorntest::lenText;

// Registering the enum lets it serve as a QTest column type, as addColumn<Result> and QFETCH need.
Q_DECLARE_METATYPE(VornContainerHeader::Result)

namespace {

// Twenty-nine bytes, so in the cut rows the URL ends at byte 12 + 29 = 41.
const QByteArray kUrl = "https://api.vornfiles.test/v1";
// Thirty-two bytes, well inside the 1 to 255 bytes the rows accept for a content name.
const QByteArray kName = "0123456789abcdef0123456789abcdef";

// format, kind, URL, company id, [company], content name, version.
QByteArray header(qint32 a_nFormat, qint32 a_nKind, const QByteArray& a_oUrl, const QByteArray* a_pCompany,
                  const QByteArray& a_oName)
{
    // The company id is always 4242, which readHeader checks on every row read as Ok.
    QByteArray oBytes = le32(a_nFormat) + le32(a_nKind) + lenText(a_oUrl) + le32(4242);
    // With nullptr the company field is left out entirely, which is not the same as an empty one:
    // an empty one is rejected.
    if (a_pCompany)
        oBytes += lenText(*a_pCompany);
    // The version closes every header built here: a 4-byte length plus "3.0", 7 bytes that the
    // reader must not consume.
    return oBytes + lenText(a_oName) + lenText("3.0");
}

QByteArray printHeader(qint32 a_nFormat, const QByteArray& a_oUrl = kUrl, const QByteArray& a_oName = kName)
{
    // Kind 0 with no company field, the layout the rows expect for formats 12 and 14.
    return header(a_nFormat, 0, a_oUrl, nullptr, a_oName);
}

QByteArray withCompany(qint32 a_nFormat, qint32 a_nKind, const QByteArray& a_oCompany,
                       const QByteArray& a_oName = kName)
{
    // The company field is written whatever the kind, so a row's result shows whether the reader
    // expects it for that format and kind.
    return header(a_nFormat, a_nKind, kUrl, &a_oCompany, a_oName);
}

} // namespace

// Each row of readHeader_data is parsed from memory by readHeader; the other slots go through
// readFile on real paths.
class TestContainerHeader : public QObject
{
    Q_OBJECT

private slots:
    void readHeader_data()
    {
        // The expected content name is empty on every row that does not read as Ok.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QString>("contentName");

        const QString sName = QString::fromLatin1(kName);
        // 255 bytes is the longest content name accepted; 256 is refused.
        const QByteArray oLongName(255, 'n');
        QTest::newRow("format 14, kind 0") << printHeader(14) << Result::Ok << sName;
        QTest::newRow("format 12, kind 0: no company name") << printHeader(12) << Result::Ok << sName;
        QTest::newRow("format 14, kind 1: content name after the company")
            << withCompany(14, 1, "Kestrane SA") << Result::Ok << sName;
        // Format 11 carries a company even with kind 0, where format 14 with kind 0 does not.
        QTest::newRow("format 11, kind 0, 4-byte company") << withCompany(11, 0, "ACME") << Result::Ok << sName;
        // With format 11 and kind 1 the company field appears a single time, not once per rule.
        QTest::newRow("format 11, kind 1: the company once") << withCompany(11, 1, "ACME") << Result::Ok << sName;
        // Among the formats tried, 11, 12 and 14 are read and 10, 15 and -14 are refused.
        QTest::newRow("format 10") << printHeader(10) << Result::NotContainer << QString();
        // Written by no version of the program: nothing of it is known.
        QTest::newRow("format 15") << printHeader(15) << Result::NotContainer << QString();
        // A kind-1 header that is otherwise well formed is still refused for its format.
        QTest::newRow("format 15, kind 1") << withCompany(15, 1, "Kestrane SA") << Result::NotContainer
                                           << QString();
        // Only kinds 0 and 1 are accepted.
        QTest::newRow("kind 2") << header(14, 2, kUrl, nullptr, kName) << Result::NotContainer << QString();
        QTest::newRow("kind 7") << header(14, 7, kUrl, nullptr, kName) << Result::NotContainer << QString();
        QTest::newRow("kind -1") << header(14, -1, kUrl, nullptr, kName) << Result::NotContainer << QString();
        QTest::newRow("negative format") << printHeader(-14) << Result::NotContainer << QString();

        // The URL may be 1 to 1023 bytes long.
        QTest::newRow("URL of 1 byte") << printHeader(14, "h") << Result::Ok << sName;
        QTest::newRow("URL of 1023 bytes") << printHeader(14, QByteArray(1023, 'u')) << Result::Ok << sName;
        QTest::newRow("URL of 0 bytes") << printHeader(14, QByteArray()) << Result::NotContainer << QString();
        QTest::newRow("URL of 1024 bytes") << printHeader(14, QByteArray(1024, 'u')) << Result::NotContainer
                                           << QString();
        // The company may be 1 to 63 bytes long.
        QTest::newRow("company of 63 bytes") << withCompany(14, 1, QByteArray(63, 'c')) << Result::Ok << sName;
        QTest::newRow("company of 64 bytes") << withCompany(14, 1, QByteArray(64, 'c')) << Result::NotContainer
                                             << QString();
        QTest::newRow("company of 0 bytes") << withCompany(11, 0, QByteArray()) << Result::NotContainer
                                            << QString();
        QTest::newRow("content name of 255 bytes") << printHeader(14, kUrl, oLongName) << Result::Ok
                                                   << QString::fromLatin1(oLongName);
        QTest::newRow("content name of 256 bytes") << printHeader(14, kUrl, QByteArray(256, 'n'))
                                                   << Result::NotContainer << QString();
        QTest::newRow("content name of 0 bytes") << printHeader(14, kUrl, QByteArray()) << Result::NotContainer
                                                 << QString();
        // The URL length field holds -1, followed by raw URL bytes: a negative length means
        // NotContainer, not Truncated.
        QTest::newRow("negative length") << le32(14) + le32(0) + le32(-1) + kUrl << Result::NotContainer
                                         << QString();
        // The size 7 keeps the zero byte inside the QByteArray; the reader keeps only what comes
        // before it.
        QTest::newRow("content name up to its zero byte")
            << printHeader(14, kUrl, QByteArray("abc\0def", 7)) << Result::Ok << "abc";
        // A zero first byte leaves an empty name, refused like a name of 0 bytes.
        QTest::newRow("content name beginning with its zero byte")
            << printHeader(14, kUrl, QByteArray("\0abc", 4)) << Result::NotContainer << QString();
        // "été" is 5 bytes in UTF-8 and must come back as 3 characters.
        QTest::newRow("content name in UTF-8") << printHeader(14, kUrl, QString::fromUtf8("été").toUtf8())
                                               << Result::Ok << QString::fromUtf8("été");

        // Cut inside each field: the reader stops at the missing bytes.
        const QByteArray oFull = withCompany(14, 1, "Kestrane SA");
        // The first 12 bytes are the format, the kind and the URL length, 4 bytes each.
        const int nUrlEnd = 12 + kUrl.size();
        // An empty file counts as cut short, not as some other kind of file.
        QTest::newRow("empty file") << QByteArray() << Result::Truncated << QString();
        QTest::newRow("cut in the format number") << oFull.left(3) << Result::Truncated << QString();
        // All 4 bytes of the format and 2 of the kind.
        QTest::newRow("cut in the kind") << oFull.left(6) << Result::Truncated << QString();
        QTest::newRow("cut in the URL") << oFull.left(nUrlEnd - 1) << Result::Truncated << QString();
        // Two of the company id's 4 bytes.
        QTest::newRow("cut in the company id") << oFull.left(nUrlEnd + 2) << Result::Truncated << QString();
        // The 8 bytes are the company id and the company length; then 5 of the 11 bytes of
        // "Kestrane SA".
        QTest::newRow("cut in the company name") << oFull.left(nUrlEnd + 8 + 5) << Result::Truncated << QString();
        // The whole company, stopping before the content name's length field.
        QTest::newRow("cut before the content name") << oFull.left(nUrlEnd + 8 + 11) << Result::Truncated
                                                     << QString();
        // 41 + 8 + 11 + 4 + 31 = 95 bytes, one short of the 32-byte name.
        QTest::newRow("cut in the content name") << oFull.left(nUrlEnd + 8 + 11 + 4 + kName.size() - 1)
                                                 << Result::Truncated << QString();
        // With no version at all this still reads as Ok: nothing after the content name is needed.
        QTest::newRow("ends with the content name") << oFull.left(nUrlEnd + 8 + 11 + 4 + kName.size())
                                                    << Result::Ok << sName;

        // Files people might pick by mistake.
        QTest::newRow("a PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n")
                               << Result::NotContainer << QString();
        // The length is given because the literal holds zero bytes that would otherwise end it.
        QTest::newRow("a ZIP archive") << QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, 'z')
                                       << Result::NotContainer << QString();
        // Four 'a' bytes read as a format far above 14.
        QTest::newRow("a text") << QByteArray(4000, 'a') << Result::NotContainer << QString();
    }

    void readHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Result, result);
        QFETCH(QString, contentName);

        // The buffer's position is checked afterwards to show where the reader stopped.
        QBuffer oBuffer(&bytes);
        QVERIFY(oBuffer.open(QIODevice::ReadOnly));
        VornContainerHeader oHeader;
        // The sentinel shows that a failed read writes nothing into the header.
        oHeader.contentName = QStringLiteral("untouched");
        QCOMPARE(VornContainerHeader::read(oBuffer, oHeader), result);
        if (result != Result::Ok) {
            QCOMPARE(oHeader.contentName, QStringLiteral("untouched"));
            return;
        }
        // Below, 7 is the version's 4-byte length plus "3.0", so the position must be just before
        // them.
        QCOMPARE(oHeader.contentName, contentName);
        QCOMPARE(oHeader.companyId, 4242);
        // Nothing past the content name is read.
        if (bytes.endsWith("3.0"))
            QCOMPARE(oBuffer.pos(), qint64(bytes.size() - 7));
    }

    // What the converter writes for a print job and for a transfer.
    void convertersHeaders_data()
    {
        QTest::addColumn<int>("kind");
        // The kinds come from the converter's own constants, not from literal numbers.
        QTest::newRow("print") << VornPrinterConverter::CONTAINER_KIND_PRINT;
        QTest::newRow("transfer") << VornPrinterConverter::CONTAINER_KIND_TRANSFER;
    }

    void convertersHeaders()
    {
        QFETCH(int, kind);
        // The company is non-ASCII UTF-8 and the id is 77, unlike the table's 4242.
        const CryptoPP::SecByteBlock oBlock = VornPrinterConverter::containerHeader(
            kind, QString::fromLatin1(kUrl), 77, QString::fromUtf8("Société Générale"), QString::fromLatin1(kName),
            QStringLiteral("1.0"));
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("document.vorn");
        // 100 bytes follow the header, so the read must succeed with content behind it.
        QVERIFY(vorntest::writeFile(sPath, vorntest::toBytes(oBlock) + QByteArray(100, '\x5a')));
        VornContainerHeader oHeader;
        QCOMPARE(VornContainerHeader::readFile(sPath, oHeader), Result::Ok);
        QCOMPARE(oHeader.format, VornPrinterConverter::CONTAINER_FORMAT);
        QCOMPARE(oHeader.kind, kind);
        QCOMPARE(oHeader.companyId, 77);
        QCOMPARE(oHeader.contentName, QString::fromLatin1(kName));
    }

    // Each reason a path gives no file is told apart, for the user to hear it.
    void unreadable()
    {
        QTemporaryDir oFolder;
        VornContainerHeader oHeader;
        // Each case expects its own result, not a single generic failure.
        QCOMPARE(VornContainerHeader::readFile(oFolder.filePath("absent.vorn"), oHeader), Result::Missing);
        QCOMPARE(VornContainerHeader::readFile(oFolder.path(), oHeader), Result::Folder);
        // The link points at a path that does not exist.
        QVERIFY(QFile::link(oFolder.filePath("absent.vorn"), oFolder.filePath("link.vorn")));
        QCOMPARE(VornContainerHeader::readFile(oFolder.filePath("link.vorn"), oHeader), Result::BrokenLink);
        QVERIFY(vorntest::writeFile(oFolder.filePath("closed.vorn"), "x"));
        // Write permission only, so the owner cannot read the file.
        QVERIFY(QFile::setPermissions(oFolder.filePath("closed.vorn"), QFile::WriteOwner));
        // The superuser reads the file despite its mode, so this check would not hold there.
        if (::geteuid() != 0)
            QCOMPARE(VornContainerHeader::readFile(oFolder.filePath("closed.vorn"), oHeader), Result::Unreadable);
    }

    // What is not a regular file is refused at once: a FIFO without a writer
    // (whose open would wait for one), a link to it, and devices that never
    // end or answer a read.
    void notRegular_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a FIFO") << "link";
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("empty device") << "/dev/null";
    }

    void notRegular()
    {
        QFETCH(QString, path);
        QTemporaryDir oFolder;
        // A FIFO that nobody opens for writing; opening it for reading would block.
        QCOMPARE(::mkfifo(QFile::encodeName(oFolder.filePath("fifo")).constData(), 0600), 0);
        QVERIFY(QFile::link(oFolder.filePath("fifo"), oFolder.filePath("link")));
        // Devices are given as absolute paths; the other rows are names inside the temporary
        // folder.
        const QString sPath = path.startsWith('/') ? path : oFolder.filePath(path);
        // A system without the device skips the row rather than failing it.
        if (!QFileInfo::exists(sPath))
            QSKIP("no such device here");
        VornContainerHeader oHeader;
        QElapsedTimer oTimer;
        oTimer.start();
        QCOMPARE(VornContainerHeader::readFile(sPath, oHeader), Result::NotContainer);
        // Five seconds is the bound: a blocking open or an endless read would go past it.
        QVERIFY(oTimer.elapsed() < 5000);
    }
};

// QTEST_MAIN provides main(), which runs every private slot and each row of its _data table.
QTEST_MAIN(TestContainerHeader)
#include "tst_containerheader.moc"
