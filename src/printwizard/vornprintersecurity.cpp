/*
 * Builds the options screen and keeps it in step with the controller's document. In the print
 * wizard, the rights boxes and the local-saving boxes write the document as soon as they change.
 * On the MANAGE screen they are only read through printable() and downloadable(). Each show
 * re-reads the image resolution, rebuilds the lock overlays from the account's service
 * configuration, re-chains the Tab order and then places the focus. Help icons and lock overlays
 * open pop-ups kept in m_mPopups under their sender, and hideInfo removes them. validate() and
 * backToEnlistment() both go through submit(), so only the first of them emits. setForManagement()
 * sets the flag that buildLocks() and showEvent() read, so it must come before the screen is
 * shown.
 */
#include "vornprintersecurity.h"
#include "ui_vornprintersecurity.h"

#include "app/vorncontroller.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QCheckBox>
#include <QSpacerItem>

namespace kestrane {

namespace {

// The lock leaves the tile as it is drawn disabled (grey text and pictures,
// readable): a white veil over it would leave the texts at 1.2:1.
const char* const kOverlayStyle = "background: transparent;";

// Turns a design size in pixels into one for the current DPI; the float result is truncated toward
// zero by the int conversion.
int scaled(int a_nValue)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(float(a_nValue)));
}

} // namespace

// m_pPrinter stays null on the MANAGE screen, and also in the wizard when the controller is not a
// VornPrinterController; every print-only connection and the resolution display check it.
VornPrinterSecurity::VornPrinterSecurity(VornController& a_oController, bool a_bManage, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::securityScreen), m_oController(a_oController)
{
    // Must run first: every m_pUi widget used below is created here.
    m_pUi->setupUi(this);
    KSStepBar::mark(m_pUi->header, 3);
    KSUtilities::adjust(this);

    // The resolution of the images is chosen before they are made: in the
    // print wizard, not on the MANAGE screen.
    if (!a_bManage)
        m_pPrinter = qobject_cast<VornPrinterController*>(&a_oController);
    // The profile and band signals are followed only in the wizard; the MANAGE screen gets no
    // bands from here.
    if (!a_bManage) {
        connect(&m_oController, &VornController::showSaveProfile, this, &VornPrinterSecurity::showWhiteBackground);
        connect(&m_oController, &VornController::hideSaveProfile, this, &VornPrinterSecurity::hideWhiteBackground);
        connect(&m_oController, &VornController::showBandSuccess, this, &VornPrinterSecurity::showBandSuccess);
        connect(&m_oController, &VornController::showBandError, this, &VornPrinterSecurity::showBandError);
    }
    // The wizard's steps and editors are the print controller's.
    if (m_pPrinter) {
        // Without a print controller, validateOptions and the two-bool backToEnlistment are still
        // emitted but reach nothing connected here.
        connect(this, &VornPrinterSecurity::validateOptions, m_pPrinter, &VornPrinterController::validateOptions);
        // QOverload picks between the two backToEnlistment members: the two-bool signal here, and
        // the slot without arguments for the back button below.
        connect(this, QOverload<bool, bool>::of(&VornPrinterSecurity::backToEnlistment), m_pPrinter,
                &VornPrinterController::backToEnlistment);
        connect(m_pUi->watermarkBtn, &QAbstractButton::clicked, m_pPrinter, &VornPrinterController::openWatermark);
        connect(m_pUi->printTextBtn, &QAbstractButton::clicked, m_pPrinter, &VornPrinterController::openTextPrint);
        connect(m_pUi->infoFilterBtn, &QAbstractButton::clicked, m_pPrinter,
                &VornPrinterController::openInfoFilter);
    }
    // The resolution tile's line is hidden whenever no print controller holds a resolution to
    // show.
    if (m_pPrinter)
        connect(m_pUi->imageQualityBtn, &QPushButton::clicked, m_pPrinter, &VornPrinterController::openQuality);
    else
        m_pUi->imageQualityLine->hide();
    // Period and keywords are editors of the base controller, so they are wired on both screens.
    connect(m_pUi->periodBtn, &QAbstractButton::clicked, &m_oController, &VornController::openPeriod);
    connect(m_pUi->descTagsBtn, &QAbstractButton::clicked, &m_oController, &VornController::openTags);
    connect(m_pUi->validateButton, &QAbstractButton::clicked, this, &VornPrinterSecurity::validate);
    connect(m_pUi->backButton, &QAbstractButton::clicked, this,
            QOverload<>::of(&VornPrinterSecurity::backToEnlistment));
    KSKeyboard::install(this, m_pUi->validateButton);
    // The editors open from links that the form leaves to the mouse; a user
    // without one reaches them with Tab, tile after tile.
    KSTabStop::add({m_pUi->periodBtn, m_pUi->watermarkBtn, m_pUi->printTextBtn, m_pUi->infoFilterBtn,
                    m_pUi->descTagsBtn, m_pUi->imageQualityBtn});
    // Records the link that was clicked so that showEvent can give it the focus back; QPointer
    // turns null if the link is destroyed first.
    for (QPushButton* pLink : {m_pUi->periodBtn, m_pUi->watermarkBtn, m_pUi->printTextBtn, m_pUi->infoFilterBtn,
                               m_pUi->descTagsBtn, m_pUi->imageQualityBtn})
        connect(pLink, &QPushButton::clicked, this, [this, pLink] { m_pEditorLink = pLink; });
    // The links all read "Personnaliser": each says which tile it opens.
    for (const auto& oLink : {qMakePair(m_pUi->periodBtn, m_pUi->periodThumbTitle),
                              qMakePair(m_pUi->watermarkBtn, m_pUi->watermarkThumbTitle),
                              qMakePair(m_pUi->printTextBtn, m_pUi->printTextThumbTitle),
                              qMakePair(m_pUi->infoFilterBtn, m_pUi->screenshotThumbTitle),
                              qMakePair(m_pUi->descTagsBtn, m_pUi->keywordTitle)})
        oLink.first->setAccessibleName(tr("Personnaliser : %1").arg(oLink.second->text()));
    // Their help icons too, which Space or Return open and close.
    KSTabStop::add({m_pUi->periodHover, m_pUi->printHover, m_pUi->downloadHover, m_pUi->watermarkHover,
                    m_pUi->printTextHover, m_pUi->screenshotHover, m_pUi->tagsHover, m_pUi->imageQualityHover,
                    m_pUi->saveLocalInfo, m_pUi->sendMailIfLocalInfo});
    // Each icon holds its help, which a screen reader gives as its
    // description.
    m_pUi->periodHover->m_sText =
        tr("Cette option vous permet de restreindre la consultation de votre fichier à une période donnée");
    m_pUi->printHover->m_sText = tr("Vos destinataires ne pourront pas imprimer le fichier depuis VornFiles Reader");
    m_pUi->downloadHover->m_sText =
        tr("Vos destinataires ne pourront pas télécharger le fichier depuis VornFiles Reader");
    m_pUi->watermarkHover->m_sText = tr("Cette option vous permet d'apposer un filigrane image ou texte sur vos "
                                        "documents, visible à l'écran comme à l'impression");
    m_pUi->printTextHover->m_sText = tr("Cette option vous permet d'apposer un texte personnalisé ainsi qu'un "
                                        "horodatage visible uniquement à l'impression du document");
    m_pUi->screenshotHover->m_sText =
        tr("Cette option vous permet d'afficher les informations d'un utilisateur à l'écran lors de la "
           "consultation du document afin de gêner d'éventuelles captures d'écran");
    m_pUi->tagsHover->m_sText = tr("L'ajout de mots-clés vous permettra de retrouver plus aisément vos documents "
                                   "dans le back-office depuis le moteur de recherche dédié");
    m_pUi->imageQualityHover->m_sText =
        tr("Les images du document sont ramenées à cette résolution avant l'envoi : plus elle est élevée, plus "
           "elles sont nettes et plus le document est lourd");
    // Named after its option, not after the value beside it.
    m_pUi->imageQualityHover->setAccessibleName(KSAccessibility::helpName(m_pUi->imageQualityTitle->text()));
    // All eight icons share the same two slots, which tell them apart by sender().
    for (KSHoverLabel* pInfo : {m_pUi->periodHover, m_pUi->printHover, m_pUi->downloadHover, m_pUi->watermarkHover,
                                m_pUi->printTextHover, m_pUi->screenshotHover, m_pUi->tagsHover,
                                m_pUi->imageQualityHover}) {
        connect(pInfo, &KSHoverLabel::enterSignal, this, &VornPrinterSecurity::showInfo);
        connect(pInfo, &KSHoverLabel::leaveSignal, this, &VornPrinterSecurity::hideInfo);
    }

    // The boxes tick a refusal: checked means the right is withheld, which is why both the load
    // here and printable()/downloadable() negate.
    m_pUi->downloadCheck->setChecked(!m_oController.document().bDownloadable);
    m_pUi->printCheck->setChecked(!m_oController.document().bPrintable);

    m_pUi->saveLocalInfo->m_sText =
        tr("En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le "
           "fournir à vos destinataires par vos propres moyens.");
    // The icon beside the send mail box says what that box does: an icon
    // that showed nothing was a help mark without help.
    m_pUi->sendMailIfLocalInfo->m_sText =
        tr("En cochant cette option, vos destinataires seront prévenus de ce partage par un e-mail du serveur "
           "VornFiles. Le contenu ne leur est pas envoyé pour autant : vous devrez toujours le leur fournir par vos "
           "propres moyens.");
    // These two icons are not connected to showInfo; their pop-ups are set up on the icon itself,
    // anchored in securityContainer, with offsets and width passed through scaled().
    for (KSHoverLabel* pInfo : {m_pUi->saveLocalInfo, m_pUi->sendMailIfLocalInfo}) {
        pInfo->m_poPopupParent = m_pUi->securityContainer;
        pInfo->m_nHorizontal = 1;
        pInfo->m_nVertical = 2;
        pInfo->m_nOffsetX = 0;
        pInfo->m_nOffsetY = scaled(4);
        pInfo->m_nPopupWidth = scaled(320);
    }

    // The mail box and its icon show only while local saving is ticked; the lambda below keeps
    // that true when the box is clicked.
    m_pUi->saveLocal->setChecked(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocal->setVisible(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocalInfo->setVisible(m_oController.document().bSaveLocal);
    m_pUi->sendMailIfLocal->setChecked(m_oController.document().bSendMail);
    connect(m_pUi->saveLocal, &QCheckBox::stateChanged, this, [this](int a_nState) {
        m_pUi->sendMailIfLocal->setVisible(a_nState == Qt::Checked);
        m_pUi->sendMailIfLocalInfo->setVisible(a_nState == Qt::Checked);
    });
    // Only in the wizard does each click write the controller at once.
    if (!a_bManage)
        holdChoices();
    // Run here and again on each show, because the resolution can change in its editor while this
    // screen stays alive.
    showImageQuality();

    changeBandParent(m_pUi->securityContainer);
}

VornPrinterSecurity::~VornPrinterSecurity()
{
    KSHoverLabel::disconnectHotZones(this);
}

// Without a print controller it returns and leaves the label as the form built it. With a
// resolution of 300, for example, the value reads "300 dpi" and the link's name reads
// "Personnaliser : <title> (300 dpi)".
void VornPrinterSecurity::showImageQuality()
{
    if (!m_pPrinter)
        return;
    const QString sValue = QStringLiteral("%1 dpi").arg(m_pPrinter->m_nImageResolution);
    m_pUi->imageQualityValue->setText(sValue);
    // Its link reads "Personnaliser" as the others do: it says which option
    // it opens, and the value in hand.
    m_pUi->imageQualityBtn->setAccessibleName(
        tr("Personnaliser : %1 (%2)").arg(m_pUi->imageQualityTitle->text(), sValue));
}

// Each rights box writes both rights through updateController() and then sets bRightsChosen, so a
// click on either box records the pair as the user's choice.
void VornPrinterSecurity::holdChoices()
{
    // A box is the sending's the moment it is clicked, not at ENVOYER: the
    // step is built again after PRECEDENT, and ENVOYER MAINTENANT on the
    // recipients step sends without it, both with what the controller holds.
    connect(m_pUi->saveLocal, &QCheckBox::toggled, this,
            [this](bool a_bOn) { m_oController.document().bSaveLocal = a_bOn; });
    connect(m_pUi->sendMailIfLocal, &QCheckBox::toggled, this,
            [this](bool a_bOn) { m_oController.document().bSendMail = a_bOn; });
    for (QCheckBox* pRight : {m_pUi->printCheck, m_pUi->downloadCheck}) {
        connect(pRight, &QCheckBox::toggled, this, [this] {
            updateController();
            m_oController.document().bRightsChosen = true;
        });
    }
}

// The last two flags are ignored. A box that is already ticked stays ticked even if its right is
// now granted.
void VornPrinterSecurity::loadOptions(bool a_bPrintable, bool a_bDownloadable, bool, bool)
{
    if (!a_bPrintable)
        m_pUi->printCheck->setChecked(true);
    if (!a_bDownloadable)
        m_pUi->downloadCheck->setChecked(true);
}

bool VornPrinterSecurity::printable() const
{
    return !m_pUi->printCheck->isChecked();
}

bool VornPrinterSecurity::downloadable() const
{
    return !m_pUi->downloadCheck->isChecked();
}

void VornPrinterSecurity::updateController()
{
    m_oController.document().bDownloadable = downloadable();
    m_oController.document().bPrintable = printable();
}

// Gives the screen and its container the same fixed height of scaled(450) and hides the step
// header and the validate buttons. The two spacers become expanding so they share the spare
// height, and the invalidate makes the layout apply the new sizes.
void VornPrinterSecurity::setForManagement()
{
    // Read by buildLocks(), unavailableText() and showEvent(), which all run at the next show.
    m_bManagement = true;
    const int nHeight = scaled(450);
    setMinimumHeight(nHeight);
    setMaximumHeight(nHeight);
    m_pUi->securityContainer->setMinimumHeight(nHeight);
    m_pUi->securityContainer->setMaximumHeight(nHeight);
    m_pUi->header->hide();
    m_pUi->validateContainer->hide();
    m_pUi->securityTop->changeSize(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pUi->securityMiddle->changeSize(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pUi->securityLayout->invalidate();
}

// Refuses a second hand-over, and a hand-over while the validate button is disabled. m_bSubmitted
// is never reset here, so the screen stays disabled for the rest of its life.
bool VornPrinterSecurity::submit()
{
    if (m_bSubmitted || !m_pUi->validateButton->isEnabled())
        return false;
    m_bSubmitted = true;
    // The focus waits on the window's holder until the sending shows.
    KSBusyFocus::setEnabled({m_pUi->securityContainer, m_pUi->validateButton}, false);
    return true;
}

// Both local-saving flags are read from the boxes again before the emit, so the controller holds
// them when it handles validateOptions, even on a screen where holdChoices() was not connected.
void VornPrinterSecurity::validate()
{
    if (!submit())
        return;
    m_oController.document().bSaveLocal = m_pUi->saveLocal->isChecked();
    m_oController.document().bSendMail = m_pUi->sendMailIfLocal->isChecked();
    emit validateOptions(printable(), downloadable());
}

// Goes through submit() too, so a back click after ENVOYER, or a second back click, emits nothing.
void VornPrinterSecurity::backToEnlistment()
{
    if (!submit())
        return;
    emit backToEnlistment(printable(), downloadable());
}

void VornPrinterSecurity::showBandSuccess(QString a_sMsg)
{
    showBand(BAND_SUCCESS, a_sMsg);
}

void VornPrinterSecurity::showBandError(QString a_sMsg)
{
    showBand(BAND_ERROR, a_sMsg);
}

// --- Locks ------------------------------------------------------------------------

QWidget* VornPrinterSecurity::lockedTile(int a_nLock) const
{
    // LockLocal, and any other value, falls to the default and maps to the quality tile.
    switch (a_nLock) {
    case LockPeriod:
        return m_pUi->periodThumb;
    case LockPrint:
        return m_pUi->printThumb;
    case LockDownload:
        return m_pUi->downloadThumb;
    case LockWatermark:
        return m_pUi->watermarkThumb;
    case LockPrintText:
        return m_pUi->printTextThumb;
    case LockScreenshot:
        return m_pUi->screenshotThumb;
    default:
        return m_pUi->qualityThumb;
    }
}

// The order matters: buildLocks() sets which tiles are enabled and re-chains the Tab order, and
// the focus code below walks that chain.
void VornPrinterSecurity::showEvent(QShowEvent* a_pEvent)
{
    VornBaseScreen::showEvent(a_pEvent);
    // Back from its editor, the resolution chosen there.
    showImageQuality();
    buildLocks();
    // Back from an editor, on the link that opened it.
    QWidget* pLink = m_pEditorLink;
    m_pEditorLink = nullptr;
    if (pLink && pLink->isVisible() && pLink->isEnabled()) {
        pLink->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The step opens on its first Tab stop, where reading starts: Tab then
    // goes tile after tile, to the buttons below them and on to the window's
    // header, and the top-left tile no longer comes after all of them.
    QWidget* pFocus = window()->focusWidget();
    // The MANAGE screen keeps whatever focus it has, and so does a screen whose focus already sits
    // on a visible widget inside it.
    if (!m_bManagement && !(pFocus && isAncestorOf(pFocus) && pFocus->isVisible())) {
        if (QWidget* pFirst = firstTabStop())
            pFirst->setFocus(Qt::OtherFocusReason);
    }
}

// Follows the focus chain from the period's help icon for as long as it stays inside this screen,
// and returns the first stop that takes Tab and is enabled and visible. Stops disabled under a
// lock are passed over, so that tile's overlay is found instead. It returns null when nothing
// qualifies.
QWidget* VornPrinterSecurity::firstTabStop() const
{
    // orderTabStops() hangs every stop of the screen after the period's help.
    for (QWidget* pStop = m_pUi->periodHover; pStop && isAncestorOf(pStop); pStop = pStop->nextInFocusChain()) {
        if ((pStop->focusPolicy() & Qt::TabFocus) && pStop->isEnabled() && pStop->isVisibleTo(this))
            return pStop;
    }
    return nullptr;
}

// A missing "editable" key counts as editable, since it defaults to true. A missing or zero
// override key locks its option. On the MANAGE screen, watermark, print text, screenshot and local
// saving are always locked.
void VornPrinterSecurity::buildLocks()
{
    using Config = VornPrinterConfiguration;
    const VornPrinterConfiguration& oConfiguration = m_oController.account().oConfiguration;
    // Every index from LockPeriod up to LockLocal is assigned below before the loop reads it.
    bool aLocked[LockCount];
    aLocked[LockPeriod] = !oConfiguration.valueB(Config::KEY_PERIOD_EDITABLE, true, Config::Service);
    aLocked[LockPrint] = !oConfiguration.valueB(Config::KEY_PRINTABLE_EDITABLE, true, Config::Service);
    aLocked[LockDownload] = !oConfiguration.valueB(Config::KEY_DOWNLOADABLE_EDITABLE, true, Config::Service);
    aLocked[LockWatermark] =
        m_bManagement || oConfiguration.valueI(Config::KEY_WATERMARK_OVERRIDE, 0, Config::Service) == 0;
    aLocked[LockPrintText] =
        m_bManagement || oConfiguration.valueI(Config::KEY_PRINTTEXT_OVERRIDE, 0, Config::Service) == 0;
    aLocked[LockScreenshot] =
        m_bManagement || oConfiguration.valueI(Config::KEY_INFOFILTER_OVERRIDE, 0, Config::Service) == 0;
    aLocked[LockLocal] = m_bManagement;

    // Each show builds the overlays anew; the earlier ones go with their pop-ups.
    for (int i = 0; i < LockCount; ++i) {
        // The old overlay and its open pop-up are deleted later. take() also drops the map entry,
        // so a leave signal that arrives afterwards finds nothing to hide.
        if (KSHoverLabel* pOld = m_aLocks[i]) {
            if (QLabel* pPopup = m_mPopups.take(pOld))
                pPopup->deleteLater();
            pOld->deleteLater();
            m_aLocks[i] = nullptr;
        }
        QWidget* pTile = lockedTile(i);
        // A locked option cannot be changed, not only not be reached.
        pTile->setEnabled(!aLocked[i]);
        if (!aLocked[i])
            continue;
        // The overlay is a sibling of the tile, fixed at the tile's minimum size and position and
        // raised above it, so it catches the hover. It does not follow the tile if the tile moves
        // after this show.
        auto* pOverlay = new KSHoverLabel(pTile->parentWidget());
        pOverlay->setObjectName(pTile->objectName() + QStringLiteral("Lock"));
        pOverlay->setStyleSheet(QLatin1String(kOverlayStyle));
        pOverlay->setMinimumSize(pTile->minimumSize());
        pOverlay->setMaximumSize(pTile->minimumSize());
        pOverlay->move(pTile->pos());
        pOverlay->show();
        pOverlay->raise();
        connect(pOverlay, &KSHoverLabel::enterSignal, this, &VornPrinterSecurity::showUnavailable);
        connect(pOverlay, &KSHoverLabel::leaveSignal, this, &VornPrinterSecurity::hideInfo);
        // Why the option is locked is told to the keyboard too, and to a
        // screen reader: the tile's title, said to be unavailable, and why.
        KSTabStop::add(pOverlay);
        QString sTitle;
        // The name comes from the tile's child label named after the tile plus "Title", else from
        // its first check box, else it stays empty.
        if (auto* pTitle = pTile->findChild<QLabel*>(pTile->objectName() + QStringLiteral("Title")))
            sTitle = pTitle->text();
        else if (auto* pBox = pTile->findChild<QCheckBox*>())
            sTitle = pBox->text();
        pOverlay->setAccessibleName(sTitle);
        pOverlay->markUnavailable(unavailableText(i));
        m_aLocks[i] = pOverlay;
    }
    // Runs after the loop because the chain includes the overlays created just now; the entries
    // for unlocked options are null.
    orderTabStops();
}

void VornPrinterSecurity::orderTabStops()
{
    // Tile after tile in reading order, each from its top (box, help icon)
    // to its link. A lock, made after the form, takes its tile's place; the
    // controls under it are disabled and skipped.
    Ui::securityScreen& ui = *m_pUi;
    // The chain hangs off the period's help icon, which is where firstTabStop() starts its walk.
    KSTabStop::chain(ui.periodHover,
                     {m_aLocks[LockPeriod], ui.periodBtn, m_aLocks[LockPrint], ui.printCheck, ui.printHover,
                      m_aLocks[LockDownload], ui.downloadCheck, ui.downloadHover, m_aLocks[LockWatermark],
                      ui.watermarkHover, ui.watermarkBtn, m_aLocks[LockPrintText], ui.printTextHover, ui.printTextBtn,
                      m_aLocks[LockScreenshot], ui.screenshotHover, ui.infoFilterBtn, ui.descTagsBtn, ui.tagsHover,
                      ui.imageQualityBtn, ui.imageQualityHover, m_aLocks[LockLocal], ui.saveLocal, ui.saveLocalInfo,
                      ui.sendMailIfLocal, ui.sendMailIfLocalInfo, ui.backButton, ui.validateButton});
}

// Period, print and download take their service text on both screens. The other options get the
// creation-only text on the MANAGE screen and their own service text in the wizard. LockLocal,
// which is locked only on the MANAGE screen, never reaches the last default.
QString VornPrinterSecurity::unavailableText(int a_nLock) const
{
    using Config = VornPrinterConfiguration;
    const QString sDefault = tr("Contactez votre administrateur pour gérer cette option");
    const VornPrinterConfiguration& oConfiguration = m_oController.account().oConfiguration;
    switch (a_nLock) {
    case LockPeriod:
        return oConfiguration.valueS(Config::KEY_PERIOD_ACCESS, sDefault, Config::Service);
    case LockPrint:
        return oConfiguration.valueS(Config::KEY_PRINT_ACCESS, sDefault, Config::Service);
    case LockDownload:
        return oConfiguration.valueS(Config::KEY_DOWNLOAD_ACCESS, sDefault, Config::Service);
    default:
        break;
    }
    if (m_bManagement)
        return tr("Ces options sont accessibles uniquement à la création du document");
    switch (a_nLock) {
    case LockWatermark:
        return oConfiguration.valueS(Config::KEY_WATERMARK_ACCESS, sDefault, Config::Service);
    case LockPrintText:
        return oConfiguration.valueS(Config::KEY_PRINTTEXT_ACCESS, sDefault, Config::Service);
    case LockScreenshot:
        return oConfiguration.valueS(Config::KEY_INFOFILTER_ACCESS, sDefault, Config::Service);
    default:
        return sDefault;
    }
}

// --- Pop-ups ------------------------------------------------------------------------

void VornPrinterSecurity::showInfo()
{
    // Ignores senders that are not hover labels, any hover after the hand-over, and a repeated
    // enter on an icon whose pop-up is still open.
    QObject* pSender = sender();
    auto* pIcon = qobject_cast<KSHoverLabel*>(pSender);
    if (!pIcon || !m_pUi->validateButton->isEnabled() || m_bSubmitted || m_mPopups.contains(pSender))
        return;
    const QString sText = pIcon->m_sText;
    // The bottom row's bubbles open beside their icon, over the tiles: the
    // lower one's ends with its icon, above the buttons.
    const bool bQuality = pIcon == m_pUi->imageQualityHover;
    // The tags and quality icons both get the wider pop-up, opening to the left of the icon.
    const bool bTags = pIcon == m_pUi->tagsHover || bQuality;

    auto* pPopup = new QLabel(sText, this);
    m_mPopups.insert(pSender, pPopup);
    pPopup->setFont(KSUtilities::popupFont(13));
    pPopup->setAlignment(Qt::AlignCenter);
    pPopup->setWordWrap(true);
    pPopup->setStyleSheet(
        QStringLiteral("background: rgb(0, 84, 132); color: white; border-radius:2px; padding: %1px;")
            .arg(scaled(13)));
    // The minimum width and word wrap are set before adjustSize(), so the height it computes fits
    // the text at that width; the moves below use that size.
    pPopup->setMinimumWidth(scaled(bTags ? 256 : 216));
    pPopup->adjustSize();
    const QPoint oIcon = pIcon->mapTo(this, QPoint(0, 0));
    if (bQuality)
        pPopup->move(oIcon.x() - scaled(8) - pPopup->width(),
                     oIcon.y() + pIcon->height() + scaled(4) - pPopup->height());
    else if (bTags)
        pPopup->move(oIcon.x() - scaled(8) - pPopup->width(), oIcon.y() - scaled(4));
    else
        pPopup->move(oIcon.x() + pIcon->width() - pPopup->width(), oIcon.y() + pIcon->height() + scaled(8));
    pPopup->show();
    pPopup->raise();
}

// Covers the locked tile exactly with the overlay's text. The pop-up takes no focus and is
// disabled, and the overlay is raised back above it so it still receives the leave that closes the
// pop-up.
void VornPrinterSecurity::showUnavailable()
{
    QObject* pSender = sender();
    auto* pOverlay = qobject_cast<KSHoverLabel*>(pSender);
    if (!pOverlay || !m_pUi->validateButton->isEnabled() || m_bSubmitted || m_mPopups.contains(pSender))
        return;
    // LockCount marks a sender that is not one of the current overlays, such as one already
    // replaced by a rebuild; it is ignored.
    int nLock = LockCount;
    for (int i = 0; i < LockCount; ++i)
        if (m_aLocks[i] == pOverlay)
            nLock = i;
    if (nLock == LockCount)
        return;
    auto* pPopup = new QLabel(pOverlay->m_sText, pOverlay->parentWidget());
    m_mPopups.insert(pSender, pPopup);
    pPopup->setFocusPolicy(Qt::NoFocus);
    pPopup->setAlignment(Qt::AlignCenter);
    pPopup->setWordWrap(true);
    pPopup->setEnabled(false);
    pPopup->setFont(KSUtilities::popupFont(13));
    pPopup->setStyleSheet(
        QStringLiteral("background: rgb(0, 84, 132); color: white; padding: %1px;").arg(scaled(13)));
    pPopup->setMinimumSize(pOverlay->minimumSize());
    pPopup->setMaximumSize(pOverlay->minimumSize());
    pPopup->move(pOverlay->pos());
    pPopup->show();
    pOverlay->raise();
    // While its pop-up shows, the overlay is fully transparent; hideInfo puts kOverlayStyle back.
    pOverlay->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 0);"));
}

// Closes pop-ups of both kinds. A lock's style is restored before its pop-up is removed, and a
// sender with no open pop-up changes nothing else.
void VornPrinterSecurity::hideInfo()
{
    QObject* pSender = sender();
    for (KSHoverLabel* pLock : m_aLocks)
        if (pLock && pLock == pSender)
            pLock->setStyleSheet(QLatin1String(kOverlayStyle));
    if (QLabel* pPopup = m_mPopups.take(pSender)) {
        pPopup->hide();
        pPopup->deleteLater();
    }
}

} // namespace kestrane
