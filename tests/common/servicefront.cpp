#include "servicefront.h"

#include "localservice.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace vorntest {

ServiceFront::~ServiceFront()
{
    stop();
}

bool ServiceFront::start(const LocalService& a_oService)
{
    m_oProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_oProcess.start(QStringLiteral(VORN_PYTHON),
                     {QStringLiteral(VORN_SOURCE_DIR "/localservice/vornfront.py"), QStringLiteral("--service"),
                      a_oService.baseUrl()});
    if (!m_oProcess.waitForStarted(10000))
        return false;
    QByteArray oLine;
    while (!oLine.endsWith('\n')) {
        if (!m_oProcess.waitForReadyRead(20000))
            return false;
        oLine += m_oProcess.readLine();
    }
    const QByteArray oTrimmed = oLine.trimmed();
    m_nPort = oTrimmed.startsWith("PORT ") ? oTrimmed.mid(5).toInt() : 0;
    return m_nPort > 0;
}

void ServiceFront::stop()
{
    if (m_oProcess.state() == QProcess::NotRunning)
        return;
    m_oProcess.terminate();
    if (!m_oProcess.waitForFinished(5000)) {
        m_oProcess.kill();
        m_oProcess.waitForFinished(5000);
    }
}

QString ServiceFront::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_nPort);
}

bool ServiceFront::dropAnswers(const QString& a_sPath, int a_nTimes)
{
    return control(QStringLiteral("rule"), {{"path", a_sPath}, {"mode", "drop"}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::holdAnswers(const QString& a_sPath, int a_nSeconds, int a_nTimes)
{
    return control(QStringLiteral("rule"),
                   {{"path", a_sPath}, {"mode", "hold"}, {"seconds", a_nSeconds}, {"times", a_nTimes}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ServiceFront::clearRules()
{
    return control(QStringLiteral("clear")).value(QStringLiteral("ok")).toBool();
}

QJsonArray ServiceFront::log()
{
    return control(QStringLiteral("log")).value(QStringLiteral("requests")).toArray();
}

QJsonObject ServiceFront::control(const QString& a_sName, const QJsonObject& a_oBody)
{
    QNetworkAccessManager oManager;
    oManager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest oRequest(QUrl(baseUrl() + QStringLiteral("/_front/") + a_sName));
    oRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* pReply = oManager.post(oRequest, QJsonDocument(a_oBody).toJson(QJsonDocument::Compact));
    QEventLoop oLoop;
    QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
    QTimer::singleShot(20000, &oLoop, &QEventLoop::quit);
    oLoop.exec();
    const QJsonObject oAnswer = QJsonDocument::fromJson(pReply->readAll()).object();
    delete pReply;
    return oAnswer;
}

} // namespace vorntest
