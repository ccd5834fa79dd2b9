/*
 * Gathers the helpers that test programs share: the program's identity and translation, a local
 * service started with accounts, waits on the event loop, files planted or read, process start
 * times, child scenarios, steps run as another user, and keyring items. Most are free functions
 * that keep nothing between calls; NoticeReader alone keeps a timer running for as long as it
 * lives. setProgramIdentity should come before clearSettings or any other use of QSettings(),
 * which takes its file from the organization and application names.
 */
#include "testsupport.h"

#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "common/localservice.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"

#include <QCoreApplication>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <rapidjson/document.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorntest {

void setProgramIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane"));
    QCoreApplication::setApplicationName(QStringLiteral("VornFilesPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.9"));
    // A test writes its print job whole before any controller reads it: the
    // pause left to a print back end would only cost every controller 20 s.
    kestrane::VornPrinterController::g_nStartPauseMs = 0;
}

bool installProgramTranslation(QTranslator& a_oTranslator, const QString& a_sLanguage)
{
    // An empty language means the program's built-in texts, so nothing is loaded and that counts
    // as success.
    if (a_sLanguage.isEmpty())
        return true;
    // This looks for vornprinter_<language> with the .qm suffix in the built program's folder, for
    // example vornprinter_fr.qm.
    if (!a_oTranslator.load(QStringLiteral("vornprinter_") + a_sLanguage,
                            QFileInfo(QStringLiteral(VORN_PROGRAM)).absolutePath()))
        return false;
    QCoreApplication::installTranslator(&a_oTranslator);
    return true;
}

void clearSettings()
{
    // This removes the file that QSettings() would use under the identity currently set.
    QFile::remove(QSettings().fileName());
}

NoticeReader::NoticeReader()
{
    // Every 50 ms, each visible message box has its label texts recorded and a push button
    // clicked, so a modal notice cannot stall a test.
    connect(&m_oTimer, &QTimer::timeout, this, [this] {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            auto* pNotice = qobject_cast<kestrane::KSMessageBox*>(pWidget);
            if (!pNotice || !pNotice->isVisible())
                continue;
            for (QLabel* pLabel : pNotice->findChildren<QLabel*>())
                m_lShown << pLabel->text();
            QTest::mouseClick(pNotice->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    m_oTimer.start(50);
}

bool waitForKeyboard(QWidget* a_pWidget, int a_nTimeoutMs)
{
    QPointer<QWidget> pWindow = a_pWidget->window();
    // The QPointer becomes null if the window is destroyed during the wait. The wait then ends and
    // the call returns false instead of using a dead pointer.
    return QTest::qWaitFor([&pWindow] { return !pWindow || QApplication::activeWindow() == pWindow; }, a_nTimeoutMs)
           && pWindow;
}

bool handlePostedEvents(int a_nTimeoutMs)
{
    // Posted events of one thread are handled in the order they came: this
    // call's turn comes after theirs. The context drops it if the wait ends
    // first.
    QObject oContext;
    bool bTurn = false;
    QTimer::singleShot(0, &oContext, [&bTurn] { bTurn = true; });
    // This is false when the queue was not reached within the timeout.
    return QTest::qWaitFor([&bTurn] { return bTurn; }, a_nTimeoutMs);
}

bool writeFile(const QString& a_sPath, const QByteArray& a_oContent)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, while empty content succeeds with an empty file.
    return oFile.write(a_oContent) == a_oContent.size();
}

bool plantInPlaceOfAFile(const QString& a_sPath, const QString& a_sKind, const QByteArray& a_oBytes,
                         const QString& a_sElsewhere)
{
    const QByteArray oPath = QFile::encodeName(a_sPath);
    // For "fifo" and "folder", the call fails when something already exists at the path.
    if (a_sKind == QLatin1String("fifo"))
        return ::mkfifo(oPath.constData(), 0600) == 0;
    if (a_sKind == QLatin1String("folder"))
        return ::mkdir(oPath.constData(), 0700) == 0;
    if (a_sKind == QLatin1String("link")) {
        if (a_sElsewhere.isEmpty())
            return false;
        // The real file sits in a_sElsewhere under the same name, e.g. <elsewhere>/job.pdf for a
        // path ending in job.pdf, and a_sPath becomes a symbolic link to it.
        const QString sTarget = a_sElsewhere + QLatin1Char('/') + QFileInfo(a_sPath).fileName();
        return writeFile(sTarget, a_oBytes) && QFile::link(sTarget, a_sPath);
    }
    if (!writeFile(a_sPath, a_oBytes))
        return false;
    // "theirs" also gives the file to kOtherUser as owner and group, which needs the right to
    // chown. Any other kind is left as a plain file.
    return a_sKind != QLatin1String("theirs") || ::chown(oPath.constData(), kOtherUser, kOtherUser) == 0;
}

QByteArray readFile(const QString& a_sPath)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::ReadOnly))
        return QByteArray();
    return oFile.readAll();
}

qint64 startTimeOf(qint64 a_nPid)
{
    const QByteArray oStat = readFile(QString("/proc/%1/stat").arg(a_nPid));
    // The name in parentheses (field 2) may hold blanks and parentheses.
    const int nNameEnd = oStat.lastIndexOf(')');
    // With no closing parenthesis, as when the process is gone and the read gives nothing, the
    // result is -1.
    if (nNameEnd < 0)
        return -1;
    // From field 3 (the state) on.
    const QList<QByteArray> lFields = oStat.mid(nNameEnd + 2).split(' ');
    bool bNumber = false;
    // Index 0 here is field 3, so index 19 is field 22, the process's start time in clock ticks
    // since boot. For example, "12 (a b) S 1 …" is cut after ") " so that it starts at "S".
    const qint64 nStart = lFields.size() > 19 ? lFields.at(19).toLongLong(&bNumber) : -1;
    return bNumber ? nStart : -1;
}

bool startService(LocalService& a_oService, const QStringList& a_lLogins, const QString& a_sPassword)
{
    using kestrane::VornPrinterConfiguration;
    setProgramIdentity();
    // The settings point at the service before any account is made. The first refused account
    // stops with false and leaves the earlier ones in place.
    if (!a_oService.start())
        return false;
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, a_oService.baseUrl());
    for (const QString& sLogin : a_lLogins) {
        if (!a_oService.control(QStringLiteral("account"), {{"login", sLogin}, {"password", a_sPassword}})
                 .value(QStringLiteral("ok"))
                 .toBool())
            return false;
    }
    return true;
}

bool loadServiceConfiguration(kestrane::VornController& a_oController, const QByteArray& a_oGroups)
{
    rapidjson::Document oAnswer;
    // a_oGroups is the inside of the configuration object: "\"g\":{}" becomes
    // {"configuration":{"g":{}}}.
    const QByteArray oText = "{\"configuration\":{" + a_oGroups + "}}";
    oAnswer.Parse(oText.constData());
    if (oAnswer.HasParseError()) {
        qWarning("not JSON: %s", oText.constData());
        return false;
    }
    a_oController.account().oConfiguration.loadServerConfiguration(oAnswer);
    return true;
}

QByteArray httpGet(const QString& a_sUrl)
{
    QNetworkAccessManager oManager;
    // With no proxy, a request to the local service bypasses any proxy set up in the environment.
    oManager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* pReply = oManager.get(QNetworkRequest(QUrl(a_sUrl)));
    QEventLoop oLoop;
    QObject::connect(pReply, &QNetworkReply::finished, &oLoop, &QEventLoop::quit);
    // The loop ends on the reply or after 20 s, whichever comes first. A timed-out reply gives
    // whatever body had arrived.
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
    // Without the keyring, the child gets a session bus address at a path that does not exist, so
    // it reaches no keyring service.
    if (!a_bWithKeyring) {
        oEnvironment.insert("VORN_TEST_NO_KEYRING", "1");
        oEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorn-test-bus");
    }
    oChild.setProcessEnvironment(oEnvironment);
    oChild.setProcessChannelMode(QProcess::ForwardedChannels);
    oChild.start(QStringLiteral(VORN_SOURCE_DIR "/tests/testenv.sh"),
                 {QCoreApplication::applicationFilePath(), QStringLiteral("--child"), a_sName});
    // This gives -1 when the child runs past 120 s, otherwise its exit code.
    if (!oChild.waitForFinished(120000))
        return -1;
    return oChild.exitCode();
}

QString closedToOthers(const QString& a_sPath)
{
    QString sLevel = QFileInfo(a_sPath).absoluteFilePath();
    // This walks from the path up to the root, and every level must let others pass. For example,
    // /home/u/tmp/f stops at /home/u when that folder is mode 0700.
    for (;; sLevel = QFileInfo(sLevel).absolutePath()) {
        struct stat oInfo;
        if (::stat(QFile::encodeName(sLevel).constData(), &oInfo) != 0 || (oInfo.st_mode & S_IXOTH) == 0)
            return QStringLiteral("another user cannot reach %1 (%2 is closed to others): "
                                  "give TMPDIR a folder that others can pass through")
                .arg(a_sPath, sLevel);
        // Reaching / with every level passable gives an empty string.
        if (sLevel == QLatin1String("/"))
            return QString();
    }
}

QByteArray asOtherUser(const std::function<QByteArray()>& a_fStep)
{
    int aPipe[2];
    // O_CLOEXEC keeps the pipe out of any program that the step may start.
    if (::pipe2(aPipe, O_CLOEXEC) != 0)
        return QByteArray();
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        ::close(aPipe[0]);
        // Groups and group id are dropped before setuid, while the process may still change them.
        // Any failure exits with 2 before the step runs.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        // A short write exits with 3, but the parent never reads exit codes and keeps only the
        // bytes it received.
        const QByteArray oAnswer = a_fStep();
        const bool bWritten = ::write(aPipe[1], oAnswer.constData(), size_t(oAnswer.size())) == oAnswer.size();
        ::_exit(bWritten ? 0 : 3);
    }
    ::close(aPipe[1]);
    QByteArray oAnswer;
    char aBlock[4096];
    ssize_t nRead = 0;
    // This reads until end of file, which comes when the child exits. The parent closed its own
    // write end just above, or the read would never end.
    while ((nRead = ::read(aPipe[0], aBlock, sizeof aBlock)) > 0)
        oAnswer.append(aBlock, int(nRead));
    ::close(aPipe[0]);
    // The child is reaped so that it does not stay behind as a zombie.
    if (nChild > 0)
        ::waitpid(nChild, nullptr, 0);
    return oAnswer;
}

bool storeUnusableKeyringItem(const QByteArray& a_oText)
{
    QProcess oTool;
    oTool.start(QStringLiteral("secret-tool"), {QStringLiteral("store"), QStringLiteral("--label=x"),
                                                QStringLiteral("service"), QStringLiteral("VornFilesPrinter"),
                                                QStringLiteral("account"), QStringLiteral("VornFiles")});
    oTool.waitForStarted();
    // The secret goes to secret-tool's standard input, and closing the channel ends that input.
    oTool.write(a_oText);
    oTool.closeWriteChannel();
    oTool.waitForFinished(20000);
    // This is true only when secret-tool exited normally with code 0.
    return oTool.exitStatus() == QProcess::NormalExit && oTool.exitCode() == 0;
}

} // namespace vorntest
