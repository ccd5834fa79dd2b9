#include "vornprintjoblaunch.h"

#include "core/vornjoblock.h"
#include "core/vornspoolfolder.h"
#include "core/vornstartup.h"
#include "core/vornworkfiles.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "protection/vornprintjobinfo.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/vornstoragenotices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <unistd.h>

namespace kestrane {
namespace VornPrintJobLaunch {

QString unusableFolderText(const QString& a_sFolder, VornSafeFolder::Fault a_eFault)
{
    using Fault = VornSafeFolder::Fault;
    // A link or another user's entry in a spool root where every user makes
    // folders (sticky, as /tmp is) can be removed only by its owner or an
    // administrator: the user has nothing to check.
    const bool bForAdministrator =
        a_eFault == Fault::Link || a_eFault == Fault::OtherOwner || a_eFault == Fault::NotFolder;
    const QString sText =
        bForAdministrator
            ? QCoreApplication::translate(
                  "VornPrintJobLaunch",
                  "Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).\n"
                  "Un administrateur doit le supprimer : demandez-le à votre support.")
            : QCoreApplication::translate(
                  "VornPrintJobLaunch",
                  "Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).\n"
                  "Vérifiez ce dossier ou contactez votre support.");
    return sText.arg(KSOutsideText::isolatedPath(a_sFolder), VornStorageNotices::reasonText(a_eFault));
}

QString missingDocumentText(const QString& a_sTitle, const QString& a_sFile)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier "
               "d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.")
        .arg(KSOutsideText::isolated(a_sTitle), KSOutsideText::isolatedPath(a_sFile));
}

QString heldJobText(const QString& a_sTitle, qint64 a_nPid)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : "
               "il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le "
               "document sera repris au prochain lancement.")
        .arg(KSOutsideText::isolated(a_sTitle), QString::number(a_nPid));
}

QString heldElsewhereText(const QString& a_sTitle, const QString& a_sHost, qint64 a_nPid, const QString& a_sLock)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » est pris en charge par le programme ouvert sur l'ordinateur « %2 » "
               "(processus %3), dont la fin ne peut pas être vérifiée depuis cet ordinateur : il n'est pas envoyé une "
               "seconde fois. Si ce programme ne l'envoie plus (il a été arrêté, ou l'ordinateur « %2 » a été éteint), "
               "supprimez son verrou « %4 » : le document sera repris au prochain lancement.")
        .arg(KSOutsideText::isolated(a_sTitle), KSOutsideText::isolated(a_sHost), QString::number(a_nPid),
             KSOutsideText::isolatedPath(a_sLock));
}

QString unreadableLockText(const QString& a_sTitle, const QString& a_sLock, VornJobLock::Unreadable a_eLock,
                           const QString& a_sAccount)
{
    using Unreadable = VornJobLock::Unreadable;
    const QString sTitle = KSOutsideText::isolated(a_sTitle);
    const QString sLock = KSOutsideText::isolatedPath(a_sLock);
    switch (a_eLock) {
    case Unreadable::None:
        break;
    case Unreadable::Empty:
        return QCoreApplication::translate(
                   "VornPrintJobLaunch",
                   "Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » est vide. Une version "
                   "précédente du programme laissait un tel verrou à un document déjà envoyé dont les fichiers "
                   "n'avaient pas pu être supprimés ; un arrêt brutal de l'ordinateur au moment où le document était "
                   "pris en charge en laisse aussi. Si ce document n'a pas été envoyé, supprimez ce verrou : il sera "
                   "envoyé au prochain lancement. S'il l'a été, supprimez ses fichiers du dossier d'impression.")
            .arg(sTitle, sLock);
    case Unreadable::Damaged:
        return QCoreApplication::translate(
                   "VornPrintJobLaunch",
                   "Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » ne peut pas être lu (il est "
                   "tronqué, illisible ou n'a pas été écrit par ce programme) ; le programme ne peut donc pas savoir "
                   "si le document est en cours d'envoi ou déjà envoyé. Si aucune fenêtre du programme ne l'envoie et "
                   "qu'il n'a pas été envoyé, supprimez ce verrou : il sera envoyé au prochain lancement.")
            .arg(sTitle, sLock);
    case Unreadable::NotAFile:
        return QCoreApplication::translate(
                   "VornPrintJobLaunch",
                   "Le document à imprimer « %1 » n'est pas envoyé : à la place de son verrou, « %2 » n'est pas un "
                   "fichier ordinaire (c'est un dossier, un lien ou un fichier spécial). Supprimez-le : le document "
                   "sera envoyé au prochain lancement.")
            .arg(sTitle, sLock);
    case Unreadable::NotTheUsers:
        return QCoreApplication::translate(
                   "VornPrintJobLaunch",
                   "Le document à imprimer « %1 » n'est pas envoyé : son verrou « %2 » appartient à un autre compte "
                   "(%3) ; le programme ne peut donc pas savoir si le document est en cours d'envoi ou déjà envoyé. "
                   "Si aucune fenêtre du programme ne l'envoie et qu'il n'a pas été envoyé, supprimez ce verrou : il "
                   "sera envoyé au prochain lancement.")
            .arg(sTitle, sLock, KSOutsideText::isolated(a_sAccount));
    }
    return QString();
}

QString unreadableDeclarationText(const QString& a_sTitle, const QString& a_sFile,
                                  VornPendingDeclaration::Found a_eFound, qint64 a_nOwner)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » n'est pas envoyé : le fichier « %2 », qui indique que son envoi a été "
               "interrompu pendant que le serveur VornFiles le recevait, ne peut pas être lu (%3) ; le programme ne "
               "peut donc pas savoir si le document a déjà été envoyé. S'il ne l'a pas été, supprimez ce fichier : le "
               "document sera envoyé au prochain lancement. S'il l'a été, supprimez les fichiers de sa tâche du "
               "dossier d'impression.")
        .arg(KSOutsideText::isolated(a_sTitle), KSOutsideText::isolatedPath(a_sFile),
             VornStorageNotices::unreadableRecordReason(a_eFound, a_nOwner));
}

QString otherAccountsFileText(const QString& a_sFile, const QString& a_sAccount)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le fichier d'impression « %1 » n'est pas envoyé : il appartient à un autre compte (%2), qui a pu le "
               "déposer dans votre dossier d'impression. Si vous n'avez pas imprimé ce document, supprimez ce fichier "
               "et ceux de la même tâche, ou demandez-le à votre support.")
        .arg(KSOutsideText::isolatedPath(a_sFile), KSOutsideText::isolated(a_sAccount));
}

QString moreUnclaimableJobsText(int a_nCount, const QString& a_sFolder)
{
    return QCoreApplication::translate("VornPrintJobLaunch",
                                       "Les tâches d'impression non envoyées sont plus nombreuses (%1 en tout) : "
                                       "voyez le dossier d'impression « %2 ».")
        .arg(a_nCount)
        .arg(KSOutsideText::isolatedPath(a_sFolder));
}

QString jobKeptText()
{
    return QCoreApplication::translate("VornPrintJobLaunch",
                                       "Le document à imprimer est conservé : il sera repris au prochain lancement.");
}

namespace {

// The jobs that are not claimed that a start names one by one.
constexpr int kShownJobs = 4;

// The title of the job of that ".info" entry, or its name without one.
QString titleOf(const VornSpoolFolder& a_oSpool, const QString& a_sInfo)
{
    QString sTitle;
    const int nInfo = a_oSpool.openFile(a_sInfo);
    if (nInfo >= 0) {
        sTitle = VornPrintJobInfo::readTitle(nInfo);
        ::close(nInfo);
    }
    return sTitle.isEmpty() ? QFileInfo(a_sInfo).completeBaseName() : sTitle;
}

// One line for each job that a running instance holds, named by its title
// (or its name, without one); empty when there is none.
QString heldJobsText(const VornSpoolFolder& a_oSpool)
{
    QStringList lLines;
    for (const auto& rHeld : VornStartup::heldPrintJobs(a_oSpool))
        lLines << heldJobText(titleOf(a_oSpool, rHeld.first), rHeld.second);
    for (const VornStartup::JobHeldElsewhere& rHeld : VornStartup::printJobsHeldElsewhere(a_oSpool))
        lLines << heldElsewhereText(titleOf(a_oSpool, rHeld.info), rHeld.holder.host(), rHeld.holder.pid(),
                                    QDir(a_oSpool.path()).filePath(rHeld.lock));
    return lLines.join(QLatin1Char('\n'));
}

// One paragraph for each job that no start claims until someone acts on it,
// the first few of them (another account may have slipped in any number);
// empty when there is none. Another account's job is named by its file
// alone: nothing of it is read.
QString unclaimableJobsText(const VornSpoolFolder& a_oSpool)
{
    const QList<VornStartup::UnclaimableJob> lJobs = VornStartup::unclaimablePrintJobs(a_oSpool);
    QStringList lParagraphs;
    for (const VornStartup::UnclaimableJob& rJob : lJobs.mid(0, kShownJobs)) {
        const QString sFile = QDir(a_oSpool.path()).filePath(rJob.file);
        const QString sOwner = rJob.owner >= 0 ? VornSafeFolder::accountName(uid_t(rJob.owner)) : QString();
        if (rJob.lock != VornJobLock::Unreadable::None)
            lParagraphs << unreadableLockText(titleOf(a_oSpool, rJob.info), sFile, rJob.lock, sOwner);
        else if (rJob.declaration != VornPendingDeclaration::Found::None)
            lParagraphs << unreadableDeclarationText(titleOf(a_oSpool, rJob.info), sFile, rJob.declaration,
                                                     rJob.owner);
        else
            lParagraphs << otherAccountsFileText(sFile, sOwner);
    }
    if (lJobs.size() > kShownJobs)
        lParagraphs << moreUnclaimableJobsText(lJobs.size(), a_oSpool.path());
    return lParagraphs.join(QLatin1String("\n\n"));
}

} // namespace

int run(const QString& a_sSpoolFolder)
{
    // What a killed conversion left, the plain document among it, goes
    // first, whether or not there is a job to print now.
    VornPrinterConverter::removeOldCaches();
    // Opened once: the claim, the controller and the converter reach the
    // job's files through this descriptor only.
    auto pSpool = std::make_shared<VornSpoolFolder>(a_sSpoolFolder);
    QString sUnusable;
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    const QString sJob = VornStartup::claimPrintJob(*pSpool, &sUnusable, &eFault);
    if (!sUnusable.isEmpty()) {
        KSMessageBox oNotice(unusableFolderText(sUnusable, eFault));
        oNotice.exec();
        return 1;
    }
    // From the claim on, an ending by a signal gives the job back.
    if (!sJob.isEmpty())
        VornJobLock::releaseOnTermination(pSpool->workingDescriptor(),
                                          QFile::encodeName(VornStartup::lockNameOf(sJob)));
    // A job that is never claimed until the user acts is named at every
    // start, whether or not another job was claimed.
    const QString sUnclaimable = unclaimableJobsText(*pSpool);
    if (sJob.isEmpty()) {
        // Nothing to do here; a job that another instance holds is named, so
        // that a job that never shows is not passed over in silence.
        QStringList lNotice{sUnclaimable, heldJobsText(*pSpool)};
        lNotice.removeAll(QString());
        if (!lNotice.isEmpty()) {
            KSMessageBox oNotice(lNotice.join(QLatin1String("\n\n")));
            oNotice.exec();
        }
        return sUnclaimable.isEmpty() ? 0 : 1;
    }
    if (!sUnclaimable.isEmpty()) {
        KSMessageBox oNotice(sUnclaimable);
        oNotice.exec();
    }
    // The work folder, where the document will lie in clear, is checked (and
    // narrowed where it is the user's) before the sign-in. One that cannot be
    // used gives the job back as an ending by a signal does: it stays in the
    // spool for a later run.
    VornSafeFolder::Finding oWorkFolder;
    if (!VornWorkFiles::makePrivateFolder(VornPrinterConverter::cacheFolder(), &oWorkFolder)) {
        pSpool->removeLock(VornStartup::lockNameOf(sJob));
        KSMessageBox oNotice(VornStorageNotices::workFolderText(oWorkFolder) + QLatin1Char('\n') + jobKeptText());
        oNotice.exec();
        return 1;
    }
    VornPrinterController oController(pSpool, sJob);
    // A job with its description and no PostScript (a job that an earlier
    // version gave back once converted, or one the print back end left
    // half-written) has nothing to send: the user is told before the
    // sign-in, and the job goes.
    if (oController.jobDocumentMissing()) {
        const QString sTitle = oController.m_sJobTitle.isEmpty() ? sJob : oController.m_sJobTitle;
        KSMessageBox oNotice(missingDocumentText(sTitle, oController.spoolFile()));
        oNotice.exec();
        oController.closeVornPrinter(true);
        return 1;
    }
    oController.launch();
    return QApplication::exec();
}

} // namespace VornPrintJobLaunch
} // namespace kestrane
