#pragma once

#include "webservice/vornservices_base.h"

#include <QList>
#include <QStringList>

namespace kestrane {

// "/printer/documentlist": the documents of the signed-in account, for the
// choice of a document to send a new version of. Each complete element of the
// answer's "contents" gives one row: title, version, creation, modification,
// content name.
class VornServices_DocumentList : public VornServices_Base
{
public:
    // 0 with the rows in a_rRows (none when there are none); 1 after a
    // report through a_fReport.
    static int callService(VornAccount& a_oAccount, QList<QStringList>& a_rRows, const Report& a_fReport);

    VornServices_DocumentList(VornAccount& a_oAccount, QList<QStringList>& a_rRows, Report a_fReport);

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override;
    void emitError(QString a_sMessage) override;
    int treatResponse(rapidjson::Document& a_oAnswer) override;

private:
    QList<QStringList>& m_rRows;
    Report m_fReport;
};

} // namespace kestrane
