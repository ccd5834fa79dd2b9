// The machine identifier: stable, tied to the user and to the "UUID" setting,
// checked against Qt's own SHA-256, and computed without starting any process.
#include "core/vornmachineid.h"
#include "core/vornprinterconfiguration.h"

#include "common/testsupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>

#include <signal.h>

using namespace kestrane;
using Config = VornPrinterConfiguration;

namespace {

QString expectedId(const QString& a_sUser, const QByteArray& a_oPlatform, const QString& a_sUuid)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(a_sUser.toUtf8() + a_oPlatform + a_sUuid.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .toUpper());
}

QByteArray machineIdOnDisk()
{
    for (const char* sPath : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QByteArray oText = vorntest::readFile(QString::fromLatin1(sPath));
        oText.replace('\n', QByteArray()).replace('\r', QByteArray());
        if (!oText.isEmpty())
            return oText;
    }
    return QByteArray();
}

// Counts the child processes of this process that ended: every way of
// starting a program (QProcess, popen, system, posix_spawn) ends in one.
std::atomic<int> g_nEndedChildren{0};

void onChildEnded(int)
{
    g_nEndedChildren.fetch_add(1);
}

bool countEndedChildren()
{
    struct sigaction oAction = {};
    oAction.sa_handler = onChildEnded;
    oAction.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&oAction.sa_mask);
    return sigaction(SIGCHLD, &oAction, nullptr) == 0;
}

} // namespace

class TestMachineId : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stableAndWellFormed();
    void newUuidGivesNewIdentifier();
    void otherUserGivesOtherIdentifier();
    void platformText();
    void startsNoProcess();

private:
    QByteArray m_oUser;
};

void TestMachineId::initTestCase()
{
    vorntest::setProgramIdentity();
    m_oUser = qgetenv("USER");
    if (m_oUser.isEmpty()) {
        m_oUser = "vorn-tester";
        qputenv("USER", m_oUser);
    }
}

void TestMachineId::stableAndWellFormed()
{
    Config oConfiguration;
    QVERIFY(!oConfiguration.hasValue(Config::KEY_UUID, Config::Local));
    const QString sFirst = VornMachineId::getHardwareId(oConfiguration);
    QVERIFY2(QRegularExpression("^[0-9A-F]{64}$").match(sFirst).hasMatch(), qPrintable(sFirst));

    // The random part was created and kept, in its braced form.
    const QString sUuid = oConfiguration.valueS(Config::KEY_UUID, QString(), Config::Local);
    QVERIFY2(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(sUuid).hasMatch(), qPrintable(sUuid));
    QCOMPARE(sFirst, expectedId(QString::fromUtf8(m_oUser), machineIdOnDisk(), sUuid));

    QCOMPARE(VornMachineId::getHardwareId(oConfiguration), sFirst);
    // A new store object reads the same setting back.
    Config oAgain;
    QCOMPARE(VornMachineId::getHardwareId(oAgain), sFirst);
    QCOMPARE(oAgain.valueS(Config::KEY_UUID, QString(), Config::Local), sUuid);
}

void TestMachineId::newUuidGivesNewIdentifier()
{
    Config oConfiguration;
    const QString sBefore = VornMachineId::getHardwareId(oConfiguration);
    const QString sOldUuid = oConfiguration.valueS(Config::KEY_UUID, QString(), Config::Local);

    Config::remove(Config::KEY_UUID);
    const QString sAfter = VornMachineId::getHardwareId(oConfiguration);
    const QString sNewUuid = oConfiguration.valueS(Config::KEY_UUID, QString(), Config::Local);
    QVERIFY(!sNewUuid.isEmpty());
    QVERIFY(sNewUuid != sOldUuid);
    QVERIFY(sAfter != sBefore);
    QCOMPARE(sAfter, expectedId(QString::fromUtf8(m_oUser), machineIdOnDisk(), sNewUuid));
}

void TestMachineId::otherUserGivesOtherIdentifier()
{
    Config oConfiguration;
    const QString sMine = VornMachineId::getHardwareId(oConfiguration);
    const QString sUuid = oConfiguration.valueS(Config::KEY_UUID, QString(), Config::Local);

    qputenv("USER", "someone-else");
    const QString sTheirs = VornMachineId::getHardwareId(oConfiguration);
    qunsetenv("USER");
    const QString sNobody = VornMachineId::getHardwareId(oConfiguration);
    qputenv("USER", m_oUser);

    QVERIFY(sTheirs != sMine);
    QCOMPARE(sTheirs, expectedId("someone-else", machineIdOnDisk(), sUuid));
    QCOMPARE(sNobody, expectedId(QString(), machineIdOnDisk(), sUuid));
    QCOMPARE(VornMachineId::getHardwareId(oConfiguration), sMine);
}

void TestMachineId::platformText()
{
    QTemporaryDir oDir;
    QVERIFY(oDir.isValid());
    const QString sMissing = oDir.filePath("missing");
    const QString sBlank = oDir.filePath("blank");
    const QString sId = oDir.filePath("machine-id");
    QVERIFY(vorntest::writeFile(sBlank, "\r\n\n"));
    QVERIFY(vorntest::writeFile(sId, " 3d12\r19c7 \n"));

    // Only line ends go; spaces stay.
    QCOMPARE(VornMachineId::platformText({sId}), QByteArray(" 3d1219c7 "));
    // An absent or blank file gives way to the next one.
    QCOMPARE(VornMachineId::platformText({sMissing, sBlank, sId}), QByteArray(" 3d1219c7 "));
    QCOMPARE(VornMachineId::platformText({sMissing, sBlank}), QByteArray());
    // With no platform text the identifier still stands on the user and UUID.
    QCOMPARE(VornMachineId::identifier("u", QByteArray(), "{x}"), expectedId("u", QByteArray(), "{x}"));
}

void TestMachineId::startsNoProcess()
{
    QVERIFY(countEndedChildren());
    Config oConfiguration;
    const QString sBefore = VornMachineId::getHardwareId(oConfiguration);

    // The count sees a program that ran...
    QProcess oProcess;
    oProcess.start("/bin/true", QStringList());
    QVERIFY(oProcess.waitForFinished(20000));
    QTRY_VERIFY(g_nEndedChildren.load() > 0);

    // ...and computing the identifier, also with a new UUID, runs none.
    g_nEndedChildren.store(0);
    QCOMPARE(VornMachineId::getHardwareId(oConfiguration), sBefore);
    Config::remove(Config::KEY_UUID);
    QVERIFY(VornMachineId::getHardwareId(oConfiguration) != sBefore);
    QTest::qWait(100);
    QCOMPARE(g_nEndedChildren.load(), 0);
}

QTEST_GUILESS_MAIN(TestMachineId)
#include "tst_machineid.moc"
