// Delivery of a built transfer: the container uploaded in requests of one to
// twenty 4,000,000-byte units, or copied to the path the user chose, then the
// declaration.
//
//   uploadFile (pool) --accepted, more to send--> nextChunk (interface thread)
//        ^                                             | adapts the multiplier
//        '---------------- uploadFile (pool) <---------'
//   uploadFile --last request accepted--> transferDone --> declaration (pool)
//   uploadFile --error--> device released, generateTransferError (step stays 9)
//   local copy (pool) --saveTransferLocalDone--> declaration (pool)
//   declaration --answer lost, or not the service's--> the service asked whether it holds it
//        (declareOnce): held: done | not held, or no answer: error, step stays 10
//   what names the declaration is kept in the data folder while its outcome
//   is unknown (vorntransfercontroller_pending.cpp)
#include "transfer/vorntransfercontroller.h"

#include "core/vornpacer.h"
#include "core/vorntasks.h"
#include "protection/s_index.h"
#include "transfer/vorntransferiodevice.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornservices_updatetransfert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <memory>
#include <vector>

namespace kestrane {

void VornTransferController::uploadFile()
{
    if (document().bSaveLocal) {
        VornTasks::run([this] { saveTransferLocal(); });
        return;
    }
    if (!m_pIODevice) {
        // Nothing goes out for a work file that is not there whole.
        auto* pDevice = new VornTransferIODevice(*this, m_sWorkFile);
        if (!pDevice->isValid()) {
            delete pDevice;
            if (!m_bCancel)
                QMetaObject::invokeMethod(
                    this, "uploadErrorSlot", Qt::QueuedConnection,
                    Q_ARG(QString, QCoreApplication::translate("VornIODevice", "Le document chiffré n'a pas pu être lu.\n"
                                                                               "Veuillez réessayer ou contacter votre support.")));
            return;
        }
        pDevice->open(QIODevice::ReadOnly);
        m_pIODevice = pDevice;
    } else {
        m_pIODevice->initializeChunk();
    }
    m_nRequestStart = m_fClock ? m_fClock() : QDateTime::currentSecsSinceEpoch();

    ChunkSteps oSteps;
    oSteps.progress = [this](float a_fShare) { emit transferProgress(a_fShare); };
    oSteps.next = [this] { nextChunk(); };
    oSteps.done = [this] {
        destroyIODevice();
        transferDone();
    };
    oSteps.error = [this](const QString& a_sError) { uploadErrorSlot(a_sError); };
    sendChunk(m_pIODevice, oSteps);
}

void VornTransferController::adaptChunk()
{
    if (!m_pIODevice)
        return;
    const qint64 nNow = m_fClock ? m_fClock() : QDateTime::currentSecsSinceEpoch();
    m_pIODevice->advance(nNow - m_nRequestStart);
}

void VornTransferController::nextChunk()
{
    if (!m_pIODevice || m_bCancel)
        return;
    adaptChunk();
    VornTasks::run([this] { uploadFile(); });
}

void VornTransferController::uploadErrorSlot(const QString& a_sError)
{
    destroyIODevice();
    // Quitting cancels the request in flight: no failure to offer a retry for.
    if (m_bCancel)
        return;
    emit generateTransferError(a_sError);
}

void VornTransferController::destroyIODevice()
{
    if (!m_pIODevice)
        return;
    // The work file stays: after an error a retry sends it again from its
    // first unit; after the last request transferDone removes it.
    m_pIODevice->close();
    delete m_pIODevice;
    m_pIODevice = nullptr;
}

void VornTransferController::transferDone()
{
    removeWorkFile();
    emit transferStep(tr("Envoi d'un e-mail à vos destinataires"));
    if (m_nStep == 9)
        m_nStep = 10;
    VornTasks::run([this] { updateDocumentStep(); });
}

void VornTransferController::saveTransferLocalDoneSlot()
{
    emit transferStep(document().bSendMail ? tr("Envoi d'un e-mail à vos destinataires")
                                  : tr("Mise à jour des informations pour le nouveau contenu"));
    if (m_nStep == 9)
        m_nStep = 10;
    VornTasks::run([this] { updateDocumentStep(); });
}

void VornTransferController::saveTransferLocal()
{
    const QString sWriteError = tr("Erreur lors de l'écriture du fichier VornFiles");
    QFile oTarget(document().sLocalPath);
    if (!oTarget.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit generateTransferError(tr("Impossible d'écrire le fichier ") + document().sLocalPath);
        return;
    }
    QFile oSource(m_sWorkFile);
    if (!oSource.open(QIODevice::ReadOnly)) {
        oTarget.remove();
        emit generateTransferError(sWriteError);
        return;
    }
    std::vector<char> oBlock(kBlockSize);
    VornPacer oPacer;
    qint64 nCopied = 0;
    bool bFailed = false;
    for (;;) {
        const qint64 nRead = oSource.read(oBlock.data(), kBlockSize);
        if (nRead < 0) {
            bFailed = true;
            break;
        }
        if (nRead == 0)
            break;
        if (oTarget.write(oBlock.data(), nRead) != nRead) {
            bFailed = true;
            break;
        }
        nCopied += nRead;
        oPacer.pause(s_nBlockPauseMs.load());
        if (m_bCancel) {
            bFailed = true;
            break;
        }
    }
    std::fill(oBlock.begin(), oBlock.end(), '\0');
    if (!bFailed && (!oTarget.flush() || nCopied != oSource.size()))
        bFailed = true;
    oTarget.close();
    if (bFailed) {
        // An incomplete copy is no copy.
        oTarget.remove();
        if (!m_bCancel)
            emit generateTransferError(sWriteError);
        return;
    }
    emit saveTransferLocalDone();
}

void VornTransferController::updateDocumentStep()
{
    QMutexLocker oRun(&m_oRunMutex);
    if (m_nStep == 10) {
        // Kept before the declaration leaves: a run stopped before its
        // outcome is known leaves it for a later transfer of the same files.
        if (!declarationUncertain() && !keepPendingDeclaration())
            return;
        const auto report = [this](const QString& a_sText) { emit generateTransferError(a_sText); };
        const auto declare = [this, &report](const VornDocumentDraft& a_oDocument) {
            VornDeclarationBody oBody = declarationBody(a_oDocument, nullptr);
            oBody.bContentPassword = a_oDocument.nSecurityMode == 1 || a_oDocument.nSecurityMode == 2;
            const QByteArray oHmac(reinterpret_cast<const char*>(m_oIntegrity.data()), int(m_oIntegrity.size()));
            oBody.sHmac = QString::fromLatin1(oHmac.toBase64());
            VornServices_UpdateTransfert::Indexes oIndexes;
            oIndexes.pIndex = m_pTransferIndex;
            oIndexes.pArchiveIndex = m_pArchiveIndex;
            oIndexes.bWide = m_bWide;
            return VornServices_UpdateTransfert::declare(account(), std::move(oBody), oIndexes, report,
                                                         [this] { declarationBodyLeft(); });
        };
        switch (declareOnce(declare, report, mayHaveReceivedText())) {
        case DeclarationOutcome::Declared:
            sendingTaken();
            break;
        case DeclarationOutcome::Refused:
            declarationRefused();
            return;
        case DeclarationOutcome::Unknown:
            return;
        }
        m_nStep = 11;
    }
    if (m_nStep == 11)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_bDone)
                    return;
                m_bDone = true;
                wipeContentKeys();
                emit vornTransferDone();
            },
            Qt::QueuedConnection);
}

} // namespace kestrane
