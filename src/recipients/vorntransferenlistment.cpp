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

    connect(&m_oController, SIGNAL(showSaveProfile()), this, SLOT(showWhiteBackground()));
    connect(&m_oController, SIGNAL(hideSaveProfile()), this, SLOT(hideWhiteBackground()));
    connect(&m_oController, SIGNAL(showBandSuccess(QString)), this, SLOT(showBandSuccess(QString)));
    connect(&m_oController, SIGNAL(showBandError(QString)), this, SLOT(showBandError(QString)));
    connect(this, SIGNAL(validateEnlistment(kestrane::VornEnlistmentContactList, QString)), m_pTransferController,
            SLOT(validateEnlistment(kestrane::VornEnlistmentContactList, QString)));
    connect(this, SIGNAL(backToFileSelection(kestrane::VornEnlistmentContactList, QString)), m_pTransferController,
            SLOT(backToFileSelection(kestrane::VornEnlistmentContactList, QString)));

    m_mWidgets.insert(DirectoryButton, m_pUi->dirBtn);
    m_mWidgets.insert(ScreenContainer, m_pUi->screenContainer);
    m_mWidgets.insert(PrivateTopContainer, m_pUi->privateTopContainer);
    m_mWidgets.insert(ContactEdit, m_pUi->contactEdit);
    m_mWidgets.insert(ContactList, m_pUi->contactList);
    m_mWidgets.insert(AddContactButton, m_pUi->addContactButton);
    m_mWidgets.insert(ValidateButton, m_pUi->validateButton);
    m_mWidgets.insert(BackButton, m_pUi->backButton);
    m_mWidgets.insert(RightsAll, m_pUi->rightsAll);
    m_mWidgets.insert(PrivateAll, m_pUi->privateAll);
    m_mWidgets.insert(MailNote, m_pUi->mailNote);
    m_mWidgets.insert(MailNoteLength, m_pUi->mailNoteLength);
    m_mWidgets.insert(ClearMailNote, m_pUi->clearMailNote);
    m_mWidgets.insert(AuthorizeRightsInfo, m_pUi->authorizeRightsInfo);
    m_mWidgets.insert(TagsInfo, m_pUi->tagsInfo);
    m_mWidgets.insert(PrivateContacts, m_pUi->privateContacts);
    m_mWidgets.insert(NoteInfo, m_pUi->noteInfo);
    m_mWidgets.insert(DeleteAll, m_pUi->deleteAll);
    m_mWidgets.insert(AckTopContainer, m_pUi->ackTopContainer);
    m_mWidgets.insert(AckMenuButton, m_pUi->ackMenuBtn);
    m_mWidgets.insert(AckInfo, m_pUi->ackInfo);
    setupUIComponents();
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
