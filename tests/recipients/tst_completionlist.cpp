// The completion list in a recipient input, fed by the completion request to
// the local service's directory: typed letters bring suggestions, the pop-up
// filters them, and a suggestion picked with the keys gives its address; the
// directory's groups are offered with their directory.
#include "recipients/vorncompletermodel.h"
#include "webservice/vornservices_directorycalls.h"

#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace kestrane;

namespace {

const char* const kPassword = "Completion-Password-1";
const QString kLogin = QStringLiteral("completion@vornfiles.test");

} // namespace

class TestCompletionList : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::SessionController m_oController;

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        QVERIFY(vorntest::signInSession(m_oService, m_oController, kLogin, kPassword));
    }

    void pickASuggestionWithTheKeys()
    {
        // The input as the recipients screen sets it up.
        QWidget oScreen;
        auto* pEdit = new QLineEdit(&oScreen);
        auto* pCompleter = new QCompleter(&oScreen);
        auto* pModel = new VornCompleterModel(&oScreen);
        pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
        pCompleter->setFilterMode(Qt::MatchContains);
        pCompleter->setCompletionMode(QCompleter::PopupCompletion);
        pCompleter->setCompletionRole(VornCompleterModel::CompletionRole);
        pCompleter->setModel(pModel);
        pCompleter->popup()->setItemDelegate(new VornCompleterDelegate(&oScreen));
        pEdit->setCompleter(pCompleter);
        QStringList lChosen;
        connect(pCompleter, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
                [&lChosen](const QModelIndex& a_oIndex) { lChosen.append(a_oIndex.data(Qt::DisplayRole).toString()); });
        connect(&m_oController, &VornController::updateCompleter, &oScreen,
                [pModel, pCompleter](const QStringList& a_lList, bool a_bFromDirectories) {
                    QStringList lAll;
                    if (a_bFromDirectories)
                        lAll << "Clients[1]"
                             << "[2]"
                             << "_Support[4]";
                    pModel->setDatas(lAll + a_lList);
                    pCompleter->complete();
                });
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));

        pEdit->setFocus();
        QTest::keyClicks(pEdit, "dupont");
        VornServices_AutoCompleteEnlistment::callService(&m_oController, pEdit->text());
        QTRY_VERIFY(pCompleter->popup()->isVisible());
        // Only the contacts whose address holds the text are left.
        const int nRows = pCompleter->completionModel()->rowCount();
        QVERIFY(nRows > 0 && nRows <= 10);
        for (int i = 0; i < nRows; ++i) {
            const QModelIndex oIndex = pCompleter->completionModel()->index(i, 0);
            QVERIFY(oIndex.data(Qt::DisplayRole).toString().contains("dupont"));
            QVERIFY(VornCompleterDelegate::isContactRow(oIndex));
            QVERIFY(VornCompleterDelegate::rowText(oIndex).contains("<"));
        }
        QTest::keyClick(pCompleter->popup(), Qt::Key_Down);
        QTest::keyClick(pCompleter->popup(), Qt::Key_Return);
        QCOMPARE(lChosen.size(), 1);
        QVERIFY(lChosen.first().contains("dupont") && lChosen.first().contains('@'));
        QVERIFY(!lChosen.first().contains('<'));
        QCOMPARE(pEdit->text(), lChosen.first());

        // A group is matched on its label and shown with its directory.
        pEdit->clear();
        QTest::keyClicks(pEdit, "supp");
        VornServices_AutoCompleteEnlistment::callService(&m_oController, pEdit->text());
        QTRY_VERIFY(pCompleter->popup()->isVisible());
        QCOMPARE(pCompleter->completionModel()->rowCount(), 1);
        const QModelIndex oGroup = pCompleter->completionModel()->index(0, 0);
        QVERIFY(!VornCompleterDelegate::isContactRow(oGroup));
        QCOMPARE(VornCompleterDelegate::rowText(oGroup), QString::fromUtf8("Membres de l'équipe : Support"));
        QTest::keyClick(pCompleter->popup(), Qt::Key_Down);
        QTest::keyClick(pCompleter->popup(), Qt::Key_Return);
        QCOMPARE(lChosen.last(), QString::fromUtf8("_Support (Annuaire de la société)"));
    }
};

QTEST_MAIN(TestCompletionList)
#include "tst_completionlist.moc"
