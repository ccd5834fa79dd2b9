// What the service keeps of a stored document, kept in the document being
// prepared (VornServices_DocumentOptions brings it, checked).
#include "vorncontroller.h"

#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_documentoptions.h"

#include <QCoreApplication>
#include <QDateTime>

namespace kestrane {

namespace {

// The six members of the content-password material, in the order keepStoredKeys reads them into
// its list. The first one being present is what makes all six required.
const char* const kPasswordMembers[] = {"content_password_crypted", "content_password_crypted_iv",
                                        "content_password_crypted_tag", "content_password_salt",
                                        "content_password_iv", "content_password_tag"};

// Writes the field only when the member exists and is a JSON bool. An absent or mistyped member
// leaves the draft's current value as it was.
void readBool(const rapidjson::Value& a_oAnswer, const char* a_sName, bool& a_rbField)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    if (pValue && pValue->IsBool())
        a_rbField = pValue->GetBool();
}

// The same for text: the field keeps its value unless the member is a string.
void readText(const rapidjson::Value& a_oAnswer, const char* a_sName, QString& a_rsField)
{
    if (KSJsonAnswer::hasString(a_oAnswer, a_sName))
        a_rsField = KSJsonAnswer::string(a_oAnswer, a_sName);
}

// The text goes through Latin-1 into Qt's base64 decoder. An empty text gives an empty block.
CryptoPP::SecByteBlock fromBase64(const QString& a_sText)
{
    const QByteArray oBytes = QByteArray::fromBase64(a_sText.toLatin1());
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()),
                                  static_cast<size_t>(oBytes.size()));
}

// A period bound: a text of decimal digits, or an integer taken by its low 32 bits.
QDateTime periodBound(const rapidjson::Value& a_oValue)
{
    // For example, "1700000000" parses to that many seconds, in UTC. A text that toUInt refuses,
    // such as "-5", "12a" or one above 4294967295, gives an invalid QDateTime. An integer of -1
    // masks to 4294967295 seconds.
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

} // namespace

// Returns 1 when the call fails; the service reports through fReport, which emits
// documentPreparationError. Otherwise it returns keepDocumentOptions' result, where 0 means kept.
int VornController::retrieveDocumentOptions(bool a_bRetrieveKey)
{
    rapidjson::Document oAnswer;
    const auto fReport = [this](const QString& a_sError) { emit documentPreparationError(a_sError); };
    if (VornServices_DocumentOptions::callService(account(), m_oDocument.sContentName, a_bRetrieveKey, oAnswer, fReport)
        != 0)
        return 1;
    return keepDocumentOptions(oAnswer, a_bRetrieveKey);
}

int VornController::keepDocumentOptions(const rapidjson::Value& a_oAnswer, bool a_bRetrieveKey)
{
    VornController& oController = *this;
    // A JSON null for "users" counts as absent, so the contacts and the previous contacts stay
    // untouched.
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
            emit documentPreparationError(VornEnlistmentContact::tooDeepError());
            return 1;
        }
    }

    // Overwritten from every answer; a missing "companyid" becomes 0.
    oController.account().sCompany = KSJsonAnswer::string(a_oAnswer, "company");
    oController.account().nCompanyId = KSJsonAnswer::integer(a_oAnswer, "companyid", 0);
    // A print job's own title wins over the stored one.
    if (oController.document().sTitle.isEmpty())
        readText(a_oAnswer, "title", oController.document().sTitle);
    readText(a_oAnswer, "version", oController.document().sVersion);
    readText(a_oAnswer, "description", oController.document().sDescription);
    // Tags are replaced only when "tags" is an array, and its non-string items are dropped: ["a",
    // 3, "b"] gives a and b. An array holding no strings clears the tags.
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
    // A missing "securitymode" gives 0. Copying it to nStoredSecurityMode means declarationBody
    // sends content-password material only once the user picks another mode or new content.
    oController.document().nSecurityMode = KSJsonAnswer::integer(a_oAnswer, "securitymode", 0);
    oController.document().nStoredSecurityMode = oController.document().nSecurityMode;
    if (pUsers) {
        // Appended, so contacts the draft already holds stay ahead of the stored ones.
        oController.document().lContacts.append(lUsers);
        // Deep copies: the recipients as they were before this sending.
        oController.setPreviousContacts(lUsers);
    }
    keepStoredPeriod(a_oAnswer);

    // A key failure returns here, after the fields above were already written. The stored flags,
    // oStoredState and sStoredOwnerKey stay as they were, and documentOptionsRetrieved is not
    // emitted.
    if (a_bRetrieveKey && keepStoredKeys(a_oAnswer) != 0)
        return 1;

    // The flags as the service holds them, taken after the answer was read into the draft.
    oController.document().bStoredPrintable = oController.document().bPrintable;
    oController.document().bStoredDownloadable = oController.document().bDownloadable;
    oController.document().bStoredTrackData = oController.document().bTrackData;
    oController.document().bStoredForbidReading = oController.document().bForbidReading;
    oController.keepGivenPeriodAndKeywords();
    // What the user sees from now on, which a declaration over the document
    // first compares with what the service then holds.
    oController.document().oStoredState = VornDocumentState::fromAnswer(a_oAnswer);
    oController.document().sStoredOwnerKey = KSJsonAnswer::string(a_oAnswer, "aeskey");
    emit documentOptionsRetrieved();
    return 0;
}

void VornController::keepStoredPeriod(const rapidjson::Value& a_oAnswer)
{
    const rapidjson::Value* pPeriod = KSJsonAnswer::member(a_oAnswer, "period");
    // Only a two-item array is read; any other shape keeps the draft's period.
    if (!pPeriod || !pPeriod->IsArray() || pPeriod->Size() != 2)
        return;
    const rapidjson::Value& oStart = (*pPeriod)[0];
    const rapidjson::Value& oEnd = (*pPeriod)[1];
    const bool bTexts = oStart.IsString() && oEnd.IsString();
    const bool bNumbers = oStart.IsInt64() || oStart.IsUint64();
    // Both bounds must be texts or both integers: ["10", 20] is refused because its kinds differ.
    if (!bTexts && !(bNumbers && (oEnd.IsInt64() || oEnd.IsUint64())))
        return;
    const QDateTime oStartDate = periodBound(oStart);
    const QDateTime oEndDate = periodBound(oEnd);
    // The period is written only when both bounds convert, so the draft never gets one bound
    // without the other.
    if (!oStartDate.isValid() || !oEndDate.isValid())
        return;
    m_oDocument.oPeriodStart = oStartDate;
    m_oDocument.oPeriodEnd = oEndDate;
}

int VornController::keepStoredKeys(const rapidjson::Value& a_oAnswer)
{
    VornController& oController = *this;
    // Both keys are taken from the answer's base64 texts before any password material is looked
    // at.
    oController.setAESKeyAndHMAC(fromBase64(KSJsonAnswer::string(a_oAnswer, "aeskey")),
                                 fromBase64(KSJsonAnswer::string(a_oAnswer, "hmackey")));
    oController.document().sHmac = KSJsonAnswer::string(a_oAnswer, "hmac");

    // Without the first member there is no content-password material, and the keys kept above are
    // enough.
    if (!KSJsonAnswer::member(a_oAnswer, kPasswordMembers[0]))
        return 0;
    QStringList lStrings;
    for (const char* sName : kPasswordMembers) {
        // Once the first member is present, a missing or non-text member among the six stops
        // everything with ERROR_MISSING_DATA.
        if (!KSJsonAnswer::hasString(a_oAnswer, sName)) {
            emit documentPreparationError(KSWebServiceUtilities::ERROR_MISSING_DATA);
            return 1;
        }
        lStrings.append(KSJsonAnswer::string(a_oAnswer, sName));
    }
    // Keys that cannot be opened would make a document nobody can read: stop here.
    bool bOk;
    // When contentPasswordOk holds, uncryptContentKey is used and the six texts go unused;
    // otherwise they are handed to uncryptPassword. Either path must also pass encryptContentKeys
    // on the document's AES and HMAC keys for bOk to hold.
    if (oController.contentPasswordOk())
        bOk = oController.uncryptContentKey()
              && oController.encryptContentKeys(oController.document().oAesKey, oController.document().oHmacKey);
    else
        bOk = oController.uncryptPassword(lStrings)
              && oController.encryptContentKeys(oController.document().oAesKey, oController.document().oHmacKey);
    if (!bOk) {
        emit documentPreparationError(QCoreApplication::translate("VornServices_DocumentOptions",
                                                              "Erreur lors du déchiffrement de certaines données"));
        return 1;
    }
    return 0;
}

} // namespace kestrane
