// A transfer whose declaration left and whose outcome is unknown (its answer
// lost and the service not reachable, then a quit or a SIGTERM) must not be
// followed by a second one of the same files without a word. A run claims
// its files in the program's data folder as soon as its sending begins
// (ENVOYER answered), in a record of the run's own named after the identity
// of the files; before the declaration leaves, the record is written again
// with its content name, the sender's wrapped key and the account; once the
// outcome is known it goes, and a sending taken tells every other window of
// the same files when. A later TRANSFER of the same files asks the service
// first, about every record of them left. A record is the writing run's
// while that run lives: it holds the file from its claim until the outcome
// is known, and a run that settles an earlier run's record holds it while it
// does. Another window of the same files, opened before, looks for such
// records and for what it was told again when ENVOYER is pressed.
//
//   walk ended --> this window's file of the files --> each record of the files, in turn:
//     --held by a live run--> said; Quitter | send anyway (never asked, never removed)
//     --there, unreadable--> said; Quitter | send anyway
//     --a claim no run holds--> removed (nothing was declared)
//     --a claim whose lock is refused--> said, with the file to remove; Quitter | send anyway
//     --record of another account--> Quitter | send anyway
//     --check (pool), the record held or its lock refused--> received (the service holds its
//                      content key, however wrapped): said, record gone; Quitter | send again
//                      not received (the service knows no such document): said, record
//                      gone (lock refused: Quitter | send anyway)
//                      no answer: Réessayer | Quitter | send anyway
//   --> first screen
//   (what was sent over is removed once this run's sending is taken)
//   ENVOYER --the files sent from another window since this one looked, or a record of them
//            this window was not told of--> said; Annuler (the recipients screen again) | send anyway
//           --> the run's claim
#include "transfer/vorntransfercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornpendingdeclaration.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "webservice/vornservices_declarationcheck.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QDateTime>
#include <QLocale>


namespace kestrane {

QString VornTransferController::pendingFolder()
{
    return VornWorkFiles::dataFolder(QStringLiteral("transfers"));
}

void VornTransferController::ensureRunBase()
{
    // A name of this run's own: no other run's record is ever in its way.
    if (!m_sRecordBase.startsWith(m_sFilesIdentity + QLatin1Char('.')))
        m_sRecordBase = VornPendingDeclaration::runBaseOf(m_sFilesIdentity);
}

bool VornTransferController::claimFiles()
{
    // Nothing names files that were not walked; a run holds one record.
    if (m_sFilesIdentity.isEmpty() || m_oPendingHold.holds())
        return true;
    holdPendingFolder();
    ensureRunBase();
    m_bRecordDeclares = false;
    return VornPendingDeclaration::claim(m_nPendingFolder, m_sRecordBase, m_oPendingHold);
}

void VornTransferController::giveUpClaim()
{
    // A record that names a declaration stays for the next start to ask.
    if (m_bRecordDeclares || !m_oPendingHold.holds())
        return;
    holdExistingPendingFolder();
    VornPendingDeclaration::forget(m_nPendingFolder, m_sRecordBase, m_oPendingHold);
}

bool VornTransferController::keepPendingDeclaration()
{
    // Nothing names files that were not walked.
    if (m_sFilesIdentity.isEmpty())
        return true;
    ensureRunBase();
    // In the folder the build checked and holds (holdWorkFolder), over the
    // run's claim.
    if (m_nPendingFolder < 0
        || !VornPendingDeclaration::write(m_nPendingFolder, m_sRecordBase, document().sContentName, ownerWrappedKey(),
                                          account().sLogin, &m_oPendingHold)) {
        fail(recordNotWrittenText());
        return false;
    }
    m_bRecordDeclares = true;
    return true;
}

void VornTransferController::holdPendingFolder()
{
    if (m_nPendingFolder < 0)
        m_nPendingFolder = VornWorkFiles::openPrivateFolder(pendingFolder());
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
    m_bRecordDeclares = false;
}

void VornTransferController::declarationRefused()
{
    // Nothing was declared: the run's sending goes on (a retry), and its
    // claim with it.
    m_bRecordDeclares = false;
    if (m_sFilesIdentity.isEmpty()
        || !VornPendingDeclaration::claim(m_nPendingFolder, m_sRecordBase, m_oPendingHold))
        forgetPendingDeclaration();
}

void VornTransferController::sendingTaken()
{
    forgetPendingDeclaration();
    if (m_sFilesIdentity.isEmpty())
        return;
    // The earlier records that the user chose to send over: this sending
    // stands for them now.
    for (TakenOver& rRecord : m_lTakenOver)
        VornPendingDeclaration::forget(m_nPendingFolder, rRecord.base, rRecord.hold);
    m_lTakenOver.clear();
    VornPendingDeclaration::tellWindows(m_nPendingFolder, m_sFilesIdentity, m_sRecordBase,
                                        QDateTime::currentSecsSinceEpoch());
}

void VornTransferController::watchFiles()
{
    holdPendingFolder();
    // Files changed since the last walk are other files: what this window
    // was told of the earlier ones goes with its file.
    if (!m_sRecordBase.startsWith(m_sFilesIdentity + QLatin1Char('.'))) {
        VornPendingDeclaration::leaveWindow(m_nPendingFolder, m_sRecordBase, m_oWindowHold);
        m_nSentRead = 0;
    }
    ensureRunBase();
    if (!m_oWindowHold.holds())
        VornPendingDeclaration::holdWindow(m_nPendingFolder, m_sFilesIdentity, m_sRecordBase, m_oWindowHold);
}

QString VornTransferController::recordNotWrittenText()
{
    return tr("Erreur lors de l'écriture dans le dossier « %1 » : le transfert n'a pas été envoyé.")
        .arg(KSOutsideText::isolatedPath(pendingFolder()));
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
    return tr("Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Quitter » la laisse "
              "l'achever ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires pourraient les "
              "recevoir deux fois.");
}

QString VornTransferController::beingSentElsewhereText()
{
    return tr("Ces fichiers sont en cours d'envoi depuis une autre fenêtre du programme. « Annuler » vous laisse sur cet "
              "écran sans rien envoyer ; « Envoyer quand même » les envoie aussi depuis celle-ci, et les destinataires "
              "pourraient les recevoir deux fois.");
}

QString VornTransferController::sentFromAnotherWindowOnText(const QDateTime& a_oWhen)
{
    return tr("Ces fichiers ont été envoyés depuis une autre fenêtre du programme le %1. « Annuler » vous laisse sur cet "
              "écran sans rien envoyer ; « Envoyer quand même » les envoie de nouveau depuis celle-ci, et les "
              "destinataires les recevront deux fois.")
        .arg(QLocale().toString(a_oWhen.toLocalTime(), QLocale::ShortFormat));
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

QString VornTransferController::unsureRecordText(const QString& a_sFile, UnsureRecord a_eSaid)
{
    const QString sText =
        a_eSaid == UnsureRecord::NotReceived
            ? tr("Le fichier « %1 » indique que ces fichiers ont commencé à être envoyés, dans une autre fenêtre du "
                 "programme ou lors d'un lancement précédent, et le serveur VornFiles n'a pas reçu ce transfert ; mais "
                 "le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est encore en cours. "
                 "« Quitter » le laisse tel quel : si aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier "
                 "et relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient "
                 "les recevoir deux fois.")
            : tr("Le fichier « %1 » indique que ces fichiers ont été envoyés, dans une autre fenêtre du programme ou "
                 "lors d'un lancement précédent, et le serveur VornFiles n'a pas pu être interrogé : il a peut-être "
                 "reçu ce transfert, et le dossier où se trouve ce fichier ne permet pas de savoir si cet envoi est "
                 "encore en cours. « Réessayer » l'interroge de nouveau. « Quitter » le laisse tel quel : si ce "
                 "transfert n'a pas été reçu et qu'aucune autre fenêtre n'envoie ces fichiers, supprimez ce fichier et "
                 "relancez le transfert. « Envoyer quand même » envoie ces fichiers, et les destinataires pourraient "
                 "les recevoir deux fois.");
    return sText.arg(KSOutsideText::isolatedPath(a_sFile));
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
    // The window takes its file of the files before it looks at their
    // records: a sending taken after this look is told to it.
    if (!m_sFilesIdentity.isEmpty())
        watchFiles();
    // Looked at afresh (signed in again): what this run held or was told of
    // from its last look goes first.
    m_oSettlingHold.release();
    m_lTakenOver.clear();
    m_lToldRecords.clear();
    m_lToSettle = VornPendingDeclaration::recordsOf(m_nPendingFolder, m_sFilesIdentity);
    m_lToSettle.removeAll(m_sRecordBase);
    settleNextRecord();
}

bool VornTransferController::sendAnyway(const QString& a_sText)
{
    if (choose(a_sText, {tr("Quitter"), tr("Envoyer quand même")}, 0) == 1)
        return true;
    closeVornPrinter(true);
    return false;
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
        // Held: a live run sends these files; the service may not have them
        // yet, so asking would tell nothing, and the record is that run's.
        // Unreadable: whether an earlier one went cannot be told. Neither is
        // asked about nor removed.
        if (eFound == Found::Held || VornPendingDeclaration::isUnreadable(eFound)) {
            if (!sendAnyway(eFound == Found::Held
                                ? sentElsewhereText()
                                : unreadableRecordText(recordFile(sBase), eFound, oFinding.owner)))
                return;
            m_lToldRecords.insert(sBase);
            continue;
        }
        // A claim: its run had declared nothing. Free, that run is gone; its
        // lock refused, whether that run still sends cannot be told.
        if (oFinding.claim) {
            if (eFound == Found::Record) {
                VornPendingDeclaration::forget(m_nPendingFolder, sBase, oFinding.hold);
                continue;
            }
            if (!sendAnyway(unsureRecordText(recordFile(sBase), UnsureRecord::NotReceived)))
                return;
            // It stays until this sending is taken.
            m_lTakenOver.push_back({sBase, std::move(oFinding.hold)});
            continue;
        }
        // Only the account that declared it can ask the service about it.
        if (!oFinding.account.isEmpty() && oFinding.account != account().sLogin) {
            if (!sendAnyway(otherAccountText(oFinding.account)))
                return;
            // The record stays until this sending is taken.
            m_lTakenOver.push_back({sBase, std::move(oFinding.hold)});
            continue;
        }
        // Asking is a read: it takes nothing from a run that may still hold
        // the record where its lock is refused.
        m_sSettling = sBase;
        m_bSettlingUnsure = eFound == Found::Unsure;
        m_oSettlingHold = std::move(oFinding.hold);
        // A transfer's content key is drawn for its declaration, of a
        // document that nothing held before.
        VornServices_DeclarationCheck::Declared oDeclared{oFinding.contentName, oFinding.ownerKey, true, QString()};
        VornTasks::run([this, oDeclared] {
            const auto eResult = VornServices_DeclarationCheck::callService(account(), oDeclared);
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
    case Result::Received:
        VornPendingDeclaration::forget(m_nPendingFolder, m_sSettling, m_oSettlingHold);
        // Sending them again is the user's choice, never Return's.
        if (choose(alreadyReceivedText(), {tr("Envoyer de nouveau"), tr("Quitter")}, 1) == 0)
            settleNextRecord();
        else
            closeVornPrinter(true);
        return;
    case Result::NotReceived:
        // Not received yet: a run whose lock is refused may still be sending.
        if (m_bSettlingUnsure) {
            if (!sendAnyway(unsureRecordText(recordFile(m_sSettling), UnsureRecord::NotReceived)))
                return;
            m_lTakenOver.push_back({m_sSettling, std::move(m_oSettlingHold)});
            settleNextRecord();
            return;
        }
        VornPendingDeclaration::forget(m_nPendingFolder, m_sSettling, m_oSettlingHold);
        tell(notReceivedText());
        settleNextRecord();
        return;
    case Result::Other:
    case Result::NoAnswer:
        switch (choose(m_bSettlingUnsure ? unsureRecordText(recordFile(m_sSettling), UnsureRecord::NoAnswer)
                                         : cannotAskText(),
                       {tr("Réessayer"), tr("Quitter"), tr("Envoyer quand même")}, 0)) {
        case 0:
            m_oSettlingHold.release();
            m_lToSettle.prepend(m_sSettling);
            settleNextRecord();
            return;
        case 1:
            closeVornPrinter(true);
            return;
        default:
            // The record stays until this sending is taken.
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
    // Cancelling keeps everything the user chose: Return may press it.
    const auto goOn = [this](const QString& a_sText) {
        return choose(a_sText, {tr("Annuler"), tr("Envoyer quand même")}, 0) == 1;
    };
    // Sent from another window since this one looked.
    const VornPendingDeclaration::Sent oSent = VornPendingDeclaration::sentSince(m_oWindowHold, m_nSentRead);
    if (oSent.when > 0) {
        if (!goOn(sentFromAnotherWindowOnText(QDateTime::fromSecsSinceEpoch(oSent.when))))
            return false;
        m_nSentRead = oSent.end;
    }
    for (const QString& sBase : VornPendingDeclaration::recordsOf(m_nPendingFolder, m_sFilesIdentity)) {
        if (knowsRecord(sBase))
            continue;
        // A record that a run of the program wrote since this window looked:
        // that run still sends, or it ended not knowing its outcome, or
        // (a claim no run holds) before it declared anything; what cannot be
        // read is for the next start to name.
        VornPendingDeclaration::Finding oFinding =
            VornPendingDeclaration::read(m_nPendingFolder, sBase, VornPendingDeclaration::Take::Hold);
        const Found eFound = oFinding.found;
        QString sText;
        if (eFound == Found::Held || (eFound == Found::Unsure && oFinding.claim))
            sText = beingSentElsewhereText();
        else if ((eFound == Found::Record || eFound == Found::Unsure) && !oFinding.claim)
            sText = sentFromAnotherWindowText();
        else if (eFound == Found::Record)
            VornPendingDeclaration::forget(m_nPendingFolder, sBase, oFinding.hold);
        if (sText.isEmpty())
            continue;
        if (!goOn(sText))
            return false;
        m_lToldRecords.insert(sBase);
    }
    return true;
}

} // namespace kestrane
