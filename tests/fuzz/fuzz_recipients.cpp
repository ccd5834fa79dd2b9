// Recipient lists as the service sends them: the "users" of tag, group and
// document answers read into records and written back in both forms, and the
// "users" of the recipients' keys answer read into a small recipient list.
// Lists nested far deeper than any honest one are reached from short inputs:
// the byte 0xFF followed by a count byte N, a length byte L and L bytes
// stands for those L bytes repeated N x 1024 times (so 0xFF 0x32 L and
// {"username":"a@x.fr","id":1,"children":[ opens a chain 51,200 records
// deep), every other byte for itself. The text stops at 4 MiB: far past the
// deepest chain above, and small enough that one input stays well inside the
// fuzzer's time limit on a slow machine.
#include "recipients/vornenlistmentcontact.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_enlistmentuserkeys.h"

#include <QByteArray>
#include <QMap>

#include <cryptopp/secblock.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {

constexpr int kRunUnit = 1024;
constexpr int kMaxText = 4 << 20;

QByteArray expand(const uint8_t* a_pData, size_t a_nSize)
{
    QByteArray oText;
    for (size_t nIndex = 0; nIndex < a_nSize && oText.size() < kMaxText; ++nIndex) {
        const size_t nLength = nIndex + 2 < a_nSize ? a_pData[nIndex + 2] : 0;
        if (a_pData[nIndex] == 0xFF && nLength > 0 && nIndex + 2 + nLength < a_nSize) {
            const QByteArray oUnit(reinterpret_cast<const char*>(a_pData + nIndex + 3), int(nLength));
            oText.append(oUnit.repeated(int(a_pData[nIndex + 1]) * kRunUnit));
            nIndex += 2 + nLength;
        } else {
            oText.append(char(a_pData[nIndex]));
        }
    }
    oText.truncate(kMaxText);
    return oText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(expand(a_pData, a_nSize));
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
