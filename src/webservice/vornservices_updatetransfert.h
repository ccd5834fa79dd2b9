#pragma once

#include "webservice/vornservices_base.h"

#include <QByteArray>

#include <map>
#include <string>

namespace kestrane {

class VornTransferController;
struct s_index;

// "/printer/updatedocument" for a transfer: declares the built container
// with its index (64-bit sizes and offsets for a wide transfer), the hash of
// every file, the archive index and its hashes when the files were packed
// into an archive, the integrity value, the recipients with their wrapped
// keys and the content-password material of the password modes. Errors go to
// the controller's generateTransferError.
class VornServices_UpdateTransfert : public VornServices_Base
{
public:
    // The declaration for VornController::declareOnce, which learns when its
    // body leaves: a refusal is told here, an unknown outcome is the caller's.
    static VornCallOutcome declare(VornTransferController* a_pController);

    explicit VornServices_UpdateTransfert(VornTransferController* a_pController);

    // The serialised index of a node chain and the hash text of each of its
    // file records by position.
    static QByteArray indexData(const s_index* a_pIndex, bool a_bWide, bool a_bCompact,
                                std::map<unsigned int, std::string>& a_mPositions);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornTransferController* m_pTransferController;
};

} // namespace kestrane
