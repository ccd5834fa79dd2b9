/*
 * Fetches the signed-in account's document list and turns it into rows of five strings.
 * callService clears the caller's list, then hands the request to the base's callServiceImpl,
 * which goes through the three overrides below. A failure goes through emitError to the caller's
 * Report.
 */
#include "vornservices_documentlist.h"

#include "webservice/ksjsonanswer.h"

namespace kestrane {

int VornServices_DocumentList::callService(VornAccount& a_oAccount, QList<QStringList>& a_rRows,
                                           const Report& a_fReport)
{
    // Cleared before the call, so a failed call leaves the caller with no rows rather than with an
    // older list.
    a_rRows.clear();
    VornServices_DocumentList oCall(a_oAccount, a_rRows, a_fReport);
    return oCall.callServiceImpl();
}

VornServices_DocumentList::VornServices_DocumentList(VornAccount& a_oAccount, QList<QStringList>& a_rRows,
                                                     Report a_fReport)
    : VornServices_Base(a_oAccount, QStringLiteral("/printer/documentlist")), m_rRows(a_rRows),
      m_fReport(std::move(a_fReport))
{
}

int VornServices_DocumentList::setPostParams(KSWebServiceUtilities&)
{
    return 0;
}

void VornServices_DocumentList::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_DocumentList::treatResponse(rapidjson::Document& a_oAnswer)
{
    // The order of this array is the order of each row's strings.
    static const char* const kColumns[] = {"title", "version", "creation", "modification", "contentname"};
    QList<QStringList> lRows;
    const rapidjson::Value* pContents = KSJsonAnswer::member(a_oAnswer, "contents");
    if (pContents && pContents->IsArray()) {
        for (const rapidjson::Value& oElement : pContents->GetArray()) {
            QStringList lRow;
            for (const char* sColumn : kColumns) {
                // A missing or non-string column stops the row short. For example, an element
                // without "creation" yields two strings and is then dropped by the size check.
                if (!KSJsonAnswer::hasString(oElement, sColumn))
                    break;
                lRow.append(KSJsonAnswer::string(oElement, sColumn));
            }
            if (lRow.size() == 5)
                lRows.append(lRow);
        }
    }
    // An absent or non-array "contents" still counts as success and gives an empty list.
    m_rRows = lRows;
    return 0;
}

} // namespace kestrane
