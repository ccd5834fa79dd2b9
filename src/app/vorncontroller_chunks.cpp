// One chunk request of an upload, shared by the print and transfer sendings.
//
//   pool thread: sendChunk --uploader--> exchange ended --accepted, more--> queue next
//                                              |        '--accepted, last--> queue done
//                                              '--refused, failed, cut-----> queue error(text)
//
// The outcome is acted on once the exchange has wholly ended, so that one
// chunk request never overlaps the next; what follows runs on the interface
// thread.
#include "vorncontroller.h"

#include "webservice/vornprinterfileuploader.h"

#include <memory>

namespace kestrane {

void VornController::sendChunk(VornChunkedIODevice* a_pDevice, const ChunkSteps& a_oSteps)
{
    enum class Outcome { None, Next, Done, Error };
    Outcome nOutcome = Outcome::None;
    QString sError;
    auto pUploader = std::make_unique<VornPrinterFileUploader>(nullptr);
    connect(pUploader.get(), qOverload<float>(&VornPrinterFileUploader::uploadProgress), this, a_oSteps.progress,
            Qt::DirectConnection);
    connect(pUploader.get(), &VornPrinterFileUploader::nextChunk, [&nOutcome] { nOutcome = Outcome::Next; });
    connect(pUploader.get(), &VornPrinterFileUploader::uploadDone, [&nOutcome] { nOutcome = Outcome::Done; });
    connect(pUploader.get(), &VornPrinterFileUploader::uploadError, [&nOutcome, &sError](const QString& a_sError) {
        // One report per request, the first cause.
        if (nOutcome != Outcome::Error)
            sError = a_sError;
        nOutcome = Outcome::Error;
    });
    pUploader->upload(a_pDevice, account(), m_oDocument.sContentName, [this] { return cancelled(); });
    pUploader.reset();

    switch (nOutcome) {
    case Outcome::Next:
        QMetaObject::invokeMethod(this, a_oSteps.next, Qt::QueuedConnection);
        break;
    case Outcome::Done:
        QMetaObject::invokeMethod(this, a_oSteps.done, Qt::QueuedConnection);
        break;
    case Outcome::Error:
    case Outcome::None:
        if (sError.isEmpty())
            sError = tr("Une erreur inconnue est survenue pendant le transfert du fichier");
        QMetaObject::invokeMethod(
            this, [fError = a_oSteps.error, sError] { fError(sError); }, Qt::QueuedConnection);
        break;
    }
}

} // namespace kestrane
