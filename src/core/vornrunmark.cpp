#include "vornrunmark.h"

#include "vornmachineid.h"
#include "vornsafefolder.h"

#include <QList>
#include <QSysInfo>

#include <cryptopp/sha.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace kestrane {

namespace {

const QByteArray kWord = QByteArrayLiteral("run");
const QByteArray kNone = QByteArrayLiteral("-");
constexpr int kDigits = 32;

bool isHex(const QByteArray& a_oText)
{
    if (a_oText.size() != kDigits)
        return false;
    for (const char cChar : a_oText)
        if (!((cChar >= '0' && cChar <= '9') || (cChar >= 'a' && cChar <= 'f')))
            return false;
    return true;
}

bool isDecimal(const QByteArray& a_oText)
{
    if (a_oText.isEmpty() || a_oText.size() > 19)
        return false;
    for (const char cChar : a_oText)
        if (cChar < '0' || cChar > '9')
            return false;
    return true;
}

// The kernel's identifier of the boot it runs in, without its dashes.
QByteArray bootOfThisComputer()
{
    QByteArray oBoot = VornSafeFolder::readSmallFile(AT_FDCWD, "/proc/sys/kernel/random/boot_id").trimmed().toLower();
    oBoot.replace('-', QByteArray());
    return isHex(oBoot) ? oBoot : QByteArray();
}

// A digest of the machine's identifier and host name: it tells two computers
// apart without showing either.
QByteArray computerOf(const QByteArray& a_oMachine, const QString& a_sHost)
{
    if (a_oMachine.isEmpty() && a_sHost.isEmpty())
        return QByteArray();
    const QByteArray oText = "vorn run computer\n" + a_oMachine + '\n' + a_sHost.toUtf8();
    CryptoPP::SHA256 oHash;
    oHash.Update(reinterpret_cast<const CryptoPP::byte*>(oText.constData()), size_t(oText.size()));
    QByteArray oDigest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    oHash.Final(reinterpret_cast<CryptoPP::byte*>(oDigest.data()));
    return oDigest.left(kDigits / 2).toHex();
}

// The number of this process's PID namespace ("pid:[4026531836]").
QByteArray namespaceOfThisProcess()
{
    char aLink[64];
    const ssize_t nLength = ::readlink("/proc/self/ns/pid", aLink, sizeof aLink - 1);
    if (nLength <= 0)
        return QByteArray();
    const QByteArray oLink(aLink, int(nLength));
    const int nOpen = oLink.indexOf('[');
    const QByteArray oNumber = nOpen >= 0 && oLink.endsWith(']') ? oLink.mid(nOpen + 1, oLink.size() - nOpen - 2)
                                                                 : QByteArray();
    return isDecimal(oNumber) ? oNumber : QByteArray();
}

// When the process whose /proc folder is open at a_nProcess started, in clock
// ticks after the machine did (field 22 of "stat"; the name before it, in
// parentheses, may hold anything); -1 when that cannot be read.
qint64 startOf(int a_nProcess)
{
    const QByteArray oStat = VornSafeFolder::readSmallFile(a_nProcess, "stat");
    const int nNameEnd = oStat.lastIndexOf(')');
    if (nNameEnd < 0)
        return -1;
    // From field 3 (the state) on.
    const QList<QByteArray> lFields = oStat.mid(nNameEnd + 1).simplified().split(' ');
    bool bNumber = false;
    const qint64 nStarted = lFields.size() > 19 ? lFields.at(19).toLongLong(&bNumber) : -1;
    return bNumber ? nStarted : -1;
}

// Whether the process runs with the real and effective ids of this user, as
// every run of the program does; false when its status names another
// account, true when it cannot be read.
bool runsAsTheUser(int a_nProcess)
{
    const QByteArray oStatus = VornSafeFolder::readSmallFile(a_nProcess, "status");
    for (const QByteArray& oLine : oStatus.split('\n')) {
        if (!oLine.startsWith("Uid:"))
            continue;
        const QList<QByteArray> lIds = oLine.mid(4).simplified().split(' ');
        const QByteArray oUser = QByteArray::number(::geteuid());
        return lIds.size() >= 2 && lIds.at(0) == oUser && lIds.at(1) == oUser;
    }
    return true;
}

QByteArray fieldOf(const QByteArray& a_oValue)
{
    return a_oValue.isEmpty() ? kNone : a_oValue;
}

QByteArray valueOf(const QByteArray& a_oField)
{
    return a_oField == kNone ? QByteArray() : a_oField;
}

} // namespace

qint64 VornRunMark::ownStart()
{
    // Read once for each process: a child made by fork() has a start of its
    // own. Two threads that read it at once read the same.
    static std::atomic<qint64> s_nProcess{0};
    static std::atomic<qint64> s_nStarted{-1};
    const qint64 nProcess = qint64(::getpid());
    if (s_nProcess.load() != nProcess) {
        const int nSelf = ::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        s_nStarted.store(nSelf >= 0 ? startOf(nSelf) : -1);
        if (nSelf >= 0)
            ::close(nSelf);
        s_nProcess.store(nProcess);
    }
    return s_nStarted.load();
}

VornRunMark VornRunMark::own()
{
    return ofProcess(qint64(::getpid()), ownStart());
}

VornRunMark VornRunMark::ofProcess(qint64 a_nPid, qint64 a_nStarted)
{
    // What names the computer is read once for the whole run.
    static const struct Computer
    {
        QByteArray boot = bootOfThisComputer();
        QString host = QSysInfo::machineHostName();
        QByteArray computer = computerOf(VornMachineId::platformText(), host);
        QByteArray space = namespaceOfThisProcess();
    } s_oComputer;
    VornRunMark oMark;
    oMark.m_nPid = a_nPid;
    oMark.m_nStarted = a_nStarted;
    oMark.m_oBoot = s_oComputer.boot;
    oMark.m_oComputer = s_oComputer.computer;
    oMark.m_oNamespace = s_oComputer.space;
    oMark.m_sHost = s_oComputer.host;
    return oMark;
}

QByteArray VornRunMark::toText() const
{
    const QByteArray oHost = m_sHost.toUtf8().toPercentEncoding(QByteArray(), "-");
    return kWord + ' ' + QByteArray::number(m_nPid) + ' '
           + (m_nStarted >= 0 ? QByteArray::number(m_nStarted) : kNone) + ' ' + fieldOf(m_oBoot) + ' '
           + fieldOf(m_oComputer) + ' ' + fieldOf(m_oNamespace) + ' ' + fieldOf(oHost) + '\n';
}

bool VornRunMark::fromText(const QByteArray& a_oText, VornRunMark& a_rMark)
{
    QByteArray oLine = a_oText;
    if (oLine.endsWith('\n'))
        oLine.chop(1);
    if (oLine.size() > 1024 || oLine.contains('\n'))
        return false;
    const QList<QByteArray> lFields = oLine.split(' ');
    if (lFields.size() != 7 || lFields.at(0) != kWord || !isDecimal(lFields.at(1)))
        return false;
    VornRunMark oMark;
    oMark.m_nPid = lFields.at(1).toLongLong();
    if (oMark.m_nPid <= 0 || oMark.m_nPid > std::numeric_limits<pid_t>::max())
        return false;
    if (lFields.at(2) != kNone) {
        if (!isDecimal(lFields.at(2)))
            return false;
        oMark.m_nStarted = lFields.at(2).toLongLong();
    }
    oMark.m_oBoot = valueOf(lFields.at(3));
    oMark.m_oComputer = valueOf(lFields.at(4));
    oMark.m_oNamespace = valueOf(lFields.at(5));
    if ((!oMark.m_oBoot.isEmpty() && !isHex(oMark.m_oBoot))
        || (!oMark.m_oComputer.isEmpty() && !isHex(oMark.m_oComputer))
        || (!oMark.m_oNamespace.isEmpty() && !isDecimal(oMark.m_oNamespace)))
        return false;
    const QByteArray oHost = QByteArray::fromPercentEncoding(valueOf(lFields.at(6)));
    oMark.m_sHost = QString::fromUtf8(oHost);
    if (oMark.m_sHost.toUtf8() != oHost)
        return false;
    a_rMark = oMark;
    return true;
}

bool VornRunMark::findIn(const QByteArray& a_oText, VornRunMark& a_rMark)
{
    for (const QByteArray& oLine : a_oText.split('\n'))
        if (oLine.startsWith(kWord + ' ') && fromText(oLine, a_rMark))
            return true;
    return false;
}

bool VornRunMark::isThisBoot() const
{
    return !m_oBoot.isEmpty() && m_oBoot == own().m_oBoot;
}

VornRunMark::Fate VornRunMark::fate(bool a_bLockFree) const
{
    const VornRunMark rOwn = own();
    const auto byTheProcess = [this] { return processRuns(m_nPid, m_nStarted) ? Fate::Running : Fate::Ended; };
    const bool bSameComputer = !m_oComputer.isEmpty() && m_oComputer == rOwn.m_oComputer;
    if (isThisBoot() || (bSameComputer && (m_oBoot.isEmpty() || rOwn.m_oBoot.isEmpty()))) {
        // This computer's kernel: its process ids mean something here only
        // in the same process space, where the process tells; in another,
        // the lock does (this kernel's locks exclude each other).
        if (!m_oNamespace.isEmpty() && !rOwn.m_oNamespace.isEmpty() && m_oNamespace != rOwn.m_oNamespace)
            return a_bLockFree ? Fate::Ended : Fate::Unknown;
        return byTheProcess();
    }
    // This computer, started again since: every run of the boot before ended.
    if (bSameComputer)
        return Fate::Ended;
    // Nothing names a computer on either side (a confined run that reads
    // neither): the process tells, as it did before marks named one.
    if (m_oComputer.isEmpty() && m_oBoot.isEmpty() && rOwn.m_oComputer.isEmpty() && rOwn.m_oBoot.isEmpty())
        return byTheProcess();
    return Fate::Unknown;
}

bool VornRunMark::processRuns(qint64 a_nPid, qint64 a_nStarted)
{
    // 0 and negative numbers name process groups, not a process.
    if (a_nPid <= 0 || a_nPid > std::numeric_limits<pid_t>::max())
        return false;
    // No such process; or one that this process may not signal, which it
    // may every run of the user's: another account's. (The superuser may
    // signal every process: the ids are read below.)
    if (::kill(static_cast<pid_t>(a_nPid), 0) != 0 && (errno == ESRCH || errno == EPERM))
        return false;
    // Its files are read through one open folder of it, so that all are of
    // the same process, or of none once it has ended.
    const QByteArray oFolder = "/proc/" + QByteArray::number(a_nPid);
    const int nProcess = ::open(oFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nProcess < 0)
        return true;
    bool bRuns = runsAsTheUser(nProcess);
    if (bRuns && a_nStarted >= 0) {
        const qint64 nStarted = startOf(nProcess);
        bRuns = nStarted < 0 || nStarted == a_nStarted;
    }
    ::close(nProcess);
    return bRuns;
}

} // namespace kestrane
