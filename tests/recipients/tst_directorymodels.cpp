// The directory's item models and the completion list: check states and
// selection of a page, the group selector's rows and texts, the completion
// roles of each kind of suggestion and the text and icon of its row.
#include "recipients/vorncompletermodel.h"
#include "recipients/vorndirectorydelegate.h"
#include "recipients/vorndirectorymodel.h"
#include "widgets/ksutilities.h"

#include "common/testsupport.h"

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

using namespace kestrane;

namespace {

VornDirectoryEntry* entry(const QString& a_sAddress, bool a_bSelected = false)
{
    auto* pEntry = new VornDirectoryEntry();
    pEntry->identifier = a_sAddress;
    pEntry->selected = a_bSelected;
    return pEntry;
}

VornDirectoryGroup* group(int a_nValue, const QString& a_sLabel)
{
    auto* pGroup = new VornDirectoryGroup();
    pGroup->value = a_nValue;
    pGroup->label = a_sLabel;
    return pGroup;
}

// Directories owned by the test.
struct Directories
{
    VornDirectories map;
    ~Directories() { deleteDirectoryGroups(map); }
};

} // namespace

class TestDirectoryModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void pageChecksAndSelection()
    {
        VornDirectoryModel oModel;
        QSignalSpy oChanged(&oModel, &VornDirectoryModel::dataChanged);
        QSignalSpy oSelection(&oModel, &VornDirectoryModel::selectionChanged);

        // An empty page still reports a select-all.
        QCOMPARE(oModel.rowCount(), 0);
        oModel.selectAll(true);
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(oSelection.count(), 1);
        QCOMPARE(oModel.countSelected(), 0);
        QVERIFY(oModel.getSelection().isEmpty());

        oModel.updateData({entry("a@x.fr"), entry("b@x.fr", true), entry("c@x.fr")});
        QCOMPARE(oSelection.count(), 1); // a new page is no selection change
        QCOMPARE(oModel.rowCount(), 3);
        QCOMPARE(oModel.rowCount(oModel.index(0, 0)), 0);
        QVERIFY(!oModel.index(3, 0).isValid());
        QVERIFY(!oModel.index(-1, 0).isValid());
        QVERIFY(!oModel.parent(oModel.index(1, 0)).isValid());
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(oModel.data(oModel.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!oModel.data(oModel.index(0, 0), Qt::DisplayRole).isValid());
        QVERIFY(oModel.flags(oModel.index(0, 0)) & Qt::ItemIsUserCheckable);

        // Another role changes nothing and says nothing.
        QVERIFY(oModel.setData(oModel.index(0, 0), Qt::Checked, Qt::EditRole));
        QCOMPARE(oSelection.count(), 1);
        QCOMPARE(oModel.countSelected(), 1);
        QVERIFY(oModel.setData(oModel.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(oSelection.count(), 2);
        QCOMPARE(oModel.getSelection().size(), 2);
        QCOMPARE(oModel.getSelection().at(0)->identifier, QString("b@x.fr"));
        QCOMPARE(oModel.getSelection().at(1)->identifier, QString("c@x.fr"));
        oModel.selectAll(false);
        QCOMPARE(oModel.countSelected(), 0);

        // The page replaced: the old entries go (the sanitizer watches), an
        // entry kept in the new page stays.
        VornDirectoryEntry* pKept = oModel.getEntry(oModel.index(0, 0));
        oModel.updateData({pKept, entry("d@x.fr")});
        QCOMPARE(oModel.getEntry(oModel.index(0, 0))->identifier, QString("a@x.fr"));
        QCOMPARE(oModel.rowCount(), 2);
    }

    void groupRows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("personal") << 1 << "Clients"
                                  << "Clients (Personnel)";
        QTest::newRow("team members") << 2 << "  "
                                      << "Membres (Equipe Ventes)";
        QTest::newRow("team group") << 2 << "Alpha"
                                    << "Alpha (Equipe Ventes)";
        QTest::newRow("team members renamed") << 2 << "_Ventes"
                                              << "_Ventes (Equipe Ventes)";
        QTest::newRow("another team") << 4 << "_Support" << QString::fromUtf8("Equipe Support (Société)");
        QTest::newRow("company group") << 4 << "HR" << QString::fromUtf8("HR (Société)");
        QTest::newRow("markup stays text") << 4 << "<b>x</b>" << QString::fromUtf8("<b>x</b> (Société)");
    }

    void groupRows()
    {
        QFETCH(int, key);
        QFETCH(QString, label);
        QFETCH(QString, text);
        Directories oDirectories;
        oDirectories.map.insert(key, qMakePair(key == 2 ? QString("Ventes") : QString(), QList<VornDirectoryGroup*>{
                                                                                             group(5, label)}));
        VornDirectoryGroupsModel oModel(oDirectories.map);
        QCOMPARE(oModel.rowCount(), 2);
        QCOMPARE(oModel.data(oModel.index(0, 0), Qt::DisplayRole).toString(), QString("Aucun groupe"));
        QVERIFY(oModel.data(oModel.index(0, 0), Qt::FontRole).value<QFont>().italic());
        QVERIFY(oModel.data(oModel.index(0, 0), Qt::ForegroundRole).isValid());
        QVERIFY(!oModel.data(oModel.index(0, 0), Qt::UserRole).value<VornDirectoryGroup*>());
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::DisplayRole).toString(), text);
        QVERIFY(!oModel.data(oModel.index(1, 0), Qt::FontRole).value<QFont>().italic());
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::UserRole).value<VornDirectoryGroup*>()->value, 5);
        QVERIFY(!oModel.index(2, 0).isValid());
    }

    void groupRowOrder()
    {
        Directories oDirectories;
        VornDirectoryGroupsModel oModel(oDirectories.map);
        QCOMPARE(oModel.rowCount(), 0); // no group: not even "Aucun groupe"
        oDirectories.map.insert(4, qMakePair(QString(), QList<VornDirectoryGroup*>{group(41, "C1"), group(42, "C2")}));
        oDirectories.map.insert(1, qMakePair(QString(), QList<VornDirectoryGroup*>{group(11, "P1")}));
        oDirectories.map.insert(2, qMakePair(QString("T"), QList<VornDirectoryGroup*>{}));
        QCOMPARE(oModel.rowCount(), 4);
        QList<int> lValues;
        for (int i = 1; i < oModel.rowCount(); ++i)
            lValues.append(oModel.data(oModel.index(i, 0), Qt::UserRole).value<VornDirectoryGroup*>()->value);
        QCOMPARE(lValues, (QList<int>{11, 41, 42}));
    }

    void contactToolTips_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QList<int>>("groups");
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<QString>("tip");
        const QString sPrivate = QString::fromUtf8(
            "Ce contact n'est présent que dans votre annuaire personnel.\nSi vous l'ajoutez, il sera indiqué comme "
            "étant un contact privé par défaut.\n\n");
        QTest::newRow("no names, private, no group")
            << "" << "" << QList<int>{} << QList<int>{-1}
            << "a@x.fr\n\n" + sPrivate + "Ce contact ne fait partie d'aucun groupe";
        QTest::newRow("team and company groups")
            << "Jo" << "Doe" << QList<int>{20, 40, 77} << QList<int>{-1, 2}
            << QString::fromUtf8("Jo Doe <a@x.fr>\n\nCe contact fait partie des groupes suivants :\n"
                                 "● G (Annuaire de mon équipe)\n● H (Annuaire société)");
        QTest::newRow("personal first, first name only")
            << "Jo" << "" << QList<int>{10} << QList<int>{1}
            << QString::fromUtf8("Jo <a@x.fr>\n\nCe contact fait partie des groupes suivants :\n"
                                 "● P (Annuaire personnel)");
    }

    void contactToolTips()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QList<int>, groups);
        QFETCH(QList<int>, sources);
        QFETCH(QString, tip);
        Directories oDirectories;
        oDirectories.map.insert(1, qMakePair(QString(), QList<VornDirectoryGroup*>{group(10, "P")}));
        oDirectories.map.insert(2, qMakePair(QString("T"), QList<VornDirectoryGroup*>{group(20, "G")}));
        oDirectories.map.insert(4, qMakePair(QString(), QList<VornDirectoryGroup*>{group(40, "H"), group(10, "X")}));
        VornDirectoryModel oModel;
        VornDirectoryDelegate oDelegate(oModel, oDirectories.map);
        VornDirectoryEntry oEntry;
        oEntry.identifier = "a@x.fr";
        oEntry.firstname = first;
        oEntry.lastname = last;
        oEntry.setGroups(groups);
        oEntry.setSources(sources);
        QCOMPARE(oDelegate.toolTipText(oEntry), tip);
    }

    // Every layout of a row is drawn (sorts, names or none, ticked on an
    // alternate line) without the view going wrong.
    void contactRowsAreDrawn()
    {
        Directories oDirectories;
        VornDirectoryModel oModel;
        auto* pNamed = entry("a@x.fr", true);
        pNamed->firstname = "Jo";
        pNamed->lastname = "Doe";
        auto* pLast = entry("b@x.fr", true);
        pLast->lastname = "Solo";
        oModel.updateData({pNamed, pLast, entry("c@x.fr")});
        VornDirectoryListView oView;
        oView.setAlternatingRowColors(true);
        oView.setModel(&oModel);
        VornDirectoryDelegate oDelegate(oModel, oDirectories.map);
        oView.setItemDelegate(&oDelegate);
        oView.resize(320, 200);
        for (int nSort : {0, 1, 2}) {
            oModel.sortType = nSort;
            QVERIFY(!oView.grab().toImage().isNull());
        }
        QCOMPARE(oDelegate.sizeHint(QStyleOptionViewItem(), oModel.index(0, 0)).height(),
                 int(KSUtilities::adjustSizeForCurrentDPI(42.0f)));
    }

    void completionRoles_data()
    {
        QTest::addColumn<QString>("suggestion");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("contact");
        QTest::newRow("named contact") << "Doe Jo <jo@x.fr>"
                                       << "jo@x.fr"
                                       << "jo@x.fr"
                                       << "Doe Jo <jo@x.fr>" << true;
        QTest::newRow("address only") << "<jo@x.fr>"
                                      << "jo@x.fr"
                                      << "jo@x.fr"
                                      << "<jo@x.fr>" << true;
        QTest::newRow("plain address") << " jo@x.fr "
                                       << "jo@x.fr"
                                       << "jo@x.fr"
                                       << " jo@x.fr " << true;
        QTest::newRow("team group") << "Sales[2]" << QString::fromUtf8("Sales (Annuaire de l'équipe)") << "Sales"
                                    << QString::fromUtf8("Sales (Annuaire de l'équipe)") << false;
        QTest::newRow("own team") << "[2]" << QString::fromUtf8("(Annuaire de l'équipe)") << ""
                                  << QString::fromUtf8("Membres de mon équipe") << false;
        QTest::newRow("another team") << "_Support[4]" << QString::fromUtf8("_Support (Annuaire de la société)")
                                      << "_Support" << QString::fromUtf8("Membres de l'équipe : Support") << false;
        QTest::newRow("personal group") << "Clients[1]"
                                        << "Clients (Annuaire personnel)"
                                        << "Clients"
                                        << "Clients (Annuaire personnel)" << false;
        QTest::newRow("unknown key") << "G[9]"
                                     << "G"
                                     << "G"
                                     << "G[9]" << false;
        QTest::newRow("not a number") << "G[x]"
                                      << "G"
                                      << "G"
                                      << "G[x]" << false;
        QTest::newRow("seven-letter domain ending") << "<a@b.toolong>"
                                                    << "a@b.toolong"
                                                    << "a@b.toolong"
                                                    << "<a@b.toolong>" << true;
        QTest::newRow("digits in the domain ending") << "<a@b.c0m>"
                                                     << "a@b.c0m"
                                                     << "a@b.c0m"
                                                     << "<a@b.c0m>" << false;
        QTest::newRow("marks reversed") << "x>y<z" << "x>y<z" << "x>y<z" << "x>y<z" << false;
    }

    void completionRoles()
    {
        QFETCH(QString, suggestion);
        QFETCH(QString, display);
        QFETCH(QString, completion);
        QFETCH(QString, row);
        QFETCH(bool, contact);
        VornCompleterModel oModel;
        QSignalSpy oReset(&oModel, &VornCompleterModel::modelReset);
        oModel.setDatas({suggestion});
        oModel.setDatas({suggestion});
        QCOMPARE(oReset.count(), 2);
        QCOMPARE(oModel.rowCount(), 1);
        const QModelIndex oIndex = oModel.index(0, 0);
        QCOMPARE(oModel.data(oIndex, Qt::UserRole).toString(), suggestion);
        QCOMPARE(oModel.data(oIndex, Qt::DisplayRole).toString(), display);
        QCOMPARE(oModel.data(oIndex, Qt::EditRole).toString(), display);
        QCOMPARE(oModel.data(oIndex, VornCompleterModel::CompletionRole).toString(), completion);
        QVERIFY(!oModel.data(oIndex, Qt::ToolTipRole).isValid());
        QVERIFY(!oModel.data(oModel.index(1, 0), Qt::DisplayRole).isValid());
        QCOMPARE(VornCompleterDelegate::rowText(oIndex), row);
        QCOMPARE(VornCompleterDelegate::isContactRow(oIndex), contact);
    }

    void completionRowsAreDrawn()
    {
        VornCompleterModel oModel;
        oModel.setDatas({"Doe Jo <jo@x.fr>", "Sales[2]"});
        QListView oView;
        VornCompleterDelegate oDelegate;
        oView.setModel(&oModel);
        oView.setItemDelegate(&oDelegate);
        oView.resize(300, 200);
        const QImage oImage = oView.grab().toImage();
        QVERIFY(!oImage.isNull());
        QCOMPARE(oDelegate.sizeHint(QStyleOptionViewItem(), oModel.index(0, 0)).height(),
                 int(KSUtilities::adjustSizeForCurrentDPI(32.0f)));
    }
};

QTEST_MAIN(TestDirectoryModels)
#include "tst_directorymodels.moc"
