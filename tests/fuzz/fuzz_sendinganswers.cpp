// The answers of a sending: the reservation of a document or a transfer, a
// chunk's upload and the declaration of a document or a transfer. The first
// byte chooses the answer; the rest is its text, read as after the transport
// (a chunk's refusal through the signature check of the seeds' key).
#include "app/vorncontroller.h"
#include "transfer/vorntransfercontroller.h"
#include "webservice/vornprinterfileuploader.h"
#include "webservice/vornservices_reservedocumentid.h"
#include "webservice/vornservices_updatedocument.h"
#include "webservice/vornservices_updatetransfert.h"

#include "servicekey.h"

#include <cstddef>
#include <cstdint>
#include <functional>

using namespace kestrane;

namespace {

class FuzzController : public VornController
{
public:
    void saveProfile() override {}
};

// The signature is fuzzed on its own; here the answer goes past it.
// a_rOwner is what the call acts for (an account, or a controller).
template <class Call, class Owner, class... Args>
void readPastTheSignature(Owner& a_rOwner, const QString& a_sAnswer, Args... a_oArgs)
{
    struct Unchecked : Call
    {
        Unchecked(Owner& a_rFor, Args... a_oMore) : Call(a_rFor, a_oMore...) { this->m_bCheck = false; }
    };
    Unchecked(a_rOwner, a_oArgs...).readAnswer(a_sAnswer);
}

template <class Controller>
Controller* quiet(Controller* a_pController)
{
    // No screen or dialog follows an answer here.
    QObject::disconnect(a_pController, nullptr, a_pController, nullptr);
    return a_pController;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize < 1)
        return 0;
    static FuzzController* s_pController = quiet(new FuzzController);
    static VornTransferController* s_pTransfer = quiet(new VornTransferController(QStringList()));
    const QString sAnswer =
        QString::fromUtf8(reinterpret_cast<const char*>(a_pData + 1), static_cast<int>(a_nSize - 1));
    switch (a_pData[0] % 5) {
    case 0:
    case 1: {
        // A printed document's reservation ("type" 0) or a transfer's (1).
        QString sName;
        VornAccount& rAccount = a_pData[0] % 5 == 0 ? s_pController->account() : s_pTransfer->account();
        readPastTheSignature<VornServices_ReserveDocumentID>(rAccount, sAnswer,
                                                             QString::number(a_pData[0] % 5), std::ref(sName),
                                                             VornServices_Base::Report());
        break;
    }
    case 2: {
        QString sError;
        VornPrinterFileUploader::chunkAccepted(sAnswer, fuzzServiceKey(), sError);
        break;
    }
    case 3: {
        const VornServices_UpdateDocument::sContent oContent;
        readPastTheSignature<VornServices_UpdateDocument>(s_pController->account(), sAnswer, VornDeclarationBody(),
                                                          &oContent, VornServices_Base::Report());
        break;
    }
    default:
        readPastTheSignature<VornServices_UpdateTransfert>(s_pTransfer->account(), sAnswer, VornDeclarationBody(),
                                                           VornServices_UpdateTransfert::Indexes(),
                                                           VornServices_Base::Report());
        break;
    }
    return 0;
}
