#include "vornprintjoblaunch.h"

#include "vornjoblock.h"
#include "vornspoolfolder.h"
#include "vornstartup.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "widgets/ksmessagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace kestrane {
namespace VornPrintJobLaunch {

QString unusableFolderText(const QString& a_sFolder, VornSafeFolder::Fault a_eFault)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable (%2).\n"
               "Vérifiez ce dossier ou contactez votre support.")
        .arg(QDir::toNativeSeparators(a_sFolder), VornSafeFolder::reasonText(a_eFault));
}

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
    if (sJob.isEmpty())
        return 0;
    VornJobLock::releaseOnTermination(pSpool->workingDescriptor(), QFile::encodeName(VornStartup::lockNameOf(sJob)));
    VornPrinterController oController(pSpool, sJob);
    oController.launch();
    return QApplication::exec();
}

} // namespace VornPrintJobLaunch
} // namespace kestrane
