// The folders of the program's settings and work files at the start: every
// level the program makes is the user's alone whatever the umask; a settings
// file or folder that another user could have written is not read; a work
// folder that cannot be used is found before the sign-in, and the print job is
// then kept for a later run.
#include "app/vornapplication.h"
#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"
#include "app/vornprinterwindow.h"
#include "app/vornprintjoblaunch.h"
#include "app/vornsafefolder.h"
#include "app/vornsettingsfile.h"
#include "app/vornstartup.h"
#include "app/vornworkfiles.h"
#include "protection/vornprinterconverter.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransfercontroller.h"

#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrane;
using Config = VornPrinterConfiguration;

Q_DECLARE_METATYPE(kestrane::VornSafeFolder::Fault)

namespace {

// Another local account (nobody's); only the superuser gives it files.
const uid_t kOtherUser = vorntest::kOtherUser;

const char* const kPassword = "Password-1";
const char* const kLogin = "alice@vornfiles.test";

int modeOf(const QString& a_sPath)
{
    struct stat oInfo;
    return ::lstat(QFile::encodeName(a_sPath).constData(), &oInfo) == 0 ? int(oInfo.st_mode & 07777) : -1;
}

QByteArray infoBytes(const QByteArray& a_oTitle)
{
    QByteArray oBytes(1, '\0');
    const qint32 nLength = a_oTitle.size();
    oBytes.append(reinterpret_cast<const char*>(&nLength), sizeof nLength);
    return oBytes + a_oTitle;
}

QStringList filesOf(const QString& a_sFolder)
{
    return QDir(a_sFolder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// A spool root holding one job of the user's.
struct Spool
{
    QTemporaryDir root;
    QString folder;

    Spool() : folder(VornStartup::spoolFolder(root.path(), VornStartup::currentUserName()))
    {
        // The user's own spool folder is his alone, whatever the umask.
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        vorntest::writeFile(folder + "/job.info", infoBytes("Rapport"));
        vorntest::writeFile(folder + "/job.ps", "%!PS\nshowpage\n");
    }
};

// A session of the program with its window and sign-in screen.
class SignInController : public VornController
{
public:
    SignInController()
    {
        m_pWindow = new VornPrinterWindow(*this, true);
        m_pLoginScreen = new VornPrinterLogin(*this, m_pWindow);
        m_pWindow->setScreen(m_pLoginScreen);
    }
    void saveProfile() override {}
};

// Ends the event loop of a run that goes on where it should have stopped
// (the sign-in shown), so that a test fails rather than waits.
struct Watchdog
{
    QTimer timer;
    Watchdog()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        timer.start(30000);
    }
};

} // namespace

class TestPrivateFolders : public QObject
{
    Q_OBJECT

    vorntest::LocalService m_oService;

    QString makerSettingsFolder() const { return QFileInfo(QSettings().fileName()).absolutePath(); }

    // Settings that sign in by themselves as the program starts.
    void storeAutomaticSignIn()
    {
        Config::setValue(Config::KEY_BASE_URL, m_oService.baseUrl());
        Config::setValue(Config::KEY_LOGIN, QString(kLogin));
        Config::setValueSecure(Config::KEY_PASSWORD, kPassword);
        Config::setValue(Config::KEY_AUTO_CONNECT, true);
    }

    int requestsSeen() { return m_oService.control("log").value("requests").toArray().size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(vorntest::startService(m_oService, {kLogin}, kPassword));
    }

    void cleanup()
    {
        // Whatever a test planted goes; the next one starts from its own settings.
        QDir(makerSettingsFolder()).removeRecursively();
        QDir(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).absolutePath())
            .removeRecursively();
    }

    // The program's start under a mask of 0: the settings' folders it makes,
    // the configuration folder itself included, are 0700 and the file 0600;
    // a maker's folder that an earlier run left open to all is narrowed.
    // A FIFO where QSettings would look for the organisation's or the
    // system's settings does not hold the start: only the program's own file
    // is ever opened.
    void settingsUnderOpenMask_data()
    {
        QTest::addColumn<bool>("leftOpen");
        QTest::addColumn<bool>("fifos");
        QTest::newRow("no configuration folder yet") << false << false;
        QTest::newRow("the maker's folder left open to all") << true << false;
        QTest::newRow("FIFOs in the place of the organisation's and the system's files") << false << true;
    }

    void settingsUnderOpenMask()
    {
        QFETCH(bool, leftOpen);
        QFETCH(bool, fifos);
        QTemporaryDir oScratch;
        const QString sHome = oScratch.filePath("home");
        QVERIFY(QDir().mkpath(sHome));
        const QString sConfig = sHome + "/.config";
        const QString sMaker = sConfig + "/Kestrane";
        const QString sFile = sMaker + "/VornFilesPrinter.conf";
        if (leftOpen) {
            QVERIFY(QDir().mkpath(sMaker));
            QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0700), 0);
            QCOMPARE(::chmod(QFile::encodeName(sMaker).constData(), 0777), 0);
            QVERIFY(vorntest::writeFile(sFile, "[General]\nProxyConf=1\n"));
            // Others may read it, not write it: it is narrowed and kept.
            QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0644), 0);
        }
        const QString sSystem = oScratch.filePath("xdg");
        if (fifos) {
            QVERIFY(QDir().mkpath(sConfig));
            QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0700), 0);
            QVERIFY(QDir().mkpath(sSystem + "/Kestrane"));
            for (const QString& sFifo :
                 {sConfig + "/Kestrane.conf", sSystem + "/Kestrane.conf", sSystem + "/Kestrane/VornFilesPrinter.conf"})
                QCOMPARE(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
        }

        QProcess oProgram;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        oEnvironment.insert("HOME", sHome);
        oEnvironment.remove("XDG_CONFIG_HOME");
        oEnvironment.remove("XDG_DATA_HOME");
        oEnvironment.remove("XDG_CACHE_HOME");
        oEnvironment.insert("XDG_CONFIG_DIRS", sSystem);
        oEnvironment.insert("VORN_SPOOL_ROOT", oScratch.filePath("spool"));
        oProgram.setProcessEnvironment(oEnvironment);
        auto fStop = qScopeGuard([&oProgram] {
            oProgram.kill();
            oProgram.waitForFinished();
        });
        {
            const mode_t nBefore = ::umask(0);
            oProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
            ::umask(nBefore);
        }
        QVERIFY(oProgram.waitForFinished(60000));
        QCOMPARE(oProgram.exitCode(), 0);
        QCOMPARE(modeOf(sConfig), 0700);
        QCOMPARE(modeOf(sMaker), 0700);
        QCOMPARE(modeOf(sFile), 0600);
    }

    // A home below a folder that others may enter but not list (/home on a
    // shared machine, 0711): a user other than root, who can only pass
    // through the levels above the home, gets the program's folders, the
    // settings' and the work folders of a print job and of a transfer, made
    // and opened at the start.
    void homeBelowAFolderOthersCannotList_data()
    {
        QTest::addColumn<bool>("foldersThere");
        QTest::newRow("a new home") << false;
        QTest::newRow("a home with its configuration, data and cache folders") << true;
    }

    void homeBelowAFolderOthersCannotList()
    {
        QFETCH(bool, foldersThere);
        if (::geteuid() != 0)
            QSKIP("only the superuser runs a step as another user");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        QTemporaryDir oHomes;
        QCOMPARE(::chmod(QFile::encodeName(oHomes.path()).constData(), 0711), 0);
        const QString sHome = oHomes.filePath("user");
        QStringList lMade{sHome};
        if (foldersThere)
            lMade << sHome + "/.config" << sHome + "/.local" << sHome + "/.local/share" << sHome + "/.cache";
        for (const QString& sFolder : lMade) {
            QVERIFY(QDir().mkpath(sFolder));
            QCOMPARE(::chown(QFile::encodeName(sFolder).constData(), kOtherUser, kOtherUser), 0);
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0755), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(sHome).constData(), 0700), 0);

        // The checks the program makes at the start, in the other user's
        // process, with the home's own locations.
        const auto fStart = [&sHome] {
            ::setenv("HOME", QFile::encodeName(sHome).constData(), 1);
            for (const char* sName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
                ::unsetenv(sName);
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, sHome + "/.config");
            QString sSettings;
            QString sPrint;
            QString sTransfer;
            const bool bSettings = VornSettingsFile::keepPrivate(&sSettings);
            const bool bPrint = VornWorkFiles::makePrivateFolder(VornPrinterConverter::cacheFolder(), &sPrint);
            const bool bTransfer = VornWorkFiles::makePrivateFolder(VornTransferController::cacheFolder(), &sTransfer);
            return QStringList{QString::number(bSettings) + sSettings, QString::number(bPrint) + sPrint,
                               QString::number(bTransfer) + sTransfer}
                .join('\n')
                .toUtf8();
        };
        QCOMPARE(QString::fromUtf8(vorntest::asOtherUser(fStart)), QString("1\n1\n1"));
        // Read back from outside: the user's alone.
        const QString sData = sHome + "/.local/share/Kestrane/VornFilesPrinter";
        for (const QString& sFolder : {sHome + "/.config/Kestrane", sData, sData + "/cache"}) {
            QFileInfo oFolder(sFolder);
            QVERIFY2(oFolder.isDir() && oFolder.ownerId() == kOtherUser, qPrintable(sFolder));
            QCOMPARE(modeOf(sFolder), 0700);
        }
        QCOMPARE(QFileInfo(sHome + "/.config/Kestrane/VornFilesPrinter.conf").ownerId(), kOtherUser);
    }

    // A settings file that another user could have written (the files are
    // given to that user here, as the user's home is closed to others), in
    // the place of the user's, is not read: the start names the file or folder and why,
    // nothing reaches the service (not even at the address it names), the
    // job stays where it was, and the run ends with 1.
    void untrustedSettingsAreNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atFolder");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("another user's file in the maker's folder open to all")
            << "planted" << false << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("a link in the place of the file") << "link" << false << VornSafeFolder::Fault::Link;
        QTest::newRow("the maker's folder another user's") << "folder" << true << VornSafeFolder::Fault::OtherOwner;
        // Narrowed now, it could have been written already, or still be held
        // open for writing.
        QTest::newRow("the user's own file open to all's writing")
            << "writable" << false << VornSafeFolder::Fault::OpenToOthers;
    }

    void untrustedSettingsAreNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atFolder);
        QFETCH(VornSafeFolder::Fault, fault);
        if ((kind == "planted" || kind == "folder") && ::geteuid() != 0)
            QSKIP("another user's files are made by a child process of the superuser");
        storeAutomaticSignIn();
        const QString sFile = QSettings().fileName();
        const QString sMaker = makerSettingsFolder();
        const QString sConfig = QFileInfo(sMaker).absolutePath();
        const QByteArray oPlanted = "[General]\nServerURL=" + m_oService.baseUrl().toUtf8() + "\n";
        QTemporaryDir oElsewhere;
        if (kind == "planted") {
            QCOMPARE(::chmod(QFile::encodeName(sMaker).constData(), 0777), 0);
            QVERIFY(QFile::remove(sFile));
            QVERIFY(vorntest::writeFile(sFile, oPlanted));
            QCOMPARE(::chown(QFile::encodeName(sFile).constData(), kOtherUser, kOtherUser), 0);
        } else if (kind == "link") {
            QVERIFY(vorntest::writeFile(oElsewhere.filePath("settings.conf"), oPlanted));
            QVERIFY(QFile::remove(sFile));
            QVERIFY(QFile::link(oElsewhere.filePath("settings.conf"), sFile));
        } else if (kind == "writable") {
            QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0666), 0);
        } else {
            QVERIFY(QFile::remove(sFile));
            QVERIFY(vorntest::writeFile(sFile, oPlanted));
            for (const QString& sPath : {sMaker, sFile})
                QCOMPARE(::chown(QFile::encodeName(sPath).constData(), kOtherUser, kOtherUser), 0);
        }
        Spool oSpool;
        qputenv("VORN_SPOOL_ROOT", QFile::encodeName(oSpool.root.path()));
        auto fSpoolRoot = qScopeGuard([] { qunsetenv("VORN_SPOOL_ROOT"); });
        const int nRequestsBefore = requestsSeen();

        int nExit = -1;
        QStringList lShown;
        {
            Watchdog oWatchdog;
            vorntest::NoticeReader oUser;
            nExit = runVornMode({QStringLiteral(VORN_PROGRAM)});
            lShown = oUser.m_lShown;
        }
        QCOMPARE(nExit, 1);
        const QString sAt = atFolder ? sMaker : sFile;
        const QString sNotice = VornSettingsFile::refusalText(sAt, atFolder, VornSafeFolder::reasonText(fault, atFolder));
        QVERIFY2(lShown.contains(sNotice), qPrintable(lShown.join("\n")));
        QCOMPARE(requestsSeen(), nRequestsBefore);
        QCOMPARE(filesOf(oSpool.folder), (QStringList{"job.info", "job.ps"}));
        QVERIFY(!QFileInfo::exists(oSpool.folder + "/working"));
        if (kind == "planted")
            QCOMPARE(modeOf(sMaker), 0700);
        // Nothing was written through the link either.
        if (kind == "link")
            QCOMPARE(vorntest::readFile(oElsewhere.filePath("settings.conf")), oPlanted);
        if (kind == "writable")
            QCOMPARE(modeOf(sFile), 0666);
    }

    // Only the user's own file is read, and only in the folder that the
    // start checked: an organisation's file planted in an open configuration
    // folder, or the maker's folder exchanged after the check for another
    // one, never gives the address of the service. The user's settings name
    // none here (the default is taken); the planted ones name the local
    // service, which would take the sign-in.
    void settingsReadFromTheCheckedFileAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the organisation's file in a configuration folder open to all") << "organisation";
        QTest::newRow("the maker's folder exchanged after the check") << "exchanged";
    }

    void settingsReadFromTheCheckedFileAlone()
    {
        QFETCH(QString, kind);
        const QString sFile = QSettings().fileName();
        const QString sMaker = makerSettingsFolder();
        const QString sConfig = QFileInfo(sMaker).absolutePath();
        const QString sMine = sConfig + "/Kestrane.mine";
        const QString sOrganisation = sConfig + "/Kestrane.conf";
        const int nConfigMode = modeOf(sConfig);
        auto fRestore = qScopeGuard([&] {
            ::chmod(QFile::encodeName(sConfig).constData(), mode_t(nConfigMode));
            QFile::remove(sOrganisation);
            QDir(sMine).removeRecursively();
        });
        Config::setValue(Config::KEY_PROXY_CONF, 1);
        Config::remove(Config::KEY_BASE_URL);
        // The start's check.
        QVERIFY(VornSettingsFile::keepPrivate());

        const QByteArray oPlanted = "[General]\nServerURL=" + m_oService.baseUrl().toUtf8() + "\n";
        QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0777), 0);
        QStringList lPlanted;
        if (kind == "organisation") {
            QVERIFY(vorntest::writeFile(sOrganisation, oPlanted));
            lPlanted << sOrganisation;
        } else {
            QVERIFY(QDir().rename(sMaker, sMine));
            QVERIFY(QDir().mkpath(sMaker));
            QVERIFY(vorntest::writeFile(sFile, oPlanted));
            lPlanted << sMaker << sFile;
        }
        if (::geteuid() == 0) {
            for (const QString& sPath : lPlanted)
                QCOMPARE(::chown(QFile::encodeName(sPath).constData(), kOtherUser, kOtherUser), 0);
        }
        const int nRequestsBefore = requestsSeen();

        auto pController = std::make_unique<SignInController>();
        QSignalSpy oDone(pController.get(), &VornController::connectUserDoneSig);
        QSignalSpy oErrors(pController.get(), &VornController::connectUserError);
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        pController->connectUser(kLogin, oPassword.data(), false, true);
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() > 0, vorntest::kSignInMs);
        QCOMPARE(requestsSeen(), nRequestsBefore);
        QCOMPARE(Config().valueS(Config::KEY_BASE_URL, Config::API_BASE_URL, Config::Local), Config::API_BASE_URL);
        if (kind == "exchanged") {
            // What the program writes still goes to the user's own file.
            Config::setValue(Config::KEY_BASE_URL, QStringLiteral("https://api.example.test"));
            QCOMPARE(vorntest::readFile(sFile), oPlanted);
            QVERIFY(vorntest::readFile(sMine + "/VornFilesPrinter.conf").contains("ServerURL=https://api.example.test"));
        }
    }

    // A work folder that cannot be used is found as the job is claimed (or
    // as a transfer starts), before the sign-in (the settings would sign in
    // at once): the notice names the folder and says that the job is kept;
    // the job is given back, whole and free to claim again.
    void unusableWorkFolderAtStart_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("the maker's folder another user's")
            << false << 0 << "other" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the application's folder a link") << false << 1 << "link" << VornSafeFolder::Fault::Link;
        QTest::newRow("a transfer, the maker's folder another user's")
            << true << 0 << "other" << VornSafeFolder::Fault::OtherOwner;
    }

    void unusableWorkFolderAtStart()
    {
        QFETCH(bool, transfer);
        QFETCH(int, level);
        QFETCH(QString, kind);
        QFETCH(VornSafeFolder::Fault, fault);
        if (kind == "other" && ::geteuid() != 0)
            QSKIP("only the superuser gives a folder to another user");
        storeAutomaticSignIn();
        const QString sApplication = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        const QStringList lLevels{QFileInfo(sApplication).absolutePath(), sApplication};
        QTemporaryDir oElsewhere;
        if (kind == "link") {
            QVERIFY(QDir().mkpath(lLevels.at(0)));
            QVERIFY(QFile::link(oElsewhere.path(), lLevels.at(1)));
        } else {
            QVERIFY(QDir().mkpath(VornPrinterConverter::cacheFolder()));
            QCOMPARE(::chown(QFile::encodeName(lLevels.at(level)).constData(), kOtherUser, kOtherUser),
                     0);
        }
        Spool oSpool;
        const int nRequestsBefore = requestsSeen();

        int nExit = -1;
        QStringList lShown;
        {
            Watchdog oWatchdog;
            vorntest::NoticeReader oUser;
            if (transfer)
                nExit = runVornMode({QStringLiteral(VORN_PROGRAM), "TRANSFER", oSpool.folder + "/job.ps"});
            else
                nExit = VornPrintJobLaunch::run(oSpool.folder);
            lShown = oUser.m_lShown;
        }
        QCOMPARE(nExit, 1);
        QString sNotice = VornWorkFiles::unusableFolderText(lLevels.at(level), fault);
        if (!transfer)
            sNotice += '\n' + VornPrintJobLaunch::jobKeptText();
        QVERIFY2(lShown.contains(sNotice), qPrintable(lShown.join("\n")));
        QCOMPARE(requestsSeen(), nRequestsBefore);
        QCOMPARE(filesOf(oSpool.folder), (QStringList{"job.info", "job.ps"}));
        QCOMPARE(filesOf(oSpool.folder + "/working"), QStringList());
        if (!transfer)
            QCOMPARE(VornStartup::claimPrintJob(oSpool.folder), QString("job"));
        QCOMPARE(QDir(oElsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_MAIN(TestPrivateFolders)
#include "tst_privatefolders.moc"
