#include "vornprintjoblaunch.h"

#include "vornjoblock.h"
#include "vornspoolfolder.h"
#include "vornstartup.h"
#include "vornworkfiles.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "protection/vornprintjobinfo.h"
#include "widgets/ksmessagebox.h"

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
    return sText.arg(QDir::toNativeSeparators(a_sFolder), VornSafeFolder::reasonText(a_eFault));
}

QString missingDocumentText(const QString& a_sTitle, const QString& a_sFile)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » ne peut pas être envoyé : son fichier « %2 » n'est plus dans le dossier "
               "d'impression. La tâche d'impression est supprimée ; imprimez de nouveau le document.")
        .arg(a_sTitle, QDir::toNativeSeparators(a_sFile));
}

QString heldJobText(const QString& a_sTitle, qint64 a_nPid)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer « %1 » est déjà pris en charge par le programme ouvert dans le processus %2 : "
               "il n'est pas envoyé une seconde fois. Si sa fenêtre ne s'ouvre pas, arrêtez ce processus : le "
               "document sera repris au prochain lancement.")
        .arg(a_sTitle)
        .arg(a_nPid);
}

QString jobKeptText()
{
    return QCoreApplication::translate("VornPrintJobLaunch",
                                       "Le document à imprimer est conservé : il sera repris au prochain lancement.");
}

namespace {

// One line for each job that a running instance holds, named by its title
// (or its name, without one); empty when there is none.
QString heldJobsText(const VornSpoolFolder& a_oSpool)
{
    QStringList lLines;
    for (const auto& rHeld : VornStartup::heldPrintJobs(a_oSpool)) {
        QString sTitle;
        const int nInfo = a_oSpool.openFile(rHeld.first);
        if (nInfo >= 0) {
            sTitle = VornPrintJobInfo::readTitle(nInfo);
            ::close(nInfo);
        }
        if (sTitle.isEmpty())
            sTitle = QFileInfo(rHeld.first).completeBaseName();
        lLines << heldJobText(sTitle, rHeld.second);
    }
    return lLines.join(QLatin1Char('\n'));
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
    if (sJob.isEmpty()) {
        // Nothing to do here; a job that another instance holds is named, so
        // that a job that never shows is not passed over in silence.
        const QString sHeld = heldJobsText(*pSpool);
        if (!sHeld.isEmpty()) {
            KSMessageBox oNotice(sHeld);
            oNotice.exec();
        }
        return 0;
    }
    // The work folder, where the document will lie in clear, is checked (and
    // narrowed where it is the user's) before the sign-in. One that cannot be
    // used gives the job back as an ending by a signal does: it stays in the
    // spool for a later run.
    QString sWorkFolder;
    if (!VornWorkFiles::makePrivateFolder(VornPrinterConverter::cacheFolder(), &sWorkFolder)) {
        pSpool->removeLock(VornStartup::lockNameOf(sJob));
        KSMessageBox oNotice(sWorkFolder + QLatin1Char('\n') + jobKeptText());
        oNotice.exec();
        return 1;
    }
    VornJobLock::releaseOnTermination(pSpool->workingDescriptor(), QFile::encodeName(VornStartup::lockNameOf(sJob)));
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
