// Outside text set into the program's sentences: isolated, without the
// controls that would leak out of it, short enough for a notice, and
// breakable.
#include "widgets/ksoutsidetext.h"

#include <QtTest>

using namespace kestrane;

namespace {

const QChar kFsi(0x2068);
const QChar kPdi(0x2069);
const QChar kRlo(0x202E);
const QChar kPdf(0x202C);
const QChar kRli(0x2067);
const QChar kEllipsis(0x2026);
const QChar kBreak(0x200B);

QString inIsolate(const QString& a_sText)
{
    return kFsi + a_sText + kPdi;
}

// Every isolate and embedding that the text opens, it closes, and no closer
// comes without its opener: nothing reaches the sentence around it.
bool balanced(const QString& a_sText)
{
    QVector<bool> lOpen; // true for an isolate
    for (const QChar cChar : a_sText) {
        const ushort nCode = cChar.unicode();
        if (nCode == 0x202A || nCode == 0x202B || nCode == 0x202D || nCode == 0x202E) {
            lOpen << false;
        } else if (nCode >= 0x2066 && nCode <= 0x2068) {
            lOpen << true;
        } else if (nCode == 0x202C) {
            if (lOpen.isEmpty() || lOpen.last())
                return false;
            lOpen.removeLast();
        } else if (nCode == 0x2069) {
            while (!lOpen.isEmpty() && !lOpen.last())
                lOpen.removeLast();
            if (lOpen.isEmpty())
                return false;
            lOpen.removeLast();
        }
    }
    return lOpen.isEmpty();
}

} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void isolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Rapport annuel" << inIsolate("Rapport annuel");
        QTest::newRow("an unclosed right-to-left override goes")
            << QString("Rapport") + kRlo << inIsolate("Rapport");
        QTest::newRow("an unclosed isolate goes") << QString("Rapport") + kRli << inIsolate("Rapport");
        QTest::newRow("a pop without its isolate goes")
            << QString("a") + kPdi + kRlo + "b" << inIsolate("ab");
        QTest::newRow("a pop without its embedding goes") << QString("a") + kPdf + "b" << inIsolate("ab");
        QTest::newRow("a paired override stays")
            << QString("a") + kRlo + "b" + kPdf << inIsolate(QString("a") + kRlo + "b" + kPdf);
        QTest::newRow("an isolate closes the embeddings opened in it")
            << QString(kRli) + "a" + kRlo + "b" + kPdi << inIsolate(QString(kRli) + "a" + kRlo + "b" + kPdi);
        QTest::newRow("an embedding does not close an isolate opened in it")
            << QString(kRlo) + "a" + kRli + "b" + kPdf << inIsolate("ab");
        QTest::newRow("line breaks and controls show as spaces")
            << QString("a\nb\r\tc") + QChar(0x2029) + "d" + QChar(0x85) << inIsolate("a b  c d ");
        QTest::newRow("Hebrew stays as it is")
            << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd") << inIsolate(QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd"));
    }

    void isolated()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const QString sShown = KSOutsideText::isolated(text);
        QCOMPARE(sShown, shown);
        QVERIFY(balanced(sShown));
    }

    // A title of any length is cut to the bound, the ellipsis included,
    // never inside a character written with two code units or between a
    // letter and its accent.
    void longTextsAreCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::newRow("a megabyte of words") << QString("mot ").repeated(262144) << QString("mot mot ");
        QTest::newRow("a pair of code units at the bound")
            << QString("a").repeated(KSOutsideText::kLongest - 2) + QString::fromUtf8("\U0001F600") + "bc"
            << QString("aaaa");
        QTest::newRow("an accent at the bound")
            << QString("a").repeated(KSOutsideText::kLongest - 2) + QString("e") + QChar(0x0301) + "bc"
            << QString("aaaa");
        QTest::newRow("an override cut off from its pop")
            << QString("a").repeated(KSOutsideText::kLongest - 2) + kRlo + "b" + kPdf << QString("aaaa");
    }

    void longTextsAreCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QString sShown = KSOutsideText::isolated(text);
        QVERIFY(balanced(sShown));
        QVERIFY(sShown.startsWith(kFsi + start));
        QVERIFY(sShown.endsWith(QString(kEllipsis) + kPdi));
        sShown.remove(kBreak);
        // The isolate's two marks aside.
        QVERIFY2(sShown.size() - 2 <= KSOutsideText::kLongest, qPrintable(QString::number(sShown.size())));
        const QString sKept = sShown.mid(1, sShown.size() - 3);
        QVERIFY(text.startsWith(sKept));
        QVERIFY(!sKept.back().isHighSurrogate());
        QVERIFY(!text.at(sKept.size()).isMark());
        QVERIFY(!text.at(sKept.size()).isLowSurrogate());
    }

    // A path keeps its end, the file's name, and its start.
    void longPathsKeepTheirEnds()
    {
        const QString sPath = "/home/alice/" + QString("dossier/").repeated(100) + "facture.pdf";
        QString sShown = KSOutsideText::isolatedPath(sPath);
        sShown.remove(kBreak);
        QVERIFY(sShown.size() - 2 <= KSOutsideText::kLongestPath);
        QVERIFY(sShown.startsWith(kFsi + QString("/home/alice/dossier/")));
        QVERIFY(sShown.endsWith("/dossier/facture.pdf" + QString(kPdi)));
        QCOMPARE(sShown.count(kEllipsis), 1);
    }

    // A long run without a space can be wrapped, and only such a run.
    void longRunsCanBeWrapped()
    {
        const QString sRun = QString("x").repeated(150);
        const QString sShown = KSOutsideText::isolated(sRun);
        QCOMPARE(sShown.count(kBreak), 2);
        QCOMPARE(QString(sShown).remove(kBreak), inIsolate(sRun));
        QCOMPARE(KSOutsideText::isolated("un titre fait de mots courts"),
                 inIsolate("un titre fait de mots courts"));
        QCOMPARE(KSOutsideText::isolatedPath("/var/spool/vorn/alice/working/job.lock"),
                 inIsolate("/var/spool/vorn/alice/working/job.lock"));
    }

    // A message of the service keeps its lines, each isolated on its own (a
    // line break ends any isolate), up to a bound of lines.
    void messagesKeepTheirLines()
    {
        QCOMPARE(KSOutsideText::isolatedLines(QString("Compte bloqu\u00e9.\r\n\nR\u00e9essayez") + kRlo),
                 inIsolate(QString::fromUtf8("Compte bloqu\u00e9.")) + "\n\n"
                     + inIsolate(QString::fromUtf8("R\u00e9essayez")));
        const QStringList lLines = KSOutsideText::isolatedLines(QString("ligne\n").repeated(100)).split('\n');
        QCOMPARE(lLines.size(), KSOutsideText::kMessageLines + 1);
        QCOMPARE(lLines.last(), QString(kEllipsis));
        QCOMPARE(KSOutsideText::isolatedList({"a@x.fr", "b@y.fr", "c@z.fr"}, 2),
                 inIsolate("a@x.fr") + '\n' + inIsolate("b@y.fr") + '\n' + kEllipsis);
    }
};

QTEST_GUILESS_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
