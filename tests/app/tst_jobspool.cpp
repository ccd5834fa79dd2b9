// Odd spool folders: job names with dots, job files that are FIFOs or links,
// locks left by an instance that died, locks that say nothing of their job,
// a "working" folder that cannot hold a lock, spool folders that another user
// made or can change, job files of another account's, spool folders the user
// cannot empty, an instance ended by SIGTERM, a job whose PostScript is
// missing, and notices about jobs whose titles would upset them.
#include "app/vornprintjoblaunch.h"
#include "core/vornjoblock.h"
#include "core/vornpendingdeclaration.h"
#include "core/vornrunmark.h"
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"
#include "core/vorntranslations.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "protection/vornprintjobinfo.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include "common/confinedchild.h"
#include "common/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtConcurrent>
#include <QtEndian>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace kestrane;
using vorntest::NoticeReader;

Q_DECLARE_METATYPE(kestrane::VornSafeFolder::Fault)
Q_DECLARE_METATYPE(kestrane::VornJobLock::Unreadable)
Q_DECLARE_METATYPE(kestrane::VornPendingDeclaration::Found)

namespace {

// A ".info" holding a title, as the print back end writes it.
QByteArray infoBytes(const QByteArray& a_oTitle)
{
    QByteArray oBytes(1, '\0');
    const qint32 nLength = qToLittleEndian<qint32>(a_oTitle.size());
    oBytes.append(reinterpret_cast<const char*>(&nLength), sizeof nLength);
    return oBytes + a_oTitle;
}

QByteArray pidBytes(qint64 a_nPid)
{
    const qint64 nLittle = qToLittleEndian<qint64>(a_nPid);
    return QByteArray(reinterpret_cast<const char*>(&nLittle), sizeof nLittle);
}

// A lock as the program writes it: the process id, then when that process
// started (both 8 little-endian bytes), then the run's mark (a process of
// this computer).
QByteArray lockBytes(qint64 a_nPid)
{
    const qint64 nStarted = vorntest::startTimeOf(a_nPid);
    return pidBytes(a_nPid) + pidBytes(nStarted) + VornRunMark::ofProcess(a_nPid, nStarted).toText();
}

QByteArray ownLock()
{
    return lockBytes(QCoreApplication::applicationPid());
}

// What a start of the program on a spool folder ends with, and the notices
// it showed (answered as a user would).
struct LaunchSeen
{
    int code = -1;
    QStringList shown;
};

LaunchSeen launchReadingNotices(const QString& a_sSpool)
{
    NoticeReader oUser;
    const int nExit = VornPrintJobLaunch::run(a_sSpool);
    return {nExit, oUser.m_lShown};
}

// A process that waits until it is stopped, of the account a_nUid: another
// account's when it is not the user's (the superuser's child drops to it
// before it says it is ready).
class WaitingProcess
{
public:
    explicit WaitingProcess(uid_t a_nUid)
    {
        int aReady[2];
        if (::pipe2(aReady, O_CLOEXEC) != 0)
            return;
        m_nPid = ::fork();
        if (m_nPid == 0) {
            if (a_nUid != ::geteuid()
                && (::setgroups(0, nullptr) != 0 || ::setresgid(a_nUid, a_nUid, a_nUid) != 0
                    || ::setresuid(a_nUid, a_nUid, a_nUid) != 0))
                ::_exit(2);
            const char cReady = 1;
            if (::write(aReady[1], &cReady, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(aReady[1]);
        char cReady = 0;
        if (m_nPid > 0 && ::read(aReady[0], &cReady, 1) != 1)
            stop();
        ::close(aReady[0]);
    }
    ~WaitingProcess() { stop(); }
    WaitingProcess(const WaitingProcess&) = delete;
    WaitingProcess& operator=(const WaitingProcess&) = delete;

    qint64 pid() const { return m_nPid; }

private:
    void stop()
    {
        if (m_nPid > 0) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, nullptr, 0);
        }
        m_nPid = -1;
    }

    pid_t m_nPid = -1;
};

// The id of a process that has ended (and been reaped).
qint64 endedPid()
{
    const pid_t nChild = ::fork();
    if (nChild == 0)
        ::_exit(0);
    ::waitpid(nChild, nullptr, 0);
    return nChild;
}

QStringList filesOf(const QString& a_sFolder)
{
    return QDir(a_sFolder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Everything below a folder as it stands, links not followed: each entry's
// path, kind, owner, mode, and its bytes or where it leads.
QStringList snapshot(const QString& a_sFolder)
{
    QStringList lEntries;
    QDirIterator oWalk(a_sFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (oWalk.hasNext()) {
        const QString sPath = oWalk.next();
        struct stat oInfo;
        if (::lstat(QFile::encodeName(sPath).constData(), &oInfo) != 0)
            continue;
        QString sWhat;
        if (S_ISLNK(oInfo.st_mode))
            sWhat = "-> " + QFile::symLinkTarget(sPath);
        else if (S_ISREG(oInfo.st_mode))
            sWhat = QString::fromLatin1(vorntest::readFile(sPath).toHex());
        lEntries << QString("%1 %2 %3 %4")
                        .arg(sPath)
                        .arg(oInfo.st_uid)
                        .arg(oInfo.st_mode, 0, 8)
                        .arg(sWhat);
    }
    lEntries.sort();
    return lEntries;
}

const uid_t kOtherUser = vorntest::kOtherUser;

// What another local user does, in a child process of that user's: each step
// runs in order with system calls only, on paths prepared beforehand.
struct OtherUserStep
{
    enum Kind { Folder, File, Link } kind;
    QByteArray path;
    QByteArray content; // File: the bytes; Link: where it leads
    mode_t mode = 0755;
};

bool asOtherUser(const QList<OtherUserStep>& a_lSteps)
{
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        ::umask(0);
        for (const OtherUserStep& rStep : a_lSteps) {
            bool bDone = false;
            if (rStep.kind == OtherUserStep::Folder) {
                bDone = ::mkdir(rStep.path.constData(), rStep.mode) == 0;
            } else if (rStep.kind == OtherUserStep::Link) {
                bDone = ::symlink(rStep.content.constData(), rStep.path.constData()) == 0;
            } else {
                const int nFd = ::open(rStep.path.constData(), O_WRONLY | O_CREAT | O_EXCL, rStep.mode);
                const size_t nSize = size_t(rStep.content.size());
                bDone = nFd >= 0 && ::write(nFd, rStep.content.constData(), nSize) == ssize_t(nSize);
                if (nFd >= 0)
                    ::close(nFd);
            }
            if (!bDone)
                ::_exit(3);
        }
        ::_exit(0);
    }
    int nStatus = 0;
    return nChild > 0 && ::waitpid(nChild, &nStatus, 0) == nChild && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// Where the word "processus" and then each character of a_sDigits after it
// stand in the label's text as the label lays it out, from the left.
QList<qreal> processLaidOut(const QLabel* a_pLabel, const QString& a_sDigits)
{
    const QString sText = a_pLabel->text();
    const int nAt = sText.indexOf("processus " + a_sDigits);
    if (nAt < 0)
        return {};
    const int nFirst = nAt + int(std::strlen("processus "));
    QTextLayout oLayout(sText, a_pLabel->font());
    QTextOption oOption(a_pLabel->alignment());
    oOption.setWrapMode(QTextOption::WordWrap);
    oOption.setTextDirection(a_pLabel->layoutDirection());
    oLayout.setTextOption(oOption);
    oLayout.beginLayout();
    for (QTextLine oLine = oLayout.createLine(); oLine.isValid(); oLine = oLayout.createLine())
        oLine.setLineWidth(a_pLabel->contentsRect().width());
    oLayout.endLayout();
    const QTextLine oLine = oLayout.lineForTextPosition(nFirst);
    if (oLayout.lineForTextPosition(nAt).lineNumber() != oLine.lineNumber())
        return {};
    QList<qreal> lPlaces{oLine.cursorToX(nAt)};
    for (int nDigit = 0; nDigit < a_sDigits.size(); ++nDigit)
        lPlaces << oLine.cursorToX(nFirst + nDigit);
    return lPlaces;
}

int childScenario(const QString& a_sName, const QString& a_sArgument);

// A filter of this process's system calls for a claim (claimUnderFilter):
// with a_bEndAtLink, the process ends as a file is linked to a name; without,
// a file made without a name (O_TMPFILE) is refused as a file system without
// them refuses it. False when the kernel takes no such filter here.
bool filterClaim(bool a_bEndAtLink)
{
    if (a_bEndAtLink)
        return vorntest::filterSystemCalls({
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        });
    // openat's flags, its third argument, whose low half comes first.
    const __u32 nFlags = offsetof(struct seccomp_data, args) + 2 * sizeof(__u64);
    return vorntest::filterSystemCalls({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nFlags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __u32(O_TMPFILE & ~O_DIRECTORY), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    });
}

// What the test program does when it is started with "--claim-under-filter
// FILTER SPOOL": claims a job of the folder SPOOL under the filter FILTER
// ("ends at the link" or "no unnamed files", see filterClaim) and prints
// what it claimed, then the lock it should have written (in hexadecimal). A
// process of its own, so that it may end where the filter ends it. 2 when
// the filter could not be set.
int claimUnderFilter(const char* a_pFilter, const char* a_pSpool)
{
    if (!filterClaim(std::strcmp(a_pFilter, "ends at the link") == 0))
        return 2;
    const QByteArray oClaimed = VornStartup::claimPrintJob(QFile::decodeName(a_pSpool)).toUtf8() + '\n'
                                + lockBytes(::getpid()).toHex();
    std::fwrite(oClaimed.constData(), 1, size_t(oClaimed.size()), stdout);
    return 0;
}

// The scenarios that the other user runs with the program's classes need a
// process of their own. The test program cannot be run again as that user:
// the build folder may lie in a folder closed to others (a checkout in a
// private home). Nor can the test process itself be forked once its threads
// run (Qt's thread pool, the session bus): a lock one of them held would stay
// held in the child. So the first thing main() does, before there is any
// thread or application object, is fork a launcher that stays as it is: for
// each scenario it forks a child that becomes the other user and starts from
// there, with an application object of its own.
int g_nLauncher = -1;

bool sendAll(int a_nFd, const void* a_pData, size_t a_nSize)
{
    const char* pData = static_cast<const char*>(a_pData);
    while (a_nSize > 0) {
        const ssize_t nDone = ::send(a_nFd, pData, a_nSize, MSG_NOSIGNAL);
        if (nDone <= 0 && errno != EINTR)
            return false;
        if (nDone > 0) {
            pData += nDone;
            a_nSize -= size_t(nDone);
        }
    }
    return true;
}

bool receiveAll(int a_nFd, void* a_pData, size_t a_nSize)
{
    char* pData = static_cast<char*>(a_pData);
    while (a_nSize > 0) {
        const ssize_t nDone = ::read(a_nFd, pData, a_nSize);
        if (nDone == 0 || (nDone < 0 && errno != EINTR))
            return false;
        if (nDone > 0) {
            pData += nDone;
            a_nSize -= size_t(nDone);
        }
    }
    return true;
}

bool sendText(int a_nFd, const QByteArray& a_oText)
{
    const quint32 nSize = quint32(a_oText.size());
    return sendAll(a_nFd, &nSize, sizeof nSize) && sendAll(a_nFd, a_oText.constData(), nSize);
}

bool receiveText(int a_nFd, QByteArray& a_rText)
{
    quint32 nSize = 0;
    if (!receiveAll(a_nFd, &nSize, sizeof nSize) || nSize > 65536)
        return false;
    a_rText.resize(int(nSize));
    return receiveAll(a_nFd, a_rText.data(), nSize);
}

// Runs the scenario a_oName with its argument in this process, a child of
// the launcher's whose ids are set, with a_oHome as its home and an
// application object of its own; its exit code.
int runScenarioAtHome(int a_nArgc, char** a_pArgv, const QByteArray& a_oName, const QByteArray& a_oArgument,
                      const QByteArray& a_oHome)
{
    ::setenv("HOME", a_oHome.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (a_oHome + "/.config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (a_oHome + "/.local/share").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (a_oHome + "/.cache").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", a_oHome.constData(), 1);
    QApplication oApplication(a_nArgc, a_pArgv);
    vorntest::setProgramIdentity();
    return childScenario(QString::fromUtf8(a_oName), QFile::decodeName(a_oArgument));
}

// One scenario in a process of the other user's, with a home of that user's.
[[noreturn]] void runAsOtherUser(int a_nArgc, char** a_pArgv, const QByteArray& a_oName,
                                 const QByteArray& a_oArgument, const QByteArray& a_oHome)
{
    // Every check the scenario meets is made as the other user; only the
    // saved ids stay the superuser's, taken back at the end for the leak check,
    // which reads its suppressions file then, from a checkout the other user
    // may not reach. Dumpable again, as a process that user started is
    // (its /proc/self/fd is its own).
    const uid_t nOther = vorntest::kOtherUser;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nOther, nOther, 0) != 0 || ::setresuid(nOther, nOther, 0) != 0
        || ::prctl(PR_SET_DUMPABLE, 1) != 0)
        ::_exit(120);
    const int nCode = runScenarioAtHome(a_nArgc, a_pArgv, a_oName, a_oArgument, a_oHome);
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
        ::_exit(122);
    // Ends as a program does, the leak check included.
    std::exit(nCode);
}

// An id of no account's, for the user of a sandbox: no file of the machine
// is its own, and it is not the overflow id, which such a sandbox leaves
// unmapped.
constexpr uid_t kSandboxUser = 54321;

// One scenario in a sandbox that maps its user alone (as bwrap
// --unshare-user, or unshare -U as a user, makes one): a process of
// kSandboxUser in a user namespace of its own that maps that id alone, where
// every other owner, root's first, shows as the overflow id. Its ids cannot
// be taken back for the leak check, which would read its suppressions from a
// checkout the sandbox's user may not reach: it ends without it. Exit code
// 123 when the machine gives no user namespace.
[[noreturn]] void runInSandbox(int a_nArgc, char** a_pArgv, const QByteArray& a_oName,
                               const QByteArray& a_oArgument, const QByteArray& a_oHome)
{
    if (!vorntest::becomeAccount(kSandboxUser))
        ::_exit(120);
    if (!vorntest::mapOwnIdAlone(kSandboxUser))
        ::_exit(123);
    ::_exit(runScenarioAtHome(a_nArgc, a_pArgv, a_oName, a_oArgument, a_oHome));
}

// The launcher's loop: a scenario asked (its name, argument and home), the
// child's process id given back at once, then its exit code (-1 when it did
// not exit). It ends when the test program does.
[[noreturn]] void serveScenarios(int a_nSocket, int a_nArgc, char** a_pArgv)
{
    for (;;) {
        QByteArray oName, oArgument, oHome;
        if (!receiveText(a_nSocket, oName) || !receiveText(a_nSocket, oArgument) || !receiveText(a_nSocket, oHome))
            ::_exit(0);
        const pid_t nChild = ::fork();
        if (nChild == 0) {
            ::close(a_nSocket);
            if (oName.startsWith("sandbox:"))
                runInSandbox(a_nArgc, a_pArgv, oName, oArgument, oHome);
            runAsOtherUser(a_nArgc, a_pArgv, oName, oArgument, oHome);
        }
        const qint64 nPid = nChild;
        if (!sendAll(a_nSocket, &nPid, sizeof nPid))
            ::_exit(0);
        int nStatus = 0;
        const bool bEnded = nChild > 0 && ::waitpid(nChild, &nStatus, 0) == nChild;
        const qint32 nCode = bEnded && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        if (!sendAll(a_nSocket, &nCode, sizeof nCode))
            ::_exit(0);
    }
}

// Started by main() before anything else, and only for the superuser, who
// alone can become another user.
void startLauncher(int a_nArgc, char** a_pArgv)
{
    if (::geteuid() != 0)
        return;
    int aPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, aPair) != 0)
        return;
    const pid_t nLauncher = ::fork();
    if (nLauncher == 0) {
        ::close(aPair[0]);
        serveScenarios(aPair[1], a_nArgc, a_pArgv);
    }
    ::close(aPair[1]);
    if (nLauncher < 0) {
        ::close(aPair[0]);
        return;
    }
    g_nLauncher = aPair[0];
}

// Runs the scenario a_sName (with a_sArgument) in a process of the other
// user's with a_sHome for home; the child's exit code, or -1 when it did not
// end within two minutes.
int childOfOtherUser(const QString& a_sName, const QString& a_sArgument, const QString& a_sHome)
{
    const int nSocket = g_nLauncher;
    if (nSocket < 0 || !sendText(nSocket, a_sName.toUtf8()) || !sendText(nSocket, QFile::encodeName(a_sArgument))
        || !sendText(nSocket, QFile::encodeName(a_sHome)))
        return -1;
    qint64 nPid = -1;
    if (!receiveAll(nSocket, &nPid, sizeof nPid) || nPid <= 0)
        return -1;
    // The exit code comes once the child has ended: a child that has not
    // within two minutes is stopped.
    pollfd oAnswer{nSocket, POLLIN, 0};
    bool bStopped = false;
    if (::poll(&oAnswer, 1, 120000) != 1) {
        ::kill(pid_t(nPid), SIGKILL);
        bStopped = true;
    }
    qint32 nCode = -1;
    if (!receiveAll(nSocket, &nCode, sizeof nCode) || bStopped)
        return -1;
    return nCode;
}

} // namespace

class TestJobSpool : public QObject
{
    Q_OBJECT

private:
    static void makeJob(const QString& a_sFolder, const QString& a_sBase, const QByteArray& a_oTitle)
    {
        QVERIFY(vorntest::writeFile(a_sFolder + '/' + a_sBase + ".info", infoBytes(a_oTitle)));
        QVERIFY(vorntest::writeFile(a_sFolder + '/' + a_sBase + ".ps", "%!PS\n"));
    }

    // A spool folder of root's, open to all for reading, holding the job
    // "job", and a home of the other user's for its process.
    struct SpoolOfRoots
    {
        QTemporaryDir root;
        QTemporaryDir home;

        QString spool() const { return root.filePath("spool"); }

        bool ready()
        {
            const QByteArray oSpool = QFile::encodeName(spool());
            if (::chmod(QFile::encodeName(root.path()).constData(), 0755) != 0
                || ::chown(QFile::encodeName(home.path()).constData(), kOtherUser, kOtherUser) != 0
                || ::mkdir(oSpool.constData(), 0755) != 0 || ::chmod(oSpool.constData(), 0755) != 0)
                return false;
            makeJob(spool(), "job", "Rapport");
            // Whatever the umask.
            for (const char* sName : {"/job.info", "/job.ps"})
                if (::chmod((oSpool + sName).constData(), 0644) != 0)
                    return false;
            return !QTest::currentTestFailed();
        }

        // The folder and the job's files become the other user's.
        bool giveToOtherUser() const
        {
            const QByteArray oSpool = QFile::encodeName(spool());
            for (const char* sName : {"", "/job.info", "/job.ps"})
                if (::chown((oSpool + sName).constData(), kOtherUser, kOtherUser) != 0)
                    return false;
            return true;
        }
    };

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
    }

    // "q3.final" and "q3" are two jobs: each is claimed under its own name,
    // shows its own title and takes only its own files away.
    void dottedJobNames()
    {
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "q3.final", "Ancien");
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("q3.final"));
        makeJob(oSpool.path(), "q3", "Nouveau");
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("q3"));

        VornPrinterController oController(oSpool.path(), "q3");
        QCOMPARE(oController.m_sJobTitle, QString("Nouveau"));
        // Quitting as the program does, from its event loop.
        QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(filesOf(oSpool.path()), (QStringList{"q3.final.info", "q3.final.ps"}));
        QCOMPARE(filesOf(oSpool.path() + "/working"), QStringList{"q3.final.lock"});
    }

    // A job file that is a FIFO or a link (to a FIFO, or to a job elsewhere)
    // is not a job: it is neither claimed nor read, and nothing waits for a
    // writer.
    void fifoJobFiles()
    {
        QTemporaryDir oSpool;
        QTemporaryDir oElsewhere;
        const QString sFifo = oSpool.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
        QVERIFY(QFile::link(sFifo, oSpool.filePath("a.info")));
        QCOMPARE(::mkfifo(QFile::encodeName(oSpool.filePath("b.info")).constData(), 0600), 0);
        makeJob(oElsewhere.path(), "private", "Privé");
        QVERIFY(QFile::link(oElsewhere.filePath("private.info"), oSpool.filePath("0.info")));
        makeJob(oSpool.path(), "c", "Réel");

        QElapsedTimer oClock;
        oClock.start();
        QCOMPARE(VornPrintJobInfo::readTitle(oSpool.filePath("0.info")), QString());
        QCOMPARE(VornPrintJobInfo::readTitle(oSpool.filePath("a.info")), QString());
        QCOMPARE(VornPrintJobInfo::readTitle(sFifo), QString());
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("c"));
        QCOMPARE(filesOf(oSpool.path() + "/working"), QStringList{"c.lock"});
        QCOMPARE(VornPrintJobInfo::readTitle(oSpool.filePath("c.info")), QString("Réel"));
        QVERIFY(oClock.elapsed() < 5000);
    }

    void staleLocks_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("process ended") << pidBytes(endedPid()) << true;
        QTest::newRow("process running") << pidBytes(::getppid()) << false;
        QTest::newRow("id 0 names no process") << pidBytes(0) << true;
        QTest::newRow("negative id names no process") << pidBytes(-1) << true;
        QTest::newRow("not a process id") << QByteArray("other") << false;
        QTest::newRow("empty: kept by an earlier version, or a claim cut short") << QByteArray() << false;
        QTest::newRow("kept for good") << QByteArray("closed\n") << false;
    }

    void staleLocks()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, takenOver);
        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        makeJob(oSpool.path(), "job", "Titre");
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(vorntest::writeFile(sLock, lock));

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), takenOver ? QString("job") : QString());
        QCOMPARE(vorntest::readFile(sLock), takenOver ? ownLock() : lock);
    }

    // Process ids are given again: the id a lock holds may now name a live
    // process that cannot be the instance that wrote it, another account's
    // or one of the user's that started after that instance. Such a lock is
    // stale; only the instance that wrote it (the same id, started at the
    // same time) holds it, and a lock of an earlier version (the id alone)
    // is held by any live process of the user's.
    void locksOfLiveProcesses_data()
    {
        QTest::addColumn<bool>("otherAccount");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("another account's process, id alone") << true << "id" << true;
        QTest::newRow("another account's process, its start") << true << "start" << true;
        QTest::newRow("the user's process, started after the lock's owner") << false << "earlier" << true;
        QTest::newRow("the user's process that wrote the lock") << false << "start" << false;
        QTest::newRow("the user's process, id alone") << false << "id" << false;
    }

    void locksOfLiveProcesses()
    {
        QFETCH(bool, otherAccount);
        QFETCH(QString, recorded);
        QFETCH(bool, takenOver);
        // Only the superuser starts a process of another account; another
        // user takes the system's first process, the superuser's.
        const bool bOwnChild = !otherAccount || ::geteuid() == 0;
        if (!bOwnChild && ::kill(1, 0) == 0)
            QSKIP("the system's first process is the user's (a container of the user's)");
        std::unique_ptr<WaitingProcess> pHolder;
        if (bOwnChild)
            pHolder = std::make_unique<WaitingProcess>(otherAccount ? kOtherUser : ::geteuid());
        const qint64 nHolder = pHolder ? pHolder->pid() : 1;
        QVERIFY(nHolder > 0);
        const qint64 nStarted = vorntest::startTimeOf(nHolder);
        QVERIFY(nStarted >= 0);
        QByteArray oLock = pidBytes(nHolder);
        if (recorded == "start")
            oLock += pidBytes(nStarted);
        else if (recorded == "earlier")
            oLock += pidBytes(nStarted - 100);

        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        makeJob(oSpool.path(), "job", "Titre");
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(vorntest::writeFile(sLock, oLock));

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), takenOver ? QString("job") : QString());
        QCOMPARE(vorntest::readFile(sLock), takenOver ? ownLock() : oLock);
    }

    // A start that finds nothing to claim but a job that a running instance
    // holds says so, naming that job once; a job kept for good (its lock
    // says "closed") was named when it was kept and is not named again.
    void heldJobIsNamed()
    {
        WaitingProcess oHolder(::geteuid());
        QVERIFY(oHolder.pid() > 0);
        QTemporaryDir oSpool;
        QCOMPARE(::mkdir(QFile::encodeName(oSpool.filePath("working")).constData(), 0700), 0);
        makeJob(oSpool.path(), "held", "Rapport annuel");
        makeJob(oSpool.path(), "kept", "Ancien");
        QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), "held"), lockBytes(oHolder.pid())));
        QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), "kept"), "closed\n"));
        const QStringList lBefore = snapshot(oSpool.path());

        const auto [nExit, lShown] = launchReadingNotices(oSpool.path());
        QCOMPARE(nExit, 0);
        QCOMPARE(lShown.size(), 1);
        QCOMPARE(lShown.first(), VornPrintJobLaunch::heldJobText("Rapport annuel", oHolder.pid()));
        QCOMPARE(lShown.first().count("Rapport annuel"), 1);
        QVERIFY(lShown.first().contains(QString::number(oHolder.pid())));
        QVERIFY(!lShown.first().contains("Ancien"));
        QCOMPARE(snapshot(oSpool.path()), lBefore);
    }

    // A lock that says nothing of its job keeps that job from being sent, as
    // it may have been sent already: an empty one (what a power cut leaves of
    // an earlier version's claim, or what that version kept for a job sent
    // whose files could not be removed), one cut short or of another program,
    // a FIFO, a folder or a link in its place, another account's file. The
    // start names it, with what it means and what to do, ends with 1 when it
    // claimed nothing else, and leaves the lock and the job as they are; once
    // the user has removed the lock, the next start claims the job.
    void unreadableLocksAreNamed_data()
    {
        using Unreadable = VornJobLock::Unreadable;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherJob");
        QTest::addColumn<Unreadable>("reason");
        QTest::newRow("empty") << "empty" << false << Unreadable::Empty;
        QTest::newRow("empty, with another job to claim") << "empty" << true << Unreadable::Empty;
        QTest::newRow("cut short") << "short" << false << Unreadable::Damaged;
        QTest::newRow("another program's") << "long" << false << Unreadable::Damaged;
        QTest::newRow("a FIFO") << "fifo" << false << Unreadable::NotAFile;
        QTest::newRow("a folder") << "folder" << false << Unreadable::NotAFile;
        QTest::newRow("a link to a lock") << "link" << false << Unreadable::NotAFile;
        QTest::newRow("another account's") << "theirs" << false << Unreadable::NotTheUsers;
    }

    void unreadableLocksAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, otherJob);
        QFETCH(VornJobLock::Unreadable, reason);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        QTemporaryDir oSpool;
        QTemporaryDir oElsewhere;
        const QString sWorking = oSpool.filePath("working");
        QCOMPARE(::mkdir(QFile::encodeName(sWorking).constData(), 0700), 0);
        makeJob(oSpool.path(), "job", "Rapport");
        // A job with nothing to send: once claimed, the start ends at once.
        if (otherJob) {
            makeJob(oSpool.path(), "next", "Suivant");
            QVERIFY(QFile::remove(oSpool.filePath("next.ps")));
        }
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        const QByteArray oDead = lockBytes(endedPid());
        const QByteArray oBytes = kind == "empty"   ? QByteArray()
                                  : kind == "short" ? oDead.left(5)
                                  : kind == "long"  ? oDead + "pid"
                                                    : oDead;
        QVERIFY(vorntest::plantInPlaceOfAFile(sLock, kind, oBytes, oElsewhere.path()));
        const QStringList lLocks = snapshot(sWorking);

        const auto [nExit, lShown] = launchReadingNotices(oSpool.path());
        // The other job's close asked the application to quit, outside any
        // event loop: a loop of its own takes that request, which would end
        // every later dialog at once.
        if (otherJob) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        QCOMPARE(nExit, 1);
        QStringList lExpected{VornPrintJobLaunch::unreadableLockText(
            "Rapport", sLock, reason, kind == "theirs" ? VornSafeFolder::accountName(kOtherUser) : QString())};
        if (otherJob)
            lExpected << VornPrintJobLaunch::missingDocumentText("Suivant", oSpool.filePath("next.ps"));
        QCOMPARE(lShown, lExpected);
        QVERIFY(lShown.first().contains(sLock));
        QCOMPARE(snapshot(sWorking), lLocks);
        QCOMPARE(filesOf(oSpool.path()), (QStringList{"job.info", "job.ps"}));

        // What the notice says to do.
        QVERIFY(kind == "folder" ? QDir().rmdir(sLock) : QFile::remove(sLock));
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
    }

    // What names a declaration in flight beside a job's lock may stand for a
    // document that the service already holds. When it is there but cannot
    // be read (a FIFO, a link, too long, malformed, another account's), the
    // job is not claimed (it would be sent a second time) but named at the
    // start with what it means and what to do, and left as it is; once the
    // user has removed that file, the next start claims the job.
    void unreadableDeclarationsAreNamed_data()
    {
        using Found = VornPendingDeclaration::Found;
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Found>("found");
        QTest::newRow("a FIFO") << "fifo" << Found::NotAFile;
        QTest::newRow("a link to a record") << "link" << Found::NotAFile;
        QTest::newRow("too long") << "long" << Found::Damaged;
        QTest::newRow("malformed") << "malformed" << Found::Damaged;
        QTest::newRow("another account's") << "theirs" << Found::NotTheUsers;
    }

    void unreadableDeclarationsAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(VornPendingDeclaration::Found, found);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        QTemporaryDir oSpool;
        QTemporaryDir oElsewhere;
        const QString sWorking = oSpool.filePath("working");
        QCOMPARE(::mkdir(QFile::encodeName(sWorking).constData(), 0700), 0);
        makeJob(oSpool.path(), "job", "Rapport");
        const QString sRecord = sWorking + "/job.declaring";
        const QByteArray oWritten = "0123456789abcdef0123456789abcdef\nQUJDRA==\nsender@vornfiles.test\n";
        const QByteArray oBytes = kind == "long"        ? oWritten + QByteArray(5000, '\n')
                                  : kind == "malformed" ? QByteArray("envoi en cours\n")
                                                        : oWritten;
        QVERIFY(vorntest::plantInPlaceOfAFile(sRecord, kind, oBytes, oElsewhere.path()));
        const QStringList lBefore = snapshot(oSpool.path());

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString());
        const auto [nExit, lShown] = launchReadingNotices(oSpool.path());
        QCOMPARE(nExit, 1);
        const qint64 nOwner = kind == "theirs" ? qint64(kOtherUser) : -1;
        QCOMPARE(lShown, QStringList{VornPrintJobLaunch::unreadableDeclarationText("Rapport", sRecord, found, nOwner)});
        QVERIFY(lShown.first().contains(VornStorageNotices::unreadableRecordReason(found, nOwner)));
        if (kind == "theirs")
            QVERIFY(lShown.first().contains(VornSafeFolder::accountName(kOtherUser)));
        QCOMPARE(snapshot(oSpool.path()), lBefore);

        // What the notice says to do.
        QVERIFY(QFile::remove(sRecord));
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
    }

    // A lock's name never holds less than a whole lock: the lock is written
    // and synced under a name of its own, then linked to the lock's name;
    // the lock kept for good replaces it the same way. A power cut, or an
    // instance that looks at that moment, finds a whole lock or none.
    void locksAreWrittenWhole()
    {
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QString sWorking = oSpool.filePath("working");
        QCOMPARE(::mkdir(QFile::encodeName(sWorking).constData(), 0700), 0);
        const int nWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(nWatch >= 0);
        auto fClose = qScopeGuard([nWatch] { ::close(nWatch); });
        QVERIFY(::inotify_add_watch(nWatch, QFile::encodeName(sWorking).constData(),
                                    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO)
                >= 0);

        // What befell the lock's name since the last look, in order.
        const auto fLockEvents = [nWatch] {
            QStringList lEvents;
            alignas(struct inotify_event) char aEvents[65536];
            for (;;) {
                const ssize_t nRead = ::read(nWatch, aEvents, sizeof aEvents);
                if (nRead <= 0)
                    break;
                for (ssize_t nAt = 0; nAt < nRead;) {
                    const auto* pEvent = reinterpret_cast<const struct inotify_event*>(aEvents + nAt);
                    nAt += ssize_t(sizeof(struct inotify_event) + pEvent->len);
                    if (pEvent->len == 0 || QByteArray(pEvent->name) != "job.lock")
                        continue;
                    if (pEvent->mask & IN_CREATE)
                        lEvents << "appears";
                    if (pEvent->mask & IN_MODIFY)
                        lEvents << "written";
                    if (pEvent->mask & IN_CLOSE_WRITE)
                        lEvents << "closed after writing";
                    if (pEvent->mask & IN_MOVED_TO)
                        lEvents << "replaced";
                }
            }
            return lEvents;
        };

        VornSpoolFolder oFolder(oSpool.path());
        QCOMPARE(VornStartup::claimPrintJob(oFolder), QString("job"));
        QCOMPARE(fLockEvents(), QStringList{"appears"});
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QCOMPARE(vorntest::readFile(sLock), ownLock());
        QVERIFY(oFolder.keepLock(VornStartup::lockNameOf("job")));
        QCOMPARE(fLockEvents(), QStringList{"replaced"});
        QCOMPARE(vorntest::readFile(sLock), QByteArray("closed\n"));
        QCOMPARE(filesOf(sWorking), QStringList{"job.lock"});
    }

    // A claim that ends as its lock is about to take the lock's name (a
    // crash, a SIGKILL or a power cut at that moment, made sure here by a
    // filter that ends the process at the link) leaves nothing in "working":
    // the lock has no name until it takes its own, and the job is claimed at
    // the next start. Where the file system makes no file without a name
    // (refused here by a filter), the lock is still made, whole.
    void claimEndedAsItsLockIsLinked_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("ended as the lock is linked") << "ends at the link";
        QTest::newRow("no file without a name") << "no unnamed files";
    }

    void claimEndedAsItsLockIsLinked()
    {
        QFETCH(QString, filter);
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QString sWorking = oSpool.filePath("working");
        QProcess oClaim;
        oClaim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        oClaim.start(QCoreApplication::applicationFilePath(), {"--claim-under-filter", filter, oSpool.path()});
        QVERIFY(oClaim.waitForFinished(120000));
        if (oClaim.exitStatus() == QProcess::NormalExit && oClaim.exitCode() == 2)
            QSKIP("no system call filter here");
        if (filter == "ends at the link") {
            QCOMPARE(oClaim.exitStatus(), QProcess::CrashExit);
            QCOMPARE(filesOf(sWorking), QStringList());
            QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
            return;
        }
        QCOMPARE(oClaim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(oClaim.exitCode(), 0);
        const QList<QByteArray> lSaid = oClaim.readAllStandardOutput().split('\n');
        QCOMPARE(lSaid.value(0), QByteArray("job"));
        QCOMPARE(filesOf(sWorking), QStringList{"job.lock"});
        QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), "job")).toHex(), lSaid.value(1));
    }

    // A job's title is outside text: whatever it holds, the held-job notice
    // keeps its own sentence in order (a title that ended in a right-to-left
    // override showed the process id backwards, in the sentence that asks the
    // user to stop that process) and fits the screen (a megabyte of title
    // made the notice 32,767 pixels tall).
    void hostileTitlesInTheHeldJobNotice_data()
    {
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("an unclosed right-to-left override") << QByteArray("Rapport\u202E");
        QTest::newRow("an override in an isolate left open") << QByteArray("Rapport\u2067\u202E");
        QTest::newRow("a pop of an isolate, then an override") << QByteArray("Rapport\u2069\u202E");
        QTest::newRow("Hebrew, then an override") << QByteArray("\u05e9\u05dc\u05d5\u05dd \u202E");
        QTest::newRow("a place-holder") << QByteArray("Rapport %2 %1");
        QTest::newRow("a megabyte of words") << QByteArray("mot ").repeated(250000);
        QTest::newRow("a megabyte without a space") << QByteArray(1000000, 'x');
    }

    void hostileTitlesInTheHeldJobNotice()
    {
        QFETCH(QByteArray, title);
        WaitingProcess oHolder(::geteuid());
        QVERIFY(oHolder.pid() > 0);
        QTemporaryDir oSpool;
        QCOMPARE(::mkdir(QFile::encodeName(oSpool.filePath("working")).constData(), 0700), 0);
        makeJob(oSpool.path(), "held", title);
        QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), "held"), lockBytes(oHolder.pid())));

        // The notice as it is shown: its size, its text, and where the word
        // "processus" and the process id's digits are laid out in its label.
        const QString sPid = QString::number(oHolder.pid());
        QSize oSize;
        QString sText;
        QList<qreal> lPlaces;
        QTimer oUser;
        connect(&oUser, &QTimer::timeout, this, [&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets()) {
                auto* pNotice = qobject_cast<KSMessageBox*>(pWidget);
                if (!pNotice || !pNotice->isVisible())
                    continue;
                oSize = pNotice->frameGeometry().size();
                const QLabel* pLabel = pNotice->findChild<QLabel*>("message");
                sText = pLabel->text();
                lPlaces = processLaidOut(pLabel, sPid);
                QTest::mouseClick(pNotice->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        oUser.start(50);
        QCOMPARE(VornPrintJobLaunch::run(oSpool.path()), 0);
        oUser.stop();

        // "processus 8107", left to right: not "8107 processus", nor "7018".
        QCOMPARE(lPlaces.size(), 1 + sPid.size());
        for (int nPlace = 1; nPlace < lPlaces.size(); ++nPlace)
            QVERIFY2(lPlaces.at(nPlace - 1) < lPlaces.at(nPlace), "the process and its id are laid out backwards");
        const QSize oScreen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QVERIFY2(oSize.width() <= oScreen.width() && oSize.height() <= oScreen.height(),
                 qPrintable(QString("%1 x %2").arg(oSize.width()).arg(oSize.height())));
        QCOMPARE(sText, VornPrintJobLaunch::heldJobText(QString::fromUtf8(title), oHolder.pid()));
        QVERIFY(sText.contains(KSOutsideText::isolated(QString::fromUtf8(title))));
    }

    // However many jobs another account slipped in, the start's notice
    // names the first few and says how many there are.
    void manyUnclaimableJobs()
    {
        QTemporaryDir oSpool;
        QCOMPARE(::mkdir(QFile::encodeName(oSpool.filePath("working")).constData(), 0700), 0);
        QStringList lExpected;
        for (int nJob = 0; nJob < 7; ++nJob) {
            const QString sJob = QString("job%1").arg(nJob);
            makeJob(oSpool.path(), sJob, sJob.toUtf8());
            QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), sJob), QByteArray()));
            if (nJob < 4)
                lExpected << VornPrintJobLaunch::unreadableLockText(sJob, VornStartup::lockPathOf(oSpool.path(), sJob),
                                                                    VornJobLock::Unreadable::Empty);
        }
        lExpected << VornPrintJobLaunch::moreUnclaimableJobsText(7, oSpool.path());
        const auto [nExit, lShown] = launchReadingNotices(oSpool.path());
        QCOMPARE(nExit, 1);
        QCOMPARE(lShown, QStringList{lExpected.join("\n\n")});
    }

    void racingTakeOver()
    {
        // Many instances find one stale lock: exactly one takes the job over,
        // every time.
        const QByteArray oDead = pidBytes(endedPid());
        for (int nRound = 0; nRound < 20; ++nRound) {
            QTemporaryDir oSpool;
            QVERIFY(QDir(oSpool.path()).mkpath("working"));
            makeJob(oSpool.path(), "job", "Titre");
            QVERIFY(vorntest::writeFile(VornStartup::lockPathOf(oSpool.path(), "job"), oDead));
            QList<QFuture<QString>> oClaims;
            for (int nClaimer = 0; nClaimer < 8; ++nClaimer)
                oClaims << QtConcurrent::run([&oSpool] { return VornStartup::claimPrintJob(oSpool.path()); });
            int nWinners = 0;
            for (QFuture<QString>& oClaim : oClaims)
                nWinners += oClaim.result() == QLatin1String("job") ? 1 : 0;
            QCOMPARE(nWinners, 1);
            QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), "job")), ownLock());
        }
    }

    // Whoever holds a lock on the spool's folders or files cannot keep the
    // program from starting: a lock being taken over by someone else is
    // left to them after a few short tries, and the next job is claimed;
    // a lock on the "working" folder itself no longer matters.
    void heldLocksAreNotWaitedFor_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("claimed");
        QTest::newRow("the working folder") << "working" << "job";
        QTest::newRow("the stale lock") << "working/job.lock" << "next";
    }

    void heldLocksAreNotWaitedFor()
    {
        QFETCH(QString, held);
        QFETCH(QString, claimed);
        QTemporaryDir oSpool;
        QVERIFY(QDir(oSpool.path()).mkpath("working"));
        makeJob(oSpool.path(), "job", "Titre");
        makeJob(oSpool.path(), "next", "Suivant");
        const QByteArray oDead = pidBytes(endedPid());
        const QString sLock = VornStartup::lockPathOf(oSpool.path(), "job");
        QVERIFY(vorntest::writeFile(sLock, oDead));

        const int nHeld = ::open(QFile::encodeName(oSpool.filePath(held)).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(nHeld >= 0);
        QCOMPARE(::flock(nHeld, LOCK_EX), 0);
        QElapsedTimer oClock;
        oClock.start();
        QFuture<QString> oClaim = QtConcurrent::run([&oSpool] { return VornStartup::claimPrintJob(oSpool.path()); });
        const bool bReturned = QTest::qWaitFor([&oClaim] { return oClaim.isFinished(); }, 10000);
        const qint64 nElapsed = oClock.elapsed();
        // Let a claim that waits go, so that the test ends either way.
        ::flock(nHeld, LOCK_UN);
        ::close(nHeld);
        oClaim.waitForFinished();
        QVERIFY2(bReturned, "the claim waited for the lock");
        QVERIFY2(nElapsed < 5000, qPrintable(QString::number(nElapsed)));
        QCOMPARE(oClaim.result(), claimed);
        QCOMPARE(vorntest::readFile(sLock), claimed == "job" ? ownLock() : oDead);
    }

    // The locks' folder and the locks are the user's alone, also when the
    // folder was there already open to all.
    void locksArePrivate_data()
    {
        QTest::addColumn<int>("existing");
        QTest::newRow("folder made by the claim") << -1;
        QTest::newRow("folder open to all") << 0777;
        QTest::newRow("folder readable by all") << 0755;
    }

    void locksArePrivate()
    {
        QFETCH(int, existing);
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QByteArray oWorking = QFile::encodeName(oSpool.filePath("working"));
        if (existing >= 0) {
            QCOMPARE(::mkdir(oWorking.constData(), 0700), 0);
            QCOMPARE(::chmod(oWorking.constData(), mode_t(existing)), 0);
        }
        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
        struct stat oInfo;
        QCOMPARE(::lstat(oWorking.constData(), &oInfo), 0);
        QCOMPARE(int(oInfo.st_mode & 07777), 0700);
        QCOMPARE(::lstat(QFile::encodeName(VornStartup::lockPathOf(oSpool.path(), "job")).constData(), &oInfo), 0);
        QCOMPARE(int(oInfo.st_mode & 07777), 0600);
    }

    // A spool folder of the user's that others may read or enter (an earlier
    // print back end's, or a umask's) shows them the job in clear: the claim
    // narrows it to the user alone, as it does the locks' folder, and keeps
    // the user's own rights.
    void spoolFolderOpenToReadingIsNarrowed_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("acl");
        QTest::newRow("readable by all") << 0755 << QString();
        QTest::newRow("readable by its group") << 0750 << QString();
        QTest::newRow("others may enter") << 0711 << QString();
        // The entries a default list would hand on to the jobs go too.
        QTest::newRow("readable through its access list")
            << 0700 << QString("u:%1:rx,d:u:%1:rx").arg(kOtherUser);
    }

    void spoolFolderOpenToReadingIsNarrowed()
    {
        QFETCH(int, mode);
        QFETCH(QString, acl);
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QByteArray oFolder = QFile::encodeName(oSpool.path());
        QCOMPARE(::chmod(oFolder.constData(), mode_t(mode)), 0);
        if (!acl.isEmpty() && QProcess::execute("setfacl", {"-m", acl, oSpool.path()}) != 0)
            QSKIP("no setfacl here (package acl), or a file system without access lists");

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
        struct stat oInfo;
        QCOMPARE(::lstat(oFolder.constData(), &oInfo), 0);
        QCOMPARE(int(oInfo.st_mode & 07777), 0700);
        // A list no wider than the mode is not stored at all.
        for (const char* sList : {"system.posix_acl_access", "system.posix_acl_default"}) {
            QCOMPARE(::getxattr(oFolder.constData(), sList, nullptr, 0), ssize_t(-1));
            QCOMPARE(errno, ENODATA);
        }
        QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(oSpool.path(), "job")), ownLock());
    }

    // A default access list of the spool folder hands its entries on to the
    // jobs that the print back end writes there. The claim takes away what
    // it gives to someone else than the user (another account's or group's
    // entry, any right of the owning group or of the others), and keeps an
    // entry that names the user alone, which a back end writing as root may
    // rely on. Read back with getfacl.
    void spoolFolderDefaultListKeepsTheUsersEntries_data()
    {
        const QString sUser = QString::number(::geteuid());
        const QString sOther = QString::number(kOtherUser);
        const struct passwd* pOther = ::getpwuid(kOtherUser);
        const QString sOthersGroup = QString::number(pOther ? pOther->pw_gid : gid_t(kOtherUser));
        const QStringList lUsersOnly{"default:user::rwx", "default:user:" + sUser + ":rwx", "default:group::---",
                                     "default:mask::rwx", "default:other::---"};
        QTest::addColumn<QString>("acl");
        QTest::addColumn<QStringList>("defaults");
        QTest::newRow("naming the user alone") << "d:u:" + sUser + ":rwx" << lUsersOnly;
        QTest::newRow("naming the user and another account")
            << "d:u:" + sUser + ":rwx,d:u:" + sOther + ":rwx" << lUsersOnly;
        QTest::newRow("naming the user and another account's group")
            << "d:u:" + sUser + ":rwx,d:g:" + sOthersGroup + ":rx" << lUsersOnly;
        QTest::newRow("naming the user, with rights for the owning group and the others")
            << "d:u:" + sUser + ":rwx,d:g::rx,d:o::rx" << lUsersOnly;
        QTest::newRow("naming another account alone") << "d:u:" + sOther + ":rx" << QStringList();
    }

    void spoolFolderDefaultListKeepsTheUsersEntries()
    {
        QFETCH(QString, acl);
        QFETCH(QStringList, defaults);
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        QCOMPARE(::chmod(QFile::encodeName(oSpool.path()).constData(), 0700), 0);
        if (QProcess::execute("setfacl", {"-m", acl, oSpool.path()}) != 0)
            QSKIP("no setfacl here (package acl), or a file system without access lists");

        QCOMPARE(VornStartup::claimPrintJob(oSpool.path()), QString("job"));
        QProcess oTool;
        oTool.start("getfacl", {"--omit-header", "--numeric", "--no-effective", "--absolute-names", oSpool.path()});
        QVERIFY(oTool.waitForFinished(20000));
        const QStringList lList = QString::fromUtf8(oTool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lList.filter(QRegularExpression("^default:")), defaults);
        QCOMPARE(lList.filter(QRegularExpression("^[^d]")), (QStringList{"user::rwx", "group::---", "other::---"}));
    }

    // A start with nothing to print still removes what a conversion killed by
    // SIGKILL left behind: the plain PDF, Ghostscript's files, the folder.
    void startRemovesWhatAKilledConversionLeft()
    {
        const QString sLeft = VornPrinterConverter::cacheFolder() + "/killed";
        QVERIFY(QDir().mkpath(sLeft));
        for (const char* sFile : {"/.inuse", "/content_tmp_unc.pdf", "/gs_a1b2c3"})
            QVERIFY(vorntest::writeFile(sLeft + sFile, "%PDF-1.7"));
        QTemporaryDir oSpool;
        QCOMPARE(VornPrintJobLaunch::run(oSpool.path()), 0);
        QVERIFY(!QFileInfo::exists(sLeft));
    }

    void unusableWorkingFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("a file") << "file" << VornSafeFolder::Fault::NotFolder;
        QTest::newRow("a dangling link") << "dangling" << VornSafeFolder::Fault::Link;
        QTest::newRow("a folder without write access") << "readonly" << VornSafeFolder::Fault::NotWritable;
    }

    // The user is told which folder is at fault; the job stays as it was.
    void unusableWorkingFolder()
    {
        QFETCH(QString, kind);
        QFETCH(VornSafeFolder::Fault, fault);
        if (kind == "readonly" && ::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        const QString sWorking = oSpool.filePath("working");
        if (kind == "file")
            QVERIFY(vorntest::writeFile(sWorking, "x"));
        else if (kind == "dangling")
            QVERIFY(QFile::link(oSpool.filePath("nowhere"), sWorking));
        else
            QVERIFY(QDir().mkdir(sWorking) && QFile::setPermissions(sWorking, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList oBefore = filesOf(oSpool.path());

        const auto [nExit, oShown] = launchReadingNotices(oSpool.path());
        QFile::setPermissions(sWorking, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(nExit, 1);
        QVERIFY2(oShown.join("\n").contains(sWorking), qPrintable(sWorking + " / " + oShown.join("\n")));
        QVERIFY(oShown.contains(VornPrintJobLaunch::unusableFolderText(sWorking, fault)));
        QCOMPARE(filesOf(oSpool.path()), oBefore);
    }

    // Where the spool root lets every user make a folder (mode 1777, as a
    // print back end may set it up), another user can make the sender's spool
    // folder before the sender has one, or change it. Nothing of such a folder
    // is claimed, read, converted, sent or removed: the notice names the
    // folder and why, and the program ends with 1.
    void foreignSpoolFolders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atWorking");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("a .ps linked to the sender's private file")
            << "psLink" << false << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("another user's own document") << "theirs" << false << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("a link to one of the sender's folders")
            << "folderLink" << false << VornSafeFolder::Fault::Link;
        QTest::newRow("the sender's folder open to others") << "open" << false << VornSafeFolder::Fault::OpenToOthers;
        QTest::newRow("another user's working folder") << "working" << true << VornSafeFolder::Fault::OtherOwner;
    }

    void foreignSpoolFolders()
    {
        QFETCH(QString, kind);
        QFETCH(bool, atWorking);
        QFETCH(VornSafeFolder::Fault, fault);
        if (::geteuid() != 0)
            QSKIP("another user's files are made by a child process of the superuser");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        QTemporaryDir oRoot;
        QTemporaryDir oMine;
        QCOMPARE(::chmod(QFile::encodeName(oRoot.path()).constData(), 01777), 0);
        const QString sSpool = VornStartup::spoolFolder(oRoot.path(), VornStartup::currentUserName());
        const QByteArray oSpool = QFile::encodeName(sSpool);
        // The sender's private file, and a job of the sender's kept elsewhere.
        const QString sPrivate = oMine.filePath("private.ps");
        QVERIFY(vorntest::writeFile(sPrivate, "%!PS\n(secret) show showpage\n"));
        QVERIFY(QFile::setPermissions(sPrivate, QFile::ReadOwner | QFile::WriteOwner));
        makeJob(oMine.path(), "notes", "Notes");
        QVERIFY(vorntest::writeFile(oMine.filePath("notes.ps.tmp"), "%!PS\n"));

        QList<OtherUserStep> lSteps;
        if (kind == "psLink") {
            lSteps << OtherUserStep{OtherUserStep::Folder, oSpool, {}, 0755}
                   << OtherUserStep{OtherUserStep::File, oSpool + "/job.info", infoBytes("Rapport"), 0644}
                   << OtherUserStep{OtherUserStep::Link, oSpool + "/job.ps", QFile::encodeName(sPrivate)};
        } else if (kind == "theirs") {
            lSteps << OtherUserStep{OtherUserStep::Folder, oSpool, {}, 0755}
                   << OtherUserStep{OtherUserStep::File, oSpool + "/doc.info", infoBytes("Leur facture"), 0644}
                   << OtherUserStep{OtherUserStep::File, oSpool + "/doc.ps", "%!PS\n", 0644};
        } else if (kind == "folderLink") {
            lSteps << OtherUserStep{OtherUserStep::Link, oSpool, QFile::encodeName(oMine.path())};
        } else if (kind == "open") {
            QCOMPARE(::mkdir(oSpool.constData(), 0700), 0);
            QCOMPARE(::chmod(oSpool.constData(), 0777), 0);
            lSteps << OtherUserStep{OtherUserStep::File, oSpool + "/job.info", infoBytes("Rapport"), 0644}
                   << OtherUserStep{OtherUserStep::File, oSpool + "/job.ps", "%!PS\n", 0644};
        } else {
            // Open for a while, long enough for the other user.
            QCOMPARE(::mkdir(oSpool.constData(), 0700), 0);
            makeJob(sSpool, "job", "Titre");
            QCOMPARE(::chmod(oSpool.constData(), 0777), 0);
            lSteps << OtherUserStep{OtherUserStep::Folder, oSpool + "/working", {}, 0777};
        }
        QVERIFY(asOtherUser(lSteps));
        if (kind == "working")
            QCOMPARE(::chmod(oSpool.constData(), 0755), 0);

        // A Ghostscript that tells whether it ever ran.
        QTemporaryDir oBin;
        const QString sRan = oBin.filePath("ran");
        const QString sGhostscript = oBin.filePath("gs");
        QVERIFY(vorntest::writeFile(sGhostscript, "#!/bin/sh\n: > '" + sRan.toUtf8() + "'\nexit 1\n"));
        QVERIFY(QFile::setPermissions(sGhostscript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString sRealGhostscript = VornPrinterConverter::g_sGhostscript;
        VornPrinterConverter::g_sGhostscript = sGhostscript;
        auto fRealGhostscript =
            qScopeGuard([&sRealGhostscript] { VornPrinterConverter::g_sGhostscript = sRealGhostscript; });
        const QStringList lRoot = snapshot(oRoot.path());
        const QStringList lMine = snapshot(oMine.path());
        const QString sFolder = atWorking ? sSpool + "/working" : sSpool;

        // The claim alone, then the program's start.
        QString sUnusable;
        VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
        QCOMPARE(VornStartup::claimPrintJob(sSpool, &sUnusable, &eFault), QString());
        QCOMPARE(sUnusable, sFolder);
        QCOMPARE(eFault, fault);
        QCOMPARE(snapshot(oRoot.path()), lRoot);
        QCOMPARE(snapshot(oMine.path()), lMine);

        const auto [nExit, lShown] = launchReadingNotices(sSpool);
        QCOMPARE(nExit, 1);
        const QString sNotice = VornPrintJobLaunch::unusableFolderText(sFolder, fault);
        QVERIFY2(lShown.contains(sNotice), qPrintable(lShown.join("\n")));
        QVERIFY(sNotice.contains(VornStorageNotices::reasonText(fault)));
        QCOMPARE(snapshot(oRoot.path()), lRoot);
        QCOMPARE(snapshot(oMine.path()), lMine);
        QVERIFY(!QFile::exists(sRan));
    }

    // A link or another user's folder in a spool root where every user makes
    // folders is the owner's or an administrator's to remove: the notice says
    // so, in each language, where a folder the user can mend is to be checked.
    void unusableFolderNoticeSaysWhoMendsIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::addColumn<QString>("advice");
        const QString sFrench = QString::fromUtf8("Un administrateur doit le supprimer : demandez-le à votre support.");
        QTest::newRow("a link") << "fr" << VornSafeFolder::Fault::Link << sFrench;
        QTest::newRow("another user's") << "fr" << VornSafeFolder::Fault::OtherOwner << sFrench;
        QTest::newRow("not a folder") << "fr" << VornSafeFolder::Fault::NotFolder << sFrench;
        QTest::newRow("another user's, in English")
            << "en" << VornSafeFolder::Fault::OtherOwner << "An administrator must remove it: ask your support.";
        QTest::newRow("a link, in Spanish")
            << "es" << VornSafeFolder::Fault::Link
            << QString::fromUtf8("Un administrador debe eliminarla: pídaselo a su soporte.");
        QTest::newRow("the user's, open to others")
            << "fr" << VornSafeFolder::Fault::OpenToOthers
            << QString::fromUtf8("Vérifiez ce dossier ou contactez votre support.");
    }

    void unusableFolderNoticeSaysWhoMendsIt()
    {
        QFETCH(QString, language);
        QFETCH(VornSafeFolder::Fault, fault);
        QFETCH(QString, advice);
        QObject oTranslations;
        VornTranslations::install(language, QFileInfo(QStringLiteral(VORN_PROGRAM)).absolutePath(), &oTranslations);
        const QStringList lLines = VornPrintJobLaunch::unusableFolderText("/var/spool/vorn/alice", fault).split('\n');
        QCOMPARE(lLines.size(), 2);
        QVERIFY2(lLines.first().contains("/var/spool/vorn/alice")
                     && lLines.first().contains(VornStorageNotices::reasonText(fault)),
                 qPrintable(lLines.first()));
        QCOMPARE(lLines.last(), advice);
    }

    // The job's files are removed from the spool folder when the job closes;
    // where the user cannot do that (a folder of root's, as a print back end
    // running as root may make it, or a read-only one), the next start would
    // claim the same job and send it again. Such a folder is refused as a
    // whole, before anything is claimed. Run by another user than root, who
    // writes anywhere.
    void spoolFolderTheUserCannotEmpty_data()
    {
        QTest::addColumn<bool>("rootsFolder");
        QTest::addColumn<VornSafeFolder::Fault>("fault");
        QTest::newRow("root's, open to all for reading") << true << VornSafeFolder::Fault::OtherOwner;
        QTest::newRow("the user's, read-only") << false << VornSafeFolder::Fault::NotWritable;
    }

    void spoolFolderTheUserCannotEmpty()
    {
        QFETCH(bool, rootsFolder);
        QFETCH(VornSafeFolder::Fault, fault);
        if (::geteuid() != 0)
            QSKIP("the other user's process is a child of the superuser's");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        SpoolOfRoots oSpooled;
        QVERIFY(oSpooled.ready());
        const QString sSpool = oSpooled.spool();
        const QByteArray oSpool = QFile::encodeName(sSpool);
        QCOMPARE(::mkdir((oSpool + "/working").constData(), 0700), 0);
        QCOMPARE(::chown((oSpool + "/working").constData(), kOtherUser, kOtherUser), 0);
        if (!rootsFolder) {
            QVERIFY(oSpooled.giveToOtherUser());
            QCOMPARE(::chmod(oSpool.constData(), 0555), 0);
        }
        const QStringList lBefore = snapshot(oSpooled.root.path());

        QCOMPARE(childOfOtherUser(QString("refused:%1").arg(int(fault)), sSpool, oSpooled.home.path()), 0);
        // Nothing claimed, read into a lock, converted or removed.
        QCOMPARE(snapshot(oSpooled.root.path()), lBefore);
    }

    // A job file that another account slipped into the user's spool folder
    // (while a default access list of the spool root let it in, before the
    // folder was narrowed) is not the user's: its job is never claimed, read
    // or sent, and the start names the file; the files of root (the print
    // back end may write as root) and of the user are taken. The superuser
    // is the user here; jobOwnersOfAnotherUser runs as another user.
    void jobFilesOfAnotherAccount_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::newRow("its .info") << "info";
        QTest::newRow("its .ps") << "ps";
        QTest::newRow("neither") << "";
    }

    void jobFilesOfAnotherAccount()
    {
        QFETCH(QString, theirs);
        if (::geteuid() != 0)
            QSKIP("another user's files are made by a child process of the superuser");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        QTemporaryDir oRoot;
        QCOMPARE(::chmod(QFile::encodeName(oRoot.path()).constData(), 0755), 0);
        const QString sSpool = oRoot.filePath("spool");
        const QByteArray oSpool = QFile::encodeName(sSpool);
        QCOMPARE(::mkdir(oSpool.constData(), 0700), 0);
        // Open to the other account for a while, then narrowed.
        QCOMPARE(::chmod(oSpool.constData(), 0777), 0);
        QList<OtherUserStep> lSteps;
        if (theirs == "info")
            lSteps << OtherUserStep{OtherUserStep::File, oSpool + "/job.info", infoBytes("Leur document"), 0644};
        else
            QVERIFY(vorntest::writeFile(sSpool + "/job.info", infoBytes("Rapport")));
        if (theirs == "ps")
            lSteps << OtherUserStep{OtherUserStep::File, oSpool + "/job.ps", "%!PS\n", 0644};
        else
            QVERIFY(vorntest::writeFile(sSpool + "/job.ps", "%!PS\n"));
        QVERIFY(asOtherUser(lSteps));
        QCOMPARE(::chmod(oSpool.constData(), 0700), 0);
        if (theirs.isEmpty()) {
            QCOMPARE(VornStartup::claimPrintJob(sSpool), QString("job"));
            return;
        }
        const QStringList lBefore = snapshot(sSpool);
        QCOMPARE(VornStartup::claimPrintJob(sSpool), QString());
        QCOMPARE(filesOf(sSpool + "/working"), QStringList());

        const auto [nExit, lShown] = launchReadingNotices(sSpool);
        QCOMPARE(nExit, 1);
        QCOMPARE(lShown, QStringList{VornPrintJobLaunch::otherAccountsFileText(sSpool + "/job." + theirs,
                                                                               VornSafeFolder::accountName(kOtherUser))});
        QCOMPARE(filesOf(sSpool + "/working"), QStringList());
        QStringList lAfter = snapshot(sSpool);
        lAfter.removeAll(lAfter.filter(QRegularExpression("/working ")).value(0));
        QCOMPARE(lAfter, lBefore);
    }

    // The same rule for a user other than root: root's job and the user's
    // are claimed, a third account's is not, and is listed with its owner.
    void jobOwnersOfAnotherUser()
    {
        if (::geteuid() != 0)
            QSKIP("the other user's process is a child of the superuser's");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        SpoolOfRoots oSpooled;
        QVERIFY(oSpooled.ready());
        const QString sSpool = oSpooled.spool();
        const QByteArray oSpool = QFile::encodeName(sSpool);
        QVERIFY(QFile::rename(sSpool + "/job.info", sSpool + "/a-root.info"));
        QVERIFY(QFile::rename(sSpool + "/job.ps", sSpool + "/a-root.ps"));
        makeJob(sSpool, "b-user", "Le mien");
        makeJob(sSpool, "c-third", "Le leur");
        for (const char* sFile : {"/b-user.info", "/b-user.ps"})
            QCOMPARE(::chown((oSpool + sFile).constData(), kOtherUser, kOtherUser), 0);
        for (const char* sFile : {"/c-third.info", "/c-third.ps"})
            QCOMPARE(::chown((oSpool + sFile).constData(), kOtherUser - 1, kOtherUser - 1), 0);
        QCOMPARE(::chown(oSpool.constData(), kOtherUser, kOtherUser), 0);
        QCOMPARE(::chmod(oSpool.constData(), 0700), 0);

        QCOMPARE(childOfOtherUser("owners", sSpool, oSpooled.home.path()), 0);
        QCOMPARE(filesOf(sSpool + "/working"), (QStringList{"a-root.lock", "b-user.lock"}));
    }

    // In a sandbox that maps the user alone (Flatpak-style, bwrap
    // --unshare-user, unshare -U as a user), the files that the print back
    // end wrote as root show as the overflow id: they are root's there, as
    // the folders above are taken to be, and their job is claimed with the
    // user's own. Outside a sandbox that id is an account like another
    // (jobOwnersOfAnotherUser refuses a third account's job).
    void jobOwnersInASandbox()
    {
        if (::geteuid() != 0)
            QSKIP("only the superuser gives files to an id of no account");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        QTemporaryDir oRoot;
        QTemporaryDir oHome;
        QCOMPARE(::chmod(QFile::encodeName(oRoot.path()).constData(), 0755), 0);
        QCOMPARE(::chown(QFile::encodeName(oHome.path()).constData(), kSandboxUser, kSandboxUser), 0);
        const QString sSpool = oRoot.filePath("spool");
        const QByteArray oSpool = QFile::encodeName(sSpool);
        QCOMPARE(::mkdir(oSpool.constData(), 0700), 0);
        QCOMPARE(::chown(oSpool.constData(), kSandboxUser, kSandboxUser), 0);
        makeJob(sSpool, "a-root", "Le sien");
        makeJob(sSpool, "b-user", "Le mien");
        for (const char* sFile : {"/a-root.info", "/a-root.ps"})
            QCOMPARE(::chmod((oSpool + sFile).constData(), 0644), 0);
        for (const char* sFile : {"/b-user.info", "/b-user.ps"})
            QCOMPARE(::chown((oSpool + sFile).constData(), kSandboxUser, kSandboxUser), 0);

        const int nCode = childOfOtherUser("sandbox:owners", sSpool, oHome.path());
        if (nCode == 123)
            QSKIP("no user namespace here");
        QCOMPARE(nCode, 0);
        QCOMPARE(filesOf(sSpool + "/working"), (QStringList{"a-root.lock", "b-user.lock"}));
    }

    // A job whose description could not be removed when it closed stays
    // held: no later start claims it and sends it again, and its files stay;
    // the user is told which files are left, once.
    void jobThatCouldNotBeRemovedIsNotClaimedAgain()
    {
        if (::geteuid() != 0)
            QSKIP("the other user's process is a child of the superuser's");
        if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
            QSKIP(qPrintable(sClosed));
        SpoolOfRoots oSpooled;
        QVERIFY(oSpooled.ready());
        const QString sSpool = oSpooled.spool();
        const QByteArray oSpool = QFile::encodeName(sSpool);
        QVERIFY(oSpooled.giveToOtherUser());

        QCOMPARE(childOfOtherUser("notRemoved", sSpool, oSpooled.home.path()), 0);
        QCOMPARE(filesOf(sSpool), (QStringList{"job.info", "job.ps"}));
        QCOMPARE(filesOf(sSpool + "/working"), QStringList{"job.lock"});
        QCOMPARE(vorntest::readFile(VornStartup::lockPathOf(sSpool, "job")), QByteArray("closed\n"));
    }

    // Closing a job removes its files through the spool folder's descriptor
    // only: nothing through a spool folder that is a link to one of the
    // user's folders, and not a ".info" that is no longer the one read.
    void closeRemovesOnlyTheJobsOwnFiles_data()
    {
        QTest::addColumn<bool>("linkedFolder");
        QTest::newRow("spool folder linked to another folder") << true;
        QTest::newRow(".info replaced after it was read") << false;
    }

    void closeRemovesOnlyTheJobsOwnFiles()
    {
        QFETCH(bool, linkedFolder);
        QTemporaryDir oRoot;
        QTemporaryDir oMine;
        makeJob(oMine.path(), "notes", "Notes");
        QVERIFY(vorntest::writeFile(oMine.filePath("notes.ps.tmp"), "%!PS\n"));
        QString sSpool = oMine.path();
        if (linkedFolder) {
            sSpool = oRoot.filePath("spool");
            QVERIFY(QFile::link(oMine.path(), sSpool));
        } else {
            QCOMPARE(VornStartup::claimPrintJob(sSpool), QString("notes"));
        }
        const QStringList lMine = snapshot(oMine.path());
        {
            VornPrinterController oController(sSpool, "notes");
            QCOMPARE(oController.m_sJobTitle, linkedFolder ? QString() : QString("Notes"));
            if (!linkedFolder) {
                // The print back end writes the description again, under the
                // same name.
                QVERIFY(vorntest::writeFile(oMine.filePath("next.tmp"), infoBytes("Suivant")));
                QCOMPARE(::rename(QFile::encodeName(oMine.filePath("next.tmp")).constData(),
                                  QFile::encodeName(oMine.filePath("notes.info")).constData()),
                         0);
            }
            QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        if (linkedFolder) {
            QCOMPARE(snapshot(oMine.path()), lMine);
        } else {
            QCOMPARE(filesOf(oMine.path()), QStringList{"notes.info"});
            QCOMPARE(VornPrintJobInfo::readTitle(oMine.filePath("notes.info")), QString("Suivant"));
            QCOMPARE(filesOf(oMine.filePath("working")), QStringList());
        }
    }

    // Whether the process a_nPid has a handler of its own for SIGTERM (its
    // caught signals, as /proc tells them).
    static bool catchesTermination(qint64 a_nPid)
    {
        const QByteArray oStatus = vorntest::readFile(QStringLiteral("/proc/%1/status").arg(a_nPid));
        const QRegularExpression oCaught(QStringLiteral("^SigCgt:\\s*([0-9a-fA-F]+)$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch oMatch = oCaught.match(QString::fromLatin1(oStatus));
        return oMatch.hasMatch() && (oMatch.captured(1).toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    }

    // SIGTERM gives the job back: the lock goes, the job's files stay, and the
    // next instance can claim it.
    void terminationGivesTheJobBack()
    {
        QTemporaryDir oRoot;
        const QString sSpool = VornStartup::spoolFolder(oRoot.path(), VornStartup::currentUserName());
        QVERIFY(QDir().mkpath(sSpool));
        // The user's alone, whatever the umask.
        QCOMPARE(::chmod(QFile::encodeName(sSpool).constData(), 0700), 0);
        makeJob(sSpool, "job", "Titre");
        const QString sLock = VornStartup::lockPathOf(sSpool, "job");

        QProcess oProgram;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        oEnvironment.insert("VORN_SPOOL_ROOT", oRoot.path());
        oEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
        oProgram.setProcessEnvironment(oEnvironment);
        oProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
        QVERIFY(oProgram.waitForStarted());
        // The program holds the job (it then waits for the print back end).
        QTRY_COMPARE_WITH_TIMEOUT(vorntest::readFile(sLock), lockBytes(oProgram.processId()), 15000);
        // The lock takes its name whole at the claim, a moment before the
        // program takes SIGTERM over: a signal in between ends it as a crash
        // would, leaving a lock that the next start takes over, which is
        // not what this test looks at.
        QTRY_VERIFY_WITH_TIMEOUT(catchesTermination(oProgram.processId()), 15000);

        oProgram.terminate();
        QVERIFY(oProgram.waitForFinished(15000));
        QVERIFY(!QFile::exists(sLock));
        QCOMPARE(filesOf(sSpool), (QStringList{"job.info", "job.ps"}));
        QCOMPARE(VornStartup::claimPrintJob(sSpool), QString("job"));
    }

    // A job with its description and no PostScript has nothing to send: the
    // user is told at the start, before any sign-in, and the job goes.
    void jobWithoutItsPostScript()
    {
        QTemporaryDir oSpool;
        makeJob(oSpool.path(), "job", "Titre");
        QVERIFY(QFile::remove(oSpool.filePath("job.ps")));
        // Without the check the program would wait for the sign-in.
        QTimer oStop;
        oStop.setSingleShot(true);
        connect(&oStop, &QTimer::timeout, qApp, &QCoreApplication::quit);
        oStop.start(20000);
        const auto [nExit, lShown] = launchReadingNotices(oSpool.path());
        oStop.stop();
        QCOMPARE(lShown, QStringList{VornPrintJobLaunch::missingDocumentText("Titre", oSpool.filePath("job.ps"))});
        QCOMPARE(nExit, 1);
        QCOMPARE(filesOf(oSpool.path()), QStringList());
        QCOMPARE(filesOf(oSpool.filePath("working")), QStringList());
    }
};

// --- Scenarios run by the other user, in a process of their own -------------

namespace {

// Exit codes: 0 when the scenario went as it should, else the step that did not.
int refusedFolder(VornSafeFolder::Fault a_eFault, const QString& a_sSpool)
{
    QString sUnusable;
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    const QString sClaimed = VornStartup::claimPrintJob(a_sSpool, &sUnusable, &eFault);
    if (!sClaimed.isEmpty()) {
        qWarning("claimed %s", qPrintable(sClaimed));
        return 2;
    }
    if (sUnusable != a_sSpool || eFault != a_eFault) {
        qWarning("refused %s (%d)", qPrintable(sUnusable), int(eFault));
        return 3;
    }
    const auto [nExit, lShown] = launchReadingNotices(a_sSpool);
    if (nExit != 1)
        return 4;
    if (!lShown.contains(VornPrintJobLaunch::unusableFolderText(a_sSpool, a_eFault))) {
        qWarning("shown: %s", qPrintable(lShown.join('\n')));
        return 5;
    }
    return 0;
}

int jobNotRemoved(const QString& a_sSpool)
{
    const QByteArray oSpool = QFile::encodeName(a_sSpool);
    if (VornStartup::claimPrintJob(a_sSpool) != QLatin1String("job"))
        return 2;
    {
        VornPrinterController oController(a_sSpool, "job");
        if (oController.m_sJobTitle != QLatin1String("Rapport"))
            return 3;
        // The folder cannot be written into while the job closes.
        if (::chmod(oSpool.constData(), 0555) != 0)
            return 4;
        // Closed twice: the files left are named once.
        NoticeReader oUser;
        for (int nClose = 0; nClose < 2; ++nClose) {
            QTimer::singleShot(0, &oController, [&oController] { oController.closeVornPrinter(true); });
            if (QCoreApplication::exec() != 0)
                return 5;
        }
        const QStringList lLeft{a_sSpool + "/job.info", a_sSpool + "/job.ps"};
        if (oUser.m_lShown != QStringList{VornPrinterController::filesLeftText(lLeft)}) {
            qWarning("shown: %s", qPrintable(oUser.m_lShown.join('\n')));
            return 8;
        }
    }
    if (::chmod(oSpool.constData(), 0755) != 0)
        return 6;
    QString sUnusable;
    const QString sClaimed = VornStartup::claimPrintJob(a_sSpool, &sUnusable);
    if (!sClaimed.isEmpty() || !sUnusable.isEmpty()) {
        qWarning("claimed again: '%s', refused: '%s'", qPrintable(sClaimed), qPrintable(sUnusable));
        return 7;
    }
    return 0;
}

// Root's job and the user's are claimed. With a_bThirdAccount, a third
// account's is not, and is listed with its owner; without, nothing is named
// as another account's (in a sandbox that maps the user alone).
int jobOwners(const QString& a_sSpool, bool a_bThirdAccount)
{
    VornSpoolFolder oSpool(a_sSpool);
    const QStringList lClaims{VornStartup::claimPrintJob(oSpool), VornStartup::claimPrintJob(oSpool),
                              VornStartup::claimPrintJob(oSpool)};
    if (lClaims != QStringList{"a-root", "b-user", QString()}) {
        qWarning("claimed: %s", qPrintable(lClaims.join(',')));
        return 2;
    }
    const QList<VornStartup::UnclaimableJob> lRefused = VornStartup::unclaimablePrintJobs(oSpool);
    if (!a_bThirdAccount) {
        if (!lRefused.isEmpty()) {
            qWarning("refused: %s of %lld", qPrintable(lRefused.first().file), lRefused.first().owner);
            return 3;
        }
        return 0;
    }
    if (lRefused.size() != 1 || lRefused.first().info != QLatin1String("c-third.info")
        || lRefused.first().file != QLatin1String("c-third.info") || lRefused.first().owner != qint64(kOtherUser - 1)) {
        qWarning("refused: %d", int(lRefused.size()));
        return 3;
    }
    return 0;
}

int childScenario(const QString& a_sName, const QString& a_sArgument)
{
    if (a_sName == QLatin1String("sandbox:owners"))
        return jobOwners(a_sArgument, false);
    if (a_sName.startsWith(QLatin1String("refused:")))
        return refusedFolder(VornSafeFolder::Fault(a_sName.section(':', 1).toInt()), a_sArgument);
    if (a_sName == QLatin1String("notRemoved"))
        return jobNotRemoved(a_sArgument);
    if (a_sName == QLatin1String("owners"))
        return jobOwners(a_sArgument, true);
    return 99;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--claim-under-filter") == 0)
        return claimUnderFilter(argv[2], argv[3]);
    startLauncher(argc, argv);
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    TestJobSpool oTest;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_jobspool.moc"
