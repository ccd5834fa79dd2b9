/*
 * Loads the configuration the service holds for the account's login. It runs a signed call whose
 * answer goes into the account's settings store, and a failure to load is reported through the
 * caller's report.
 */
#include "vornservices_userconfiguration.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_base.h"

#include <QCoreApplication>

namespace kestrane {

namespace {

// Only marked for translation here; the text is translated at use with the same "QObject" context.
const char* const kLoadError = QT_TRANSLATE_NOOP(
    "QObject",
    "Erreur de chargement de la configuration de l'utilisateur.\nVeuilez réessayer ou contacter votre support.");

// The call itself: a signed call of the common protocol.
class ConfigurationCall : public VornServices_Base
{
public:
    ConfigurationCall(VornAccount& a_oAccount, const QString& a_sServerUrl, Report a_fReport)
        : VornServices_Base(a_oAccount, QStringLiteral("/printer/configuration/") + hexText(a_oAccount.sLogin)),
          m_fReport(std::move(a_fReport))
    {
        // Both are base members: the call goes to a_sServerUrl, and the login in hexadecimal is
        // the text the request signature covers.
        m_sServerUrl = a_sServerUrl;
        m_sSignString = hexText(a_oAccount.sLogin);
    }

protected:
    // Nothing to post, because the login travels in the path.
    int setPostParams(KSWebServiceUtilities&) override { return 0; }
    void emitError(QString a_sMessage) override { report(m_fReport, a_sMessage); }
    int treatResponse(rapidjson::Document& a_oAnswer) override
    {
        // A false result from loadServerConfiguration turns the call into a failure with the
        // translated load error.
        if (m_rAccount.oConfiguration.loadServerConfiguration(a_oAnswer))
            return 0;
        emitError(QCoreApplication::translate("QObject", kLoadError));
        return 1;
    }

private:
    Report m_fReport;
};

} // namespace

VornCallOutcome VornServices_UserConfiguration::load(VornAccount& a_oAccount, const QString& a_sServerUrl,
                                                     const VornServices_Base::Report& a_fReport)
{
    ConfigurationCall oCall(a_oAccount, a_sServerUrl, a_fReport);
    return oCall.callTellingRefusal();
}

} // namespace kestrane
