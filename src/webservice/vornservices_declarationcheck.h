#pragma once

#include "webservice/vornservices_base.h"

namespace kestrane {

// "/printer/documentsecurity" asked after a declaration whose answer was lost:
// does the service hold that very declaration? Each declaration wraps the
// content key anew for the sender (randomised padding), so the sender's
// wrapped key that the service gives back names the latest declaration it
// took; another declaration of the same document wraps the same content
// key. Reports nothing itself: the caller tells the user what the outcome
// means for the step at hand.
class VornServices_DeclarationCheck : public VornServices_Base
{
public:
    enum class Result
    {
        // The service's latest declaration of the content is the one made.
        Declared,
        // The service does not know the content, or holds another declaration
        // of it.
        NotDeclared,
        // No usable answer (none, or one that speaks of another document):
        // the outcome stays unknown.
        Unknown
    };

    // a_sOwnerKey: the sender's wrapped content key as the declaration carried it.
    static Result callService(VornAccount& a_oAccount, const QString& a_sContentName,
                              const QString& a_sOwnerKey);

    VornServices_DeclarationCheck(VornAccount& a_oAccount, QString a_sContentName, QString a_sOwnerKey);

    // The status by which the service says it knows no such document.
    static constexpr int kUnknownDocument = 30;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sContentName;
    QString m_sOwnerKey;
    Result m_eResult = Result::Unknown;
};

} // namespace kestrane
