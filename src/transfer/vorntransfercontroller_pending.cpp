// A transfer whose declaration left and whose outcome is unknown (its answer
// lost and the service not reachable, then a quit or a SIGTERM) must not be
// followed by a second one of the same files without a word. Before the
// declaration leaves, its content name, the sender's wrapped key and the
// account are kept in the program's data folder under the identity of the
// files; once the outcome is known they go. A later TRANSFER of the same
// files asks the service first:
//
//   walk ended --no record--> first screen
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
                                          m_sLogin)) {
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
    VornPendingDeclaration::remove(m_nPendingFolder, m_sFilesIdentity);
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

int VornTransferController::choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn)
{
    return KSMessageBoxYN::choose(m_pWindow, a_sText, a_lAnswers, a_nReturn);
}

void VornTransferController::settlePendingTransfer()
{
    QString sContentName;
    QString sOwnerKey;
    QString sAccount;
    if (!m_sFilesIdentity.isEmpty() && m_nPendingFolder < 0)
        m_nPendingFolder = VornWorkFiles::openExistingPrivateFolder(pendingFolder());
    const bool bPending = !m_sFilesIdentity.isEmpty()
                          && VornPendingDeclaration::read(m_nPendingFolder, m_sFilesIdentity, sContentName,
                                                          sOwnerKey, &sAccount)
                                 == VornPendingDeclaration::Found::Record;
    if (!bPending) {
        showFirstScreen();
        return;
    }
    // Only the account that declared it can ask the service about it.
    if (!sAccount.isEmpty() && sAccount != m_sLogin) {
        if (choose(otherAccountText(sAccount), {tr("Quitter"), tr("Envoyer quand même")}, 0) == 0)
            closeVornPrinter(true);
        else
            // The record stays until this sending's own declaration replaces it.
            showFirstScreen();
        return;
    }
    VornTasks::run([this, sContentName, sOwnerKey] {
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
