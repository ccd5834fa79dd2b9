// The start of the sending: the job's conversion and encryption by the
// converter, whose steps, progress and errors reach the sending screen through
// the controller's signals. What follows the conversion is the finalisation
// of vornprintercontroller_sending.cpp.
//
//   sending screen shown --generateVornFile (once per sending)--> converting
//   converting --vornConversionError--> converter released, retry dialog
//        --Réessayer (finalizeVornGeneration)--> converting again
//   converting --vornConversionDone--> [local copy path asked] --> finalisation
#include "vornprintercontroller.h"

#include "app/vornprintjoblaunch.h"
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "protection/vornprinterconverter.h"
#include "widgets/ksmessageboxyn.h"

#include <QFileDialog>
#include <QtConcurrent>

namespace kestrane {

void VornPrinterController::generateVornFile()
{
    emit disconnectVisible(false);
    // The sending screen asks at each of its shows; one sending converts once.
    if (m_bSendingStarted)
        return;
    m_bSendingStarted = true;
    startConversion();
}

void VornPrinterController::startConversion()
{
    m_bConverted = false;
    m_bKeepJob = false;
    m_pConverter = new VornPrinterConverter(*this, m_nImageResolution, m_nCoverType, m_sCoverPath);
    connect(m_pConverter, &VornPrinterConverter::vornConversionStep, this, &VornPrinterController::vornConversionStep);
    connect(m_pConverter, &VornPrinterConverter::vornConversionProgress, this,
            &VornPrinterController::vornConversionProgress);
    connect(m_pConverter, &VornPrinterConverter::vornConversionError, this,
            &VornPrinterController::vornConversionErrorSlot);
    connect(m_pConverter, &VornPrinterConverter::vornConversionDone, this,
            &VornPrinterController::vornConversionDoneSlot);
    VornTasks::run(m_pConverter, &VornPrinterConverter::convert);
}

void VornPrinterController::vornConversionErrorSlot(QString a_sError)
{
    // Nothing of the job is at fault: it stays for a later run, whatever the
    // user answers.
    if (m_pConverter && m_pConverter->workFolderUnusable()) {
        m_bKeepJob = true;
        a_sError += QLatin1Char('\n') + VornPrintJobLaunch::jobKeptText();
    }
    if (m_pConverter)
        m_pConverter->deleteLater();
    m_pConverter = nullptr;
    // Offered for a retry like every other failure of the sending: the retry
    // converts again.
    emit vornFinalizationError(a_sError);
}

void VornPrinterController::vornConversionDoneSlot()
{
    m_bConverted = true;
    m_nFinalizationStep = 0;
    m_bContentProtected = false;
    if (document().bSaveLocal && !askLocalCopyPath())
        return;
    retryFinalization();
}

bool VornPrinterController::askLocalCopyPath()
{
    const QString sProposal = localCopyFolder() + QLatin1Char('/') + generateOutputFilename() + QLatin1String(".vorn");
    for (;;) {
        document().sLocalPath = localCopyPath(sProposal);
        if (!document().sLocalPath.isEmpty())
            return true;
        KSMessageBoxYN oQuestion(tr("Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer."),
                                 tr("Indiquer le chemin du fichier"), tr("Quitter l'application"), m_pWindow);
        oQuestion.setAnswerOnlyByButtons();
        if (oQuestion.exec() != QDialog::Accepted) {
            closeVornPrinter(true);
            return false;
        }
    }
}

QString VornPrinterController::localCopyPath(const QString& a_sProposal)
{
    return QFileDialog::getSaveFileName(m_pWindow, tr("Sauvegarde d'un fichier VornFiles"), a_sProposal,
                                        tr("Fichier VornFiles (*.vorn)"));
}

} // namespace kestrane
