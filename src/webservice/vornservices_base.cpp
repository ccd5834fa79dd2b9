#include "vornservices_base.h"

#include "app/vorncontroller.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/kswebserviceutilities.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace kestrane {

VornServices_Base::VornServices_Base(VornController* a_pController, QString a_sPath)
    : m_pController(a_pController)
    , m_sServerUrl(KSWebServiceUtilities::serverUrl(a_pController->m_oConfiguration))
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
    VornController::lockWSU(true, a_oRequest);
    const int nResult = a_oRequest.callSync();
    VornController::lockWSU(false, a_oRequest);
    return nResult;
}

bool VornServices_Base::closing()
{
    return KSRunningRequests::closing();
}

bool VornServices_Base::reportByName(VornController* a_pController, const QString& a_sMethod, const QString& a_sText)
{
    if (a_sMethod.isEmpty())
        return false;
    QMetaObject::invokeMethod(a_pController, a_sMethod.toLatin1().constData(), Qt::DirectConnection,
                              Q_ARG(QString, a_sText));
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

int VornServices_Base::callServiceImpl(QString* a_pLostAnswerText)
{
    m_bReportLostAnswer = a_pLostAnswerText == nullptr;
    const int nResult = callServiceImpl();
    if (nResult == kAnswerLost && a_pLostAnswerText)
        *a_pLostAnswerText = m_sLostAnswerText;
    return nResult;
}

int VornServices_Base::callServiceImpl()
{
    KSWebServiceUtilities oRequest(m_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + m_sPath,
                                   m_pController->m_oConfiguration);
    if (!m_pController->m_sSession.isEmpty())
        oRequest.addHeader(QStringLiteral("session"), m_pController->m_sSession);

    const int nParams = setPostParams(oRequest);
    if (nParams != 0)
        return nParams;

    {
        // Held from the nonce to the answer: no other signed request of the
        // process may take the service's one outstanding nonce meanwhile.
        QMutexLocker oLock(&KSWebServiceUtilities::g_oMutex);
        if (closing())
            return 1;
        if (m_bNonce
            && oRequest.nonce(m_sServerUrl + KSWebServiceUtilities::SERVICES_VERSION + QStringLiteral("/nonce"),
                              m_pController->m_oServerKey)
                   != 2) {
            oLock.unlock();
            emitError(oRequest.getErrorMessage());
            return 1;
        }
        if (m_bSign && oRequest.sign(m_pController->m_oUserKey, m_sSignString) != 0) {
            oLock.unlock();
            emitError(KSWebServiceUtilities::ERROR_MAKING_SIGNATURE);
            return 1;
        }
        if (closing())
            return 1;
        if (m_bDeclaration) {
            VornController* pController = m_pController;
            oRequest.setBodyLeftHandler([pController] { pController->declarationBodyLeft(); });
        }
        runRequest(oRequest);
    }

    if (oRequest.getResultCode() != 2) {
        // A refusal once the body had left is the service's only in its own
        // signed words: a gateway or a proxy may refuse in its place after
        // forwarding the request, and the service may have acted on it.
        if (!m_bReportLostAnswer
            && (oRequest.answerLost()
                || (oRequest.refusedOnceBodyLeft() && !foreignAnswerError(oRequest.refusal()).isEmpty()))) {
            m_sLostAnswerText = oRequest.getErrorMessage();
            return kAnswerLost;
        }
        // A declaration stopped by quitting is no failure to offer a retry
        // for: the close keeps what a later run needs (declareOnce).
        if (m_bDeclaration && closing())
            return 1;
        emitError(oRequest.getErrorMessage());
        return 1;
    }
    // Once the body has left, only the service's own answer says what it
    // did: a gateway, a proxy or a captive portal may answer in its place
    // after the service acted.
    if (!m_bReportLostAnswer && oRequest.bodyLeft()) {
        const QString sForeign = foreignAnswerError(oRequest.getAnswer());
        if (!sForeign.isEmpty()) {
            m_sLostAnswerText = sForeign;
            return kAnswerLost;
        }
    }
    return readAnswer(oRequest.getAnswer());
}

QString VornServices_Base::foreignAnswerError(const QString& a_sAnswer) const
{
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(a_sAnswer, oAnswer))
        return KSWebServiceUtilities::ERROR_JSON_FORMAT;
    if (m_bCheck && !KSWebServiceUtilities::checkSignature(oAnswer, a_sAnswer, m_pController->m_oServerKey))
        return KSWebServiceUtilities::ERROR_INVALID_SIGNATURE;
    return QString();
}

int VornServices_Base::readAnswer(const QString& a_sAnswer)
{
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(a_sAnswer, oAnswer)) {
        emitError(KSWebServiceUtilities::ERROR_JSON_FORMAT);
        return 1;
    }
    if (m_bCheck && !KSWebServiceUtilities::checkSignature(oAnswer, a_sAnswer, m_pController->m_oServerKey)) {
        emitError(KSWebServiceUtilities::ERROR_INVALID_SIGNATURE);
        return 1;
    }
    if (!KSJsonAnswer::hasInt(oAnswer, "status")) {
        emitError(KSWebServiceUtilities::ERROR_MISSING_DATA);
        return 1;
    }
    const int nStatus = KSJsonAnswer::integer(oAnswer, "status", 0);
    if (nStatus == 0)
        return treatResponse(oAnswer);
    if (statusIsAnswer(nStatus))
        return 0;
    bool bHasError = false;
    const QString sError = statusError(oAnswer, nStatus, &bHasError);
    if (!bHasError && specialReturnCode(nStatus) == 0)
        return 0;
    emitError(sError);
    return 1;
}

} // namespace kestrane
