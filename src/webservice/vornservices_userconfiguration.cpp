#include "vornservices_userconfiguration.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace kestrane {

namespace {

const char* const kLoadError = QT_TRANSLATE_NOOP(
    "QObject",
    "Erreur de chargement de la configuration de l'utilisateur.\nVeuilez réessayer ou contacter votre support.");

} // namespace

bool VornServices_UserConfiguration::callService(VornController* a_pController, const QString& a_sServerUrl,
                                                 const QString& a_sErrorMethod, QString* a_pLostAnswerText)
{
    const auto fail = [&](const QString& a_sText) {
        VornServices_Base::reportByName(a_pController, a_sErrorMethod, a_sText);
        return true;
    };
    const QString sLoginHex = VornServices_Base::hexText(a_pController->m_sLogin);
    KSWebServiceUtilities oRequest(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION
                                       + QStringLiteral("/printer/configuration/") + sLoginHex,
                                   a_pController->m_oConfiguration);
    oRequest.addHeader(QStringLiteral("session"), a_pController->m_sSession);
    {
        QMutexLocker oLock(&KSWebServiceUtilities::g_oMutex);
        if (VornServices_Base::closing())
            return true;
        if (oRequest.nonce(a_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/nonce"),
                           a_pController->m_oServerKey)
            != 2) {
            oLock.unlock();
            return fail(oRequest.getErrorMessage());
        }
        if (oRequest.sign(a_pController->m_oUserKey, sLoginHex) != 0) {
            oLock.unlock();
            return fail(KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
        }
        if (VornServices_Base::closing())
            return true;
        VornServices_Base::runRequest(oRequest);
    }
    if (oRequest.getResultCode() != 2 && a_pLostAnswerText && oRequest.answerLost()) {
        // Never null: a null text says the failure was reported.
        *a_pLostAnswerText = oRequest.getErrorMessage();
        if (a_pLostAnswerText->isNull())
            *a_pLostAnswerText = QLatin1String("");
        return true;
    }
    if (oRequest.getResultCode() != 2)
        return fail(oRequest.getErrorMessage());
    const QString& sAnswer = oRequest.getAnswer();
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sAnswer, oAnswer))
        return fail(KSWebServiceUtilities::ERROR_JSON_FORMAT);
    if (!KSWebServiceUtilities::checkSignature(oAnswer, sAnswer, a_pController->m_oServerKey))
        return fail(KSWebServiceUtilities::ERROR_INVALID_SIGNATURE);
    if (!KSJsonAnswer::hasInt(oAnswer, "status"))
        return fail(KSWebServiceUtilities::ERROR_MISSING_DATA);
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", 0);
    if (nStatus != 0)
        return fail(VornServices_Base::statusError(oAnswer, nStatus));
    if (!a_pController->m_oConfiguration.loadServerConfiguration(oAnswer))
        return fail(QCoreApplication::translate("QObject", kLoadError));
    return false;
}

} // namespace kestrane
