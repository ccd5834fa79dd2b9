/*
 * Tests the startup helpers: parsing the command line into a launch request, choosing the
 * interface language from a locale, building the per-user spool folder, and claiming print jobs. A
 * job is a ".info" file in the spool folder. claimPrintJob takes the first job without a lock file
 * in the "working" subfolder, in case-insensitive order, and writes that lock; the lock's byte
 * layout is checked here. One slot races eight claimers on one job over twenty rounds, and the
 * last starts the real program on an empty spool root.
 */
#include "core/vornrunmark.h"
#include "core/vornstartup.h"

#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using namespace kestrane;

// Registers the enum with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(VornLaunchRequest::Mode)

class TestStartup : public QObject
{
    Q_OBJECT

private:
    static void makeJob(const QString& a_sFolder, const QString& a_sName)
    {
        // The length is given explicitly because the literal starts with NUL, which the plain
        // character-pointer constructor would treat as the end.
        QVERIFY(vorntest::writeFile(a_sFolder + QLatin1Char('/') + a_sName, QByteArray("\0\0\0\0\0", 5)));
    }

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<VornLaunchRequest::Mode>("mode");
        QTest::addColumn<QString>("managePath");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("paths");

        const QStringList none;
        // The first argument is the program name, and with nothing after it the request is a print
        // job.
        QTest::newRow("no arguments") << QStringList{"p"} << VornLaunchRequest::PrintJob << "" << "" << "" << none << none;
        // TRANSFER makes a transfer only when at least one argument follows it. With none, the
        // request stays a print job.
        QTest::newRow("TRANSFER alone is a print job")
            << QStringList{"p", "TRANSFER"} << VornLaunchRequest::PrintJob << "" << "" << "" << none << none;
        QTest::newRow("TRANSFER with one path")
            << QStringList{"p", "TRANSFER", "/tmp/a b"} << VornLaunchRequest::Transfer << "" << "" << ""
            << QStringList{""} << QStringList{"/tmp/a b"};
        QTest::newRow("MANAGE") << QStringList{"p", "MANAGE", "f.vorn"} << VornLaunchRequest::Manage << "f.vorn"
                                << "" << "" << none << none;
        QTest::newRow("MANAGE wins over TRANSFER")
            << QStringList{"p", "TRANSFER", "MANAGE", "f"} << VornLaunchRequest::Manage << "f" << "" << "" << none << none;
        // MANAGE is honoured only as the second-to-last argument, taking the last one as its path.
        // MANAGE in that place wins even after TRANSFER.
        QTest::newRow("MANAGE must be second to last")
            << QStringList{"p", "MANAGE", "f", "g"} << VornLaunchRequest::PrintJob << "" << "" << "" << none << none;
        // The first "--" ends option parsing, so later arguments are paths even when they look
        // like options. An option with no value after it is ignored.
        QTest::newRow("options and --")
            << QStringList{"p", "TRANSFER", "-note", "n", "--", "-users", "x"} << VornLaunchRequest::Transfer << ""
            << "n" << "" << QStringList{""} << QStringList{"-users", "x"};
        QTest::newRow("option without value")
            << QStringList{"p", "TRANSFER", "-subject"} << VornLaunchRequest::Transfer << "" << "" << ""
            << QStringList{""} << none;
        // A repeated option keeps its last value. -users splits on ";", so ";;" yields an empty
        // name between the two addresses.
        QTest::newRow("repeated option, users with ;;")
            << QStringList{"p", "TRANSFER", "-subject", "s1", "-users", "a@x;;b@y", "-subject", "s2", "f1", "--", "f2"}
            << VornLaunchRequest::Transfer << "" << "" << "s2" << QStringList{"a@x", "", "b@y"}
            << QStringList{"f1", "--", "f2"};
        QTest::newRow("non-ASCII values")
            << QStringList{"p", "TRANSFER", "-note", "Été", "/tmp/réunion.pdf"} << VornLaunchRequest::Transfer << ""
            << "Été" << "" << QStringList{""} << QStringList{"/tmp/réunion.pdf"};
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        const VornLaunchRequest oRequest = VornStartup::parseCommandLine(arguments);
        QTEST(oRequest.mode, "mode");
        QTEST(oRequest.managePath, "managePath");
        QTEST(oRequest.note, "note");
        QTEST(oRequest.subject, "subject");
        // users is compared only for transfers. The rows expect a single empty name when no -users
        // is given.
        if (oRequest.mode == VornLaunchRequest::Transfer)
            QTEST(oRequest.users, "users");
        QTEST(oRequest.paths, "paths");
    }

    void language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        // Only fr, es and en are chosen, from the part before the underscore. Any other locale,
        // including "C", falls back to en.
        QTest::newRow("fr_FR") << "fr_FR" << "fr";
        QTest::newRow("es_ES") << "es_ES" << "es";
        QTest::newRow("en_GB") << "en_GB" << "en";
        QTest::newRow("de_DE") << "de_DE" << "en";
        QTest::newRow("C") << "C" << "en";
        QTest::newRow("fr alone") << "fr" << "fr";
    }

    void language()
    {
        QFETCH(QString, locale);
        QTEST(VornStartup::languageOf(locale), "language");
    }

    void spoolFolder()
    {
        QCOMPARE(VornStartup::spoolFolder("/var/spool/vorn", "alice"), QString("/var/spool/vorn/alice"));
        // An empty user name gives an empty path rather than the spool root itself.
        QCOMPARE(VornStartup::spoolFolder("/var/spool/vorn", ""), QString());
        const QString sUser = VornStartup::currentUserName();
        QVERIFY(!sUser.isEmpty());
        // The current user name is never empty and contains no slash, so it stays a single path
        // segment.
        QVERIFY(!sUser.contains('/'));
    }

    void claimOrder_data()
    {
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<QStringList>("locked");
        QTest::addColumn<QString>("claimed");

        // Jobs are ordered ignoring case, so "a" comes before "B".
        QTest::newRow("case-insensitive order") << QStringList{"B.info", "a.info"} << QStringList{} << "a";
        QTest::newRow("first unlocked") << QStringList{"a.info", "b.info", "c.info"} << QStringList{"a"} << "b";
        // The base name is everything before the final ".info", which is matched in any case.
        // Names starting with a dot are not listed.
        QTest::newRow("base name is all before .info") << QStringList{"x.y.info"} << QStringList{} << "x.y";
        QTest::newRow("upper-case suffix") << QStringList{"J.INFO"} << QStringList{} << "J";
        QTest::newRow("all locked") << QStringList{"a.info", "b.info"} << QStringList{"a", "b"} << "";
        QTest::newRow("hidden jobs are not listed") << QStringList{".h.info"} << QStringList{} << "";
        QTest::newRow("no job") << QStringList{} << QStringList{} << "";
    }

    void claimOrder()
    {
        QFETCH(QStringList, jobs);
        QFETCH(QStringList, locked);
        QFETCH(QString, claimed);
        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        for (const QString& sJob : jobs)
            makeJob(oSpool.path(), sJob);
        for (const QString& sLocked : locked)
            QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), sLocked), "other"));

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), claimed);
        if (claimed.isEmpty())
            return;
        // The lock holds this process's id, then when the process started,
        // as 8 little-endian bytes each, then this run's mark.
        const QByteArray oLock = vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), claimed));
        // The mark starts at byte 16, after the 8-byte process id and the 8-byte start time.
        QCOMPARE(oLock.mid(16), VornRunMark::own().toText());
        QCOMPARE(qFromLittleEndian<qint64>(oLock.constData()), QCoreApplication::applicationPid());
        QCOMPARE(qFromLittleEndian<qint64>(oLock.constData() + 8),
                 vorntest::startTimeOf(QCoreApplication::applicationPid()));
        // An existing lock is left as it was, and no other job gets a lock.
        for (const QString& sLocked : locked)
            QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), sLocked)), QByteArray("other"));
        const QStringList oLocks = QDir(oSpool.path() + "/working").entryList(QDir::Files);
        // Exactly one lock is added, for the claimed job.
        QCOMPARE(oLocks.size(), locked.size() + 1);
    }

    void claimMakesWorkingFolder()
    {
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "a.info");
        // No "working" folder exists beforehand, so the claim must create it before writing the
        // lock.
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("a"));
        QVERIFY(QFile::exists(VornStartup::lockPathOf(oSpool.path(), "a")));
        // The only job is now locked, so a second claim finds nothing and returns empty.
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString());
    }

    void racingClaimers()
    {
        // Many claimers on one job: exactly one wins, every time.
        for (int nRound = 0; nRound < 20; ++nRound) {
            QTemporaryDir oSpool;
            QVERIFY(QDir(oSpool.path()).mkpath("working"));
            makeJob(oSpool.path(), "job.info");
            QList<QFuture<QString>> oClaims;
            for (int nClaimer = 0; nClaimer < 8; ++nClaimer)
                oClaims << QtConcurrent::run([&oSpool] { return VornStartup::claimPrintJob(oSpool.path()); });
            int nWinners = 0;
            for (QFuture<QString>& oClaim : oClaims)
                nWinners += oClaim.result() == QLatin1String("job") ? 1 : 0;
            QCOMPARE(nWinners, 1);
        }
    }

    void noJobEndsAtOnce()
    {
        // With nothing to print the program ends with 0 and shows nothing.
        QTemporaryDir oRoot;
        QProcess oProgram;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        // The program reads its spool root from VORN_SPOOL_ROOT, here an empty temporary folder,
        // so there is no job to find.
        oEnvironment.insert("VORN_SPOOL_ROOT", oRoot.path());
        oProgram.setProcessEnvironment(oEnvironment);
        oProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
        QVERIFY(oProgram.waitForFinished(30000));
        QCOMPARE(oProgram.exitStatus(), QProcess::NormalExit);
        QCOMPARE(oProgram.exitCode(), 0);
        // Nothing on standard output is part of ending quietly.
        QCOMPARE(oProgram.readAllStandardOutput(), QByteArray());
    }
};

// The test runs with a QCoreApplication only, without a GUI.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
