#pragma once

#include "webservice/vorndeclarationbody.h"
#include "webservice/vornservices_base.h"

#include <QByteArray>

#include <map>
#include <string>

namespace kestrane {

struct s_index;

// "/printer/updatedocument" for a transfer: declares the built container
// with its index (64-bit sizes and offsets for a wide transfer), the hash of
// every file, the archive index and its hashes when the files were packed
// into an archive, the integrity value, the recipients with their wrapped
// keys and the content-password material of the password modes (the body's
// title, mail note, recipients, saving, protection and integrity value; its
// version is "1.0"). Errors go to the caller's report.
class VornServices_UpdateTransfert : public VornServices_Base
{
public:
    // The built container's indexes (the records are the caller's).
    struct Indexes
    {
        const s_index* pIndex = nullptr;
        // Only a transfer packed into an archive has one.
        const s_index* pArchiveIndex = nullptr;
        bool bWide = false;
    };

    // The declaration for the controller's declareOnce, which learns when its
    // body leaves (a_fBodyLeft): a refusal is told here, an unknown outcome is
    // the caller's.
    static VornCallOutcome declare(VornAccount& a_oAccount, VornDeclarationBody a_oBody, const Indexes& a_oIndexes,
                                   const Report& a_fReport, std::function<void()> a_fBodyLeft);

    VornServices_UpdateTransfert(VornAccount& a_oAccount, VornDeclarationBody a_oBody, const Indexes& a_oIndexes,
                                 Report a_fReport);

    // The serialised index of a node chain and the hash text of each of its
    // file records by position.
    static QByteArray indexData(const s_index* a_pIndex, bool a_bWide, bool a_bCompact,
                                std::map<unsigned int, std::string>& a_mPositions);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornDeclarationBody m_oBody;
    Indexes m_oIndexes;
    Report m_fReport;
};

} // namespace kestrane
