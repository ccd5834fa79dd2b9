#include "vornprinterprofile.h"

#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"

#include <rapidjson/document.h>

namespace kestrane {

VornPrinterProfile::VornPrinterProfile(const QString& a_sName, int a_nId, QObject* a_pParent)
    : QObject(a_pParent), m_sName(a_sName), m_nId(a_nId)
{
}

VornPrinterProfile::~VornPrinterProfile()
{
    qDeleteAll(m_lContacts);
}

void VornPrinterProfile::watermark(const char* a_sJson, VornController* a_pController)
{
    watermark(a_pController);
    m_oWatermark.readProfileText(a_sJson);
}

void VornPrinterProfile::watermark(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oWatermark = pPrinter->getWatermarkProperties();
}

void VornPrinterProfile::watermarkImage(const char* a_sBase64)
{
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
    qDeleteAll(m_lContacts);
    m_lContacts.clear();
    if (!a_sJson)
        return;
    rapidjson::Document oDocument;
    oDocument.Parse<rapidjson::kParseIterativeFlag>(a_sJson);
    if (oDocument.HasParseError() || !oDocument.IsArray())
        return;
    for (const rapidjson::Value& oElement : oDocument.GetArray()) {
        if (!oElement.IsObject())
            continue;
        const auto oName = oElement.FindMember("username");
        const auto oId = oElement.FindMember("id");
        const auto oRights = oElement.FindMember("canAddRights");
        if (oName == oElement.MemberEnd() || !oName->value.IsString() || oId == oElement.MemberEnd()
            || !oId->value.IsInt() || oRights == oElement.MemberEnd() || !oRights->value.IsBool())
            continue;
        const QString sName = QString::fromUtf8(oName->value.GetString(),
                                                static_cast<int>(oName->value.GetStringLength()));
        m_lContacts.append(new VornEnlistmentContact(sName, oId->value.GetInt(), oRights->value.GetBool()));
    }
}

} // namespace kestrane
