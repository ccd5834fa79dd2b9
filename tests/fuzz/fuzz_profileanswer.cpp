// Profile answers as the service sends them: the answer read into a sending
// profile (rights, option texts, recipients), and the same bytes given to each
// of the profile's text readers.
#include "app/vorncontroller.h"
#include "options/vornprinterprofile.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_profile.h"

#include <QByteArray>

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>

using namespace kestrane;

namespace {

class FuzzController : public VornController
{
public:
    void saveProfile() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QByteArray oText(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    {
        VornPrinterProfile oProfile(QStringLiteral("P"), 1);
        oProfile.watermark(oText.constData(), nullptr);
        oProfile.printText(oText.constData(), nullptr);
        oProfile.infoFilter(oText.constData(), nullptr);
        oProfile.watermarkImage(oText.constData());
        oProfile.enlistmentUsers(oText.constData());
        oProfile.enlistmentUsers(oText.constData());
    }
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(QString::fromUtf8(oText), oAnswer))
        return 0;
    static FuzzController* s_pController = new FuzzController;
    VornPrinterProfile oProfile(QStringLiteral("P"), 1);
    oProfile.fill(oAnswer, s_pController);
    return 0;
}
