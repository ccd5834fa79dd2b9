#include "vornprinterprofile.h"

#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"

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
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController)) {
        m_oWatermark = pPrinter->getWatermarkProperties();
        m_oWatermark.readProfileText(a_sJson);
    }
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
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController)) {
        m_oPrintText = pPrinter->getPrintTextProperties();
        m_oPrintText.readProfileText(a_sJson);
    }
}

void VornPrinterProfile::printText(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oPrintText = pPrinter->getPrintTextProperties();
}

void VornPrinterProfile::infoFilter(const char* a_sJson, VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController)) {
        m_oInfoFilter = pPrinter->getInfoFilterProperties();
        m_oInfoFilter.readProfileText(a_sJson);
    }
}

void VornPrinterProfile::infoFilter(VornController* a_pController)
{
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(a_pController))
        m_oInfoFilter = pPrinter->getInfoFilterProperties();
}

} // namespace kestrane
