#include "vornmanagercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornkeycrypto.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "protection/vorncontainerheader.h"
#include "protection/vornmanagersecurity.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "signin/vornprinterlogin.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_documentoptions.h"
#include "webservice/vornservices_updatedocument.h"
#include "widgets/ksclosingquestion.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <unistd.h>

namespace kestrane {

VornManagerController::VornManagerController(QString a_sPath, bool a_bInteractive, QObject* a_pParent)
    : VornController(a_pParent), m_sContainerPath(std::move(a_sPath)), m_bInteractive(a_bInteractive)
{
    connect(this, &VornController::connectUserDoneSig, this, &VornManagerController::connectUserDone);
    connect(this, &VornController::documentOptionsRetrieved, this, &VornManagerController::showSecurity);
    connect(this, &VornController::documentPreparationError, this,
            &VornManagerController::documentPreparationErrorSlot);
    // Emitted on a pool thread; the slot runs here, on the interface thread.
    connect(this, &VornManagerController::keyRetrievedForManagement, this,
            &VornManagerController::keyRetrievedForManagementSlot);
    connect(this, &VornManagerController::documentOptionsLost, this,
            &VornManagerController::documentOptionsLostSlot);
    connect(this, &VornController::documentChangedElsewhere, this,
            &VornManagerController::documentChangedElsewhereSlot);
    connect(this, &VornController::documentChangedOverUnsure, this,
            [this](const QByteArray& a_oAnswer, const QStringList& a_lChanges) {
                showHeldDocument(a_oAnswer, changedOverUnsureText(a_lChanges));
            });
}

VornManagerController::~VornManagerController()
{
    stopTasks();
    // Only once no update can still leave: until then the document is this
    // window's. Its file goes with the last window that holds it.
    m_oDocumentHold.leave(m_nOpenDocuments, m_oOpenName);
    m_oNumberHold.forget(m_nOpenDocuments, m_oNumberName);
    if (m_nOpenDocuments >= 0)
        ::close(m_nOpenDocuments);
}

// --- Start -------------------------------------------------------------------

bool VornManagerController::init()
{
    VornContainerHeader oHeader;
    const VornContainerHeader::Result eResult = VornContainerHeader::readFile(m_sContainerPath, oHeader);
    if (eResult == VornContainerHeader::Result::Ok) {
        account().nCompanyId = oHeader.companyId;
        document().sContentName = oHeader.contentName;
        return holdDocument();
    }
    tell(cannotOpenText(eResult, m_sContainerPath));
    return false;
}

QString VornManagerController::cannotOpenText(VornContainerHeader::Result a_eResult, const QString& a_sPath)
{
    const QString sName = KSOutsideText::isolated(QFileInfo(a_sPath).fileName(), KSOutsideText::kLongestPath);
    const QString sPath = KSOutsideText::isolatedPath(a_sPath);
    const QString sCannotOpen = tr("Impossible d'ouvrir le document") + QLatin1String("\n\n");
    switch (a_eResult) {
    case VornContainerHeader::Result::Ok:
        break;
    case VornContainerHeader::Result::Missing:
        return sCannotOpen + tr("« %1 » n'existe pas. Rien n'a été envoyé.").arg(sPath);
    case VornContainerHeader::Result::BrokenLink:
        return sCannotOpen + tr("« %1 » est un lien vers un fichier qui n'existe pas. Rien n'a été envoyé.").arg(sPath);
    case VornContainerHeader::Result::Folder:
        return sCannotOpen + tr("« %1 » est un dossier, pas un document VornFiles. Rien n'a été envoyé.").arg(sPath);
    case VornContainerHeader::Result::Unreadable:
        return sCannotOpen
               + tr("« %1 » ne peut pas être lu : vérifiez que vous avez le droit de l'ouvrir. Rien n'a été envoyé.")
                     .arg(sPath);
    case VornContainerHeader::Result::NotContainer:
        return tr("Format de fichier non supporté") + QLatin1String("\n\n")
               + tr("« %1 » n'est pas un document VornFiles que ce programme peut ouvrir. Rien n'a été envoyé.")
                     .arg(sName);
    case VornContainerHeader::Result::Truncated:
        return tr("Format de fichier non supporté") + QLatin1String("\n\n")
               + tr("« %1 » est incomplet : le fichier s'arrête avant la fin de son en-tête. Rien n'a été envoyé.")
                     .arg(sName);
    }
    return QString();
}

QString VornManagerController::openDocumentsFolder()
{
    return VornWorkFiles::dataFolder(QStringLiteral("documents"));
}

QString VornManagerController::openElsewhereText()
{
    return tr("Ce document est déjà ouvert dans une autre fenêtre du programme : gérez-le depuis celle-ci. "
              "« Quitter » la laisse seule à le modifier ; « Ouvrir quand même » l'ouvre aussi dans celle-ci, et les "
              "modifications faites depuis l'une pourraient défaire celles de l'autre.");
}

QString VornManagerController::unsureOpenText()
{
    return tr("Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où "
              "il le note ne le lui permet pas. « Quitter » laisse une éventuelle autre fenêtre seule à le modifier ; "
              "« Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une pourraient "
              "défaire celles de l'autre.");
}

QString VornManagerController::unusableFolderText(const VornSafeFolder::Finding& a_oFound)
{
    return tr("Le programme ne peut pas savoir si ce document est déjà ouvert dans une autre fenêtre : le dossier où "
              "il le note ne peut pas servir.\n\n%1\n\n« Quitter » laisse une éventuelle autre fenêtre seule à le "
              "modifier ; « Ouvrir quand même » l'ouvre dans celle-ci, et les modifications faites depuis l'une "
              "pourraient défaire celles de l'autre.")
        .arg(VornStorageNotices::workFolderText(a_oFound));
}

bool VornManagerController::holdDocument()
{
    // Quitting loses nothing yet: Return may press it.
    const auto openAnyway = [this](const QString& a_sText) {
        return KSMessageBoxYN::choose(m_pWindow, a_sText, {tr("Quitter"), tr("Ouvrir quand même")}, 0) == 1;
    };
    VornSafeFolder::Finding oUnusable;
    if (m_nOpenDocuments < 0)
        m_nOpenDocuments = VornWorkFiles::openPrivateFolder(openDocumentsFolder(), &oUnusable);
    // The hold only warns of another window: a folder that cannot keep it
    // asks as a lock that cannot be told does.
    if (m_nOpenDocuments < 0)
        return openAnyway(unusableFolderText(oUnusable));
    // Two copies of one document are one document on the service.
    const QByteArray oDocument =
        QCryptographicHash::hash(QByteArray::number(account().nCompanyId) + '\n' + document().sContentName.toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex();
    m_oOpenName = oDocument + ".open";
    // Every window of the document holds it, those opened anyway too, so
    // that each is seen by the next.
    const VornHold::Claim eClaim = VornHold::shareNamed(m_nOpenDocuments, m_oOpenName, m_oDocumentHold);
    if (eClaim == VornHold::Claim::Taken)
        return true;
    // Quitting loses nothing yet: Return may press it.
    if (!openAnyway(eClaim == VornHold::Claim::Held ? openElsewhereText() : unsureOpenText()))
        return false;
    // Opened anyway beside another window of the document: the first number
    // that no other window of it holds tells this one from the others, as a
    // desktop tells two windows of one file apart. Where nothing can be told,
    // the window has no number.
    for (int nNumber = 2; eClaim == VornHold::Claim::Held && nNumber <= kMostWindowNumbers; ++nNumber) {
        const QByteArray oName = oDocument + '-' + QByteArray::number(nNumber) + ".open";
        const VornHold::Claim eNumber = VornHold::holdNamed(m_nOpenDocuments, oName, m_oNumberHold);
        if (eNumber == VornHold::Claim::Taken) {
            m_nWindowNumber = nNumber;
            m_oNumberName = oName;
        }
        if (eNumber != VornHold::Claim::Held)
            break;
    }
    return true;
}

QString VornManagerController::numbered(const QString& a_sText) const
{
    return m_nWindowNumber > 1 ? QStringLiteral("%1 \u2014 %2").arg(a_sText).arg(m_nWindowNumber) : a_sText;
}

void VornManagerController::launch()
{
    m_bInteractive = true;
    // No sign-out here: the document belongs to the account that signs in.
    m_pWindow = new VornPrinterWindow(*this, false);
    m_pLoginScreen = new VornPrinterLogin(*this, m_pWindow);
    m_pWindow->setScreen(m_pLoginScreen);
    m_pWindow->setWindowTitle(numbered(m_sContainerPath));
    nameWindow(QFileInfo(m_sContainerPath).fileName());
    connect(m_pWindow, &VornPrinterWindow::closeVornPrinter, this, [this] { closeVornPrinter(false); });

    startStoredSignIn();

    m_pWindow->show();
    m_pWindow->setWindowState(m_pWindow->windowState() & ~Qt::WindowMinimized);
    m_pWindow->raise();
    m_pWindow->activateWindow();
}

void VornManagerController::nameWindow(const QString& a_sDocument)
{
    // A reader hears what the window is for, not the file's whole path.
    m_pWindow->setAccessibleName(numbered(tr("Gérer « %1 »").arg(a_sDocument)));
}

void VornManagerController::tell(const QString& a_sText)
{
    KSMessageBox oMessage(a_sText, m_pWindow);
    oMessage.exec();
}

void VornManagerController::runInPool(void (VornManagerController::*a_pStep)())
{
    // Every task is waited for by the close path: a declaration still running
    // when the user quits must not outlive the controller it writes to.
    VornTasks::run(this, a_pStep);
}

// --- Signed in, document fetched ---------------------------------------------

void VornManagerController::connectUserDone()
{
    if (!m_bInteractive)
        return;
    runInPool(&VornManagerController::fetchDocumentOptions);
}

void VornManagerController::fetchDocumentOptions()
{
    // Only read: fetched again, it changes nothing on the service.
    rapidjson::Document oAnswer;
    QString sError;
    const VornCallOutcome oOutcome = VornServices_DocumentOptions::fetch(account(), document().sContentName, oAnswer, sError);
    if (oOutcome.isTaken()) {
        // What the window shows is what it knows of the service from now on.
        keepDocumentOptions(oAnswer, true);
        return;
    }
    if (oOutcome.isRefused()) {
        if (!sError.isEmpty())
            emit documentPreparationError(sError);
        return;
    }
    // Nobody is left to read it once the session closes.
    if (VornServices_Base::closing())
        return;
    emit documentOptionsLost(VornServices_Base::lostAnswerReport(
        tr("Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas parvenue. Rien n'a été "
           "modifié."),
        oOutcome.text()));
}

void VornManagerController::documentOptionsLostSlot(const QString& a_sText)
{
    KSMessageBoxYN oQuestion(a_sText, tr("Réessayer"), tr("Quitter"), m_pWindow);
    if (oQuestion.exec() == QDialog::Accepted)
        runInPool(&VornManagerController::fetchDocumentOptions);
    else
        closeVornPrinter(true);
}

void VornManagerController::documentChangedElsewhereSlot(const QByteArray& a_oAnswer, const QStringList& a_lChanges)
{
    showHeldDocument(a_oAnswer, changedElsewhereText(a_lChanges));
}

void VornManagerController::showHeldDocument(const QByteArray& a_oAnswer, const QString& a_sNotice)
{
    rapidjson::Document oAnswer;
    KSJsonAnswer::parse(QString::fromUtf8(a_oAnswer), oAnswer);
    // The screen is made anew from what the service holds, as at the start.
    // The records the old one shows go once it has gone.
    const VornEnlistmentContactList lShown = document().lContacts;
    document().lContacts.clear();
    if (VornManagerSecurity* pOld = m_pSecurityScreen) {
        m_pSecurityScreen = nullptr;
        connect(pOld, &QObject::destroyed, [lShown] { qDeleteAll(lShown); });
        pOld->deleteLater();
    } else {
        qDeleteAll(lShown);
    }
    // Read again rather than kept: the service may have another title, or
    // keys for new content.
    document().sTitle.clear();
    wipeContentKeys();
    // A failure is told and ends the program, as at the start.
    if (keepDocumentOptions(oAnswer, true) != 0 || !m_pSecurityScreen)
        return;
    tell(a_sNotice);
}

QString VornManagerController::changedElsewhereText(const QStringList& a_lChanges)
{
    return VornDocumentState::changesNotice(
        tr("Le document a été modifié depuis que cette fenêtre l'a lu, dans une autre fenêtre ou sur un autre "
           "ordinateur :"),
        a_lChanges,
        tr("Vos modifications n'ont pas été envoyées. La fenêtre montre maintenant le document tel que le serveur "
           "VornFiles le détient : refaites-les si vous le souhaitez, puis mettez à jour."));
}

QString VornManagerController::changedOverUnsureText(const QStringList& a_lChanges)
{
    return VornDocumentState::changesNotice(
        tr("Le document a été modifié dans une autre fenêtre ou sur un autre ordinateur après votre dernière mise à "
           "jour, dont la réponse n'est pas parvenue : le serveur VornFiles ne permet pas de savoir si elle a été "
           "reçue avant ce changement. Par rapport à ce que votre mise à jour demandait, le document diffère "
           "ainsi :"),
        a_lChanges,
        tr("Rien de plus n'a été envoyé. La fenêtre montre maintenant le document tel que le serveur VornFiles le "
           "détient : vérifiez-le, refaites les modifications qui y manquent si vous le souhaitez, puis mettez à "
           "jour."));
}

void VornManagerController::showSecurity()
{
    if (!m_bInteractive)
        return;
    // Without the content keys no update can be declared: say so now rather
    // than after the user has made changes.
    if (document().oAesKey.empty() && !uncryptContentKey()) {
        documentPreparationErrorSlot(tr("Erreur lors du déchiffrement de certaines données"));
        return;
    }
    m_pWindow->setWindowTitle(numbered(document().sTitle));
    nameWindow(document().sTitle.isEmpty() ? QFileInfo(m_sContainerPath).fileName() : document().sTitle);
    m_pSecurityScreen = new VornManagerSecurity(*this, m_pWindow);
    m_pWindow->setScreen(m_pSecurityScreen);
    if (m_pLoginScreen) {
        m_pLoginScreen->deleteLater();
        m_pLoginScreen = nullptr;
    }
}

void VornManagerController::documentPreparationErrorSlot(const QString& a_rsError)
{
    tell(a_rsError);
    closeVornPrinter(true);
}

// --- Update ------------------------------------------------------------------

void VornManagerController::validateOptions(bool a_bPrintable, bool a_bDownloadable,
                                            QList<VornEnlistmentContact*> a_lContacts, QString a_sMailNote)
{
    document().bPrintable = a_bPrintable;
    document().bDownloadable = a_bDownloadable;
    // The records belong to the recipients editor, which shares them.
    document().lContacts = a_lContacts;
    document().sMailNote = a_sMailNote;
    VornTasks::run([this] {
        if (!fetchRecipientKeys([this](const QString& a_sError) { emit updateError(a_sError); }))
            emit keyRetrievedForManagement();
    });
}

void VornManagerController::keyRetrievedForManagementSlot()
{
    using Config = VornPrinterConfiguration;
    const bool bOldService = VornKeyCrypto::compareVersion(account().sServerVersion, QStringLiteral("2.2.1")) <= 0;
    const bool bProtectionAllowed = account().oConfiguration.valueB(Config::KEY_PROTECTION_LINK, false, Config::Service)
                                    || account().oConfiguration.valueB(Config::KEY_PROTECTION_PASS, false, Config::Service);
    if (document().nSecurityMode != 0 || (bOldService && !bProtectionAllowed)
        || !VornEnlistmentContact::hasTempIdentity(document().lContacts)) {
        runInPool(&VornManagerController::finalizeUpdate);
        return;
    }

    // Recipients without an account: the sender chooses how they reach the
    // content before anything is declared.
    m_pAlternateSecurity = new VornAlternateSecurity(this, m_pWindow->currentScreen);
    m_pWindow->setScreen(m_pAlternateSecurity);
    connect(m_pAlternateSecurity, &VornAlternateSecurity::validate, this, &VornManagerController::protectionValidated);
}

void VornManagerController::protectionValidated()
{
    if (m_pAlternateSecurity) {
        m_pAlternateSecurity->deleteLater();
        m_pAlternateSecurity = nullptr;
    }
    if (m_pSecurityScreen)
        m_pWindow->setScreen(m_pSecurityScreen);
    VornTasks::run([this] {
        if ((document().nSecurityMode == 1 || document().nSecurityMode == 2)
            && !protectContentByPassword(document().oAesKey, document().oHmacKey)) {
            emit updateError(tr("Une erreur est survenue lors du chiffrement des données."));
            return;
        }
        finalizeUpdate();
    });
}

void VornManagerController::finalizeUpdate()
{
    if (document().oAesKey.empty() && !uncryptContentKey()) {
        emit updateError(tr("Une erreur est survenue lors du chiffrement des données."));
        return;
    }
    if (cryptEnlistmentUserKeys() != 0) {
        emit updateError(tr("Erreur de chiffrement par la clé d'un destinataire."));
        return;
    }
    // A new choice of options is a new update; the same one again, after an
    // update whose outcome is unknown, is first looked for on the service.
    const QString sChoice = updateChoice();
    if (declarationUncertain() && sChoice != m_sUncertainChoice)
        setDeclarationUncertain(false);
    m_sUncertainChoice = sChoice;
    QMap<QString, QString> mSent;
    const auto report = [this](const QString& a_sText) { emit updateError(a_sText); };
    const auto declare = [this, &mSent, &report](const VornDocumentDraft& a_oDocument) {
        const VornCallOutcome oOutcome =
            VornServices_UpdateDocument::declare(account(), declarationBody(a_oDocument, nullptr), nullptr, report,
                                                 [this] { declarationBodyLeft(); }, &mSent);
        // Until the service's read shows it, what this update would make is
        // what a later state is told against.
        if (!oOutcome.isRefused() && !mSent.isEmpty()) {
            m_oUnsureState = a_oDocument.oStoredState;
            m_oUnsureState.takeDeclared(VornDocumentState::fromDeclaration(mSent));
        }
        return oOutcome;
    };
    const QString sMayHave = tr("Le serveur VornFiles a peut-être reçu vos modifications : sa réponse n'est pas "
                                "parvenue et il n'a pas pu être interrogé. Une nouvelle mise à jour lui demande "
                                "d'abord s'il les a reçues, sans les envoyer une seconde fois.");
    // What the service holds is read again first: a change made meanwhile,
    // in another window or on another computer, is shown to the user, never
    // declared over.
    const DeclarationOutcome eOutcome = declareOnce(declare, report, sMayHave, Content::Stored, &m_oUnsureState);
    // What the service holds once this window's update is in it: seen.
    VornDocumentState oWithUpdate = document().oStoredState;
    if (!mSent.isEmpty())
        oWithUpdate.takeDeclared(VornDocumentState::fromDeclaration(mSent));
    else
        oWithUpdate = m_oUnsureState; // an earlier update, found held
    switch (eOutcome) {
    case DeclarationOutcome::Declared:
        if (!oWithUpdate.isEmpty())
            document().oStoredState = oWithUpdate;
        m_oUnsureState = VornDocumentState();
        emit updateDone();
        break;
    case DeclarationOutcome::Unknown:
        if (!mSent.isEmpty())
            m_oUnsureState = oWithUpdate;
        break;
    case DeclarationOutcome::Refused:
        break;
    }
}

QString VornManagerController::updateChoice() const
{
    return QStringList{VornServices_UpdateDocument::boolText(document().bPrintable),
                       VornServices_UpdateDocument::boolText(document().bDownloadable),
                       QString::number(document().nSecurityMode), document().sMailNote,
                       VornEnlistmentContact::toSimpleJSON(document().lContacts)}
        .join(QLatin1Char('\n'));
}

// --- Quitting ------------------------------------------------------------------

void VornManagerController::saveProfile() {}

void VornManagerController::closeVornPrinter(bool a_bForce)
{
    if (m_pWindow && !a_bForce) {
        KSClosingQuestion oQuestion(quitQuestion(), tr("Oui"), tr("Annuler"), m_pWindow);
        oQuestion.setSafeAnswerNo();
        // An update goes on behind the question: its body may leave, or the
        // service say what became of it, meanwhile.
        if (askToQuit(oQuestion, [this] { return quitQuestion(); }) != QDialog::Accepted)
            return;
    }
    VornController::closeVornPrinter(a_bForce);
}

QString VornManagerController::quitQuestion() const
{
    // Once an update's body has left, nobody knows whether the service
    // applied it until it says so.
    if (declarationUncertain())
        return tr("Le serveur VornFiles a peut-être déjà appliqué vos modifications : il n'a pas encore dit ce qu'il "
                  "en a fait. Si vous quittez maintenant, vous ne le saurez pas ; en rouvrant le document, vous verrez "
                  "ses destinataires et ses options tels que le serveur les détient. Voulez-vous quitter ?");
    // Once the service holds every change, quitting loses nothing; before
    // the management screen (signing in, reading the document's options)
    // there is nothing to change yet.
    const bool bPending = m_pSecurityScreen && m_pSecurityScreen->hasPendingChanges();
    return bPending ? tr("Si vous quittez maintenant, les modifications des destinataires et des options que vous "
                         "n'avez pas validées seront perdues ; le document envoyé reste tel quel. Voulez-vous quitter ?")
                    : tr("Etes-vous sûr de vouloir quitter ?");
}

} // namespace kestrane
