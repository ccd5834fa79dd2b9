#include "vornservices_base.h"

#include "core/vornaccount.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_serverpublickey.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace kestrane {

VornServices_Base::VornServices_Base(VornAccount& a_oAccount, QString a_sPath)
    : m_rAccount(a_oAccount)
    , m_sServerUrl(KSWebServiceUtilities::serverUrl(a_oAccount.oConfiguration))
    , m_sPath(std::move(a_sPath))
{
}

VornServices_Base::~VornServices_Base() = default;

int VornServices_Base::specialReturnCode(int)
{
    return 1;
}

QString VornServices_Base::hexText(const QString& a_sText)
{
    return QString::fromLatin1(a_sText.toUtf8().toHex().toUpper());
}

int VornServices_Base::runRequest(KSWebServiceUtilities& a_oRequest)
{
    KSRunningRequests::add(a_oRequest);
    const int nResult = a_oRequest.callSync();
    KSRunningRequests::remove(a_oRequest);
    return nResult;
}

bool VornServices_Base::closing()
{
    return KSRunningRequests::closing();
}

bool VornServices_Base::report(const Report& a_fReport, const QString& a_sText)
{
    if (!a_fReport)
        return false;
    a_fReport(a_sText);
    return true;
}

QString VornServices_Base::transportDetail(const QString& a_sTransportText)
{
    // A connection closed or reset says no more than the generic text, which
    // would call unknown what is known: the answer did not come back.
    return a_sTransportText == KSWebServiceUtilities::errorMessage(22) ? QString() : a_sTransportText;
}

QString VornServices_Base::lostAnswerReport(const QString& a_sWhat, const QString& a_sTransportText)
{
    const QString sDetail = transportDetail(a_sTransportText);
    return sDetail.isEmpty() ? a_sWhat : a_sWhat + QLatin1Char('\n') + sDetail;
}

QString VornServices_Base::statusError(const rapidjson::Value& a_oAnswer, int a_nStatus, bool* a_bHasError)
{
    // An empty (or blank) text says nothing: the step's own text is shown.
    const QString sError = KSJsonAnswer::string(a_oAnswer, "error");
    const bool bHasError = !sError.trimmed().isEmpty();
    if (a_bHasError)
        *a_bHasError = bHasError;
    if (bHasError)
        return sError;
    return KSWebServiceUtilities::ERROR_WITH_CODE.arg(a_nStatus);
}

QString VornServices_Base::unsignedRefusalText(int a_nStatus)
{
    return QCoreApplication::translate("VornServices_Base",
                                       "Le serveur a refusé la demande (statut %1).\nVeuillez réessayer ou contacter "
                                       "votre support.")
        .arg(a_nStatus);
}

void VornServices_Base::report(const VornCallOutcome& a_oOutcome)
{
    if (!a_oOutcome.isTaken() && !a_oOutcome.text().isEmpty())
        emitError(a_oOutcome.text());
}

VornCallOutcome VornServices_Base::callTellingRefusal()
{
    const VornCallOutcome oOutcome = call();
    if (oOutcome.isTaken() && m_nTreated != 0)
        return VornCallOutcome::refused(QString(), oOutcome.status());
    if (oOutcome.isRefused())
        report(oOutcome);
    return oOutcome;
}

void VornServices_Base::needServiceKey(VornAccount& a_oAccount)
{
    if (!a_oAccount.bServerKeyKnown)
        VornServices_ServerPublicKey::callService(a_oAccount, KSWebServiceUtilities::serverUrl(a_oAccount.oConfiguration));
}

int VornServices_Base::callServiceImpl()
{
    const VornCallOutcome oOutcome = call();
    if (oOutcome.isTaken())
        return m_nTreated;
    if (m_bHandled)
        return 0;
    if (m_nStopped != 0)
        return m_nStopped;
    report(oOutcome);
    return 1;
}

VornCallOutcome VornServices_Base::call()
{
    m_nStopped = 0;
    m_nTreated = 0;
    m_bHandled = false;
    KSWebServiceUtilities oRequest(m_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + m_sPath,
                                   m_rAccount.oConfiguration);
    if (!m_rAccount.sSession.isEmpty())
        oRequest.addHeader(QStringLiteral("session"), m_rAccount.sSession);

    m_nStopped = setPostParams(oRequest);
    if (m_nStopped != 0)
        return VornCallOutcome::refused(QString());

    {
        // Held from the nonce to the answer: no other signed request of the
        // process may take the service's one outstanding nonce meanwhile.
        QMutexLocker oLock(&KSWebServiceUtilities::g_oMutex);
        if (closing())
            return VornCallOutcome::refused(QString());
        if (m_bNonce
            && oRequest.nonce(m_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/nonce"),
                              m_rAccount.oServerKey)
                   != 2)
            return VornCallOutcome::refused(oRequest.getErrorMessage());
        if (m_bSign && oRequest.sign(m_rAccount.oUserKey, m_sSignString) != 0)
            return VornCallOutcome::refused(KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
        if (closing())
            return VornCallOutcome::refused(QString());
        if (m_fBodyLeft)
            oRequest.setBodyLeftHandler(m_fBodyLeft);
        runRequest(oRequest);
    }

    const bool bLeft = oRequest.bodyLeft();
    if (oRequest.getResultCode() == 2)
        return readAnswer(oRequest.getAnswer(), 200, bLeft);
    if (closing()) {
        // A declaration stopped by quitting is no failure to offer a retry
        // for: the close keeps what a later run needs (declareOnce), which
        // learns from an unknown outcome that the service may hold it.
        if (m_fBodyLeft)
            return bLeft ? VornCallOutcome::unknown(QString()) : VornCallOutcome::refused(QString());
        // Another call tells its end to the caller, still whole: the close
        // waits for its task.
        return VornCallOutcome::refused(oRequest.getErrorMessage());
    }
    return readAnswer(oRequest.errorBody(), oRequest.httpStatus(), bLeft, oRequest.getErrorMessage());
}

VornCallOutcome VornServices_Base::readAnswer(const QString& a_sAnswer, int a_nHttpStatus, bool a_bLeft,
                                              const QString& a_sTransportText)
{
    const bool bHttpError = a_nHttpStatus != 200;
    // No answer of the service's own: what the transport says (or why the
    // answer is not the service's), and the service may have acted on a
    // request that left whole.
    const auto notTheServices = [&](const QString& a_sWhy) {
        const QString sText = bHttpError ? a_sTransportText : a_sWhy;
        return a_bLeft ? VornCallOutcome::unknown(sText) : VornCallOutcome::refused(sText);
    };
    // An answer that no signature vouches for is the service's only under
    // the status of an ordinary answer.
    if (!m_bCheck && bHttpError)
        return notTheServices(QString());
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(a_sAnswer, oAnswer))
        return notTheServices(KSWebServiceUtilities::ERROR_JSON_FORMAT);
    if (m_bCheck && !KSWebServiceUtilities::checkSignature(oAnswer, a_sAnswer, m_rAccount.oServerKey))
        return notTheServices(KSWebServiceUtilities::ERROR_INVALID_SIGNATURE);
    if (!KSJsonAnswer::hasInt(oAnswer, "status"))
        return notTheServices(KSWebServiceUtilities::ERROR_MISSING_DATA);
    // The service's own answer, whatever HTTP status carried it.
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", 0);
    if (nStatus == 0) {
        m_nTreated = treatResponse(oAnswer);
        return VornCallOutcome::taken();
    }
    bool bHasError = false;
    const QString sError = statusError(oAnswer, nStatus, &bHasError);
    if (!bHasError && specialReturnCode(nStatus) == 0) {
        m_bHandled = true;
        return VornCallOutcome::refused(QString(), nStatus);
    }
    // An "error" text that no signature vouches for would speak in the
    // service's name: the program's own words with the status instead.
    if (bHasError && !m_bCheck
        && !KSWebServiceUtilities::checkSignature(oAnswer, a_sAnswer, m_rAccount.oServerKey))
        return VornCallOutcome::refused(unsignedRefusalText(nStatus), nStatus);
    return VornCallOutcome::refused(sError, nStatus);
}

} // namespace kestrane
