#include "testsupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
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

int runChildScenario(const QString& a_sName, bool a_bWithKeyring)
{
    QProcess oChild;
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    if (!a_bWithKeyring) {
        oEnvironment.insert("VORN_TEST_NO_KEYRING", "1");
        oEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-test-bus");
    }
    oChild.setProcessEnvironment(oEnvironment);
    oChild.setProcessChannelMode(QProcess::ForwardedChannels);
    oChild.start(QStringLiteral(VORN_SOURCE_DIR "/tests/testenv.sh"),
                 {QCoreApplication::applicationFilePath(), QStringLiteral("--child"), a_sName});
    if (!oChild.waitForFinished(120000))
        return -1;
    return oChild.exitCode();
}

bool storeUnusableKeyringItem(const QByteArray& a_oText)
{
    QProcess oTool;
    oTool.start(QStringLiteral("secret-tool"), {QStringLiteral("store"), QStringLiteral("--label=x"),
                                                QStringLiteral("service"), QStringLiteral("VornFilesPrinter"),
                                                QStringLiteral("account"), QStringLiteral("VornFiles")});
    oTool.waitForStarted();
    oTool.write(a_oText);
    oTool.closeWriteChannel();
    oTool.waitForFinished(20000);
    return oTool.exitStatus() == QProcess::NormalExit && oTool.exitCode() == 0;
}

} // namespace vorntest
