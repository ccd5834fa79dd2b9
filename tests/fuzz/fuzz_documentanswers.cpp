// The answers about documents already sent: the account's document list and
// a document's stored options (with or without its keys). The first byte
// chooses the answer; the rest is its text, read as after the transport.
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_documentlist.h"
#include "webservice/vornservices_documentoptions.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {

// The signature is fuzzed on its own; here the answer goes past it.
class OptionsAnswer : public VornServices_DocumentOptions
{
public:
    OptionsAnswer(VornAccount& a_oAccount, bool a_bKeys, rapidjson::Document& a_oAnswer)
        : VornServices_DocumentOptions(a_oAccount, QStringLiteral("content"), a_bKeys, a_oAnswer)
    {
        m_bCheck = false;
    }
};

class ListAnswer : public VornServices_DocumentList
{
public:
    ListAnswer(VornAccount& a_oAccount, QList<QStringList>& a_rRows)
        : VornServices_DocumentList(a_oAccount, a_rRows, [](const QString&) {})
    {
        m_bCheck = false;
    }
};

VornPrinterController& controller()
{
    static QTemporaryDir s_oSpool;
    static VornPrinterController* s_pController = [] {
        VornPrinterController::g_nStartPauseMs = 0;
        auto* pController = new VornPrinterController(s_oSpool.path(), QStringLiteral("job"));
        // No screen or dialog follows an answer here.
        QObject::disconnect(pController, nullptr, pController, nullptr);
        return pController;
    }();
    return *s_pController;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize < 1)
        return 0;
    const QString sAnswer =
        QString::fromUtf8(reinterpret_cast<const char*>(a_pData + 1), static_cast<int>(a_nSize - 1));
    VornPrinterController& oController = controller();
    switch (a_pData[0] % 3) {
    case 0: {
        QList<QStringList> lRows;
        ListAnswer(oController.account(), lRows).readAnswer(sAnswer);
        break;
    }
    default: {
        // The call checks the answer; the controller keeps what passed.
        const bool bKeys = a_pData[0] % 3 == 2;
        rapidjson::Document oAnswer;
        if (OptionsAnswer(oController.account(), bKeys, oAnswer).readAnswer(sAnswer).isTaken())
            oController.keepDocumentOptions(oAnswer, bKeys);
        break;
    }
    }
    qDeleteAll(oController.document().lContacts);
    oController.document().lContacts.clear();
    QList<VornEnlistmentContact*> lNone;
    oController.setPreviousContacts(lNone);
    oController.document().sTitle.clear();
    oController.document().oAesKey.CleanNew(0);
    oController.document().oHmacKey.CleanNew(0);
    return 0;
}
