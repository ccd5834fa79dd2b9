// Recipient lists as the service sends them: the "users" of tag, group and
// document answers read into records and written back in both forms, and the
// "users" of the recipients' keys answer read into a small recipient list.
// Lists nested far deeper than any honest one, or far longer, are reached
// from short inputs (see expandedinput.h): 0xFF 0x05 L and
// {"username":"a@x.fr","id":1,"children":[ opens a chain 5,120 records deep.
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_enlistmentuserkeys.h"

#include "expandedinput.h"

#include <QMap>

#include <cryptopp/secblock.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {
// A list of 1 MiB (some 36,000 records, or a chain 24,000 deep) takes about
// 1.5 s on a busy two-core machine.
constexpr int kMaxText = 1 << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(vornfuzz::expandedInput(a_pData, a_nSize, kMaxText));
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
