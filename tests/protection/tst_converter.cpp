// The job's conversion by Ghostscript (the real program, and stand-ins that
// fail in each way), the work folder and the purge of the cache.
#include "core/vornworkfiles.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "widgets/vornstoragenotices.h"

#include "containerreader.h"
#include "photojob.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace kestrane;
using namespace vorntest;

Q_DECLARE_METATYPE(kestrane::VornSafeFolder::Fault)

namespace {

const int kDpi = 150;

QString toolOutput(const QString& a_sTool, const QString& a_sPdf)
{
    QProcess oProcess;
    oProcess.start(a_sTool, {a_sPdf});
    oProcess.waitForFinished(60000);
    return QString::fromUtf8(oProcess.readAllStandardOutput());
}

// A stand-in for Ghostscript: a shell script that finds its output file.
QString standIn(const QTemporaryDir& a_oFolder, const QByteArray& a_oBody)
{
    const QString sPath = a_oFolder.filePath("gs-stand-in");
    writeFile(sPath, "#!/bin/sh\nfor a; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done\n" +
                         a_oBody + "\n");
    QFile::setPermissions(sPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return sPath;
}

void setAge(const QString& a_sPath, qint64 a_nSeconds)
{
    const struct timespec oTime = {static_cast<time_t>(QDateTime::currentSecsSinceEpoch() - a_nSeconds), 0};
    const struct timespec aTimes[2] = {oTime, oTime};
    ::utimensat(AT_FDCWD, QFile::encodeName(a_sPath).constData(), aTimes, 0);
}

int modeOf(const QString& a_sPath)
{
    struct stat oInfo;
    return ::lstat(QFile::encodeName(a_sPath).constData(), &oInfo) == 0 ? int(oInfo.st_mode & 07777) : -1;
}

// The levels of the program's own data: the maker's folder, the
// application's, the cache.
QStringList dataLevels()
{
    const QString sApplication = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return {QFileInfo(sApplication).absolutePath(), sApplication, VornPrinterConverter::cacheFolder()};
}

// Sets the process's file mode mask for as long as it lives.
struct MaskFor
{
    mode_t m_nBefore;
    explicit MaskFor(mode_t a_nMask) : m_nBefore(::umask(a_nMask)) {}
    ~MaskFor() { ::umask(m_nBefore); }
};

bool processGone(qint64 a_nPid)
{
    return ::kill(static_cast<pid_t>(a_nPid), 0) == -1 && errno == ESRCH;
}

} // namespace

class TestConverter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_oFixtures;
    QByteArray m_oPostScript;

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        m_oPostScript = makePhotoPrintJob(m_oFixtures.path());
        QVERIFY(m_oPostScript.startsWith("%!PS"));
        // The photograph really is above the resolution asked for.
        const QList<ImageInfo> lSource = pdfImages(m_oFixtures.filePath("source.pdf"));
        QVERIFY(!lSource.isEmpty());
        QVERIFY(lSource.first().xPpi >= 590);
    }

    void cleanup()
    {
        VornPrinterConverter::g_sGhostscript = "gs";
        // What a test left unsafe does not reach the next one.
        QDir(dataLevels().first()).removeRecursively();
    }

    // A job whose name holds a space and a "%" (a format sign for Ghostscript's
    // output names) goes through both runs and the encryption.
    void convertsJobWithImagesAtResolution()
    {
        PrintJob oJob("rapport 100% final", m_oPostScript);
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        QSignalSpy oSteps(&oConverter, &VornPrinterConverter::vornConversionStep);
        QSignalSpy oDone(&oConverter, &VornPrinterConverter::vornConversionDone);
        QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);

        oConverter.convertPS();
        QCOMPARE(oConverter.checkPDFConversionResult(), 1);
        // Kept until the job closes, for a job given back before its sending ended.
        QCOMPARE(readFile(oJob.path(".ps")), m_oPostScript);
        // Its real path: the tools that read it have descriptors of their own.
        const QString sPdf = QFileInfo(oConverter.workFolder() + "content_tmp.pdf").canonicalFilePath();
        QCOMPARE(QDir(oConverter.workFolder()).entryList(QDir::Files), QStringList{"content_tmp.pdf"});

        const QList<ImageInfo> lImages = pdfImages(sPdf);
        QCOMPARE(lImages.size(), 1);
        // Brought down to the resolution, not dropped: pdfimages rounds.
        QVERIFY2(lImages.first().xPpi <= kDpi && lImages.first().yPpi <= kDpi,
                 qPrintable(QString("%1 x %2 ppi").arg(lImages.first().xPpi).arg(lImages.first().yPpi)));
        QVERIFY(lImages.first().xPpi >= kDpi - 2);
        // One page, its text still text.
        QVERIFY(toolOutput("pdfinfo", sPdf).contains(QRegularExpression("Pages: +1\\n")));
        QVERIFY(toolOutput("pdffonts", sPdf).split('\n').size() > 3);
        const QByteArray oPdf = readFile(sPdf);

        // Then the hand-over to the encryption.
        oConverter.pdfConversionFinished();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 30000);
        QCOMPARE(oError.count(), 0);
        QCOMPARE(oSteps.first().first().toString(), QString("Conversion du document"));
        QCOMPARE(oSteps.last().first().toString(), QString("Chiffrement local de votre document"));
        QCOMPARE(QDir(oConverter.workFolder()).entryList(QDir::Files), QStringList{"content.pdf"});
        QByteArray oPlain;
        QVERIFY(decryptPart(readFile(oConverter.workFolder() + "content.pdf"), toBytes(oConverter.contentKey()),
                            toBytes(oConverter.contentIV()), oPlain));
        QCOMPARE(oPlain, oPdf);
    }

    void ghostscriptFails_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("exit code 1") << QByteArray("echo 'Error: /undefined' >&2; exit 1");
        QTest::newRow("killed") << QByteArray("kill -9 $$");
        QTest::newRow("no output") << QByteArray("exit 0");
        QTest::newRow("empty output") << QByteArray(": > \"$out\"; exit 0");
        QTest::newRow("recompression fails")
            << QByteArray("case \"$out\" in *content_tmp.pdf) exit 2;; esac; echo '%PDF-1.4' > \"$out\"");
        QTest::newRow("program missing") << QByteArray();
    }

    // Every failure gives the conversion error; the job stays in the spool and
    // nothing is encrypted.
    void ghostscriptFails()
    {
        QFETCH(QByteArray, script);
        QTemporaryDir oBin;
        VornPrinterConverter::g_sGhostscript =
            script.isEmpty() ? oBin.filePath("no-such-gs") : standIn(oBin, script);

        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        QSignalSpy oProgress(&oConverter, &VornPrinterConverter::vornConversionProgress);
        QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
        QSignalSpy oDone(&oConverter, &VornPrinterConverter::vornConversionDone);
        oConverter.convert();
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 20000);
        QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CONVERSION_PDF);
        QCOMPARE(oProgress.count(), 1);
        QCOMPARE(oProgress.first().first().toFloat(), -1.0f);
        QTest::qWait(50);
        QCOMPARE(oDone.count(), 0);
        QVERIFY(QFile::exists(oJob.path(".ps")));
        QCOMPARE(QDir(oConverter.workFolder()).entryList(QDir::Files), QStringList());
    }

    // Both runs write the plain document for the user alone, and Ghostscript
    // keeps its own temporary files in the private work folder, which takes
    // them away with it.
    void plainFilesStayPrivate()
    {
        QTemporaryDir oBin;
        const QString sLog = oBin.filePath("log");
        VornPrinterConverter::g_sGhostscript =
            standIn(oBin, "printf '%%PDF-1.7 plain' > \"$out\"; stat -c '%a' \"$out\" >> '" + sLog.toUtf8()
                              + "'; echo \"$TMPDIR|$TEMP\" >> '" + sLog.toUtf8()
                              + "'; : > \"${TMPDIR:-/tmp}/gs_stand_in_$$\"");
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QString sWorkFolder;
        {
            VornPrinterConverter oConverter(oController, kDpi, 0, QString());
            sWorkFolder = oConverter.workFolder();
            oConverter.convertPS();
            QCOMPARE(oConverter.checkPDFConversionResult(), 1);
            const QString sPrivate = QDir::cleanPath(sWorkFolder);
            QCOMPARE(QString::fromUtf8(readFile(sLog)).split('\n', Qt::SkipEmptyParts),
                     (QStringList{"600", sPrivate + "|" + sPrivate, "600", sPrivate + "|" + sPrivate}));
            struct stat oInfo;
            QCOMPARE(::stat(QFile::encodeName(sWorkFolder + "content_tmp.pdf").constData(), &oInfo), 0);
            QCOMPARE(int(oInfo.st_mode & 07777), 0600);
            QCOMPARE(QDir(sWorkFolder).entryList({"gs_*"}, QDir::Files).size(), 2);
        }
        QVERIFY(!QFileInfo::exists(sWorkFolder));
    }

    // Quitting during a conversion kills Ghostscript at once; nothing is
    // reported and nothing follows.
    void cancelKillsGhostscript()
    {
        QTemporaryDir oBin;
        const QString sPidFile = oBin.filePath("pid");
        VornPrinterConverter::g_sGhostscript = standIn(oBin, "echo $$ > '" + sPidFile.toUtf8() + "'; exec sleep 60");

        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        auto* pConverter = new VornPrinterConverter(oController, kDpi, 0, QString());
        const QString sWorkFolder = pConverter->workFolder();
        QSignalSpy oError(pConverter, &VornPrinterConverter::vornConversionError);
        QSignalSpy oDone(pConverter, &VornPrinterConverter::vornConversionDone);
        pConverter->convert();
        QTRY_VERIFY_WITH_TIMEOUT(readFile(sPidFile).trimmed().toLongLong() > 0, 20000);
        const qint64 nPid = readFile(sPidFile).trimmed().toLongLong();
        QVERIFY(!processGone(nPid));

        QElapsedTimer oClock;
        oClock.start();
        pConverter->cancelConversion();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(nPid), 5000);
        QTest::qWait(200);
        QCOMPARE(oError.count(), 0);
        QCOMPARE(oDone.count(), 0);
        delete pConverter;
        QVERIFY(oClock.elapsed() < 5000);
        QVERIFY(!QFileInfo::exists(sWorkFolder));
    }

    // Ghostscript reads the job that was opened, through the spool folder's
    // descriptor, whatever its name leads to by then; and the job is removed
    // only while its name still is that file.
    void jobFileIsTheOneOpened()
    {
        QTemporaryDir oBin;
        PrintJob oJob("job1", "%!PS\n% the job\n");
        const QString sPrivate = oBin.filePath("private.ps");
        QVERIFY(writeFile(sPrivate, "%!PS\n% the user's private notes\n"));
        const QString sLog = oBin.filePath("read");
        const QByteArray oJobPath = oJob.path(".ps").toUtf8();
        VornPrinterConverter::g_sGhostscript = standIn(
            oBin, "for a; do case \"$a\" in -f*) in=\"${a#-f}\";; esac; done\n"
                  "case \"$out\" in *content_tmp_unc.pdf) mv '" + oJobPath + "' '" + oJobPath + ".old'; ln -s '"
                      + sPrivate.toUtf8() + "' '" + oJobPath + "'; cat \"$in\" > '" + sLog.toUtf8()
                      + "';; esac\nprintf '%%PDF-1.7' > \"$out\"");
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        oConverter.convertPS();
        QCOMPARE(oConverter.checkPDFConversionResult(), 1);
        QCOMPARE(readFile(sLog), QByteArray("%!PS\n% the job\n"));
        QCOMPARE(QFile::symLinkTarget(oJob.path(".ps")), sPrivate);
        QVERIFY(QFile::exists(oJob.path(".ps.old")));
        QCOMPARE(readFile(sPrivate), QByteArray("%!PS\n% the user's private notes\n"));
    }

    // A job whose ".ps" is a link or no regular file is not converted: the
    // error names the file and why, and Ghostscript never runs.
    void jobFileNotRegular_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("a link to a private file") << "link" << VornSafeFolder::Fault::Link;
        QTest::newRow("a folder") << "folder" << VornSafeFolder::Fault::NotFolder;
    }

    void jobFileNotRegular()
    {
        QFETCH(QString, kind);
        QFETCH(VornSafeFolder::Fault, fault);
        QTemporaryDir oBin;
        const QString sRan = oBin.filePath("ran");
        VornPrinterConverter::g_sGhostscript =
            standIn(oBin, ": > '" + sRan.toUtf8() + "'; printf '%%PDF-1.7' > \"$out\"");
        const QString sPrivate = oBin.filePath("private.ps");
        QVERIFY(writeFile(sPrivate, "%!PS\n% private\n"));
        PrintJob oJob;
        QVERIFY(QFile::remove(oJob.path(".ps")));
        if (kind == "link")
            QVERIFY(QFile::link(sPrivate, oJob.path(".ps")));
        else
            QVERIFY(QDir().mkdir(oJob.path(".ps")));

        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
        oConverter.convert();
        QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 20000);
        const QString sError = oError.first().first().toString();
        QVERIFY2(sError.contains(oJob.path(".ps")) && sError.contains(VornStorageNotices::reasonText(fault, false)),
                 qPrintable(sError));
        QVERIFY(!QFile::exists(sRan));
        QVERIFY(QFileInfo(oJob.path(".ps")).isSymLink() == (kind == "link"));
        QCOMPARE(readFile(sPrivate), QByteArray("%!PS\n% private\n"));
    }

    // Under a mask that takes nothing away, every level the program makes
    // above its work files is the user's alone, and so are the files: the
    // plain PDF and the encrypted content.
    void workFilesUnderOpenMask()
    {
        const QStringList lLevels = dataLevels();
        QVERIFY(QDir(lLevels.first()).removeRecursively());
        MaskFor oMask(0);
        PrintJob oJob("job1", "%!PS\n/Helvetica findfont 14 scalefont setfont 72 720 moveto (Rapport) show showpage\n");
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        QSignalSpy oDone(&oConverter, &VornPrinterConverter::vornConversionDone);
        QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
        QVERIFY(!oConverter.workFolder().isEmpty());
        for (const QString& sLevel : lLevels + QStringList{VornPrinterConverter::cacheFolder() + "/job1"})
            QVERIFY2(modeOf(sLevel) == 0700, qPrintable(sLevel + ": " + QString::number(modeOf(sLevel), 8)));
        oConverter.convertPS();
        QCOMPARE(oConverter.checkPDFConversionResult(), 1);
        QCOMPARE(modeOf(oConverter.workFolder() + "content_tmp.pdf"), 0600);
        oConverter.pdfConversionFinished();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 30000);
        QCOMPARE(oError.count(), 0);
        QCOMPARE(modeOf(oConverter.workFolder() + "content.pdf"), 0600);
    }

    // Folders that an earlier run made with the mask of the user's session
    // (002, where each user has a group of their own) are the user's: they
    // are kept, narrowed to the user alone, and the conversion and the purge
    // go on in them.
    void groupOpenLevelsAreNarrowed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("made under a mask of 002") << 0775;
        QTest::newRow("open to all") << 0777;
    }

    void groupOpenLevelsAreNarrowed()
    {
        QFETCH(int, mode);
        const QStringList lLevels = dataLevels();
        QVERIFY(QDir(lLevels.first()).removeRecursively());
        {
            MaskFor oMask(002);
            QVERIFY(QDir().mkpath(lLevels.last() + "/old"));
        }
        for (const QString& sLevel : lLevels)
            QCOMPARE(::chmod(QFile::encodeName(sLevel).constData(), mode_t(mode)), 0);
        setAge(lLevels.last() + "/old", 5 * 3600);

        // The purge at the start enters the cache.
        VornPrinterConverter::removeOldCaches();
        QVERIFY(!QFileInfo::exists(lLevels.last() + "/old"));
        for (const QString& sLevel : lLevels)
            QVERIFY2(modeOf(sLevel) == 0700, qPrintable(sLevel + ": " + QString::number(modeOf(sLevel), 8)));

        for (const QString& sLevel : lLevels)
            QCOMPARE(::chmod(QFile::encodeName(sLevel).constData(), mode_t(mode)), 0);
        QTemporaryDir oBin;
        VornPrinterConverter::g_sGhostscript = standIn(oBin, "printf '%%PDF-1.7' > \"$out\"");
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterConverter oConverter(oController, kDpi, 0, QString());
        QVERIFY(!oConverter.workFolder().isEmpty());
        QVERIFY(!oConverter.workFolderUnusable());
        for (const QString& sLevel : lLevels + QStringList{lLevels.last() + "/job1"})
            QVERIFY2(modeOf(sLevel) == 0700, qPrintable(sLevel + ": " + QString::number(modeOf(sLevel), 8)));
        oConverter.convertPS();
        QCOMPARE(oConverter.checkPDFConversionResult(), 1);
        QVERIFY(QFileInfo(lLevels.last() + "/job1/content_tmp.pdf").size() > 0);
    }

    // A cache, or a folder above it, that is another user's or a link is not
    // used: no work folder, nothing purged, and the conversion fails with the
    // folder and the reason named.
    void unsafeCacheFolders_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("the maker's folder another user's") << 0 << "other" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the cache another user's") << 2 << "other" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the cache a link") << 2 << "link" << VornSafeFolder::Fault::Link;
    }

    void unsafeCacheFolders()
    {
        QFETCH(int, level);
        QFETCH(QString, kind);
        QFETCH(VornSafeFolder::Fault, fault);
        if (kind == "other" && ::geteuid() != 0)
            QSKIP("only the superuser gives a folder to another user");
        const QStringList lLevels = dataLevels();
        QVERIFY(QDir(lLevels.first()).removeRecursively());
        QVERIFY(QDir().mkpath(lLevels.at(1)));
        QTemporaryDir oElsewhere;
        const QByteArray oLevel = QFile::encodeName(lLevels.at(level));
        if (kind == "link") {
            QVERIFY(QFile::link(oElsewhere.path(), lLevels.at(level)));
            // What the purge would take there, if it followed the link.
            QVERIFY(QDir(oElsewhere.path()).mkpath("old"));
            setAge(oElsewhere.filePath("old"), 5 * 3600);
        } else {
            QVERIFY(QDir().mkpath(lLevels.at(2)));
            QCOMPARE(::chown(oLevel.constData(), 65534, 65534), 0);
        }
        QTemporaryDir oBin;
        const QString sRan = oBin.filePath("ran");
        VornPrinterConverter::g_sGhostscript =
            standIn(oBin, ": > '" + sRan.toUtf8() + "'; printf '%%PDF-1.7' > \"$out\"");

        PrintJob oJob;
        {
            VornPrinterController oController(oJob.folder.path(), oJob.name);
            VornPrinterConverter oConverter(oController, kDpi, 0, QString());
            QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
            QVERIFY(oConverter.workFolder().isEmpty());
            QVERIFY(oConverter.workFolderUnusable());
            oConverter.convert();
            QTRY_COMPARE_WITH_TIMEOUT(oError.count(), 1, 20000);
            QCOMPARE(oError.first().first().toString(), VornStorageNotices::workFolderText({fault, lLevels.at(level)}));
        }
        QVERIFY(!QFile::exists(sRan));
        QVERIFY(QFile::exists(oJob.path(".ps")));
        QCOMPARE(QDir(oElsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 kind == "link" ? QStringList{"old"} : QStringList());
    }

    void workFolder()
    {
        PrintJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        const QString sExpected = VornPrinterConverter::cacheFolder() + "/job1/";
        // What an earlier run of the same job left.
        QVERIFY(QDir().mkpath(sExpected + "old"));
        QVERIFY(writeFile(sExpected + "content.pdf", "old"));
        // Another job's folder, young.
        QVERIFY(QDir().mkpath(VornPrinterConverter::cacheFolder() + "/job2"));
        {
            VornPrinterConverter oConverter(oController, kDpi, 0, QString());
            // A path through the folder's descriptor, to that very folder.
            struct stat oReached;
            struct stat oNamed;
            QCOMPARE(::stat(QFile::encodeName(oConverter.workFolder()).constData(), &oReached), 0);
            QCOMPARE(::stat(QFile::encodeName(sExpected).constData(), &oNamed), 0);
            QVERIFY(oReached.st_ino == oNamed.st_ino && oReached.st_dev == oNamed.st_dev);
            QVERIFY(oConverter.workFolder().endsWith('/'));
            // Only the marker that says the folder is in use.
            QCOMPARE(QDir(sExpected).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{".inuse"});
            struct stat oInfo;
            QCOMPARE(::stat(QFile::encodeName(sExpected).constData(), &oInfo), 0);
            QCOMPARE(oInfo.st_mode & 0777, mode_t(0700));
        }
        QVERIFY(!QFileInfo::exists(sExpected));
        QVERIFY(QFileInfo::exists(VornPrinterConverter::cacheFolder() + "/job2"));
    }

    // A job named "." would make the cache its work folder.
    void jobNameNotAFileName()
    {
        PrintJob oJob(".");
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        QVERIFY(QDir().mkpath(VornPrinterConverter::cacheFolder() + "/job2"));
        {
            VornPrinterConverter oConverter(oController, kDpi, 0, QString());
            QVERIFY(oConverter.workFolder().isEmpty());
            QSignalSpy oError(&oConverter, &VornPrinterConverter::vornConversionError);
            oConverter.convert();
            QTRY_COMPARE(oError.count(), 1);
            QCOMPARE(oError.first().first().toString(), VornPrinterConverter::ERROR_CONVERSION_PDF);
            QVERIFY(!oConverter.generateVorn(m_oFixtures.filePath("x.vorn")));
        }
        QVERIFY(QFileInfo::exists(VornPrinterConverter::cacheFolder() + "/job2"));
    }

    void purge()
    {
        const QString sCache = VornPrinterConverter::cacheFolder();
        QDir(sCache).removeRecursively();
        // No cache yet: nothing to do, nothing created.
        VornPrinterConverter::removeOldCaches();
        QVERIFY(!QFileInfo::exists(sCache));

        // "killed": what a run killed during its conversion leaves, its marker
        // held by nobody; "running": another instance's, however old.
        for (const char* sFolder : {"/old", "/old/inner", "/young", "/killed", "/running"})
            QVERIFY(QDir().mkpath(sCache + sFolder));
        for (const char* sFile : {"/old/inner/content.pdf", "/a.vorn", "/b.zip", "/C.VORN", "/young.vorn",
                                  "/killed/.inuse", "/killed/content_tmp_unc.pdf", "/killed/gs_1234",
                                  "/running/.inuse", "/running/content_tmp_unc.pdf"})
            QVERIFY(writeFile(sCache + sFile, "x"));
        const qint64 nFiveHours = 5 * 3600;
        for (const char* sEntry : {"/old", "/a.vorn", "/b.zip", "/C.VORN", "/running"})
            setAge(sCache + sEntry, nFiveHours);
        setAge(sCache + "/young", 3600);
        setAge(sCache + "/young.vorn", 3 * 3600 + 3500);
        const int nRunning = ::open(QFile::encodeName(sCache + "/running/.inuse").constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(nRunning >= 0);
        QCOMPARE(::flock(nRunning, LOCK_EX), 0);

        VornPrinterConverter::removeOldCaches();
        ::close(nRunning);
        QStringList lLeft = QDir(sCache).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        lLeft.sort();
        QCOMPARE(lLeft.join(","), (QStringList{"C.VORN", "b.zip", "running", "young", "young.vorn"}).join(","));
        QVERIFY(QFileInfo::exists(sCache + "/running/content_tmp_unc.pdf"));
    }
};

QTEST_MAIN(TestConverter)
#include "tst_converter.moc"
