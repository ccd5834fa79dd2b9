// Recipient lists as the service sends them: the "users" of tag, group and
// document answers read into records and written back in both forms, and the
// "users" of the recipients' keys answer read into a small recipient list.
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
    rapidjson::Document oValue;
    if (!KSJsonAnswer::parse(sRaw, oValue))
        return 0;

    VornEnlistmentContactList lRead = VornEnlistmentContact::fromJSON(oValue, QStringLiteral("me@x.fr"));
    VornEnlistmentContact::toJSON(lRead, VornEnlistmentContact::getOwner(lRead));
    VornEnlistmentContact::toSimpleJSON(lRead);
    VornEnlistmentContact::getMailWithTempID(lRead);
    qDeleteAll(lRead);

    if (oValue.IsArray()) {
        VornEnlistmentContact oOwner(QStringLiteral("me@x.fr"), true);
        oOwner.m_lChildren = {new VornEnlistmentContact(QStringLiteral("a@x.fr"), false),
                              new VornEnlistmentContact(QStringLiteral("b@x.fr"), false)};
        QMap<QString, VornEnlistmentContact*> mNames{{oOwner.m_sUserName, &oOwner},
                                                     {QStringLiteral("a@x.fr"), oOwner.m_lChildren.at(0)},
                                                     {QStringLiteral("b@x.fr"), oOwner.m_lChildren.at(1)}};
        QString sError;
        if (VornServices_EnlistmentUserKeys::readUsers(oValue, mNames, sError)) {
            // Every recipient has a key that loaded: wrapping must work or fail cleanly.
            const CryptoPP::SecByteBlock oKey(32);
            oOwner.cryptKeys(oKey, oKey, 1, oKey, oKey, true);
        }
    }
    return 0;
}
