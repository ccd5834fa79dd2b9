#pragma once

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
// Errors go to the controller method (or signal) whose name the caller gives.
class VornServices_UpdateDocument : public VornServices_Base
{
public:
    // What the declaration says of freshly encrypted content: the serialised
    // index, the positions of its file records with their hash texts, and the
    // integrity value (Base64).
    struct sContent
    {
        QByteArray oIndex;
        std::map<unsigned int, std::string> mPositions;
        QString sHmac;
    };

    // 0 on success, 1 after the report. With a_pContent the version declared
    // is the next one; without, the stored document's version and integrity
    // value are declared unchanged.
    static int callService(VornController* a_pController, const QString& a_sErrorMethod, const sContent* a_pContent);
    // The same declaration for VornController::declareOnce, which learns when
    // its body leaves: a refusal is told here, an unknown outcome is the
    // caller's. With a_pSent, the parameters the declaration carried, once
    // made.
    static VornCallOutcome declare(VornController* a_pController, const QString& a_sErrorMethod,
                                   const sContent* a_pContent, QMap<QString, QString>* a_pSent = nullptr);

    VornServices_UpdateDocument(VornController* a_pController, QString a_sErrorMethod, const sContent* a_pContent);

    // The "files_infos" text: [{"offset":N,"hash":"..."},...] in position order.
    static QByteArray getHashesList(const std::map<unsigned int, std::string>& a_mPositions);
    // The "tags" text: a JSON array of strings, no blanks.
    static QString tagsJson(const QStringList& a_lTags);
    // The "period" text, or empty when one of the dates is not valid.
    static QString periodJson(const QDateTime& a_oStart, const QDateTime& a_oEnd);

    // Parameters both declarations (print and transfer) share.
    // "true" or "false".
    static QString boolText(bool a_bValue);
    // The eight "content_password_*" parameters made from the controller's
    // content password; false, with nothing added, when it could not be
    // encrypted (the caller reports contentPasswordError()).
    static bool addContentPassword(VornController& a_oController, KSWebServiceUtilities& a_oRequest);
    static QString contentPasswordError();

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QString m_sErrorMethod;
    const sContent* m_pContent;
    QMap<QString, QString>* m_pSent = nullptr;
};

} // namespace kestrane
