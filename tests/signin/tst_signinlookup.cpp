// The service's name, as the calls look it up: Qt's network layer does it on
// threads of its own, which the application waits for as it ends. With a name
// server that never answers (common/heldlookup.h), quitting during the
// sign-in's look-up ends the program at once, and a look-up that fails tells
// the user that the server was not found, as the chunk transport does.
#include "app/vornapplication.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornprinterfileuploader.h"

#include "common/heldlookup.h"
#include "common/testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstring>

using namespace kestrane;

namespace {

QString hangingServer()
{
    return QStringLiteral("http://%1:8480").arg(vorntest::kHangingName);
}

// Milliseconds of the monotonic clock, which every process of the machine reads
// alike.
qint64 monotonicMs()
{
    QElapsedTimer oClock;
    oClock.start();
    return oClock.msecsSinceReference();
}

QWidget* findWidget(const char* a_sName)
{
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (QWidget* pFound = pTop->findChild<QWidget*>(QString::fromLatin1(a_sName)); pFound && pFound->isVisible())
            return pFound;
    }
    return nullptr;
}

// The child's part, on its event loop: signs in as a user does, waits until
// the service's name is being looked up, then closes the window and answers
// Yes to the question, writing the time of that click (the monotonic clock
// that the parent reads too). Whatever goes wrong ends the program, which
// then writes no time.
void driveTheProgram()
{
    const auto fGiveUp = [] { QCoreApplication::exit(90); };
    if (!QTest::qWaitFor([] { return findWidget("connectButton") != nullptr; }, 60000))
        return fGiveUp();
    QTest::keyClicks(static_cast<QLineEdit*>(findWidget("username")), QStringLiteral("someone@vorn.test"));
    QTest::keyClicks(findWidget("password"), QStringLiteral("Password-1"));
    QTest::mouseClick(findWidget("connectButton"), Qt::LeftButton);
    if (!QTest::qWaitFor([] { return vorntest::heldLookups() > 0; }, vorntest::kSignInMs))
        return fGiveUp();

    // The question is modal: it is answered from the loop that shows it.
    QTimer::singleShot(0, [fGiveUp] {
        if (!QTest::qWaitFor([] { return findWidget("yesBtn") != nullptr; }, 60000))
            return fGiveUp();
        std::printf("yes %lld\n", static_cast<long long>(monotonicMs()));
        std::fflush(stdout);
        QTest::mouseClick(findWidget("yesBtn"), Qt::LeftButton);
    });
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (pTop->isWindow() && pTop->findChild<QWidget*>(QStringLiteral("connectButton")))
            pTop->close();
    }
}

bool g_bChild = false;

void startTheDriver()
{
    if (g_bChild)
        QTimer::singleShot(0, driveTheProgram);
}
Q_COREAPP_STARTUP_FUNCTION(startTheDriver)

// The program itself, in transfer mode (whose window opens on the sign-in),
// with the service at the name that is never found.
int runTheProgram(const char* a_sProgram)
{
    vorntest::setProgramIdentity();
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, hangingServer());
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PROXY_CONF, 0);
    QTemporaryDir oFolder;
    const QString sFile = oFolder.filePath(QStringLiteral("report.txt"));
    if (!vorntest::writeFile(sFile, "report"))
        return 91;
    QByteArray oFile = sFile.toUtf8();
    char aTransfer[] = "TRANSFER";
    char* aArguments[] = {const_cast<char*>(a_sProgram), aTransfer, oFile.data(), nullptr};
    int nArguments = 3;
    g_bChild = true;
    return runVornApplication(nArguments, aArguments);
}

} // namespace

class TestSignInLookup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    void quitEndsTheProgramDuringTheLookup()
    {
        QProcess oChild;
        oChild.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        oChild.start(QStringLiteral(VORN_SOURCE_DIR "/tests/testenv.sh"),
                     {QCoreApplication::applicationFilePath(), QStringLiteral("--child"), QStringLiteral("quit")});
        QVERIFY(oChild.waitForStarted());
        const bool bEnded = oChild.waitForFinished(4 * 60000);
        const qint64 nEnd = monotonicMs();
        if (!bEnded)
            oChild.kill();
        const QByteArray oOutput = oChild.readAllStandardOutput();
        QVERIFY2(bEnded, oOutput.constData());
        QCOMPARE(oChild.exitStatus(), QProcess::NormalExit);
        QCOMPARE(oChild.exitCode(), 0);
        const int nAt = oOutput.lastIndexOf("yes ");
        QVERIFY2(nAt >= 0, oOutput.constData());
        const qint64 nYes = oOutput.mid(nAt + 4).trimmed().toLongLong();
        // The world of the child (its bus, its keyring) goes with it, which
        // takes a moment of its own.
        QVERIFY2(nEnd - nYes < 2000, qPrintable(QStringLiteral("the program ended %1 ms after Yes").arg(nEnd - nYes)));
    }

    void failedLookupSaysServerNotFound()
    {
        VornPrinterConfiguration oConfiguration;
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PROXY_CONF, 0);
        vorntest::releaseLookups();
        auto fHold = qScopeGuard([] { vorntest::holdLookups(); });
        KSWebServiceUtilities oRequest(hangingServer() + QStringLiteral("/v1/nonce"), oConfiguration);
        QCOMPARE(oRequest.callSync(), 8);
        const QString sNotFound = QStringLiteral("Serveur introuvable. Veuillez réessayer ou contacter votre support.");
        QCOMPARE(oRequest.getErrorMessage(), sNotFound);
        // The chunk transport says the same of the same fault.
        QCOMPARE(VornPrinterFileUploader::errorText(8), sNotFound);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "quit") == 0)
        return runTheProgram(argv[0]);
    QApplication oApplication(argc, argv);
    TestSignInLookup oTest;
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_signinlookup.moc"
