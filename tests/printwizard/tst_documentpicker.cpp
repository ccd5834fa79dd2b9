// The existing-document picker against the local service: the account's
// documents in the table, the one already chosen selected, the filter, the
// sorting with rows that keep their own cells, the choice written into the
// controller and shown by the document step; an empty list and a failure.
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinterselectfile.h"
#include "recipients/vornenlistmentcontact.h"
#include "widgets/ksmessageboxyn.h"

#include "common/unanswereddialogs.h"

#include "wizardfixture.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kOwner = QStringLiteral("picker@vornfiles.test");
const QString kEmpty = QStringLiteral("nothing@vornfiles.test");

QWidget* screen(VornPrinterController& a_oController)
{
    return a_oController.m_pWindow->currentScreen;
}

QLabel* band(QWidget* a_pScreen, const QString& a_sText)
{
    for (QLabel* pLabel : a_pScreen->findChildren<QLabel*>())
        if (pLabel->text() == a_sText && pLabel->isVisible())
            return pLabel;
    return nullptr;
}

void clickRow(QTableWidget* a_pTable, int a_nRow)
{
    const QRect oRect = a_pTable->visualItemRect(a_pTable->item(a_nRow, 1));
    QTest::mouseClick(a_pTable->viewport(), Qt::LeftButton, Qt::NoModifier, oRect.center());
}

} // namespace

class TestDocumentPicker : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    // Content names by version: each document has a version of its own.
    QMap<QString, QString> m_mNames;

    // Signs in and shows the document step in the window.
    std::unique_ptr<WizardController> atDocumentStep(PrintJob& a_oJob, const QString& a_sLogin)
    {
        auto pController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        pController->launch();
        if (!signInQuietly(*pController, a_sLogin))
            return nullptr;
        emit pController->connectUserDoneSig();
        if (!qobject_cast<VornPrinterSelectFile*>(screen(*pController)))
            return nullptr;
        return pController;
    }

    QTableWidget* openPicker(WizardController& a_oController)
    {
        if (!clickOn(screen(a_oController), "modifyDocument"))
            return nullptr;
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(a_oController));
        return pPicker ? pPicker->findChild<QTableWidget*>("fileTable") : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {kOwner, kEmpty}, kWizardPassword));
        // Listed by the service latest change first: 3.0, 1.0, 2.0.
        const struct {
            const char* title;
            const char* version;
            qint64 created;
            qint64 modified;
        } aDocuments[] = {{"Rapport annuel 2024", "1.0", 1700000000, 1700500000},
                          {"Contrat", "2.0", 1600000000, 1600000000},
                          {"rapport ANNUEL final", "3.0", 1650000000, 1750000000}};
        for (const auto& oDocument : aDocuments)
            m_mNames.insert(oDocument.version,
                            m_oService
                                .control("documents/add", {{"login", kOwner},
                                                           {"title", QString::fromUtf8(oDocument.title)},
                                                           {"version", oDocument.version},
                                                           {"created", oDocument.created},
                                                           {"modified", oDocument.modified}})
                                .value("contentname")
                                .toString());
    }

    void cleanup() { waitForTasks(); }

    void listFilterSortAndChoice()
    {
        PrintJob oJob; // titled "Rapport annuel"
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        // The document already chosen for update is selected when the list comes.
        pController->m_sContentName = m_mNames.value("1.0");
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        QWidget* pPicker = screen(*pController);
        auto* pConfirm = child<QPushButton>(pPicker, "validateBtn");
        auto* pFilter = child<QLineEdit>(pPicker, "filter");
        QVERIFY(!pTable->isEnabled() && !pFilter->isEnabled() && !pConfirm->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QCOMPARE(pTable->rowCount(), 3);

        // Every row holds the cells of one document, whatever the order.
        const auto checkRows = [&] {
            for (int i = 0; i < pTable->rowCount(); ++i) {
                const QString sVersion = pTable->item(i, 1)->text();
                if (pTable->item(i, 0)->data(Qt::UserRole).toString() != m_mNames.value(sVersion))
                    return false;
                // The stripe follows the service's order (3.0 first).
                const int nListed = sVersion == "3.0" ? 0 : sVersion == "1.0" ? 1 : 2;
                const QColor oExpected = nListed % 2 == 0 ? QColor(249, 249, 249) : QColor(242, 242, 242);
                if (pTable->item(i, 0)->background().color() != oExpected)
                    return false;
            }
            return true;
        };
        QVERIFY(checkRows());
        QStringList lNames;
        for (int i = 0; i < 3; ++i)
            lNames << pTable->item(i, 0)->text();
        QStringList lSorted = lNames;
        std::sort(lSorted.begin(), lSorted.end());
        if (pTable->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(lSorted.begin(), lSorted.end());
        QCOMPARE(lNames, lSorted);

        // Preselected, yet nothing to confirm.
        const QList<QTableWidgetItem*> lSelected = pTable->selectedItems();
        QVERIFY(!lSelected.isEmpty());
        QCOMPARE(pTable->item(lSelected.first()->row(), 1)->text(), QString("1.0"));
        QVERIFY(!pConfirm->isEnabled());

        // The job's title filters, whatever the case; two spaces hide nothing.
        QCOMPARE(pFilter->text(), QString("Rapport annuel"));
        int nContract = -1;
        for (int i = 0; i < 3; ++i)
            if (pTable->item(i, 1)->text() == "2.0")
                nContract = i;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pTable->isRowHidden(i), i == nContract);
        pFilter->clear();
        QTest::keyClicks(pFilter, "  ");
        for (int i = 0; i < 3; ++i)
            QVERIFY(!pTable->isRowHidden(i));
        pFilter->clear();

        // Sorted by the modification date from its header.
        QHeaderView* pHeader = pTable->horizontalHeader();
        QTest::mouseClick(pHeader->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(pHeader->sectionViewportPosition(3) + pHeader->sectionSize(3) / 2, pHeader->height() / 2));
        QStringList lByDate;
        for (int i = 0; i < 3; ++i)
            lByDate << pTable->item(i, 1)->text();
        QVERIFY(lByDate == (QStringList{"2.0", "1.0", "3.0"}) || lByDate == (QStringList{"3.0", "1.0", "2.0"}));
        QVERIFY(checkRows());

        // The choice: the contract, written into the controller and shown.
        int nRow = lByDate.indexOf("2.0");
        clickRow(pTable, nRow);
        QVERIFY(pConfirm->isEnabled());
        const QString sCreated = pTable->item(nRow, 2)->text();
        QVERIFY(!sCreated.isEmpty());
        QVERIFY(clickOn(pPicker, "validateBtn"));
        QCOMPARE(pController->m_sContentName, m_mNames.value("2.0"));
        QCOMPARE(pController->m_sVersion, QString("2.0"));
        QCOMPARE(pController->m_sExistingDocumentName, QString("Contrat"));
        QCOMPARE(pController->m_sTitle, QString("Contrat"));
        QCOMPARE(pController->m_sExistingDocumentCreation, sCreated);
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        QVERIFY(!child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QCOMPARE(child<QLabel>(pStep, "lastDocName")->text(), QString("Contrat"));
        QCOMPARE(child<QLabel>(pStep, "lastDocVersion")->text(), QString("2.0"));
        QCOMPARE(child<QLabel>(pStep, "lastDocCreation")->text(), sCreated);
        QCOMPARE(child<QPushButton>(pStep, "modifyDocument")->text(), QString("Modifier un autre document"));
        QVERIFY(child<QPushButton>(pStep, "modifyDocument")->isEnabled());
    }

    // From the keys alone: Tab into the list makes its first shown row the
    // current one, drawn as chosen, and it is chosen: CONFIRMER is ready at
    // once and Return confirms that row. Down chooses the next one.
    void chosenWithTheKeys()
    {
        PrintJob oJob; // titled "Rapport annuel": the contract is filtered out
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        pController->m_sContentName.clear();
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        QWidget* pPicker = screen(*pController);
        auto* pConfirm = child<QPushButton>(pPicker, "validateBtn");
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QVERIFY(pTable->selectedItems().isEmpty());
        QVERIFY(!pConfirm->isEnabled());
        QWidget* pWindow = pController->m_pWindow;
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        child<QWidget>(pPicker, "filter")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5 && QApplication::focusWidget() != pTable; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pTable);

        const int nFirst = pTable->currentRow();
        QVERIFY(nFirst >= 0 && !pTable->isRowHidden(nFirst));
        QCOMPARE(pTable->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(pTable->selectionModel()->selectedRows().first().row(), nFirst);
        QVERIFY(pConfirm->isEnabled());
        // Down moves both; the hidden contract is passed over.
        QTest::keyClick(pTable, Qt::Key_Down);
        const int nSecond = pTable->currentRow();
        QVERIFY(nSecond != nFirst && !pTable->isRowHidden(nSecond));
        QCOMPARE(pTable->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(pTable->selectionModel()->selectedRows().first().row(), nSecond);
        const QString sChosen = pTable->item(nSecond, 0)->data(Qt::UserRole).toString();
        QTest::keyClick(pTable, Qt::Key_Return);
        QCOMPARE(pController->m_sContentName, sChosen);
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
    }

    // Recipients added by hand are the sending's own: choosing a document to
    // update (its recipients and options come instead), or giving up the
    // update (back to the profile's), asks first and starts on keeping them.
    // Kept: the picker stays with nothing chosen, or the update stays.
    void documentChoiceKeepsRecipientsByHand_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<bool>("kept");
        QTest::newRow("CONFIRMER by Return, Return keeps") << "confirm" << "Return" << true;
        QTest::newRow("CONFIRMER by Return, Escape keeps") << "confirm" << "Escape" << true;
        QTest::newRow("CONFIRMER by Return, Tab Return chooses") << "confirm" << "Tab Return" << false;
        QTest::newRow("update given up by a click, Return keeps") << "give up" << "Return" << true;
        QTest::newRow("update given up by a click, Tab Return gives up") << "give up" << "Tab Return" << false;
    }

    void documentChoiceKeepsRecipientsByHand()
    {
        QFETCH(QString, way);
        QFETCH(QString, answerKeys);
        QFETCH(bool, kept);
        const UnansweredDialogs oUnanswered(5000);
        PrintJob oJob; // titled "Rapport annuel": the contract is filtered out
        auto pController = atDocumentStep(oJob, kOwner);
        QVERIFY(pController);
        QWidget* pWindow = pController->m_pWindow;
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        const auto addByHand = [&] {
            pController->putOwnerFirst();
            VornEnlistmentContact::getOwner(pController->m_lContacts)
                ->m_lChildren.append(new VornEnlistmentContact("ajout@exemple.fr", false));
        };
        const auto byHand = [&] {
            VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(pController->m_lContacts);
            return pOwner && pOwner->m_lChildren.size() == 1
                   && pOwner->m_lChildren.first()->m_sUserName == "ajout@exemple.fr";
        };
        // Chooses the first document shown, by the keys: Tab into the list, Return.
        const auto chooseByKeys = [&](QTableWidget* a_pTable) {
            child<QWidget>(screen(*pController), "filter")->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 5 && QApplication::focusWidget() != a_pTable; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() != a_pTable)
                return QString();
            const QString sChosen = a_pTable->item(a_pTable->currentRow(), 0)->data(Qt::UserRole).toString();
            QTest::keyClick(a_pTable, Qt::Key_Return);
            return sChosen;
        };
        if (way == "give up") {
            // A document to update, chosen before anything was added: no question.
            QTableWidget* pTable = openPicker(*pController);
            QVERIFY(pTable);
            QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
            QVERIFY(!chooseByKeys(pTable).isEmpty());
            QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
        }
        addByHand();
        const QString sBefore = pController->m_sContentName;
        const QString sVersionBefore = pController->m_sVersion;

        QStringList lAsked;
        QString sFocus;
        DialogAction<KSMessageBoxYN> oAnswer([&lAsked, &sFocus, answerKeys](KSMessageBoxYN* a_pBox) {
            lAsked << a_pBox->findChild<QLabel*>("message")->text();
            sFocus = a_pBox->focusWidget() ? a_pBox->focusWidget()->objectName() : QString();
            for (const QString& sKey : answerKeys.split(' '))
                QTest::keyClick(a_pBox->focusWidget(), sKey == "Tab"      ? Qt::Key_Tab
                                                       : sKey == "Escape" ? Qt::Key_Escape
                                                                          : Qt::Key_Return);
        });
        QString sChosen;
        QTableWidget* pTable = nullptr;
        if (way == "confirm") {
            pTable = openPicker(*pController);
            QVERIFY(pTable);
            QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
            sChosen = chooseByKeys(pTable);
            QVERIFY(!sChosen.isEmpty());
        } else {
            QVERIFY(clickOn(screen(*pController), "cancelModification"));
        }
        QVERIFY2(oUnanswered.unanswered().isEmpty(), qPrintable(oUnanswered.unanswered().join('\n')));
        QCOMPARE(lAsked.size(), 1);
        QCOMPARE(sFocus, QString("noBtn"));
        QVERIFY2(lAsked.first().contains(QString::fromUtf8("ce que vous avez choisi vous-même")),
                 qPrintable(lAsked.first()));
        QVERIFY2(lAsked.first().contains(": les destinataires. "), qPrintable(lAsked.first()));
        QVERIFY(byHand());
        if (way == "confirm") {
            if (kept) {
                // Still choosing, nothing written.
                QVERIFY(qobject_cast<VornPrinterModify*>(screen(*pController)));
                QCOMPARE(pController->m_sContentName, sBefore);
                QVERIFY(child<QPushButton>(screen(*pController), "validateBtn")->isEnabled());
            } else {
                QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));
                QCOMPARE(pController->m_sContentName, sChosen);
            }
            return;
        }
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        QCOMPARE(child<QWidget>(pStep, "lastDocContainer")->isHidden(), !kept);
        QCOMPARE(pController->m_sContentName, kept ? sBefore : QString());
        QCOMPARE(pController->m_sVersion, kept ? sVersionBefore : QString());
    }

    void emptyListAndFailure()
    {
        PrintJob oJob;
        auto pController = atDocumentStep(oJob, kEmpty);
        QVERIFY(pController);
        QTableWidget* pTable = openPicker(*pController);
        QVERIFY(pTable);
        auto* pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        pPicker->setBandDuration(60000);
        QTRY_VERIFY_WITH_TIMEOUT(pTable->isEnabled(), 20000);
        QCOMPARE(pTable->rowCount(), 0);
        QVERIFY(band(pPicker, QString::fromUtf8("Aucun document n'est associé à votre compte.")));
        QVERIFY(clickOn(pPicker, "cancelBtn"));
        QVERIFY(qobject_cast<VornPrinterSelectFile*>(screen(*pController)));

        // A failure: the error band, only ANNULER leads on, nothing written.
        m_oService.control("documents/answer", {{"call", "documentlist"},
                                                {"set", QJsonObject{{"status", 40}, {"error", "Service indisponible."}}}});
        const QString sBefore = pController->m_sContentName;
        pTable = openPicker(*pController);
        pPicker = qobject_cast<VornPrinterModify*>(screen(*pController));
        pPicker->setBandDuration(60000);
        QTRY_VERIFY_WITH_TIMEOUT(band(pPicker, "Service indisponible."), 20000);
        QVERIFY(band(pPicker, "Service indisponible.")->styleSheet().contains("#d72233"));
        QVERIFY(!pTable->isEnabled());
        QVERIFY(!child<QPushButton>(pPicker, "validateBtn")->isEnabled());
        QVERIFY(clickOn(pPicker, "cancelBtn"));
        auto* pStep = qobject_cast<VornPrinterSelectFile*>(screen(*pController));
        QVERIFY(pStep);
        QVERIFY(child<QWidget>(pStep, "lastDocContainer")->isHidden());
        QCOMPARE(pController->m_sContentName, sBefore);
    }
};

QTEST_MAIN(TestDocumentPicker)
#include "tst_documentpicker.moc"
