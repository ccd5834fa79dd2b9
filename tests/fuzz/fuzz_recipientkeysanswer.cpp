// The recipients' keys answer as a whole: every name it answers for is a
// recipient asked about, so each element reaches the key readers, and the
// content keys are then wrapped for whoever got a key.
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_enlistmentuserkeys.h"

#include <QMap>

#include <cryptopp/secblock.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer) || !KSJsonAnswer::hasInt(oAnswer, "status"))
        return 0;
    const rapidjson::Value* pUsers = KSJsonAnswer::member(oAnswer, "users");
    if (!pUsers || !pUsers->IsArray())
        return 0;

    // One batch: at most as many names as the program asks about at once.
    VornEnlistmentContactList lRecords;
    QMap<QString, VornEnlistmentContact*> mNames;
    for (const rapidjson::Value& oUser : pUsers->GetArray()) {
        if (lRecords.size() >= VornServices_EnlistmentUserKeys::kBatchSize)
            break;
        if (!oUser.IsObject() || !KSJsonAnswer::hasString(oUser, "username"))
            continue;
        const QString sName = KSJsonAnswer::string(oUser, "username");
        if (mNames.contains(sName))
            continue;
        lRecords.append(new VornEnlistmentContact(sName, lRecords.isEmpty()));
        mNames.insert(sName, lRecords.last());
    }
    QString sError;
    if (VornServices_EnlistmentUserKeys::readUsers(*pUsers, mNames, sError)) {
        const CryptoPP::SecByteBlock oKey(32);
        for (VornEnlistmentContact* pRecord : lRecords)
            pRecord->cryptKeys(oKey, oKey, a_nSize % 4, oKey, oKey, a_nSize % 2);
    }
    qDeleteAll(lRecords);
    return 0;
}
