// The walk that turns chosen paths into transfer entries, the names and
// limits checked on them, and the TRANSFER command line.
#include "core/vornsettingsfile.h"
#include "core/vornstartup.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferurl.h"
#include "transfer/vorntransferwalk.h"
#include "widgets/ksoutsidetext.h"

#include "common/testsupport.h"
#include "transfer/transferfixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrane;
using vorntest::makeFile;
using vorntest::namesOf;

namespace {

// Looks only among the folder's direct children, not deeper, and returns the first whose display
// name matches, or nullptr when none does. The loop in deepChainKeepsTheRest relies on that
// nullptr to stop at the end of the chain.
const VornTransferEntry* childNamed(const VornTransferEntry* a_pFolder, const QString& a_sName)
{
    for (const VornTransferEntry* pChild : a_pFolder->m_lChildren) {
        if (pChild->m_sDisplayName == a_sName)
            return pChild;
    }
    return nullptr;
}

// In walk(), the size function returns a file's own size when the limit is negative, so no file is
// ever above it. The rows show that a file counts as too large only when its size is above what
// the function returns: 20 bytes against 20 passes, while 20 bytes against 19 does not.
const qint64 kNoLimit = -1;

} // namespace

// initTestCase builds one tree that every test shares. Tests change the current folder, and
// cleanup puts it back after each row.
class TestTransferEntries : public QObject
{
    Q_OBJECT

private:
    // The shared tree, removed with the object when the run ends.
    QTemporaryDir m_oTree;
    // The current folder as the run found it, taken before any row changes it.
    QString m_sHome;

    // Joins with '/' onto the tree's path, so the result is absolute whatever the current folder
    // is.
    QString at(const QString& a_sRelative) const { return m_oTree.path() + '/' + a_sRelative; }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // Saved before anything moves the current folder, so cleanup has something to return to.
        m_sHome = QDir::currentPath();
        // tree/dir: a.txt (10), .hidden (5), empty/, sub/b.txt (20), inlink -> sub/b.txt,
        // loop -> dir itself, out -> ../outside.txt, broken -> nowhere.
        QVERIFY(QDir(m_oTree.path()).mkpath("dir/sub"));
        // Gives a folder entry with no children and size 0.
        QVERIFY(QDir(m_oTree.path()).mkpath("dir/empty"));
        // Holds a second b.txt, whose name clashes at the top with dir/sub/b.txt in refusedNames.
        QVERIFY(QDir(m_oTree.path()).mkpath("other"));
        QVERIFY(makeFile(at("dir/a.txt"), 10));
        QVERIFY(makeFile(at("dir/.hidden"), 5));
        QVERIFY(makeFile(at("dir/sub/b.txt"), 20));
        // Lies outside dir, so the dir/out link points out of the folder being walked.
        QVERIFY(makeFile(at("outside.txt"), 7));
        // A hidden name at the top of the tree. Rows name it directly, and that is the only way it
        // gets into the walk.
        QVERIFY(makeFile(at(".top-hidden"), 3));
        QVERIFY(makeFile(at("other/b.txt"), 1));
        QVERIFY(QFile::link(at("dir/sub/b.txt"), at("dir/inlink")));
        // Points back at dir, so a walk that followed it would never end. The walk names it in
        // skipped instead.
        QVERIFY(QFile::link(at("dir"), at("dir/sub/loop")));
        QVERIFY(QFile::link(at("outside.txt"), at("dir/out")));
        // The link's target is never created, so it stays broken.
        QVERIFY(QFile::link(at("nowhere"), at("dir/broken")));
        // specials: c.txt (4), fifo, fifolink -> fifo.
        QVERIFY(QDir(m_oTree.path()).mkpath("specials"));
        QVERIFY(makeFile(at("specials/c.txt"), 4));
        // A FIFO: opening or reading it would block, so the walk must meet it without opening it.
        QCOMPARE(::mkfifo(QFile::encodeName(at("specials/fifo")).constData(), 0600), 0);
        QVERIFY(QFile::link(at("specials/fifo"), at("specials/fifolink")));
    }

    // Relative paths in the next row resolve from its own current folder, not from one a previous
    // row left behind.
    void cleanup() { QDir::setCurrent(m_sHome); }

    // An empty currentFolder means the tree's root. A worked example, the "folder" row: a.txt (10)
    // + sub/b.txt (20) + inlink to b.txt (20) gives 50 from 3 files. The hidden file and the
    // broken link drop out without being named, while out and loop are named in skipped.
    void walk_data()
    {
        QTest::addColumn<QString>("currentFolder");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<qint64>("fileLimit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("hasFolder");
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QStringList>("topNames");
        QTest::addColumn<QStringList>("skipped");

        const QStringList none;
        // The two links the walk names when it walks dir: one escapes the folder and one loops
        // back to it.
        const QStringList dirSkipped{"dir/out", "dir/sub/loop"};
        QTest::newRow("hidden file named directly") << "" << QStringList{".top-hidden"} << kNoLimit << qint64(3) << 1
                                                    << false << false << QStringList{".top-hidden"} << none;
        QTest::newRow("folder: hidden, broken and escaping links left out, loop ends")
            << "" << QStringList{"dir"} << kNoLimit << qint64(50) << 3 << true << false << QStringList{"dir"}
            << dirSkipped;
        // Skipped paths keep the double slash because child paths append "/" to the path exactly
        // as it was given.
        QTest::newRow("trailing separator names the folder")
            << "" << QStringList{"dir/"} << kNoLimit << qint64(50) << 3 << true << false << QStringList{"dir"}
            << QStringList{"dir//out", "dir//sub/loop"};
        // Run from inside dir/empty, "." becomes an entry named after the real folder, "empty",
        // not ".".
        QTest::newRow("dot names the real folder") << "dir/empty" << QStringList{"."} << kNoLimit << qint64(0) << 0
                                                   << true << false << QStringList{"empty"} << none;
        // From dir/sub, ".." is entered as "dir", but the skipped paths are still built on "..".
        QTest::newRow("dot-dot names the real folder") << "dir/sub" << QStringList{".."} << kNoLimit << qint64(50)
                                                       << 3 << true << false << QStringList{"dir"}
                                                       << QStringList{"../out", "../sub/loop"};
        QTest::newRow("empty folder") << "" << QStringList{"dir/empty"} << kNoLimit << qint64(0) << 0 << true << false
                                      << QStringList{"empty"} << none;
        // A missing path makes run return -1 even though outside.txt was walked, counted and kept
        // as an entry.
        QTest::newRow("missing path after a good one") << "" << QStringList{"outside.txt", "missing"} << kNoLimit
                                                       << qint64(-1) << 1 << false << false
                                                       << QStringList{"outside.txt"} << none;
        QTest::newRow("file at the per-file limit") << "" << QStringList{"dir/sub/b.txt"} << qint64(20) << qint64(20)
                                                    << 1 << false << false << QStringList{"b.txt"} << none;
        QTest::newRow("file one byte above the per-file limit")
            << "" << QStringList{"dir/sub/b.txt"} << qint64(19) << qint64(20) << 1 << false << true
            << QStringList{"b.txt"} << none;
        // 7 + 50 = 57 from 4 files. Only b.txt (20) is above 15, while a.txt (10) and outside.txt
        // (7) are not; that one file inside the folder is enough to set tooLarge.
        QTest::newRow("a file inside a folder above the limit")
            << "" << QStringList{"outside.txt", "dir"} << qint64(15) << qint64(57) << 4 << true << true
            << QStringList{"outside.txt", "dir"} << dirSkipped;
    }

    void walk()
    {
        QFETCH(QString, currentFolder);
        QFETCH(QStringList, paths);
        QFETCH(qint64, fileLimit);
        QFETCH(qint64, total);
        QFETCH(int, files);
        QFETCH(bool, hasFolder);
        QFETCH(bool, tooLarge);
        QFETCH(QStringList, topNames);
        QFETCH(QStringList, skipped);

        // Must come before run, because the row's paths are relative to this folder.
        QDir::setCurrent(currentFolder.isEmpty() ? m_oTree.path() : at(currentFolder));
        VornTransferWalk oWalk([fileLimit](qint64 a_nSize) { return fileLimit < 0 ? a_nSize : fileLimit; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        QCOMPARE(oWalk.run(paths, bTooLarge, lEntries), total);
        QCOMPARE(oWalk.fileCount(), files);
        QCOMPARE(oWalk.hasFolder(), hasFolder);
        QCOMPARE(bTooLarge, tooLarge);
        QCOMPARE(namesOf(lEntries), topNames);
        QCOMPARE(oWalk.skipped(), skipped);
        // Each top entry keeps its path exactly as given ("dir/", ".."), unnormalised, at the same
        // index.
        for (int nIndex = 0; nIndex < lEntries.size(); ++nIndex)
            QCOMPARE(lEntries.at(nIndex)->m_sPath, paths.at(nIndex));
        // The entries belong to the caller and must be deleted here.
        qDeleteAll(lEntries);
    }

    // FIFOs and devices are left out and named, wherever they are met: no
    // build may open one (the open or the reading would never end).
    void specialFilesLeftOut_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("topNames");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QStringList>("special");
        // The FIFO and the link to it are both named as special, while c.txt in the same folder
        // stays.
        QTest::newRow("link to a FIFO inside a folder")
            << QStringList{"specials"} << QStringList{"specials"} << QStringList{"c.txt"}
            << QStringList{"specials/fifo", "specials/fifolink"};
        // A special file named directly is dropped from the top entries, and the good path after
        // it is still kept.
        QTest::newRow("FIFO named directly") << QStringList{"specials/fifo", "outside.txt"}
                                             << QStringList{"outside.txt"} << QStringList() << QStringList{"specials/fifo"};
        // The only path is a device, so the walk yields no entries at all.
        QTest::newRow("device named directly") << QStringList{"/dev/zero"} << QStringList() << QStringList()
                                               << QStringList{"/dev/zero"};
    }

    void specialFilesLeftOut()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, topNames);
        QFETCH(QStringList, children);
        QFETCH(QStringList, special);
        QDir::setCurrent(m_oTree.path());
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        // Special files are not counted as missing: run still returns a total rather than -1.
        QVERIFY(oWalk.run(paths, bTooLarge, lEntries) >= 0);
        QCOMPARE(namesOf(lEntries), topNames);
        // Only the folder row has children to check; in the other rows the first entry is not a
        // folder.
        if (!children.isEmpty())
            QCOMPARE(namesOf(lEntries.first()->m_lChildren), children);
        QCOMPARE(oWalk.special(), special);
        qDeleteAll(lEntries);
    }

    void folderEntries()
    {
        // The folder's children in listing order, their paths built with a
        // separator even after a trailing one, the sizes added up.
        QDir::setCurrent(m_oTree.path());
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        QCOMPARE(oWalk.run({"dir/"}, bTooLarge, lEntries), qint64(50));
        const VornTransferEntry* pDir = lEntries.first();
        QVERIFY(pDir->m_bFolder);
        QCOMPARE(pDir->m_nSize, qint64(50));
        // The hidden file, the broken link, and the out and loop links are all absent, and the
        // rest keep listing order.
        QCOMPARE(namesOf(pDir->m_lChildren), (QStringList{"a.txt", "empty", "inlink", "sub"}));
        // The child's path is "dir/" with "/" added, which gives the double slash.
        QCOMPARE(childNamed(pDir, "a.txt")->m_sPath, QString("dir//a.txt"));
        const VornTransferEntry* pEmpty = childNamed(pDir, "empty");
        QVERIFY(pEmpty->m_bFolder);
        QVERIFY(pEmpty->m_lChildren.isEmpty());
        QCOMPARE(pEmpty->m_nSize, qint64(0));
        const VornTransferEntry* pSub = childNamed(pDir, "sub");
        QCOMPARE(namesOf(pSub->m_lChildren), QStringList{"b.txt"});
        // The loop link adds nothing to sub, so its size is only b.txt's 20.
        QCOMPARE(pSub->m_nSize, qint64(20));
        // A link inside the folder takes the size of its target.
        QCOMPARE(childNamed(pDir, "inlink")->m_nSize, qint64(20));
        qDeleteAll(lEntries);
    }

    // A folder the sender cannot list goes as an empty folder, a file he
    // cannot read and a name that is not UTF-8 stay out; all are named in the
    // notice, the rest kept. As root every folder can be listed and every
    // file read: the walk then runs in a child process that gave up root for
    // another user.
    void leftOutNamed()
    {
        // As root the walk runs as another user, who must be able to reach the temp folder. When
        // closedToOthers gives a reason, the test is skipped with it.
        if (::geteuid() == 0) {
            if (const QString sClosed = vorntest::closedToOthers(QDir::tempPath()); !sClosed.isEmpty())
                QSKIP(qPrintable(sClosed));
        }
        // What the other user may read is readable to all, whatever the umask.
        const mode_t nMask = ::umask(022);
        // Puts the caller's umask back, however the test ends.
        auto fMask = qScopeGuard([nMask] { ::umask(nMask); });
        QTemporaryDir oDir;
        const QString sRoot = oDir.path() + "/root";
        QVERIFY(QDir().mkpath(sRoot + "/locked"));
        QVERIFY(QDir().mkpath(sRoot + "/open"));
        QVERIFY(makeFile(sRoot + "/ok.txt", 3));
        QVERIFY(makeFile(sRoot + "/locked/x.txt", 5));
        QVERIFY(makeFile(sRoot + "/open/y.txt", 7));
        QVERIFY(makeFile(sRoot + "/open/closed.txt", 11));
        // Leaves only the owner's write bit, so the walk cannot read closed.txt.
        QVERIFY(QFile::setPermissions(sRoot + "/open/closed.txt", QFile::WriteOwner));
        // A name that is not valid UTF-8, created through the raw byte path.
        const QByteArray oBadName = QFile::encodeName(sRoot) + "/caf\xE9.txt";
        const int nBad = ::open(oBadName.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(nBad >= 0);
        ::close(nBad);
        // With mode 0 the folder cannot be listed, so it goes as an empty folder.
        QCOMPARE(::chmod(QFile::encodeName(sRoot + "/locked").constData(), 0), 0);
        // Opens the temporary folder to others, so the other user can reach sRoot.
        QCOMPARE(::chmod(QFile::encodeName(oDir.path()).constData(), 0755), 0);

        // Packs nine facts into bytes joined by '|', so the result can come back from a child
        // process as well as from this one.
        const auto fWalk = [&sRoot] {
            VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
            QList<VornTransferEntry*> lEntries;
            bool bTooLarge = false;
            const qint64 nTotal = oWalk.run({sRoot}, bTooLarge, lEntries);
            QStringList lFacts{QString::number(nTotal), namesOf(lEntries.first()->m_lChildren).join(','),
                               QString::number(childNamed(lEntries.first(), "locked")->m_lChildren.size()),
                               oWalk.unlisted().join(','), oWalk.badNames().join(','),
                               VornTransferController::leftOutText(oWalk),
                               namesOf(childNamed(lEntries.first(), "open")->m_lChildren).join(','),
                               oWalk.unreadable().join(','), QString::number(oWalk.fileCount())};
            qDeleteAll(lEntries);
            return lFacts.join('|').toUtf8();
        };
        // As root the lambda runs in a child that gave up root; otherwise it runs right here.
        const QStringList lFacts =
            QString::fromUtf8(::geteuid() == 0 ? vorntest::asOtherUser(fWalk) : fWalk()).split('|');
        QCOMPARE(lFacts.size(), 9);
        // 10 = ok.txt (3) + open/y.txt (7). Neither locked/x.txt (5) nor closed.txt (11) is
        // counted.
        QCOMPARE(lFacts.at(0), QString("10"));
        QCOMPARE(lFacts.at(6), QString("y.txt"));
        QCOMPARE(lFacts.at(7), sRoot + "/open/closed.txt");
        // Two files counted: ok.txt and y.txt.
        QCOMPARE(lFacts.at(8), QString("2"));
        QVERIFY2(lFacts.at(5).contains(QString::fromUtf8("Ces fichiers n'ont pas pu être lus (droits d'accès) ; ils ne "
                                                         "font pas partie du transfert :\n") +
                                       KSOutsideText::isolatedPath(sRoot + "/open/closed.txt") + "\n"),
                 qPrintable(lFacts.at(5)));
        // The badly named file is not among the children, while the unlistable folder still is.
        QCOMPARE(lFacts.at(1), QString("locked,ok.txt,open"));
        QCOMPARE(lFacts.at(2), QString("0"));
        QCOMPARE(lFacts.at(3), sRoot + "/locked");
        // The notice and badNames show the undecodable byte as U+FFFD.
        const QString sShownBad = sRoot + "/caf" + QChar(QChar::ReplacementCharacter) + ".txt";
        QCOMPARE(lFacts.at(4), sShownBad);
        QVERIFY2(lFacts.at(5).contains(KSOutsideText::isolatedPath(sRoot + "/locked") + "\n")
                     && lFacts.at(5).endsWith(KSOutsideText::isolatedPath(sShownBad)),
                 qPrintable(lFacts.at(5)));
        // Gives the folder back a mode that lets it be listed, so the temporary folder can be
        // removed.
        QCOMPARE(::chmod(QFile::encodeName(sRoot + "/locked").constData(), 0700), 0);
    }

    // A chain of folders deeper, or a path longer, than a recipient could
    // extract: the walk stops there and names it, and keeps what is above.
    void deepChainKeepsTheRest_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("kept");
        // A chain that deep is cut at kMaxDepth levels.
        QTest::newRow("2,000 levels") << 2000 << QByteArray("d") << VornTransferWalk::kMaxDepth;
        // "chain" then "/" and 200 bytes a level: 20 levels fit in 4,095 bytes.
        QTest::newRow("long names") << 30 << QByteArray(200, 'n') << 20;
    }

    void deepChainKeepsTheRest()
    {
        QFETCH(int, levels);
        QFETCH(QByteArray, name);
        QFETCH(int, kept);
        QTemporaryDir oDir;
        const QString sChain = oDir.path() + "/chain";
        QVERIFY(vorntest::makeChain(sChain, levels, name));
        // The only file sits at the top of the chain, so the total of 4 shows nothing below the
        // cut was counted.
        QVERIFY(makeFile(sChain + "/top.txt", 4));
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        QCOMPARE(oWalk.run({sChain}, bTooLarge, lEntries), qint64(4));
        QCOMPARE(oWalk.fileCount(), 1);
        int nDepth = 0;
        const VornTransferEntry* pFolder = lEntries.first();
        // Follows the chain by its repeated name and counts how many levels were kept.
        while (const VornTransferEntry* pNext = childNamed(pFolder, QString::fromUtf8(name))) {
            pFolder = pNext;
            ++nDepth;
        }
        QCOMPARE(nDepth, kept);
        // The named path is one level below the last kept one. In the "long names" row that is 21
        // names, against 20 kept.
        QString sTooDeep = sChain;
        for (int i = 0; i <= kept; ++i)
            sTooDeep += '/' + QString::fromUtf8(name);
        QCOMPARE(oWalk.tooDeep(), QStringList{sTooDeep});
        // Named with its start and its end.
        QVERIFY(VornTransferController::leftOutText(oWalk).endsWith(KSOutsideText::isolatedPath(sTooDeep)));
        qDeleteAll(lEntries);
        vorntest::removeTree(sChain);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("fine") << QStringList{"dir", "outside.txt"} << QStringList();
        // Two top entries share the name b.txt, and the name is reported once.
        QTest::newRow("one name twice at the top") << QStringList{"dir/sub/b.txt", "other/b.txt"}
                                                   << QStringList{"b.txt"};
        QTest::newRow("backslash, colon and control characters inside a folder")
            << QStringList{"bad"} << QStringList{"a\\b", "c:d", QString("e") + QChar(0x7) + "f"};
    }

    void refusedNames()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, refused);
        QDir::setCurrent(m_oTree.path());
        // Only the "bad" row creates its files, one per expected refused name, inside the shared
        // tree.
        if (paths == QStringList{"bad"}) {
            QVERIFY(QDir(m_oTree.path()).mkpath("bad"));
            for (const QString& sName : refused)
                QVERIFY(makeFile(at("bad/") + sName, 1));
        }
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        QList<VornTransferEntry*> lEntries;
        bool bTooLarge = false;
        QVERIFY(oWalk.run(paths, bTooLarge, lEntries) >= 0);
        // The order of refusedNames is not relied on: both lists are sorted before they are
        // compared.
        QStringList lRefused = VornTransferEntry::refusedNames(lEntries);
        lRefused.sort();
        QStringList lExpected = refused;
        lExpected.sort();
        QCOMPARE(lRefused, lExpected);
        qDeleteAll(lEntries);
    }

    void estimateAndLimits_data()
    {
        // The service address below is 24 characters; with the fixed 164 the
        // estimate is the files' size plus 188.
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<qint64>("uploadLimit");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("refused");
        QTest::newRow("1,000 bytes") << qint64(1000) << qint64(2000) << false << false;
        // An estimate of 1188 against a limit of 1189 is allowed. The next row refuses it when the
        // two are equal, so refusal starts at estimate >= limit.
        QTest::newRow("estimate one below the limit") << qint64(1000) << qint64(1189) << false << false;
        QTest::newRow("estimate equal to the limit") << qint64(1000) << qint64(1188) << false << true;
        QTest::newRow("estimate 2,147,483,647") << qint64(2147483647 - 188) << qint64(4000000000) << false << false;
        // 2,147,483,648 is one more than the largest signed 32-bit value, and that is where isWide
        // first becomes true.
        QTest::newRow("estimate 2,147,483,648") << qint64(2147483648LL - 188) << qint64(4000000000) << true << false;
    }

    void estimateAndLimits()
    {
        QFETCH(qint64, fileSize);
        QFETCH(qint64, uploadLimit);
        QFETCH(bool, wide);
        QFETCH(bool, refused);
        VornSettings().setValue(VornPrinterConfiguration::KEY_BASE_URL, "https://127.0.0.1:6553/x");
        QTemporaryDir oFolder;
        QVERIFY(makeFile(oFolder.path() + "/big.bin", fileSize));

        // A controller on the folder, not on the file, so m_bHasFolder is expected to be true.
        VornTransferController oController({oFolder.path()});
        oController.account().oConfiguration.setServerConfiguration(VornPrinterConfiguration::KEY_MAX_UPLOAD_SIZE,
                                                            QString::number(uploadLimit));
        bool bTooLarge = false;
        const qint64 nTotal = oController.getTransferSize(oController.m_lPaths, bTooLarge, oController.m_lEntries);
        QCOMPARE(nTotal, fileSize);
        // Even near 2 GiB the per-file check does not fire here: only the upload limit decides.
        QVERIFY(!bTooLarge);
        QCOMPARE(oController.m_nFileCount, 1);
        QVERIFY(oController.m_bHasFolder);
        const qint64 nEstimate = oController.estimateOf(nTotal);
        QCOMPARE(nEstimate, fileSize + 188);
        QCOMPARE(VornTransferController::isWide(nEstimate), wide);
        QCOMPARE(oController.isOverUploadLimit(nEstimate), refused);
        VornSettings().remove(VornPrinterConfiguration::KEY_BASE_URL);
    }

    void commandLine()
    {
        // A note of 1500 characters, which the controller cuts to 1000.
        const QString sNote(1500, QChar(0xe9));
        const VornLaunchRequest oRequest = VornStartup::parseCommandLine(
            {"VornFilesPrinter", "TRANSFER", "-note", sNote, "-subject", "S", "-users",
             "a@x.test;A@X.TEST;bad;;b@y.org; c@z.test ;not@valid;d@seven.example", "--", "DIR"});
        QCOMPARE(oRequest.mode, VornLaunchRequest::Transfer);
        VornTransferController oController(oRequest.paths);
        oController.setAdditionalArgs(oRequest.note, oRequest.subject, oRequest.users);
        QCOMPARE(oController.document().sMailNote, QString(1000, QChar(0xe9)));
        QCOMPARE(oController.document().sTitle, QString("S"));
        QCOMPARE(oController.m_lPaths, QStringList{"DIR"});
        QStringList lUsers;
        for (const VornEnlistmentContact* pContact : qAsConst(oController.document().lContacts)) {
            // Users from the command line never come in marked as owner.
            QVERIFY(!pContact->m_bOwner);
            lUsers << pContact->m_sUserName;
        }
        QCOMPARE(lUsers, (QStringList{"a@x.test", "b@y.org", "c@z.test", "d@seven.example"}));
    }

    void webSiteLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        // "fr" for these four, including "FR" in upper case.
        for (const char* sFrench : {"fr_FR", "fr_BE", "FR", "fr"})
            QTest::newRow(sFrench) << sFrench << "fr";
        // "en" for everything else, including "Fr_CA", "C" and the empty locale.
        for (const char* sOther : {"en_US", "es_ES", "Fr_CA", "C", ""})
            QTest::newRow(sOther) << sOther << "en";
    }

    void webSiteLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QCOMPARE(VornTransferUrl::siteLanguage(locale), language);
    }

    void emptyOptionsKeepTitleAndNote()
    {
        VornTransferController oController({"x/"});
        // A user list holding one empty string adds no contact, and empty title and note leave the
        // document's fields empty.
        oController.setAdditionalArgs(QString(), QString(), {QString()});
        QVERIFY(oController.document().sTitle.isEmpty());
        QVERIFY(oController.document().sMailNote.isEmpty());
        QVERIFY(oController.document().lContacts.isEmpty());
        // The first file name drops the trailing separator. With no paths, getFirstFilename gives
        // an empty string.
        QCOMPARE(oController.getFirstFilename(), QString("x"));
        QCOMPARE(VornTransferController({}).getFirstFilename(), QString());
    }
};

QTEST_MAIN(TestTransferEntries)
#include "tst_transferentries.moc"
