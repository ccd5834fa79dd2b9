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
//           --a declaration of them whose run ended (or whose lock is refused)--> each such record
//            settled as at a start (above) --> ENVOYER again
//           --> the run's claim
#include "transfer/vorntransfercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornpendingdeclaration.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "recipients/vorntransferenlistment.h"
#include "webservice/vornservices_declarationcheck.h"
#include "widgets/ksfocusreturn.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QDateTime>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

#include <functional>


namespace kestrane {

namespace {

// A question before sending whose "Annuler" (its yes) hands the recipients
// screen back to the user while the question still stands: the focus is
// back on ENVOYER before the window can take the keyboard back, which a
// window manager may give it the moment the question hides.
class SendingQuestion : public KSMessageBoxYN
{
public:
    SendingQuestion(const QString& a_sText, QWidget* a_pParent, std::function<void()> a_fCancelled)
        : KSMessageBoxYN(a_sText, VornTransferController::tr("Annuler"),
                         VornTransferController::tr("Envoyer quand même"), a_pParent)
        , m_fCancelled(std::move(a_fCancelled))
    {
        setAnswerOnlyByButtons();
        KSFocusReturn::returnAfterAnswer(this);
    }

    void done(int a_nResult) override
    {
        if (a_nResult == QDialog::Accepted && m_fCancelled)
            m_fCancelled();
        KSMessageBoxYN::done(a_nResult);
    }

private:
    const std::function<void()> m_fCancelled;
};

} // namespace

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
        leaveWindowFile();
        m_nSentRead = 0;
    }
    ensureRunBase();
    if (m_oWindowHold.holds() || m_nPendingFolder < 0)
        return;
    VornPendingDeclaration::holdWindow(m_nPendingFolder, m_sFilesIdentity, m_sRecordBase, m_oWindowHold);
    // The folder is held for the file's sake (the build opens its own again):
    // an ending by a signal removes the file through it.
    if (m_oWindowHold.holds() && m_nWindowFolder < 0) {
        m_nWindowFolder = ::fcntl(m_nPendingFolder, F_DUPFD_CLOEXEC, 0);
        if (m_nWindowFolder >= 0) {
            m_sWindowFile = VornWorkFiles::pathThrough(m_nWindowFolder) + QLatin1Char('/') + m_sRecordBase
                            + QLatin1String(".open");
            VornWorkFiles::add(m_sWindowFile);
        }
    }
}

void VornTransferController::leaveWindowFile()
{
    if (!m_sWindowFile.isEmpty())
        VornWorkFiles::forget(m_sWindowFile);
    m_sWindowFile.clear();
    VornPendingDeclaration::leaveWindow(m_nWindowFolder >= 0 ? m_nWindowFolder : m_nPendingFolder, m_sRecordBase,
                                        m_oWindowHold);
    if (m_nWindowFolder >= 0)
        ::close(m_nWindowFolder);
    m_nWindowFolder = -1;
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
    // Settled at ENVOYER: the sending goes on, as the user left it.
    if (m_bSendAfterSettling) {
        m_bSendAfterSettling = false;
        validateEnlistment(document().lContacts, document().sMailNote);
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
    // Cancelling keeps everything the user chose: Return may press it. The
    // keyboard goes back once the answer has put the window's focus where
    // it goes (ENVOYER again, or the wait of the sending): a reader hears
    // only where it lands.
    const auto goOn = [this](const QString& a_sText) {
        SendingQuestion oQuestion(a_sText, m_pWindow, [this] {
            if (m_pEnlistmentScreen)
                m_pEnlistmentScreen->takeBackSubmission();
        });
        return oQuestion.exec() == QDialog::Rejected;
    };
    // Sent from another window since this one looked.
    const VornPendingDeclaration::Sent oSent = VornPendingDeclaration::sentSince(m_oWindowHold, m_nSentRead);
    if (oSent.when > 0) {
        if (!goOn(sentFromAnotherWindowOnText(QDateTime::fromSecsSinceEpoch(oSent.when))))
            return false;
        m_nSentRead = oSent.end;
    }
    QStringList lToSettle;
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
        // A declaration whose run ended before its outcome was known (or
        // whose lock is refused): the service is asked, as a new run asks.
        if ((eFound == Found::Record || eFound == Found::Unsure) && !oFinding.claim) {
            lToSettle << sBase;
            continue;
        }
        QString sText;
        if (eFound == Found::Held || (eFound == Found::Unsure && oFinding.claim))
            sText = beingSentElsewhereText();
        else if (eFound == Found::Record)
            VornPendingDeclaration::forget(m_nPendingFolder, sBase, oFinding.hold);
        if (sText.isEmpty())
            continue;
        if (!goOn(sText))
            return false;
        m_lToldRecords.insert(sBase);
    }
    if (lToSettle.isEmpty())
        return true;
    // The road of a start, from the first of them; ENVOYER goes on at its end.
    m_lToSettle = lToSettle;
    m_bSendAfterSettling = true;
    settleNextRecord();
    return false;
}

} // namespace kestrane
