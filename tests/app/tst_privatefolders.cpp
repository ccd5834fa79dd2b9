// The folders of the program's settings and work files at the start: every
// level the program makes is the user's alone whatever the umask; a settings
// file or folder that another user could have written is not read; a work
// folder that cannot be used is found before the sign-in, and the print job is
// then kept for a later run.
#include "app/vornapplication.h"
#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "app/vornprintjoblaunch.h"
#include "core/vornprinterconfiguration.h"
#include "core/vornsafefolder.h"
#include "core/vornsettingsfile.h"
#include "core/vornstartup.h"
#include "core/vornworkfiles.h"
#include "protection/vornprinterconverter.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransfercontroller.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include "common/confinedchild.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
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

// A home of the user's alone (as a mask of 0 would not make it), in a_sScratch.
QString makeHome(const QTemporaryDir& a_oScratch)
{
    const QString sHome = a_oScratch.filePath("home");
    if (!QDir().mkpath(sHome) || ::chmod(QFile::encodeName(sHome).constData(), 0700) != 0)
        return QString();
    return sHome;
}

// Starts the program, with no job to print, in the home a_sHome (its own
// configuration, data and cache folders; the system's configuration in
// a_sSystem) under the mask a_nMask.
void startProgram(QProcess& a_rProgram, const QString& a_sHome, const QString& a_sSystem, mode_t a_nMask)
{
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    oEnvironment.insert("HOME", a_sHome);
    oEnvironment.remove("XDG_CONFIG_HOME");
    oEnvironment.remove("XDG_DATA_HOME");
    oEnvironment.remove("XDG_CACHE_HOME");
    oEnvironment.insert("XDG_CONFIG_DIRS", a_sSystem);
    oEnvironment.insert("VORN_SPOOL_ROOT", a_sHome + "/spool");
    a_rProgram.setProcessEnvironment(oEnvironment);
    const mode_t nBefore = ::umask(a_nMask);
    a_rProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
    ::umask(nBefore);
}

// Runs a_fStep in a child process (this one's code as it stands, without
// exec; only the forking thread goes on there) and returns what it gave back;
// "timed out" when it gave nothing back within a_nWithinMs (then the child is
// ended), so that a step that would wait for ever fails instead.
QByteArray inChild(const std::function<QByteArray()>& a_fStep, int a_nWithinMs = -1)
{
    int aPipe[2];
    if (::pipe(aPipe) != 0)
        return QByteArray();
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        ::close(aPipe[0]);
        const QByteArray oAnswer = a_fStep();
        for (qint64 nAt = 0; nAt < oAnswer.size();) {
            const ssize_t nWritten = ::write(aPipe[1], oAnswer.constData() + nAt, size_t(oAnswer.size() - nAt));
            if (nWritten <= 0)
                break;
            nAt += nWritten;
        }
        ::_exit(0);
    }
    ::close(aPipe[1]);
    QByteArray oAnswer;
    char aBuffer[4096];
    ssize_t nRead = 0;
    QElapsedTimer oClock;
    oClock.start();
    struct pollfd oPipe = {aPipe[0], POLLIN, 0};
    while (nChild > 0) {
        const int nLeft = a_nWithinMs < 0 ? -1 : int(qMax<qint64>(0, a_nWithinMs - oClock.elapsed()));
        const int nReady = ::poll(&oPipe, 1, nLeft);
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady == 0) {
            ::kill(nChild, SIGKILL);
            oAnswer = "timed out";
            break;
        }
        if ((nRead = ::read(aPipe[0], aBuffer, sizeof aBuffer)) <= 0)
            break;
        oAnswer.append(aBuffer, int(nRead));
    }
    ::close(aPipe[0]);
    if (nChild > 0)
        ::waitpid(nChild, nullptr, 0);
    return oAnswer;
}

// Points the program's locations at the home a_sHome, in this process (a
// child's: the checks keep what they find for the process).
void useHome(const QString& a_sHome)
{
    ::setenv("HOME", QFile::encodeName(a_sHome).constData(), 1);
    for (const char* sName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        ::unsetenv(sName);
}

// The start's check of the settings in the home a_sHome, run in this process
// (a child's): "kept", or "refused: " and the notice the start shows.
QByteArray settingsVerdict(const QString& a_sHome)
{
    useHome(a_sHome);
    VornSafeFolder::Finding oRefused;
    if (VornSettingsFile::keepPrivate(&oRefused))
        return QByteArray("kept");
    return "refused: " + VornStorageNotices::settingsText(oRefused).toUtf8();
}

// The check of a print job's work folder in the home a_sHome, as
// settingsVerdict: "made", or "refused: " and the notice.
QByteArray workFolderVerdict(const QString& a_sHome)
{
    useHome(a_sHome);
    VornSafeFolder::Finding oRefused;
    if (VornWorkFiles::makePrivateFolder(VornPrinterConverter::cacheFolder(), &oRefused))
        return QByteArray("made");
    return "refused: " + VornStorageNotices::workFolderText(oRefused).toUtf8();
}

// The notice for a level above the program's own folders that a check
// refused for a_eFault (an access list's entries that let others write,
// a_lWriters).
QString levelNotice(const QString& a_sLevel, VornSafeFolder::Fault a_eFault, const QStringList& a_lWriters = {})
{
    return VornStorageNotices::unsafeLevelText({a_eFault, a_sLevel, VornSafeFolder::Place::LevelAbove, a_lWriters});
}

// Whether the user's group is his alone as the system shows it: his primary
// group, named as he is, with no member listed and no other account's own.
bool userGroupIsPrivate()
{
    const struct passwd* pUser = ::getpwuid(::geteuid());
    const struct group* pGroup = ::getgrgid(::getegid());
    bool bPrivate = pUser && pGroup && pGroup->gr_mem[0] == nullptr && pUser->pw_gid == ::getegid()
                    && qstrcmp(pUser->pw_name, pGroup->gr_name) == 0;
    ::setpwent();
    while (const struct passwd* pAccount = ::getpwent())
        bPrivate = bPrivate && (pAccount->pw_gid != ::getegid() || pAccount->pw_uid == ::geteuid());
    ::endpwent();
    return bPrivate;
}

// Makes every read of an extended attribute in this process (a child's)
// fail as a failing disk or network file system does, with EIO. False when
// the kernel takes no such filter here.
bool failAttributeReads()
{
    return vorntest::filterSystemCalls({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_getxattr, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_lgetxattr, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fgetxattr, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
    });
}

// Runs a_fStep in a new child process of the id a_nUser (its group too), in
// a user namespace whose maps of user and group ids, a_oMap ("inside outside
// count" lines), this process writes, as a container's runtime does for a
// container that maps a range of ids. This process must be the superuser's
// (a child's: inChild). Returns what a_fStep gave back, or "no namespace".
QByteArray inMappedNamespace(uid_t a_nUser, const QByteArray& a_oMap, const std::function<QByteArray()>& a_fStep)
{
    int aReady[2];
    int aGo[2];
    int aAnswer[2];
    if (::pipe(aReady) != 0 || ::pipe(aGo) != 0 || ::pipe(aAnswer) != 0)
        return "no namespace";
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        ::close(aReady[0]);
        ::close(aGo[1]);
        ::close(aAnswer[0]);
        char cSign = vorntest::becomeAccount(a_nUser) && ::unshare(CLONE_NEWUSER) == 0 ? 'y' : 'n';
        if (::write(aReady[1], &cSign, 1) != 1 || cSign != 'y' || ::read(aGo[0], &cSign, 1) != 1 || cSign != 'y')
            ::_exit(1);
        const QByteArray oAnswer = a_fStep();
        const bool bWritten = ::write(aAnswer[1], oAnswer.constData(), size_t(oAnswer.size())) == oAnswer.size();
        ::_exit(bWritten ? 0 : 1);
    }
    ::close(aReady[1]);
    ::close(aGo[0]);
    ::close(aAnswer[1]);
    char cSign = 'n';
    const QByteArray oProc = "/proc/" + QByteArray::number(nChild);
    const bool bMapped = nChild > 0 && ::read(aReady[0], &cSign, 1) == 1 && cSign == 'y'
                         && vorntest::writeInto((oProc + "/uid_map").constData(), a_oMap)
                         && vorntest::writeInto((oProc + "/gid_map").constData(), a_oMap);
    cSign = bMapped ? 'y' : 'n';
    QByteArray oAnswer;
    if (::write(aGo[1], &cSign, 1) == 1 && bMapped) {
        char aBuffer[4096];
        ssize_t nRead = 0;
        while ((nRead = ::read(aAnswer[0], aBuffer, sizeof aBuffer)) > 0)
            oAnswer.append(aBuffer, int(nRead));
    }
    for (const int nEnd : {aReady[0], aGo[1], aAnswer[0]})
        ::close(nEnd);
    if (nChild > 0)
        ::waitpid(nChild, nullptr, 0);
    return bMapped ? oAnswer : QByteArray("no namespace");
}

// Empty when access lists can be tried here as another account: the
// superuser's child becomes that account, who must reach the temporary
// folder, and the access list tools are there. Otherwise why not, for QSKIP.
QString withoutAclTrials()
{
    if (::geteuid() != 0)
        return QStringLiteral("another account's steps run in a child process of the superuser");
    if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
        return sClosed;
    for (const char* sTool : {"setfacl", "getfacl"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(sTool)).isEmpty())
            return QStringLiteral("%1 is not installed (package acl)").arg(QString::fromLatin1(sTool));
    }
    return QString();
}

// Runs setfacl; true when it did what it was asked.
bool setfacl(const QStringList& a_lArguments)
{
    QProcess oTool;
    oTool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    oTool.start(QStringLiteral("setfacl"), a_lArguments);
    return oTool.waitForFinished(20000) && oTool.exitStatus() == QProcess::NormalExit && oTool.exitCode() == 0;
}

// The access list of a_sPath and its default one, as getfacl lists them.
QStringList aclOf(const QString& a_sPath)
{
    QProcess oTool;
    oTool.start(QStringLiteral("getfacl"), {"--omit-header", "--no-effective", "--absolute-names", a_sPath});
    oTool.waitForFinished(20000);
    return QString::fromUtf8(oTool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The entries of the default access list of a_sFolder that give anything to
// someone else than its owner (its named entries, the owning group's and the
// others' when they give a right), as getfacl lists them with numbers,
// sorted and joined by spaces; "-" for none.
QString defaultGrants(const QString& a_sFolder)
{
    QProcess oTool;
    oTool.start(QStringLiteral("getfacl"), {"--default", "-cpnE", "--", a_sFolder});
    oTool.waitForFinished(20000);
    QStringList lGrants;
    for (const QString& sEntry : QString::fromUtf8(oTool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList lParts = sEntry.split(':');
        if (lParts.size() != 3)
            continue;
        const bool bNamed = (lParts.at(0) == "user" || lParts.at(0) == "group") && !lParts.at(1).isEmpty();
        const bool bGives = (lParts.at(0) == "group" || lParts.at(0) == "other") && lParts.at(2) != "---";
        if (bNamed || bGives)
            lGrants << sEntry;
    }
    lGrants.sort();
    return lGrants.isEmpty() ? QStringLiteral("-") : lGrants.join(' ');
}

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

// The start (runVornMode) in a child process of this test, with this one's
// environment and the notices it shows answered as the user does: its exit
// code and those notices; -1 when it did not end within two minutes (it is
// ended then), so that a start that hangs fails the test instead of holding
// it.
int startInChild(QStringList& a_rShown)
{
    QProcess oChild;
    oChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    oChild.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start")});
    if (!oChild.waitForFinished(120000)) {
        oChild.kill();
        oChild.waitForFinished();
        return -1;
    }
    for (const QByteArray& oShown : oChild.readAllStandardOutput().split('\0')) {
        if (!oShown.isEmpty())
            a_rShown << QString::fromUtf8(oShown);
    }
    return oChild.exitStatus() == QProcess::NormalExit ? oChild.exitCode() : -1;
}

// What startInChild runs: the start, then the notices on the output, each
// ended by a NUL.
int startHere()
{
    vorntest::setProgramIdentity();
    int nExit = -1;
    QStringList lShown;
    {
        Watchdog oWatchdog;
        vorntest::NoticeReader oUser;
        nExit = runVornMode({QStringLiteral(VORN_PROGRAM)});
        lShown = oUser.m_lShown;
    }
    for (const QString& sShown : lShown) {
        const QByteArray oShown = sShown.toUtf8();
        std::fwrite(oShown.constData(), 1, size_t(oShown.size()), stdout);
        std::fputc('\0', stdout);
    }
    std::fflush(stdout);
    return nExit;
}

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
        const QString sHome = makeHome(oScratch);
        QVERIFY(!sHome.isEmpty());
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
        auto fStop = qScopeGuard([&oProgram] {
            oProgram.kill();
            oProgram.waitForFinished();
        });
        startProgram(oProgram, sHome, sSystem, 0);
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
            VornSafeFolder::Finding oSettings;
            VornSafeFolder::Finding oPrint;
            VornSafeFolder::Finding oTransfer;
            const bool bSettings = VornSettingsFile::keepPrivate(&oSettings);
            const bool bPrint = VornWorkFiles::makePrivateFolder(VornPrinterConverter::cacheFolder(), &oPrint);
            const bool bTransfer = VornWorkFiles::makePrivateFolder(VornTransferController::cacheFolder(), &oTransfer);
            return QStringList{
                QString::number(bSettings) + (bSettings ? QString() : VornStorageNotices::settingsText(oSettings)),
                QString::number(bPrint) + (bPrint ? QString() : VornStorageNotices::workFolderText(oPrint)),
                QString::number(bTransfer) + (bTransfer ? QString() : VornStorageNotices::workFolderText(oTransfer))}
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
    // the place of the user's, is not read, nor one below a folder that
    // another user could change (she could put a folder of her choosing in
    // the place of the program's own), nor one whose lock could hold every
    // write: the start names the file or folder and why (for a folder above
    // the program's own, what puts it right), nothing reaches the service
    // (not even at the address it names), the job stays where it was, and the
    // run ends with 1.
    void untrustedSettingsAreNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("another user's file in the maker's folder open to all")
            << "planted" << "file" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("a link in the place of the file") << "link" << "file" << VornSafeFolder::Fault::Link;
        QTest::newRow("the maker's folder another user's") << "folder" << "folder" << VornSafeFolder::Fault::OtherOwner;
        // Narrowed now, it could have been written already, or still be held
        // open for writing.
        QTest::newRow("the user's own file open to all's writing")
            << "writable" << "file" << VornSafeFolder::Fault::OpenToOthers;
        QTest::newRow("the user's own file open to a group with another member")
            << "groupWritable" << "file" << VornSafeFolder::Fault::OpenToGroup;
        QTest::newRow("a FIFO in the place of the settings' lock")
            << "fifoLock" << "lock" << VornSafeFolder::Fault::NotFolder;
        QTest::newRow("another user's lock") << "othersLock" << "lock" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the configuration folder open to all")
            << "configOpen" << "config" << VornSafeFolder::Fault::OpenToOthers;
        QTest::newRow("the configuration folder open to a group with another member")
            << "configGroup" << "config" << VornSafeFolder::Fault::OpenToGroup;
        QTest::newRow("the home another user's") << "homeOther" << "home" << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the configuration folder a link into a folder open to all")
            << "configLinked" << "linked" << VornSafeFolder::Fault::OpenToOthers;
    }

    void untrustedSettingsAreNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refused);
        QFETCH(VornSafeFolder::Fault, fault);
        const QStringList lOfOthers{"planted", "folder", "groupWritable", "othersLock", "configGroup", "homeOther"};
        if (lOfOthers.contains(kind) && ::geteuid() != 0)
            QSKIP("another user's files are made by a child process of the superuser");
        storeAutomaticSignIn();
        const QString sFile = QSettings().fileName();
        const QString sMaker = makerSettingsFolder();
        const QString sConfig = QFileInfo(sMaker).absolutePath();
        const QString sHome = QFileInfo(sConfig).absolutePath();
        // The folders above are given back as they were.
        struct stat oConfig;
        struct stat oHome;
        QCOMPARE(::stat(QFile::encodeName(sConfig).constData(), &oConfig), 0);
        QCOMPARE(::stat(QFile::encodeName(sHome).constData(), &oHome), 0);
        auto fRestore = qScopeGuard([&] {
            for (const auto& oLevel : {qMakePair(sConfig, oConfig), qMakePair(sHome, oHome)}) {
                const QByteArray oPath = QFile::encodeName(oLevel.first);
                if (::chown(oPath.constData(), oLevel.second.st_uid, oLevel.second.st_gid) != 0
                    || ::chmod(oPath.constData(), oLevel.second.st_mode & 07777) != 0)
                    qWarning("%s not given back", oPath.constData());
            }
            QFile::remove(sFile + ".lock");
        });
        QTemporaryDir oElsewhere;
        const QString sOpen = oElsewhere.filePath("open");
        auto fUnlink = qScopeGuard([&] {
            if (QFileInfo(sConfig).isSymLink() && QFile::remove(sConfig))
                QDir().rename(sOpen + "/config", sConfig);
        });
        // A group that another account belongs to: that account's own.
        const struct passwd* pOther = ::getpwuid(kOtherUser);
        const gid_t nOthersGroup = pOther ? pOther->pw_gid : gid_t(kOtherUser);
        const QByteArray oPlanted = "[General]\nServerURL=" + m_oService.baseUrl().toUtf8() + "\n";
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
        } else if (kind == "groupWritable") {
            QCOMPARE(::chown(QFile::encodeName(sFile).constData(), uid_t(-1), nOthersGroup), 0);
            QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0664), 0);
        } else if (kind == "fifoLock") {
            QCOMPARE(::mkfifo(QFile::encodeName(sFile + ".lock").constData(), 0600), 0);
        } else if (kind == "othersLock") {
            QVERIFY(vorntest::writeFile(sFile + ".lock", "1\nVornFilesPrinter\nhost\n"));
            QCOMPARE(::chown(QFile::encodeName(sFile + ".lock").constData(), kOtherUser, kOtherUser), 0);
        } else if (kind == "configOpen") {
            QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0777), 0);
        } else if (kind == "configGroup") {
            QCOMPARE(::chown(QFile::encodeName(sConfig).constData(), uid_t(-1), nOthersGroup), 0);
            QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0775), 0);
        } else if (kind == "homeOther") {
            QCOMPARE(::chown(QFile::encodeName(sHome).constData(), kOtherUser, kOtherUser), 0);
        } else if (kind == "configLinked") {
            // The configuration folder of the user's, in a folder that
            // others may write into: they could rename it and put theirs.
            QVERIFY(QDir().mkpath(sOpen));
            QCOMPARE(::chmod(QFile::encodeName(sOpen).constData(), 0777), 0);
            QVERIFY(QDir().rename(sConfig, sOpen + "/config"));
            QVERIFY(QFile::link(sOpen + "/config", sConfig));
        } else {
            QVERIFY(QFile::remove(sFile));
            QVERIFY(vorntest::writeFile(sFile, oPlanted));
            for (const QString& sPath : {sMaker, sFile})
                QCOMPARE(::chown(QFile::encodeName(sPath).constData(), kOtherUser, kOtherUser), 0);
        }
        const QByteArray oBefore = vorntest::readFile(sFile);
        Spool oSpool;
        qputenv("VORN_SPOOL_ROOT", QFile::encodeName(oSpool.root.path()));
        auto fSpoolRoot = qScopeGuard([] { qunsetenv("VORN_SPOOL_ROOT"); });
        const int nRequestsBefore = requestsSeen();

        int nExit = -1;
        QStringList lShown;
        if (kind == "fifoLock") {
            // Taken for the user's lock, the FIFO would hold the start for
            // ever: in a child, that fails the row instead.
            nExit = startInChild(lShown);
        } else {
            Watchdog oWatchdog;
            vorntest::NoticeReader oUser;
            nExit = runVornMode({QStringLiteral(VORN_PROGRAM)});
            lShown = oUser.m_lShown;
        }
        QCOMPARE(nExit, 1);
        QString sNotice;
        if (refused == "config" || refused == "home" || refused == "linked") {
            const QString sLevel = refused == "config" ? sConfig : refused == "home" ? sHome : sOpen;
            sNotice = levelNotice(sLevel, fault);
        } else {
            const bool bFolder = refused == "folder";
            const QString sAt = bFolder ? sMaker : refused == "lock" ? sFile + ".lock" : sFile;
            sNotice = VornStorageNotices::settingsText(
                {fault, sAt, bFolder ? VornSafeFolder::Place::Folder : VornSafeFolder::Place::File});
        }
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
        if (kind == "groupWritable")
            QCOMPARE(modeOf(sFile), 0664);
        QCOMPARE(vorntest::readFile(sFile), oBefore);
    }

    // What the user alone may write is the user's, wherever the mask or the
    // system's habits leave it open: a settings file or folder that only the
    // user's own group may write (as a per-user group under a mask of 002),
    // and a folder above the program's own that others may write into but
    // with the sticky bit (as /tmp). The start takes them, and the settings
    // file is narrowed to the user alone.
    void writableByTheUserAloneIsTaken_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("mode");
        QTest::newRow("the settings file open to the user's own group") << "file" << 0664;
        QTest::newRow("the configuration folder open to the user's own group") << "config" << 0775;
        QTest::newRow("the configuration folder open to all, sticky") << "config" << 01777;
        QTest::newRow("the configuration folder a link to a folder of the user's") << "link" << 0700;
    }

    void writableByTheUserAloneIsTaken()
    {
        QFETCH(QString, level);
        QFETCH(int, mode);
        if ((mode & 020) != 0 && !userGroupIsPrivate())
            QSKIP("the user's group has other members here");
        Config::setValue(Config::KEY_PROXY_CONF, 2);
        const QString sFile = QSettings().fileName();
        const QString sConfig = QFileInfo(makerSettingsFolder()).absolutePath();
        QTemporaryDir oElsewhere;
        const QString sLinked = oElsewhere.filePath("config");
        auto fUnlink = qScopeGuard([&] {
            if (QFileInfo(sConfig).isSymLink() && QFile::remove(sConfig))
                QDir().rename(sLinked, sConfig);
        });
        if (level == "link") {
            QVERIFY(QDir().rename(sConfig, sLinked));
            QVERIFY(QFile::link(sLinked, sConfig));
        }
        const QString sAt = level == "file" ? sFile : level == "link" ? sLinked : sConfig;
        const int nModeBefore = modeOf(sAt);
        auto fRestore = qScopeGuard([&] { ::chmod(QFile::encodeName(sAt).constData(), mode_t(nModeBefore)); });
        QCOMPARE(::chown(QFile::encodeName(sAt).constData(), ::geteuid(), ::getegid()), 0);
        QCOMPARE(::chmod(QFile::encodeName(sAt).constData(), mode_t(mode)), 0);
        VornSafeFolder::Finding oRefused;
        QVERIFY2(VornSettingsFile::keepPrivate(&oRefused), qPrintable(VornStorageNotices::settingsText(oRefused)));
        QCOMPARE(modeOf(sFile), 0600);
        QCOMPARE(Config().valueI(Config::KEY_PROXY_CONF, 0, Config::Local), 2);
    }

    // An access list that lets another account write into a folder above
    // the program's own (as `setfacl -m u:<other>:rwx ~/.config` does, which
    // leaves the folder's group bits to the list's mask) is another's write,
    // as a mode open to others is: that account, tried here, writes into a
    // folder of the user's that a default entry opened to her, and puts it in
    // the place of the maker's folder. The start names the folder and the
    // entries to remove, and leaves what she planted unread. An entry of the
    // user's own group is the user's.
    void accessListAboveTheProgramsFolders_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a named user's entry") << "user" << true;
        QTest::newRow("a named group's entry, another account's group") << "group" << true;
        QTest::newRow("a named group's entry, the user's own group") << "ownGroup" << false;
    }

    void accessListAboveTheProgramsFolders()
    {
        QFETCH(QString, entry);
        QFETCH(bool, refused);
        if (const QString sWhy = withoutAclTrials(); !sWhy.isEmpty())
            QSKIP(qPrintable(sWhy));
        QTemporaryDir oHomes;
        const QString sHome = oHomes.filePath("user");
        const QString sConfig = sHome + "/.config";
        const QString sMaker = sConfig + "/Kestrane";
        const QString sFile = sMaker + "/VornFilesPrinter.conf";
        QVERIFY(QDir().mkpath(sMaker));
        for (const QString& sFolder : {oHomes.path(), sHome})
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0711), 0);
        for (const QString& sFolder : {sConfig, sMaker})
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0700), 0);
        QVERIFY(vorntest::writeFile(sFile, "[General]\nProxyConf=1\n"));
        QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0600), 0);
        const struct passwd* pOther = ::getpwuid(kOtherUser);
        const struct group* pOthersGroup = pOther ? ::getgrgid(pOther->pw_gid) : nullptr;
        if (!pOthersGroup)
            QSKIP("the other account or its group is missing here");
        // As the notice names them.
        const QString sNamed = entry == "user" ? "u:" + QString::fromLocal8Bit(pOther->pw_name)
                                               : "g:" + QString::fromLocal8Bit(pOthersGroup->gr_name);
        const QString sEntry = entry == "user"    ? QStringLiteral("u:%1").arg(kOtherUser)
                               : entry == "group" ? QStringLiteral("g:%1").arg(pOther->pw_gid)
                                                  : QStringLiteral("g:%1").arg(::getegid());
        QVERIFY(setfacl({"-m", sEntry + ":rwx,d:" + sEntry + ":rwx", sConfig}));

        QByteArray oPlanted;
        if (refused) {
            // A folder that the user makes there later, and a file in it.
            const QString sLater = sConfig + "/later";
            QVERIFY(QDir().mkdir(sLater));
            QVERIFY(vorntest::writeFile(sLater + "/VornFilesPrinter.conf", "[General]\n"));
            oPlanted = "[General]\nServerURL=" + m_oService.baseUrl().toUtf8() + "\n";
            const QByteArray oDone = vorntest::asOtherUser([&] {
                QFile oFile(sLater + "/VornFilesPrinter.conf");
                const bool bWritten =
                    oFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && oFile.write(oPlanted) == oPlanted.size();
                oFile.close();
                return QByteArray(bWritten && QDir().rename(sMaker, sConfig + "/Kestrane.old")
                                          && QDir().rename(sLater, sMaker)
                                      ? "moved"
                                      : "not moved");
            });
            QCOMPARE(oDone, QByteArray("moved"));
        }

        const QByteArray oVerdict = inChild([&sHome] { return settingsVerdict(sHome); });
        if (!refused) {
            QCOMPARE(oVerdict, QByteArray("kept"));
            return;
        }
        const QString sNotice = levelNotice(sConfig, VornSafeFolder::Fault::OpenByAcl, {sNamed});
        QCOMPARE(QString::fromUtf8(oVerdict), "refused: " + sNotice);
        QVERIFY2(sNotice.contains("setfacl -x " + KSOutsideText::isolated(sNamed) + " "), qPrintable(sNotice));
        QCOMPARE(vorntest::readFile(sFile), oPlanted);
        QVERIFY(modeOf(sFile) != 0600);
    }

    // The program's own folders and its settings file, with an access list
    // open to another account, are narrowed as a mode open to others is:
    // the entries go, with the default ones that would hand them on to what
    // is made there. A settings file that the list lets another account
    // write is not read: it could have been written already. Tried as that
    // account before and after, and read back with getfacl.
    void accessListOnTheProgramsOwn_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("rights");
        QTest::newRow("the maker's folder of the settings, another account may write into it") << "maker" << "rwx";
        QTest::newRow("the maker's folder of the work files, another account may write into it") << "data" << "rwx";
        QTest::newRow("the settings file, another account may read it") << "file" << "r--";
        QTest::newRow("the settings file, another account may write it") << "file" << "rw-";
    }

    void accessListOnTheProgramsOwn()
    {
        QFETCH(QString, at);
        QFETCH(QString, rights);
        if (const QString sWhy = withoutAclTrials(); !sWhy.isEmpty())
            QSKIP(qPrintable(sWhy));
        QTemporaryDir oHomes;
        const QString sHome = oHomes.filePath("user");
        const QString sMaker = sHome + "/.config/Kestrane";
        const QString sFile = sMaker + "/VornFilesPrinter.conf";
        const QString sData = sHome + "/.local/share/Kestrane";
        QVERIFY(QDir().mkpath(sMaker));
        QVERIFY(QDir().mkpath(sData));
        // Others may pass through the levels above, not write into them.
        for (const QString& sFolder : {oHomes.path(), sHome, sHome + "/.config", sHome + "/.local",
                                       sHome + "/.local/share", sMaker, sData})
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0711), 0);
        QVERIFY(vorntest::writeFile(sFile, "[General]\nProxyConf=1\n"));
        QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0600), 0);
        const bool bFolder = at != "file";
        const QString sAt = at == "maker" ? sMaker : at == "data" ? sData : sFile;
        const QString sEntry = QStringLiteral("u:%1:").arg(kOtherUser) + rights;
        QVERIFY(setfacl({"-m", bFolder ? sEntry + ",d:" + sEntry : sEntry, sAt}));
        const bool bWrites = rights.contains('w');
        // What the entry lets the other account do.
        const auto fTry = [&] {
            return vorntest::asOtherUser([&] {
                const QByteArray oPath = QFile::encodeName(bFolder ? sAt + "/planted" : sAt);
                const int nFile = bFolder ? ::open(oPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600)
                                          : ::open(oPath.constData(), bWrites ? O_WRONLY : O_RDONLY);
                if (nFile < 0)
                    return QByteArray("cannot");
                ::close(nFile);
                if (bFolder)
                    ::unlink(oPath.constData());
                return QByteArray("can");
            });
        };
        QCOMPARE(fTry(), QByteArray("can"));
        const QByteArray oBefore = vorntest::readFile(sFile);

        const QByteArray oVerdict =
            inChild([&] { return at == "data" ? workFolderVerdict(sHome) : settingsVerdict(sHome); });
        if (bWrites && !bFolder) {
            QCOMPARE(QString::fromUtf8(oVerdict),
                     "refused: "
                         + VornStorageNotices::settingsText(
                             {VornSafeFolder::Fault::OpenByAcl, sFile, VornSafeFolder::Place::File}));
            QCOMPARE(vorntest::readFile(sFile), oBefore);
            QVERIFY(aclOf(sFile).contains(QStringLiteral("user:%1:rw-").arg(::getpwuid(kOtherUser)->pw_name)));
            return;
        }
        QCOMPARE(oVerdict, at == "data" ? QByteArray("made") : QByteArray("kept"));
        const QStringList lNarrowed{bFolder ? "user::rwx" : "user::rw-", "group::---", "other::---"};
        QCOMPARE(aclOf(sAt), lNarrowed);
        if (bFolder)
            QCOMPARE(fTry(), QByteArray("cannot"));
    }

    // A group is the user's alone only when it surely is: his own per-user
    // group (his primary group, named as he is, with no other member
    // listed). Any other group may hold accounts that cannot be seen from
    // here (a directory that cannot be listed, members in the shadow file),
    // and so may every other entry of the same id, which a look-up by id
    // does not show: a settings file or a folder above it that such a group
    // may write is another member's write. The system's group file is
    // replaced in a child with a mount namespace of its own.
    void groupsThatMayHoldOthers_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the user's own group, named as he is") << QByteArray("root:x:0:\n") << 0 << "file" << false;
        QTest::newRow("the user's own group listing another account")
            << QByteArray("root:x:0:nobody\n") << 0 << "file" << true;
        QTest::newRow("the user's primary group under another name")
            << QByteArray("staff:x:0:\n") << 0 << "file" << true;
        QTest::newRow("a group that no account has as its own, no member listed")
            << QByteArray("root:x:0:\nprinting:x:4242:\n") << 4242 << "file" << true;
        QTest::newRow("the configuration folder open to such a group")
            << QByteArray("root:x:0:\nprinting:x:4242:\n") << 4242 << "config" << true;
        // A second entry of the same id: the system gives its members that
        // id too, while a look-up by id finds the first entry alone.
        QTest::newRow("the user's own group, an alias of its id listing another account")
            << QByteArray("root:x:0:\nwheel:x:0:nobody\n") << 0 << "file" << true;
        QTest::newRow("the user's own group, an alias of its id without members")
            << QByteArray("root:x:0:\nwheel:x:0:\n") << 0 << "file" << true;
        QTest::newRow("the user's own group, a second entry of its name listing another account")
            << QByteArray("root:x:0:\nroot:x:0:nobody\n") << 0 << "file" << true;
        QTest::newRow("the configuration folder open to the user's own group with an alias")
            << QByteArray("root:x:0:\nwheel:x:0:nobody\n") << 0 << "config" << true;
    }

    void groupsThatMayHoldOthers()
    {
        QFETCH(QByteArray, groups);
        QFETCH(int, group);
        QFETCH(QString, at);
        QFETCH(bool, refused);
        // The rows' groups are the superuser's own, or none of his.
        if (::geteuid() != 0 || ::getegid() != 0)
            QSKIP("only the superuser replaces the group file in a mount namespace");
        QTemporaryDir oScratch;
        const QString sHome = oScratch.filePath("home");
        const QString sConfig = sHome + "/.config";
        const QString sFile = sConfig + "/Kestrane/VornFilesPrinter.conf";
        QVERIFY(QDir().mkpath(sConfig + "/Kestrane"));
        QVERIFY(vorntest::writeFile(sFile, "[General]\nProxyConf=1\n"));
        const QString sAt = at == "file" ? sFile : sConfig;
        QCOMPARE(::chown(QFile::encodeName(sAt).constData(), uid_t(-1), gid_t(group)), 0);
        QCOMPARE(::chmod(QFile::encodeName(sAt).constData(), at == "file" ? 0660 : 0770), 0);
        const QString sGroups = oScratch.filePath("group");
        QVERIFY(vorntest::writeFile(sGroups, groups));

        const QByteArray oVerdict = inChild([&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(QFile::encodeName(sGroups).constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
                return QByteArray("no namespace");
            return settingsVerdict(sHome);
        });
        if (oVerdict == "no namespace")
            QSKIP("no mount namespace here");
        if (!refused) {
            QCOMPARE(oVerdict, QByteArray("kept"));
            QCOMPARE(modeOf(sFile), 0600);
            return;
        }
        const QString sNotice =
            at == "file" ? VornStorageNotices::settingsText(
                               {VornSafeFolder::Fault::OpenToGroup, sFile, VornSafeFolder::Place::File})
                         : levelNotice(sConfig, VornSafeFolder::Fault::OpenToGroup);
        QCOMPARE(QString::fromUtf8(oVerdict), "refused: " + sNotice);
        QCOMPARE(modeOf(sAt), at == "file" ? 0660 : 0770);
    }

    // What is the user's alone (a group, the entries of a default access
    // list) is judged by one rule, the spool script's as the program's: one
    // table of cases, tests/tools/useralone-cases.txt (its fields are told
    // there), which tst_spoolfolder.sh checks against the script and this
    // test against the program. Each row runs in a child with account and
    // group lists of its own bound over the system's, as the row's account:
    // a folder that the row's group may write is taken or refused, and a
    // folder of the user's with the row's default list keeps of it what the
    // row says, read back with getfacl.
    void sharedRulesWithTheSpoolScript_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<int>("group");
        QTest::addColumn<QByteArray>("verdict");
        QTest::addColumn<QString>("acl");
        QTest::addColumn<QString>("stays");
        QFile oCases(QStringLiteral(VORN_SOURCE_DIR "/tests/tools/useralone-cases.txt"));
        QVERIFY2(oCases.open(QIODevice::ReadOnly), qPrintable(oCases.fileName()));
        const auto fLines = [](const QString& a_sField) { return a_sField.toUtf8().replace("\\n", "\n"); };
        for (const QByteArray& oLine : oCases.readAll().split('\n')) {
            if (oLine.isEmpty() || oLine.startsWith('#'))
                continue;
            const QStringList lFields = QString::fromUtf8(oLine).split('|');
            QCOMPARE(lFields.size(), 8);
            QTest::newRow(qPrintable(lFields.at(7)))
                << lFields.at(0) << fLines(lFields.at(1)) << fLines(lFields.at(2)) << lFields.at(3).toInt()
                << lFields.at(4).toUtf8() << lFields.at(5) << lFields.at(6);
        }
    }

    void sharedRulesWithTheSpoolScript()
    {
        QFETCH(QString, account);
        QFETCH(QByteArray, groups);
        QFETCH(QByteArray, accounts);
        QFETCH(int, group);
        QFETCH(QByteArray, verdict);
        QFETCH(QString, acl);
        QFETCH(QString, stays);
        if (::geteuid() != 0)
            QSKIP("only the superuser binds account and group lists in a mount namespace");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        if (!acl.isEmpty())
            if (const QString sWhy = withoutAclTrials(); !sWhy.isEmpty())
                QSKIP(qPrintable(sWhy));
        const uid_t nUser = account.section(" in ", 0, 0) == "root" ? 0 : 4242;
        const gid_t nRunsIn = account.contains(" in ") ? gid_t(account.section(" in ", 1).toUInt()) : nUser;
        QTemporaryDir oScratch;
        QCOMPARE(::chmod(QFile::encodeName(oScratch.path()).constData(), 0755), 0);
        const QString sGroups = oScratch.filePath("group");
        const QString sAccounts = oScratch.filePath("passwd");
        QVERIFY(vorntest::writeFile(sGroups, groups));
        QVERIFY(vorntest::writeFile(sAccounts, "root:x:0:0:root:/root:/bin/sh\n"
                                               "vornspool:x:4242:4242::/nonexistent:/bin/sh\n"
                                               + accounts));
        const QByteArray oLevel = QFile::encodeName(oScratch.filePath("level"));
        const QByteArray oNarrowed = QFile::encodeName(oScratch.filePath("narrowed"));
        QCOMPARE(::mkdir(oLevel.constData(), 0700), 0);
        QCOMPARE(::chown(oLevel.constData(), nUser, gid_t(group)), 0);
        QCOMPARE(::chmod(oLevel.constData(), 0775), 0);
        if (!acl.isEmpty()) {
            QCOMPARE(::mkdir(oNarrowed.constData(), 0700), 0);
            QCOMPARE(::chown(oNarrowed.constData(), nUser, nRunsIn), 0);
            QVERIFY(setfacl({"-m", acl, QFile::decodeName(oNarrowed)}));
        }

        const QByteArray oVerdict = inChild([&]() -> QByteArray {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(QFile::encodeName(sGroups).constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0
                || ::mount(QFile::encodeName(sAccounts).constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
                return "no namespace";
            if (nUser != 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(nRunsIn, nRunsIn, nRunsIn) != 0
                    || ::setresuid(nUser, nUser, nUser) != 0))
                return "not the row's account";
            // As a level above the program's own folders is judged.
            const int nLevel = ::open(oLevel.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            struct stat oInfo;
            if (nLevel < 0 || ::fstat(nLevel, &oInfo) != 0)
                return "level not opened";
            const VornSafeFolder::Fault eFault = VornSafeFolder::othersWhoCanWrite(nLevel, oInfo, true);
            ::close(nLevel);
            QByteArray oAnswer = "fault " + QByteArray::number(int(eFault));
            if (eFault == VornSafeFolder::Fault::None)
                oAnswer = "alone";
            else if (eFault == VornSafeFolder::Fault::OpenToGroup)
                oAnswer = "shared";
            if (acl.isEmpty())
                return oAnswer;
            // As the spool folder and the program's own folders are narrowed.
            const int nFolder = ::open(oNarrowed.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool bNarrowed = nFolder >= 0
                                   && (!VornSafeFolder::hasAccessLists(nFolder, true)
                                       || VornSafeFolder::narrowToTheUser(nFolder, 0700, true));
            if (nFolder >= 0)
                ::close(nFolder);
            return oAnswer + (bNarrowed ? "" : ", not narrowed");
        });
        if (oVerdict == "no namespace")
            QSKIP("no mount namespace here");
        QCOMPARE(oVerdict, verdict);
        if (!acl.isEmpty())
            QCOMPARE(defaultGrants(QFile::decodeName(oNarrowed)), stays);
    }

    // In a sandbox that maps the user alone (a rootless container, a
    // Flatpak-style sandbox), every file of root's shows the overflow id, the
    // root folder first: such a level that no one else may write is not
    // another local user's, and the settings and the work folders are made.
    // One that all may write into without the sticky bit is still refused.
    // Run in a child of an id of its own, in a user namespace that maps that
    // id alone, where the machine allows one.
    void sandboxThatMapsTheUserAlone_data()
    {
        QTest::addColumn<bool>("openLevel");
        QTest::newRow("root's levels above the home") << false;
        QTest::newRow("a level of root's open to all, not sticky") << true;
    }

    void sandboxThatMapsTheUserAlone()
    {
        QFETCH(bool, openLevel);
        if (::geteuid() != 0)
            QSKIP("only the superuser gives a home to an id of no account");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        // No account has it, so no file of the machine is its own.
        const uid_t nUser = 54321;
        QTemporaryDir oScratch;
        QCOMPARE(::chmod(QFile::encodeName(oScratch.path()).constData(), 0711), 0);
        const QString sAbove = openLevel ? oScratch.filePath("open") : oScratch.path();
        QVERIFY(QDir().mkpath(sAbove));
        if (openLevel)
            QCOMPARE(::chmod(QFile::encodeName(sAbove).constData(), 0777), 0);
        const QString sHome = sAbove + "/user";
        QVERIFY(QDir().mkdir(sHome));
        QCOMPARE(::chown(QFile::encodeName(sHome).constData(), nUser, nUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(sHome).constData(), 0700), 0);

        const QByteArray oVerdict = inChild([&] {
            if (!vorntest::becomeAccount(nUser) || !vorntest::mapOwnIdAlone(nUser))
                return QByteArray("no namespace");
            const QByteArray oSettings = settingsVerdict(sHome);
            return oSettings + '\n' + workFolderVerdict(sHome);
        });
        if (oVerdict == "no namespace")
            QSKIP("no user namespace here");
        if (!openLevel) {
            QCOMPARE(oVerdict, QByteArray("kept\nmade"));
            QCOMPARE(QFileInfo(sHome + "/.config/Kestrane/VornFilesPrinter.conf").ownerId(), nUser);
            QCOMPARE(modeOf(sHome + "/.local/share/Kestrane/VornFilesPrinter/cache"), 0700);
            return;
        }
        const QString sNotice = levelNotice(sAbove, VornSafeFolder::Fault::OpenToOthers);
        QCOMPARE(QString::fromUtf8(oVerdict), "refused: " + sNotice + "\nrefused: " + sNotice);
    }

    // In a container that maps a range of ids (a rootless one), the
    // overflow id is an account of the container's as well as what every
    // owner outside its map shows as (the machine's root folders first): a
    // level of that id could be anyone's, and is refused, the notice saying
    // what was seen. Run in a child of an id of its own, whose maps this
    // test writes as a container's runtime does.
    void containerThatMapsARange()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser writes a user namespace's map of a range of ids");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        const uid_t nUser = 54321;
        QTemporaryDir oScratch;
        QCOMPARE(::chmod(QFile::encodeName(oScratch.path()).constData(), 0711), 0);
        const QString sHome = oScratch.filePath("user");
        QVERIFY(QDir().mkdir(sHome));
        QCOMPARE(::chown(QFile::encodeName(sHome).constData(), nUser, nUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(sHome).constData(), 0700), 0);
        // The user as himself, and a range that holds the overflow id.
        const QByteArray oMap = QByteArray::number(nUser) + ' ' + QByteArray::number(nUser) + " 1\n60000 160000 10000\n";

        const QByteArray oVerdict = inChild([&] {
            return inMappedNamespace(nUser, oMap,
                                     [&sHome] { return settingsVerdict(sHome) + '\n' + workFolderVerdict(sHome); });
        });
        if (oVerdict == "no namespace")
            QSKIP("no user namespace here");
        const QString sNotice = levelNotice("/", VornSafeFolder::Fault::OutsideMap);
        QCOMPARE(QString::fromUtf8(oVerdict), "refused: " + sNotice + "\nrefused: " + sNotice);
        QVERIFY(!QFileInfo::exists(sHome + "/.config"));
    }

    // A home on a file system without access lists (ramfs here; NFS, CIFS
    // or FUSE ones may be so): the mode tells everything there, so what a
    // mask of 002 makes (the user's own group may write) is the user's as
    // anywhere else: the settings are kept (the file narrowed to 0600) and
    // the work folder made. A group with another member is still refused, by
    // the mode alone. Run in a child with a mount namespace of its own.
    void homeWithoutAccessLists_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<bool>("ownGroup");
        QTest::newRow("the configuration folder open to the user's own group") << "config" << true;
        QTest::newRow("the settings file open to the user's own group") << "file" << true;
        QTest::newRow("the data folder open to the user's own group") << "local" << true;
        QTest::newRow("the configuration folder open to a group with another member") << "config" << false;
    }

    void homeWithoutAccessLists()
    {
        QFETCH(QString, at);
        QFETCH(bool, ownGroup);
        if (::geteuid() != 0)
            QSKIP("only the superuser mounts a file system in a mount namespace");
        if (ownGroup && !userGroupIsPrivate())
            QSKIP("the user's group has other members here");
        QTemporaryDir oScratch;
        const QString sHome = oScratch.filePath("home");
        QVERIFY(QDir().mkdir(sHome));
        const QString sConfig = sHome + "/.config";
        const QString sFile = sConfig + "/Kestrane/VornFilesPrinter.conf";
        const QString sLocal = sHome + "/.local";
        const QString sCache = sLocal + "/share/Kestrane/VornFilesPrinter/cache";
        const struct passwd* pOther = ::getpwuid(kOtherUser);
        const gid_t nGroup = ownGroup ? ::getegid() : (pOther ? pOther->pw_gid : gid_t(kOtherUser));

        const QByteArray oVerdict = inChild([&]() -> QByteArray {
            const QByteArray oHome = QFile::encodeName(sHome);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("none", oHome.constData(), "ramfs", 0, "mode=0700") != 0)
                return "no namespace";
            if (::getxattr(oHome.constData(), "system.posix_acl_access", nullptr, 0) >= 0 || errno != EOPNOTSUPP)
                return "access lists here";
            const QString sAt = at == "file" ? sFile : at == "local" ? sLocal : sConfig;
            if (!QDir().mkpath(QFileInfo(sFile).absolutePath()) || !QDir().mkpath(sLocal)
                || !vorntest::writeFile(sFile, "[General]\nProxyConf=1\n"))
                return "not made";
            for (const QString& sFolder : {sConfig, sConfig + "/Kestrane", sLocal})
                ::chmod(QFile::encodeName(sFolder).constData(), 0700);
            ::chmod(QFile::encodeName(sFile).constData(), 0600);
            if (::chown(QFile::encodeName(sAt).constData(), uid_t(-1), nGroup) != 0
                || ::chmod(QFile::encodeName(sAt).constData(), at == "file" ? 0664 : 0775) != 0)
                return "not made";
            const QByteArray oAnswer = at == "local" ? workFolderVerdict(sHome) : settingsVerdict(sHome);
            return oAnswer + '\n' + QByteArray::number(modeOf(at == "local" ? sCache : sFile), 8);
        });
        if (oVerdict == "no namespace")
            QSKIP("no mount namespace here");
        if (ownGroup) {
            QCOMPARE(oVerdict, at == "local" ? QByteArray("made\n700") : QByteArray("kept\n600"));
            return;
        }
        const QString sNotice = levelNotice(sConfig, VornSafeFolder::Fault::OpenToGroup);
        QCOMPARE(QString::fromUtf8(oVerdict), "refused: " + sNotice + "\n600");
    }

    // An access list that cannot be read (a failing disk or network file
    // system, made here by a filter on the system calls that read extended
    // attributes) still keeps the start from trusting a folder that may let
    // others write: the notice says that its access list cannot be read.
    void unreadableAccessListIsNamed()
    {
        QTemporaryDir oScratch;
        const QString sHome = makeHome(oScratch);
        QVERIFY(!sHome.isEmpty());
        const QString sConfig = sHome + "/.config";
        QVERIFY(QDir().mkpath(sConfig));
        QCOMPARE(::chmod(QFile::encodeName(sConfig).constData(), 0775), 0);

        const QByteArray oVerdict = inChild([&sHome]() -> QByteArray {
            if (!failAttributeReads())
                return "no filter";
            return settingsVerdict(sHome);
        });
        if (oVerdict == "no filter")
            QSKIP("no system call filter here");
        QCOMPARE(QString::fromUtf8(oVerdict),
                 "refused: " + levelNotice(sConfig, VornSafeFolder::Fault::AclUnreadable));
    }

    // A link that the system would not follow is not followed here either:
    // in a folder open to all with the sticky bit (as /tmp), a link of
    // another account's, which she could point anywhere she likes. The
    // user's own link there is his choice.
    void linkInAFolderOpenToAll_data()
    {
        QTest::addColumn<bool>("othersLink");
        QTest::newRow("another account's link") << true;
        QTest::newRow("the user's own link") << false;
    }

    void linkInAFolderOpenToAll()
    {
        QFETCH(bool, othersLink);
        if (othersLink && ::geteuid() != 0)
            QSKIP("only the superuser gives a link to another account");
        QTemporaryDir oScratch;
        const QString sShared = oScratch.filePath("shared");
        const QString sReal = oScratch.filePath("config");
        const QString sHome = oScratch.filePath("home");
        QVERIFY(QDir().mkpath(sShared));
        QVERIFY(QDir().mkpath(sReal + "/Kestrane"));
        QVERIFY(QDir().mkpath(sHome));
        QCOMPARE(::chmod(QFile::encodeName(sShared).constData(), 01777), 0);
        for (const QString& sFolder : {sReal, sReal + "/Kestrane", sHome})
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0700), 0);
        const QString sLink = sShared + "/config";
        QVERIFY(QFile::link(sReal, sLink));
        if (othersLink)
            QCOMPARE(::lchown(QFile::encodeName(sLink).constData(), kOtherUser, kOtherUser), 0);
        QVERIFY(QFile::link(sLink, sHome + "/.config"));

        const QByteArray oVerdict = inChild([&sHome] { return settingsVerdict(sHome); });
        if (!othersLink) {
            QCOMPARE(oVerdict, QByteArray("kept"));
            QVERIFY(QFileInfo::exists(sReal + "/Kestrane/VornFilesPrinter.conf"));
            return;
        }
        QCOMPARE(QString::fromUtf8(oVerdict),
                 "refused: " + levelNotice(sLink, VornSafeFolder::Fault::OtherOwner));
        QVERIFY(!QFileInfo::exists(sReal + "/Kestrane/VornFilesPrinter.conf"));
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
        // The default address answers nothing here: the sign-in ends as a
        // service out of reach does, keeping the password for a retry.
        QSignalSpy oLost(pController.get(), &VornController::connectUserAnswerLost);
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(*pController);
        pController->connectUser(kLogin, oPassword.data(), false, true);
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() + oLost.count() > 0, vorntest::kSignInMs);
        QCOMPARE(requestsSeen(), nRequestsBefore);
        QCOMPARE(Config().valueS(Config::KEY_BASE_URL, Config::API_BASE_URL, Config::Local), Config::API_BASE_URL);
        if (kind == "exchanged") {
            // What the program writes still goes to the user's own file.
            Config::setValue(Config::KEY_BASE_URL, QStringLiteral("https://api.example.test"));
            QCOMPARE(vorntest::readFile(sFile), oPlanted);
            QVERIFY(vorntest::readFile(sMine + "/VornFilesPrinter.conf").contains("ServerURL=https://api.example.test"));
        }
    }

    // A lock of the settings that another process holds, and keeps fresh so
    // that it never looks stale, costs the start's write of the settings
    // (given up after a few seconds), not the start itself.
    void heldSettingsLockDoesNotHoldTheStart()
    {
        QTemporaryDir oScratch;
        const QString sHome = makeHome(oScratch);
        QVERIFY(!sHome.isEmpty());
        const QString sMaker = sHome + "/.config/Kestrane";
        QVERIFY(QDir().mkpath(sMaker));
        for (const QString& sFolder : {sHome + "/.config", sMaker})
            QCOMPARE(::chmod(QFile::encodeName(sFolder).constData(), 0700), 0);
        const QString sFile = sMaker + "/VornFilesPrinter.conf";
        QLockFile oHeld(sFile + ".lock");
        QVERIFY(oHeld.tryLock(0));

        QProcess oProgram;
        auto fStop = qScopeGuard([&oProgram] {
            oProgram.kill();
            oProgram.waitForFinished();
        });
        startProgram(oProgram, sHome, oScratch.filePath("xdg"), 077);
        QElapsedTimer oClock;
        oClock.start();
        while (!oProgram.waitForFinished(1000) && oClock.elapsed() < 120000)
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(sFile + ".lock").constData(), nullptr, 0), 0);
        QCOMPARE(oProgram.state(), QProcess::NotRunning);
        QCOMPARE(oProgram.exitStatus(), QProcess::NormalExit);
        QCOMPARE(oProgram.exitCode(), 0);
        QVERIFY(!vorntest::readFile(sFile).contains("ProxyConf"));
    }

    // The settings file is checked again before each write, with its lock
    // files: one removed during the run is made again for the user alone
    // whatever the mask; one that became another user's or open to others'
    // writing, or whose lock became a FIFO (QLockFile would read it and wait
    // for ever) or another user's (a stale one would be taken over), is left
    // as it is and nothing is written. The write runs in a child, so that one
    // that waits for ever fails the row.
    void settingsFileCheckedAgainBeforeAWrite_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << "removed";
        QTest::newRow("another user's") << "other";
        QTest::newRow("open to all's writing") << "open";
        QTest::newRow("a FIFO in the place of its lock") << "fifoLock";
        QTest::newRow("another user's stale lock") << "othersLock";
    }

    void settingsFileCheckedAgainBeforeAWrite()
    {
        QFETCH(QString, change);
        if ((change == "other" || change == "othersLock") && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another user");
        Config::setValue(Config::KEY_PROXY_CONF, 2);
        QVERIFY(VornSettingsFile::keepPrivate());
        const QString sFile = QSettings().fileName();
        if (change == "removed")
            QVERIFY(QFile::remove(sFile));
        else if (change == "other")
            QCOMPARE(::chown(QFile::encodeName(sFile).constData(), kOtherUser, kOtherUser), 0);
        else if (change == "open")
            QCOMPARE(::chmod(QFile::encodeName(sFile).constData(), 0666), 0);
        const QByteArray oLock = QFile::encodeName(sFile + ".lock");
        if (change == "fifoLock") {
            QCOMPARE(::mkfifo(oLock.constData(), 0600), 0);
        } else if (change == "othersLock") {
            // Of a process of another machine, an hour old: stale.
            QVERIFY(vorntest::writeFile(sFile + ".lock", "1\nVornFilesPrinter\nelsewhere.test\n"));
            QCOMPARE(::chown(oLock.constData(), kOtherUser, kOtherUser), 0);
            const struct timespec aOld[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, oLock.constData(), aOld, 0), 0);
        }
        const QByteArray oBefore = vorntest::readFile(sFile);
        const int nModeBefore = modeOf(sFile);

        const QByteArray oWritten = inChild(
            [] {
                ::umask(0);
                return QByteArray(VornSettings().setValue("Checked", 1) ? "written" : "not written");
            },
            60000);
        QVERIFY2(oWritten != "timed out", "the write waited for ever");
        const bool bWritten = oWritten == "written";
        if (change == "removed") {
            QVERIFY(bWritten);
            QCOMPARE(modeOf(sFile), 0600);
            QVERIFY(vorntest::readFile(sFile).contains("Checked=1"));
        } else {
            QVERIFY(!bWritten);
            QCOMPARE(modeOf(sFile), nModeBefore);
            QCOMPARE(vorntest::readFile(sFile), oBefore);
        }
    }

    // Without /proc the settings' folder cannot be reached through the
    // descriptor held for the run: the notice says that /proc is missing
    // (the folder itself is fine). Run in a child with a mount namespace of
    // its own, where /proc is hidden.
    void withoutProcTheNoticeNamesIt()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser hides /proc in a mount namespace");
        const QByteArray oAnswer = inChild([] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
                return QByteArray("no namespace");
            VornSafeFolder::Finding oRefused;
            // The refusal is read once the check has written it.
            const bool bKept = VornSettingsFile::keepPrivate(&oRefused);
            return bKept ? QByteArray("kept") : "refused: " + VornStorageNotices::settingsText(oRefused).toUtf8();
        });
        if (oAnswer == "no namespace")
            QSKIP("no mount namespace here");
        QCOMPARE(QString::fromUtf8(oAnswer),
                 "refused: " + VornStorageNotices::settingsText({VornSafeFolder::Fault::NoProc, "/proc/self/fd"}));
    }

    // A path through a held folder names that folder in a process whose
    // PID namespace is not that of /proc (a container that shares the host's
    // /proc): a file made through it lands there.
    void pathThroughAHeldFolderInAnotherPidNamespace()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser makes a PID namespace");
        QTemporaryDir oFolder;
        const QByteArray oAnswer = inChild([&oFolder] {
            if (::unshare(CLONE_NEWPID) != 0)
                return QByteArray("no namespace");
            // The first process made after that is the namespace's first.
            return inChild([&oFolder] {
                const int nOpened = ::open(QFile::encodeName(oFolder.path()).constData(), O_RDONLY | O_DIRECTORY);
                // A number that the outer namespace's first process is unlikely to use.
                const int nFolder = ::dup2(nOpened, 917);
                const QByteArray oPath = QFile::encodeName(VornWorkFiles::pathThrough(nFolder) + "/made");
                const int nFile = ::open(oPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                return QByteArray(nFile >= 0 ? "made" : "not made: ") + oPath;
            });
        });
        if (oAnswer == "no namespace")
            QSKIP("no PID namespace here");
        QVERIFY2(oAnswer.startsWith("made"), oAnswer.constData());
        QVERIFY(QFileInfo::exists(oFolder.filePath("made")));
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
        QTest::newRow("the data folder above the program's open to all")
            << false << 2 << "open" << VornSafeFolder::Fault::OpenToOthers;
        QTest::newRow("a transfer, the data folder above the program's open to all")
            << true << 2 << "open" << VornSafeFolder::Fault::OpenToOthers;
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
        const QString sData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QStringList lLevels{QFileInfo(sApplication).absolutePath(), sApplication, sData};
        const int nDataMode = modeOf(sData);
        auto fRestore = qScopeGuard([&] { ::chmod(QFile::encodeName(sData).constData(), mode_t(nDataMode)); });
        QTemporaryDir oElsewhere;
        if (kind == "link") {
            QVERIFY(QDir().mkpath(lLevels.at(0)));
            QVERIFY(QFile::link(oElsewhere.path(), lLevels.at(1)));
        } else if (kind == "open") {
            QCOMPARE(::chmod(QFile::encodeName(lLevels.at(level)).constData(), 0777), 0);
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
        QString sNotice = kind == "open" ? levelNotice(lLevels.at(level), fault)
                                         : VornStorageNotices::workFolderText({fault, lLevels.at(level)});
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

    // A folder's notice names a path that someone else may have chosen (a
    // level above the program's own, a home): set apart from the sentence,
    // so that direction controls in it cannot turn the sentence around
    // (here a right-to-left override left open, which would show the rest of
    // the notice, the fix's command with it, backwards).
    void folderNoticesSetThePathApart_data()
    {
        using Fault = VornSafeFolder::Fault;
        const QString sPath = QString::fromUtf8("/home/exemple/\u202Etxt.exe/ici");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("path");
        QTest::newRow("a level open to others") << levelNotice(sPath, Fault::OpenToOthers) << sPath;
        QTest::newRow("a level open to its group") << levelNotice(sPath, Fault::OpenToGroup) << sPath;
        QTest::newRow("another user's level") << levelNotice(sPath, Fault::OtherOwner) << sPath;
        QTest::newRow("a work folder") << VornStorageNotices::workFolderText({Fault::Link, sPath}) << sPath;
        QTest::newRow("the spool folder") << VornPrintJobLaunch::unusableFolderText(sPath, Fault::OtherOwner)
                                          << sPath;
        QTest::newRow("the settings' folder")
            << VornStorageNotices::settingsText({Fault::OpenToOthers, sPath, VornSafeFolder::Place::Folder}) << sPath;
    }

    void folderNoticesSetThePathApart()
    {
        QFETCH(QString, notice);
        QFETCH(QString, path);
        const QString sShown = KSOutsideText::isolatedPath(path);
        QVERIFY(sShown.startsWith(QChar(0x2068)) && sShown.endsWith(QChar(0x2069)));
        QVERIFY2(notice.contains(sShown), qPrintable(notice));
        // Every mention of it, the fix's included.
        QCOMPARE(notice.count(QString::fromUtf8("/home/exemple/")), notice.count(sShown));
        QVERIFY2(!notice.contains(QChar(0x202E)), qPrintable(notice));
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0) {
        QApplication oApplication(argc, argv);
        return startHere();
    }
    QTEST_MAIN_IMPL(TestPrivateFolders)
}

#include "tst_privatefolders.moc"
