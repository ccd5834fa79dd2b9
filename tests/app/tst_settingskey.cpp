// Without a usable settings key (no Secret Service, or an item holding no
// key) the device stays one device for the whole run, so the sign-in works,
// and the login screen says once that the settings will not be kept. The
// settings file itself is readable by its owner only.
#include "app/vorncontroller.h"
#include "core/vornmachineid.h"
#include "core/vornprinterconfiguration.h"
#include "core/vornsettingsfile.h"
#include "signin/vornprinterlogin.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cstring>

using namespace kestrane;
using Config = VornPrinterConfiguration;

namespace {

const char* const kPassword = "Password-1";

// Stubs out saveProfile with an empty override, so a sign-in through this controller stores no
// profile of its own.
class TestController : public VornController
{
public:
    void saveProfile() override {}
};

// Returns the permission bits of a_sPath, including the setuid, setgid and sticky bits kept by the
// 07777 mask; a file that stat cannot reach gives 0, which matches neither 0600 nor 0644, so a
// missing file fails the checks.
uint modeOf(const QString& a_sPath)
{
    struct stat oInfo;
    if (::stat(QFile::encodeName(a_sPath).constData(), &oInfo) != 0)
        return 0;
    return oInfo.st_mode & 07777;
}

} // namespace

class TestSettingsKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // Each row names a scenario for the child process; the keyring column tells runChildScenario
    // whether that child runs with a keyring.
    void withoutUsableKey_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("keyring");
        QTest::newRow("no Secret Service") << "withoutKey" << false;
        QTest::newRow("an item holding no key") << "itemWithoutKey" << true;
    }

    void withoutUsableKey()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, keyring);
        // The child returns 0 only if every check passes; any other code names the first failing
        // step: 2–10 in checkRunWithoutKey, 20 for the keyring item, 99 for an unknown scenario.
        QCOMPARE(vorntest::runChildScenario(scenario, keyring), 0);
    }

    void fileModes_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("file left open to others") << true;
    }

    // Every write leaves the file with mode 600; what it held stays.
    void fileModes()
    {
        QFETCH(bool, existing);
        const QString sPath = QSettings().fileName();
        // Starts each row without a settings file, so in the "new file" row the first Config write
        // is what creates it.
        QFile::remove(sPath);
        if (existing) {
            VornSettings().setValue("Kept", "yes");
            // Leaves the file at 0644 (owner read/write, group and others read) before any Config
            // write, so the check at 94 shows the write narrowing an existing file.
            QVERIFY(QFile::setPermissions(sPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther));
            QCOMPARE(modeOf(sPath), 0644u);
        }
        Config::setValue(Config::KEY_LOGIN, QString("alice@vornfiles.test"));
        QCOMPARE(modeOf(sPath), 0600u);
        Config::setValue(Config::KEY_AUTO_CONNECT, true);
        Config::setValue(Config::KEY_PROXY_CONF, 2);
        // A secure value and a removal go through other write paths, and the mode is checked again
        // after them.
        Config::setValueSecure(Config::KEY_PASSWORD, "secret");
        Config::remove(Config::KEY_AUTO_CONNECT);
        QCOMPARE(modeOf(sPath), 0600u);
        QCOMPARE(Config().valueS(Config::KEY_LOGIN, QString(), Config::Local), QString("alice@vornfiles.test"));
        QCOMPARE(VornSettings().value("Kept").toString(), existing ? QString("yes") : QString());
    }

    // The program puts a file an earlier version left open back to 600 as it starts.
    void programStartMakesTheFilePrivate()
    {
        const QString sPath = QSettings().fileName();
        Config::setValue(Config::KEY_PROXY_CONF, 1);
        // Opens the file to others (0604), as an earlier version might have left it, before the
        // program starts.
        QVERIFY(QFile::setPermissions(sPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QTemporaryDir oSpoolRoot;
        QProcess oProgram;
        QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
        // Points the program's spool at a temporary folder that is removed when oSpoolRoot goes
        // out of scope.
        oEnvironment.insert("VORN_SPOOL_ROOT", oSpoolRoot.path());
        oProgram.setProcessEnvironment(oEnvironment);
        oProgram.start(QStringLiteral(VORN_PROGRAM), QStringList());
        // The program must end on its own within 30 s and exit with code 0.
        QVERIFY(oProgram.waitForFinished(30000));
        QCOMPARE(oProgram.exitCode(), 0);
        QCOMPARE(modeOf(sPath), 0600u);
        // Calling keepPrivate on a file that is already 0600 must leave it at 0600.
        VornSettingsFile::keepPrivate();
        QCOMPARE(modeOf(sPath), 0600u);
    }
};

// --- Scenarios run in a process of their own ---------------------------------

namespace {

// One device for the whole run, a working sign-in, and one notice.
int checkRunWithoutKey()
{
    // Without a usable key, canKeepSettings must report false; otherwise the scenario stops at
    // once with code 2.
    if (Config::canKeepSettings())
        return 2;
    Config oStore;
    const QString sFirst = VornMachineId::getHardwareId(oStore);
    // The id must be 64 characters long and the same on a second call, and it must not be saved
    // under "UUID", since nothing could keep it.
    if (sFirst.size() != 64 || VornMachineId::getHardwareId(oStore) != sFirst || VornSettings().contains("UUID"))
        return 3;

    vorntest::LocalService oService;
    if (!oService.start())
        return 4;
    oService.control("account", {{"login", "nokey@vornfiles.test"}, {"password", kPassword}});
    // The one setting kept in the clear, and so the one still kept.
    Config::setValue(Config::KEY_BASE_URL, oService.baseUrl());
    TestController oController;
    oController.account().sLogin = QStringLiteral("nokey@vornfiles.test");
    QString sError;
    QStringList oErrors;
    QObject::connect(&oController, &VornController::connectUserError, [&](const QString& a_s) { oErrors << a_s; });
    // A true result from this call means the server key step failed.
    if (VornServices_ServerPublicKey::callService(oController.account(), oService.baseUrl()))
        return 5;
    if (VornServices_UserIdentity::callService(oController.account(), oService.baseUrl(), {}, kPassword, true, sError,
                                               QString())
        != 0)
        return 6;
    // On failure, the service log and any connectUserError texts are printed before returning 7.
    if (!oController.authenticate(kPassword).isTaken()) {
        qWarning() << oService.control("log") << oErrors;
        return 7;
    }

    // Builds the text the banner must show, using the same context and source string as the login
    // screen, so the comparison holds under any translation.
    const QString sNotice = QCoreApplication::translate(
        "kestrane::VornPrinterLogin",
        "Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé.");
    const auto banner = [](VornPrinterLogin& a_oScreen) {
        return a_oScreen.findChild<QWidget*>("errorContainer");
    };
    {
        VornPrinterLogin oScreen(oController);
        oScreen.setConnexionMode(0, false);
        oScreen.show();
        if (!QTest::qWaitFor([&] { return banner(oScreen)->isVisible(); }, 5000))
            return 8;
        if (oScreen.findChild<QLabel*>("errorMessage")->text() != sNotice)
            return 9;
    }
    // Once per run: the next login screen (after a sign-out) says nothing.
    VornPrinterLogin oNext(oController);
    oNext.setConnexionMode(0, false);
    oNext.show();
    // Gives the second screen 300 ms to show a banner, if it were going to, before checking that
    // it stays hidden.
    QTest::qWait(300);
    if (banner(oNext)->isVisible())
        return 10;
    return 0;
}

int childScenario(const QString& a_sName)
{
    if (a_sName == "withoutKey")
        return checkRunWithoutKey();
    if (a_sName == "itemWithoutKey") {
        // Stores a keyring item that holds no usable key, then runs the same checks as the case
        // without a Secret Service.
        if (!vorntest::storeUnusableKeyringItem("bm90IGEga2V5\n"))
            return 20;
        return checkRunWithoutKey();
    }
    return 99;
}

} // namespace

int main(int argc, char** argv)
{
    // With "--child <scenario>", the binary runs that one scenario under the same program identity
    // and exits with its code; otherwise it runs the test slots.
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        QApplication oApplication(argc, argv);
        vorntest::setProgramIdentity();
        return childScenario(QString::fromLatin1(argv[2]));
    }
    QApplication oApplication(argc, argv);
    TestSettingsKey oTest;
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_settingskey.moc"
