#include "vornmanagersecurity.h"
#include "ui_vornmanagersecurity.h"

#include "printwizard/vornprintersecurity.h"
#include "protection/vornmanagercontroller.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksutilities.h"
#include "widgets/vornprinterconnectloader.h"

namespace kestrane {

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
    });

    m_pEnlistment = new VornPrinterEnlistment(m_oController, true, m_pUi->enlistmentContainer);
    m_pOptions = new VornPrinterSecurity(m_oController, true, m_pUi->optionsContainer);

    // While a recipient is looked up the update must wait for its answer.
    connect(m_pEnlistment, &VornPrinterEnlistment::addContactSig, this, &VornManagerSecurity::disableButtons);
    connect(&m_oController, &VornController::addContacts, this, &VornManagerSecurity::enableButtons);
    connect(&m_oController, &VornController::addContactsError, this, &VornManagerSecurity::enableButtons);

    m_pEnlistment->setForManagement();
    m_pOptions->setForManagement();
    m_pUi->enlistmentContainer->layout()->addWidget(m_pEnlistment);
    m_pUi->optionsContainer->layout()->addWidget(m_pOptions);
    m_pUi->optionsContainer->hide();
    m_pUi->contacts->setChecked(true);
    m_pUi->options->setChecked(false);

    m_pOptions->loadOptions(m_oController.m_bPrintable, m_oController.m_bDownloadable, m_oController.m_bTrackData,
                            m_oController.m_bForbidReading);
    // An empty list would be answered as a look-up that found nobody.
    if (!m_oController.m_lContacts.isEmpty())
        m_pEnlistment->addContactMail(m_oController.m_lContacts);
    m_pEnlistment->unfoldFirstLevel();

    changeBandParent(m_pUi->screenContainer);
}

VornManagerSecurity::~VornManagerSecurity() = default;

void VornManagerSecurity::showEnlistment()
{
    // A click on the open tab would uncheck it.
    m_pUi->contacts->setChecked(true);
    if (!m_pUi->enlistmentContainer->isHidden())
        return;
    m_pUi->options->setChecked(false);
    m_pUi->optionsContainer->hide();
    m_pUi->enlistmentContainer->show();
}

void VornManagerSecurity::showOptions()
{
    m_pUi->options->setChecked(true);
    if (!m_pUi->optionsContainer->isHidden())
        return;
    m_pUi->contacts->setChecked(false);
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
    setEditing(false);
    m_pLoader->show();
    m_pLoader->raise();
    m_pLoader->move((width() - m_pLoader->width()) / 2, (height() - m_pLoader->height()) / 2);
    m_oController.validateOptions(m_pOptions->printable(), m_pOptions->downloadable(), m_pEnlistment->contacts(),
                                  m_pEnlistment->mailNote());
}

void VornManagerSecurity::showBandSuccess()
{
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
}

void VornManagerSecurity::preShowBandSuccess()
{
    m_pLoader->hide();
    setEditing(true);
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
