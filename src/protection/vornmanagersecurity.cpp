#include "vornmanagersecurity.h"
#include "ui_vornmanagersecurity.h"

#include "printwizard/vornprintersecurity.h"
#include "protection/vornmanagercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kskeyboard.h"
#include "widgets/kspagetabs.h"
#include "widgets/ksutilities.h"
#include "widgets/vornprinterconnectloader.h"

namespace kestrane {

namespace {

// The recipients as an update declares them: who, with which rights and
// marks, under whom.
void describe(const VornEnlistmentContactList& a_lContacts, QStringList& a_lText)
{
    for (const VornEnlistmentContact* pContact : a_lContacts) {
        a_lText << QStringLiteral("%1 %2%3%4%5%6 (")
                       .arg(pContact->m_sUserName)
                       .arg(pContact->m_bOwner)
                       .arg(pContact->m_bCanAddRights)
                       .arg(pContact->m_bPrivate)
                       .arg(pContact->m_bAcknowledge)
                       .arg(pContact->m_bInactive);
        describe(pContact->m_lChildren, a_lText);
        a_lText << QStringLiteral(")");
    }
}

} // namespace

VornManagerSecurity::VornManagerSecurity(VornManagerController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::managerSecurityScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);

    m_pLoader = new VornPrinterConnectLoader(this);
    m_pLoader->setObjectName(QStringLiteral("updateLoader"));
    m_pLoader->hide();
    m_pLoader->setMessage(tr("Mise à jour en cours"));

    connect(m_pUi->validateButton, &QPushButton::clicked, this, &VornManagerSecurity::validate);
    KSKeyboard::install(this, m_pUi->validateButton);
    // Not forced: the controller asks before it quits.
    connect(m_pUi->quitButton, &QPushButton::clicked, &m_oController, [this] { m_oController.closeVornPrinter(); });
    connect(m_pUi->contacts, &QPushButton::clicked, this, &VornManagerSecurity::showEnlistment);
    connect(m_pUi->options, &QPushButton::clicked, this, &VornManagerSecurity::showOptions);
    connect(&m_oController, &VornManagerController::updateError, this, &VornManagerSecurity::showBandError);
    connect(&m_oController, &VornManagerController::updateDone, this, &VornManagerSecurity::showBandSuccess);
    connect(&m_oController, &VornManagerController::updateCancel, this, [this] {
        m_pLoader->hide();
        setEditing(true);
        restoreFocus();
    });

    m_pEnlistment = new VornPrinterEnlistment(m_oController, true, m_pUi->enlistmentContainer);
    m_pOptions = new VornPrinterSecurity(m_oController, true, m_pUi->optionsContainer);

    // While a recipient is looked up the update must wait for its answer.
    connect(m_pEnlistment, &VornPrinterEnlistment::addContactSig, this, &VornManagerSecurity::disableButtons);
    connect(&m_oController, &VornController::addContacts, this, &VornManagerSecurity::enableButtons);
    connect(&m_oController, &VornController::addContactsError, this, &VornManagerSecurity::enableButtons);
    // So must it while the recipients' companies are asked for an
    // acknowledgement choice.
    connect(m_pEnlistment, &VornPrinterEnlistment::askingCompanies, this, [this](bool a_bAsking) {
        if (a_bAsking)
            disableButtons();
        else
            enableButtons();
    });

    m_pEnlistment->setForManagement();
    m_pOptions->setForManagement();
    m_pUi->enlistmentContainer->layout()->addWidget(m_pEnlistment);
    m_pUi->optionsContainer->layout()->addWidget(m_pOptions);
    m_pUi->optionsContainer->hide();
    KSPageTabs::mark(m_pUi->tabContainer, {m_pUi->contacts, m_pUi->options});
    // The list of tabs, named for what its tabs show.
    m_pUi->tabContainer->setAccessibleName(tr("Gestion du document"));
    KSPageTabs::select(m_pUi->contacts);

    m_pOptions->loadOptions(m_oController.document().bPrintable, m_oController.document().bDownloadable,
                            m_oController.document().bTrackData, m_oController.document().bForbidReading);
    // An empty list would be answered as a look-up that found nobody.
    if (!m_oController.document().lContacts.isEmpty())
        m_pEnlistment->addContactMail(m_oController.document().lContacts);
    m_pEnlistment->unfoldFirstLevel();
    // The note written for an update stays when the screen is made anew
    // with what the service holds: it is the user's, not the document's.
    if (!m_oController.document().sMailNote.isEmpty())
        m_pEnlistment->setMailNote(m_oController.document().sMailNote);

    // Tab follows the screen: the tabs, the open tab's controls, then the
    // buttons under them (made first, the buttons stood before the editors).
    QWidget::setTabOrder(m_pUi->validateButton, m_pUi->quitButton);
    QWidget::setTabOrder(m_pUi->quitButton, m_pUi->contacts);
    QWidget::setTabOrder(m_pUi->contacts, m_pUi->options);

    changeBandParent(m_pUi->screenContainer);
    m_sDeclaredState = declaredState();
}

VornManagerSecurity::~VornManagerSecurity() = default;

void VornManagerSecurity::showEnlistment()
{
    if (!m_pUi->enlistmentContainer->isHidden())
        return;
    KSPageTabs::select(m_pUi->contacts);
    m_pUi->optionsContainer->hide();
    m_pUi->enlistmentContainer->show();
}

void VornManagerSecurity::showOptions()
{
    if (!m_pUi->optionsContainer->isHidden())
        return;
    KSPageTabs::select(m_pUi->options);
    m_pUi->enlistmentContainer->hide();
    m_pUi->optionsContainer->show();
}

void VornManagerSecurity::setEditing(bool a_bEditing)
{
    m_pUi->screenContainer->setEnabled(a_bEditing);
    m_pUi->tabContainer->setEnabled(a_bEditing);
    m_pUi->buttonContainer->setEnabled(a_bEditing);
}

void VornManagerSecurity::validate()
{
    // An address typed but not added would be left out without a word:
    // asked first, as before the wizard goes on. No leaves the user in the
    // address field, on the recipients' tab.
    if (!m_pEnlistment->confirmTypedAddressForUpdate()) {
        showEnlistment();
        m_pEnlistment->focusAddressField();
        return;
    }
    // While everything is disabled the focus waits on the window's holder,
    // which presses nothing and which a reader hears as the update under
    // way; left to itself it would go through every control and not come
    // back with the answer.
    KSBusyFocus::hold({this}, m_pLoader->message());
    setEditing(false);
    m_pLoader->show();
    m_pLoader->raise();
    m_pLoader->move((width() - m_pLoader->width()) / 2, (height() - m_pLoader->height()) / 2);
    m_oController.validateOptions(m_pOptions->printable(), m_pOptions->downloadable(), m_pEnlistment->contacts(),
                                  m_pEnlistment->mailNote());
}

void VornManagerSecurity::restoreFocus()
{
    // Only a focus still waiting: a control the user went to meanwhile
    // keeps it.
    if (KSBusyFocus::holding(this)) {
        KSBusyFocus::release(this, m_pUi->validateButton);
        return;
    }
    // Back from the protection screen while the update ran, the window gave
    // the focus to this screen itself, all of whose controls were disabled.
    QWidget* pFocus = window()->focusWidget();
    if (!pFocus || pFocus == this)
        m_pUi->validateButton->setFocus(Qt::OtherFocusReason);
}

QString VornManagerSecurity::declaredState() const
{
    QStringList lText{QString::number(m_pOptions->printable()),
                      QString::number(m_pOptions->downloadable()),
                      QString::number(m_oController.document().bTrackData),
                      QString::number(m_oController.document().bForbidReading),
                      QString::number(m_oController.document().nSecurityMode),
                      m_oController.document().oPeriodStart.toString(Qt::ISODate),
                      m_oController.document().oPeriodEnd.toString(Qt::ISODate),
                      m_oController.document().sDescription,
                      m_oController.document().lTags.join(QLatin1Char('\n')),
                      m_pEnlistment->mailNote()};
    describe(m_pEnlistment->contacts(), lText);
    return lText.join(QLatin1Char('\n'));
}

bool VornManagerSecurity::hasPendingChanges() const
{
    return declaredState() != m_sDeclaredState;
}

void VornManagerSecurity::showBandSuccess()
{
    m_sDeclaredState = declaredState();
    m_pEnlistment->updateSecurityMode();
    showBand(BAND_VALID, tr("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
}

void VornManagerSecurity::showBandError(const QString& a_rsError)
{
    showBand(BAND_ERROR, a_rsError);
}

void VornManagerSecurity::preShowBandError()
{
    m_pLoader->hide();
    setEditing(true);
    restoreFocus();
}

void VornManagerSecurity::preShowBandSuccess()
{
    m_pLoader->hide();
    setEditing(true);
    restoreFocus();
}

void VornManagerSecurity::enableButtons()
{
    for (QWidget* pButton : {m_pUi->quitButton, m_pUi->validateButton, m_pUi->contacts, m_pUi->options})
        pButton->setEnabled(true);
}

void VornManagerSecurity::disableButtons()
{
    for (QWidget* pButton : {m_pUi->quitButton, m_pUi->validateButton, m_pUi->contacts, m_pUi->options})
        pButton->setEnabled(false);
}

} // namespace kestrane
