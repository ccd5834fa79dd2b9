#include "vorntransfercontroller.h"

#include "app/vornprinterwindow.h"
#include "options/vornprinterprofile.h"
#include "options/vornsaveprofile.h"
#include "protection/vornprinterconverter.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornmailaddress.h"
#include "recipients/vorntransferenlistment.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferiodevice.h"
#include "transfer/vorntransferoutput.h"
#include "protection/s_index.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "widgets/ksclosingquestion.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include <QFile>
#include <QRegularExpression>
#include <QtConcurrent>

#include <unistd.h>

namespace kestrane {


VornTransferController::VornTransferController(const QStringList& a_lPaths, QObject* a_pParent)
    : VornController(a_pParent), m_lPaths(a_lPaths)
{
    connect(this, &VornController::connectUserDoneSig, this, &VornTransferController::connectUserDone);
    connect(this, &VornTransferController::saveTransferLocalDone, this,
            &VornTransferController::saveTransferLocalDoneSlot);
    // Made first, so these run before the progress screen hears of the end of
    // a run: a retry it starts finds the build free.
    connect(this, &VornTransferController::generateTransferError, this, &VornTransferController::buildEnded);
    connect(this, &VornTransferController::vornFileTooBig, this, &VornTransferController::buildEnded);
    connect(this, &VornTransferController::vornTransferDone, this, &VornTransferController::buildEnded);
    VornPrinterConverter::removeOldCaches();
}

VornTransferController::~VornTransferController()
{
    stopWalk();
    stopTasks();
    if (m_pIODevice) {
        m_pIODevice->close();
        delete m_pIODevice;
    }
    removeWorkFile();
    removeArchive();
    if (m_nWorkFolder >= 0)
        ::close(m_nWorkFolder);
    // Only once the declaration in flight has stopped (stopTasks): until
    // then the record is this run's. A claim goes; a record whose outcome
    // is unknown stays for the next start.
    giveUpClaim();
    m_oPendingHold.release();
    leaveWindowFile();
    m_oSettlingHold.release();
    m_lTakenOver.clear();
    if (m_nPendingFolder >= 0)
        ::close(m_nPendingFolder);
    m_mOffsets.clear();
    delete m_pTransferIndex;
    delete m_pArchiveIndex;
    qDeleteAll(m_lEntries);
    qDeleteAll(m_lChosenEntries);
}

void VornTransferController::setAdditionalArgs(const QString& a_sNote, const QString& a_sSubject,
                                               const QStringList& a_lUsers)
{
    if (!a_sNote.isEmpty())
        document().sMailNote = a_sNote.left(MAX_NOTE_LENGTH);
    if (!a_sSubject.isEmpty())
        document().sTitle = a_sSubject;
    for (const QString& sItem : a_lUsers) {
        // "a@x.test; b@y.test" is how people write lists.
        const QString sUser = sItem.trimmed();
        if (!VornMailAddress::isValid(sUser) || VornEnlistmentContact::findContact(document().lContacts, sUser))
            continue;
        document().lContacts.append(new VornEnlistmentContact(sUser, false));
    }
}

void VornTransferController::launch()
{
    m_pWindow = new VornPrinterWindow(*this, true);
    m_pLoginScreen = new VornPrinterLogin(*this, m_pWindow);
    m_pWindow->setScreen(m_pLoginScreen);
    connect(m_pWindow, &VornPrinterWindow::closeVornPrinter, this, [this] { closeVornPrinter(false); });
    connect(m_pWindow, &VornPrinterWindow::saveProfile, this, &VornController::showSaveProfile);
    connect(m_pWindow, &VornPrinterWindow::saveProfile, this, &VornTransferController::saveProfile);
    updateWindowTitle();

    startStoredSignIn();

    m_pWindow->show();
    m_pWindow->setWindowState(m_pWindow->windowState() & ~Qt::WindowMinimized);
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

void VornTransferController::hideVersion()
{
    if (m_pWindow)
        m_pWindow->hideVersion();
}

void VornTransferController::tell(const QString& a_sText)
{
    KSMessageBox oMessage(a_sText, m_pWindow);
    oMessage.exec();
}

void VornTransferController::updateWindowTitle()
{
    if (!m_pWindow)
        return;
    m_pWindow->setWindowTitle(document().sTitle.isEmpty() ? tr("VornFiles Transfer")
                                                          : tr("VornFiles Transfer - ") + document().sTitle);
}

// --- Screen sequence ---------------------------------------------------------

void VornTransferController::showSelectFile(bool a_bFromContents)
{
    m_pSelectFileScreen = new VornTransferSelectFile(*this, m_pWindow);
    if (a_bFromContents)
        m_pSelectFileScreen->focusContentsButton();
    m_pWindow->setScreen(m_pSelectFileScreen);
}

void VornTransferController::closeTransferRes()
{
    showSelectFile();
    releaseScreen(m_pPresScreen);
}

void VornTransferController::showTransferDetails()
{
    releaseScreen(m_pSelectFileScreen);
    m_pDetailsScreen = new VornTransferDetails(*this, m_pWindow);
    m_pWindow->setScreen(m_pDetailsScreen);
}

void VornTransferController::closeTransferDetails()
{
    showSelectFile(true);
    releaseScreen(m_pDetailsScreen);
}

void VornTransferController::setFilename(const QString& a_rsFilename)
{
    document().sTitle = a_rsFilename;
    updateWindowTitle();
    emit saveProfileVisible(true);
    releaseScreen(m_pSelectFileScreen);

    // The sender's own record heads the list; every other recipient hangs below it.
    putOwnerFirst();
    showEnlistment();
}

void VornTransferController::showEnlistment()
{
    m_pEnlistmentScreen = new VornTransferEnlistment(*this, m_pWindow);
    m_pWindow->setScreen(m_pEnlistmentScreen);
    m_pEnlistmentScreen->setMailNote(document().sMailNote);
    m_pEnlistmentScreen->addContactMail(document().lContacts);
}

void VornTransferController::backToFileSelection(const VornEnlistmentContactList& a_roEnlistment,
                                                 const QString& a_rsMailNote)
{
    document().lContacts = a_roEnlistment;
    document().sMailNote = a_rsMailNote;
    emit saveProfileVisible(false);
    releaseScreen(m_pEnlistmentScreen);
    showSelectFile();
    m_pSelectFileScreen->setDocumentTitle(document().sTitle);
}

void VornTransferController::validateEnlistment(const VornEnlistmentContactList& a_roEnlistment,
                                                const QString& a_rsMailNote)
{
    document().lContacts = a_roEnlistment;
    document().sMailNote = a_rsMailNote;
    // Records of the files met at an earlier ENVOYER are being settled: the
    // sending goes on once they are.
    if (m_bSendAfterSettling)
        return;
    // Another window may have sent the same files since this one looked.
    if (!mayBeSentHere()) {
        // The records met are being settled: ENVOYER goes on at the end.
        if (m_bSendAfterSettling)
            return;
        // The recipients screen again, as the user left it, the focus back
        // on ENVOYER.
        if (m_pEnlistmentScreen)
            m_pEnlistmentScreen->takeBackSubmission();
        return;
    }
    // The files are this run's from here on: another window's ENVOYER asks.
    // (A claim that cannot be written stops the build, which says why.)
    claimFiles();
    emit saveProfileVisible(false);
    VornAlternateSecurity* pProtection = nullptr;
    if (!alternateSecurity(pProtection)) {
        giveUpClaim();
        emit saveProfileVisible(true);
        return;
    }
    if (pProtection)
        connect(pProtection, &VornAlternateSecurity::validate, this, [this] {
            releaseScreen(m_pAlternateSecurity);
            startTransfer();
        });
    else
        startTransfer();
}

void VornTransferController::startTransfer()
{
    // The progress screen starts the build when it is shown.
    m_pOutputScreen = new VornTransferOutput(*this, m_pWindow);
    m_pWindow->setScreen(m_pOutputScreen);
    releaseScreen(m_pEnlistmentScreen);
}

void VornTransferController::validateOptions(bool, bool)
{
    // A transfer has no options step.
}

// --- Profiles ----------------------------------------------------------------

void VornTransferController::saveProfile()
{
    if (m_pEnlistmentScreen)
        m_pEnlistmentScreen->updateController();
    runSaveProfileDialog();
}

// --- Sign-out and quitting ------------------------------------------------------

void VornTransferController::disconnectUser()
{
    // A folder being added waits for the answer, as for quitting.
    const bool bAdding = m_pDetailsScreen && m_pDetailsScreen->stopAdding();
    // Says what goes, as the quit question does.
    KSMessageBoxYN oQuestion(tr("Si vous vous déconnectez maintenant, les destinataires et le message de ce transfert "
                                "seront perdus ; vos fichiers restent sur votre disque. Êtes-vous sûr de vouloir vous "
                                "déconnecter ?"),
                             tr("Confirmer"), tr("Annuler"), m_pWindow);
    // Signing out drops the recipients and choices in hand: not on a stray key.
    oQuestion.setSafeAnswerNo();
    if (oQuestion.exec() != QDialog::Accepted) {
        if (bAdding && m_pDetailsScreen)
            m_pDetailsScreen->resumeAdding();
        return;
    }

    // A sending that had begun goes no further.
    giveUpClaim();
    emit saveProfileVisible(false);
    releaseScreen(m_pPresScreen);
    releaseScreen(m_pSelectFileScreen);
    releaseScreen(m_pDetailsScreen);
    releaseScreen(m_pEnlistmentScreen);
    releaseScreen(m_pOutputScreen);

    showLoginAfterSignOut();

    qDeleteAll(document().lContacts);
    document().lContacts.clear();
    document().sMailNote.clear();
    document().sContentName.clear();
    account().sSession.clear();
    account().bServerKeyKnown = false;
    account().sCertificateThumbprint.clear();

    emit disconnectVisible(false);
    if (m_pWindow)
        m_pWindow->setWindowTitle(tr("VornFiles Transfer"));
}

QString VornTransferController::quitQuestion() const
{
    if (m_bDone)
        return tr("Votre transfert a été envoyé. Voulez-vous quitter ?");
    // Once the declaration's body has left, nobody knows whether the service
    // holds the transfer until it says so.
    if (declarationUncertain())
        return tr("Le serveur VornFiles a peut-être reçu votre transfert, mais nul ne le sait encore. Si vous "
                  "quittez maintenant, cela reste inconnu : le programme le demandera au serveur au prochain "
                  "transfert de ces mêmes fichiers, avant tout nouvel envoi. Voulez-vous quitter ?");
    if (m_pOutputScreen && m_pOutputScreen->isSending())
        return tr("L'envoi de votre transfert est en cours. Si vous quittez maintenant, il sera interrompu et le "
                  "transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. Voulez-vous quitter ?");
    return tr("Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque. "
              "Voulez-vous quitter ?");
}

void VornTransferController::closeVornPrinter(bool a_bForce)
{
    // A walk under way stops at once, and starts again if the user stays:
    // the one of the command-line paths, and the one of a folder being added
    // on the contents screen.
    const bool bWalking = stopWalk();
    const bool bAdding = m_pDetailsScreen && m_pDetailsScreen->stopAdding();
    if (m_pWindow && !m_bDone && !a_bForce) {
        KSClosingQuestion oQuestion(quitQuestion(), tr("Oui"), tr("Annuler"), m_pWindow);
        // Yes drops the transfer: a key pressed by mistake must not.
        oQuestion.setSafeAnswerNo();
        // The sending goes on behind the question and may end meanwhile (the
        // question then says that quitting loses nothing), or its declaration
        // leave, or the service say what became of it.
        const auto text = [this] { return quitQuestion(); };
        const QMetaObject::Connection oEnded = connect(this, &VornTransferController::vornTransferDone, &oQuestion,
                                                       [&oQuestion, text] { oQuestion.setText(text()); });
        const int nAnswer = askToQuit(oQuestion, text);
        disconnect(oEnded);
        if (nAnswer != QDialog::Accepted) {
            if (bWalking)
                startWalk();
            if (bAdding && m_pDetailsScreen)
                m_pDetailsScreen->resumeAdding();
            return;
        }
    }
    VornController::closeVornPrinter(a_bForce);
}

} // namespace kestrane
