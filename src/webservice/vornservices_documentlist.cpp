#include "vornservices_documentlist.h"

#include "protection/vornprintercontroller.h"
#include "webservice/ksjsonanswer.h"

namespace kestrane {

int VornServices_DocumentList::callService(VornPrinterController* a_pController)
{
    VornServices_DocumentList oCall(a_pController, QStringLiteral("/printer/documentlist"));
    return oCall.callServiceImpl();
}

VornServices_DocumentList::VornServices_DocumentList(VornPrinterController* a_pController, QString a_sPath)
    : VornServices_Base(a_pController, a_sPath),
      m_pPrinterController(a_pController)
{
}

int VornServices_DocumentList::setPostParams(KSWebServiceUtilities&)
{
    return 0;
}

void VornServices_DocumentList::emitError(QString a_sMessage)
{
    emit m_pPrinterController->documentSelectListError(a_sMessage);
}

int VornServices_DocumentList::treatResponse(rapidjson::Document& a_oAnswer)
{
    static const char* const kColumns[] = {"title", "version", "creation", "modification", "contentname"};
    QListStringList lRows;
    const rapidjson::Value* pContents = KSJsonAnswer::member(a_oAnswer, "contents");
    if (pContents && pContents->IsArray()) {
        for (const rapidjson::Value& oElement : pContents->GetArray()) {
            QStringList lRow;
            for (const char* sColumn : kColumns) {
                if (!KSJsonAnswer::hasString(oElement, sColumn))
                    break;
                lRow.append(KSJsonAnswer::string(oElement, sColumn));
            }
            if (lRow.size() == 5)
                lRows.append(lRow);
        }
    }
    emit m_pPrinterController->documentSelectListDone(lRows);
    return 0;
}

} // namespace kestrane
