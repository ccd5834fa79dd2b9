// Folders owned by someone else, changed while the sender chooses them: a
// file or a folder swapped for a link to the sender's private files, before
// the contents screen adds what it listed or while the walk goes down a
// folder. Nothing outside the chosen folder may become an entry or be read by
// the build.
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferwalk.h"
#include "protection/s_index.h"
#include "widgets/ksmessagebox.h"

#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <rapidjson/document.h>

#include <memory>
#include <sstream>

#include <sys/stat.h>

using namespace kestrane;
using vorntest::whenShown;

namespace {

const QByteArray kSecret = "the sender's private text";

QList<const VornTransferEntry*> allEntries(const QList<VornTransferEntry*>& a_lEntries)
{
    QList<const VornTransferEntry*> lAll;
    QList<const VornTransferEntry*> lStack(a_lEntries.begin(), a_lEntries.end());
    while (!lStack.isEmpty()) {
        const VornTransferEntry* pEntry = lStack.takeLast();
        lAll.append(pEntry);
        for (const VornTransferEntry* pChild : pEntry->m_lChildren)
            lStack.append(pChild);
    }
    return lAll;
}

// What of the secret the entries let through: opened one by one, and by the
// build's index and encryption (whose hashes are those of what it read).
QStringList secretReads(VornTransferController& a_oController)
{
    QStringList lReads;
    const QString sSecretHash =
        QString::fromLatin1(QCryptographicHash::hash(kSecret, QCryptographicHash::Sha256).toHex());
    for (const VornTransferEntry* pEntry : allEntries(a_oController.m_lEntries)) {
        QFile oFile;
        if (!pEntry->m_bFolder && pEntry->open(oFile) == VornTransferSource::Result::Ok &&
            oFile.readAll() == kSecret)
            lReads << "opened: " + pEntry->m_sPath;
    }
    qint64 nOffset = 0;
    QString sError;
    a_oController.m_mOffsets.clear();
    std::unique_ptr<s_index> pIndex(a_oController.generateIndex(a_oController.m_lEntries, nOffset, sError, true));
    if (pIndex) {
        std::ostringstream oStream;
        a_oController.cryptDataToFile(oStream);
        for (const s_index* pNode : a_oController.m_mOffsets) {
            if (QString::fromStdString(pNode->hash) == sSecretHash)
                lReads << "encrypted: " + pNode->sourcePath;
        }
    }
    a_oController.m_mOffsets.clear();
    return lReads;
}

// root/ a.txt, sub/b.txt, out -> ../private/b.txt (so that the contents
// screen's notice shows); private/ b.txt and secret.txt hold the secret.
struct Tree {
    QTemporaryDir oDir;
    QString at(const QString& a_sRelative) const { return oDir.path() + '/' + a_sRelative; }
    bool make()
    {
        return QDir(oDir.path()).mkpath("root/sub") && QDir(oDir.path()).mkpath("private") &&
               vorntest::writeFile(at("root/a.txt"), "inside a") && vorntest::writeFile(at("root/sub/b.txt"), "inside b") &&
               vorntest::writeFile(at("private/b.txt"), kSecret) && vorntest::writeFile(at("private/secret.txt"), kSecret) &&
               QFile::link(at("private/b.txt"), at("root/out"));
    }
    // The owner of root/ puts a link to the private place where a name was.
    bool swap(const QString& a_sName, const QString& a_sPrivate)
    {
        return QDir().rename(at("root/" + a_sName), at("moved-" + a_sName)) &&
               QFile::link(at(a_sPrivate), at("root/" + a_sName));
    }
};

} // namespace

class TestTransferSwap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void cleanup() { VornTransferWalk::setLookupHook(nullptr); }

    // "Add a folder" lists the folder, tells of the link that leads outside,
    // and adds once the notice is read: the folder's owner swaps a file or a
    // folder for a link while the notice is open.
    void contentsScreenSwap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("privatePlace");
        QTest::newRow("file for a link to a file outside") << "a.txt" << "private/secret.txt";
        QTest::newRow("folder for a link to a folder outside") << "sub" << "private";
    }

    void contentsScreenSwap()
    {
        QFETCH(QString, name);
        QFETCH(QString, privatePlace);
        Tree oTree;
        QVERIFY(oTree.make());
        VornTransferController oController{QStringList()};
        rapidjson::Document oAnswer;
        oAnswer.Parse("{\"configuration\":{\"Options\":{\"MaxUploadSize64\":\"1000000000\"}}}");
        oController.account().oConfiguration.loadServerConfiguration(oAnswer);
        VornTransferDetails oScreen(oController);
        oScreen.show();

        bool bSwapped = false;
        QString sNotice;
        auto pWatch = whenShown<KSMessageBox>([&](KSMessageBox* a_pBox) {
            sNotice = a_pBox->findChild<QLabel*>("message")->text();
            bSwapped = oTree.swap(name, privatePlace);
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        VornTransferDetails::setNextFolder(oTree.at("root"));
        QSignalSpy oAdded(&oScreen, &VornTransferDetails::addingEnded);
        QTest::mouseClick(oScreen.findChild<QPushButton*>("addFolder"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(oAdded.count(), 1, 30000);
        QVERIFY(*pWatch);
        QVERIFY(bSwapped);
        QVERIFY2(sNotice.contains(oTree.at("root/out")), qPrintable(sNotice));
        QCOMPARE(vorntest::namesOf(oController.m_lEntries), QStringList{"root"});
        QCOMPARE(secretReads(oController), QStringList());
    }

    // What the walk records of a name is what its one look-up found: the name
    // swapped right after that look-up (for another file, or for a link to a
    // file or a folder outside) changes neither the entry's kind, size and
    // identity nor, for a folder, what is listed in it. A walk that looked
    // the name up again by its path would record what stands there now.
    void walkRecordsItsOneLookUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("privatePlace"); // empty: another file
        QTest::newRow("file for another file") << "a.txt" << "";
        QTest::newRow("file for a link to a file outside") << "a.txt" << "private/secret.txt";
        QTest::newRow("folder for a link to a folder outside") << "sub" << "private";
    }

    void walkRecordsItsOneLookUp()
    {
        QFETCH(QString, name);
        QFETCH(QString, privatePlace);
        Tree oTree;
        QVERIFY(oTree.make());
        const auto identity = [&oTree](const QString& a_sRelative) {
            struct stat oInfo;
            return ::lstat(QFile::encodeName(oTree.at(a_sRelative)).constData(), &oInfo) == 0
                       ? qMakePair(quint64(oInfo.st_dev), quint64(oInfo.st_ino))
                       : qMakePair(quint64(0), quint64(0));
        };
        const auto oLookedUp = identity("root/" + name);
        const auto oInside = identity("root/sub/b.txt");
        bool bSwapped = false;
        VornTransferWalk::setLookupHook([&](const QString& a_sPath) {
            if (bSwapped || !a_sPath.endsWith('/' + name))
                return;
            if (privatePlace.isEmpty())
                bSwapped = QDir().rename(oTree.at("root/" + name), oTree.at("moved-" + name))
                           && vorntest::writeFile(oTree.at("root/" + name), kSecret);
            else
                bSwapped = oTree.swap(name, privatePlace);
        });
        VornTransferController oController{QStringList()};
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        bool bTooLarge = false;
        QVERIFY(oWalk.run({oTree.at("root")}, bTooLarge, oController.m_lEntries) >= 0);
        QVERIFY(bSwapped);
        QCOMPARE(oWalk.skipped(), QStringList{oTree.at("root/out")});

        const VornTransferEntry* pEntry = nullptr;
        for (const VornTransferEntry* pFound : allEntries(oController.m_lEntries))
            if (pFound->m_sPath == oTree.at("root/" + name))
                pEntry = pFound;
        QVERIFY(pEntry);
        QCOMPARE(qMakePair(pEntry->m_pPlace->device, pEntry->m_pPlace->inode), oLookedUp);
        if (name == "sub") {
            QVERIFY(pEntry->m_bFolder);
            QCOMPARE(vorntest::namesOf(pEntry->m_lChildren), QStringList{"b.txt"});
            const VornTransferEntry* pChild = pEntry->m_lChildren.first();
            QCOMPARE(pChild->m_nSize, qint64(8));
            QCOMPARE(qMakePair(pChild->m_pPlace->device, pChild->m_pPlace->inode), oInside);
        } else {
            QVERIFY(!pEntry->m_bFolder);
            QCOMPARE(pEntry->m_nSize, qint64(8));
        }
    }

    // The walk looks a folder up, then goes down into it: the folder swapped
    // for a link in between leads it nowhere else.
    void parentFolderSwap()
    {
        Tree oTree;
        QVERIFY(oTree.make());
        QVERIFY(vorntest::writeFile(oTree.at("private/a.txt"), kSecret));
        bool bSwapped = false;
        VornTransferWalk::setLookupHook([&](const QString& a_sPath) {
            if (a_sPath.endsWith("/sub") && !bSwapped)
                bSwapped = oTree.swap("sub", "private");
        });
        VornTransferController oController{QStringList()};
        VornTransferWalk oWalk([](qint64 a_nSize) { return a_nSize; });
        bool bTooLarge = false;
        QVERIFY(oWalk.run({oTree.at("root")}, bTooLarge, oController.m_lEntries) >= 0);
        QVERIFY(bSwapped);
        QCOMPARE(secretReads(oController), QStringList());
        // What sub/ held when it was looked up is what the entries are; the
        // build refuses it, as sub/ is a link now.
        for (const VornTransferEntry* pEntry : allEntries(oController.m_lEntries)) {
            QFile oFile;
            if (pEntry->m_sPath.contains("/sub/"))
                QCOMPARE(pEntry->open(oFile), VornTransferSource::Result::Changed);
        }
    }
};

QTEST_MAIN(TestTransferSwap)
#include "tst_transferswap.moc"
