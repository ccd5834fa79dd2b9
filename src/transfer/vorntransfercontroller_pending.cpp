// A transfer whose declaration left and whose outcome is unknown (its answer
// lost and the service not reachable, then a quit or a SIGTERM) must not be
// followed by a second one of the same files without a word. Before the
// declaration leaves, its content name, the sender's wrapped key and the
// account are kept in the program's data folder, in a record of the run's
// own named after the identity of the files; once the outcome is known it
// goes. A later TRANSFER of the same files asks the service first, about
// every record of them left. A record is the writing run's while that run
// lives: it holds the file from before the declaration leaves until the
// outcome is known, and a run that settles an earlier run's record holds it
// while it does. Another window of the same files, opened before, looks for
// such records again when ENVOYER is pressed.
//
//   walk ended --> each record of the files, in turn:
//     --held by a live run--> said; Quitter | send anyway (never asked, never removed)
//     --whether held cannot be told--> said; Quitter | send anyway
//     --there, unreadable--> said; Quitter | send anyway
//     --record of another account--> Quitter | send anyway (removed once this run's own is written)
//     --check (pool)--> held: said, record gone; Quitter | send again
//                      not held: said, record gone
//                      no answer: Réessayer | Quitter | send anyway (removed once this run's own is written)
//   --> first screen
//   ENVOYER --a record of the files that this window was not told of--> said;
//     Annuler (the recipients screen again) | send anyway
#include "transfer/vorntransfercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornpendingdeclaration.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "webservice/vornservices_declarationcheck.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"


namespace kestrane {

QString VornTransferController::pendingFolder()
{
    return VornWorkFiles::dataFolder(QStringLiteral("transfers"));
}

bool VornTransferController::keepPendingDeclaration()
{
    // Nothing names files that were not walked.
    if (m_sFilesIdentity.isEmpty())
        return true;
    // A name of this run's own: no other run's record is ever in its way.
    if (!m_sRecordBase.startsWith(m_sFilesIdentity + QLatin1Char('.')))
        m_sRecordBase = VornPendingDeclaration::runBaseOf(m_sFilesIdentity);
    // In the folder the build checked and holds (holdWorkFolder).
    if (m_nPendingFolder < 0
        || !VornPendingDeclaration::write(m_nPendingFolder, m_sRecordBase, m_sContentName, ownerWrappedKey(),
                                          m_sLogin, &m_oPendingHold)) {
        fail(tr("Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.")
                 .arg(KSOutsideText::isolatedPath(pendingFolder())));
        return false;
    }
    // The earlier records that the user chose to send over: this run's own
    // stands for them now.
    for (TakenOver& rRecord : m_lTakenOver)
        VornPendingDeclaration::forget(m_nPendingFolder, rRecord.base, rRecord.hold);
    m_lTakenOver.clear();
    return true;
}

void VornTransferController::holdExistingPendingFolder()
{
    if (m_nPendingFolder < 0)
        m_nPendingFolder = VornWorkFiles::openExistingPrivateFolder(pendingFolder());
}

void VornTransferController::forgetPendingDeclaration()
{
    if (m_sFilesIdentity.isEmpty())
        return;
    holdExistingPendingFolder();
    VornPendingDeclaration::forget(m_nPendingFolder, m_sRecordBase, m_oPendingHold);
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
        .arg(KSOutsideText::isolatedPath(a_sFile), VornStorageNotices::unreadableRecordReason(a_eFound, a_nOwner));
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

QString VornTransferController::sentFromAnotherWindowText()
{
    return tr("Ces fichiers ont aussi été envoyés depuis une autre fenêtre du programme, et l'on ne sait pas encore si "
              "le serveur VornFiles a reçu ce transfert. « Annuler » vous laisse sur cet écran sans rien envoyer ; "
              "« Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les recevoir "
              "deux fois.");
}

int VornTransferController::choose(const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn)
{
    return KSMessageBoxYN::choose(m_pWindow, a_sText, a_lAnswers, a_nReturn);
}

QString VornTransferController::recordFile(const QString& a_sBase)
{
    return pendingFolder() + QLatin1Char('/') + VornPendingDeclaration::nameOf(a_sBase);
}

bool VornTransferController::knowsRecord(const QString& a_sBase) const
{
    if (a_sBase == m_sRecordBase || m_lToldRecords.contains(a_sBase))
        return true;
    for (const TakenOver& rRecord : m_lTakenOver)
        if (rRecord.base == a_sBase)
            return true;
    return false;
}

void VornTransferController::settlePendingTransfer()
{
    if (!m_sFilesIdentity.isEmpty())
        holdExistingPendingFolder();
    // Looked at afresh (signed in again): what this run held or was told of
    // from its last look goes first.
    m_oSettlingHold.release();
    m_lTakenOver.clear();
    m_lToldRecords.clear();
    m_lToSettle = VornPendingDeclaration::recordsOf(m_nPendingFolder, m_sFilesIdentity);
    m_lToSettle.removeAll(m_sRecordBase);
    settleNextRecord();
}

void VornTransferController::settleNextRecord()
{
    using Found = VornPendingDeclaration::Found;
    while (!m_lToSettle.isEmpty()) {
        const QString sBase = m_lToSettle.takeFirst();
        VornPendingDeclaration::Finding oFinding =
            VornPendingDeclaration::read(m_nPendingFolder, sBase, VornPendingDeclaration::Take::Hold);
        const Found eFound = oFinding.found;
        if (eFound == Found::None)
            continue;
        // Held: a live run's declaration of these files is on its way; the
        // service may not have it yet, so asking would tell nothing, and the
        // record is that run's. Unsure: whether it is so cannot be told.
        // Unreadable: whether an earlier one went cannot be told. None is
        // asked about nor removed.
        if (eFound != Found::Record) {
            const QString sText = eFound == Found::Held     ? sentElsewhereText()
                                  : eFound == Found::Unsure ? unsureRecordText(recordFile(sBase))
                                                            : unreadableRecordText(recordFile(sBase), eFound,
                                                                                   oFinding.owner);
            if (choose(sText, {tr("Quitter"), tr("Envoyer quand même")}, 0) == 0) {
                closeVornPrinter(true);
                return;
            }
            m_lToldRecords.insert(sBase);
            continue;
        }
        // Only the account that declared it can ask the service about it.
        if (!oFinding.account.isEmpty() && oFinding.account != m_sLogin) {
            if (choose(otherAccountText(oFinding.account), {tr("Quitter"), tr("Envoyer quand même")}, 0) == 0) {
                closeVornPrinter(true);
                return;
            }
            // The record stays until this sending's own declaration stands
            // for it.
            m_lTakenOver.push_back({sBase, std::move(oFinding.hold)});
            continue;
        }
        m_sSettling = sBase;
        m_oSettlingHold = std::move(oFinding.hold);
        VornTasks::run([this, sContentName = oFinding.contentName, sOwnerKey = oFinding.ownerKey] {
            const auto eResult = VornServices_DeclarationCheck::callService(this, sContentName, sOwnerKey);
            QMetaObject::invokeMethod(
                this, [this, eResult] { pendingTransferChecked(int(eResult)); }, Qt::QueuedConnection);
        });
        return;
    }
    showFirstScreen();
}

void VornTransferController::pendingTransferChecked(int a_nResult)
{
    using Result = VornServices_DeclarationCheck::Result;
    if (m_bCancel)
        return;
    switch (Result(a_nResult)) {
    case Result::Declared:
        VornPendingDeclaration::forget(m_nPendingFolder, m_sSettling, m_oSettlingHold);
        // Sending them again is the user's choice, never Return's.
        if (choose(alreadyReceivedText(), {tr("Envoyer de nouveau"), tr("Quitter")}, 1) == 0)
            settleNextRecord();
        else
            closeVornPrinter(true);
        return;
    case Result::NotDeclared:
        VornPendingDeclaration::forget(m_nPendingFolder, m_sSettling, m_oSettlingHold);
        tell(notReceivedText());
        settleNextRecord();
        return;
    case Result::Unknown:
        switch (choose(cannotAskText(), {tr("Réessayer"), tr("Quitter"), tr("Envoyer quand même")}, 0)) {
        case 0:
            m_oSettlingHold.release();
            m_lToSettle.prepend(m_sSettling);
            settleNextRecord();
            return;
        case 1:
            closeVornPrinter(true);
            return;
        default:
            // The record stays until this sending's own declaration stands
            // for it.
            m_lTakenOver.push_back({m_sSettling, std::move(m_oSettlingHold)});
            settleNextRecord();
            return;
        }
    }
}

bool VornTransferController::mayBeSentHere()
{
    using Found = VornPendingDeclaration::Found;
    if (m_sFilesIdentity.isEmpty())
        return true;
    holdExistingPendingFolder();
    for (const QString& sBase : VornPendingDeclaration::recordsOf(m_nPendingFolder, m_sFilesIdentity)) {
        if (knowsRecord(sBase))
            continue;
        // A record that a run of the program wrote since this window looked,
        // whether that run still sends or ended not knowing its outcome;
        // what cannot be read is for the next start to name.
        const Found eFound =
            VornPendingDeclaration::read(m_nPendingFolder, sBase, VornPendingDeclaration::Take::Hold).found;
        if (eFound != Found::Held && eFound != Found::Unsure && eFound != Found::Record)
            continue;
        // Cancelling keeps everything the user chose: Return may press it.
        if (choose(sentFromAnotherWindowText(), {tr("Annuler"), tr("Envoyer quand même")}, 0) == 0)
            return false;
        m_lToldRecords.insert(sBase);
    }
    return true;
}

} // namespace kestrane
