#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/documentsecurity" asked about a declaration whose outcome is not
// known (its answer lost, its request perhaps dead before the service, or an
// answer that a replay could have given): what the service holds is compared
// with what the declaration sent and with what this run read of the document
// before it declared. The one rule every road follows (a print job, its new
// version, a MANAGE update, a transfer; in the run, or at the next start):
//
//   the service holds what was sent, or a later state over this run's own
//   content key                                   -> Received
//   it holds exactly what this run read before (nothing at all for a first
//   sending: the service knows no such document)  -> NotReceived
//   it answers with anything else of this document -> Other
//   no usable answer (none, not the service's, an answer about another
//   document)                                     -> NoAnswer
//
// Each declaration wraps the content key anew for the sender (randomised
// padding), so the sender's wrapped key that the service gives back names
// the latest declaration it took. The content key of a first sending or of a
// new version is drawn for that declaration and exists nowhere else: held
// under any wrapping (another computer's MANAGE wraps it anew), it proves the
// declaration was taken. A MANAGE update declares the stored content key
// again: another wrapping of it is someone else's declaration, which says
// nothing of this one.
//
// Reports nothing itself: the caller tells the user what the outcome means
// for the step at hand.
class VornServices_DeclarationCheck : public VornServices_Base
{
public:
    // What names the declaration, and what it was made over.
    struct Declared
    {
        QString contentName;
        // The sender's wrapped content key as the declaration carried it.
        QString ownerKey;
        // The content key was drawn for this declaration (a first sending, a
        // new version), not the stored document's (a MANAGE update).
        bool ownContent = true;
        // The sender's wrapped key of the declaration the service held when
        // this run last read the document before declaring; empty when the
        // document was new (the service held nothing of it).
        QString readKey;
    };

    enum class Result
    {
        Received,
        NotReceived,
        // The service answered about this document, and holds neither what
        // was sent nor what was read: whether the declaration was taken
        // before that state cannot be told.
        Other,
        NoAnswer
    };

    static Result callService(VornAccount& a_oAccount, const Declared& a_oDeclared);

    VornServices_DeclarationCheck(VornAccount& a_oAccount, const Declared& a_oDeclared);

    // The status by which the service says it knows no such document.
    static constexpr int kUnknownDocument = 30;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    const Declared& m_oDeclared;
    Result m_eResult = Result::NoAnswer;
};

} // namespace kestrane
