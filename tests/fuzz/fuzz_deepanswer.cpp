// Answers and profile texts nested far deeper than any honest one, reached
// from short inputs: the byte 0xFF followed by a count byte N and a byte X
// stands for X repeated N x 1024 times (so 0xFF 0xC8 '[' is 204,800 "["),
// every other byte for itself, up to 4 MiB of text in all. The expanded text goes through every JSON
// reader of outside input: the answer parser and the readers of its members,
// the configuration loader, the profile-text reader.
#include "app/vornprinterconfiguration.h"
#include "protection/vornprofiletext.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_base.h"

#include <QByteArray>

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
        if (a_pData[nIndex] == 0xFF && nIndex + 2 < a_nSize) {
            oText.append(QByteArray(int(a_pData[nIndex + 1]) * kRunUnit, char(a_pData[nIndex + 2])));
            nIndex += 2;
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
    const QByteArray oText = expand(a_pData, a_nSize);
    {
        const VornProfileTextReader oProfile(oText.constData());
        QString sValue;
        oProfile.read("Text", sValue);
    }
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(QString::fromUtf8(oText), oAnswer))
        return 0;
    VornServices_Base::statusError(oAnswer, KSJsonAnswer::integer(oAnswer, "status", -1));
    KSJsonAnswer::string(oAnswer, "publickey");
    VornPrinterConfiguration oStore;
    oStore.loadServerConfiguration(oAnswer);
    oStore.getProfiles();
    return 0;
}
