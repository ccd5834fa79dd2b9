/*
 * Builds the POST parameters of a document declaration to "/printer/updatedocument" from a
 * VornDeclarationBody and, for new content, its index and file hashes. The static helpers turn
 * lists, dates and booleans into parameter texts, and the transfer declaration uses them too.
 * callService and declare each build a one-shot call object and run it through the base protocol,
 * which calls setPostParams and then treatResponse. declare also sets the body-left callback and
 * an optional copy of the sent parameters before the call runs.
 */
#include "vornservices_updatedocument.h"

#include "webservice/kswebserviceutilities.h"

#include <QCoreApplication>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kestrane {

namespace {

// Order matters: addContentPassword pairs the i-th string from the body's fContentPassword with
// the i-th name here.
const char* const kPasswordParams[] = {
    "content_password_crypted", "content_password_crypted_iv", "content_password_crypted_tag",
    "content_password_salt",    "content_password_iv",         "content_password_tag",
    "content_password_hash",    "content_password_iterations",
};
// Derived from the array, so it stays 8 as long as the array holds eight names.
constexpr int kPasswordParamCount = int(sizeof(kPasswordParams) / sizeof(kPasswordParams[0]));

} // namespace

QString VornServices_UpdateDocument::boolText(bool a_bValue)
{
    return a_bValue ? QStringLiteral("true") : QStringLiteral("false");
}

bool VornServices_UpdateDocument::addContentPassword(const VornDeclarationBody& a_oBody,
                                                     KSWebServiceUtilities& a_oRequest)
{
    QStringList lStrings;
    // Refuses when the body has no generator, when the generator fails, or when it gives a count
    // other than kPasswordParamCount. For example, seven strings add nothing and return false.
    if (!a_oBody.fContentPassword || !a_oBody.fContentPassword(lStrings) || lStrings.size() != kPasswordParamCount)
        return false;
    for (int i = 0; i < kPasswordParamCount; ++i)
        a_oRequest.addPostParam(QLatin1String(kPasswordParams[i]), lStrings.at(i));
    return true;
}

QString VornServices_UpdateDocument::contentPasswordError()
{
    return QCoreApplication::translate("VornServices_UpdateDocument", "Erreur lors du chiffrement de certaines données");
}

int VornServices_UpdateDocument::callService(VornAccount& a_oAccount, VornDeclarationBody a_oBody,
                                             const sContent* a_pContent, const Report& a_fReport)
{
    VornServices_UpdateDocument oCall(a_oAccount, std::move(a_oBody), a_pContent, a_fReport);
    return oCall.callServiceImpl();
}

VornCallOutcome VornServices_UpdateDocument::declare(VornAccount& a_oAccount, VornDeclarationBody a_oBody,
                                                     const sContent* a_pContent, const Report& a_fReport,
                                                     std::function<void()> a_fBodyLeft,
                                                     QMap<QString, QString>* a_pSent)
{
    VornServices_UpdateDocument oCall(a_oAccount, std::move(a_oBody), a_pContent, a_fReport);
    // Both are set on the object before the call runs, so setPostParams and the base protocol see
    // them. callService leaves both unset.
    oCall.m_fBodyLeft = std::move(a_fBodyLeft);
    oCall.m_pSent = a_pSent;
    return oCall.callTellingRefusal();
}

VornServices_UpdateDocument::VornServices_UpdateDocument(VornAccount& a_oAccount, VornDeclarationBody a_oBody,
                                                         const sContent* a_pContent, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/updatedocument")), m_oBody(std::move(a_oBody)),
      m_pContent(a_pContent), m_fReport(std::move(a_fReport))
{
}

QByteArray VornServices_UpdateDocument::getHashesList(const std::map<unsigned int, std::string>& a_mPositions)
{
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    oWriter.StartArray();
    // std::map iterates by ascending key, so offsets come out sorted. For example, {12:"ab",
    // 3:"cd"} gives [{"offset":3,"hash":"cd"},{"offset":12,"hash":"ab"}].
    for (const auto& oEntry : a_mPositions) {
        oWriter.StartObject();
        oWriter.Key("offset");
        oWriter.Uint(oEntry.first);
        oWriter.Key("hash");
        oWriter.String(oEntry.second.data(), static_cast<rapidjson::SizeType>(oEntry.second.size()));
        oWriter.EndObject();
    }
    oWriter.EndArray();
    return QByteArray(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize()));
}

QString VornServices_UpdateDocument::tagsJson(const QStringList& a_lTags)
{
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    oWriter.StartArray();
    // The writer escapes quotes and control characters in each tag; an empty list gives "[]".
    for (const QString& sTag : a_lTags) {
        const QByteArray oTag = sTag.toUtf8();
        oWriter.String(oTag.constData(), static_cast<rapidjson::SizeType>(oTag.size()));
    }
    oWriter.EndArray();
    return QString::fromUtf8(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize()));
}

QString VornServices_UpdateDocument::periodJson(const QDateTime& a_oStart, const QDateTime& a_oEnd)
{
    if (!a_oStart.isValid() || !a_oEnd.isValid())
        return QString();
    // Each date becomes its seconds since the epoch, cast to 32 bits and quoted. For example, 1000
    // and 2000 give ["1000", "2000"].
    return QStringLiteral("[\"%1\", \"%2\"]")
        .arg(static_cast<quint32>(a_oStart.toSecsSinceEpoch()))
        .arg(static_cast<quint32>(a_oEnd.toSecsSinceEpoch()));
}

int VornServices_UpdateDocument::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    const VornDeclarationBody& b = m_oBody;
    a_oRequest.addPostParam(QStringLiteral("securitymode"), QString::number(b.nSecurityMode));
    // Checked right after securitymode, so a failure stops before the rest of the body is added
    // and reports the encryption error.
    if (b.bContentPassword && !addContentPassword(b, a_oRequest)) {
        emitError(contentPasswordError());
        return 1;
    }

    a_oRequest.addPostParam(QStringLiteral("contentname"), b.sContentName);
    a_oRequest.addPostParam(QStringLiteral("title"), b.sTitle);
    if (!b.sMailNote.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("mailnote"), b.sMailNote);
    // Without content, neither index nor files_infos is sent. files_infos is also left out when
    // there are no positions.
    if (m_pContent) {
        a_oRequest.addPostParam(QStringLiteral("index"), QString::fromLatin1(m_pContent->oIndex.toBase64()));
        if (!m_pContent->mPositions.empty())
            a_oRequest.addPostParam(QStringLiteral("files_infos"),
                                    QString::fromUtf8(getHashesList(m_pContent->mPositions)));
    }
    a_oRequest.addPostParam(QStringLiteral("description"), b.sDescription);
    a_oRequest.addPostParam(QStringLiteral("version"), b.sVersion);
    a_oRequest.addPostParam(QStringLiteral("tags"), tagsJson(b.lTags));
    a_oRequest.addPostParam(QStringLiteral("downloadable"), boolText(b.bDownloadable));
    a_oRequest.addPostParam(QStringLiteral("printable"), boolText(b.bPrintable));
    a_oRequest.addPostParam(QStringLiteral("trackdata"), boolText(b.bTrackData));
    a_oRequest.addPostParam(QStringLiteral("forbidreading"), boolText(b.bForbidReading));
    a_oRequest.addPostParam(QStringLiteral("users"),
                            VornEnlistmentContact::toJSON(b.lContacts, VornEnlistmentContact::getOwner(b.lContacts)));
    // sendmail is sent only together with savelocal.
    if (b.bSaveLocal) {
        a_oRequest.addPostParam(QStringLiteral("savelocal"), QStringLiteral("true"));
        a_oRequest.addPostParam(QStringLiteral("sendmail"), boolText(b.bSendMail));
    }
    const QString sPeriod = periodJson(b.oPeriodStart, b.oPeriodEnd);
    if (!sPeriod.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("period"), sPeriod);
    a_oRequest.addPostParam(QStringLiteral("hmac"), b.sHmac);
    // Copied last so the caller sees every parameter this call added.
    if (m_pSent)
        *m_pSent = a_oRequest.postParams();
    return 0;
}

void VornServices_UpdateDocument::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_UpdateDocument::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
