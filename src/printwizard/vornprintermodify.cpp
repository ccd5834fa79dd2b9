#include "vornprintermodify.h"
#include "ui_vornprintermodify.h"

#include "core/vorntasks.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksannouncer.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"
#include "widgets/vorntablewidgetdateitem.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>
#include <QtConcurrent>

namespace kestrane {

namespace {

const char* const kDateFormat = "yyyy-MM-dd hh:mm:ss";

// Stripes by the order in which the service listed the documents.
QColor stripe(int a_nIndex, int a_nColumn)
{
    const bool bWide = a_nColumn == 0 || a_nColumn == 2;
    if (a_nIndex % 2 == 0)
        return bWide ? QColor(249, 249, 249) : QColor(243, 243, 243);
    return bWide ? QColor(242, 242, 242) : QColor(231, 231, 231);
}

} // namespace

VornPrinterModify::VornPrinterModify(VornPrinterController& a_oController, const QString& a_sContentName,
                                     const QString& a_sDocumentName, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::modifyDocument), m_oController(a_oController),
      m_sCurrentId(a_sContentName)
{
    m_pUi->setupUi(this);
    KSUtilities::adjustWidget(this);

    m_pUi->fileTable->setEnabled(false);
    m_pUi->validateBtn->setEnabled(false);
    m_pUi->filter->setEnabled(false);

    QTableWidget* pTable = m_pUi->fileTable;
    pTable->horizontalHeader()->setVisible(true);
    const int aWidths[] = {376, 100, 134, 134};
    for (int i = 0; i < 4; ++i)
        pTable->setColumnWidth(i, int(KSUtilities::adjustSizeForCurrentDPI(float(aWidths[i]))));
    pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pTable->setContentsMargins(int(KSUtilities::adjustSizeForCurrentDPI(8)), 0, 0, 0);
    pTable->setAttribute(Qt::WA_MacShowFocusRect, false);
    pTable->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { border: 2px solid transparent; background: rgb(144, 150, 154); width: 16px; margin: "
        "2px 4px 2px 4px;} QScrollBar::handle:vertical { background: rgb(59, 60, 61); min-height: 20px; } "
        "QScrollBar::add-line:vertical { background: transparent; } QScrollBar::sub-line:vertical { background: "
        "transparent; } QScrollBar::add-page:vertical { background: transparent; } QScrollBar::sub-page:vertical { "
        "background: transparent; } "));

    connect(&m_oController, &VornPrinterController::documentSelectListDone, this,
            &VornPrinterModify::documentSelectListDone);
    connect(&m_oController, &VornPrinterController::documentSelectListError, this,
            &VornPrinterModify::documentSelectListError);
    connect(pTable, &QTableWidget::itemSelectionChanged, this, &VornPrinterModify::fileSelected);
    // The list makes its first row current as it takes the focus from Tab,
    // and draws it as the row the keys are on: that row is the one chosen,
    // not one that waits for Space.
    connect(pTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [pTable](const QModelIndex& a_oCurrent) {
                if (a_oCurrent.isValid() && !pTable->isRowHidden(a_oCurrent.row())
                    && !pTable->selectionModel()->isRowSelected(a_oCurrent.row(), QModelIndex()))
                    pTable->selectRow(a_oCurrent.row());
            });
    connect(m_pUi->filter, &QLineEdit::textChanged, this, &VornPrinterModify::filter);
    connect(m_pUi->validateBtn, &QAbstractButton::clicked, this, &VornPrinterModify::validate);
    connect(m_pUi->cancelBtn, &QAbstractButton::clicked, &m_oController, &VornPrinterController::closeModifyDocument);
    KSKeyboard::install(this, m_pUi->validateBtn, m_pUi->cancelBtn);
    // The title asks for the choice the table makes: it names the table
    // (the filter between them is named by its hint).
    m_pUi->modifyTitle->setBuddy(pTable);

    // Said in words beside the filter: the list opens filtered by the
    // job's title, which may match none of the documents.
    m_pUi->filterState->hide();
    m_pUi->filter->setText(a_sDocumentName);

    VornPrinterController* pController = &m_oController;
    VornTasks::run([pController] { pController->listDocuments(); });

    changeBandParent(m_pUi->container);
}

VornPrinterModify::~VornPrinterModify() = default;

void VornPrinterModify::documentSelectListDone(QListStringList a_sDocumentList)
{
    QTableWidget* pTable = m_pUi->fileTable;
    pTable->setEnabled(true);
    m_pUi->filter->setEnabled(true);
    if (a_sDocumentList.isEmpty()) {
        showBand(BAND_SUCCESS, tr("Aucun document n'est associé à votre compte."));
    } else {
        pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Filled unsorted, so that each row keeps the cells of its own document;
        // sorted once full.
        pTable->setSortingEnabled(false);
        pTable->setRowCount(a_sDocumentList.size());
        int nCurrent = -1;
        for (int i = 0; i < a_sDocumentList.size(); ++i) {
            const QStringList& lDocument = a_sDocumentList.at(i);
            auto* pName = new QTableWidgetItem(QStringLiteral("  ") + lDocument.value(0));
            pName->setData(Qt::UserRole, lDocument.value(4));
            // The blanks only set the name off the cell's edge.
            pName->setData(Qt::AccessibleTextRole, lDocument.value(0));
            auto* pVersion = new QTableWidgetItem(lDocument.value(1));
            pVersion->setTextAlignment(Qt::AlignCenter);
            auto* pCreation = new VornTableWidgetDateItem(
                QDateTime::fromString(lDocument.value(2), QLatin1String(kDateFormat)));
            pCreation->setTextAlignment(Qt::AlignCenter);
            auto* pModification = new VornTableWidgetDateItem(
                QDateTime::fromString(lDocument.value(3), QLatin1String(kDateFormat)));
            pModification->setTextAlignment(Qt::AlignCenter);
            QTableWidgetItem* aItems[] = {pName, pVersion, pCreation, pModification};
            for (int nColumn = 0; nColumn < 4; ++nColumn) {
                aItems[nColumn]->setBackground(stripe(i, nColumn));
                pTable->setItem(i, nColumn, aItems[nColumn]);
            }
            if (!m_sCurrentId.isEmpty() && m_sCurrentId == lDocument.value(4))
                nCurrent = i;
        }
        QTableWidgetItem* pCurrent = nCurrent >= 0 ? pTable->item(nCurrent, 0) : nullptr;
        pTable->setSortingEnabled(true);
        pTable->sortItems(0, pTable->horizontalHeader()->sortIndicatorOrder());
        if (pCurrent) {
            // Shown as chosen already, which is no new choice to confirm.
            disconnect(pTable, &QTableWidget::itemSelectionChanged, this, &VornPrinterModify::fileSelected);
            pTable->selectRow(pCurrent->row());
            connect(pTable, &QTableWidget::itemSelectionChanged, this, &VornPrinterModify::fileSelected);
        }
    }
    filter(m_pUi->filter->text());
    pTable->setEnabled(true);
    // The list a reader finds filtered is said so, with what it shows.
    if (m_pUi->filterState->isVisibleTo(this))
        KSAnnouncer::announce(this, m_pUi->filterState->text());
}

void VornPrinterModify::documentSelectListError(QString a_sError)
{
    showBand(BAND_ERROR, a_sError);
}

void VornPrinterModify::filter(QString a_sText)
{
    QTableWidget* pTable = m_pUi->fileTable;
    for (int i = 0; i < pTable->rowCount(); ++i) {
        const QTableWidgetItem* pName = pTable->item(i, 0);
        const bool bHide = !a_sText.isEmpty() && (!pName || !pName->text().contains(a_sText, Qt::CaseInsensitive));
        pTable->setRowHidden(i, bHide);
    }
    showFilterState();
}

void VornPrinterModify::showFilterState()
{
    QTableWidget* pTable = m_pUi->fileTable;
    const QString sFilter = m_pUi->filter->text();
    const int nTotal = pTable->rowCount();
    int nShown = 0;
    for (int i = 0; i < nTotal; ++i)
        if (!pTable->isRowHidden(i))
            ++nShown;
    QString sState;
    if (!sFilter.isEmpty() && nTotal > 0) {
        sState = nShown == 0 ? tr("Liste filtrée sur « %1 » : aucun document sur %2. Effacez le filtre pour voir "
                                  "toute la liste.")
                                   .arg(KSOutsideText::isolated(sFilter))
                                   .arg(nTotal)
                             : tr("Liste filtrée sur « %1 » : %2 document(s) sur %3. Effacez le filtre pour voir "
                                  "toute la liste.")
                                   .arg(KSOutsideText::isolated(sFilter))
                                   .arg(nShown)
                                   .arg(nTotal);
    }
    const QString sWas = m_pUi->filterState->isVisibleTo(this) ? m_pUi->filterState->text() : QString();
    m_pUi->filterState->setText(sState);
    m_pUi->filterState->setVisible(!sState.isEmpty());
    // The field a reader types in tells what its text leaves of the list.
    m_pUi->filter->setAccessibleDescription(sState);
    // What the user's own typing left of the list is said as it changes
    // (the list as it arrives says it once it is filled).
    if (m_pUi->filter->hasFocus() && !sState.isEmpty() && sState != sWas)
        KSAnnouncer::announce(this, sState);
}

void VornPrinterModify::fileSelected()
{
    m_pUi->validateBtn->setEnabled(!m_pUi->fileTable->selectedItems().isEmpty());
}

void VornPrinterModify::validate()
{
    QTableWidget* pTable = m_pUi->fileTable;
    const QModelIndexList lSelected = pTable->selectionModel()->selectedIndexes();
    if (lSelected.isEmpty())
        return;
    const int nRow = lSelected.first().row();
    const QTableWidgetItem* pName = pTable->item(nRow, 0);
    if (!pName)
        return;
    const QString sName = pName->text().mid(2);
    const QString sContentName = pName->data(Qt::UserRole).toString();
    // Another document brings its own recipients and options in place of
    // those the user set: not without a question that starts on keeping them.
    if (sContentName != m_oController.document().sContentName) {
        const auto fQuestion = [sName](const QString& a_sChoices) {
            return tr("Mettre à jour le document « %1 » reprend ses destinataires et ses options, et remplace ce que "
                      "vous avez choisi vous-même pour cet envoi : %2. Voulez-vous mettre à jour ce document ?")
                .arg(KSOutsideText::isolated(sName), a_sChoices);
        };
        QPointer<VornPrinterModify> pAlive(this);
        const bool bReplace = m_oController.confirmReplacingChoices(fQuestion, tr("Confirmer"), this,
                                                                   VornController::Replacing::Document);
        if (!pAlive || !bReplace)
            return;
    }
    m_pUi->validateBtn->setEnabled(false);
    m_oController.document().sTitle = sName;
    m_oController.m_sExistingDocumentName = sName;
    m_oController.document().sContentName = sContentName;
    m_oController.document().sVersion = pTable->item(nRow, 1)->text();
    m_oController.m_sExistingDocumentCreation = pTable->item(nRow, 2)->text();
    m_oController.m_sExistingDocumentModification = pTable->item(nRow, 3)->text();
    m_oController.closeModifyDocument();
}

} // namespace kestrane
