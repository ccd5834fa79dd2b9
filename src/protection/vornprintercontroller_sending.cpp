// The sending drive of a print job: conversion and encryption, then one
// resumable finalisation whose step survives a failure, so that the sending
// screen's "Réessayer" resumes where the sending stopped.
//
//   generateVornFile (once per sending)
//     -> startConversion --vornConversionError--> [retry dialog] --Réessayer--> startConversion
//     -> vornConversionDone -> [local copy path asked] -> finalizeVornGeneration (pool)
//
//   finalizeVornGeneration, from the stored step:
//     0 size check ----- too big --> vornFileTooBig (stays 0)
//     1 progress reset
//       content keys from the converter; modes 1, 2: password protection,
//       made once per sending (failure: retry dialog)
//     2 recipients' keys wrapped ---- failure --> vornConversionError (fatal)
//     3 upload or local copy started; the step is 4 before the first byte goes
//     4 upload: sendVornFile (pool) --nextChunk--> sendVornFile ... --uploadDone--> 5
//              --uploadError--> step 3 again (a retry uploads from the first chunk)
//       local copy: saveLocal (pool) --saveLocalDone--> 5 | --saveLocalError--> retry dialog, stays 4
//                   (until a copy is saved, a close gives the job back)
//     5 declaration (pool): a new version of a stored document reads it again
//       first (declareOnce); the content name kept beside the job's lock, with
//       what the document was read as, right before the declaration leaves
//         ---- changed meanwhile --> nothing declared; the steps show what the
//              service holds (documentChangedElsewhereSlot), and the next
//              sending starts again from step 0
//         ---- that read fails --> vornFinalizationError, stays 5
//         ---- refused --> vornFinalizationError, stays 5
//         ---- taken, answer lost, or not the service's --> the service asked what it holds
//                 this declaration --> 6 | what was read before: refused | another
//                 state, or no answer: outcome unknown, vornFinalizationError,
//                 stays 5 (a retry asks again first)
//     6 declared: sent flag, vornFinalizationDone
//
// Only one declaration is ever made for a sending: the step moves to 6 as
// soon as the service has accepted it, and a retry of an earlier step cannot
// reach step 5 without the content having been uploaded again. A declaration
// whose answer was lost is never made again on a guess (declareOnce).
#include "vornprintercontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornpendingdeclaration.h"
#include "core/vornspoolfolder.h"
#include "core/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "protection/vorniodevice.h"
#include "protection/vornprinterconverter.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornservices_documentoptions.h"
#include "webservice/vornservices_updatedocument.h"
#include "widgets/ksoutsidetext.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <memory>

namespace kestrane {

// --- Finalisation ----------------------------------------------------------------

void VornPrinterController::retryFinalization()
{
    VornTasks::run([this] { finalizeVornGeneration(); });
}

qint64 VornPrinterController::containerSize() const
{
    qint64 nTotal = QFileInfo(m_pConverter->workFolder() + QLatin1String("content.pdf")).size();
    nTotal += static_cast<qint64>(m_pConverter->header().size());
    for (const sWrappedData* pBlob : m_pConverter->optionBlobs())
        nTotal += static_cast<qint64>(pBlob->data.size());
    return nTotal;
}

void VornPrinterController::finalizeVornGeneration()
{
    if (!m_bConverted) {
        // The conversion failed: a retry starts it again, on the interface thread.
        QMetaObject::invokeMethod(this, [this] { startConversion(); }, Qt::QueuedConnection);
        return;
    }
    using Config = VornPrinterConfiguration;
    bool bStop = false;
    if (m_nFinalizationStep == 0) {
        const qint64 nMaximum = account().oConfiguration.valueL(Config::KEY_MAX_UPLOAD_SIZE, -1, Config::Service);
        if (containerSize() > nMaximum) {
            emit vornFileTooBig(account().oConfiguration.valueB(Config::KEY_IS_FREE_ACCOUNT, true, Config::Service),
                                nMaximum);
            bStop = true;
        } else {
            m_nFinalizationStep = 1;
        }
    }
    if (m_nFinalizationStep == 1) {
        emit vornConversionProgress(0.0f);
        m_nFinalizationStep = 2;
    }

    document().oAesKey = m_pConverter->contentKey();
    document().oHmacKey = m_pConverter->hmacKey();
    if (bStop)
        return;
    // The password wrapping is made once per sending: the recipients' keys,
    // wrapped once, and the declared material must stay one set.
    if ((document().nSecurityMode == 1 || document().nSecurityMode == 2) && !m_bContentProtected) {
        if (!protectContentByPassword(document().oAesKey, document().oHmacKey)) {
            emit vornFinalizationError(tr("Erreur lors de la protection du document par mot de passe."));
            return;
        }
        m_bContentProtected = true;
    }

    if (m_nFinalizationStep == 2) {
        emit vornConversionProgress(0.03f);
        if (cryptEnlistmentUserKeys() != 0) {
            emit vornConversionError(tr("Erreur de chiffrement par la clé d'un destinataire."));
            return;
        }
        emit vornConversionStep(tr("Envoi du document chiffré sur la plateforme VornFiles"));
        m_nFinalizationStep = 3;
    }
    if (m_nFinalizationStep == 3 || (m_nFinalizationStep == 4 && !document().bSaveLocal)) {
        emit vornConversionProgress(0.1f);
        // The completion of the first chunk finds the step already moved on.
        m_nFinalizationStep = 4;
        if (!document().bSaveLocal) {
            sendVornFile();
            return;
        }
    }
    if (m_nFinalizationStep == 4) {
        saveLocal();
        return;
    }
    if (m_nFinalizationStep == 5)
        updateDocumentStep();
}

void VornPrinterController::updateDocumentStep()
{
    if (m_nFinalizationStep == 5) {
        emit vornConversionProgress(1.0f);
        const auto report = [this](const QString& a_sText) { emit vornFinalizationError(a_sText); };
        const auto declare = [this, &report](const VornDocumentDraft& a_oDocument) {
            // A job given back while its declaration is in flight (a SIGTERM)
            // would otherwise be sent again by the next start: that start
            // finds this first and asks the service. Written once the
            // document was read again: what it was read as is what the
            // declaration is made over.
            VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
            if (!VornPendingDeclaration::write(m_pSpool->workingFolder(eFault), m_sJobName, a_oDocument.sContentName,
                                               ownerWrappedKey(), account().sLogin, nullptr,
                                               a_oDocument.sStoredOwnerKey)) {
                report(tr("Erreur lors de l'écriture dans le dossier d'impression : le document n'a pas été envoyé."));
                return VornCallOutcome::refused(QString());
            }
            VornServices_UpdateDocument::sContent oContent;
            const CryptoPP::SecByteBlock oIndex = m_pConverter->getIndexData(false, oContent.mPositions);
            oContent.oIndex =
                QByteArray(reinterpret_cast<const char*>(oIndex.data()), static_cast<int>(oIndex.size()));
            oContent.sHmac = m_pConverter->integrity();
            return VornServices_UpdateDocument::declare(account(), declarationBody(a_oDocument, &oContent), &oContent,
                                                        report, [this] { declarationBodyLeft(); });
        };
        if (declareOnce(declare, report, mayHaveReceivedText()) != DeclarationOutcome::Declared)
            return;
        m_nFinalizationStep = 6;
    }
    if (m_nFinalizationStep == 6) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bSent = true;
                // Sent: a job given back from here on (SIGTERM) would be sent
                // a second time by the next start.
                removeJobFiles();
                wipeContentKeys();
                if (m_pConverter)
                    m_pConverter->wipeKeys();
                emit vornFinalizationDone();
            },
            Qt::QueuedConnection);
    }
}

void VornPrinterController::documentChangedElsewhereSlot(const QByteArray& a_oAnswer, const QStringList& a_lChanges)
{
    rapidjson::Document oAnswer;
    KSJsonAnswer::parse(QString::fromUtf8(a_oAnswer), oAnswer);
    // What the user changed in this window over the document as it was read
    // (the profile's recipients in place of the document's among them),
    // which the steps no longer hold once they show what the service holds:
    // named, unless the service holds it already.
    using Side = VornDocumentState::DraftSide;
    const QStringList lOwn = VornDocumentState::fromDraft(document(), Side::Given)
                                 .changesNotIn(VornDocumentState::fromDraft(document(), Side::InHand),
                                               VornDocumentState::fromAnswer(oAnswer));
    const QString sProfile = m_pProfile ? m_pProfile->m_sName : QString();
    // Nothing was declared: what would have named the declaration goes, and
    // the next sending starts again from the conversion, with what the steps
    // then hold. The job stays.
    VornSafeFolder::Fault eFault = VornSafeFolder::Fault::None;
    VornPendingDeclaration::remove(m_pSpool->workingFolder(eFault), m_sJobName);
    destroyIODevice();
    if (m_pConverter)
        m_pConverter->deleteLater();
    m_pConverter = nullptr;
    m_bConverted = false;
    m_bSendingStarted = false;
    m_nFinalizationStep = 0;
    if (m_pWindow)
        m_pWindow->showVersion();
    emit disconnectVisible(true);
    // The stored document as the service holds it now, and only that: the
    // profile is not applied again (its recipients would take the place of
    // the document's), and the profile box shows none. The print options,
    // the title and the mail note stay as the user chose them. The
    // recipients step follows (documentOptionsRetrieved); an answer that
    // cannot be kept is told with the change, a new read offered.
    forgetProfile();
    m_fChangeUntold = [a_lChanges, lOwn, sProfile](const QString& a_sError) {
        return changedElsewhereNotKeptText(a_lChanges, lOwn, sProfile, a_sError);
    };
    m_bRereadAfterChange = true;
    resetToNewDocument();
    VornController::resetConfiguration();
    m_bRecipientKeysWanted = true;
    if (keepDocumentOptions(oAnswer, true) != 0)
        return;
    m_fChangeUntold = nullptr;
    tell(changedElsewhereText(a_lChanges, lOwn, sProfile));
}

void VornPrinterController::rereadAfterChange()
{
    m_bPreparationFailed = false;
    m_bRereadAfterChange = true;
    resetToNewDocument();
    VornController::resetConfiguration();
    m_bRecipientKeysWanted = true;
    VornTasks::run([this] { retrieveDocumentOptions(true); });
}

QString VornPrinterController::changeNotice(const QStringList& a_lChanges, const QStringList& a_lOwn,
                                           const QString& a_sProfile, const QString& a_sThen)
{
    QString sThen = a_sThen;
    if (!a_sProfile.isEmpty())
        sThen = tr("Le profil « %1 » n'est plus appliqué à cet envoi.").arg(KSOutsideText::isolated(a_sProfile))
                + QStringLiteral("\n\n") + sThen;
    if (!a_lOwn.isEmpty())
        sThen = VornDocumentState::changesNotice(tr("Vos propres modifications n'ont pas été envoyées et les étapes "
                                                    "ne les montrent plus (refaites-les si vous le souhaitez) :"),
                                                 a_lOwn, sThen);
    return VornDocumentState::changesNotice(
        tr("Le document a été modifié depuis que vous l'avez choisi, dans une autre fenêtre ou sur un autre "
           "ordinateur :"),
        a_lChanges, sThen);
}

QString VornPrinterController::changedElsewhereText(const QStringList& a_lChanges, const QStringList& a_lOwn,
                                                    const QString& a_sProfile)
{
    return changeNotice(a_lChanges, a_lOwn, a_sProfile,
                        tr("Votre document n'a pas été envoyé. Les étapes montrent maintenant le document tel que le "
                           "serveur VornFiles le détient : vérifiez ses destinataires et ses options, puis "
                           "envoyez-le."));
}

QString VornPrinterController::changedElsewhereNotKeptText(const QStringList& a_lChanges, const QStringList& a_lOwn,
                                                           const QString& a_sProfile, const QString& a_sError)
{
    return changeNotice(a_lChanges, a_lOwn, a_sProfile,
                        tr("Votre document n'a pas été envoyé, et le document tel que le serveur VornFiles le détient "
                           "maintenant n'a pas pu être préparé :\n%1")
                            .arg(a_sError));
}

QString VornPrinterController::mayHaveReceivedText()
{
    return tr("Le serveur VornFiles a peut-être reçu votre document : sa réponse n'est pas parvenue et il n'a pas pu "
              "être interrogé. « Réessayer » lui demande d'abord s'il l'a reçu, sans l'envoyer une seconde fois. Si "
              "vous quittez, la tâche d'impression est conservée et le serveur sera interrogé au prochain lancement.");
}

void VornPrinterController::declareOnPool()
{
    VornTasks::run([this] { updateDocumentStep(); });
}

// --- Upload ----------------------------------------------------------------------

bool VornPrinterController::prepareIODevice(QString& a_sError)
{
    if (m_pIODevice) {
        m_pIODevice->initializeChunk();
        return true;
    }
    // The device serves the finished container file, written once per upload
    // into the converter's private work folder.
    const QString sContainer = m_pConverter->workFolder() + QLatin1String("upload.vorn");
    if (!m_pConverter->generateVorn(sContainer)) {
        a_sError = tr("Erreur lors de l'écriture du fichier VornFiles");
        return false;
    }
    m_pIODevice = new VornIODevice(sContainer);
    if (!m_pIODevice->prepare(account().oUserKey)) {
        a_sError = m_pIODevice->errorString();
        destroyIODevice();
        return false;
    }
    m_pIODevice->open(QIODevice::ReadOnly);
    return true;
}

void VornPrinterController::sendVornFile()
{
    QString sPrepareError;
    if (!prepareIODevice(sPrepareError)) {
        QMetaObject::invokeMethod(this, "uploadErrorSlot", Qt::QueuedConnection, Q_ARG(QString, sPrepareError));
        return;
    }

    ChunkSteps oSteps;
    // Told on the interface thread, like the conversion's progress before it.
    oSteps.progress = [this](float a_fShare) {
        QMetaObject::invokeMethod(
            this, [this, a_fShare] { emit vornConversionProgress(a_fShare); }, Qt::QueuedConnection);
    };
    oSteps.next = [this] { nextChunk(); };
    oSteps.done = [this] {
        destroyIODevice();
        uploadDone();
    };
    oSteps.error = [this](const QString& a_sError) {
        destroyIODevice();
        uploadErrorSlot(a_sError);
    };
    sendChunk(m_pIODevice, oSteps);
}

void VornPrinterController::nextChunk()
{
    if (!m_pIODevice)
        return;
    m_pIODevice->m_nChunkIndex += m_pIODevice->m_nChunkMultiplier;
    VornTasks::run([this] { sendVornFile(); });
}

void VornPrinterController::uploadDone()
{
    emit vornConversionStep(tr("Envoi d'un e-mail à vos destinataires"));
    ++m_nFinalizationStep;
    declareOnPool();
}

void VornPrinterController::uploadErrorSlot(const QString& a_sError)
{
    // Quitting cancels the chunk in flight: that is no failure to offer a retry for.
    if (m_bCancel)
        return;
    // Nothing is declared that was not wholly uploaded: a retry sends the
    // container again from its first chunk.
    m_nFinalizationStep = 3;
    emit vornFinalizationError(a_sError);
}

void VornPrinterController::destroyIODevice()
{
    if (!m_pIODevice)
        return;
    m_pIODevice->close();
    delete m_pIODevice;
    m_pIODevice = nullptr;
    if (m_pConverter)
        QFile::remove(m_pConverter->workFolder() + QLatin1String("upload.vorn"));
}

// --- Local copy --------------------------------------------------------------------

void VornPrinterController::saveLocal()
{
    // On the finalisation's own pool task, which the close path waits for:
    // the controller outlives the copy. A failed copy leaves no file.
    if (m_pConverter->generateVorn(document().sLocalPath))
        emit saveLocalDone();
    else
        emit saveLocalError(tr("Impossible d'écrire le fichier ") + document().sLocalPath);
}

void VornPrinterController::saveLocalDoneSlot()
{
    // The copy is saved: once declared, the job has done what it was for.
    m_bKeepJob = false;
    emit vornConversionStep(document().bSendMail ? tr("Envoi d'un e-mail à vos destinataires")
                                        : tr("Mise à jour des informations pour le nouveau contenu"));
    ++m_nFinalizationStep;
    declareOnPool();
}

} // namespace kestrane
