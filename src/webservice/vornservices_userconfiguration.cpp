#include "vornservices_userconfiguration.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QCoreApplication>

namespace kestrane {

namespace {

const char* const kLoadError = QT_TRANSLATE_NOOP(
    "QObject",
    "Erreur de chargement de la configuration de l'utilisateur.\nVeuilez réessayer ou contacter votre support.");

// The call itself: a signed call of the common protocol.
class ConfigurationCall : public VornServices_Base
{
public:
    ConfigurationCall(VornController* a_pController, const QString& a_sServerUrl, QString a_sErrorMethod)
        : VornServices_Base(a_pController, QStringLiteral("/printer/configuration/") + hexText(a_pController->account().sLogin)),
          m_sErrorMethod(std::move(a_sErrorMethod))
    {
        m_sServerUrl = a_sServerUrl;
        m_sSignString = hexText(a_pController->account().sLogin);
    }

protected:
    int setPostParams(KSWebServiceUtilities&) override { return 0; }
    void emitError(QString a_sMessage) override { reportByName(m_pController, m_sErrorMethod, a_sMessage); }
    int treatResponse(rapidjson::Document& a_oAnswer) override
    {
        if (m_pController->account().oConfiguration.loadServerConfiguration(a_oAnswer))
            return 0;
        emitError(QCoreApplication::translate("QObject", kLoadError));
        return 1;
    }

private:
    QString m_sErrorMethod;
};

} // namespace

bool VornServices_UserConfiguration::callService(VornController* a_pController, const QString& a_sServerUrl,
                                                 const QString& a_sErrorMethod)
{
    ConfigurationCall oCall(a_pController, a_sServerUrl, a_sErrorMethod);
    return oCall.callServiceImpl() != 0;
}

VornCallOutcome VornServices_UserConfiguration::load(VornController* a_pController, const QString& a_sServerUrl,
                                                     const QString& a_sErrorMethod)
{
    ConfigurationCall oCall(a_pController, a_sServerUrl, a_sErrorMethod);
    return oCall.callTellingRefusal();
}

} // namespace kestrane
