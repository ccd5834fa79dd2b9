#include "vorntransferenlistment.h"
#include "ui_vorntransferenlistment.h"

#include "transfer/vorntransfercontroller.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksstepbar.h"
#include "widgets/ksutilities.h"

namespace kestrane {

VornTransferEnlistment::VornTransferEnlistment(VornTransferController& a_oController, QWidget* a_pParent)
    : VornEnlistment(a_oController, a_pParent), m_pUi(new Ui::transferEnlistment), m_pTransferController(&a_oController)
{
    m_pUi->setupUi(this);
    KSStepBar::mark(m_pUi->header, 2);
    KSUtilities::adjust(this);

    followWizard();
    connect(this, &VornTransferEnlistment::validateEnlistment, m_pTransferController,
            &VornTransferController::validateEnlistment);
    connect(this,
            QOverload<const VornEnlistmentContactList&, const QString&>::of(&VornEnlistment::backToFileSelection),
            m_pTransferController, &VornTransferController::backToFileSelection);
    setUpForm(*m_pUi);
}

VornTransferEnlistment::~VornTransferEnlistment() = default;

QString VornTransferEnlistment::mailNote() const
{
    return m_pUi->mailNote->toPlainText();
}

void VornTransferEnlistment::validate()
{
    if (!isEnabled())
        return;
    // A question answered no gives the focus back to the address field,
    // with nothing sent nor waited for.
    if (!confirmSubmission(tr("Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir "
                              "continuer avec l'envoi ?"),
                           tr("Vous n'avez spécifié aucun contact à qui partager ce transfert. Êtes-vous sûr de vouloir "
                              "continuer ?")))
        return;
    if (!takeSubmission())
        return;
    // The recipients' keys are fetched first, then the transfer is built and
    // sent: the focus waits on the window's holder, heard waiting for the
    // keys, not handed on through the screen's controls as they are disabled
    // nor left on a screen that goes; a question answered yes sends it there
    // straight.
    KSBusyFocus::setEnabled({this}, false, VornController::recipientKeysWait());
    emit validateEnlistment(m_lRecipients, mailNote());
}

} // namespace kestrane
