#pragma once

#include "webservice/vorndeclarationbody.h"
#include "webservice/vornservices_base.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <map>
#include <string>

namespace kestrane {

// "/printer/updatedocument": declares a document to the service once its
// content is uploaded (or kept as a local copy): title, rights, period,
// keywords, mail note, the recipients with their wrapped content keys, the
// content-password material when the protection mode needs it, and, for
// freshly encrypted content, its index and integrity value. Used by the
// print mode after its upload and by the MANAGE mode (no new content).
// Errors go to the caller's report.
class VornServices_UpdateDocument : public VornServices_Base
{
public:
    // What the declaration says of freshly encrypted content: the serialised
    // index, the positions of its file records with their hash texts, and the
    // integrity value (Base64), which the body then declares.
    struct sContent
    {
        QByteArray oIndex;
        std::map<unsigned int, std::string> mPositions;
        QString sHmac;
    };

    // 0 on success, 1 after the report. a_pContent, when there is new
    // content, gives its index.
    static int callService(VornAccount& a_oAccount, VornDeclarationBody a_oBody, const sContent* a_pContent,
                           const Report& a_fReport);
    // The same declaration for the controller's declareOnce, which learns when
    // its body leaves (a_fBodyLeft): a refusal is told here, an unknown
    // outcome is the caller's. With a_pSent, the parameters the declaration
    // carried, once made.
    static VornCallOutcome declare(VornAccount& a_oAccount, VornDeclarationBody a_oBody, const sContent* a_pContent,
                                   const Report& a_fReport, std::function<void()> a_fBodyLeft,
                                   QMap<QString, QString>* a_pSent = nullptr);

    VornServices_UpdateDocument(VornAccount& a_oAccount, VornDeclarationBody a_oBody, const sContent* a_pContent,
                                Report a_fReport);

    // The "files_infos" text: [{"offset":N,"hash":"..."},...] in position order.
    static QByteArray getHashesList(const std::map<unsigned int, std::string>& a_mPositions);
    // The "tags" text: a JSON array of strings, no blanks.
    static QString tagsJson(const QStringList& a_lTags);
    // The "period" text, or empty when one of the dates is not valid.
    static QString periodJson(const QDateTime& a_oStart, const QDateTime& a_oEnd);

    // Parameters both declarations (print and transfer) share.
    // "true" or "false".
    static QString boolText(bool a_bValue);
    // The eight "content_password_*" parameters that the body makes; false,
    // with nothing added, when they could not be made (the caller reports
    // contentPasswordError()).
    static bool addContentPassword(const VornDeclarationBody& a_oBody, KSWebServiceUtilities& a_oRequest);
    static QString contentPasswordError();

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    VornDeclarationBody m_oBody;
    const sContent* m_pContent;
    Report m_fReport;
    QMap<QString, QString>* m_pSent = nullptr;
};

} // namespace kestrane
