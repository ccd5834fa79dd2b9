#include "vornservices_documentoptions.h"

#include "app/vorncontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

#include <QCoreApplication>
#include <QDateTime>

#include <vector>

namespace kestrane {

namespace {

const char* const kPasswordMembers[] = {"content_password_crypted", "content_password_crypted_iv",
                                        "content_password_crypted_tag", "content_password_salt",
                                        "content_password_iv", "content_password_tag"};

void readBool(const rapidjson::Value& a_oAnswer, const char* a_sName, bool& a_rbField)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    if (pValue && pValue->IsBool())
        a_rbField = pValue->GetBool();
}

void readText(const rapidjson::Value& a_oAnswer, const char* a_sName, QString& a_rsField)
{
    if (KSJsonAnswer::hasString(a_oAnswer, a_sName))
        a_rsField = KSJsonAnswer::string(a_oAnswer, a_sName);
}

CryptoPP::SecByteBlock fromBase64(const QString& a_sText)
{
    const QByteArray oBytes = QByteArray::fromBase64(a_sText.toLatin1());
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()),
                                  static_cast<size_t>(oBytes.size()));
}

// A period bound: a text of decimal digits, or an integer taken by its low 32 bits.
QDateTime periodBound(const rapidjson::Value& a_oValue)
{
    quint32 nSeconds = 0;
    if (a_oValue.IsString()) {
        bool bOk = false;
        nSeconds = KSJsonAnswer::text(a_oValue).toUInt(&bOk, 10);
        if (!bOk)
            return QDateTime();
    } else if (a_oValue.IsInt64()) {
        nSeconds = static_cast<quint32>(a_oValue.GetInt64() & 0xFFFFFFFF);
    } else if (a_oValue.IsUint64()) {
        nSeconds = static_cast<quint32>(a_oValue.GetUint64() & 0xFFFFFFFF);
    } else {
        return QDateTime();
    }
    return QDateTime::fromSecsSinceEpoch(nSeconds, Qt::UTC);
}

// The recipients of a stored document, at every level: each one an object
// with its name and id, its children (if any) a list. Reading past a
// malformed one would drop that recipient from the next update. Walked with a
// list of its own, not the stack, since the service decides how deep it goes
// (a list too deep to keep is refused afterwards, with its own message).
bool usersWellFormed(const rapidjson::Value& a_oUsers)
{
    std::vector<const rapidjson::Value*> lLists{&a_oUsers};
    while (!lLists.empty()) {
        const rapidjson::Value* pUsers = lLists.back();
        lLists.pop_back();
        if (!pUsers->IsArray())
            return false;
        for (const rapidjson::Value& oUser : pUsers->GetArray()) {
            if (!oUser.IsObject() || !KSJsonAnswer::hasString(oUser, "username") || !KSJsonAnswer::hasInt(oUser, "id"))
                return false;
            const rapidjson::Value* pChildren = KSJsonAnswer::member(oUser, "children");
            if (pChildren && !pChildren->IsNull())
                lLists.push_back(pChildren);
        }
    }
    return true;
}

} // namespace

int VornServices_DocumentOptions::callService(VornController* a_pController, bool a_bRetrieveKey)
{
    VornServices_DocumentOptions oCall(a_pController, QStringLiteral("/printer/documentsecurity"), a_bRetrieveKey);
    return oCall.callServiceImpl();
}

VornCallOutcome VornServices_DocumentOptions::fetch(VornController* a_pController, rapidjson::Document& a_oAnswer,
                                                    QString& a_rsError)
{
    VornServices_DocumentOptions oCall(a_pController, QStringLiteral("/printer/documentsecurity"), true);
    oCall.m_pAnswer = &a_oAnswer;
    const VornCallOutcome oOutcome = oCall.callTellingRefusal();
    a_rsError = oCall.m_sError;
    return oOutcome;
}

int VornServices_DocumentOptions::keep(VornController* a_pController, const rapidjson::Value& a_oAnswer)
{
    VornServices_DocumentOptions oCall(a_pController, QStringLiteral("/printer/documentsecurity"), true);
    return oCall.keepAnswer(a_oAnswer);
}

VornServices_DocumentOptions::VornServices_DocumentOptions(VornController* a_pController, QString a_sPath,
                                                           bool a_bRetrieveKey)
    : VornServices_Base(a_pController, a_sPath),
      m_bRetrieveKey(a_bRetrieveKey)
{
}

int VornServices_DocumentOptions::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("contentname"), m_pController->document().sContentName);
    a_oRequest.addPostParam(QStringLiteral("retrievekey"),
                            m_bRetrieveKey ? QStringLiteral("true") : QStringLiteral("false"));
    return 0;
}

void VornServices_DocumentOptions::emitError(QString a_sMessage)
{
    if (m_pAnswer)
        m_sError = a_sMessage;
    else
        emit m_pController->documentPreparationError(a_sMessage);
}

int VornServices_DocumentOptions::treatResponse(rapidjson::Document& a_oAnswer)
{
    bool bComplete = KSJsonAnswer::hasString(a_oAnswer, "company") && KSJsonAnswer::hasInt(a_oAnswer, "companyid");
    if (m_bRetrieveKey)
        bComplete = bComplete && KSJsonAnswer::hasString(a_oAnswer, "aeskey")
                    && KSJsonAnswer::hasString(a_oAnswer, "hmackey") && KSJsonAnswer::hasString(a_oAnswer, "hmac");
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users");
    if (pUsers && pUsers->IsNull())
        pUsers = nullptr;
    if (!bComplete || (pUsers && !usersWellFormed(*pUsers))) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    if (!m_pAnswer)
        return keepAnswer(a_oAnswer);

    // Only read: refused as keeping it would refuse it.
    if (pUsers) {
        bool bTooDeep = false;
        qDeleteAll(VornEnlistmentContact::fromJSON(*pUsers, m_pController->account().sLogin, bTooDeep));
        if (bTooDeep) {
            emitError(VornEnlistmentContact::tooDeepError());
            return 1;
        }
    }
    m_pAnswer->CopyFrom(a_oAnswer, m_pAnswer->GetAllocator());
    return 0;
}

int VornServices_DocumentOptions::keepAnswer(const rapidjson::Value& a_oAnswer)
{
    VornController& oController = *m_pController;
    const rapidjson::Value* pUsers = KSJsonAnswer::member(a_oAnswer, "users");
    if (pUsers && pUsers->IsNull())
        pUsers = nullptr;

    // A recipient list refused for its depth refuses the whole answer,
    // before anything of it is kept.
    VornEnlistmentContactList lUsers;
    if (pUsers) {
        bool bTooDeep = false;
        lUsers = VornEnlistmentContact::fromJSON(*pUsers, oController.account().sLogin, bTooDeep);
        if (bTooDeep) {
            emitError(VornEnlistmentContact::tooDeepError());
            return 1;
        }
    }

    oController.account().sCompany = KSJsonAnswer::string(a_oAnswer, "company");
    oController.account().nCompanyId = KSJsonAnswer::integer(a_oAnswer, "companyid", 0);
    // A print job's own title wins over the stored one.
    if (oController.document().sTitle.isEmpty())
        readText(a_oAnswer, "title", oController.document().sTitle);
    readText(a_oAnswer, "version", oController.document().sVersion);
    readText(a_oAnswer, "description", oController.document().sDescription);
    if (const rapidjson::Value* pTags = KSJsonAnswer::member(a_oAnswer, "tags")) {
        if (pTags->IsArray()) {
            QStringList lTags;
            for (const rapidjson::Value& oTag : pTags->GetArray()) {
                if (oTag.IsString())
                    lTags.append(KSJsonAnswer::text(oTag));
            }
            oController.document().lTags = lTags;
        }
    }
    readBool(a_oAnswer, "downloadable", oController.document().bDownloadable);
    readBool(a_oAnswer, "trackdata", oController.document().bTrackData);
    readBool(a_oAnswer, "forbidreading", oController.document().bForbidReading);
    readBool(a_oAnswer, "printable", oController.document().bPrintable);
    oController.document().nSecurityMode = KSJsonAnswer::integer(a_oAnswer, "securitymode", 0);
    oController.document().nStoredSecurityMode = oController.document().nSecurityMode;
    if (pUsers) {
        oController.document().lContacts.append(lUsers);
        // Deep copies: the recipients as they were before this sending.
        oController.setPreviousContacts(lUsers);
    }
    readPeriod(a_oAnswer);

    if (m_bRetrieveKey && readKeys(a_oAnswer) != 0)
        return 1;

    oController.document().bStoredPrintable = oController.document().bPrintable;
    oController.document().bStoredDownloadable = oController.document().bDownloadable;
    oController.document().bStoredTrackData = oController.document().bTrackData;
    oController.document().bStoredForbidReading = oController.document().bForbidReading;
    oController.keepGivenPeriodAndKeywords();
    // What the user sees from now on, which a declaration over the document
    // first compares with what the service then holds.
    oController.document().oStoredState = VornDocumentState::fromAnswer(a_oAnswer);
    emit oController.documentOptionsRetrieved();
    return 0;
}

void VornServices_DocumentOptions::readPeriod(const rapidjson::Value& a_oAnswer)
{
    const rapidjson::Value* pPeriod = KSJsonAnswer::member(a_oAnswer, "period");
    if (!pPeriod || !pPeriod->IsArray() || pPeriod->Size() != 2)
        return;
    const rapidjson::Value& oStart = (*pPeriod)[0];
    const rapidjson::Value& oEnd = (*pPeriod)[1];
    const bool bTexts = oStart.IsString() && oEnd.IsString();
    const bool bNumbers = oStart.IsInt64() || oStart.IsUint64();
    if (!bTexts && !(bNumbers && (oEnd.IsInt64() || oEnd.IsUint64())))
        return;
    const QDateTime oStartDate = periodBound(oStart);
    const QDateTime oEndDate = periodBound(oEnd);
    if (!oStartDate.isValid() || !oEndDate.isValid())
        return;
    m_pController->document().oPeriodStart = oStartDate;
    m_pController->document().oPeriodEnd = oEndDate;
}

int VornServices_DocumentOptions::readKeys(const rapidjson::Value& a_oAnswer)
{
    VornController& oController = *m_pController;
    oController.setAESKeyAndHMAC(fromBase64(KSJsonAnswer::string(a_oAnswer, "aeskey")),
                                 fromBase64(KSJsonAnswer::string(a_oAnswer, "hmackey")));
    oController.document().sHmac = KSJsonAnswer::string(a_oAnswer, "hmac");

    if (!KSJsonAnswer::member(a_oAnswer, kPasswordMembers[0]))
        return 0;
    QStringList lStrings;
    for (const char* sName : kPasswordMembers) {
        if (!KSJsonAnswer::hasString(a_oAnswer, sName)) {
            emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
            return 1;
        }
        lStrings.append(KSJsonAnswer::string(a_oAnswer, sName));
    }
    // Keys that cannot be opened would make a document nobody can read: stop here.
    bool bOk;
    if (oController.contentPasswordOk())
        bOk = oController.uncryptContentKey()
              && oController.encryptContentKeys(oController.document().oAesKey, oController.document().oHmacKey);
    else
        bOk = oController.uncryptPassword(lStrings)
              && oController.encryptContentKeys(oController.document().oAesKey, oController.document().oHmacKey);
    if (!bOk) {
        emitError(QCoreApplication::translate("VornServices_DocumentOptions",
                                              "Erreur lors du déchiffrement de certaines données"));
        return 1;
    }
    return 0;
}

} // namespace kestrane
