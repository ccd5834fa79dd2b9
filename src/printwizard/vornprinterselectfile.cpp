/*
 * Drives step 1 of the print wizard: the user types a title, may pick a stored document of the
 * account to send a new version of, and presses SUIVANT to hand both to the controller. The screen
 * reads the chosen document's content name, version and dates from the controller, and shows the
 * existing-document panel only when that version counts as stored. Three flags gate the controls:
 * m_bBusy while the profile list works, m_bSubmitted once validate has sent the document, and
 * m_bNewDocument, which decides whether validate sends an empty id or the id read at construction.
 * The update button is disabled while the picker is open, and updateScreen, called by the
 * controller when the picker closes, enables it again. The hover help is a popup label made on
 * enter and scheduled for deletion on leave.
 */
#include "vornprinterselectfile.h"
#include "ui_vornprinterselectfile.h"

#include "options/vornprofilelist.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QPointer>

namespace kestrane {

namespace {

// A version counts as stored unless it is empty or exactly "0.0": "1.2" is stored, while "" and
// "0.0" are not.
bool isStoredVersion(const QString& a_sVersion)
{
    return !a_sVersion.isEmpty() && a_sVersion != QLatin1String("0.0");
}

} // namespace

VornPrinterSelectFile::VornPrinterSelectFile(VornPrinterController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::selectFile), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSStepBar::mark(m_pUi->widget, 1);
    KSUtilities::adjust(this);
    m_pUi->documentTitle->setAttribute(Qt::WA_MacShowFocusRect, false);

    connect(m_pUi->modifyDocument, &QAbstractButton::clicked, this, &VornPrinterSelectFile::modifyDocument);
    connect(m_pUi->validate, &QAbstractButton::clicked, this, &VornPrinterSelectFile::validate);
    connect(m_pUi->documentTitle, &QLineEdit::textChanged, this, &VornPrinterSelectFile::enableDocumentTitle);
    m_pUi->infoBtn->m_sText =
        tr("Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent consulter "
           "directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un document transmis.");
    connect(m_pUi->infoBtn, &KSHoverLabel::enterSignal, this, &VornPrinterSelectFile::showInfo);
    connect(m_pUi->infoBtn, &KSHoverLabel::leaveSignal, this, &VornPrinterSelectFile::hideInfo);
    connect(m_pUi->cancelModification, &QAbstractButton::clicked, this, &VornPrinterSelectFile::cancelModification);
    connect(m_pUi->documentTitle, &QLineEdit::returnPressed, this, &VornPrinterSelectFile::validate);
    KSKeyboard::install(this, m_pUi->validate)->keepReturn(m_pUi->documentTitle);

    // SUIVANT starts disabled, and enableDocumentTitle turns it on only once the title is
    // non-empty and the screen is neither busy nor submitted.
    m_pUi->validate->setEnabled(false);

    // The help mark becomes a child of the update button, so it moves with it. Its x puts its
    // right edge half its own width inside the button's edge, and its y centres it: a 200x40
    // button with a 20x20 mark gives (170, 10), leaving 10 px on the right.
    m_pUi->infoBtn->setParent(m_pUi->modifyDocument);
    m_pUi->infoBtn->move(m_pUi->modifyDocument->minimumWidth() - (3 * m_pUi->infoBtn->minimumWidth()) / 2,
                         (m_pUi->modifyDocument->minimumHeight() - m_pUi->infoBtn->minimumHeight()) / 2);
    m_pUi->infoBtn->show();
    // The form's own text is kept before any change, so the new-document state can restore it
    // later.
    m_sNewDocumentText = m_pUi->modifyDocument->text();
    setModifyText(m_sNewDocumentText);
    // The update link, its help and the profile's delete button are reached
    // with Tab too, in the order they stand.
    KSTabStop::add({m_pUi->deleteProfile, m_pUi->modifyDocument, m_pUi->infoBtn});
    KSTabStop::chain(m_pUi->profiles, {m_pUi->deleteProfile, m_pUi->documentTitle, m_pUi->modifyDocument,
                                       m_pUi->infoBtn, m_pUi->cancelModification, m_pUi->validate});

    // The profile list is given the title field and the delete button, and reports its busy state
    // through the lambda, so setBusy can hold the controls while it works.
    m_pProfiles = new VornProfileList(m_oController, *this, m_pUi->profiles, m_pUi->deleteProfile,
                                      m_pUi->documentTitle, [this](bool a_bBusy) { setBusy(a_bBusy); });

    // The id is read once, here. Validate sends it whenever the document is not new.
    m_sDocumentId = m_oController.document().sContentName;
    // The panel stays hidden until setDocumentTitle or updateScreen finds a stored version.
    m_pUi->lastDocContainer->hide();
    m_pInfo = nullptr;
    changeBandParent(m_pUi->listContainer);
}

VornPrinterSelectFile::~VornPrinterSelectFile()
{
    // The destructor body runs before the QWidget base deletes the child widgets, so the
    // hover-label hot zones of this screen are released while the screen is still whole.
    KSHoverLabel::disconnectHotZones(this);
}

void VornPrinterSelectFile::setDocumentTitle(const QString& a_rsTitle)
{
    m_pUi->documentTitle->setText(a_rsTitle);
    // Unlike updateScreen, this looks only at the version, not at the content name.
    if (isStoredVersion(m_oController.document().sVersion))
        showExistingDocument();
    else
        m_bNewDocument = true;
}

void VornPrinterSelectFile::showExistingDocument()
{
    m_bNewDocument = false;
    m_pUi->lastDocContainer->show();
    m_pUi->lastDocName->setText(m_oController.m_sExistingDocumentName);
    m_pUi->lastDocVersion->setText(m_oController.document().sVersion);
    m_pUi->lastDocCreation->setText(m_oController.m_sExistingDocumentCreation);
    m_pUi->lastDocModif->setText(m_oController.m_sExistingDocumentModification);
    setModifyText(tr("Modifier un autre document"));
}

void VornPrinterSelectFile::setModifyText(const QString& a_sText)
{
    m_pUi->modifyDocument->setText(a_sText);
    // Named here, not from the text beside it as it first shows: the name
    // follows the button's text as it changes.
    m_pUi->infoBtn->setAccessibleName(KSAccessibility::helpName(a_sText));
}

void VornPrinterSelectFile::updateScreen()
{
    const QString& sId = m_oController.document().sContentName;
    // A stored document needs a content name that is neither empty nor "-1" as well as a stored
    // version. Anything else puts the screen back in the new-document state, with the form's
    // button text restored.
    if (!sId.isEmpty() && sId != QLatin1String("-1") && isStoredVersion(m_oController.document().sVersion)) {
        showExistingDocument();
    } else {
        m_bNewDocument = true;
        setModifyText(m_sNewDocumentText);
        m_pUi->lastDocContainer->hide();
    }
    // Back from the picker: the button may open it again.
    m_pUi->modifyDocument->setEnabled(!m_bBusy && !m_bSubmitted);
}

void VornPrinterSelectFile::cancelModification()
{
    // A new document starts from the profile alone: what the user set for
    // this sending goes, not without a question that starts on keeping it.
    const auto fQuestion = [](const QString& a_sChoices) {
        return tr("Ne plus mettre à jour ce document remet cet envoi à son état de départ et remplace ce que vous "
                  "avez choisi vous-même : %1. Voulez-vous continuer ?")
            .arg(a_sChoices);
    };
    // If the screen is destroyed while the question is open, the QPointer becomes null and the
    // method returns without touching it.
    QPointer<VornPrinterSelectFile> pAlive(this);
    // The lambda builds the question from the text listing the user's own choices. On a refusal
    // the method returns and nothing changes.
    const bool bReplace = m_oController.confirmReplacingChoices(fQuestion, tr("Confirmer"), this,
                                                               VornController::Replacing::Document);
    if (!pAlive || !bReplace)
        return;
    m_pUi->lastDocContainer->hide();
    setModifyText(m_sNewDocumentText);
    // Clearing both the id and the version makes a later updateScreen treat the sending as new,
    // because its checks then fail.
    m_oController.document().sContentName.clear();
    m_oController.document().sVersion.clear();
    // What the chosen document's options brought goes with it.
    m_oController.resetToNewDocument();
    m_bNewDocument = true;
}

void VornPrinterSelectFile::modifyDocument()
{
    // One picker at a time: the button waits until the picker gives the
    // screen back. It goes off once the picker has the focus: off before, it
    // would hand the focus on to its help mark, which a reader would hear
    // on the way.
    m_oController.openModifyDocument(m_pUi->documentTitle->text());
    m_pUi->modifyDocument->setEnabled(false);
}

void VornPrinterSelectFile::enableDocumentTitle(const QString&)
{
    // The signal's text is ignored and the field is read again, which lets setBusy call this with
    // an empty string. Example: not busy, not submitted and a title of "Report" enable SUIVANT; an
    // empty title or either flag disables it.
    m_pUi->validate->setEnabled(!m_bBusy && !m_bSubmitted && !m_pUi->documentTitle->text().isEmpty());
}

void VornPrinterSelectFile::validate()
{
    // Return in the title reaches this even when SUIVANT is disabled, so the button's state is
    // checked here. Nothing here resets m_bSubmitted, so the document is sent at most once from
    // this screen.
    if (!m_pUi->validate->isEnabled() || m_bSubmitted)
        return;
    m_bSubmitted = true;
    const QList<QWidget*> lControls{m_pUi->validate, m_pUi->documentTitle, m_pUi->modifyDocument,
                                    m_pUi->cancelModification, m_pUi->profiles};
    // The focus waits on the window's holder until the next step shows.
    KSBusyFocus::setEnabled(lControls, false);
    const QString sTitle = m_pUi->documentTitle->text();
    // A new document is sent with an empty id; otherwise the id read at construction goes with the
    // title.
    if (m_bNewDocument)
        m_oController.validateDocumentFile(QString(), sTitle);
    else
        m_oController.validateDocumentFile(m_sDocumentId, sTitle);
}

void VornPrinterSelectFile::showInfo()
{
    // A second enter while the popup shows does nothing, so there is at most one label at a time.
    if (m_pInfo)
        return;
    m_pInfo = new QLabel(m_pUi->infoBtn->m_sText, this);
    m_pInfo->setAlignment(Qt::AlignLeft);
    m_pInfo->setWordWrap(true);
    m_pInfo->setFont(KSUtilities::popupFont(13));
    // The padding is 13 px and the minimum width 355 px, both scaled to the current DPI.
    m_pInfo->setStyleSheet(QStringLiteral("background-color: rgb(0, 102, 160); color: white; border-radius:2px; padding: %1px;")
                               .arg(int(KSUtilities::adjustSizeForCurrentDPI(13))));
    m_pInfo->setMinimumWidth(int(KSUtilities::adjustSizeForCurrentDPI(355)));
    m_pInfo->adjustSize();
    // The popup's right edge lines up with the button's right edge, and its top sits 4 scaled px
    // below the button's bottom. Example: a 300x40 button at (100, 50) and a 355 px popup give x =
    // 400 - 355 = 45 and y = 90 + 4 = 94.
    const QPoint oRight = m_pUi->modifyDocument->mapTo(this, QPoint(m_pUi->modifyDocument->width(), 0));
    const QPoint oBottom = m_pUi->modifyDocument->mapTo(this, QPoint(0, m_pUi->modifyDocument->height()));
    m_pInfo->move(oRight.x() - m_pInfo->width(), oBottom.y() + int(KSUtilities::adjustSizeForCurrentDPI(4)));
    m_pInfo->show();
    m_pInfo->raise();
}

void VornPrinterSelectFile::hideInfo()
{
    if (!m_pInfo)
        return;
    // The label is deleted once control returns to the event loop, not at once. Clearing the
    // pointer lets the next enter make a new one.
    m_pInfo->deleteLater();
    m_pInfo = nullptr;
}

void VornPrinterSelectFile::showEvent(QShowEvent* a_pEvent)
{
    VornBaseScreen::showEvent(a_pEvent);
    // Each time the screen shows, the profile list is told first and the title then takes the
    // focus.
    m_pProfiles->screenShown();
    m_pUi->documentTitle->setFocus(Qt::OtherFocusReason);
}

void VornPrinterSelectFile::setBusy(bool a_bBusy)
{
    m_bBusy = a_bBusy;
    m_pUi->profiles->setEnabled(!a_bBusy);
    m_pUi->documentTitle->setEnabled(!a_bBusy);
    m_pUi->modifyDocument->setEnabled(!a_bBusy);
    // Checks SUIVANT again against the new busy flag; the empty argument is not used.
    enableDocumentTitle(QString());
}

} // namespace kestrane
