/*
 * Checks how a print job's title is read from its info bytes: one leading byte, a 32-bit
 * little-endian length, then that many UTF-8 bytes. The title stops at the first NUL, and any
 * short or inconsistent input gives an empty string. readTitle is also tried on a real file and on
 * a missing one.
 */
#include "protection/vornprintjobinfo.h"

#include "common/testsupport.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace kestrane;

namespace {
// Builds info bytes from one leading byte, a_nLength as four little-endian bytes, and then a_oRest
// unchanged. A row can therefore declare a length that disagrees with what follows; for example,
// info(3, "abcdef") gives 10 bytes, of which only "abc" is title.
QByteArray info(qint32 a_nLength, const QByteArray& a_oRest)
{
    QByteArray oBytes(1, 'X');
    char aLength[4];
    qToLittleEndian<qint32>(a_nLength, aLength);
    oBytes.append(aLength, 4);
    return oBytes + a_oRest;
}
} // namespace

class TestPrintJobInfo : public QObject
{
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << info(6, "Report") << "Report";
        // The length counts bytes, not characters: "Réunioné" is 8 characters but 10 UTF-8 bytes,
        // because each é takes two.
        QTest::newRow("UTF-8") << info(10, "R\xc3\xa9union\xc3\xa9") << QString::fromUtf8("Réunioné");
        // The explicit size of 8 keeps the embedded NUL and "junk" in the array, so the row can
        // show the title being cut at the NUL.
        QTest::newRow("NUL ends the title") << info(8, QByteArray("Doc\0junk", 8)) << "Doc";
        QTest::newRow("trailing bytes ignored") << info(3, "abcdef") << "abc";
        QTest::newRow("empty title") << info(0, "") << "";
        QTest::newRow("empty file") << QByteArray() << "";
        // Three bytes are too few for the leading byte plus a four-byte length.
        QTest::newRow("header cut") << QByteArray("\0\3\0", 3) << "";
        QTest::newRow("negative length") << info(-1, "abc") << "";
        QTest::newRow("length past the end") << info(10, "abc") << "";
        // A declared length far beyond the three bytes present must give an empty title rather
        // than a partial read.
        QTest::newRow("huge length") << info(0x7fffffff, "abc") << "";
    }

    void title()
    {
        QFETCH(QByteArray, bytes);
        QTEST(VornPrintJobInfo::titleFromBytes(bytes), "title");
    }

    void readFromFile()
    {
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath("job.info");
        QVERIFY(vorntest::writeFile(sPath, info(5, "Hello")));
        QCOMPARE(VornPrintJobInfo::readTitle(sPath), QString("Hello"));
        // A file that doesn't exist gives a null QString.
        QCOMPARE(VornPrintJobInfo::readTitle(oFolder.filePath("missing.info")), QString());
    }
};

QTEST_GUILESS_MAIN(TestPrintJobInfo)
#include "tst_printjobinfo.moc"
