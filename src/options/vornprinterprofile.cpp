/*
 * Holds one printer profile: its download and print rights, watermark, print text, info-filter
 * properties, watermark image and enlistment contacts. fill reads all of these from a server
 * answer. Each text setting first copies the current properties of the VornPrinterController, then
 * reads the answer's JSON string over them with readProfileText when the answer has one. The
 * profile owns the contacts it creates and deletes them when they are replaced or when it is
 * destroyed.
 */
#include "vornprinterprofile.h"

#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"

#include <rapidjson/document.h>

namespace kestrane {

VornPrinterProfile::VornPrinterProfile(const QString& a_sName, int a_nId, QObject* a_pParent)
    : QObject(a_pParent), m_sName(a_sName), m_nId(a_nId)
{
}

VornPrinterProfile::~VornPrinterProfile()
{
    // The contacts are owned here; the list itself is not emptied, since the object is going away.
    qDeleteAll(m_lContacts);
}

void VornPrinterProfile::watermark(const char* a_sJson, VornController* a_pController)
{
    // The controller's properties are loaded first and the JSON text is then read over them.
    watermark(a_pController);
    m_oWatermark.readProfileText(a_sJson);
}

void VornPrinterProfile::watermark(VornController* a_pController)
{
    // When the controller is not a VornPrinterController, or is null, the watermark keeps its
    // previous value. printText and infoFilter follow the same rule.
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oWatermark = pPrinter->getWatermarkProperties();
}

void VornPrinterProfile::watermarkImage(const char* a_sBase64)
{
    // A null pointer gives an empty image string.
    m_oWatermark.Image = QString::fromUtf8(a_sBase64 ? a_sBase64 : "");
}

void VornPrinterProfile::watermarkImage(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oWatermark.Image = pPrinter->getWatermarkProperties().Image;
}

void VornPrinterProfile::printText(const char* a_sJson, VornController* a_pController)
{
    printText(a_pController);
    m_oPrintText.readProfileText(a_sJson);
}

void VornPrinterProfile::printText(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oPrintText = pPrinter->getPrintTextProperties();
}

void VornPrinterProfile::infoFilter(const char* a_sJson, VornController* a_pController)
{
    infoFilter(a_pController);
    m_oInfoFilter.readProfileText(a_sJson);
}

void VornPrinterProfile::infoFilter(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oInfoFilter = pPrinter->getInfoFilterProperties();
}

void VornPrinterProfile::enlistmentUsers(const char* a_sJson)
{
    // The old contacts are deleted before parsing, so a null, malformed or non-array input leaves
    // the list empty.
    qDeleteAll(m_lContacts);
    m_lContacts.clear();
    if (!a_sJson)
        return;
    rapidjson::Document oDocument;
    // Iterative parsing keeps deeply nested input from using up the call stack.
    oDocument.Parse<rapidjson::kParseIterativeFlag>(a_sJson);
    if (oDocument.HasParseError() || !oDocument.IsArray())
        return;
    for (const rapidjson::Value& oElement : oDocument.GetArray()) {
        if (!oElement.IsObject())
            continue;
        const auto oName = oElement.FindMember("username");
        const auto oId = oElement.FindMember("id");
        const auto oRights = oElement.FindMember("canAddRights");
        // An element that lacks any of the three keys, or has one of the wrong type, is skipped
        // silently. For example, an id given as the string "7" or a number outside int range is
        // skipped.
        if (oName == oElement.MemberEnd() || !oName->value.IsString() || oId == oElement.MemberEnd()
            || !oId->value.IsInt() || oRights == oElement.MemberEnd() || !oRights->value.IsBool())
            continue;
        // The explicit length keeps every byte of the name, including any embedded NUL.
        const QString sName = QString::fromUtf8(oName->value.GetString(),
                                                static_cast<int>(oName->value.GetStringLength()));
        m_lContacts.append(new VornEnlistmentContact(sName, oId->value.GetInt(), oRights->value.GetBool()));
    }
}

namespace {

// The member's bytes when it is a string (a NUL inside ends the text, as it
// would for any C reader); null otherwise.
const rapidjson::Value* stringMember(const rapidjson::Value& a_oAnswer, const char* a_sName)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    return pValue && pValue->IsString() ? pValue : nullptr;
}

bool boolMember(const rapidjson::Value& a_oAnswer, const char* a_sName, bool a_bDefault)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    return pValue && pValue->IsBool() ? pValue->GetBool() : a_bDefault;
}

} // namespace

void VornPrinterProfile::fill(const rapidjson::Value& a_oAnswer, VornController* a_pController)
{
    // a_pController must not be null. A right that is absent or not a bool takes the document's
    // current value.
    m_bDownloadable = boolMember(a_oAnswer, "candownload", a_pController->document().bDownloadable);
    m_bPrintable = boolMember(a_oAnswer, "canprint", a_pController->document().bPrintable);

    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "watermark"))
        watermark(pText->GetString(), a_pController);
    else
        watermark(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "printtext"))
        printText(pText->GetString(), a_pController);
    else
        printText(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "screenshothinder"))
        infoFilter(pText->GetString(), a_pController);
    else
        infoFilter(a_pController);
    // An image string in the answer replaces the image outright; without one, the controller's
    // image is used.
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "watermarkimage"))
        watermarkImage(pText->GetString());
    else
        watermarkImage(a_pController);
    // Without an enlistmentusers string the existing contacts are kept unchanged.
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "enlistmentusers"))
        enlistmentUsers(pText->GetString());
}

} // namespace kestrane
