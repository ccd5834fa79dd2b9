// A transfer whose declaration left and whose outcome is unknown (its answer
// lost and the service not reachable, then a quit or a SIGTERM) must not be
// followed by a second one of the same files without a word. Before the
// declaration leaves, its content name, the sender's wrapped key and the
// account are kept in the program's data folder under the identity of the
// files; once the outcome is known they go. A later TRANSFER of the same
// files asks the service first. The record is the writing run's while that
// run lives: it holds the file from before the declaration leaves until the
// outcome is known, and a run that settles an earlier run's record holds it
// while it does.
//
//   walk ended --no record--> first screen
//              --held by a live run--> said; Quitter | send anyway (never asked, never removed)
//              --whether held cannot be told--> said; Quitter | send anyway
//              --there, unreadable--> said; Quitter | send anyway
//              --record of another account--> Quitter | send anyway
//              --check (pool)--> held: said, record gone; Quitter | send again
//                               not held: said, record gone, first screen
//                               no answer: Réessayer | Quitter | send anyway
#include "transfer/vorntransfercontroller.h"

#include "app/vornpendingdeclaration.h"
#include "app/vornprinterwindow.h"
#include "app/vorntasks.h"
#include "app/vornworkfiles.h"
#include "webservice/vornservices_declarationcheck.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include <QDir>
#include <QStandardPaths>

namespace kestrane {

QString VornTransferController::pendingFolder()
{
    const QStringList lLocations = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    return (lLocations.isEmpty() ? QDir::homePath() : lLocations.first()) + QStringLiteral("/transfers");
}

bool VornTransferController::keepPendingDeclaration()
{
    // Nothing names files that were not walked.
    if (m_sFilesIdentity.isEmpty())
        return true;
    // In the folder the build checked and holds (holdWorkFolder).
    if (m_nPendingFolder < 0
        || !VornPendingDeclaration::write(m_nPendingFolder, m_sFilesIdentity, m_sContentName, ownerWrappedKey(),
                                          m_sLogin, &m_oPendingHold)) {
        fail(tr("Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.")
                 .arg(KSOutsideText::isolatedPath(pendingFolder())));
        return false;
    }
    return true;
}

void VornTransferController::forgetPendingDeclaration()
{
    if (m_sFilesIdentity.isEmpty())
        return;
    if (m_nPendingFolder < 0)
        m_nPendingFolder = VornWorkFiles::openExistingPrivateFolder(pendingFolder());
    VornPendingDeclaration::forget(m_nPendingFolder, m_sFilesIdentity, m_oPendingHold);
}

QString VornTransferController::mayHaveReceivedText()
{
    return tr("Le serveur VornFiles a peut-être reçu votre transfert : sa réponse n'est pas parvenue et il n'a pas pu "
              "être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si "
              "vous quittez, il sera interrogé au prochain transfert de ces mêmes fichiers.");
}

QString VornTransferController::alreadyReceivedText()
{
    return tr("Le serveur VornFiles a reçu le transfert de ces fichiers qui avait été interrompu lors d'un lancement "
              "précédent : ses destinataires l'ont déjà. Voulez-vous les envoyer de nouveau ?");
}

QString VornTransferController::notReceivedText()
{
    return tr("Le transfert de ces fichiers interrompu lors d'un lancement précédent n'a pas été reçu par le serveur "
              "VornFiles : vous pouvez l'envoyer maintenant.");
}

QString VornTransferController::cannotAskText()
{
    return tr("Le transfert de ces fichiers a été interrompu lors d'un lancement précédent et le serveur VornFiles n'a "
              "pas pu être interrogé : il l'a peut-être déjà reçu. « Réessayer » l'interroge de nouveau ; « Quitter » "
              "garde la question pour le prochain transfert de ces fichiers ; « Envoyer quand même » les envoie, et "
              "les destinataires pourraient les recevoir deux fois.");
}

QString VornTransferController::otherAccountText(const QString& a_sAccount)
{
    return tr("Le transfert de ces fichiers a été interrompu lors d'un lancement précédent avec le compte « %1 » : ce "
              "compte l'a peut-être déjà envoyé, et lui seul peut demander au serveur VornFiles s'il l'a reçu. "
              "« Quitter » garde la question pour un transfert avec ce compte ; « Envoyer quand même » les envoie "
              "avec votre compte, et les destinataires pourraient les recevoir deux fois.")
        .arg(KSOutsideText::isolated(a_sAccount));
}

QString VornTransferController::sentElsewhereText()
{
    return tr("Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme, qui attend de savoir si le "
              "serveur VornFiles a reçu leur transfert. « Quitter » la laisse l'achever ; « Envoyer quand même » les "
              "envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir deux fois.");
}

QString VornTransferController::unreadableRecordText(const QString& a_sFile, VornPendingDeclaration::Found a_eFound,
                                                     qint64 a_nOwner)
{
    return tr("Le fichier « %1 », qui indique qu'un transfert de ces fichiers a été interrompu pendant que le serveur "
              "VornFiles le recevait, ne peut pas être lu (%2) : le programme ne peut donc pas savoir si ce transfert "
              "a été reçu. « Quitter » le laisse tel quel : si ce transfert n'a pas été reçu, supprimez ce fichier et "
              "relancez-le. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient les recevoir "
              "deux fois.")
        .arg(KSOutsideText::isolatedPath(a_sFile), VornPendingDeclaration::unreadableReason(a_eFound, a_nOwner));
}

QString VornTransferController::unsureRecordText(const QString& a_sFile)
{
    return tr("Le fichier « %1 » indique qu'un transfert de ces fichiers a commencé, dans une autre fenêtre du "
              "programme ou lors d'un lancement précédent, et le dossier où il se trouve ne permet pas de savoir si "
              "cet envoi est encore en cours : le programme ne peut donc pas savoir si ce transfert a été reçu. "
              "« Quitter » le laisse tel quel ; « Envoyer quand même » envoie ces fichiers, et les destinataires "
              "pourraient les recevoir deux fois.")
        .arg(KSOutsideText::isolatedPath(a_sFile));
}

int VornTransferController::choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn)
{
    return KSMessageBoxYN::choose(m_pWindow, a_sText, a_lAnswers, a_nReturn);
}

void VornTransferController::settlePendingTransfer()
{
    using Found = VornPendingDeclaration::Found;
    if (!m_sFilesIdentity.isEmpty() && m_nPendingFolder < 0)
        m_nPendingFolder = VornWorkFiles::openExistingPrivateFolder(pendingFolder());
    // Looked at afresh (asked again, or signed in again): what this run held
    // from its last look goes first.
    m_oPendingHold.release();
    VornPendingDeclaration::Finding oFinding;
    if (!m_sFilesIdentity.isEmpty())
        oFinding = VornPendingDeclaration::read(m_nPendingFolder, m_sFilesIdentity, VornPendingDeclaration::Take::Hold);
    m_oPendingHold = std::move(oFinding.hold);
    const Found eFound = oFinding.found;
    if (eFound == Found::None) {
        showFirstScreen();
        return;
    }
    // Held: a live run's declaration of these files is on its way; the
    // service may not have it yet, so asking would tell nothing, and the
    // record is that run's. Unsure: whether it is so cannot be told.
    // Unreadable: whether an earlier one went cannot be told. None is asked
    // about nor removed.
    if (eFound != Found::Record) {
        const QString sFile = pendingFolder() + QLatin1Char('/') + VornPendingDeclaration::nameOf(m_sFilesIdentity);
        const QString sText = eFound == Found::Held     ? sentElsewhereText()
                              : eFound == Found::Unsure ? unsureRecordText(sFile)
                                                        : unreadableRecordText(sFile, eFound, oFinding.owner);
        if (choose(sText, {tr("Quitter"), tr("Envoyer quand même")}, 0) == 0)
            closeVornPrinter(true);
        else
            showFirstScreen();
        return;
    }
    // Only the account that declared it can ask the service about it.
    if (!oFinding.account.isEmpty() && oFinding.account != m_sLogin) {
        if (choose(otherAccountText(oFinding.account), {tr("Quitter"), tr("Envoyer quand même")}, 0) == 0)
            closeVornPrinter(true);
        else
            // The record stays until this sending's own declaration replaces it.
            showFirstScreen();
        return;
    }
    VornTasks::run([this, sContentName = oFinding.contentName, sOwnerKey = oFinding.ownerKey] {
        const auto eResult = VornServices_DeclarationCheck::callService(this, sContentName, sOwnerKey);
        QMetaObject::invokeMethod(
            this, [this, eResult] { pendingTransferChecked(int(eResult)); }, Qt::QueuedConnection);
    });
}

void VornTransferController::pendingTransferChecked(int a_nResult)
{
    using Result = VornServices_DeclarationCheck::Result;
    if (m_bCancel)
        return;
    switch (Result(a_nResult)) {
    case Result::Declared:
        forgetPendingDeclaration();
        // Sending them again is the user's choice, never Return's.
        if (choose(alreadyReceivedText(), {tr("Envoyer de nouveau"), tr("Quitter")}, 1) == 0)
            showFirstScreen();
        else
            closeVornPrinter(true);
        return;
    case Result::NotDeclared:
        forgetPendingDeclaration();
        tell(notReceivedText());
        showFirstScreen();
        return;
    case Result::Unknown:
        switch (choose(cannotAskText(), {tr("Réessayer"), tr("Quitter"), tr("Envoyer quand même")}, 0)) {
        case 0:
            settlePendingTransfer();
            return;
        case 1:
            closeVornPrinter(true);
            return;
        default:
            showFirstScreen();
            return;
        }
    }
}

} // namespace kestrane
