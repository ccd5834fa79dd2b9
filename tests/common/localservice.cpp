#include "localservice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

namespace vorntest {

LocalService::LocalService() = default;

LocalService::~LocalService()
{
    stop();
}

bool LocalService::start(const QStringList& a_oExtraArguments)
{
    // Without its temporary data folder the service is not started.
    if (!m_oData.isValid())
        return false;
    QStringList oArguments{QStringLiteral(VORN_SOURCE_DIR "/localservice/vornservice.py"),
                           QStringLiteral("--keys"), QStringLiteral(VORN_LOCALSERVICE_KEYS),
                           QStringLiteral("--data"), m_oData.path(),
                           QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                           QStringLiteral("--port"), QStringLiteral("0")};
    if (!m_sCertificateFile.isEmpty())
        oArguments << QStringLiteral("--tls-cert") << m_sCertificateFile << QStringLiteral("--tls-key") << m_sKeyFile;
    oArguments << a_oExtraArguments;
    // Port 0 lets the service pick a free port; the one it picked comes back from its first line,
    // and 0 here means the start failed.
    m_nPort = startStandIn(m_oProcess, oArguments);
    return m_nPort > 0;
}

int startStandIn(QProcess& a_oProcess, const QStringList& a_lArguments)
{
    a_oProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Named as its starter, the test ends the stand-in even when it crashes
    // before the stand-in has begun to watch it.
    a_oProcess.start(QStringLiteral(VORN_PYTHON),
                     a_lArguments + QStringList{QStringLiteral("--starter"),
                                                QString::number(QCoreApplication::applicationPid())});
    if (!a_oProcess.waitForStarted(10000))
        return 0;
    QByteArray oLine;
    // One readLine may return only part of the line, so this reads until the newline has come;
    // each wait gives up after 20 seconds with 0.
    while (!oLine.endsWith('\n')) {
        if (!a_oProcess.waitForReadyRead(20000))
            return 0;
        oLine += a_oProcess.readLine();
    }
    const QByteArray oTrimmed = oLine.trimmed();
    // For example "PORT 41234\n" trims to "PORT 41234" and gives 41234; any other first line gives
    // 0.
    return oTrimmed.startsWith("PORT ") ? oTrimmed.mid(5).toInt() : 0;
}

void stopStandIn(QProcess& a_oProcess)
{
    if (a_oProcess.state() == QProcess::NotRunning)
        return;
    a_oProcess.terminate();
    // Five seconds for SIGTERM, then SIGKILL and five more seconds.
    if (!a_oProcess.waitForFinished(5000)) {
        a_oProcess.kill();
        a_oProcess.waitForFinished(5000);
    }
}

QJsonObject postJson(QNetworkRequest a_oRequest, const QJsonObject& a_oBody)
{
    QNetworkAccessManager oManager;
    oManager.setProxy(QNetworkProxy::NoProxy);
    a_oRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* pReply = oManager.post(a_oRequest, QJsonDocument(a_oBody).toJson(QJsonDocument::Compact));
    QEventLoop oLoop;
    QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
    // The loop ends when the reply finishes or after 20 seconds; a reply that is unfinished or not
    // a JSON object gives an empty object.
    QTimer::singleShot(20000, &oLoop, &QEventLoop::quit);
    oLoop.exec();
    const QJsonObject oAnswer = QJsonDocument::fromJson(pReply->readAll()).object();
    delete pReply;
    return oAnswer;
}

void LocalService::stop()
{
    stopStandIn(m_oProcess);
}

void LocalService::useTls(const QString& a_sCertificateFile, const QString& a_sKeyFile)
{
    m_sCertificateFile = a_sCertificateFile;
    m_sKeyFile = a_sKeyFile;
}

QString LocalService::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_sCertificateFile.isEmpty() ? "http" : "https").arg(m_nPort);
}

QJsonObject LocalService::control(const QString& a_sPath, const QJsonObject& a_oBody)
{
    QNetworkRequest oRequest(QUrl(baseUrl() + QStringLiteral("/_control/") + a_sPath));
    if (!m_sCertificateFile.isEmpty()) {
        QFile oCertificate(m_sCertificateFile);
        QSslConfiguration oTls = QSslConfiguration::defaultConfiguration();
        // The service's certificate is added to the default authorities for this request alone; if
        // the file cannot be read, the default set is used as it is.
        if (oCertificate.open(QIODevice::ReadOnly))
            oTls.setCaCertificates(oTls.caCertificates() << QSslCertificate(oCertificate.readAll()));
        oRequest.setSslConfiguration(oTls);
    }
    return postJson(oRequest, a_oBody);
}

int LocalService::chunkRequests(const QString& a_sContentName)
{
    const QString sPath = QStringLiteral("/uploadvornchunked/") + a_sContentName;
    int nCount = 0;
    // Counts logged requests whose path ends in "/uploadvornchunked/<name>": three such requests
    // for "report" give 3.
    for (const QJsonValue& oRequest : control(QStringLiteral("log")).value(QStringLiteral("requests")).toArray()) {
        if (oRequest.toObject().value(QStringLiteral("path")).toString().endsWith(sPath))
            ++nCount;
    }
    return nCount;
}

QJsonArray LocalService::declarations(const QString& a_sContentName)
{
    // A key missing at any step gives an empty array.
    return control(QStringLiteral("declarations"), {{QStringLiteral("contentname"), a_sContentName}})
        .value(QStringLiteral("document"))
        .toObject()
        .value(QStringLiteral("declarations"))
        .toArray();
}

} // namespace vorntest
