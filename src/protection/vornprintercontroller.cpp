#include "vornprintercontroller.h"

#include "app/vornprinterwindow.h"
#include "app/vornprintjoblaunch.h"
#include "core/vornjoblock.h"
#include "core/vornpendingdeclaration.h"
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "options/vornprinterinfofilter.h"
#include "options/vornprinterperiod.h"
#include "options/vornprinterquality.h"
#include "options/vornprintertags.h"
#include "options/vornprintertextprint.h"
#include "options/vornprinterwatermark.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprinterconverter.h"
#include "protection/vornprintjobinfo.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprinterenlistment.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinteraccountval.h"
#include "signin/vornprinterlogin.h"
#include "webservice/vornservices_declarationcheck.h"
#include "webservice/vornservices_documentlist.h"
#include "webservice/vornservices_documentoptions.h"
#include "widgets/ksclosingquestion.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QtConcurrent>

#include <cstring>
#include <utility>

#include <unistd.h>

namespace kestrane {

int VornPrinterController::g_nStartPauseMs = VornPrinterController::START_PAUSE_MS;

// --- Construction and start -------------------------------------------------

VornPrinterController::VornPrinterController(QString a_sSpoolFolder, QString a_sJobName, QObject* a_pParent)
    : VornPrinterController(std::make_shared<VornSpoolFolder>(std::move(a_sSpoolFolder)), std::move(a_sJobName),
                            a_pParent)
{
}

VornPrinterController::VornPrinterController(std::shared_ptr<VornSpoolFolder> a_pSpool, QString a_sJobName,
                                             QObject* a_pParent)
    : VornController(a_pParent),
      m_sSpoolFile(a_pSpool->path() + QLatin1Char('/') + a_sJobName + QLatin1String(".ps")),
      m_pSpool(std::move(a_pSpool))
{
    init();
    readJob(a_sJobName);

    connect(this, &VornController::connectUserDoneSig, this, &VornPrinterController::connectUserDone);
    connect(this, &VornController::documentOptionsRetrieved, this, &VornPrinterController::documentReadyToConfigure);
    connect(this, &VornController::documentPreparationError, this,
            &VornPrinterController::documentPreparationErrorSlot);
    // Emitted on the declaring thread; the slot runs here.
    connect(this, &VornController::documentChangedElsewhere, this,
            &VornPrinterController::documentChangedElsewhereSlot);
    connect(this, &VornPrinterController::saveLocalDone, this, &VornPrinterController::saveLocalDoneSlot);
    // A failed local copy is offered for a retry like the other failures of
    // the sending. The copy is what the job was for: until it is saved, a
    // close gives the job back (whatever became of the work folder, the next
    // start converts it again) instead of removing it.
    connect(this, &VornPrinterController::saveLocalError, this, [this](const QString& a_sError) {
        m_bKeepJob = true;
        emit vornFinalizationError(a_sError + QLatin1Char('\n') + VornPrintJobLaunch::jobKeptText());
    });
}

void VornPrinterController::readJob(const QString& a_sJobName)
{
    m_sJobName = a_sJobName;
    m_sSpoolFile = m_pSpool->path() + QLatin1Char('/') + a_sJobName + QLatin1String(".ps");
    m_oInfoIdentity = {};
    m_bInfoRead = false;
    m_sJobTitle.clear();
    const int nInfo = m_pSpool->openFile(m_sJobName + QLatin1String(".info"), &m_oInfoIdentity);
    if (nInfo >= 0) {
        m_bInfoRead = true;
        m_sJobTitle = VornPrintJobInfo::readTitle(nInfo);
        ::close(nInfo);
    }
    document().sTitle = m_sJobTitle;
}

QString VornPrinterController::jobTitle() const
{
    return m_sJobTitle.isEmpty() ? m_sJobName : m_sJobTitle;
}

VornPrinterController::~VornPrinterController()
{
    stopTasks();
    // The converter's work reads this controller: it ends (and its work folder
    // goes) before any member does.
    destroyIODevice();
    delete m_pConverter;
}

void VornPrinterController::init()
{
    m_pPresScreen = nullptr;
    m_pEnlistmentScreen = nullptr;
    m_pSecurityScreen = nullptr;
    m_pSelectFileScreen = nullptr;
    m_pModifyScreen = nullptr;
    m_pTextPrintScreen = nullptr;
    m_pQualityScreen = nullptr;
    m_pWatermarkScreen = nullptr;
    m_pInfoFilterScreen = nullptr;
    m_pOutputsScreen = nullptr;
    m_pConverter = nullptr;
    m_bSent = false;
    m_nFinalizationStep = 0;
    // The print back end starts the program as soon as the job exists; give it
    // time to finish writing before the job is read.
    if (g_nStartPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(g_nStartPauseMs));
}

bool VornPrinterController::windowClosable()
{
    return false;
}

QString VornPrinterController::spoolFile() const
{
    return m_sSpoolFile;
}

bool VornPrinterController::jobDocumentMissing() const
{
    return VornSafeFolder::faultOfEntry(m_pSpool->descriptor(), QFile::encodeName(m_sJobName + QLatin1String(".ps")),
                                        false)
           == VornSafeFolder::Fault::Missing;
}

int VornPrinterController::listDocuments()
{
    QListStringList lRows;
    const int nResult = VornServices_DocumentList::callService(
        account(), lRows, [this](const QString& a_sText) { emit documentSelectListError(a_sText); });
    if (nResult == 0)
        emit documentSelectListDone(lRows);
    return nResult;
}

void VornPrinterController::launch()
{
    m_pWindow = new VornPrinterWindow(*this, true);
    m_pLoginScreen = new VornPrinterLogin(*this, m_pWindow);
    connect(m_pWindow, &VornPrinterWindow::saveProfile, this, &VornController::showSaveProfile);
    connect(m_pWindow, &VornPrinterWindow::saveProfile, this, &VornPrinterController::saveProfile);
    connect(m_pWindow, &VornPrinterWindow::closeVornPrinter, this, [this] { closeVornPrinter(false); });
    m_pWindow->setScreen(m_pLoginScreen);

    startStoredSignIn();

    m_pWindow->show();
    m_pWindow->setWindowState(m_pWindow->windowState() & ~Qt::WindowMinimized);
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

// --- Screen sequence ---------------------------------------------------------

template <typename Screen>
void VornPrinterController::releaseScreen(Screen*& a_rpScreen)
{
    if (!a_rpScreen)
        return;
    a_rpScreen->deleteLater();
    a_rpScreen = nullptr;
}

void VornPrinterController::connectUserDone()
{
    m_sJobTitle = account().oConfiguration.filterDocumentName(m_sJobTitle);
    document().sTitle = m_sJobTitle;

    loadWatermarkConfiguration();
    loadPrintTextConfiguration();
    loadInfoFilterConfiguration();

    applyDefaultPeriod();
    settleInterruptedSending();
}

void VornPrinterController::settleInterruptedSending()
{
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    const int nWorking = m_pSpool->workingFolder(eFault);
    const VornPendingDeclaration::Finding oFinding = VornPendingDeclaration::read(nWorking, m_sJobName);
    const VornPendingDeclaration::Found eFound = oFinding.found;
    if (eFound == VornPendingDeclaration::Found::None) {
        startWizard();
        return;
    }
    // The claim passes over such a job; one that became so since is held
    // the same way, named as the next start will name it.
    if (eFound != VornPendingDeclaration::Found::Record) {
        const QString sFile = QDir(m_pSpool->path())
                                  .filePath(QLatin1String("working/") + VornPendingDeclaration::nameOf(m_sJobName));
        tell(VornPrintJobLaunch::unreadableDeclarationText(jobTitle(), sFile, eFound, oFinding.owner));
        passOverJob();
        return;
    }
    // The service tells only the account that declared a document about it:
    // to another, it knows no such document, whether it holds it or not. (A
    // file of an earlier version names no account: the one signed in asks.)
    if (!oFinding.account.isEmpty() && oFinding.account != account().sLogin) {
        settleOtherAccountsSending(oFinding.account);
        return;
    }
    // Until the service has said, the last run's declaration may be held
    // there: quitting meanwhile keeps the job.
    setDeclarationUncertain(true);
    // A print job's content key is drawn for its declaration, first sending
    // or new version alike.
    VornServices_DeclarationCheck::Declared oDeclared{oFinding.contentName, oFinding.ownerKey, true, oFinding.readKey};
    VornTasks::run([this, oDeclared] {
        const auto eResult = VornServices_DeclarationCheck::callService(account(), oDeclared);
        QMetaObject::invokeMethod(
            this, [this, eResult] { interruptedSendingChecked(int(eResult)); }, Qt::QueuedConnection);
    });
}

void VornPrinterController::interruptedSendingChecked(int a_nResult)
{
    using Result = VornServices_DeclarationCheck::Result;
    if (m_bCancel)
        return;
    const Result eResult = Result(a_nResult);
    switch (eResult) {
    case Result::Received:
        // The service holds it: the close removes the job as after a sending.
        m_bSent = true;
        tell(alreadySentText(jobTitle()));
        closeVornPrinter(true);
        return;
    case Result::NotReceived: {
        // Said, never acted on silently: the wizard follows, and only the
        // user's ENVOYER sends it.
        VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
        VornPendingDeclaration::remove(m_pSpool->workingFolder(eFault), m_sJobName);
        setDeclarationUncertain(false);
        tell(notReceivedText(jobTitle()));
        startWizard();
        return;
    }
    case Result::Other:
    case Result::NoAnswer:
        // Sent or not, nobody can tell yet: the user asks again, keeps the
        // job for a start that can ask (the next jobs are not held up by it),
        // or gives it up knowingly.
        for (;;) {
            const QString sText = eResult == Result::Other ? laterStateAtStartText(jobTitle()) : cannotAskText(jobTitle());
            switch (choose(sText, {tr("Réessayer"), tr("Plus tard"), tr("Abandonner")}, 0)) {
            case 0:
                settleInterruptedSending();
                return;
            case 1:
                passOverJob();
                return;
            default:
                if (confirmGiveUp()) {
                    giveUpJob();
                    return;
                }
            }
        }
    }
}

void VornPrinterController::settleOtherAccountsSending(const QString& a_sAccount)
{
    for (;;) {
        switch (choose(otherAccountText(jobTitle(), a_sAccount),
                       {tr("Plus tard"), tr("Envoyer quand même"), tr("Abandonner")}, 0)) {
        case 0:
            passOverJob();
            return;
        case 1:
            // What names the earlier declaration stays until this sending's
            // own replaces it: a job given back before then is asked about
            // again.
            startWizard();
            return;
        default:
            if (confirmGiveUp()) {
                giveUpJob();
                return;
            }
        }
    }
}

bool VornPrinterController::confirmGiveUp()
{
    return choose(giveUpText(jobTitle()), {tr("Abandonner"), tr("Annuler")}, 1) == 0;
}

void VornPrinterController::passOverJob()
{
    m_lPassedOver << m_sJobName;
    if (takeNextJob()) {
        settleInterruptedSending();
        return;
    }
    m_bKeepJob = true;
    closeVornPrinter(true);
}

void VornPrinterController::giveUpJob()
{
    removeJobFiles();
    if (takeNextJob()) {
        settleInterruptedSending();
        return;
    }
    closeVornPrinter(true);
}

bool VornPrinterController::takeNextJob()
{
    for (;;) {
        // The jobs passed over in this run are held by it: the claim takes
        // the next one.
        const QString sJob = VornStartup::claimPrintJob(*m_pSpool);
        if (sJob.isEmpty())
            return false;
        readJob(sJob);
        m_sJobTitle = account().oConfiguration.filterDocumentName(m_sJobTitle);
        document().sTitle = m_sJobTitle;
        // What was unknown was the job left behind, kept or given up: this
        // one has sent nothing yet.
        setDeclarationUncertain(false);
        m_bKeepJob = false;
        m_bFilesLeftTold = false;
        updateWindowTitle();
        VornJobLock::releaseOnTermination(m_pSpool->workingDescriptor(),
                                          QFile::encodeName(VornStartup::lockNameOf(sJob)));
        if (!jobDocumentMissing())
            return true;
        tell(VornPrintJobLaunch::missingDocumentText(jobTitle(), spoolFile()));
        removeJobFiles();
    }
}

QString VornPrinterController::alreadySentText(const QString& a_sTitle)
{
    return tr("Le document « %1 » a déjà été envoyé : le serveur VornFiles l'a reçu avant que le programme ne soit "
              "interrompu. La tâche d'impression est supprimée.")
        .arg(KSOutsideText::isolated(a_sTitle));
}

QString VornPrinterController::notReceivedText(const QString& a_sTitle)
{
    return tr("Le document « %1 », dont l'envoi a été interrompu lors d'un lancement précédent, n'a pas été reçu par "
              "le serveur VornFiles : vous pouvez l'envoyer maintenant.")
        .arg(KSOutsideText::isolated(a_sTitle));
}

QString VornPrinterController::laterStateAtStartText(const QString& a_sTitle)
{
    return tr("Le programme a été interrompu pendant l'envoi du document « %1 ». Le serveur VornFiles a répondu, mais "
              "le document qu'il détient a été modifié depuis, dans une autre fenêtre ou sur un autre ordinateur : on "
              "ne peut pas savoir si cet envoi a été reçu avant ce changement. « Réessayer » l'interroge de nouveau ; "
              "« Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents "
              "suivants ; « Abandonner » la supprime.")
        .arg(KSOutsideText::isolated(a_sTitle));
}

QString VornPrinterController::cannotAskText(const QString& a_sTitle)
{
    return tr("Le programme a été interrompu pendant l'envoi du document « %1 » et le serveur VornFiles n'a pas pu "
              "être interrogé : le document a peut-être déjà été envoyé. « Réessayer » l'interroge de nouveau ; "
              "« Plus tard » conserve la tâche d'impression pour un prochain lancement et passe aux documents "
              "suivants ; « Abandonner » la supprime.")
        .arg(KSOutsideText::isolated(a_sTitle));
}

QString VornPrinterController::otherAccountText(const QString& a_sTitle, const QString& a_sAccount)
{
    return tr("Le programme a été interrompu pendant l'envoi du document « %1 » avec le compte « %2 » : ce compte "
              "l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. « Plus tard » "
              "conserve la tâche d'impression pour un lancement avec ce compte et passe aux documents suivants ; "
              "« Envoyer quand même » l'envoie avec votre compte, et ses destinataires pourraient le recevoir deux "
              "fois ; « Abandonner » la supprime.")
        .arg(KSOutsideText::isolated(a_sTitle), KSOutsideText::isolated(a_sAccount));
}

QString VornPrinterController::giveUpText(const QString& a_sTitle)
{
    return tr("Le document « %1 » a peut-être déjà été envoyé à ses destinataires. Si vous abandonnez la tâche "
              "d'impression, elle est supprimée et le programme ne pourra plus demander au serveur VornFiles s'il l'a "
              "reçu ; pour l'envoyer, il faudra l'imprimer de nouveau. Voulez-vous l'abandonner ?")
        .arg(KSOutsideText::isolated(a_sTitle));
}

void VornPrinterController::tell(const QString& a_sText)
{
    KSMessageBox oNotice(a_sText, m_pWindow);
    oNotice.exec();
}

int VornPrinterController::choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn)
{
    return KSMessageBoxYN::choose(m_pWindow, a_sText, a_lAnswers, a_nReturn);
}

void VornPrinterController::startWizard()
{
    emit saveProfileVisible(false);
    if (account().oConfiguration.valueB(VornPrinterConfiguration::KEY_PRINT_TUTO, false, VornPrinterConfiguration::Local)) {
        showSelectFile();
    } else {
        m_pPresScreen = new VornPrinterPres(*this, m_pWindow);
        m_pWindow->setScreen(m_pPresScreen);
    }

    releaseScreen(m_pAccessPointScreen);
    releaseScreen(m_pLoginScreen);
    emit disconnectVisible(true);
}

void VornPrinterController::applyDefaultPeriod()
{
    if (!account().oConfiguration.hasValue(VornPrinterConfiguration::KEY_PERIOD_DURATION, VornPrinterConfiguration::Service))
        return;
    const int nDays =
        account().oConfiguration.valueI(VornPrinterConfiguration::KEY_PERIOD_DURATION, 15, VornPrinterConfiguration::Service);
    document().oPeriodStart = QDateTime::currentDateTime();
    document().oPeriodEnd = document().oPeriodStart.addDays(nDays);
    document().oGivenPeriodStart = document().oPeriodStart;
    document().oGivenPeriodEnd = document().oPeriodEnd;
}

void VornPrinterController::resetToNewDocument()
{
    resetDocument();
    applyDefaultPeriod();
}

void VornPrinterController::showSelectFile()
{
    m_pSelectFileScreen = new VornPrinterSelectFile(*this, m_pWindow);
    m_pWindow->setScreen(m_pSelectFileScreen);
    m_pSelectFileScreen->setDocumentTitle(document().sTitle);
}

void VornPrinterController::closePrinterRes()
{
    emit saveProfileVisible(false);
    showSelectFile();
    releaseScreen(m_pPresScreen);
}

bool VornPrinterController::documentNeedsReset(const QString& a_sContentName, const QString& a_sVersion,
                                               const QString& a_sDocumentId)
{
    const bool bNoContent = a_sContentName.isEmpty() || a_sContentName == QLatin1String("0");
    const bool bChanged = bNoContent || a_sDocumentId != a_sContentName;
    if (a_sVersion != QLatin1String("0.0"))
        return bChanged;
    // A content name already reserved for a new document is kept unless another
    // document is named.
    return bChanged && !a_sDocumentId.isEmpty() && a_sDocumentId != QLatin1String("0");
}

void VornPrinterController::validateDocumentFile(const QString& a_sDocumentId, QString a_sDocumentName)
{
    document().sTitle = a_sDocumentName;
    // After a failed preparation nothing is known of the document yet: prepare
    // it again instead of going on without its options.
    const bool bReset =
        documentNeedsReset(document().sContentName, document().sVersion, a_sDocumentId) || m_bPreparationFailed;
    m_bPreparationFailed = false;
    m_bRereadAfterChange = false;
    if (bReset) {
        // Nothing of a document chosen before may reach this one: the fields
        // the stored options fill start again from a new document's values.
        resetToNewDocument();
        resetConfiguration();
        loadProfileData();
    }
    updateWindowTitle();

    if (!bReset) {
        emit documentOptionsRetrieved();
        return;
    }
    m_bRecipientKeysWanted = !document().sContentName.isEmpty() && document().sContentName != QLatin1String("0");
    // A stored document's key material comes with its options: a new version
    // keeps the document's content password, which only the owner's keys open.
    if (m_bRecipientKeysWanted)
        VornTasks::run([this] { retrieveDocumentOptions(true); });
    else
        VornTasks::run([this] { reserveDocument(); });
}

void VornPrinterController::updateWindowTitle()
{
    if (!m_pWindow)
        return;
    m_pWindow->setWindowTitle(document().sTitle.isEmpty() ? tr("VornFiles Printer")
                                                          : tr("VornFiles Printer - ") + document().sTitle);
}

void VornPrinterController::documentReadyToConfigure()
{
    // A stored document in a password mode: the recipients step reminds the
    // sender of the password and drafts the mail to the recipients without an
    // account, whom only their keys tell apart. Should that fetch fail, the
    // sending fetches the keys again and reports it.
    const bool bPasswordMode = document().nStoredSecurityMode == 1 || document().nStoredSecurityMode == 2;
    if (m_bRecipientKeysWanted && bPasswordMode) {
        m_bRecipientKeysWanted = false;
        VornTasks::run([this] {
            fetchRecipientKeys({});
            QMetaObject::invokeMethod(this, "documentReadyToConfigure", Qt::QueuedConnection);
        });
        return;
    }
    m_bRecipientKeysWanted = false;
    m_bRereadAfterChange = false;
    emit saveProfileVisible(true);
    m_pEnlistmentScreen = new VornPrinterEnlistment(*this, false, m_pWindow);
    m_pWindow->setScreen(m_pEnlistmentScreen);

    // The sender's own record heads the list; every other recipient hangs below it.
    putOwnerFirst();

    m_pEnlistmentScreen->addContactMail(document().lContacts);
    m_pEnlistmentScreen->setMailNote(document().sMailNote);
    releaseScreen(m_pSelectFileScreen);
    // A sending that found the stored document changed comes back here.
    releaseScreen(m_pOutputsScreen);
}

void VornPrinterController::showEnlistment()
{
    m_pEnlistmentScreen = new VornPrinterEnlistment(*this, false, m_pWindow);
    m_pWindow->setScreen(m_pEnlistmentScreen);
    m_pEnlistmentScreen->addContactMail(document().lContacts);
    m_pEnlistmentScreen->setMailNote(document().sMailNote);
}

void VornPrinterController::backToFileSelection(const VornEnlistmentContactList& a_roEnlistment,
                                                const QString& a_rsMailNote)
{
    document().lContacts = a_roEnlistment;
    document().sMailNote = a_rsMailNote;
    releaseScreen(m_pEnlistmentScreen);
    emit saveProfileVisible(false);
    showSelectFile();
}

void VornPrinterController::validateEnlistment(const VornEnlistmentContactList& a_roEnlistment,
                                               const QString& a_rsMailNote, bool a_bSendNow)
{
    document().lContacts = a_roEnlistment;
    document().sMailNote = a_rsMailNote;
    if (!a_bSendNow) {
        emit saveProfileVisible(true);
        m_pSecurityScreen = new VornPrinterSecurity(*this, false, m_pWindow);
        m_pWindow->setScreen(m_pSecurityScreen);
        m_pSecurityScreen->loadOptions(document().bPrintable, document().bDownloadable, document().bTrackData,
                                       document().bForbidReading);
        releaseScreen(m_pEnlistmentScreen);
        return;
    }
    emit saveProfileVisible(false);
    if (!goToSending()) {
        emit saveProfileVisible(true);
        return;
    }
    releaseScreen(m_pEnlistmentScreen);
}

bool VornPrinterController::goToSending()
{
    // The recipients' keys first; recipients without an account may need a
    // protection mode, chosen on a screen of its own before the sending.
    VornAlternateSecurity* pProtection = nullptr;
    if (!alternateSecurity(pProtection))
        return false;
    if (pProtection)
        connect(pProtection, &VornAlternateSecurity::validate, this, [this] {
            releaseScreen(m_pAlternateSecurity);
            showOutputs();
        });
    else
        showOutputs();
    return true;
}

void VornPrinterController::showOutputs()
{
    m_pOutputsScreen = new VornPrinterOutputs(*this, m_pWindow);
    m_pWindow->setScreen(m_pOutputsScreen);
    m_pWindow->hideVersion();
}

void VornPrinterController::validateOptions(bool a_bPrintable, bool a_bDownloadable)
{
    document().bPrintable = a_bPrintable;
    document().bDownloadable = a_bDownloadable;
    document().bRightsChosen = true;
    if (!goToSending())
        return;
    releaseScreen(m_pSecurityScreen);
}

void VornPrinterController::backToEnlistment(bool a_bPrintable, bool a_bDownloadable)
{
    document().bPrintable = a_bPrintable;
    document().bDownloadable = a_bDownloadable;
    document().bRightsChosen = true;
    releaseScreen(m_pSecurityScreen);
    showEnlistment();
}

// --- Option sub-screens -------------------------------------------------------

void VornPrinterController::openWatermark()
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pWatermarkScreen = new VornPrinterWatermark(*this, m_oWatermarkProperties.UserCanOverride, m_pWindow);
    m_pWindow->setScreen(m_pWatermarkScreen);
}

void VornPrinterController::openTextPrint()
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pTextPrintScreen = new VornPrinterTextPrint(*this, m_oPrintTextProperties.UserCanOverride, m_pWindow);
    m_pWindow->setScreen(m_pTextPrintScreen);
}

void VornPrinterController::openInfoFilter()
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pInfoFilterScreen = new VornPrinterInfoFilter(*this, m_oInfoFilterProperties.UserCanOverride, m_pWindow);
    m_pWindow->setScreen(m_pInfoFilterScreen);
}

void VornPrinterController::openQuality()
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pQualityScreen = new VornPrinterQuality(*this, m_pWindow);
    m_pWindow->setScreen(m_pQualityScreen);
}

void VornPrinterController::closeWatermark()
{
    releaseScreen(m_pWatermarkScreen);
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornPrinterController::closeTextPrint()
{
    releaseScreen(m_pTextPrintScreen);
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornPrinterController::closeInfoFilter()
{
    releaseScreen(m_pInfoFilterScreen);
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornPrinterController::closeQuality()
{
    releaseScreen(m_pQualityScreen);
    if (m_pSavedScreen)
        m_pWindow->setScreen(m_pSavedScreen);
}

void VornPrinterController::openModifyDocument(const QString& a_sDocumentName)
{
    m_pSavedScreen = m_pWindow->currentScreen;
    m_pModifyScreen = new VornPrinterModify(*this, document().sContentName, a_sDocumentName, m_pWindow);
    m_pWindow->setScreen(m_pModifyScreen);
}

void VornPrinterController::closeModifyDocument()
{
    releaseScreen(m_pModifyScreen);
    if (!m_pSavedScreen)
        return;
    m_pWindow->setScreen(m_pSavedScreen);
    if (m_pSelectFileScreen)
        m_pSelectFileScreen->updateScreen();
    m_pSavedScreen = nullptr;
}

// --- Errors, sending, profiles -------------------------------------------------

void VornPrinterController::documentPreparationErrorSlot(const QString& a_rsError)
{
    m_bPreparationFailed = true;
    // The stored document changed meanwhile and its answer could not be
    // kept: the change is told all the same, with the failure.
    const QString sText = m_fChangeUntold ? std::exchange(m_fChangeUntold, nullptr)(a_rsError) : a_rsError;
    KSMessageBoxYN oQuestion(sText, tr("Réessayer"), tr("Quitter"), m_pWindow);
    // Quitting takes the print job away: only the button does it.
    oQuestion.setAnswerOnlyByButtons();
    if (oQuestion.exec() != QDialog::Accepted)
        closeVornPrinter(true);
    else if (m_bRereadAfterChange)
        rereadAfterChange();
    else
        validateDocumentFile(document().sContentName, document().sTitle);
}

void VornPrinterController::saveProfile()
{
    if (m_pEnlistmentScreen)
        m_pEnlistmentScreen->updateController();
    if (m_pSecurityScreen)
        m_pSecurityScreen->updateController();

    runSaveProfileDialog();
}

// --- Sign-out and quitting ------------------------------------------------------

void VornPrinterController::disconnectUser()
{
    // Says what goes, as the quit question does: the print job stays for
    // the next sign-in, what was chosen for it does not.
    KSMessageBoxYN oQuestion(tr("Si vous vous déconnectez maintenant, les destinataires, le message et les options "
                                "choisis pour cet envoi seront perdus. Êtes-vous sûr de vouloir vous déconnecter ?"),
                             tr("Confirmer"), tr("Annuler"), m_pWindow);
    // Signing out drops the recipients and choices in hand: not on a stray key.
    oQuestion.setSafeAnswerNo();
    if (oQuestion.exec() != QDialog::Accepted)
        return;

    emit saveProfileVisible(false);
    showLoginAfterSignOut();

    releaseScreen(m_pEnlistmentScreen);
    releaseScreen(m_pQualityScreen);
    releaseScreen(m_pPresScreen);
    releaseScreen(m_pAccessPointScreen);
    releaseScreen(m_pAccountValScreen);
    releaseScreen(m_pPeriodScreen);
    releaseScreen(m_pTagsScreen);
    releaseScreen(m_pInfoFilterScreen);
    releaseScreen(m_pWatermarkScreen);
    releaseScreen(m_pModifyScreen);
    releaseScreen(m_pTextPrintScreen);
    releaseScreen(m_pSelectFileScreen);
    releaseScreen(m_pSecurityScreen);
    releaseScreen(m_pOutputsScreen);
    // The released screens must not come back through a later close of a
    // sub-screen.
    m_pSavedScreen = nullptr;

    qDeleteAll(document().lContacts);
    document().lContacts.clear();
    document().sMailNote.clear();

    // The next user starts on a new document: nothing of this one's stored
    // options, password or keys stays (the period comes with the next sign-in).
    resetDocument();
    m_bRecipientKeysWanted = false;
    document().sContentName.clear();
    document().sVersion.clear();
    document().sTitle = m_sJobTitle;
    account().sSession.clear();
    account().bServerKeyKnown = false;
    account().sIdentityNonce.clear();
    account().sCertificateThumbprint.clear();

    emit disconnectVisible(false);
    updateWindowTitle();
}

void VornPrinterController::closeVornPrinter(bool a_bForce)
{
    // The question the user accepted said that the job is kept.
    bool bToldKept = false;
    if (m_pWindow && !m_bSent && !a_bForce) {
        KSClosingQuestion oQuestion(quitQuestion(&bToldKept), tr("Oui"), tr("Annuler"), m_pWindow);
        // Yes deletes the print job: a key pressed by mistake must not.
        oQuestion.setSafeAnswerNo();
        // The sending goes on behind the question: it may end meanwhile, or
        // its declaration leave, or the service say what became of it.
        const auto text = [this, &bToldKept] { return quitQuestion(&bToldKept); };
        const QMetaObject::Connection oEnded = connect(this, &VornPrinterController::vornFinalizationDone, &oQuestion,
                                                       [&oQuestion, text] { oQuestion.setText(text()); });
        const int nAnswer = askToQuit(oQuestion, text);
        disconnect(oEnded);
        if (nAnswer != QDialog::Accepted)
            return;
    }
    if (m_pConverter)
        m_pConverter->cancelConversion();
    // The declaration in flight stops before anything is removed: once its
    // body has left, the service may hold it (declareOnce), and the job
    // stays for the next start, which asks. What the user was told the
    // close keeps is kept too.
    stopTasks();
    // The jobs passed over in this run are given back for a later start.
    for (const QString& sJob : qAsConst(m_lPassedOver))
        if (sJob != m_sJobName)
            m_pSpool->removeLock(VornStartup::lockNameOf(sJob));
    // A job that could not be converted for want of a work folder is given
    // back as an ending by a signal gives it: only the lock goes. So is a job
    // whose declaration's outcome is unknown: the next start asks the service.
    if ((m_bKeepJob || declarationUncertain() || bToldKept) && !m_bSent)
        m_pSpool->removeLock(VornStartup::lockNameOf(m_sJobName));
    else
        removeJobFiles();
    VornController::closeVornPrinter(a_bForce);
}

QString VornPrinterController::quitQuestion(bool* a_pbKept) const
{
    const bool bUncertain = declarationUncertain();
    if (a_pbKept)
        *a_pbKept = bUncertain && !m_bSent;
    if (m_bSent)
        return tr("Votre document a été envoyé. Voulez-vous quitter ?");
    if (bUncertain)
        return tr("Le serveur VornFiles a peut-être reçu votre document. Si vous quittez maintenant, la tâche "
                  "d'impression est conservée et le serveur sera interrogé au prochain lancement, avant tout nouvel "
                  "envoi. Voulez-vous quitter ?");
    if (m_bKeepJob)
        return tr("Si vous quittez maintenant, le document ne sera pas envoyé ; la tâche d'impression est conservée et "
                  "sera reprise au prochain lancement. Voulez-vous quitter ?");
    if (m_pOutputsScreen && m_pOutputsScreen->isSending())
        return tr("L'envoi de votre document est en cours. Si vous quittez maintenant, il sera interrompu, le document "
                  "ne sera pas envoyé et la tâche d'impression sera supprimée. Voulez-vous quitter ?");
    return tr("Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée. "
              "Voulez-vous quitter ?");
}

void VornPrinterController::removeJobFiles()
{
    // Through the folder's descriptor only, and only regular files: a folder
    // that was refused gives nothing to remove, and a link stays a link.
    const QString sInfo = m_sJobName + QLatin1String(".info");
    const struct stat* pInfoIdentity = m_bInfoRead ? &m_oInfoIdentity : nullptr;
    const bool bInfoRemoved = m_pSpool->removeFile(sInfo, pInfoIdentity);
    QStringList lLeft;
    // A description that could not be removed would give the job to the next
    // start, which would send the document again: the job stays held.
    if (!bInfoRemoved && m_pSpool->isRegularFile(sInfo, pInfoIdentity)) {
        m_pSpool->keepLock(VornStartup::lockNameOf(m_sJobName));
        lLeft << sInfo;
    } else {
        m_pSpool->removeLock(VornStartup::lockNameOf(m_sJobName));
    }
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    VornPendingDeclaration::remove(m_pSpool->workingFolder(eFault), m_sJobName);
    for (const QString& sName : {m_sJobName + QLatin1String(".ps"), m_sJobName + QLatin1String(".ps.tmp")}) {
        if (!m_pSpool->removeFile(sName) && m_pSpool->isRegularFile(sName))
            lLeft << sName;
    }
    // The user is the one who can have them removed: the document lies there
    // in clear, and nothing the program does later takes it away.
    if (lLeft.isEmpty() || m_bFilesLeftTold)
        return;
    m_bFilesLeftTold = true;
    QStringList lPaths;
    for (const QString& sName : qAsConst(lLeft))
        lPaths << QDir(m_pSpool->path()).filePath(sName);
    KSMessageBox oNotice(filesLeftText(lPaths), m_pWindow);
    oNotice.exec();
}

QString VornPrinterController::filesLeftText(const QStringList& a_lPaths)
{
    QStringList lShown;
    for (const QString& sPath : a_lPaths)
        lShown << KSOutsideText::isolatedPath(sPath);
    return tr("Ces fichiers de la tâche d'impression n'ont pas pu être supprimés du dossier d'impression, où le "
              "document reste lisible en clair ; la tâche ne sera pas envoyée une seconde fois. Supprimez-les ou "
              "contactez votre support :\n%1")
        .arg(lShown.join(QLatin1Char('\n')));
}

} // namespace kestrane
