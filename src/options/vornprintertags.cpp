#include "vornprintertags.h"
#include "ui_vornprintertags.h"

#include "app/vorncontroller.h"
#include "options/vornprintertagcell.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksannouncer.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksutilities.h"

#include <QCompleter>
#include <QStringListModel>

#include <rapidjson/document.h>

namespace kestrane {

namespace {
const QString KEY_KEYWORDS = QStringLiteral("Options_DocumentKeyWords");
const int ROW_HEIGHT = 40;
} // namespace

VornPrinterTags::VornPrinterTags(VornController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::tagsScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // Each keyword's row, with its delete link, is read by screen readers.
    KSAccessibility::exposeRows(m_pUi->tagList);

    m_pModel = new QStringListModel(this);
    m_pCompleter = new QCompleter(m_pModel, this);
    m_pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pUi->tagEnter->setCompleter(m_pCompleter);
    m_pModel->setStringList(parseSuggestions(m_oController.account().oConfiguration.valueS(
        KEY_KEYWORDS, QStringLiteral("[]"), VornPrinterConfiguration::Service)));

    connect(m_pUi->backButton, &QPushButton::clicked, &m_oController, &VornController::closeTags);
    connect(m_pUi->validateButton, &QPushButton::clicked, this, &VornPrinterTags::validate);
    connect(m_pUi->addBtn, &QPushButton::clicked, this, qOverload<>(&VornPrinterTags::addTag));
    connect(m_pUi->tagEnter, &QLineEdit::returnPressed, this, qOverload<>(&VornPrinterTags::addTag));
    KSKeyboard* pKeys = KSKeyboard::install(this, m_pUi->validateButton, m_pUi->backButton);
    pKeys->keepReturn(m_pUi->tagEnter);
    // Keywords added or removed, or one typed, are a change to keep.
    pKeys->askBeforeEscape(
        [this] { return m_lTags != m_oController.document().lTags || !m_pUi->tagEnter->text().isEmpty(); });

    for (const QString& sTag : qAsConst(m_oController.document().lTags))
        addTag(sTag);
}

VornPrinterTags::~VornPrinterTags() = default;

QStringList VornPrinterTags::parseSuggestions(const QString& a_sJson)
{
    // The text was decoded from the service's UTF-8 already: its UTF-8 bytes keep
    // letters that Latin-1 cannot hold.
    const QByteArray oBytes = a_sJson.toUtf8();
    rapidjson::Document oDocument;
    oDocument.Parse<rapidjson::kParseIterativeFlag>(oBytes.constData(), size_t(oBytes.size()));
    if (oDocument.HasParseError() || !oDocument.IsArray())
        return {};
    QStringList lSuggestions;
    for (const rapidjson::Value& oValue : oDocument.GetArray()) {
        // A configuration of another kind is not ours to guess at.
        if (!oValue.IsString())
            return {};
        lSuggestions.append(QString::fromUtf8(oValue.GetString(), int(oValue.GetStringLength())));
    }
    return lSuggestions;
}

QStringList VornPrinterTags::suggestions() const
{
    return m_pModel->stringList();
}

void VornPrinterTags::addTag()
{
    const QString sText = m_pUi->tagEnter->text();
    const int nBefore = m_lTags.size();
    if (!sText.isEmpty())
        addTag(sText);
    m_pUi->tagEnter->clear();
    // The row appears away from the field, which keeps the focus: a reader
    // is told.
    if (m_lTags.size() > nBefore)
        KSAnnouncer::announce(this, tr("Mot-clé ajouté : %1").arg(sText));
    else if (!sText.isEmpty())
        KSAnnouncer::announce(this, tr("Ce mot-clé est déjà dans la liste : %1").arg(sText));
}

void VornPrinterTags::addTag(const QString& a_sTag)
{
    if (m_lTags.contains(a_sTag, Qt::CaseSensitive))
        return;
    auto* pCell = new VornPrinterTagCell(a_sTag);
    auto* pItem = new QListWidgetItem(m_pUi->tagList);
    pItem->setSizeHint(QSize(0, int(KSUtilities::adjustSizeForCurrentDPI(float(ROW_HEIGHT)))));
    pCell->setWidgetItem(pItem);
    m_pUi->tagList->setItemWidget(pItem, pCell);
    connect(pCell, &VornPrinterTagCell::deleteTag, this, &VornPrinterTags::deleteTag);
    // The rows' links come after ADD, in the list's order, before CANCEL.
    VornPrinterTagCell* pLast = cellAt(m_pUi->tagList->count() - 2);
    QWidget::setTabOrder(pLast ? pLast->deleteButton() : m_pUi->addBtn, pCell->deleteButton());
    m_lTags.append(a_sTag);
}

VornPrinterTagCell* VornPrinterTags::cellAt(int a_nRow) const
{
    QListWidgetItem* pItem = m_pUi->tagList->item(a_nRow);
    return pItem ? qobject_cast<VornPrinterTagCell*>(m_pUi->tagList->itemWidget(pItem)) : nullptr;
}

void VornPrinterTags::deleteTag(VornPrinterTagCell* a_pCell)
{
    m_lTags.removeOne(a_pCell->getTag());
    QListWidgetItem* pItem = a_pCell->widgetItem();
    // Removed from the keys, the focus goes to the next row's link, else the
    // one before, else to the keyword field.
    if (a_pCell->deleteButton()->hasFocus()) {
        const int nRow = m_pUi->tagList->row(pItem);
        QWidget* pNext = m_pUi->tagEnter;
        if (VornPrinterTagCell* pOther = cellAt(nRow + 1))
            pNext = pOther->deleteButton();
        else if ((pOther = cellAt(nRow - 1)))
            pNext = pOther->deleteButton();
        pNext->setFocus(Qt::TabFocusReason);
    }
    delete m_pUi->tagList->takeItem(m_pUi->tagList->row(pItem));
    a_pCell->deleteLater();
    KSAnnouncer::announce(this, tr("Mot-clé retiré : %1").arg(a_pCell->getTag()));
}

void VornPrinterTags::validate()
{
    // A keyword typed but not added would be left out without a word.
    if (!m_pUi->tagEnter->text().isEmpty()) {
        KSMessageBoxYN oQuestion(tr("Vous avez saisi un mot-clé sans confirmer son ajout à la liste : il ne sera pas "
                                    "enregistré. Êtes-vous sûr de vouloir continuer ?"),
                                 tr("Confirmer"), tr("Annuler"), this);
        // Yes saves without the keyword: a Return pressed to add it must not.
        oQuestion.setSafeAnswerNo();
        if (oQuestion.exec() != QDialog::Accepted) {
            m_pUi->tagEnter->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_oController.document().lTags = m_lTags;
    m_oController.closeTags();
}

} // namespace kestrane
