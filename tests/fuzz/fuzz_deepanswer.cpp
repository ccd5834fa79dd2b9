// Answers and profile texts nested far deeper than any honest one, reached
// from short inputs (see expandedinput.h). The expanded text goes through
// every JSON reader of outside input: the answer parser and the readers of
// its members, the configuration loader, the profile-text reader.
#include "core/vornprinterconfiguration.h"
#include "protection/vornprofiletext.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_base.h"

#include "expandedinput.h"

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {
// Every byte costs these readers about eight times what it costs the
// recipient readers: 256 KiB (over 100,000 levels) takes about 3 s on a busy
// two-core machine.
constexpr int kMaxText = 256 << 10;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QByteArray oText = vornfuzz::expandedInput(a_pData, a_nSize, kMaxText);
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
