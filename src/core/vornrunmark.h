#pragma once

#include <QByteArray>
#include <QString>

namespace kestrane {

// What names a run of the program to another one that finds its work (a work
// folder, a job's claim, a window's file): its process, when that process
// started, and the computer it runs on. A lock alone does not tell whether
// that run still lives: on a home shared by two computers a lock may hold
// only on the computer that took it, and on NFS without its lock manager
// none can be taken. The mark tells it wherever the run can be seen (this
// computer) and says so where it cannot (another computer).
//
// The computer is named by a digest of its machine identifier and host name
// (never the identifier itself), its start by the kernel's boot identifier,
// and the process space by the PID namespace: a process id means something
// only in the namespace that gave it.
//
// As text, one line: "run <pid> <start> <boot> <computer> <namespace> <host>"
// (a field that could not be read is "-"; the host percent-encoded).
class VornRunMark
{
public:
    // What is known of the run a mark names.
    enum class Fate {
        Running, // it runs (or what tells cannot be read, which keeps it running)
        Ended,   // it is known to have ended: its process is gone, or its computer started again since
        Unknown, // it runs elsewhere (another computer, another process space): nobody here can tell
    };

    // This run's own mark (what names the computer is read once; the
    // process is this one, a child made by fork() too).
    static VornRunMark own();
    // The mark of the process a_nPid of this computer and this run's process
    // space, which started at a_nStarted (clock ticks after the machine
    // started; -1 when unknown).
    static VornRunMark ofProcess(qint64 a_nPid, qint64 a_nStarted);

    QByteArray toText() const;
    // False when a_oText is not one line of the form above (a line break
    // ending it is taken).
    static bool fromText(const QByteArray& a_oText, VornRunMark& a_rMark);
    // The mark among the lines of a_oText (the first line that is one).
    static bool findIn(const QByteArray& a_oText, VornRunMark& a_rMark);

    // Whether the run still runs. a_bLockFree: what the run held while it
    // ran (a lock of the file the mark is in) was found free, on a file
    // system whose locks hold at least on one computer: within the
    // computer's own kernel such a lock is trusted, so that a run of another
    // process space on this computer whose lock is free has ended.
    Fate fate(bool a_bLockFree = false) const;

    qint64 pid() const { return m_nPid; }
    qint64 started() const { return m_nStarted; }
    // The computer's host name as the run read it (may be empty).
    QString host() const { return m_sHost; }
    // Whether the mark names this computer, in the boot it runs in now.
    bool isThisBoot() const;

    // Whether the process a_nPid of this process space runs as this user and,
    // when a_nStarted is known, started then. Process ids are given again: a
    // live process of the id that runs as another account, or that started
    // at another time, is not the one meant. What cannot be read keeps it
    // running.
    static bool processRuns(qint64 a_nPid, qint64 a_nStarted);
    // When this process started, in clock ticks after the machine did; -1
    // when that cannot be read.
    static qint64 ownStart();

private:
    qint64 m_nPid = 0;
    qint64 m_nStarted = -1;
    QByteArray m_oBoot;      // 32 hexadecimal digits, or empty
    QByteArray m_oComputer;  // 32 hexadecimal digits, or empty
    QByteArray m_oNamespace; // the PID namespace's number, or empty
    QString m_sHost;
};

} // namespace kestrane
