#include "localservice.h"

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
    m_oProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_oProcess.start(QStringLiteral(VORN_PYTHON), oArguments);
    if (!m_oProcess.waitForStarted(10000))
        return false;
    // The service prints "PORT <n>" once it listens.
    QByteArray oLine;
    while (!oLine.endsWith('\n')) {
        if (!m_oProcess.waitForReadyRead(20000))
            return false;
        oLine += m_oProcess.readLine();
    }
    const QByteArray oTrimmed = oLine.trimmed();
    if (!oTrimmed.startsWith("PORT "))
        return false;
    m_nPort = oTrimmed.mid(5).toInt();
    return m_nPort > 0;
}

void LocalService::stop()
{
    if (m_oProcess.state() == QProcess::NotRunning)
        return;
    m_oProcess.terminate();
    if (!m_oProcess.waitForFinished(5000)) {
        m_oProcess.kill();
        m_oProcess.waitForFinished(5000);
    }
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
    QNetworkAccessManager oManager;
    oManager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest oRequest(QUrl(baseUrl() + QStringLiteral("/_control/") + a_sPath));
    oRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!m_sCertificateFile.isEmpty()) {
        QFile oCertificate(m_sCertificateFile);
        QSslConfiguration oTls = QSslConfiguration::defaultConfiguration();
        if (oCertificate.open(QIODevice::ReadOnly))
            oTls.setCaCertificates(oTls.caCertificates() << QSslCertificate(oCertificate.readAll()));
        oRequest.setSslConfiguration(oTls);
    }
    QNetworkReply* pReply = oManager.post(oRequest, QJsonDocument(a_oBody).toJson(QJsonDocument::Compact));
    QEventLoop oLoop;
    QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
    QTimer::singleShot(20000, &oLoop, &QEventLoop::quit);
    oLoop.exec();
    const QJsonObject oAnswer = QJsonDocument::fromJson(pReply->readAll()).object();
    delete pReply;
    return oAnswer;
}

int LocalService::chunkRequests(const QString& a_sContentName)
{
    const QString sPath = QStringLiteral("/uploadvornchunked/") + a_sContentName;
    int nCount = 0;
    for (const QJsonValue& oRequest : control(QStringLiteral("log")).value(QStringLiteral("requests")).toArray()) {
        if (oRequest.toObject().value(QStringLiteral("path")).toString().endsWith(sPath))
            ++nCount;
    }
    return nCount;
}

} // namespace vorntest
