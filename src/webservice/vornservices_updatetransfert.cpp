#include "webservice/vornservices_updatetransfert.h"

#include "core/vornprinterconfiguration.h"
#include "protection/s_index.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransfercontroller.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_updatedocument.h"

namespace kestrane {

VornCallOutcome VornServices_UpdateTransfert::declare(VornTransferController* a_pController)
{
    VornServices_UpdateTransfert oCall(a_pController);
    oCall.m_fBodyLeft = [a_pController] { a_pController->declarationBodyLeft(); };
    return oCall.callTellingRefusal();
}

VornServices_UpdateTransfert::VornServices_UpdateTransfert(VornTransferController* a_pController)
    : VornServices_Base(a_pController, QStringLiteral("/printer/updatedocument")),
      m_pTransferController(a_pController)
{
}

QByteArray VornServices_UpdateTransfert::indexData(const s_index* a_pIndex, bool a_bWide, bool a_bCompact,
                                                   std::map<unsigned int, std::string>& a_mPositions)
{
    CryptoPP::SecByteBlock oData;
    SecByteBlockSink oSink(oData);
    a_pIndex->generateIndexData(oSink, a_bWide, a_mPositions, nullptr, a_bCompact);
    return QByteArray(reinterpret_cast<const char*>(oData.data()), int(oData.size()));
}

int VornServices_UpdateTransfert::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    VornTransferController& c = *m_pTransferController;
    if (!c.m_pTransferIndex || c.m_oIntegrity.empty()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("securitymode"), QString::number(c.document().nSecurityMode));
    // Only the service's own configuration may force the password on every
    // recipient.
    if (c.account().oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, false,
                                  VornPrinterConfiguration::Service))
        a_oRequest.addPostParam(QStringLiteral("forcepassword"), QStringLiteral("true"));
    if ((c.document().nSecurityMode == 1 || c.document().nSecurityMode == 2)
        && !VornServices_UpdateDocument::addContentPassword(c, a_oRequest)) {
        emitError(VornServices_UpdateDocument::contentPasswordError());
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("contentname"), c.document().sContentName);
    if (!c.document().sMailNote.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("mailnote"), c.document().sMailNote);
    a_oRequest.addPostParam(QStringLiteral("title"), c.document().sTitle);
    a_oRequest.addPostParam(QStringLiteral("version"), QStringLiteral("1.0"));
    a_oRequest.addPostParam(
        QStringLiteral("users"),
        VornEnlistmentContact::toJSON(c.document().lContacts, VornEnlistmentContact::getOwner(c.document().lContacts)));
    if (c.document().bSaveLocal) {
        a_oRequest.addPostParam(QStringLiteral("savelocal"), QStringLiteral("true"));
        a_oRequest.addPostParam(QStringLiteral("sendmail"),
                                VornServices_UpdateDocument::boolText(c.document().bSendMail));
    }

    std::map<unsigned int, std::string> mPositions;
    const QByteArray oIndex = indexData(c.m_pTransferIndex, c.m_bWide, false, mPositions);
    if (!mPositions.empty())
        a_oRequest.addPostParam(QStringLiteral("files_infos"),
                                QString::fromUtf8(VornServices_UpdateDocument::getHashesList(mPositions)));
    a_oRequest.addPostParam(QStringLiteral("index"), QString::fromLatin1(oIndex.toBase64()));
    // Only a transfer packed into an archive has an archive index.
    if (c.m_pArchiveIndex) {
        std::map<unsigned int, std::string> mArchivePositions;
        const QByteArray oArchive = indexData(c.m_pArchiveIndex, c.m_bWide, true, mArchivePositions);
        a_oRequest.addPostParam(QStringLiteral("archive_index"), QString::fromLatin1(oArchive.toBase64()));
        if (!mArchivePositions.empty())
            a_oRequest.addPostParam(QStringLiteral("archive_files_infos"),
                                    QString::fromUtf8(VornServices_UpdateDocument::getHashesList(mArchivePositions)));
    }
    const QByteArray oHmac(reinterpret_cast<const char*>(c.m_oIntegrity.data()), int(c.m_oIntegrity.size()));
    a_oRequest.addPostParam(QStringLiteral("hmac"), QString::fromLatin1(oHmac.toBase64()));
    return 0;
}

void VornServices_UpdateTransfert::emitError(QString a_sMessage)
{
    emit m_pTransferController->generateTransferError(a_sMessage);
}

int VornServices_UpdateTransfert::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
