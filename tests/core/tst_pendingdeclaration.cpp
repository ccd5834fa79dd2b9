// What names a declaration in flight, read back from the file: written with
// the account that made it (the user's alone, replaced whole), and a file of
// the earlier form without an account still read; what was not written so
// is not read, and says why. A record held by the run that wrote it is
// found held by every other, on NFS too, and goes only with the file that
// run holds; where no lock can be taken, who holds it cannot be told.
#include "core/vornpendingdeclaration.h"
#include "core/vornrunmark.h"

#include "common/nfslocks.h"
#include "common/testsupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;
using Found = VornPendingDeclaration::Found;

Q_DECLARE_METATYPE(kestrane::VornPendingDeclaration::Found)

namespace {

const QString kName = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kKey = QStringLiteral("QUJDRA==");

} // namespace

class TestPendingDeclaration : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFolder;
    int m_nFolder = -1;

    QString path() const { return m_oFolder.filePath("job1.declaring"); }

private slots:
    void init()
    {
        m_nFolder = ::open(QFile::encodeName(m_oFolder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(m_nFolder >= 0);
    }

    void cleanup()
    {
        VornPendingDeclaration::remove(m_nFolder, "job1");
        ::close(m_nFolder);
    }

    void written_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("readKey");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("with the account") << QStringLiteral("sender@vornfiles.test") << QString()
                                          << QByteArray(kName.toLatin1() + "\nQUJDRA==\nsender@vornfiles.test\n");
        QTest::newRow("accented account") << QString::fromUtf8("élodie@exemple.test") << QString()
                                          << QByteArray(kName.toLatin1() + "\nQUJDRA==\n" + "élodie@exemple.test\n");
        QTest::newRow("without one, the earlier form")
            << QString() << QString() << QByteArray(kName.toLatin1() + "\nQUJDRA==\n");
        // A new version: what the run read of the document before.
        QTest::newRow("with what was read before")
            << QStringLiteral("sender@vornfiles.test") << QStringLiteral("UFJFVg==")
            << QByteArray(kName.toLatin1() + "\nQUJDRA==\nsender@vornfiles.test\nUFJFVg==\n");
    }

    void written()
    {
        QFETCH(QString, account);
        QFETCH(QString, readKey);
        QFETCH(QByteArray, file);
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", "older0123456789", "S0VZ", "other@vornfiles.test",
                                              nullptr, "T0xE"));
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, account, nullptr, readKey));
        QCOMPARE(vorntest::readFile(path()), file);
        struct stat oInfo;
        QCOMPARE(::lstat(QFile::encodeName(path()).constData(), &oInfo), 0);
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0600));
        QCOMPARE(QDir(m_oFolder.path()).entryList(QDir::Files), QStringList{"job1.declaring"});
        const VornPendingDeclaration::Finding oFinding = VornPendingDeclaration::read(m_nFolder, "job1");
        QCOMPARE(oFinding.found, Found::Record);
        QCOMPARE(oFinding.contentName, kName);
        QCOMPARE(oFinding.ownerKey, kKey);
        QCOMPARE(oFinding.account, account);
        QCOMPARE(oFinding.readKey, readKey);
    }

    void notWritten_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("readKey");
        QTest::newRow("two lines") << QStringLiteral("a@b.test\nc@d.test") << QString();
        QTest::newRow("a control character") << QStringLiteral("a@b.test\x1b[2J") << QString();
        QTest::newRow("too long") << QString(600, QLatin1Char('a')) << QString();
        // What was read goes only with the account that read it.
        QTest::newRow("what was read, without an account") << QString() << QStringLiteral("UFJFVg==");
        QTest::newRow("what was read, not a key") << QStringLiteral("a@b.test") << QStringLiteral("UFJF\nVg==");
    }

    void notWritten()
    {
        QFETCH(QString, account);
        QFETCH(QString, readKey);
        QVERIFY(!VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, account, nullptr, readKey));
        QVERIFY(!QFile::exists(path()));
    }

    // What lies there and is no record is named for what it is, never taken
    // for nothing.
    void notRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Found>("found");
        QTest::newRow("empty") << "file" << QByteArray() << Found::Damaged;
        QTest::newRow("one line") << "file" << QByteArray(kName.toLatin1() + "\n") << Found::Damaged;
        QTest::newRow("last line unended")
            << "file" << QByteArray(kName.toLatin1() + "\nQUJDRA==\nsender@vornfiles.test") << Found::Damaged;
        QTest::newRow("a fourth line, not a key")
            << "file" << QByteArray(kName.toLatin1() + "\nQUJDRA==\na@b.test\nmore!\n") << Found::Damaged;
        QTest::newRow("a fifth line")
            << "file" << QByteArray(kName.toLatin1() + "\nQUJDRA==\na@b.test\nUFJFVg==\nmore\n") << Found::Damaged;
        QTest::newRow("account not UTF-8") << "file" << QByteArray(kName.toLatin1() + "\nQUJDRA==\n\xff\xfe@b.test\n")
                                           << Found::Damaged;
        QTest::newRow("empty account line") << "file" << QByteArray(kName.toLatin1() + "\nQUJDRA==\n\n")
                                            << Found::Damaged;
        QTest::newRow("too long") << "file"
                                  << QByteArray(kName.toLatin1() + "\n" + QByteArray(9000, 'A') + "\nsender@vornfiles.test\n")
                                  << Found::Damaged;
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << Found::NotAFile;
        QTest::newRow("a folder") << "folder" << QByteArray() << Found::NotAFile;
        QTest::newRow("a link to a record") << "link" << QByteArray() << Found::NotAFile;
        QTest::newRow("another account's") << "theirs" << QByteArray(kName.toLatin1() + "\nQUJDRA==\n")
                                           << Found::NotTheUsers;
    }

    void notRead()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        QFETCH(Found, found);
        if (kind == "theirs" && ::geteuid() != 0)
            QSKIP("only the superuser gives a file to another account");
        const QByteArray oPath = QFile::encodeName(path());
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(oPath.constData(), 0600), 0);
        } else if (kind == "folder") {
            QCOMPARE(::mkdir(oPath.constData(), 0700), 0);
        } else if (kind == "link") {
            QVERIFY(VornPendingDeclaration::write(m_nFolder, "elsewhere", kName, kKey, "sender@vornfiles.test"));
            QVERIFY(QFile::link(m_oFolder.filePath("elsewhere.declaring"), path()));
        } else {
            QVERIFY(vorntest::writeFile(path(), file));
            QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
            if (kind == "theirs")
                QCOMPARE(::chown(oPath.constData(), vorntest::kOtherUser, vorntest::kOtherUser), 0);
        }
        const auto oClean = qScopeGuard([&] {
            if (kind == "folder")
                ::rmdir(oPath.constData());
            else
                ::unlink(oPath.constData());
            ::unlinkat(m_nFolder, "elsewhere.declaring", 0);
        });
        const VornPendingDeclaration::Finding oFinding =
            VornPendingDeclaration::read(m_nFolder, "job1", VornPendingDeclaration::Take::Hold);
        QCOMPARE(oFinding.found, found);
        QVERIFY(VornPendingDeclaration::isUnreadable(found));
        QVERIFY(!oFinding.hold.holds());
        QCOMPARE(oFinding.owner, kind == "theirs" ? qint64(vorntest::kOtherUser) : qint64(-1));
        QVERIFY(oFinding.contentName.isEmpty() && oFinding.ownerKey.isEmpty());
        // Nothing of it was changed, and a link still leads where it led.
        VornPendingDeclaration::remove(m_nFolder, "job1");
        if (kind == "link")
            QVERIFY(QFileInfo(path()).isSymLink());
        else if (kind == "fifo" || kind == "folder")
            QVERIFY(QFileInfo::exists(path()));
    }

    // The run that writes a record holds it from before it takes its name:
    // any other run finds it held, reads nothing of it and cannot take it.
    // Once that run lets it go (its outcome unknown, the run ending), the
    // next one reads it and holds it in turn.
    void heldByTheRunThatWroteIt()
    {
        using VornPendingDeclaration::Take;
        VornHold oWriter;
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, "sender@vornfiles.test", &oWriter));
        QVERIFY(oWriter.holds());
        VornPendingDeclaration::Finding oOther = VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold);
        QCOMPARE(oOther.found, Found::Held);
        QVERIFY(!oOther.hold.holds());
        QVERIFY(oOther.contentName.isEmpty());
        // A look that takes nothing (a print job's, which its job lock keeps)
        // still reads it.
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1").found, Found::Record);

        // Written again (a new declaration of this run): still held.
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, "S0VZ", "sender@vornfiles.test", &oWriter));
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);

        oWriter.release();
        QVERIFY(!oWriter.holds());
        oOther = VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold);
        QCOMPARE(oOther.found, Found::Record);
        QCOMPARE(oOther.ownerKey, QString("S0VZ"));
        QVERIFY(oOther.hold.holds());
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);
        // The hold goes with whoever has it now.
        VornHold oMoved = std::move(oOther.hold);
        QVERIFY(!oOther.hold.holds());
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);
        VornPendingDeclaration::forget(m_nFolder, "job1", oMoved);
        QVERIFY(!oMoved.holds());
        QVERIFY(!QFile::exists(path()));
    }

    // Where the home lies on NFS, the run that wrote a record still holds it
    // against every other; where the file system refuses locks altogether
    // (no lock manager), the record is still written, but no other run can
    // tell whether a live run holds it: it is found Unsure, never taken for
    // free, and read all the same (the service may be asked about it).
    void heldWhereLocksAreTheServers_data()
    {
        QTest::addColumn<vorntest::LockMode>("mode");
        QTest::addColumn<Found>("found");
        QTest::newRow("NFS") << vorntest::LockMode::Nfs << Found::Held;
        QTest::newRow("no lock manager") << vorntest::LockMode::NoLockManager << Found::Unsure;
    }

    void heldWhereLocksAreTheServers()
    {
        QFETCH(vorntest::LockMode, mode);
        QFETCH(Found, found);
        vorntest::setLockMode(mode);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        VornHold oWriter;
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, "sender@vornfiles.test", &oWriter));
        QVERIFY(oWriter.holds());
        for (int nLook = 0; nLook < 2; ++nLook) {
            const VornPendingDeclaration::Finding oOther =
                VornPendingDeclaration::read(m_nFolder, "job1", VornPendingDeclaration::Take::Hold);
            QCOMPARE(oOther.found, found);
            if (found == Found::Held) {
                QVERIFY(!oOther.hold.holds());
                QVERIFY(oOther.contentName.isEmpty());
            } else {
                QCOMPARE(oOther.contentName, kName);
                QCOMPARE(oOther.ownerKey, kKey);
            }
        }
        // Its outcome known, the run that wrote it still removes it.
        VornPendingDeclaration::forget(m_nFolder, "job1", oWriter);
        QVERIFY(!QFile::exists(path()));
    }

    // A run claims its files before it declares anything: its record says
    // so, held from the start as any other. Every other run finds it held;
    // once its run let it go, a claim is read as one (no declaration named),
    // and never by a print job's look. Written over with the declaration, it
    // stays held throughout.
    void claimBeforeTheDeclaration()
    {
        using VornPendingDeclaration::Take;
        VornHold oRun;
        QVERIFY(VornPendingDeclaration::claim(m_nFolder, "job1", oRun));
        QVERIFY(oRun.holds());
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1").found, Found::Damaged);
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, "sender@vornfiles.test", &oRun));
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);
        QVERIFY(VornPendingDeclaration::claim(m_nFolder, "job1", oRun));
        QCOMPARE(VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).found, Found::Held);
        QCOMPARE(QDir(m_oFolder.path()).entryList(QDir::Files), QStringList{"job1.declaring"});

        oRun.release();
        VornPendingDeclaration::Finding oLeft = VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold);
        QCOMPARE(oLeft.found, Found::Record);
        QVERIFY(oLeft.claim);
        QVERIFY(oLeft.hold.holds());
        QVERIFY(oLeft.contentName.isEmpty() && oLeft.ownerKey.isEmpty());
        // A record that names a declaration is no claim.
        oLeft.hold.release();
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, "sender@vornfiles.test"));
        QVERIFY(!VornPendingDeclaration::read(m_nFolder, "job1", Take::Hold).claim);
    }

    // Each window of the same files keeps a file of its own, which names its
    // run: a sending taken from one is told (when) to every other, which
    // reads it once, and not to itself; what it had read before is not told
    // again; so too where the file system refuses every lock. A window whose
    // run ended without removing its file is let go by the next window that
    // opens, where no lock tells as well: its file names a run that ended. A
    // file free of any lock whose run lives stays.
    void windowsToldOfASending_data()
    {
        QTest::addColumn<vorntest::LockMode>("mode");
        QTest::newRow("local file system") << vorntest::LockMode::Local;
        QTest::newRow("no lock manager") << vorntest::LockMode::NoLockManager;
    }

    void windowsToldOfASending()
    {
        QFETCH(vorntest::LockMode, mode);
        vorntest::setLockMode(mode);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        const VornHold::Claim eTaken =
            mode == vorntest::LockMode::Local ? VornHold::Claim::Taken : VornHold::Claim::Unsure;
        const QString sFiles(64, QLatin1Char('c'));
        const QString sFirst = VornPendingDeclaration::runBaseOf(sFiles);
        const QString sSecond = VornPendingDeclaration::runBaseOf(sFiles);
        const QString sOther = VornPendingDeclaration::runBaseOf(QString(64, QLatin1Char('d')));
        VornHold oFirst;
        VornHold oSecond;
        VornHold oOther;
        QCOMPARE(VornPendingDeclaration::holdWindow(m_nFolder, sFiles, sFirst, oFirst), eTaken);
        QCOMPARE(VornPendingDeclaration::holdWindow(m_nFolder, sFiles, sSecond, oSecond), eTaken);
        QCOMPARE(VornPendingDeclaration::holdWindow(m_nFolder, sOther, sOther, oOther), eTaken);
        QVERIFY(oFirst.holds() && oSecond.holds() && oOther.holds());
        const auto oClean = qScopeGuard([&] {
            for (const QString& sName : QDir(m_oFolder.path()).entryList(QDir::Files))
                QFile::remove(m_oFolder.filePath(sName));
        });
        QCOMPARE(VornPendingDeclaration::sentSince(oFirst, 0).when, qint64(0));

        VornPendingDeclaration::tellWindows(m_nFolder, sFiles, sFirst, 1767225600);
        QCOMPARE(VornPendingDeclaration::sentSince(oFirst, 0).when, qint64(0));
        QCOMPARE(VornPendingDeclaration::sentSince(oOther, 0).when, qint64(0));
        VornPendingDeclaration::Sent oSent = VornPendingDeclaration::sentSince(oSecond, 0);
        QCOMPARE(oSent.when, qint64(1767225600));
        QCOMPARE(VornPendingDeclaration::sentSince(oSecond, oSent.end).when, qint64(0));
        VornPendingDeclaration::tellWindows(m_nFolder, sFiles, sFirst, 1767229200);
        QCOMPARE(VornPendingDeclaration::sentSince(oSecond, oSent.end).when, qint64(1767229200));
        QCOMPARE(vorntest::readFile(m_oFolder.filePath(sSecond + ".open")),
                 VornRunMark::own().toText() + "1767225600\n1767229200\n");

        // The first lets its file go while its run lives: the file stays.
        oFirst.release();
        VornHold oThird;
        QCOMPARE(VornPendingDeclaration::holdWindow(m_nFolder, sFiles, VornPendingDeclaration::runBaseOf(sFiles),
                                                    oThird),
                 eTaken);
        QVERIFY(QFile::exists(m_oFolder.filePath(sFirst + ".open")));
        // Its run ends without a word: its file goes with the next window;
        // the second leaves, its file with it.
        const pid_t nEnded = ::fork();
        if (nEnded == 0)
            ::_exit(0);
        ::waitpid(nEnded, nullptr, 0);
        QVERIFY(vorntest::writeFile(m_oFolder.filePath(sFirst + ".open"), VornRunMark::ofProcess(nEnded, -1).toText()));
        VornHold oFourth;
        QCOMPARE(VornPendingDeclaration::holdWindow(m_nFolder, sFiles, VornPendingDeclaration::runBaseOf(sFiles),
                                                    oFourth),
                 eTaken);
        QVERIFY(!QFile::exists(m_oFolder.filePath(sFirst + ".open")));
        QVERIFY(QFile::exists(m_oFolder.filePath(sSecond + ".open")));
        VornPendingDeclaration::leaveWindow(m_nFolder, sSecond, oSecond);
        QVERIFY(!oSecond.holds());
        QVERIFY(!QFile::exists(m_oFolder.filePath(sSecond + ".open")));
    }

    // Each run's record of the same files has a name of its own, and every
    // one of them is found, with one an earlier version named after the
    // files alone; nothing else is taken for one (another files' record, a
    // record being written, a name that only starts the same).
    void recordsOfTheFiles()
    {
        const QString sFiles(64, QLatin1Char('a'));
        const QString sFirst = VornPendingDeclaration::runBaseOf(sFiles);
        const QString sSecond = VornPendingDeclaration::runBaseOf(sFiles);
        QVERIFY(sFirst != sSecond);
        for (const QString& sBase : {sFirst, sSecond, sFiles, QString(64, QLatin1Char('b')),
                                     VornPendingDeclaration::runBaseOf(QString(64, QLatin1Char('b')))})
            QVERIFY(VornPendingDeclaration::write(m_nFolder, sBase, kName, kKey, "sender@vornfiles.test"));
        for (const char* pOther : {".declaring.new", "0.declaring", ".ABCDEF0123456789.declaring", ".lock"})
            QVERIFY(vorntest::writeFile(m_oFolder.filePath(sFiles + pOther), "x"));
        const auto oClean = qScopeGuard([&] {
            for (const QString& sName : QDir(m_oFolder.path()).entryList(QDir::Files))
                QFile::remove(m_oFolder.filePath(sName));
        });
        QStringList lExpected{sFiles, sFirst, sSecond};
        lExpected.sort();
        QCOMPARE(VornPendingDeclaration::recordsOf(m_nFolder, sFiles), lExpected);
        QCOMPARE(VornPendingDeclaration::recordsOf(m_nFolder, QString(63, QLatin1Char('a'))), QStringList());
    }

    // A run that forgets its record removes only the file it holds: another
    // run's record that took the name since (the same files sent anyway)
    // stays.
    void forgetsOnlyItsOwn()
    {
        VornHold oFirst;
        VornHold oSecond;
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, "sender@vornfiles.test", &oFirst));
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, "S0VZ", "sender@vornfiles.test", &oSecond));
        VornPendingDeclaration::forget(m_nFolder, "job1", oFirst);
        QVERIFY(!oFirst.holds());
        QCOMPARE(vorntest::readFile(path()), QByteArray(kName.toLatin1() + "\nS0VZ\nsender@vornfiles.test\n"));
        VornPendingDeclaration::forget(m_nFolder, "job1", oSecond);
        QVERIFY(!QFile::exists(path()));
    }
};

QTEST_MAIN(TestPendingDeclaration)
#include "tst_pendingdeclaration.moc"
