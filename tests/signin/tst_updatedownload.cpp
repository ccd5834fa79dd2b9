// The application update offered after sign-in: the question, the download
// from the local service with its progress window, cancelled, failed (missing
// file, stalled transfer, redirection to plain HTTP, refused address) and
// completed into a folder of its own that only the user can read, which the
// program then shows instead of running the file.
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vornprinterconfiguration.h"
#include "protection/vornmanagercontroller.h"
#include "signin/ksfiledownloader.h"
#include "signin/ksupdatedownloaddialog.h"
#include "webservice/vornservices_checkappupdate.h"
#include "webservice/vornservices_serverpublickey.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/testsupport.h"
#include "dialogdriver.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

using namespace kestrane;

namespace {

// Distinct bytes, so that a file put together in the wrong order shows.
QByteArray installerBytes(int a_nSize)
{
    QByteArray oData(a_nSize, '\0');
    // Each byte is computed from its index, (i * 7 + i / 251) & 0xFF, so a size of zero gives an
    // empty array. For example, i = 1 gives 7, and i = 251 gives (1757 + 1) & 0xFF = 222. The i /
    // 251 term shifts the pattern every 251 bytes, so two 256-byte blocks differ and a misplaced
    // block fails the comparison.
    for (int i = 0; i < a_nSize; ++i)
        oData[i] = char((i * 7 + i / 251) & 0xFF);
    return oData;
}

} // namespace

// Qt Test runs the private slots in declaration order. initTestCase runs once before all of them,
// and cleanup runs after every test function and after every data row, so each test starts with
// the service rules and the update setting cleared.
class TestUpdateDownload : public QObject
{
    Q_OBJECT

private:
    // This one service serves the whole run and is started in initTestCase. Tests shape its
    // answers through control() calls, and cleanup drops the serving rules between them.
    vorntest::LocalService m_oService;
    // These 600000 bytes are the expected content of every offered file. Tests compare whatever
    // lands on disk against them.
    const QByteArray m_oFile = installerBytes(600000);

    // The name is appended as given, with no escaping, so the failure rows pass their names
    // through unchanged.
    QString downloadUrl(const QString& a_sName) const { return m_oService.baseUrl() + "/downloads/" + a_sName; }

    // Offers the file under that name, served by the given rule.
    void offer(const QString& a_sName, const QJsonObject& a_oRule = {})
    {
        // The version, name and content are registered together. The content travels as base64
        // Latin-1 text because a JSON value cannot carry raw bytes.
        m_oService.control("update", {{"version", "9.0.1"},
                                      {"file_name", a_sName},
                                      {"file_b64", QString::fromLatin1(m_oFile.toBase64())}});
        // The rule is copied because the parameter is a const reference. The name inserted next
        // overrides any name in the rule, so the rule applies to exactly this file, and an empty
        // rule still carries the name.
        QJsonObject oRule = a_oRule;
        oRule.insert("name", a_sName);
        m_oService.control("update/serve", oRule);
    }

    // Starts a download of that address and waits for its end: the error
    // text, or an empty text once complete.
    QString downloadToTheEnd(KSFileDownloader& a_oDownloader, const QString& a_sUrl)
    {
        // The controller only lends its account configuration to download() and lives for this
        // call alone.
        vorntest::TestController oController;
        QSignalSpy oDone(&a_oDownloader, &KSFileDownloader::downloadComplete);
        QSignalSpy oError(&a_oDownloader, SIGNAL(error(QString)));
        a_oDownloader.download(oController.account().oConfiguration, a_sUrl);
        // If neither signal comes within 30 seconds, the text "no end" is returned, which matches
        // no expected text, so the caller's comparison fails.
        if (!QTest::qWaitFor([&] { return oDone.count() + oError.count() > 0; }, 30000))
            return QStringLiteral("no end");
        // Once its last answer is gone, nothing is left that could end the
        // download a second time.
        if (!QTest::qWaitFor([&] { return a_oDownloader.findChildren<QNetworkReply*>().isEmpty(); }, 10000))
            return QStringLiteral("an answer kept");
        // Both signals are counted only after every reply is gone, so a late completion or a
        // second error is caught. Exactly one end is required.
        if (oDone.count() + oError.count() != 1)
            return QStringLiteral("ended twice");
        // Returns the first argument of the first error emission. An empty string stands for
        // completion.
        return oError.isEmpty() ? QString() : oError.first().first().toString();
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // The local service speaks plain HTTP on loopback, so loopback HTTP is allowed for the
        // whole run. addressesNamesAndVersions turns it off only for its first two checks.
        KSFileDownloader::allowLoopbackHttp(true);
        // If initTestCase fails, Qt Test skips every other test, so a service that cannot start
        // stops the run here.
        QVERIFY(m_oService.start());
    }

    void cleanup()
    {
        // QVERIFY and QCOMPARE return early from a failing test, so a test that set the limit may
        // not have unset it. Clearing it here keeps the shortened limit from reaching the next
        // test.
        qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
        // Drops every serving rule, so a stall or redirect set for one row cannot answer a later
        // request for the same name.
        m_oService.control("update/serve/clear");
        // Forgets the remembered version, so a version declined in one test does not suppress the
        // question in another.
        VornSettings().remove("WarnToUpdate");
    }

    void addressesNamesAndVersions()
    {
        // Only HTTPS; loopback HTTP only once a test allowed it, whatever
        // the build.
        KSFileDownloader::allowLoopbackHttp(false);
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("http://127.0.0.1:8480/downloads/p.pkg")));
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("http://localhost/p.pkg")));
        KSFileDownloader::allowLoopbackHttp(true);
        // HTTPS with a host is accepted. The plain-HTTP rows that follow are accepted only for
        // loopback hosts once the allowance is on.
        QVERIFY(KSFileDownloader::isAllowedUrl(QUrl("https://downloads.vornfiles.example/p.pkg")));
        QVERIFY(KSFileDownloader::isAllowedUrl(QUrl("http://127.0.0.1:8480/downloads/p.pkg")));
        QVERIFY(KSFileDownloader::isAllowedUrl(QUrl("http://localhost/p.pkg")));
        // Plain HTTP to a non-loopback host stays refused even with the allowance. The ftp and
        // file schemes are refused too, and so is an HTTPS address with no host.
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("http://downloads.vornfiles.example/p.pkg")));
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("ftp://127.0.0.1/p.pkg")));
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("file:///tmp/p.pkg")));
        QVERIFY(!KSFileDownloader::isAllowedUrl(QUrl("https:///p.pkg")));

        // Only the last path segment is kept. The query string is dropped.
        QCOMPARE(KSFileDownloader::safeFileName(QUrl("https://h/a/VornFiles-2.3.pkg?x=1")),
                 QString("VornFiles-2.3.pkg"));
        // The encoded slashes decode into the name, yet only "bashrc" survives, so no part of the
        // name can climb out of the folder.
        QCOMPARE(KSFileDownloader::safeFileName(QUrl("https://h/a/..%2F..%2Fbashrc")), QString("bashrc"));
        // A segment that decodes to "..", or a URL with no segment at all (next line), falls back
        // to the fixed default name.
        QCOMPARE(KSFileDownloader::safeFileName(QUrl("https://h/a/%2E%2E")), QString("VornFilesPrinter-update"));
        QCOMPARE(KSFileDownloader::safeFileName(QUrl("https://h/")), QString("VornFilesPrinter-update"));
        // The segment decodes to "mise", a space, à, a space, then "jour". Each of the three
        // unkept characters becomes one underscore, giving "mise___jour", so the two-byte à counts
        // as one character.
        QCOMPARE(KSFileDownloader::safeFileName(QUrl("https://h/mise%20%C3%A0%20jour")), QString("mise___jour"));

        // Components are compared as numbers: 10 > 9 here, whereas string order would say the
        // opposite. "3" beats "2.2.9" on its first component.
        QVERIFY(KSFileDownloader::isNewerVersion("2.2.10", "2.2.9"));
        QVERIFY(KSFileDownloader::isNewerVersion("3", "2.2.9"));
        // Equal versions are not newer, and neither is a trailing ".0".
        QVERIFY(!KSFileDownloader::isNewerVersion("2.2.9", "2.2.9"));
        QVERIFY(!KSFileDownloader::isNewerVersion("2.2.9.0", "2.2.9"));
        QVERIFY(!KSFileDownloader::isNewerVersion("2.2.8", "2.2.9"));
        // A component with a suffix such as "-beta", or an empty version, is never taken as newer.
        QVERIFY(!KSFileDownloader::isNewerVersion("2.3.0-beta", "2.2.9"));
        QVERIFY(!KSFileDownloader::isNewerVersion("", "2.2.9"));
    }

    void downloadCompletesWithProgress()
    {
        // The file is sent in 5 pieces with a 0.2 s pause after each, so several progress values
        // arrive before the end.
        offer("VornFiles-9.0.1.pkg", {{"mode", "pieces"}, {"count", 5}, {"pause", 0.2}});
        vorntest::TestController oController;
        KSFileDownloader oDownloader;
        QSignalSpy oProgress(&oDownloader, &KSFileDownloader::progress);
        QSignalSpy oDone(&oDownloader, &KSFileDownloader::downloadComplete);
        QSignalSpy oError(&oDownloader, SIGNAL(error(QString)));
        oDownloader.download(oController.account().oConfiguration, downloadUrl("VornFiles-9.0.1.pkg"));
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 20000);
        QCOMPARE(oError.count(), 0);
        // At least three progress values must arrive. The last one is 100, and the loop below
        // checks that none goes down.
        QVERIFY(oProgress.count() >= 3);
        QCOMPARE(oProgress.last().at(0).toInt(), 100);
        for (int i = 1; i < oProgress.count(); ++i)
            QVERIFY(oProgress.at(i).at(0).toInt() >= oProgress.at(i - 1).at(0).toInt());

        // The test reads the downloader's target path directly to find where the file went.
        const QFileInfo oTarget(oDownloader.m_sTargetPath);
        QCOMPARE(oTarget.fileName(), QString("VornFiles-9.0.1.pkg"));
        QCOMPARE(vorntest::readFile(oTarget.filePath()), m_oFile);
        // During the transfer the file lives under a ".part" name, as
        // cancelledDownloadLeavesNothing shows. At the end, no ".part" file may be left beside the
        // finished file.
        QVERIFY(!QFile::exists(oTarget.filePath() + ".part"));
        // A folder of its own, under the temporary folder, for the user only.
        const QFileInfo oFolder(oTarget.absolutePath());
        // Both sides are canonicalised, so a temporary folder reached through a symbolic link
        // still compares equal.
        QCOMPARE(QDir(oFolder.absolutePath()).canonicalPath(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).canonicalPath());
        QVERIFY(oFolder.fileName().startsWith("VornFilesPrinter-update-"));
        struct stat oStat;
        QCOMPARE(::stat(QFile::encodeName(oFolder.filePath()).constData(), &oStat), 0);
        // Only the permission bits are compared: 0700 gives the owner read, write and search
        // rights, and no rights to group or others.
        QCOMPARE(int(oStat.st_mode & 0777), 0700);
        // The folder must hold only the finished file.
        QCOMPARE(QDir(oFolder.filePath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"VornFiles-9.0.1.pkg"});
        // The downloader leaves the folder after a success, so the test removes it itself.
        QDir(oFolder.filePath()).removeRecursively();
    }

    void downloadWithoutALengthCompletes()
    {
        // Sent as 3 pieces with no Content-Length, so the size is unknown until the end.
        offer("nolength.pkg", {{"mode", "pieces"}, {"count", 3}, {"pause", 0.1}, {"length", false}});
        vorntest::TestController oController;
        KSFileDownloader oDownloader;
        QSignalSpy oProgress(&oDownloader, &KSFileDownloader::progress);
        QSignalSpy oDone(&oDownloader, &KSFileDownloader::downloadComplete);
        oDownloader.download(oController.account().oConfiguration, downloadUrl("nolength.pkg"));
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 20000);
        // Nothing to measure against until the end.
        for (const QList<QVariant>& oValue : oProgress)
            QCOMPARE(oValue.at(0).toInt(), 100);
        QCOMPARE(vorntest::readFile(oDownloader.m_sTargetPath), m_oFile);
        // Removes the folder the successful download left behind.
        QDir(QFileInfo(oDownloader.m_sTargetPath).absolutePath()).removeRecursively();
    }

    void failuresAreReportedOnce_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QJsonObject>("rule");
        // "missing.pkg" is never offered, so the service answers 404.
        QTest::newRow("missing file (404)") << "missing.pkg" << QJsonObject{};
        // The service stops after half the file and holds for 20 s, longer than the test's 15 s
        // wait, so the error must come from the downloader's own timeout.
        QTest::newRow("stalled after half the file")
            << "stall.pkg" << QJsonObject{{"mode", "stall"}, {"seconds", 20}};
        // The served name answers with a redirection to a plain-HTTP, non-loopback address.
        QTest::newRow("redirected to plain HTTP")
            << "moved.pkg" << QJsonObject{{"mode", "redirect"}, {"location", "http://downloads.vornfiles.example/p.pkg"}};
        // Rows whose address starts with "http" are used as given, not as names on the service.
        // Port 1 on loopback gives an unreachable address.
        QTest::newRow("plain HTTP address") << "http://downloads.vornfiles.example/p.pkg" << QJsonObject{};
        QTest::newRow("unreachable") << "http://127.0.0.1:1/p.pkg" << QJsonObject{};
    }

    void failuresAreReportedOnce()
    {
        QFETCH(QString, address);
        QFETCH(QJsonObject, rule);
        // Only rows that are names go through downloadUrl and may get a serving rule.
        const bool bServed = !address.startsWith("http");
        // "missing.pkg" is left unoffered so that the service answers 404.
        if (bServed && address != "missing.pkg")
            offer(address, rule);
        vorntest::TestController oController;
        KSFileDownloader oDownloader;
        QSignalSpy oDone(&oDownloader, &KSFileDownloader::downloadComplete);
        QSignalSpy oError(&oDownloader, SIGNAL(error(QString)));
        oDownloader.download(oController.account().oConfiguration, bServed ? downloadUrl(address) : address);
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 15000);
        QVERIFY(oDownloader.m_bError);
        // The 300 ms wait gives a second emission, or a late completion, time to show before the
        // counts are checked.
        QTest::qWait(300);
        QCOMPARE(oError.count(), 1);
        QCOMPARE(oDone.count(), 0);
        // The target path can be empty when the download ends before a folder exists. Otherwise
        // the folder must be gone.
        if (!oDownloader.m_sTargetPath.isEmpty())
            QVERIFY(!QFileInfo::exists(QFileInfo(oDownloader.m_sTargetPath).absolutePath()));
        if (address == "stall.pkg")
            QCOMPARE(oError.at(0).at(0).toString(), QString("Le délai pour la requête de téléchargement a expiré."));
    }

    // A body larger than announced, or than the largest file taken, ends the
    // download at that point with nothing left on disk; one at the largest
    // size is taken whole.
    void oversizeFilesAreRefused_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<bool>("refused");
        // 1 << 20 = 1048576 bytes, so 4 * nMiB is 4194304.
        const qint64 nMiB = 1 << 20;
        // 64 MiB is sent with no length announced, against a 4 MiB maximum. The transfer must stop
        // once the maximum is passed.
        QTest::newRow("past the maximum, no length")
            << QJsonObject{{"size", 64 * nMiB}} << 4 * nMiB << true;
        // Exactly the maximum, 4 MiB, is taken whole, so the bound is inclusive.
        QTest::newRow("at the maximum, no length") << QJsonObject{{"size", 4 * nMiB}} << 4 * nMiB << false;
        // The HEAD announces 1 MiB but 8 MiB arrive, which is refused under the class's own
        // maximum.
        QTest::newRow("longer than the HEAD announced")
            << QJsonObject{{"size", 8 * nMiB}, {"head_length", nMiB}} << KSFileDownloader::kMaximumBytes << true;
        QTest::newRow("GET announces more than the HEAD")
            << QJsonObject{{"size", 8 * nMiB}, {"length", 8 * nMiB}, {"head_length", nMiB}}
            << KSFileDownloader::kMaximumBytes << true;
        // 20000000000 is written as a double because a JSON number has no 64-bit integer form. It
        // is the HEAD's announced length while no body is sent.
        QTest::newRow("20 GB announced")
            << QJsonObject{{"size", 0}, {"head_length", 20000000000.0}} << KSFileDownloader::kMaximumBytes << true;
        // A body of 1 MiB against 2 MiB announced is refused with the incomplete-file text, not
        // the too-large one.
        QTest::newRow("shorter than the HEAD announced")
            << QJsonObject{{"size", nMiB}, {"head_length", 2 * nMiB}} << KSFileDownloader::kMaximumBytes << true;
    }

    void oversizeFilesAreRefused()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(qint64, maximum);
        QFETCH(bool, refused);
        // The name and "flood" mode are forced onto each row's rule.
        rule.insert("name", "flood.pkg");
        rule.insert("mode", "flood");
        QVERIFY(m_oService.control("update/serve", rule).value("ok").toBool());
        KSFileDownloader oDownloader;
        // Each row sets its own maximum by writing the member before the download starts.
        oDownloader.m_nMaximumBytes = maximum;
        const QString sEnd = downloadToTheEnd(oDownloader, downloadUrl("flood.pkg"));
        const QString sFolder = QFileInfo(oDownloader.m_sTargetPath).absolutePath();
        if (!refused) {
            QCOMPARE(sEnd, QString());
            // On acceptance, the file on disk holds exactly the maximum number of bytes.
            QCOMPARE(QFileInfo(oDownloader.m_sTargetPath).size(), maximum);
            QDir(sFolder).removeRecursively();
            return;
        }
        // The expected text is chosen by data tag: only the "shorter" row expects the
        // incomplete-file text, and the rest expect the too-large text.
        const QString sExpected = QString(QTest::currentDataTag()).startsWith("shorter")
                                      ? QStringLiteral("Le fichier téléchargé est incomplet")
                                      : KSFileDownloader::tooLargeText();
        QCOMPARE(sEnd, sExpected);
        // After a refusal, the download folder must not exist.
        QVERIFY(!QFileInfo::exists(sFolder));
    }

    // Redirections are followed hop by hop, each checked, up to a bound.
    void redirectionChains_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("loop");
        QTest::newRow("two hops") << 2 << false;
        QTest::newRow("five hops") << 5 << false;
        // The allowed number of hops must succeed, and one more must fail.
        QTest::newRow("as many as allowed") << KSFileDownloader::kMaxRedirects << false;
        QTest::newRow("one too many") << KSFileDownloader::kMaxRedirects + 1 << false;
        // With two hops and the loop flag, hop1 points back to hop0, so the chain never reaches
        // the file.
        QTest::newRow("a loop") << 2 << true;
    }

    void redirectionChains()
    {
        QFETCH(int, hops);
        QFETCH(bool, loop);
        offer("VornFiles-9.0.1.pkg");
        // hop0 -> hop1 -> ... -> the file (or back to hop0), absolute and
        // relative addresses in turn.
        for (int i = 0; i < hops; ++i) {
            // With hops = 2 and no loop: hop0 points to hop1.pkg by an absolute address (i even),
            // and hop1 points to "/downloads/VornFiles-9.0.1.pkg" by a relative one (i odd).
            const QString sNext = i + 1 < hops ? QStringLiteral("hop%1.pkg").arg(i + 1)
                                               : (loop ? QStringLiteral("hop0.pkg") : QStringLiteral("VornFiles-9.0.1.pkg"));
            const QString sLocation = i % 2 ? "/downloads/" + sNext : downloadUrl(sNext);
            // Every third hop (i = 2, 5, …) answers 307 and the rest 302, so both redirection
            // codes are followed.
            QVERIFY(m_oService
                        .control("update/serve", {{"name", QStringLiteral("hop%1.pkg").arg(i)},
                                                  {"mode", "redirect"},
                                                  {"status", i % 3 == 2 ? 307 : 302},
                                                  {"location", sLocation}})
                        .value("ok")
                        .toBool());
        }
        // Clears the request log, so the count below holds only this download's requests.
        m_oService.control("log/clear");
        KSFileDownloader oDownloader;
        const QString sEnd = downloadToTheEnd(oDownloader, downloadUrl("hop0.pkg"));
        // A loop ends the same way as a chain that is too long: with the too-many-redirects text
        // and no folder left.
        if (loop || hops > KSFileDownloader::kMaxRedirects) {
            QCOMPARE(sEnd, KSFileDownloader::errorText(QNetworkReply::TooManyRedirectsError));
            QVERIFY(!QFileInfo::exists(QFileInfo(oDownloader.m_sTargetPath).absolutePath()));
            // Given up after the bound, not asked again and again.
            QVERIFY(m_oService.control("log").value("requests").toArray().size() <= KSFileDownloader::kMaxRedirects + 2);
            return;
        }
        QCOMPARE(sEnd, QString());
        QCOMPARE(vorntest::readFile(oDownloader.m_sTargetPath), m_oFile);
        // The name is the one offered, not the last hop's.
        QCOMPARE(QFileInfo(oDownloader.m_sTargetPath).fileName(), QString("hop0.pkg"));
        QDir(QFileInfo(oDownloader.m_sTargetPath).absolutePath()).removeRecursively();
    }

    // A service that sends its head, then a byte every 100 ms, never lets the
    // inactivity timer fire: the minimum rate ends the download within its
    // window, with the timeout text.
    void drippingDownloadEndsWithinItsLimit()
    {
        // After its head, the service sends one byte every 0.1 s.
        offer("drip.pkg", {{"mode", "trickle"}, {"interval", 0.1}});
        const int nLimitMs = 1500;
        // The environment variable shortens the exchange window to 1500 ms, so the test ends in
        // seconds.
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", QByteArray::number(nLimitMs));
        KSFileDownloader oDownloader;
        QElapsedTimer oClock;
        oClock.start();
        const QString sEnd = downloadToTheEnd(oDownloader, downloadUrl("drip.pkg"));
        const qint64 nElapsed = oClock.elapsed();
        qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
        QCOMPARE(sEnd, KSFileDownloader::timeoutText());
        // The bound is 3 × 1500 + 2000 = 6500 ms. On failure, the message prints the measured
        // time.
        QVERIFY2(nElapsed < 3 * nLimitMs + 2000, qPrintable(QString::number(nElapsed)));
        QVERIFY(!QFileInfo::exists(QFileInfo(oDownloader.m_sTargetPath).absolutePath()));
    }

    void cancelledDownloadLeavesNothing()
    {
        // Six pieces with a 1 s pause take about 6 s, which leaves time to cancel mid-transfer.
        offer("slow.pkg", {{"mode", "pieces"}, {"count", 6}, {"pause", 1.0}});
        vorntest::TestController oController;
        KSFileDownloader oDownloader;
        QSignalSpy oProgress(&oDownloader, &KSFileDownloader::progress);
        QSignalSpy oDone(&oDownloader, &KSFileDownloader::downloadComplete);
        QSignalSpy oError(&oDownloader, SIGNAL(error(QString)));
        oDownloader.download(oController.account().oConfiguration, downloadUrl("slow.pkg"));
        // Waits for the first progress value, so the ".part" file should already exist.
        QTRY_VERIFY_WITH_TIMEOUT(!oProgress.isEmpty(), 15000);
        const QString sFolder = QFileInfo(oDownloader.m_sTargetPath).absolutePath();
        QVERIFY(QFile::exists(oDownloader.m_sTargetPath + ".part"));
        // There is no event processing between cancel() and the check below, so cancel() itself
        // must remove the folder.
        oDownloader.cancel();
        QVERIFY(!QFileInfo::exists(sFolder));
        // The 1.5 s wait is longer than a piece's pause, so any late completion or error would
        // show in the counts.
        QTest::qWait(1500);
        QCOMPARE(oDone.count(), 0);
        QCOMPARE(oError.count(), 0);
    }

    // --- The controller's side -------------------------------------------------

    void offerOfThisOrAnOlderVersionIsNotShown()
    {
        vorntest::TestController oController;
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        // None of these four versions opens the question box. Each still ends the sign-in, so four
        // ends are counted, even for a text that is not a version.
        for (const char* sVersion : {"2.2.9", "2.2.8", "1.0", "not a version"}) {
            emit oController.updateApplication(sVersion, downloadUrl("x.pkg"), QString());
            QVERIFY(!vorntest::visibleTopLevel<KSMessageBoxYN>());
        }
        QCOMPARE(oDone.count(), 4);
        // No downloader is created when the offer is passed over.
        QVERIFY(!vorntest::ControllerProbe::downloader(oController));
    }

    void declinedOfferNotAskedAgainForThatVersion()
    {
        vorntest::TestController oController;
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        QString sQuestion;
        {
            // Runs when the box appears: it records the question, ticks the checkbox at a point
            // inside it, then answers No.
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QCheckBox*>("showPref"), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(6, 8));
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            emit oController.updateApplication("9.0.1", downloadUrl("x.pkg"), "Nouveautés. ");
            // The watch reads true only if its callback actually ran.
            QVERIFY(*pWatch);
        }
        // The service's words stand apart from the program's.
        QCOMPARE(sQuestion, QString("Une mise à jour est disponible vers la version \u20689.0.1\u2069.\n\n"
                                    "\u2068Nouveautés.\u2069\n\nVoulez-vous l'installer ?"));
        QCOMPARE(oDone.count(), 1);
        // The same version again opens no box, and the sign-in end follows at once.
        emit oController.updateApplication("9.0.1", downloadUrl("x.pkg"), QString());
        QCOMPARE(oDone.count(), 2);
        // A newer one is asked about again.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected, true);
        emit oController.updateApplication("9.0.2", downloadUrl("x.pkg"), QString());
        QCOMPARE(oDone.count(), 3);
        QCOMPARE(VornSettings().value("WarnToUpdate").toString(), QString("9.0.2"));
    }

    // The service's words about the version it offers stand on lines of
    // their own, apart from the program's question, in the user's language;
    // without them, the question alone.
    void offerQuestionKeepsTheServicesWordsApart_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("question");
        // An empty language is the program's default, which is French here.
        QTest::newRow("fr, the service's words")
            << "" << "Nouvelle version"
            << QString("Une mise à jour est disponible vers la version \u20689.3.0\u2069.\n\n\u2068Nouvelle "
                       "version\u2069\n\nVoulez-vous l'installer ?");
        // With no text from the service, the question stays on one line, with a space in place of
        // the blank lines.
        QTest::newRow("fr, none") << "" << ""
                                  << QString("Une mise à jour est disponible vers la version \u20689.3.0\u2069. "
                                             "Voulez-vous l'installer ?");
        QTest::newRow("en, the service's words")
            << "en" << "Nouvelle version"
            << QString("An update to version \u20689.3.0\u2069 is available.\n\n\u2068Nouvelle version\u2069\n\nDo "
                       "you want to install it?");
        QTest::newRow("en, none") << "en" << ""
                                  << QString("An update to version \u20689.3.0\u2069 is available. Do you want to "
                                             "install it?");
    }

    void offerQuestionKeepsTheServicesWordsApart()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QString, question);
        QTranslator oTranslator;
        // Installs the translation for the row's language.
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        QJsonObject oOffer{{"version", "9.3.0"}, {"url", downloadUrl("x.pkg")}};
        // The "text" key is added only when the row has text, so the "none" rows send no such key.
        if (!text.isEmpty())
            oOffer.insert("text", text);
        QVERIFY(m_oService.control("update", oOffer).value("ok").toBool());
        // Withdraws the offer with an empty object on every exit, including a failed QVERIFY.
        const auto oWithdraw = qScopeGuard([this] { m_oService.control("update", {}); });
        vorntest::TestController oController;
        // As at the sign-in's end: the service's key is known.
        QVERIFY(!VornServices_ServerPublicKey::callService(oController.account(), m_oService.baseUrl()));
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        QString sQuestion;
        {
            auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            // The offer as the sign-in's end asks the service for it.
            oController.offerUpdate(m_oService.baseUrl());
            QVERIFY(*pWatch);
        }
        QCOMPARE(sQuestion, question);
        QCOMPARE(oDone.count(), 1);
    }

    void acceptedOfferDownloadsAndShowsTheFolder()
    {
        offer("VornFiles-9.0.1.pkg", {{"mode", "pieces"}, {"count", 5}, {"pause", 0.3}});
        vorntest::TestController oController;
        vorntest::UrlCatcher oCatcher;
        // File URLs go to the catcher's "open" slot, so the folder is recorded instead of being
        // opened on the desktop.
        QDesktopServices::setUrlHandler("file", &oCatcher, "open");
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        QList<int> lValues;
        // The helper runs the lambda, then the event loop, and reports a boolean that must be
        // true.
        const bool bQuit = vorntest::runUntilQuit([&] {
            KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
            emit oController.updateApplication("9.0.1", downloadUrl("VornFiles-9.0.1.pkg"), QString());
            // Because the answer is preset to Accepted, the progress dialog is visible as soon as
            // the signal returns.
            QVERIFY(vorntest::ControllerProbe::downloadDialog(oController)
                && vorntest::ControllerProbe::downloadDialog(oController)->isVisible());
            auto* pBar =
                vorntest::ControllerProbe::downloadDialog(oController)->findChild<QProgressBar*>("progressBar");
            // Records every value the progress bar takes, so its rise and final 100 can be
            // checked.
            connect(pBar, &QProgressBar::valueChanged, [&lValues](int a_nValue) { lValues << a_nValue; });
        });
        // The handler is removed before any check, so a failing check leaves no handler for later
        // tests.
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(bQuit);
        // After a completed download, the sign-in end is not signalled.
        QCOMPARE(oDone.count(), 0);
        QVERIFY(!vorntest::ControllerProbe::downloader(oController)
            && !vorntest::ControllerProbe::downloadDialog(oController));
        QVERIFY(lValues.size() >= 3);
        QCOMPARE(lValues.last(), 100);
        // The folder is shown; nothing is run.
        QCOMPARE(oCatcher.m_oUrls.size(), 1);
        const QString sFolder = oCatcher.m_oUrls.first().toLocalFile();
        QCOMPARE(vorntest::readFile(sFolder + "/VornFiles-9.0.1.pkg"), m_oFile);
        QDir(sFolder).removeRecursively();
    }

    void cancelButtonGoesOnWithTheInstalledVersion()
    {
        // The same slow service as in cancelledDownloadLeavesNothing, so the click lands
        // mid-transfer.
        offer("slow.pkg", {{"mode", "pieces"}, {"count", 6}, {"pause", 1.0}});
        vorntest::TestController oController;
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        emit oController.updateApplication("9.0.1", downloadUrl("slow.pkg"), QString());
        QVERIFY(vorntest::ControllerProbe::downloader(oController));
        // Waits for the ".part" file, so the cancel interrupts a transfer that has begun.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(vorntest::ControllerProbe::downloader(oController)->m_sTargetPath + ".part"), 15000);
        const QString sFolder =
            QFileInfo(vorntest::ControllerProbe::downloader(oController)->m_sTargetPath).absolutePath();
        QTest::mouseClick(
            vorntest::ControllerProbe::downloadDialog(oController)->findChild<QPushButton*>("cancelButton"),
            Qt::LeftButton);
        // The sign-in end is counted right after the click, with no wait, so the click itself must
        // end the sign-in.
        QCOMPARE(oDone.count(), 1);
        QVERIFY(!vorntest::ControllerProbe::downloader(oController)
            && !vorntest::ControllerProbe::downloadDialog(oController));
        QVERIFY(!QFileInfo::exists(sFolder));
        // After 1.5 s the count is still one, so no second end follows the cancel.
        QTest::qWait(1500);
        QCOMPARE(oDone.count(), 1);
    }

    // Every failure tells the user its own reason beside the download page.
    void failedDownloadNamesItsReasonAndTheDownloadPage_data()
    {
        QTest::addColumn<QJsonObject>("rule");
        QTest::addColumn<QString>("reason");
        const qint64 nMiB = 1 << 20;
        // An empty rule means "missing.pkg" is used, which the service answers with 404.
        QTest::newRow("missing file") << QJsonObject{} << KSFileDownloader::errorText(QNetworkReply::ContentNotFoundError);
        QTest::newRow("too large") << QJsonObject{{"mode", "flood"}, {"size", 8 * nMiB}, {"head_length", nMiB}}
                                   << KSFileDownloader::tooLargeText();
        QTest::newRow("a wrong length") << QJsonObject{{"mode", "flood"}, {"size", nMiB}, {"head_length", 2 * nMiB}}
                                        << QString::fromUtf8("Le fichier téléchargé est incomplet");
        QTest::newRow("a refused redirection")
            << QJsonObject{{"mode", "redirect"}, {"location", "http://downloads.vornfiles.example/p.pkg"}}
            << QString::fromUtf8("Redirection refusée");
        // The redirection points at its own name, so the hops never end.
        QTest::newRow("too many hops") << QJsonObject{{"mode", "redirect"}, {"location", "/downloads/loop.pkg"}}
                                       << QString::fromUtf8("Trop de redirections");
        // This row depends on the 1500 ms limit set in the test body.
        QTest::newRow("too slow") << QJsonObject{{"mode", "trickle"}, {"interval", 0.1}}
                                  << KSFileDownloader::timeoutText();
    }

    void failedDownloadNamesItsReasonAndTheDownloadPage()
    {
        QFETCH(QJsonObject, rule);
        QFETCH(QString, reason);
        // Every non-empty rule is served under the name "loop.pkg".
        if (!rule.isEmpty()) {
            rule.insert("name", "loop.pkg");
            QVERIFY(m_oService.control("update/serve", rule).value("ok").toBool());
        }
        // The trickle row also registers the content under that name. The other rows need no
        // content.
        if (rule.value("mode") == "trickle")
            offer("loop.pkg", rule);
        // The shortened limit is set for every row, though only the trickle row reaches it.
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "1500");
        vorntest::TestController oController;
        QSignalSpy oDone(&oController, &VornController::connectUserDoneSig);
        QString sMessage;
        auto pWatch = vorntest::whenShown<KSMessageBox>([&sMessage](KSMessageBox* a_pBox) {
            sMessage = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        // An empty rule downloads "missing.pkg"; every other row downloads "loop.pkg".
        emit oController.updateApplication("9.0.1", downloadUrl(rule.isEmpty() ? "missing.pkg" : "loop.pkg"), QString());
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 15000);
        qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
        QVERIFY(*pWatch);
        QVERIFY(sMessage.startsWith("Une erreur est survenue pendant le téléchargement."));
        // The reason is HTML-escaped and must stand between two "<br/>" breaks, its own line in
        // the rich-text message.
        QVERIFY2(sMessage.contains("<br/>" + reason.toHtmlEscaped() + "<br/>"), qPrintable(sMessage));
        // The message must also contain the download page address.
        QVERIFY(sMessage.contains(oController.downloadPageUrl()));
        QVERIFY(!vorntest::ControllerProbe::downloader(oController)
            && !vorntest::ControllerProbe::downloadDialog(oController));
    }

    // One box at a time, the quit question first: a download that fails
    // while the user is asked whether to quit opens no box over the question
    // (it would take the click meant for its buttons). The click on Yes
    // quits, and the failure is not told; the click on No keeps the program,
    // and the failure is told then.
    void downloadFailingUnderTheQuitQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << "yesBtn";
        QTest::newRow("no") << "noBtn";
    }

    void downloadFailingUnderTheQuitQuestion()
    {
        QFETCH(QString, answer);
        // The service sends 1000 bytes, then stalls, so only the 1500 ms limit can end the
        // download.
        offer("stall.pkg", {{"mode", "stall"}, {"bytes", 1000}});
        qputenv("VORN_TEST_EXCHANGE_LIMIT_MS", "1500");
        using Config = VornPrinterConfiguration;
        // The base URL points at the local service, and the guard below removes it again on any
        // exit.
        Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        auto fRestore = qScopeGuard([] {
            qunsetenv("VORN_TEST_EXCHANGE_LIMIT_MS");
            Config::remove(Config::KEY_BASE_URL);
        });
        QTemporaryDir oFolder;
        VornManagerController oController(oFolder.path() + "/copie.vorn", true);
        oController.launch();
        // Nobody signed in here: what a sign-in's end starts (the document's
        // loading) is left out, the end itself counted.
        QVERIFY(disconnect(&oController, &VornController::connectUserDoneSig, &oController,
                           &VornManagerController::connectUserDone));
        QSignalSpy oSignInEnded(&oController, &VornController::connectUserDoneSig);

        // Every notice is answered, noting whether the question stood under it.
        QStringList lNotices;
        bool bOverQuestion = false;
        // Every 20 ms, at most one visible notice is answered. The flag records whether a question
        // box was visible at the same time.
        QTimer oNotices;
        connect(&oNotices, &QTimer::timeout, [&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pNotice = qobject_cast<KSMessageBox*>(pWidget);
                if (!pNotice || !pNotice->isVisible())
                    continue;
                bOverQuestion = bOverQuestion || vorntest::visibleTopLevel<KSMessageBoxYN>();
                lNotices << pNotice->findChild<QLabel*>("message")->text();
                QTest::mouseClick(pNotice->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
                return;
            }
        });
        oNotices.start(20);

        // Stays null until fQuit creates it, which is why the wait below checks the pointer first.
        std::unique_ptr<QSignalSpy> pFailed;
        bool bAsked = false;
        bool bFailedUnderTheQuestion = false;
        auto pQuestion = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pQuestion) {
            bAsked = true;
            // The download fails while the question is open.
            bFailedUnderTheQuestion = QTest::qWaitFor([&] { return pFailed && !pFailed->isEmpty(); }, 60000);
            vorntest::handlePostedEvents();
            // Clicks the row's answer only after the failure has been seen under the question.
            QTest::mouseClick(a_pQuestion->findChild<QPushButton*>(answer), Qt::LeftButton);
        });
        // The offer taken, the download under way, the window closed: the
        // question opens before anything of the download can have come.
        const auto fQuit = [&] {
            KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
            // Calls the slot directly, so the download starts before this lambda goes on.
            oController.updateApplicationSlot("9.0.1", downloadUrl("stall.pkg"), QString());
            QVERIFY(vorntest::ControllerProbe::downloader(oController)
                && vorntest::ControllerProbe::downloadDialog(oController));
            pFailed = std::make_unique<QSignalSpy>(
                vorntest::ControllerProbe::downloader(oController), SIGNAL(error(QString)));
            // Closing the window raises the quit question. Its callback then runs until the
            // failure comes.
            oController.window()->close();
        };
        if (answer == "yesBtn") {
            // On Yes, the program must quit within 120 s and report cancelled().
            QVERIFY(vorntest::runUntilQuit(fQuit, 120000));
            QVERIFY(oController.cancelled());
        } else {
            fQuit();
            // On No, the program stays. The failure notice must appear within 30 s, once the
            // question is gone.
            QTRY_VERIFY_WITH_TIMEOUT(!lNotices.isEmpty(), 30000);
            QVERIFY(!oController.cancelled());
            QVERIFY(oController.window()->isVisible());
        }
        QVERIFY(bAsked);
        QVERIFY(bFailedUnderTheQuestion);
        QCOMPARE(pFailed->count(), 1);
        // No notice may have been visible while the question was.
        QVERIFY(!bOverQuestion);
        if (answer == "yesBtn") {
            // On Yes, no failure notice is shown and the sign-in end is never signalled.
            QCOMPARE(lNotices, QStringList());
            QCOMPARE(oSignInEnded.count(), 0);
        } else {
            // On No, exactly one notice appears, the sign-in end is signalled once, and the
            // downloader and dialog are gone.
            QCOMPARE(lNotices.size(), 1);
            QCOMPARE(oSignInEnded.count(), 1);
            QVERIFY2(lNotices.first().startsWith("Une erreur est survenue pendant le téléchargement."),
                     qPrintable(lNotices.first()));
            QVERIFY(!vorntest::ControllerProbe::downloader(oController)
                && !vorntest::ControllerProbe::downloadDialog(oController));
        }
        // Stops the polling before the locals it captures by reference are destroyed.
        oNotices.stop();
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestUpdateDownload)
#include "tst_updatedownload.moc"
