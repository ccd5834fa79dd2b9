// TRANSFER windows of the same files when one of them ends abruptly. A
// window opened before another's sending was killed (SIGKILL while its
// declaration's answer was awaited) asks the service at ENVOYER, as a new
// run asks at its start, on a local disk as on NFS without its lock manager.
// And the file a window keeps while it is open goes with the window however
// it ends: a SIGTERM takes it, and after a SIGKILL the next sending of the
// same files, which tells the windows still open, removes it instead of
// writing to it.
#include "app/vornprinterwindow.h"
#include "core/vornpendingdeclaration.h"
#include "core/vorntasks.h"
#include "core/vornworkfiles.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vorntransferenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/nfslocks.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "transfer/transferfixture.h"
#include "signin/dialogdriver.h"

#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

using namespace kestrane;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("sender@vornfiles.test");
const QString kReader = QStringLiteral("reader@vornfiles.test");
const QString kTitle = QStringLiteral("Rapport 2024-03");
const QString kDeclaration = QStringLiteral("/v1/printer/updatedocument");

void waitForTasks()
{
    VornTasks::waitAll();
    QCoreApplication::processEvents();
}

// What the wizard gives the controller before ENVOYER: a title and the
// sender with the reader.
void chooseRecipients(VornTransferController& a_oRun)
{
    a_oRun.document().sTitle = kTitle;
    auto* pOwner = new VornEnlistmentContact(kSender, true);
    pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
    a_oRun.document().lContacts = {pOwner};
}

// The entries of the program's data folder for the files a_sIdentity names
// that end with a_sSuffix (".declaring", ".open").
QStringList entriesOf(const QString& a_sIdentity, const QString& a_sSuffix)
{
    return QDir(VornTransferController::pendingFolder())
        .entryList({a_sIdentity + ".*" + a_sSuffix}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A window of the paths in a process of its own, ended with SIGKILL with this
// object when it still runs.
struct ChildRun
{
    QProcess process;
    ~ChildRun()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished(30000);
        }
    }
    bool start(const QString& a_sMode, const QStringList& a_lPaths, vorntest::LockMode a_eLocks)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setEnvironment(QProcess::systemEnvironment()
                               << QString::fromLatin1(vorntest::lockModeEnvironment(a_eLocks)));
        process.start(QCoreApplication::applicationFilePath(), QStringList{a_sMode} + a_lPaths);
        return process.waitForStarted(30000);
    }
    bool end(int a_nSignal)
    {
        return ::kill(pid_t(process.processId()), a_nSignal) == 0 && process.waitForFinished(30000);
    }
};

} // namespace

class TestTransferCrash : public QObject
{
    Q_OBJECT

public:
    // "--send PATHS": a TRANSFER of the paths up to its declaration, signed
    // in as the sender, as the program runs it. Runs until a signal ends it.
    int sendInChild(const QStringList& a_lPaths)
    {
        m_lPaths = a_lPaths;
        VornWorkFiles::removeOnTermination();
        auto pController = readyToSend();
        if (!pController)
            return 11;
        if (!pController->startBuild())
            return 12;
        QCoreApplication::exec();
        return 13;
    }

    // "--open PATHS": a window of the paths at its first screen, as the
    // program runs it (its work files go on SIGTERM); prints "open" once
    // there. Runs until a signal ends it.
    int openInChild(const QStringList& a_lPaths)
    {
        VornWorkFiles::removeOnTermination();
        VornTransferController oWindow(a_lPaths);
        bool bOpen = false;
        if (openWindow(oWindow, bOpen).isEmpty() && bOpen) {
            std::fputs("open\n", stdout);
            std::fflush(stdout);
        }
        QCoreApplication::exec();
        return 13;
    }

private:
    vorntest::LocalService m_oService;
    QTemporaryDir m_oTree;
    QStringList m_lPaths;

    QJsonObject declared(const QString& a_sContentName)
    {
        return m_oService.control("declarations", {{"contentname", a_sContentName}}).value("document").toObject();
    }

    // Signed in, the entries walked, the recipients chosen: the state in
    // which the progress screen starts the build.
    std::unique_ptr<VornTransferController> readyToSend()
    {
        auto pController = std::make_unique<VornTransferController>(m_lPaths);
        QObject::disconnect(pController.get(), &VornController::connectUserDoneSig, pController.get(),
                            &VornTransferController::connectUserDone);
        if (!vorntest::signedInAs(*pController, kSender, kPassword))
            return nullptr;
        bool bTooLarge = false;
        if (pController->getTransferSize(m_lPaths, bTooLarge, pController->m_lEntries) < 0 || bTooLarge)
            return nullptr;
        chooseRecipients(*pController);
        VornAlternateSecurity* pScreen = nullptr;
        if (!pController->alternateSecurity(pScreen) || pScreen)
            return nullptr;
        return pController;
    }

    // The identity of the paths' files as a walk finds them; the program's
    // data folder where their records lie is made.
    QString identityOfThePaths()
    {
        return vorntest::identityOf(m_lPaths);
    }

    // A window of the paths signed in as the sender, up to its first screen
    // (a_rbOpen); what its first question said, if it asked one (answered
    // "Quitter", which ends it).
    static QString openWindow(VornTransferController& a_oWindow, bool& a_rbOpen)
    {
        a_oWindow.launch();
        QString sRead;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&sRead](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QByteArray oPassword(kPassword);
        a_oWindow.connectUser(kSender, oPassword.data(), false, true);
        a_rbOpen = QTest::qWaitFor(
            [&] {
                return !sRead.isEmpty()
                       || (!vorntest::ControllerProbe::loginScreen(a_oWindow) && a_oWindow.window()->currentScreen);
            },
            vorntest::kSignInMs)
                   && sRead.isEmpty();
        waitForTasks();
        return sRead;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(vorntest::startService(m_oService, {kSender, kReader}, kPassword));
        const QString sFolder = QString::fromUtf8("Dossier été");
        QVERIFY(QDir().mkpath(m_oTree.filePath(sFolder)));
        QVERIFY(vorntest::writeFile(m_oTree.filePath(sFolder + "/notes.md"), "# Notes\n"));
        QVERIFY(vorntest::writeFile(m_oTree.filePath(QString::fromUtf8("résumé.txt")), "Résumé du transfert\n"));
        m_lPaths = QStringList{m_oTree.filePath(sFolder), m_oTree.filePath(QString::fromUtf8("résumé.txt"))};
    }

    void windowOpenedBeforeACrashAsksTheService_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::newRow("local file system") << vorntest::LockMode::Local;
        QTest::newRow("NFS without its lock manager") << vorntest::LockMode::NoLockManager;
    }

    // A window is open at its first screen. Another window of the same
    // files, a process of its own, sends them; the service takes the
    // declaration, whose answer the front holds, and that window is killed.
    // ENVOYER in the first asks the service about the record left, as a new
    // run would at its start: the service holds it, the user reads so and
    // chooses to send again ("Envoyer de nouveau"), the record goes, and the
    // sending goes on to its own single declaration.
    void windowOpenedBeforeACrashAsksTheService()
    {
        QFETCH(vorntest::LockMode, locks);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const auto oGone = qScopeGuard([&] {
            for (const QString& sName : entriesOf(sIdentity, ".declaring"))
                QFile::remove(VornTransferController::pendingFolder() + "/" + sName);
        });
        VornTransferController oWindow(m_lPaths);
        bool bOpen = false;
        QCOMPARE(openWindow(oWindow, bOpen), QString());
        QVERIFY(bOpen);

        ChildRun oOther;
        const int nHeld = oFront.taken(kDeclaration, "hold");
        QVERIFY(oFront.holdAnswers(kDeclaration, 120));
        QVERIFY(oOther.start("--send", m_lPaths, locks));
        QTRY_COMPARE_WITH_TIMEOUT(oFront.taken(kDeclaration, "hold"), nHeld + 1, 240000);
        QVERIFY(oOther.end(SIGKILL));
        QVERIFY(oFront.clearRules());
        const QStringList lLeft = entriesOf(sIdentity, ".declaring");
        QCOMPARE(lLeft.size(), 1);
        const QString sContentName = QString::fromLatin1(
            vorntest::readFile(VornTransferController::pendingFolder() + "/" + lLeft.first()).split('\n').value(0));
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        const int nChecks = oFront.forwarded("/v1/printer/documentsecurity");

        // ENVOYER on the recipients screen.
        chooseRecipients(oWindow);
        oWindow.setFilename(kTitle);
        QWidget* pRecipients = oWindow.window()->currentScreen;
        QVERIFY(qobject_cast<VornTransferEnlistment*>(pRecipients));
        auto* pSend = pRecipients->findChild<QPushButton*>("validateButton");
        QVERIFY(pSend);
        QTRY_VERIFY_WITH_TIMEOUT(pSend->isEnabled() && pSend->isVisible(), 30000);
        QString sRead;
        QString sAnswers;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            sAnswers = pYes->text() + "|" + pNo->text() + ", Return: "
                       + (pYes->isDefault() ? pYes->text() : pNo->isDefault() ? pNo->text() : QString());
            QTest::mouseClick(pYes, Qt::LeftButton);
        });
        QSignalSpy oDone(&oWindow, &VornTransferController::vornTransferDone);
        QTest::mouseClick(pSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!sRead.isEmpty(), 120000);
        QCOMPARE(sRead, VornTransferController::alreadyReceivedText());
        QCOMPARE(sAnswers, QString::fromUtf8("Envoyer de nouveau|Quitter, Return: Quitter"));
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), nChecks + 1);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
        waitForTasks();
        QVERIFY(oWindow.document().sContentName != sContentName);
        QCOMPARE(declared(oWindow.document().sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(declared(sContentName).value("declarations").toArray().size(), 1);
        QCOMPARE(entriesOf(sIdentity, ".declaring"), QStringList());
    }

    void windowsFileGoesWithTheWindow_data()
    {
        QTest::addColumn<vorntest::LockMode>("locks");
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, local file system") << vorntest::LockMode::Local << int(SIGTERM);
        QTest::newRow("SIGTERM, NFS without its lock manager") << vorntest::LockMode::NoLockManager << int(SIGTERM);
        QTest::newRow("SIGKILL, local file system") << vorntest::LockMode::Local << int(SIGKILL);
        QTest::newRow("SIGKILL, NFS without its lock manager") << vorntest::LockMode::NoLockManager << int(SIGKILL);
        QTest::newRow("SIGKILL, locks that hold only where taken") << vorntest::LockMode::Unshared << int(SIGKILL);
    }

    // A window of the files, a process of its own, keeps its file while it
    // is open and is ended by a signal. SIGTERM takes the file with it. A
    // SIGKILL leaves it: the next sending of the same files, which tells
    // every window still open, tells it nothing and removes it. A window
    // still open is told.
    void windowsFileGoesWithTheWindow()
    {
        QFETCH(vorntest::LockMode, locks);
        QFETCH(int, signal);
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        QCOMPARE(entriesOf(sIdentity, ".open"), QStringList());
        // Whatever this row leaves, the next finds nothing of it.
        const auto oGone = qScopeGuard([&] {
            for (const QString& sName : entriesOf(sIdentity, ".open"))
                QFile::remove(VornTransferController::pendingFolder() + "/" + sName);
        });

        ChildRun oEnded;
        QVERIFY(oEnded.start("--open", m_lPaths, locks));
        QTRY_VERIFY_WITH_TIMEOUT(oEnded.process.canReadLine() || oEnded.process.state() == QProcess::NotRunning,
                                 vorntest::kSignInMs);
        QCOMPARE(oEnded.process.readLine(), QByteArray("open\n"));
        const QStringList lWindows = entriesOf(sIdentity, ".open");
        QCOMPARE(lWindows.size(), 1);
        const QString sEnded = VornTransferController::pendingFolder() + "/" + lWindows.first();
        QVERIFY(oEnded.end(signal));
        QCOMPARE(QFile::exists(sEnded), signal != SIGTERM);

        // A window still open, and a sending of the same files taken.
        ChildRun oOpen;
        QVERIFY(oOpen.start("--open", m_lPaths, locks));
        QTRY_VERIFY_WITH_TIMEOUT(oOpen.process.canReadLine() || oOpen.process.state() == QProcess::NotRunning,
                                 vorntest::kSignInMs);
        QCOMPARE(oOpen.process.readLine(), QByteArray("open\n"));
        QStringList lOpen = entriesOf(sIdentity, ".open");
        lOpen.removeAll(lWindows.first());
        QCOMPARE(lOpen.size(), 1);
        const QString sOpen = VornTransferController::pendingFolder() + "/" + lOpen.first();
        const QByteArray oOpenBefore = vorntest::readFile(sOpen);

        auto pSending = readyToSend();
        QVERIFY(pSending);
        QSignalSpy oDone(pSending.get(), &VornTransferController::vornTransferDone);
        QVERIFY(pSending->startBuild());
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 120000);
        waitForTasks();
        QVERIFY(!QFile::exists(sEnded));
        QVERIFY(vorntest::readFile(sOpen).size() > oOpenBefore.size());
        pSending.reset();
        QVERIFY(oOpen.end(SIGTERM));
        QCOMPARE(entriesOf(sIdentity, ".open"), QStringList());
    }
};

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    oApplication.setAttribute(Qt::AA_Use96Dpi, true);
    TestTransferCrash oTest;
    const bool bSend = argc >= 3 && std::strcmp(argv[1], "--send") == 0;
    if (bSend || (argc >= 3 && std::strcmp(argv[1], "--open") == 0)) {
        vorntest::setProgramIdentity();
        QStringList lPaths;
        for (int nArgument = 2; nArgument < argc; ++nArgument)
            lPaths << QString::fromLocal8Bit(argv[nArgument]);
        return bSend ? oTest.sendInChild(lPaths) : oTest.openInChild(lPaths);
    }
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&oTest, argc, argv);
}
#include "tst_transfercrash.moc"
