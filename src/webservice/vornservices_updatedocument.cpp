#include "vornservices_updatedocument.h"

#include "app/vorncontroller.h"
#include "protection/vornprinterconverter.h"
#include "webservice/kswebserviceutilities.h"

#include <QCoreApplication>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kestrane {

namespace {

const char* const kPasswordParams[] = {
    "content_password_crypted", "content_password_crypted_iv", "content_password_crypted_tag",
    "content_password_salt",    "content_password_iv",         "content_password_tag",
    "content_password_hash",    "content_password_iterations",
};
constexpr int kPasswordParamCount = int(sizeof(kPasswordParams) / sizeof(kPasswordParams[0]));

} // namespace

QString VornServices_UpdateDocument::boolText(bool a_bValue)
{
    return a_bValue ? QStringLiteral("true") : QStringLiteral("false");
}

bool VornServices_UpdateDocument::addContentPassword(VornController& a_oController, KSWebServiceUtilities& a_oRequest)
{
    QStringList lStrings;
    if (!a_oController.cryptPassword(lStrings) || lStrings.size() != kPasswordParamCount)
        return false;
    for (int i = 0; i < kPasswordParamCount; ++i)
        a_oRequest.addPostParam(QLatin1String(kPasswordParams[i]), lStrings.at(i));
    return true;
}

QString VornServices_UpdateDocument::contentPasswordError()
{
    return QCoreApplication::translate("VornServices_UpdateDocument", "Erreur lors du chiffrement de certaines données");
}

int VornServices_UpdateDocument::callService(VornController* a_pController, const QString& a_sErrorMethod,
                                             const sContent* a_pContent)
{
    VornServices_UpdateDocument oCall(a_pController, a_sErrorMethod, a_pContent);
    return oCall.callServiceImpl();
}

VornCallOutcome VornServices_UpdateDocument::declare(VornController* a_pController, const QString& a_sErrorMethod,
                                                     const sContent* a_pContent, QMap<QString, QString>* a_pSent)
{
    VornServices_UpdateDocument oCall(a_pController, a_sErrorMethod, a_pContent);
    oCall.m_fBodyLeft = [a_pController] { a_pController->declarationBodyLeft(); };
    oCall.m_pSent = a_pSent;
    return oCall.callTellingRefusal();
}

VornServices_UpdateDocument::VornServices_UpdateDocument(VornController* a_pController, QString a_sErrorMethod,
                                                         const sContent* a_pContent)
    : VornServices_Base(a_pController, QStringLiteral("/printer/updatedocument")),
      m_sErrorMethod(std::move(a_sErrorMethod)),
      m_pContent(a_pContent)
{
}

QByteArray VornServices_UpdateDocument::getHashesList(const std::map<unsigned int, std::string>& a_mPositions)
{
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    oWriter.StartArray();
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
    return QStringLiteral("[\"%1\", \"%2\"]")
        .arg(static_cast<quint32>(a_oStart.toSecsSinceEpoch()))
        .arg(static_cast<quint32>(a_oEnd.toSecsSinceEpoch()));
}

int VornServices_UpdateDocument::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    VornController& oController = *m_pController;
    a_oRequest.addPostParam(QStringLiteral("securitymode"), QString::number(oController.document().nSecurityMode));

    // A document that keeps the password mode it already has on the service
    // keeps its content-password material there too, unless its content is
    // new: the material stored for the previous version opens only that
    // version's keys.
    if ((oController.document().nSecurityMode == 1 || oController.document().nSecurityMode == 2)
        && (oController.document().nSecurityMode != oController.document().nStoredSecurityMode || m_pContent)) {
        if (!addContentPassword(oController, a_oRequest)) {
            emitError(contentPasswordError());
            return 1;
        }
    }

    a_oRequest.addPostParam(QStringLiteral("contentname"), oController.document().sContentName);
    a_oRequest.addPostParam(QStringLiteral("title"), oController.document().sTitle);
    if (!oController.document().sMailNote.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("mailnote"), oController.document().sMailNote);
    if (m_pContent) {
        a_oRequest.addPostParam(QStringLiteral("index"), QString::fromLatin1(m_pContent->oIndex.toBase64()));
        if (!m_pContent->mPositions.empty())
            a_oRequest.addPostParam(QStringLiteral("files_infos"),
                                    QString::fromUtf8(getHashesList(m_pContent->mPositions)));
    }
    a_oRequest.addPostParam(QStringLiteral("description"), oController.document().sDescription);
    a_oRequest.addPostParam(QStringLiteral("version"),
                            m_pContent ? VornPrinterConverter::nextVersion(oController.document().sVersion)
                                       : oController.document().sVersion);
    a_oRequest.addPostParam(QStringLiteral("tags"), tagsJson(oController.document().lTags));
    a_oRequest.addPostParam(QStringLiteral("downloadable"), boolText(oController.document().bDownloadable));
    a_oRequest.addPostParam(QStringLiteral("printable"), boolText(oController.document().bPrintable));
    a_oRequest.addPostParam(QStringLiteral("trackdata"), boolText(oController.document().bTrackData));
    a_oRequest.addPostParam(QStringLiteral("forbidreading"), boolText(oController.document().bForbidReading));
    a_oRequest.addPostParam(
        QStringLiteral("users"),
        VornEnlistmentContact::toJSON(oController.document().lContacts,
                                      VornEnlistmentContact::getOwner(oController.document().lContacts)));
    if (oController.document().bSaveLocal) {
        a_oRequest.addPostParam(QStringLiteral("savelocal"), QStringLiteral("true"));
        a_oRequest.addPostParam(QStringLiteral("sendmail"), boolText(oController.document().bSendMail));
    }
    const QString sPeriod = periodJson(oController.document().oPeriodStart, oController.document().oPeriodEnd);
    if (!sPeriod.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("period"), sPeriod);
    a_oRequest.addPostParam(QStringLiteral("hmac"), m_pContent ? m_pContent->sHmac : oController.document().sHmac);
    if (m_pSent)
        *m_pSent = a_oRequest.postParams();
    return 0;
}

void VornServices_UpdateDocument::emitError(QString a_sMessage)
{
    reportByName(m_pController, m_sErrorMethod, a_sMessage);
}

int VornServices_UpdateDocument::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
