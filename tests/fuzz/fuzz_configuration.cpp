// The configuration object the service pushes after sign-in, loaded into the
// settings store and read back through the typed getters; the same bytes as a
// profile text (the option records' JSON).
#include "core/vornprinterconfiguration.h"
#include "protection/vornprofiletext.h"
#include "webservice/ksjsonanswer.h"

#include <QByteArray>

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>

using kestrane::VornPrinterConfiguration;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QByteArray oText(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    {
        const kestrane::VornProfileTextReader oProfile(oText.constData());
        QString sValue;
        int nValue = 0;
        oProfile.read("Text", sValue);
        oProfile.read("Size", nValue);
    }
    rapidjson::Document oAnswer;
    if (!kestrane::KSJsonAnswer::parse(QString::fromUtf8(oText), oAnswer))
        return 0;
    VornPrinterConfiguration oStore;
    oStore.loadServerConfiguration(oAnswer);
    // Read what was loaded through every kind of getter.
    for (const QString& sKey : {VornPrinterConfiguration::KEY_MAX_UPLOAD_SIZE, VornPrinterConfiguration::KEY_PERIOD_DURATION,
                                VornPrinterConfiguration::KEY_WATERMARK_TEXT, VornPrinterConfiguration::KEY_IS_FREE_ACCOUNT}) {
        oStore.valueB(sKey, false, VornPrinterConfiguration::Service);
        oStore.valueI(sKey, 0, VornPrinterConfiguration::Service);
        oStore.valueL(sKey, 0, VornPrinterConfiguration::Service);
        oStore.valueS(sKey, QString(), VornPrinterConfiguration::Service);
    }
    oStore.getProfiles();
    oStore.filterDocumentName(QStringLiteral("Microsoft Word - Rapport annuel 2026.docx  "));
    return 0;
}
