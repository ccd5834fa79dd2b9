#include "vornprintjoblaunch.h"

#include "vornjoblock.h"
#include "vornstartup.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "widgets/ksmessagebox.h"

#include <QApplication>
#include <QDir>

namespace kestrane {
namespace VornPrintJobLaunch {

QString unusableFolderText(const QString& a_sFolder)
{
    return QCoreApplication::translate(
               "VornPrintJobLaunch",
               "Le document à imprimer ne peut pas être pris en charge : le dossier « %1 » est inutilisable.\n"
               "Vérifiez ce dossier ou contactez votre support.")
        .arg(QDir::toNativeSeparators(a_sFolder));
}

int run(const QString& a_sSpoolFolder)
{
    // What a killed conversion left, the plain document among it, goes
    // first, whether or not there is a job to print now.
    VornPrinterConverter::removeOldCaches();
    QString sUnusable;
    const QString sJob = VornStartup::claimPrintJob(a_sSpoolFolder, &sUnusable);
    if (!sUnusable.isEmpty()) {
        KSMessageBox oNotice(unusableFolderText(sUnusable));
        oNotice.exec();
        return 1;
    }
    if (sJob.isEmpty())
        return 0;
    VornJobLock::releaseOnTermination(VornStartup::lockPathOf(a_sSpoolFolder, sJob));
    VornPrinterController oController(a_sSpoolFolder, sJob);
    oController.launch();
    return QApplication::exec();
}

} // namespace VornPrintJobLaunch
} // namespace kestrane
