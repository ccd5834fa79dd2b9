#include "testsupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace vorntest {

void setProgramIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane"));
    QCoreApplication::setApplicationName(QStringLiteral("VornFilesPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.9"));
}

bool writeFile(const QString& a_sPath, const QByteArray& a_oContent)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return oFile.write(a_oContent) == a_oContent.size();
}

QByteArray readFile(const QString& a_sPath)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::ReadOnly))
        return QByteArray();
    return oFile.readAll();
}

QByteArray httpGet(const QString& a_sUrl)
{
    QNetworkAccessManager oManager;
    oManager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* pReply = oManager.get(QNetworkRequest(QUrl(a_sUrl)));
    QEventLoop oLoop;
    QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
    QTimer::singleShot(20000, &oLoop, &QEventLoop::quit);
    oLoop.exec();
    const QByteArray oBody = pReply->readAll();
    delete pReply;
    return oBody;
}

} // namespace vorntest
