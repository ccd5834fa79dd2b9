// What names a declaration in flight, read back from the file: written with
// the account that made it (the user's alone, replaced whole), and a file of
// the earlier form without an account still read; what was not written so
// is not read.
#include "app/vornpendingdeclaration.h"

#include "common/testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrane;

namespace {

// Exercises VornPendingDeclaration's write, read and remove against one temporary folder, reached
// through a directory descriptor that init opens before each test function and cleanup closes
// after it. Data rows drive three checks: written round-trips each account through the file and
// compares the exact bytes, notWritten feeds accounts that write must refuse, and notRead plants
// malformed files that read must refuse. linkNotRead puts a symbolic link where job1's file
// belongs.
const QString kName = QStringLiteral("0123456789abcdef0123456789abcdef");
// The rows below spell this text out literally, so a change here must be made there too.
const QString kKey = QStringLiteral("QUJDRA==");

} // namespace

class TestPendingDeclaration : public QObject
{
    Q_OBJECT

private:
    // One folder serves every test function, so only the files removed in cleanup and linkNotRead
    // keep the tests apart.
    QTemporaryDir m_oFolder;
    int m_nFolder = -1;

    QString path() const { return m_oFolder.filePath("job1.declaring"); }

private slots:
    void init()
    {
        // O_DIRECTORY makes the open fail unless the path is a directory, which the check below
        // catches.
        m_nFolder = ::open(QFile::encodeName(m_oFolder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(m_nFolder >= 0);
    }

    void cleanup()
    {
        // Runs after a failed test too, so the next test never finds job1's file left over.
        VornPendingDeclaration::remove(m_nFolder, "job1");
        ::close(m_nFolder);
    }

    void written_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("file");
        // Expected form: name, key and account, each ended by a newline.
        QTest::newRow("with the account") << QStringLiteral("sender@vornfiles.test")
                                          << QByteArray(kName.toLatin1() + "\nQUJDRA==\nsender@vornfiles.test\n");
        QTest::newRow("accented account") << QString::fromUtf8("élodie@exemple.test")
                                          << QByteArray(kName.toLatin1() + "\nQUJDRA==\n" + "élodie@exemple.test\n");
        // With no account the third line is left out altogether.
        QTest::newRow("without one, the earlier form") << QString() << QByteArray(kName.toLatin1() + "\nQUJDRA==\n");
    }

    void written()
    {
        QFETCH(QString, account);
        QFETCH(QByteArray, file);
        // An earlier write with other values, so the compare below proves the second write
        // replaced the whole file rather than appending or merging.
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", "older0123456789", "S0VZ", "other@vornfiles.test"));
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, account));
        QCOMPARE(vorntest::readFile(path()), file);
        struct stat oInfo;
        QCOMPARE(::lstat(QFile::encodeName(path()).constData(), &oInfo), 0);
        // The mask keeps the setuid, setgid and sticky bits, so none of them may be set either.
        QCOMPARE(oInfo.st_mode & 07777, mode_t(0600));
        // No temporary or second file is left beside it.
        QCOMPARE(QDir(m_oFolder.path()).entryList(QDir::Files), QStringList{"job1.declaring"});
        QString sName;
        QString sKey;
        // Filled in beforehand, so read must overwrite it, with an empty string for the earlier
        // form.
        QString sAccount = QStringLiteral("left over");
        QVERIFY(VornPendingDeclaration::read(m_nFolder, "job1", sName, sKey, &sAccount));
        QCOMPARE(sName, kName);
        QCOMPARE(sKey, kKey);
        QCOMPARE(sAccount, account);
    }

    void notWritten_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("two lines") << QStringLiteral("a@b.test\nc@d.test");
        QTest::newRow("a control character") << QStringLiteral("a@b.test\x1b[2J");
        QTest::newRow("too long") << QString(600, QLatin1Char('a'));
    }

    void notWritten()
    {
        QFETCH(QString, account);
        QVERIFY(!VornPendingDeclaration::write(m_nFolder, "job1", kName, kKey, account));
        // A refused account leaves no file behind.
        QVERIFY(!QFile::exists(path()));
    }

    void notRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray(kName.toLatin1() + "\n");
        QTest::newRow("last line unended") << QByteArray(kName.toLatin1() + "\nQUJDRA==\nsender@vornfiles.test");
        QTest::newRow("a fourth line") << QByteArray(kName.toLatin1() + "\nQUJDRA==\na@b.test\nmore\n");
        QTest::newRow("account not UTF-8") << QByteArray(kName.toLatin1() + "\nQUJDRA==\n\xff\xfe@b.test\n");
        QTest::newRow("empty account line") << QByteArray(kName.toLatin1() + "\nQUJDRA==\n\n");
    }

    void notRead()
    {
        QFETCH(QByteArray, file);
        QVERIFY(vorntest::writeFile(path(), file));
        // Gives the file the same owner-only mode a real write leaves, so only its content differs
        // from a good file.
        QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        QString sName;
        QString sKey;
        QString sAccount;
        QVERIFY(!VornPendingDeclaration::read(m_nFolder, "job1", sName, sKey, &sAccount));
    }

    // A link in its place is not followed.
    void linkNotRead()
    {
        QVERIFY(VornPendingDeclaration::write(m_nFolder, "elsewhere", kName, kKey, "sender@vornfiles.test"));
        QVERIFY(QFile::link(m_oFolder.filePath("elsewhere.declaring"), path()));
        QString sName;
        QString sKey;
        // The account argument is left out here.
        QVERIFY(!VornPendingDeclaration::read(m_nFolder, "job1", sName, sKey));
        VornPendingDeclaration::remove(m_nFolder, "job1");
        // remove leaves a link in place, so the test deletes the link itself.
        QVERIFY(QFileInfo(path()).isSymLink());
        QVERIFY(QFile::remove(path()));
        // cleanup removes only job1, so the link's target is removed here.
        VornPendingDeclaration::remove(m_nFolder, "elsewhere");
    }
};

QTEST_MAIN(TestPendingDeclaration)
#include "tst_pendingdeclaration.moc"
