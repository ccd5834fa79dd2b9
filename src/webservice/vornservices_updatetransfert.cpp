/*
 * Builds the POST parameters of a transfer declaration on "/printer/updatedocument", reusing the
 * document declaration's helpers for booleans, content-password parameters and hash lists. declare
 * makes a one-shot call, sets the body-left callback and runs it through the base protocol, which
 * calls setPostParams. There the main index and, when present, the archive index are each
 * serialised with their own map of file hashes and sent Base64-encoded.
 */
#include "webservice/vornservices_updatetransfert.h"

#include "core/vornaccount.h"
#include "core/vornprinterconfiguration.h"
#include "protection/s_index.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_updatedocument.h"

namespace kestrane {

VornCallOutcome VornServices_UpdateTransfert::declare(VornAccount& a_oAccount, VornDeclarationBody a_oBody,
                                                      const Indexes& a_oIndexes, const Report& a_fReport,
                                                      std::function<void()> a_fBodyLeft)
{
    VornServices_UpdateTransfert oCall(a_oAccount, std::move(a_oBody), a_oIndexes, a_fReport);
    oCall.m_fBodyLeft = std::move(a_fBodyLeft);
    return oCall.callTellingRefusal();
}

VornServices_UpdateTransfert::VornServices_UpdateTransfert(VornAccount& a_oAccount, VornDeclarationBody a_oBody,
                                                           const Indexes& a_oIndexes, Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/updatedocument")), m_oBody(std::move(a_oBody)),
      m_oIndexes(a_oIndexes), m_fReport(std::move(a_fReport))
{
}

QByteArray VornServices_UpdateTransfert::indexData(const s_index* a_pIndex, bool a_bWide, bool a_bCompact,
                                                   std::map<unsigned int, std::string>& a_mPositions)
{
    // The sink writes into oData, which is then copied into a QByteArray. The int cast bounds the
    // size to what QByteArray holds.
    CryptoPP::SecByteBlock oData;
    SecByteBlockSink oSink(oData);
    a_pIndex->generateIndexData(oSink, a_bWide, a_mPositions, nullptr, a_bCompact);
    return QByteArray(reinterpret_cast<const char*>(oData.data()), int(oData.size()));
}

int VornServices_UpdateTransfert::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    const VornDeclarationBody& b = m_oBody;
    // Both are checked before any parameter is added, so a missing index or integrity value sends
    // nothing and reports missing data.
    if (!m_oIndexes.pIndex || b.sHmac.isEmpty()) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("securitymode"), QString::number(b.nSecurityMode));
    // Only the service's own configuration may force the password on every
    // recipient.
    if (m_rAccount.oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, false,
                                         VornPrinterConfiguration::Service))
        a_oRequest.addPostParam(QStringLiteral("forcepassword"), QStringLiteral("true"));
    // Uses the same eight parameters and the same error text as the document declaration.
    if (b.bContentPassword && !VornServices_UpdateDocument::addContentPassword(b, a_oRequest)) {
        emitError(VornServices_UpdateDocument::contentPasswordError());
        return 1;
    }
    a_oRequest.addPostParam(QStringLiteral("contentname"), b.sContentName);
    if (!b.sMailNote.isEmpty())
        a_oRequest.addPostParam(QStringLiteral("mailnote"), b.sMailNote);
    a_oRequest.addPostParam(QStringLiteral("title"), b.sTitle);
    // Fixed for every transfer, whereas the document declaration sends the body's own version.
    a_oRequest.addPostParam(QStringLiteral("version"), QStringLiteral("1.0"));
    a_oRequest.addPostParam(QStringLiteral("users"),
                            VornEnlistmentContact::toJSON(b.lContacts, VornEnlistmentContact::getOwner(b.lContacts)));
    if (b.bSaveLocal) {
        a_oRequest.addPostParam(QStringLiteral("savelocal"), QStringLiteral("true"));
        a_oRequest.addPostParam(QStringLiteral("sendmail"), VornServices_UpdateDocument::boolText(b.bSendMail));
    }

    std::map<unsigned int, std::string> mPositions;
    // The main index is serialised in full (a_bCompact false), while the archive index below is
    // compact. Each index gets a fresh map, so the hashes of one never mix with the other.
    const QByteArray oIndex = indexData(m_oIndexes.pIndex, m_oIndexes.bWide, false, mPositions);
    if (!mPositions.empty())
        a_oRequest.addPostParam(QStringLiteral("files_infos"),
                                QString::fromUtf8(VornServices_UpdateDocument::getHashesList(mPositions)));
    a_oRequest.addPostParam(QStringLiteral("index"), QString::fromLatin1(oIndex.toBase64()));
    // Without an archive index, neither archive_index nor archive_files_infos is sent.
    if (m_oIndexes.pArchiveIndex) {
        std::map<unsigned int, std::string> mArchivePositions;
        const QByteArray oArchive = indexData(m_oIndexes.pArchiveIndex, m_oIndexes.bWide, true, mArchivePositions);
        a_oRequest.addPostParam(QStringLiteral("archive_index"), QString::fromLatin1(oArchive.toBase64()));
        if (!mArchivePositions.empty())
            a_oRequest.addPostParam(QStringLiteral("archive_files_infos"),
                                    QString::fromUtf8(VornServices_UpdateDocument::getHashesList(mArchivePositions)));
    }
    a_oRequest.addPostParam(QStringLiteral("hmac"), b.sHmac);
    return 0;
}

void VornServices_UpdateTransfert::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

// The answer is not read; success is whatever the base protocol decided.
int VornServices_UpdateTransfert::treatResponse(rapidjson::Document&)
{
    return 0;
}

} // namespace kestrane
