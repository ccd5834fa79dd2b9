/*
 * Checks the text helpers of KSUtilities without showing any widget. formatMemorySize turns a byte
 * count into binary units and formatDecimalSize into decimal ones, each with two decimals above
 * the byte range. Both are checked against the installed translation and the default QLocale. The
 * test sets both before the calls and restores them before comparing. clientSerial runs a program
 * with its arguments and returns what the program printed, which is checked on plain, cut, UTF-8
 * and empty output.
 */
#include "widgets/ksutilities.h"

#include "common/testsupport.h"

#include <QTranslator>
#include <QtTest>

using namespace kestrane;

// The text services of KSUtilities: they do not depend on the screen.
class TestKSUtilities : public QObject
{
    Q_OBJECT

private slots:
    void formatMemorySize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");

        // Below 1024 the count is written whole, with no decimals.
        QTest::newRow("zero") << quint64(0) << "0 o";
        QTest::newRow("bytes") << quint64(512) << "512 o";
        QTest::newRow("last byte count") << quint64(1023) << "1023 o";
        QTest::newRow("one Ko") << quint64(1024) << "1.00 Ko";
        QTest::newRow("one and a half Ko") << quint64(1536) << "1.50 Ko";
        // 1029 / 1024 = 1.0049, which rounds to 1.00; 1035 / 1024 = 1.0107 in the next row, which
        // rounds to 1.01.
        QTest::newRow("rounded down") << quint64(1029) << "1.00 Ko";
        QTest::newRow("rounded up") << quint64(1035) << "1.01 Ko";
        // The unit only steps up once the value is strictly above 1024 of the smaller one, so
        // 1048576 bytes is still written as 1024.00 Ko.
        QTest::newRow("exactly 1 MiB stays in Ko") << quint64(1048576) << "1024.00 Ko";
        QTest::newRow("one byte past 1 MiB") << quint64(1048577) << "1.00 Mo";
        // 1500000 / 1048576 = 1.4305, shown as 1.43 Mo.
        QTest::newRow("1.5 million") << quint64(1500000) << "1.43 Mo";
        QTest::newRow("two Mo") << quint64(2097152) << "2.00 Mo";
        QTest::newRow("exactly 1 GiB stays in Mo") << quint64(1073741824) << "1024.00 Mo";
        // 5 × 2^30 + 2^29 bytes is 5.5 binary giga-units.
        QTest::newRow("Go") << quint64(5) * 1073741824 + 536870912 << "5.50 Go";
        // 2^64 − 1 bytes divided by 2^60 gives 16, rounded to 16.00 Eo, so the top of the quint64
        // range still finds a unit.
        QTest::newRow("largest value") << std::numeric_limits<quint64>::max() << "16.00 Eo";
    }

    void formatMemorySize()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KSUtilities::formatMemorySize(bytes), text);
    }

    // The decimals after the separator of the user's locale, never a
    // separator of thousands, whatever the language of the units.
    void decimalsAsTheLocaleWrites_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // 1536 and 23,910 bytes, 1 MiB (binary); 23,350 and 999,999 bytes (decimal).
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ""
                                << QStringList{"1,50 Ko", "23,35 Ko", "1024,00 Ko", "23,35 Ko", "1000,00 Ko"};
        // 23910 / 1024 = 23.349, which rounds to the same 23.35 as 23350 / 1000 in decimal units.
        // 999999 / 1000 = 999.999, which rounds to 1000,00 and stays in the kilo unit.
        QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << "es"
                                 << QStringList{"1,50 KB", "23,35 KB", "1024,00 KB", "23,35 KB", "1000,00 KB"};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "en"
                                 << QStringList{"1.50 KB", "23.35 KB", "1024.00 KB", "23.35 KB", "1000.00 KB"};
        // The separator follows the locale and not the translation: German digits with English
        // unit names.
        QTest::newRow("German, program in English")
            << QLocale(QLocale::German, QLocale::Germany) << "en"
            << QStringList{"1,50 KB", "23,35 KB", "1024,00 KB", "23,35 KB", "1000,00 KB"};
    }

    void decimalsAsTheLocaleWrites()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QTranslator oTranslator;
        // Installs the translation for the row's language; this test only goes on once it is in
        // place.
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        // A default-constructed QLocale copies the current default, so it can be put back
        // afterwards.
        const QLocale oSaved;
        QLocale::setDefault(locale);
        const QStringList lShown{KSUtilities::formatMemorySize(1536), KSUtilities::formatMemorySize(23910),
                                 KSUtilities::formatMemorySize(1048576), KSUtilities::formatDecimalSize(23350),
                                 KSUtilities::formatDecimalSize(999999)};
        // The locale and the translator are restored before QCOMPARE, because a failing comparison
        // returns from the slot and would leave them in place for the next rows.
        QLocale::setDefault(oSaved);
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(lShown, texts);
    }

    // The units as the user's language writes them; the French ones stay.
    void unitsInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // 512 and 1536 bytes, 1.5 MiB (binary); 999 bytes, 1.5 and 2,000 million bytes (decimal).
        QTest::newRow("French") << "" << QStringList{"512 o", "1.50 Ko", "1.50 Mo", "0 ko", "1.50 Mo", "2.00 Go"};
        // The translated rows spell every unit alike in English and Spanish.
        QTest::newRow("English") << "en" << QStringList{"512 B", "1.50 KB", "1.50 MB", "0 KB", "1.50 MB", "2.00 GB"};
        QTest::newRow("Spanish") << "es" << QStringList{"512 B", "1.50 KB", "1.50 MB", "0 KB", "1.50 MB", "2.00 GB"};
    }

    void unitsInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        // 1572864 is 1.5 × 1048576, so it gives exactly 1.50 in binary mega-units.
        const QStringList lShown{KSUtilities::formatMemorySize(512), KSUtilities::formatMemorySize(1536),
                                 KSUtilities::formatMemorySize(1572864), KSUtilities::formatDecimalSize(999),
                                 KSUtilities::formatDecimalSize(1500000), KSUtilities::formatDecimalSize(2000000000)};
        // Removed before comparing, so a failed row leaves no translation installed.
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(lShown, texts);
    }

    void clientSerial_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");

        // Each row runs a real program: printf prints its format argument, and true prints
        // nothing.
        QTest::newRow("plain output") << "printf" << QStringList{"%s", "abc-123"} << "abc-123";
        // The C++ literal passes a backslash and 000 to printf, which prints a NUL byte there;
        // only the text before that byte is returned.
        QTest::newRow("cut at the first NUL") << "printf" << QStringList{"abc\\000def"} << "abc";
        // The bytes printed are read as UTF-8.
        QTest::newRow("UTF-8") << "printf" << QStringList{"%s", "d\xc3\xa9j\xc3\xa0"} << QString::fromUtf8("d\xc3\xa9j\xc3\xa0");
        // Arguments reach the program as they are: no shell ever reads them.
        QTest::newRow("no shell") << "printf" << QStringList{"%s", "$(echo x); `id` | cat"}
                                  << "$(echo x); `id` | cat";
        // A program that cannot be started gives an empty string rather than an error.
        QTest::newRow("missing program") << "/nonexistent/vorn-no-such-program" << QStringList() << "";
        QTest::newRow("no output") << "true" << QStringList() << "";
    }

    void clientSerial()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        // The result is compared whole, so any trailing newline or extra byte would fail the row.
        QCOMPARE(KSUtilities::clientSerial(program, arguments), output);
    }
};

QTEST_GUILESS_MAIN(TestKSUtilities)
#include "tst_ksutilities.moc"
