// The contents model: the transfer's entry tree as three columns, paths
// merged in at their place, entries removed, folder sizes kept in step.
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferentry.h"

#include "common/testsupport.h"
#include "transfer/transferfixture.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kestrane;
using vorntest::makeFile;
using vorntest::namesOf;

namespace {

VornTransferEntry* childNamed(const QList<VornTransferEntry*>& a_lEntries, const QString& a_sName)
{
    for (VornTransferEntry* pEntry : a_lEntries) {
        if (pEntry->m_sDisplayName == a_sName)
            return pEntry;
    }
    return nullptr;
}

} // namespace

class TestTransferModel : public QObject
{
    Q_OBJECT

private:
    // tree: top/ (a.txt 100, deep/mid/c.txt 300), loose.txt 1536,
    // extra/x.txt 5, extra/y.txt 6
    QTemporaryDir m_oTree;
    std::unique_ptr<VornTransferController> m_pController;
    std::unique_ptr<VornTransferDetailModel> m_pModel;
    std::unique_ptr<QAbstractItemModelTester> m_pTester;

    QString at(const QString& a_sRelative) const { return m_oTree.path() + '/' + a_sRelative; }

    // A controller whose entries are the walk of the given paths, and a model
    // over them watched by the model tester.
    void start(const QStringList& a_lRelative)
    {
        QStringList lPaths;
        for (const QString& sRelative : a_lRelative)
            lPaths << at(sRelative);
        m_pController.reset(new VornTransferController(lPaths));
        bool bTooLarge = false;
        QVERIFY(m_pController->getTransferSize(lPaths, bTooLarge, m_pController->m_lEntries) >= 0);
        m_pModel.reset(new VornTransferDetailModel(*m_pController, m_pController->m_lEntries));
        m_pTester.reset(
            new QAbstractItemModelTester(m_pModel.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    QList<VornTransferEntry*>& entries() { return m_pController->m_lEntries; }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(QDir(m_oTree.path()).mkpath("top/deep/mid"));
        QVERIFY(QDir(m_oTree.path()).mkpath("extra"));
        QVERIFY(makeFile(at("top/a.txt"), 100));
        QVERIFY(makeFile(at("top/deep/mid/c.txt"), 300));
        QVERIFY(makeFile(at("loose.txt"), 1536));
        QVERIFY(makeFile(at("extra/x.txt"), 5));
        QVERIFY(makeFile(at("extra/y.txt"), 6));
    }

    void cleanup()
    {
        m_pTester.reset();
        m_pModel.reset();
        m_pController.reset();
    }

    void shape()
    {
        start({"top", "loose.txt"});
        QCOMPARE(m_pModel->rowCount(), 2);
        QCOMPARE(m_pModel->columnCount(), 3);
        const QModelIndex oTop = m_pModel->index(0, 0);
        QCOMPARE(oTop.data().toString(), QString("top (400 o)"));
        QVERIFY(oTop.data(Qt::DecorationRole).value<QPixmap>().width() == 20);
        const QModelIndex oLoose = m_pModel->index(1, 0);
        QCOMPARE(oLoose.data().toString(), QString("loose.txt (1.50 Ko)"));
        QVERIFY(!oLoose.data(Qt::DecorationRole).isValid());
        QVERIFY(!m_pModel->index(1, 1).data().isValid());
        QCOMPARE(m_pModel->data(QModelIndex(), Qt::SizeHintRole).toSize(), QSize(320, 32));
        QCOMPARE(m_pModel->index(0, 2).data(Qt::SizeHintRole).toSize(), QSize(320, 32));
        QVERIFY(m_pModel->flags(m_pModel->index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(m_pModel->flags(oTop) & Qt::ItemIsEditable));

        // top > deep > mid > c.txt: parents lead back up, top rows have none.
        const QModelIndex oDeep = m_pModel->index(1, 0, oTop);
        const QModelIndex oMid = m_pModel->index(0, 0, oDeep);
        QCOMPARE(oMid.data().toString(), QString("mid (300 o)"));
        QCOMPARE(m_pModel->parent(oMid), oDeep);
        QCOMPARE(m_pModel->parent(oDeep), oTop);
        QVERIFY(!m_pModel->parent(oTop).isValid());
        QCOMPARE(m_pModel->rowCount(m_pModel->index(0, 1)), 0);
    }

    void addingPlacesPaths()
    {
        start({"top", "loose.txt"});
        VornTransferEntry* pTop = entries().first();
        VornTransferEntry* pMid = childNamed(childNamed(pTop->m_lChildren, "deep")->m_lChildren, "mid");

        // Files made since the walk. One of a folder in the tree becomes that
        // folder's last child; one whose own folder is not in the tree joins
        // the nearest folder that is.
        QVERIFY(QDir(m_oTree.path()).mkpath("top/deep/mid/later"));
        QVERIFY(makeFile(at("top/deep/mid/new.txt"), 7));
        QVERIFY(makeFile(at("top/deep/mid/later/n.txt"), 8));
        m_pModel->addEntries({at("top/deep/mid/later/n.txt"), at("top/deep/mid/new.txt")});
        QCOMPARE(namesOf(pMid->m_lChildren), (QStringList{"c.txt", "n.txt", "new.txt"}));
        QCOMPARE(pMid->m_lChildren.at(1)->m_sPath, QDir::toNativeSeparators(at("top/deep/mid/later/n.txt")));
        QVERIFY(QDir(at("top/deep/mid/later")).removeRecursively());
        QVERIFY(QFile::remove(at("top/deep/mid/new.txt")));

        // Outside every folder: a new last top-level row, named after the file.
        m_pModel->addEntries({at("extra/x.txt")});
        QCOMPARE(namesOf(entries()), (QStringList{"top", "loose.txt", "x.txt"}));
        QCOMPARE(m_pModel->rowCount(), 3);
        QCOMPARE(entries().last()->m_nSize, qint64(5));
    }

    // The same folder twice in the tree (named twice on the command line, once
    // inside the other): a new file goes to the first top-level entry in the
    // list that holds its folder, at the deepest folder there.
    void firstTopLevelFolderHoldingItTakesIt_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("taker");
        QTest::newRow("inner one first") << QStringList{"top/deep", "top"} << 0;
        QTest::newRow("outer one first") << QStringList{"top", "top/deep"} << 0;
        QTest::newRow("a file before both") << QStringList{"loose.txt", "top/deep", "top"} << 1;
    }

    void firstTopLevelFolderHoldingItTakesIt()
    {
        QFETCH(QStringList, paths);
        QFETCH(int, taker);
        start(paths);
        QVERIFY(makeFile(at("top/deep/mid/new.txt"), 7));
        m_pModel->addEntries({at("top/deep/mid/new.txt")});
        QVERIFY(QFile::remove(at("top/deep/mid/new.txt")));
        VornTransferEntry* pTaker = entries().at(taker);
        VornTransferEntry* pDeep =
            pTaker->m_sDisplayName == "deep" ? pTaker : childNamed(pTaker->m_lChildren, "deep");
        VornTransferEntry* pMid = childNamed(pDeep->m_lChildren, "mid");
        QCOMPARE(namesOf(pMid->m_lChildren), (QStringList{"c.txt", "new.txt"}));
        // Nowhere else.
        for (int i = 0; i < entries().size(); ++i) {
            if (i == taker || !entries().at(i)->m_bFolder)
                continue;
            VornTransferEntry* pOther = entries().at(i);
            VornTransferEntry* pOtherDeep =
                pOther->m_sDisplayName == "deep" ? pOther : childNamed(pOther->m_lChildren, "deep");
            QCOMPARE(namesOf(childNamed(pOtherDeep->m_lChildren, "mid")->m_lChildren), QStringList{"c.txt"});
        }
        // The row's parent leads back to that folder.
        const QModelIndexList lFound = m_pModel->match(m_pModel->index(taker, 0), Qt::DisplayRole, "new.txt (", 1,
                                                       Qt::MatchStartsWith | Qt::MatchRecursive);
        QCOMPARE(lFound.size(), 1);
        QCOMPARE(lFound.first().parent().internalPointer(), static_cast<void*>(pMid));
        QCOMPARE(lFound.first().row(), 1);
    }

    void addedFolderTakesInOneTopLevelEntry()
    {
        start({"extra/x.txt", "extra/y.txt"});
        VornTransferEntry* pX = entries().at(0);
        VornTransferEntry* pY = entries().at(1);
        m_pModel->addEntries({at("extra")});
        // Only the first entry inside the new folder moves into it.
        QCOMPARE(entries().size(), 2);
        QCOMPARE(entries().at(0), pY);
        VornTransferEntry* pExtra = entries().at(1);
        QVERIFY(pExtra->m_bFolder);
        QCOMPARE(pExtra->m_sDisplayName, QString("extra"));
        QCOMPARE(pExtra->m_lChildren, QList<VornTransferEntry*>{pX});
        QCOMPARE(pX->m_sDisplayName, QString("x.txt"));
        QCOMPARE(m_pModel->root()->m_lChildren, entries());
        // The folder's size waits for the screen to recompute it.
        QCOMPARE(pExtra->m_nSize, qint64(0));
        QCOMPARE(m_pModel->updateTransferFileSize(pExtra), qint64(5));
    }

    void removing()
    {
        start({"top", "loose.txt"});
        VornTransferEntry* pTop = entries().first();
        VornTransferEntry* pDeep = childNamed(pTop->m_lChildren, "deep");
        VornTransferEntry* pC = childNamed(childNamed(pDeep->m_lChildren, "mid")->m_lChildren, "c.txt");

        // A nested entry: the list is unchanged, every folder above it shrinks.
        m_pModel->removeEntry(pC);
        QCOMPARE(namesOf(entries()), (QStringList{"top", "loose.txt"}));
        QCOMPARE(pDeep->m_nSize, qint64(0));
        QCOMPARE(pTop->m_nSize, qint64(100));
        QCOMPARE(m_pModel->index(0, 0).data().toString(), QString("top (100 o)"));

        // A top-level entry also leaves the controller's list.
        m_pModel->removeEntry(entries().last());
        QCOMPARE(namesOf(entries()), QStringList{"top"});
        QCOMPARE(m_pModel->rowCount(), 1);
        QCOMPARE(m_pModel->parentOf(pDeep), pTop);
        QCOMPARE(m_pModel->parentOf(pC), nullptr);
    }

    void modelReleasesNoEntry()
    {
        start({"top"});
        VornTransferEntry* pTop = entries().first();
        m_pTester.reset();
        m_pModel.reset();
        // Still the controller's, whole.
        QCOMPARE(entries(), QList<VornTransferEntry*>{pTop});
        QCOMPARE(namesOf(pTop->m_lChildren), (QStringList{"a.txt", "deep"}));
        VornTransferDetailModel oAgain(*m_pController, m_pController->m_lEntries);
        QCOMPARE(oAgain.rowCount(), 1);
    }

    void scriptedEditsUnderTheTester()
    {
        start({"loose.txt"});
        m_pModel->addEntries({at("top"), at("top/a.txt"), at("top/deep"), at("top/deep/mid"),
                              at("top/deep/mid/c.txt")});
        m_pModel->addEntries({at("extra/x.txt"), at("extra/y.txt")});
        m_pModel->addEntries({at("extra")});
        m_pModel->updateTransferFileSize(entries().at(1));
        QCOMPARE(namesOf(entries()), (QStringList{"loose.txt", "top", "y.txt", "extra"}));
        QCOMPARE(entries().at(1)->m_nSize, qint64(400));
        while (entries().size() > 1)
            m_pModel->removeEntry(entries().first());
        m_pModel->removeEntry(entries().first()->m_lChildren.first());
        QCOMPARE(m_pModel->rowCount(), 1);
        QCOMPARE(m_pModel->rowCount(m_pModel->index(0, 0)), 0);
    }
};

QTEST_MAIN(TestTransferModel)
#include "tst_transfermodel.moc"
