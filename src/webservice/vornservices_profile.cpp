#include "vornservices_profile.h"

#include "app/vorncontroller.h"
#include "options/vornprinterprofile.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

namespace kestrane {

int VornServices_Profile::callService(VornController* a_pController, VornPrinterProfile& a_oProfile)
{
    VornServices_Profile oCall(a_pController, QStringLiteral("/printer/profile"), a_oProfile);
    return oCall.callServiceImpl();
}

VornServices_Profile::VornServices_Profile(VornController* a_pController, QString a_sPath,
                                           VornPrinterProfile& a_oProfile)
    : VornServices_Base(a_pController, std::move(a_sPath)), m_oProfile(a_oProfile)
{
}

int VornServices_Profile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_oProfile.m_sName);
    a_oRequest.addPostParam(QStringLiteral("profileid"), QString::number(m_oProfile.m_nId));
    return 0;
}

void VornServices_Profile::emitError(QString a_sMessage)
{
    emit m_pController->loadProfileError(a_sMessage);
}

namespace {

// The member's bytes when it is a string (a NUL inside ends the text, as it
// would for any C reader); null otherwise.
const rapidjson::Value* stringMember(const rapidjson::Value& a_oAnswer, const char* a_sName)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    return pValue && pValue->IsString() ? pValue : nullptr;
}

bool boolMember(const rapidjson::Value& a_oAnswer, const char* a_sName, bool a_bDefault)
{
    const rapidjson::Value* pValue = KSJsonAnswer::member(a_oAnswer, a_sName);
    return pValue && pValue->IsBool() ? pValue->GetBool() : a_bDefault;
}

} // namespace

void VornServices_Profile::fillProfile(VornController* a_pController, VornPrinterProfile& a_oProfile,
                                       const rapidjson::Value& a_oAnswer)
{
    a_oProfile.m_bDownloadable = boolMember(a_oAnswer, "candownload", a_pController->document().bDownloadable);
    a_oProfile.m_bPrintable = boolMember(a_oAnswer, "canprint", a_pController->document().bPrintable);

    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "watermark"))
        a_oProfile.watermark(pText->GetString(), a_pController);
    else
        a_oProfile.watermark(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "printtext"))
        a_oProfile.printText(pText->GetString(), a_pController);
    else
        a_oProfile.printText(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "screenshothinder"))
        a_oProfile.infoFilter(pText->GetString(), a_pController);
    else
        a_oProfile.infoFilter(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "watermarkimage"))
        a_oProfile.watermarkImage(pText->GetString());
    else
        a_oProfile.watermarkImage(a_pController);
    if (const rapidjson::Value* pText = stringMember(a_oAnswer, "enlistmentusers"))
        a_oProfile.enlistmentUsers(pText->GetString());
}

int VornServices_Profile::treatResponse(rapidjson::Document& a_oAnswer)
{
    fillProfile(m_pController, m_oProfile, a_oAnswer);
    return 0;
}

} // namespace kestrane
