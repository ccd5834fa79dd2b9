#include "vorntransferselectfile.h"
#include "ui_vorntransferselectfile.h"

#include "core/vornsettingsfile.h"
#include "options/vornprofilelist.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"


namespace kestrane {

namespace {
const QString kCompressTransfer = QStringLiteral("CompressTransfer");
} // namespace

VornTransferSelectFile::VornTransferSelectFile(VornTransferController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::transferFile), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->validate, &QAbstractButton::clicked, this, QOverload<>::of(&VornTransferSelectFile::validate));
    KSStepBar::mark(m_pUi->widget, 1);
    KSUtilities::adjust(this);

    connect(m_pUi->transfertDetail, &QPushButton::clicked, this, &VornTransferSelectFile::showDetails);
    connect(this, &VornTransferSelectFile::details, &m_oController, &VornTransferController::showTransferDetails);
    connect(m_pUi->contentName, &QLineEdit::textChanged, this, &VornTransferSelectFile::enableButton);
    connect(this, QOverload<const QString&>::of(&VornTransferSelectFile::validate), &m_oController,
            &VornTransferController::setFilename);
    connect(m_pUi->contentName, &QLineEdit::returnPressed, this, QOverload<>::of(&VornTransferSelectFile::validate));
    KSKeyboard::install(this, m_pUi->validate)->keepReturn(m_pUi->contentName);

    m_pUi->contentName->setText(m_oController.document().sTitle);
    enableButton(QString());
    m_pUi->compressFiles->setChecked(m_oController.m_bCompress);

    m_pProfiles = new VornProfileList(m_oController, *this, m_pUi->profiles, m_pUi->deleteProfile,
                                      m_pUi->contentName, [this](bool a_bBusy) { setBusy(a_bBusy); });

    qint64 nTotal = 0;
    for (const VornTransferEntry* pEntry : qAsConst(m_oController.m_lEntries))
        nTotal += pEntry->m_nSize;
    const QString sTotal = KSUtilities::formatMemorySize(quint64(qMax<qint64>(nTotal, 0)));
    if (m_oController.m_nFileCount == 1)
        m_pUi->transfertDetailText->setText(tr("Votre transfert inclut 1 fichier (%1).").arg(sTotal));
    else if (m_oController.m_bHasFolder)
        m_pUi->transfertDetailText->setText(
            tr("Votre transfert inclut %1 fichiers répartis dans un ou plusieurs répertoires (%2).")
                .arg(m_oController.m_nFileCount)
                .arg(sTotal));
    else
        m_pUi->transfertDetailText->setText(
            tr("Votre transfert inclut %1 fichiers (%2).").arg(m_oController.m_nFileCount).arg(sTotal));

    m_pUi->infoCompress->m_sText =
        tr("Cette option vous permet de compresser les fichiers de votre transfert au sein d'une archive ZIP. Vos "
           "destinataires n'auront alors que ce fichier ZIP à télécharger. Le nom du fichier ZIP se base sur le nom du "
           "transfert, hors caractères non autorisés pour les noms de fichier.");
    m_pUi->saveLocalInfo->m_sText =
        tr("En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le "
           "fournir à vos destinataires par vos propres moyens.");
    // The icon beside the send mail box says what that box does: an icon
    // that showed nothing was a help mark without help.
    m_pUi->sendMailIfLocalInfo->m_sText =
        tr("En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur "
           "VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos "
           "propres moyens.");
    for (KSHoverLabel* pInfo : {m_pUi->infoCompress, m_pUi->saveLocalInfo, m_pUi->sendMailIfLocalInfo}) {
        pInfo->m_poPopupParent = m_pUi->listContainer;
        pInfo->m_nHorizontal = 1;
        pInfo->m_nVertical = 0;
        pInfo->m_nOffsetX = 0;
        pInfo->m_nOffsetY = int(KSUtilities::adjustSizeForCurrentDPI(4));
        pInfo->m_nPopupWidth = int(KSUtilities::adjustSizeForCurrentDPI(320));
        KSTabStop::add(pInfo);
    }
    // Its mark stands left of the others, after a shorter box: the bubble
    // opens rightwards, whole within the panel.
    m_pUi->sendMailIfLocalInfo->m_nHorizontal = 0;

    m_pUi->saveLocal->setChecked(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocal->setVisible(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocalInfo->setVisible(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocal->setChecked(m_oController.document().bSendMail);
    connect(m_pUi->saveLocal, &QCheckBox::stateChanged, this, &VornTransferSelectFile::localOptionChanged);
    // A box is the transfer's the moment it is clicked, not at CONTINUER: the
    // step is built again after the contents screen and the recipients step,
    // from what the controller holds.
    connect(m_pUi->compressFiles, &QCheckBox::toggled, this, [this](bool a_bOn) { m_oController.m_bCompress = a_bOn; });
    connect(m_pUi->saveLocal, &QCheckBox::toggled, this,
            [this](bool a_bOn) { m_oController.document().bSaveLocal = a_bOn; });
    connect(m_pUi->sendMailIfLocal, &QCheckBox::toggled, this,
            [this](bool a_bOn) { m_oController.document().bSendMail = a_bOn; });

    changeBandParent(m_pUi->screenContainer);
    // The focus is given as the step shows, straight to its control: given
    // here it would be taken back as the window takes the step in, and a
    // reader would hear the name each time.
    m_pFocusOnShow = m_pUi->contentName;
}

VornTransferSelectFile::~VornTransferSelectFile() = default;

void VornTransferSelectFile::setDocumentTitle(const QString& a_sTitle)
{
    m_pUi->contentName->setText(a_sTitle);
}

void VornTransferSelectFile::focusContentsButton()
{
    m_pFocusOnShow = m_pUi->transfertDetail;
    if (isVisible())
        m_pFocusOnShow->setFocus(Qt::OtherFocusReason);
}

void VornTransferSelectFile::localOptionChanged(int a_nState)
{
    const bool bLocal = a_nState == Qt::Checked;
    m_pUi->sendMailIfLocal->setVisible(bLocal);
    m_pUi->sendMailIfLocalInfo->setVisible(bLocal);
}

void VornTransferSelectFile::showDetails()
{
    m_oController.document().sTitle = m_pUi->contentName->text();
    emit details();
}

void VornTransferSelectFile::enableButton(const QString&)
{
    m_pUi->validate->setEnabled(!m_pUi->contentName->text().isEmpty());
}

void VornTransferSelectFile::validate()
{
    if (!m_pUi->validate->isEnabled())
        return;
    VornSettings().setValue(kCompressTransfer, m_pUi->compressFiles->isChecked());
    // The focus waits on the window's holder until the next step shows.
    KSBusyFocus::setEnabled({m_pUi->validate, m_pUi->contentName}, false);
    emit validate(m_pUi->contentName->text());
}

void VornTransferSelectFile::showEvent(QShowEvent* a_pEvent)
{
    VornBaseScreen::showEvent(a_pEvent);
    m_pProfiles->screenShown();
    m_pFocusOnShow->setFocus(Qt::OtherFocusReason);
}

void VornTransferSelectFile::setBusy(bool a_bBusy)
{
    m_pUi->profiles->setEnabled(!a_bBusy);
    m_pUi->contentName->setEnabled(!a_bBusy);
    // Back from a load, an empty name still keeps the button off.
    m_pUi->validate->setEnabled(!a_bBusy && !m_pUi->contentName->text().isEmpty());
}

} // namespace kestrane
