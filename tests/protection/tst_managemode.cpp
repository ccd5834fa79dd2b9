// The MANAGE mode as a user meets it: a document printed to the local service
// with a local copy, then that copy opened with "MANAGE file.vorn", signed in
// on the login screen, its recipients and rights changed on the management
// screen with clicks and keys. What the service then holds is opened the way
// the new recipient would: its wrapped keys, RSA-decrypted with its private
// key, must open the content of the original copy.
#include "app/vornapplication.h"
#include "app/vornprinterwindow.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "protection/vorncontainerheader.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornmanagersecurity.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/ksrunningrequests.h"
#include "webservice/vornservices_reservedocumentid.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kspagetabs.h"

#include "common/accessibleevents.h"
#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/nfslocks.h"
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "common/wrappedkeys.h"
#include "protection/containerreader.h"
#include "signin/dialogdriver.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QScopeGuard>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kestrane;
using vorntest::child;
using vorntest::click;
using vorntest::whenShown;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("owner@vornfiles.test");
const QString kReader = QStringLiteral("first@vornfiles.test");
// Added on the management screen; the service keeps its private key.
const QString kNewcomer = QStringLiteral("newcomer@vornfiles.test");
// Added and removed elsewhere (another window, another computer).
const QString kColleague = QStringLiteral("collegue@vornfiles.test");
// Recipients without an account.
const QString kGuest = QStringLiteral("invite@ailleurs.test");
const QString kOtherGuest = QStringLiteral("autre@ailleurs.test");
const QString kContentPassword = QStringLiteral("Mot-de-passe-contenu-1");

const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Budget 2027) show showpage\n";

// The print mode with its local copy going where the test says.
class CopyingController : public VornPrinterController
{
public:
    using VornPrinterController::VornPrinterController;
    QString m_sNextPath;

protected:
    QString localCopyPath(const QString&) override { return m_sNextPath; }
};

// The MANAGE controller with its notices recorded instead of shown.
class ManageController : public VornManagerController
{
public:
    using VornManagerController::VornManagerController;
    QStringList m_lNotices;
    // Shown in their box as well, as the program shows them.
    bool m_bShowNotices = false;

protected:
    void tell(const QString& a_sText) override
    {
        m_lNotices << a_sText;
        if (m_bShowNotices)
            VornManagerController::tell(a_sText);
    }
};

QByteArray fromBase64(const QJsonValue& a_oValue)
{
    return QByteArray::fromBase64(a_oValue.toString().toLatin1());
}

QJsonObject findUser(const QJsonArray& a_oUsers, const QString& a_sName)
{
    for (const QJsonValue& oValue : a_oUsers) {
        const QJsonObject oUser = oValue.toObject();
        if (oUser.value("username").toString() == a_sName)
            return oUser;
        const QJsonObject oFound = findUser(oUser.value("children").toArray(), a_sName);
        if (!oFound.isEmpty())
            return oFound;
    }
    return QJsonObject();
}

} // namespace

class TestManageMode : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    QTemporaryDir m_oCopies;
    // The document under test:
    QString m_sCopy;        // the print mode's local copy
    QString m_sContentName; // of the printed document
    QByteArray m_oContentKey;
    QByteArray m_oPdf;      // the content the copy holds
    std::unique_ptr<ManageController> m_pManager;

    // A printed document, with what its print declared: each test starts
    // from it as the print left it, whatever the tests before changed (each
    // parameter the print declared is declared again; the one that adds
    // parameters, the protection, has a document of its own).
    struct Printed
    {
        QString sCopy;
        QString sContentName;
        QByteArray oContentKey;
        QByteArray oPdf;
        QJsonObject oDeclared;
    };
    // Sent to the first recipient.
    Printed m_oPlain;
    // Sent to a recipient without an account too, under a content password;
    // printed when a test first needs it.
    Printed m_oProtected;

    // a_oDocument becomes the document under test, as its print declared it.
    void useDocument(const Printed& a_oDocument)
    {
        m_sCopy = a_oDocument.sCopy;
        m_sContentName = a_oDocument.sContentName;
        m_oContentKey = a_oDocument.oContentKey;
        m_oPdf = a_oDocument.oPdf;
        if (lastDeclared() != a_oDocument.oDeclared)
            QVERIFY(declareElsewhere(a_oDocument.oDeclared, true));
    }

    // A document of its own, printed now, becomes the document under test.
    void useNewDocument()
    {
        m_sCopy = m_oCopies.filePath(QStringLiteral("Budget %1.vorn").arg(++m_nPrinted));
        printWithLocalCopy(false);
    }
    int m_nPrinted = 0;

    // The protected document under test, printed first if need be.
    void useProtectedDocument()
    {
        if (m_oProtected.sCopy.isEmpty()) {
            m_sCopy = m_oCopies.filePath(QString::fromUtf8("Budget protégé.vorn"));
            printWithLocalCopy(true);
            if (QTest::currentTestFailed())
                return;
            m_oProtected = printed();
        }
        useDocument(m_oProtected);
    }

    // The document under test as its print declared it.
    Printed printed()
    {
        return {m_sCopy, m_sContentName, m_oContentKey, m_oPdf, lastDeclared()};
    }

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    QJsonArray declarations(const QString& a_sContentName) { return m_oService.declarations(a_sContentName); }

    CryptoPP::InvertibleRSAFunction recipientKey(const QString& a_sName)
    {
        const QJsonObject oRecord =
            m_oService.control("recipient", {{"username", a_sName}}).value("recipient").toObject();
        QString sFile = oRecord.value("private_key_file").toString();
        if (QFileInfo(sFile).isRelative())
            sFile = m_oService.dataFolder() + "/recipient_keys/" + sFile;
        return vorntest::privateKeyFromPem(vorntest::readFile(sFile));
    }

    // The content part of the copy opened with a key: the copy's first part
    // starts after its header, at the offset the first declaration's index gives.
    bool openCopy(const QByteArray& a_oAesKey, QByteArray& a_oPdf)
    {
        QVector<vorntest::IndexRecord> lRecords;
        const QJsonObject oFirst = declarations(m_sContentName).at(0).toObject().value("params").toObject();
        if (!vorntest::readPrintIndex(fromBase64(oFirst.value("index")), lRecords) || lRecords.isEmpty())
            return false;
        const QByteArray oCopy = vorntest::readFile(m_sCopy);
        return vorntest::decryptPart(oCopy.mid(int(lRecords.first().offset), int(lRecords.first().size)), a_oAesKey,
                                     lRecords.first().iv, a_oPdf);
    }

    // Prints a document for the sender and the first recipient (and a
    // recipient without an account, under a content password: a_bProtected),
    // keeping a local copy (no upload) at m_sCopy and declaring it; it becomes
    // the document under test.
    void printWithLocalCopy(bool a_bProtected)
    {
        vorntest::PrintJob oJob("job1", kPostScript);
        auto pPrinter = std::make_unique<CopyingController>(oJob.folder.path(), oJob.name);
        QObject::disconnect(pPrinter.get(), &VornController::connectUserDoneSig, pPrinter.get(),
                            &VornPrinterController::connectUserDone);
        QObject::disconnect(pPrinter.get(), &VornController::documentOptionsRetrieved, pPrinter.get(),
                            &VornPrinterController::documentReadyToConfigure);
        QSignalSpy oSignedIn(pPrinter.get(), &VornController::connectUserDoneSig);
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(*pPrinter);
        pPrinter->connectUser(kSender, oPassword.data(), false, true);
        QVERIFY(oSignedIn.wait(vorntest::kSignInMs));
        waitForTasks();

        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
        if (a_bProtected)
            pOwner->m_lChildren.append(new VornEnlistmentContact(kGuest, false));
        pPrinter->document().lContacts = {pOwner};
        pPrinter->document().sTitle = QStringLiteral("Budget 2027");
        pPrinter->document().bPrintable = true;
        pPrinter->document().bDownloadable = true;
        // A period too: the service keeps a parameter once declared, so the
        // document is put back as printed by declaring each one again.
        pPrinter->document().oPeriodStart = QDateTime::fromSecsSinceEpoch(1700000000);
        pPrinter->document().oPeriodEnd = QDateTime::fromSecsSinceEpoch(1893456000);
        QCOMPARE(pPrinter->reserveDocument(), 0);
        VornAlternateSecurity* pScreen = nullptr;
        QVERIFY(pPrinter->alternateSecurity(pScreen));
        // The guest has no account: the protection screen would follow, where
        // the sender chooses the password mode.
        QCOMPARE(bool(pScreen), a_bProtected);
        if (a_bProtected) {
            delete pScreen;
            vorntest::ControllerProbe::alternateSecurity(*pPrinter) = nullptr;
            pPrinter->setSecurityMode(2, kContentPassword);
        }
        pPrinter->document().bSaveLocal = true;
        pPrinter->m_sNextPath = m_sCopy;
        QSignalSpy oDone(pPrinter.get(), &VornPrinterController::vornFinalizationDone);
        m_oContentKey.clear();
        CopyingController* pSending = pPrinter.get();
        connect(
            pSending, &VornPrinterController::vornConversionProgress, this,
            [this, pSending](float a_fShare) {
                if (a_fShare == 1.0f && m_oContentKey.isEmpty())
                    m_oContentKey = vorntest::toBytes(pSending->document().oAesKey);
            },
            Qt::DirectConnection);
        pPrinter->generateVornFile();
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        waitForTasks();
        m_sContentName = pPrinter->document().sContentName;
        // Declared: the sender no longer holds the content key, taken here
        // as the declaration started.
        QVERIFY(pPrinter->document().oAesKey.empty());
        QCOMPARE(m_oContentKey.size(), 32);
        QVERIFY(openCopy(m_oContentKey, m_oPdf));
        QVERIFY(m_oPdf.startsWith("%PDF"));
    }

    QWidget* screen() const { return m_pManager->window()->currentScreen; }

    // "VornFilesPrinter MANAGE <path>" up to the login screen; a window
    // opened beside others of its document is titled with its number.
    void startProgram(const QString& a_sPath, int a_nNumber = 1)
    {
        const VornLaunchRequest oRequest =
            VornStartup::parseCommandLine({"VornFilesPrinter", "-style", "x", "MANAGE", a_sPath});
        QCOMPARE(oRequest.mode, VornLaunchRequest::Manage);
        m_pManager = std::make_unique<ManageController>(oRequest.managePath, true);
        QVERIFY(m_pManager->init());
        m_pManager->launch();
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen()));
        QCOMPARE(m_pManager->window()->windowTitle(),
                 a_nNumber > 1 ? QString::fromUtf8("%1 — %2").arg(a_sPath).arg(a_nNumber) : a_sPath);
    }

    void signIn()
    {
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        click(pLogin, "connectButton");
    }

    // Signs in and waits for the management screen (null when it did not come).
    VornManagerSecurity* signInToTheScreen()
    {
        signIn();
        QElapsedTimer oClock;
        oClock.start();
        while (!qobject_cast<VornManagerSecurity*>(screen()) && oClock.elapsed() < vorntest::kSignInMs)
            QTest::qWait(20);
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        if (pScreen)
            pScreen->setBandDuration(100000);
        return pScreen;
    }

    // Types an address in the recipients tab and adds it; the update button
    // waits for the look-up.
    void addRecipient(QWidget* a_pScreen, const QString& a_sAddress)
    {
        auto* pValidate = child<QWidget>(child<QWidget>(a_pScreen, "buttonContainer"), "validateButton");
        // The editor waits for the account's directories first.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(a_pScreen, "contactEdit")->isEnabled(), 30000);
        QTest::keyClicks(child<QLineEdit>(a_pScreen, "contactEdit"), a_sAddress);
        click(a_pScreen, "addContactButton");
        QVERIFY(!pValidate->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(pValidate->isEnabled(), 30000);
        QVERIFY(child<QLineEdit>(a_pScreen, "contactEdit")->text().isEmpty());
    }

    // Closes the program from the screen's quit button, answering yes.
    void quitFromTheScreen()
    {
        auto pWatch = whenShown<KSMessageBoxYN>(
            [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton); });
        QVERIFY(vorntest::runUntilQuit([this] { click(child<QWidget>(screen(), "buttonContainer"), "quitButton"); }, 30000));
        waitForTasks();
        m_pManager.reset();
    }

    static QString bandText(QWidget* a_pScreen)
    {
        auto* pBand = a_pScreen->findChild<QLabel*>("band");
        return pBand && pBand->isVisible() ? pBand->text() : QString();
    }

    static void validate(QWidget* a_pScreen)
    {
        click(child<QWidget>(a_pScreen, "buttonContainer"), "validateButton");
    }

    static void toggle(QWidget* a_pScreen, const char* a_sCheck)
    {
        if (child<QWidget>(a_pScreen, "optionsContainer")->isHidden())
            click(a_pScreen, "options");
        auto* pCheck = child<QCheckBox>(a_pScreen, a_sCheck);
        QTest::mouseClick(pCheck, Qt::LeftButton, {}, QPoint(4, pCheck->height() / 2));
    }

    // The recipients' tab, and the cross of a_sName's row, once the editor
    // has the account's directories.
    void removeRecipient(QWidget* a_pScreen, const QString& a_sName)
    {
        click(a_pScreen, "contacts");
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(a_pScreen, "contactEdit")->isEnabled(), 30000);
        VornPrinterContactCell* pFound = nullptr;
        for (auto* pRow : a_pScreen->findChildren<VornPrinterContactCell*>()) {
            if (pRow->contact() && pRow->contact()->m_sUserName == a_sName)
                pFound = pRow;
        }
        QVERIFY(pFound);
        QTest::mouseClick(pFound->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
        QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, a_sName));
    }

    QJsonObject lastDeclared()
    {
        return declarations(m_sContentName).last().toObject().value("params").toObject();
    }

    static QJsonArray usersOf(const QJsonObject& a_oParams)
    {
        return QJsonDocument::fromJson(a_oParams.value("users").toString().toUtf8()).array();
    }

    // The latest declaration's recipients, a_sRemoved left out and
    // a_sAdded under the owner, as another client would declare them.
    QString usersChanged(const QString& a_sRemoved, const QString& a_sAdded)
    {
        QJsonArray oUsers = usersOf(lastDeclared());
        // None to change: declareElsewhere refuses what this gives back.
        if (oUsers.isEmpty())
            return QString();
        QJsonObject oOwner = oUsers.at(0).toObject();
        QJsonArray oChildren;
        for (const QJsonValue& oChild : oOwner.value("children").toArray()) {
            if (oChild.toObject().value("username").toString() != a_sRemoved)
                oChildren.append(oChild);
        }
        if (!a_sAdded.isEmpty())
            oChildren.append(QJsonObject{{"username", a_sAdded},
                                         {"id", 4242},
                                         {"canaddrights", false},
                                         {"children", QJsonArray()},
                                         {"inactive", 0},
                                         {"aeskey", oOwner.value("aeskey")},
                                         {"hmackey", oOwner.value("hmackey")},
                                         {"private", false},
                                         {"securitymode", 0},
                                         {"acknowledge", false},
                                         {"parentid", oOwner.value("id")}});
        oOwner.insert("children", oChildren);
        oUsers.replace(0, oOwner);
        return QString::fromUtf8(QJsonDocument(oUsers).toJson(QJsonDocument::Compact));
    }

    // A change made elsewhere: a declaration of the document by another
    // client of the same account, over its latest one (or a_oParams whole).
    // No recipients is no declaration.
    bool declareElsewhere(const QJsonObject& a_oParams, bool a_bWhole = false)
    {
        if (a_oParams.contains("users") && a_oParams.value("users").toString().isEmpty())
            return false;
        return m_oService
            .control("declarations/add", {{"contentname", m_sContentName}, {"params", a_oParams}, {"whole", a_bWhole}})
            .value("ok")
            .toBool();
    }

    // Waits for the notice that a change was made elsewhere, and for the
    // screen made anew that comes before it.
    QString waitForChangeNotice(QWidget* a_pOldScreen)
    {
        QElapsedTimer oClock;
        oClock.start();
        while (m_pManager->m_lNotices.isEmpty() && oClock.elapsed() < 30000)
            QTest::qWait(20);
        if (m_pManager->m_lNotices.isEmpty() || screen() == a_pOldScreen)
            return QString();
        if (auto* pScreen = qobject_cast<VornManagerSecurity*>(screen()))
            pScreen->setBandDuration(100000);
        return m_pManager->m_lNotices.takeFirst();
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        for (const QString& sLogin : {kSender, kReader})
            QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", QString(kPassword)}})
                        .value("ok")
                        .toBool());
        // The newcomer has an account of its own (no protection screen),
        // whose private key the test can read.
        for (const QString& sName : {kNewcomer, kColleague})
            QVERIFY(m_oService.control("recipient", {{"username", sName}, {"account", true}}).value("ok").toBool());
        m_sCopy = m_oCopies.filePath(QString::fromUtf8("Budget été.vorn"));
        printWithLocalCopy(false);
        m_oPlain = printed();
    }

    void init() { useDocument(m_oPlain); }

    // Whether a run holds the file a_sPath: another description's write
    // lock is there.
    static bool lockedByAnother(const QString& a_sPath)
    {
        const int nFd = ::open(QFile::encodeName(a_sPath).constData(), O_RDWR | O_CLOEXEC);
        if (nFd < 0)
            return false;
        struct flock oLock = {};
        oLock.l_type = F_WRLCK;
        oLock.l_whence = SEEK_SET;
        const bool bLocked = ::fcntl(nFd, F_OFD_GETLK, &oLock) == 0 && oLock.l_type != F_UNLCK;
        ::close(nFd);
        return bLocked;
    }

    // The start of a_oRun up to its question, if any, answered "Ouvrir quand
    // même" (a_bOpenAnyway) or "Quitter": what it said, then "quit" when the
    // program ends; the answers and the one Return presses in a_pAnswers.
    static QString openedAsked(ManageController& a_oRun, bool a_bOpenAnyway, QString* a_pAnswers = nullptr)
    {
        QString sRead;
        auto pWatch = whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sRead = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            if (a_pAnswers)
                *a_pAnswers =
                    pYes->text() + "|" + pNo->text() + ", Return: " + (pYes->isDefault() ? pYes->text() : QString());
            QTest::mouseClick(a_bOpenAnyway ? pNo : pYes, Qt::LeftButton);
        });
        const bool bOpened = a_oRun.init();
        if (!a_oRun.m_lNotices.isEmpty())
            return QStringLiteral("notice: ") + a_oRun.m_lNotices.join('|');
        return bOpened ? sRead : QStringLiteral("quit");
    }

    // A document open in a MANAGE window is that window's: a second MANAGE
    // of it, by its path or a copy's, says so before the sign-in and offers
    // to quit (Return) or to open it anyway, whether the first is the
    // program in a process of its own or a window of this one, and on a home
    // on NFS too. Where the file system refuses locks, whether it is open
    // elsewhere cannot be told: every start asks the same way. A window
    // opened anyway holds the document too: once the first is gone, a third
    // is still told of it. Once every window is gone, the document opens
    // without a word.
    void secondWindowOfTheSameDocument_data()
    {
        QTest::addColumn<bool>("program");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("openAnyway");
        QTest::addColumn<vorntest::LockMode>("locks");
        const vorntest::LockMode eLocal = vorntest::LockMode::Local;
        QTest::newRow("the program, quit") << true << false << false << eLocal;
        QTest::newRow("the program, a copy, quit") << true << true << false << eLocal;
        QTest::newRow("a window, opened anyway") << false << false << true << eLocal;
        QTest::newRow("the program, a copy, opened anyway") << true << true << true << eLocal;
        QTest::newRow("home on NFS, quit") << false << false << false << vorntest::LockMode::Nfs;
        QTest::newRow("home on NFS, opened anyway") << false << false << true << vorntest::LockMode::Nfs;
        QTest::newRow("no lock manager, opened anyway")
            << false << false << true << vorntest::LockMode::NoLockManager;
    }

    void secondWindowOfTheSameDocument()
    {
        QFETCH(bool, program);
        QFETCH(bool, copy);
        QFETCH(bool, openAnyway);
        QFETCH(vorntest::LockMode, locks);
        const bool bUnsure = locks == vorntest::LockMode::NoLockManager;
        QString sPath = m_sCopy;
        if (copy) {
            sPath = m_oCopies.filePath(QStringLiteral("autre copie.vorn"));
            QFile::remove(sPath);
            QVERIFY(QFile::copy(m_sCopy, sPath));
        }
        const QDir oHolds(VornManagerController::openDocumentsFolder());
        QProcess oFirstProgram;
        std::unique_ptr<ManageController> pFirst;
        const auto oEnd = qScopeGuard([&oFirstProgram] {
            if (oFirstProgram.state() != QProcess::NotRunning) {
                ::kill(pid_t(oFirstProgram.processId()), SIGTERM);
                oFirstProgram.waitForFinished(30000);
            }
        });
        if (program) {
            oFirstProgram.setProcessChannelMode(QProcess::ForwardedChannels);
            oFirstProgram.start(QStringLiteral(VORN_PROGRAM), {"MANAGE", m_sCopy});
            QVERIFY(oFirstProgram.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(oHolds.entryList(QDir::Files).size() == 1
                                         && lockedByAnother(oHolds.filePath(oHolds.entryList(QDir::Files).first())),
                                     60000);
        }
        vorntest::setLockMode(locks);
        const auto oLocal = qScopeGuard([] { vorntest::setLockMode(vorntest::LockMode::Local); });
        if (!program) {
            pFirst = std::make_unique<ManageController>(m_sCopy, true);
            // Where nothing can be told, the first is asked too.
            auto pWatch = whenShown<KSMessageBoxYN>(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); });
            QVERIFY(pFirst->init());
            QCOMPARE(bool(*pWatch), bUnsure);
        }

        const QString sOpenElsewhere =
            bUnsure ? VornManagerController::unsureOpenText() : VornManagerController::openElsewhereText();
        auto pSecond = std::make_unique<ManageController>(sPath, true);
        QString sAnswers;
        QCOMPARE(openedAsked(*pSecond, openAnyway, &sAnswers), openAnyway ? sOpenElsewhere : QString("quit"));
        if (openAnyway) {
            // Its window is told from the first one by its number, and a
            // third from both; where nothing can be told, no number.
            const QString sNumber = bUnsure ? QString() : QString::fromUtf8(" — 2");
            pSecond->launch();
            QCOMPARE(pSecond->window()->windowTitle(), sPath + sNumber);
            QCOMPARE(pSecond->window()->accessibleName(),
                     QString::fromUtf8("Gérer « %1 »").arg(QFileInfo(sPath).fileName()) + sNumber);
            if (!bUnsure) {
                ManageController oThird(sPath, true);
                QCOMPARE(openedAsked(oThird, true), sOpenElsewhere);
                oThird.launch();
                QCOMPARE(oThird.window()->windowTitle(), sPath + QString::fromUtf8(" — 3"));
            }
        }
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Ouvrir quand même, Return: Quitter"));
        if (!openAnyway)
            pSecond.reset();

        // The first window goes (the program on a SIGTERM): the document is
        // still open in the second, if it was opened anyway.
        if (program) {
            QCOMPARE(::kill(pid_t(oFirstProgram.processId()), SIGTERM), 0);
            QVERIFY(oFirstProgram.waitForFinished(30000));
        }
        pFirst.reset();
        if (bUnsure)
            return;
        if (pSecond) {
            ManageController oThird(sPath, true);
            QCOMPARE(openedAsked(oThird, false), QString("quit"));
            pSecond.reset();
        }
        // Every window gone: the next opens the document at once.
        ManageController oNext(sPath, true);
        auto pRefused = vorntest::refuseWhenShown<KSMessageBoxYN>(2000);
        QVERIFY(oNext.init());
        QVERIFY(!*pRefused);
    }

    // A program data folder that fails its checks ("documents" a link or a
    // file) cannot keep the window's hold, which only warns of another
    // window: whether the document is open elsewhere cannot be told, and the
    // start says so before the sign-in, naming the folder and why, with
    // "Quitter" (Return) or "Ouvrir quand même", as for a lock that cannot
    // be told. The folder is left as it is.
    void documentsFolderThatFailsItsChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("openAnyway");
        QTest::newRow("a link, quit") << "link" << int(VornSafeFolder::Fault::Link) << false;
        QTest::newRow("a link, opened anyway") << "link" << int(VornSafeFolder::Fault::Link) << true;
        QTest::newRow("a file, opened anyway") << "file" << int(VornSafeFolder::Fault::NotFolder) << true;
    }

    void documentsFolderThatFailsItsChecks()
    {
        QFETCH(QString, kind);
        QFETCH(int, fault);
        QFETCH(bool, openAnyway);
        const QString sFolder = VornManagerController::openDocumentsFolder();
        QTemporaryDir oElsewhere;
        QDir(sFolder).removeRecursively();
        QVERIFY(kind == "link" ? QFile::link(oElsewhere.path(), sFolder) : vorntest::writeFile(sFolder, "x"));
        const auto oBack = qScopeGuard([&] { QFile::remove(sFolder); });

        ManageController oRun(m_sCopy, true);
        QString sAnswers;
        const QString sExpected = VornManagerController::unusableFolderText(
            VornSafeFolder::Finding(VornSafeFolder::Fault(fault), sFolder));
        QCOMPARE(openedAsked(oRun, openAnyway, &sAnswers), openAnyway ? sExpected : QString("quit"));
        QCOMPARE(sAnswers, QString::fromUtf8("Quitter|Ouvrir quand même, Return: Quitter"));
        QVERIFY(sExpected.contains(KSOutsideText::isolatedPath(sFolder)));
        QCOMPARE(QFileInfo(sFolder).isSymLink(), kind == "link");
        QCOMPARE(QDir(oElsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The printed copy opened in MANAGE mode: one recipient and the print
    // right changed on the screen reach the service, and the newcomer's keys
    // open the original content.
    void changeRecipientsAndRights()
    {
        const int nBefore = declarations(m_sContentName).size();
        startProgram(m_sCopy);
        QCOMPARE(m_pManager->document().sContentName, m_sContentName);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QCOMPARE(m_pManager->window()->windowTitle(), QStringLiteral("Budget 2027"));
        QVERIFY(KSPageTabs::isSelected(child<QAbstractButton>(pScreen, "contacts")));
        QVERIFY(child<QWidget>(pScreen, "optionsContainer")->isHidden());

        addRecipient(pScreen, kNewcomer);
        click(pScreen, "options");
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        QVERIFY(!pForbidPrint->isChecked());
        QTest::mouseClick(pForbidPrint, Qt::LeftButton, {}, QPoint(4, pForbidPrint->height() / 2));
        QVERIFY(pForbidPrint->isChecked());
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QVERIFY2(!child<QWidget>(pScreen, "buttonContainer")->isEnabled(), qPrintable(bandText(pScreen)));
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());

        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nBefore + 1);
        const QJsonObject oFirst = oDeclarations.at(0).toObject().value("params").toObject();
        const QJsonObject oUpdate = oDeclarations.last().toObject().value("params").toObject();
        // Nothing new was encrypted: no index, the stored version and integrity value.
        QVERIFY(!oUpdate.contains("index"));
        QCOMPARE(oUpdate.value("version"), oFirst.value("version"));
        QCOMPARE(oUpdate.value("hmac"), oFirst.value("hmac"));
        QCOMPARE(oUpdate.value("printable").toString(), QStringLiteral("false"));
        QCOMPARE(oUpdate.value("downloadable").toString(), QStringLiteral("true"));
        QCOMPARE(oUpdate.value("title").toString(), QStringLiteral("Budget 2027"));

        const QJsonArray oUsers = QJsonDocument::fromJson(oUpdate.value("users").toString().toUtf8()).array();
        QCOMPARE(oUsers.size(), 1);
        QCOMPARE(oUsers.at(0).toObject().value("username").toString(), kSender);
        const QJsonObject oNewcomer = findUser(oUsers, kNewcomer);
        QVERIFY(!findUser(oUsers, kReader).isEmpty());
        QVERIFY(!oNewcomer.isEmpty());

        // The newcomer opens the content of the copy with its own key.
        const CryptoPP::InvertibleRSAFunction oKey = recipientKey(kNewcomer);
        const QByteArray oAes = vorntest::unwrapKey(oKey, 0, oNewcomer.value("aeskey").toString());
        const QByteArray oHmac = vorntest::unwrapKey(oKey, 0, oNewcomer.value("hmackey").toString());
        QCOMPARE(oAes.size(), 32);
        QCOMPARE(oAes, m_oContentKey);
        QByteArray oPdf;
        QVERIFY(openCopy(oAes, oPdf));
        QCOMPARE(oPdf, m_oPdf);
        QCOMPARE(vorntest::hmacSha256Base64(oHmac, vorntest::readFile(m_sCopy)),
                 oFirst.value("hmac").toString().toLatin1());

        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }

    // The recipients read from the stored document carry whether each is
    // of the sender's company, or without the mark the service is asked
    // (the update waiting meanwhile): "Activer pour tous sauf membres de ma
    // société" leaves the colleague alone, gives the receipt to the others,
    // says so, and the update declares just that.
    void acknowledgementButTheCompanyOfAStoredDocument_data()
    {
        QTest::addColumn<bool>("marks");
        QTest::newRow("marked") << true;
        QTest::newRow("asked") << false;
    }

    void acknowledgementButTheCompanyOfAStoredDocument()
    {
        QFETCH(bool, marks);
        m_oService.control("directory", {{"marks", marks}});
        const auto oMarks = qScopeGuard([this] {
            m_oService.control("directory", {{"marks", true}});
            m_oService.control("fail/clear");
        });
        const QString sCheck = QStringLiteral("/v1/printer/isfromsamecompany");
        // Answered late enough to be seen waiting.
        m_oService.control("fail", {{"path", sCheck}, {"delay", 0.5}});
        const QString sBefore = lastDeclared().value("users").toString();
        const auto oRestore = qScopeGuard([&] { QVERIFY(declareElsewhere({{"users", sBefore}})); });
        // The reader, an account of the sender's company, and the newcomer,
        // outside it, once each.
        QVERIFY(declareElsewhere({{"users", usersChanged(kNewcomer, QString())}}));
        QVERIFY(declareElsewhere({{"users", usersChanged(QString(), kNewcomer)}}));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        m_oService.control("log/clear");

        vorntest::AccessibleEvents oEvents;
        auto* pMenuButton = child<QPushButton>(pScreen, "ackMenuBtn");
        pMenuButton->setFocus(Qt::TabFocusReason);
        bool bChosen = false;
        QTimer::singleShot(100, [&] {
            auto* pMenu = vorntest::visibleTopLevel<QMenu>();
            QVERIFY(pMenu);
            QTest::keyClick(pMenu, Qt::Key_Down);
            QTest::keyClick(pMenu, Qt::Key_Return);
            bChosen = true;
        });
        QTest::keyClick(pMenuButton, Qt::Key_Space);
        QTRY_VERIFY(bChosen);
        auto* pValidate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QCOMPARE(pValidate->isEnabled(), marks);
        QTRY_VERIFY_WITH_TIMEOUT(!oEvents.announcements().isEmpty(), 30000);
        QVERIFY(pValidate->isEnabled());
        QCOMPARE(oEvents.announcements(),
                 QStringList{QString::fromUtf8("Accusé de réception activé pour vos destinataires hors de votre "
                                               "société, les autres inchangés.")});
        QStringList lAsked;
        for (const QJsonValue& oRequest : m_oService.control("log").value("requests").toArray()) {
            if (oRequest.toObject().value("path").toString() == sCheck)
                lAsked << oRequest.toObject().value("params").toObject().value("username").toString();
        }
        QCOMPARE(lAsked.contains(kReader), !marks);
        QCOMPARE(lAsked.contains(kNewcomer), !marks);
        QStringList lTicked;
        for (auto* pRow : pScreen->findChildren<VornPrinterContactCell*>()) {
            const VornEnlistmentContact* pRecord = pRow->contact();
            if (pRecord->m_bOwner)
                continue;
            QCOMPARE(pRow->findChild<QCheckBox*>("ackState")->isChecked(), pRecord->m_bAcknowledge);
            if (pRecord->m_bAcknowledge)
                lTicked << pRecord->m_sUserName;
        }
        QVERIFY2(!lTicked.contains(kReader), qPrintable(lTicked.join(", ")));
        QVERIFY2(lTicked.contains(kNewcomer), qPrintable(lTicked.join(", ")));

        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        const QJsonArray oUsers = usersOf(lastDeclared());
        QCOMPARE(findUser(oUsers, kReader).value("acknowledge").toBool(), false);
        QCOMPARE(findUser(oUsers, kNewcomer).value("acknowledge").toBool(), true);
        quitFromTheScreen();
    }

    // A copy that cannot be used ends the program at once with a failure
    // status, the user told why; nothing is sent.
    void unusableCopies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        const QByteArray oCopy = vorntest::readFile(m_sCopy);
        QTest::newRow("missing") << "missing" << QByteArray() << QString::fromUtf8("» n'existe pas");
        QTest::newRow("a folder") << "folder" << QByteArray() << QString::fromUtf8("» est un dossier");
        QTest::newRow("a link that leads nowhere")
            << "dangling" << QByteArray() << QString::fromUtf8("» est un lien vers un fichier qui n'existe pas");
        QTest::newRow("a socket") << "socket" << QByteArray() << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("not readable") << "unreadable" << oCopy << QString::fromUtf8("» ne peut pas être lu");
        QTest::newRow("not a container") << "file" << QByteArray("Budget 2027\nLigne 1;Ligne 2\n").repeated(20)
                                         << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("format 10") << "file" << vorntest::le32(10) + oCopy.mid(4)
                                   << QString::fromUtf8("n'est pas un document VornFiles");
        // Fields that no version of the program wrote: the rest of the header
        // cannot be trusted to name a document.
        QTest::newRow("format 15") << "file" << vorntest::le32(15) + oCopy.mid(4)
                                   << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("unknown kind") << "file" << oCopy.left(4) + vorntest::le32(7) + oCopy.mid(8)
                                      << QString::fromUtf8("n'est pas un document VornFiles");
        QTest::newRow("cut in its header") << "file" << oCopy.left(40) << QString::fromUtf8("est incomplet");
        // A name the service would read as empty.
        VornContainerHeader oHeader;
        QCOMPARE(VornContainerHeader::readFile(m_sCopy, oHeader), VornContainerHeader::Result::Ok);
        QByteArray oNoName = oCopy;
        const int nName = oNoName.indexOf(oHeader.contentName.toUtf8());
        QVERIFY(nName > 0);
        oNoName[nName] = '\0';
        QTest::newRow("content name beginning with a zero byte")
            << "file" << oNoName << QString::fromUtf8("n'est pas un document VornFiles");
    }

    void unusableCopies()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        if (kind == "unreadable" && ::geteuid() == 0)
            QSKIP("the superuser reads any file");
        QTemporaryDir oFolder;
        const QString sPath = oFolder.filePath(QString::fromUtf8("abîmé.vorn"));
        const QByteArray oPath = QFile::encodeName(sPath);
        int nSocket = -1;
        if (kind == "file" || kind == "unreadable")
            QVERIFY(vorntest::writeFile(sPath, bytes));
        if (kind == "unreadable")
            QVERIFY(QFile::setPermissions(sPath, QFile::WriteOwner));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(sPath));
        else if (kind == "dangling")
            QVERIFY(QFile::link(oFolder.filePath("parti.vorn"), sPath));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(oPath.constData(), 0600), 0);
        else if (kind == "socket") {
            nSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un oAddress {};
            oAddress.sun_family = AF_UNIX;
            QVERIFY(size_t(oPath.size()) < sizeof oAddress.sun_path);
            std::memcpy(oAddress.sun_path, oPath.constData(), size_t(oPath.size()));
            QCOMPARE(::bind(nSocket, reinterpret_cast<sockaddr*>(&oAddress), sizeof oAddress), 0);
            QCOMPARE(::listen(nSocket, 1), 0);
        }
        const int nRequests = m_oService.control("log").value("requests").toArray().size();

        ManageController oManager(sPath, true);
        QElapsedTimer oClock;
        oClock.start();
        // A copy taken for a document would open the window and wait for the
        // user: the test then ends it with status 0.
        QTimer oWatchdog;
        oWatchdog.setSingleShot(true);
        connect(&oWatchdog, &QTimer::timeout, qApp, [] { QApplication::exit(0); });
        oWatchdog.start(10000);
        const int nExit = runManage(oManager);
        oWatchdog.stop();
        const qint64 nElapsed = oClock.elapsed();
        if (nSocket >= 0)
            ::close(nSocket);
        QCOMPARE(nExit, 1);
        QVERIFY(nElapsed < 5000);
        QVERIFY(!oManager.window());
        QCOMPARE(oManager.m_lNotices.size(), 1);
        const QString sNotice = oManager.m_lNotices.first();
        const bool bFormat = notice.contains("VornFiles") || notice.contains("incomplet");
        QVERIFY2(sNotice.startsWith(bFormat ? QString::fromUtf8("Format de fichier non supporté\n")
                                            : QString::fromUtf8("Impossible d'ouvrir le document\n")),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.contains(notice), qPrintable(sNotice));
        QVERIFY2(sNotice.contains(QString::fromUtf8("abîmé.vorn\u2069 »")), qPrintable(sNotice));
        QCOMPARE(m_oService.control("log").value("requests").toArray().size(), nRequests);
    }

    // A document the service does not know, or whose stored keys do not open
    // with the user's key: the notice, then the program ends, nothing declared.
    void documentThatCannotBeManaged_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("notice");
        QTest::newRow("unknown document") << "unknown" << QString::fromUtf8("Document inconnu.");
        QTest::newRow("stored keys that do not open") << "keys"
                                                      << QString::fromUtf8("Erreur lors du déchiffrement de certaines données");
        QTest::newRow("recipients of the wrong kind") << "users" << KSWebServiceUtilities::ERROR_MISSING_DATA;
    }

    void documentThatCannotBeManaged()
    {
        QFETCH(QString, fault);
        QFETCH(QString, notice);
        QString sPath = m_sCopy;
        if (fault == "unknown") {
            // The copy of a document nobody declared.
            const QByteArray oHeader = vorntest::le32(14) + vorntest::le32(0) + vorntest::lenText("https://x.test")
                                       + vorntest::le32(1) + vorntest::lenText(QByteArray(32, 'f'))
                                       + vorntest::lenText("1.0");
            sPath = m_oCopies.filePath("inconnu.vorn");
            QVERIFY(vorntest::writeFile(sPath, oHeader + QByteArray(64, '\x11')));
        } else if (fault == "users") {
            m_oService.control("documents/answer",
                               {{"call", "documentsecurity"}, {"set", QJsonObject{{"users", QJsonObject{{"id", 1}}}}}});
        } else {
            const QByteArray oGarbage = QByteArray(256, '\x42').toBase64();
            m_oService.control("documents/answer", {{"call", "documentsecurity"},
                                                    {"set", QJsonObject{{"aeskey", QString(oGarbage)},
                                                                        {"hmackey", QString(oGarbage)}}}});
        }
        const int nDeclarations = declarations(m_sContentName).size();
        startProgram(sPath);
        QVERIFY(vorntest::runUntilQuit([this] { signIn(); }, 30000));
        waitForTasks();
        QCOMPARE(m_pManager->m_lNotices, QStringList{notice});
        QVERIFY(!m_pManager->m_pSecurityScreen);
        QVERIFY(!m_pManager->window()->isVisible());
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        m_pManager.reset();
    }

    // A failed declaration shows its error and gives the screen back with the
    // edits kept; the next update goes through, declared once.
    void updateFailsThenSucceeds()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        click(pScreen, "options");
        auto* pForbidDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pForbidDownload, Qt::LeftButton, {}, QPoint(4, pForbidDownload->height() / 2));
        QVERIFY(pForbidDownload->isChecked());

        m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        QVERIFY(bandText(pScreen) != QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
        QVERIFY(child<QWidget>(pScreen, "screenContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        QVERIFY(pForbidDownload->isChecked());
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        QCOMPARE(oDeclarations.last().toObject().value("params").toObject().value("downloadable").toString(),
                 QStringLiteral("false"));
        quitFromTheScreen();
    }

    // An address typed but not added is asked about before the update, from
    // either tab: no sends nothing and leaves the user in the address field,
    // with what was typed; yes updates without it.
    void typedAddressIsAskedAboutBeforeTheUpdate()
    {
        startProgram(m_sCopy);
        // A reminder of the protection, if the document has one, is read.
        auto pReminder = whenShown<VornAlternateSecurityAlert>(
            [](VornAlternateSecurityAlert* a_pAlert) {
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            },
            60000);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        const int nDeclarations = declarations(m_sContentName).size();
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        const QString sTyped = QStringLiteral("oublie@exemple.fr");
        QTest::keyClicks(pEdit, sTyped);
        click(pScreen, "options");
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());

        QString sAsked;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
            QVERIFY(*pWatch);
        }
        QVERIFY2(sAsked.startsWith("Vous avez saisi un contact sans confirmer son ajout à la liste."), qPrintable(sAsked));
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        QCOMPARE(pEdit->text(), sTyped);
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonArray oUsers = QJsonDocument::fromJson(
                                      oDeclarations.last().toObject().value("params").toObject().value("users").toString().toUtf8())
                                      .array();
        QVERIFY(!findUser(oUsers, kSender).isEmpty());
        QVERIFY(findUser(oUsers, sTyped).isEmpty());
        quitFromTheScreen();
    }

    // The update's answer lost on its way back, or replaced by one that is
    // not the service's (a captive portal's page, an answer whose signature
    // fails), once the service had acted: the signed request is not sent
    // again (the service would refuse the replay and the screen show its raw
    // text); the service, asked, holds the update, and the screen says it
    // went through. When it cannot be asked, the screen says the service may
    // have the changes, and the same changes validated again are looked for
    // first; other changes are a new update; so too when the check's answer
    // speaks of another document (a stale answer of another call). Not held:
    // the network's text, and the next update declares. A gateway's 4xx page
    // once the body had left is no word of the service's: it is asked. The
    // service's own signed answer is read by its own status whatever HTTP
    // status carries it: taken, the update went through; refused, told in
    // the service's words. Each ends with the service holding the changes
    // once.
    void updateWhoseAnswerIsNotTheServices_data()
    {
        QTest::addColumn<QString>("fault");
        // What the band says first: "success", "unknown" (the service may
        // have the changes), "network" or "refused".
        QTest::addColumn<QString>("firstBand");
        // Then: nothing, the same changes validated again, or the print
        // right changed too and validated.
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("declared");
        // How often the service was asked whether it holds the update.
        QTest::addColumn<int>("checks");
        QTest::newRow("answer lost, held") << "lost" << "success" << "" << 1 << 1;
        QTest::newRow("a gateway's page, held") << "page" << "success" << "" << 1 << 1;
        QTest::newRow("signature fails, held") << "tamper" << "success" << "" << 1 << 1;
        QTest::newRow("cannot be asked, the same changes again") << "lost, unasked" << "unknown" << "again" << 1 << 2;
        QTest::newRow("cannot be asked, other changes") << "lost, unasked" << "unknown" << "other" << 2 << 1;
        QTest::newRow("not held") << "not taken" << "network" << "again" << 1 << 1;
        for (const int nStatus : {401, 403, 429})
            QTest::addRow("a gateway's %d page, held", nStatus)
                << QStringLiteral("page %1").arg(nStatus) << "success" << "" << 1 << 1;
        QTest::newRow("a stale check answer, the same changes again")
            << "lost, stale check" << "unknown" << "again" << 1 << 2;
        for (const int nStatus : {400, 403, 404, 409, 429})
            QTest::addRow("its own answer under %d", nStatus)
                << QStringLiteral("under %1").arg(nStatus) << "success" << "" << 1 << 0;
        for (const int nStatus : {403, 409, 429})
            QTest::addRow("refused in its own words under %d once its body left", nStatus)
                << QStringLiteral("refused %1").arg(nStatus) << "refused" << "again" << 1 << 0;
    }

    void updateWhoseAnswerIsNotTheServices()
    {
        QFETCH(QString, fault);
        QFETCH(QString, firstBand);
        QFETCH(QString, then);
        QFETCH(int, declared);
        QFETCH(int, checks);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const QJsonArray oBefore = declarations(m_sContentName);
        const int nChecks = oFront.forwarded("/v1/printer/documentsecurity");
        click(pScreen, "options");
        auto* pDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pDownload, Qt::LeftButton, {}, QPoint(4, pDownload->height() / 2));
        const QString sDownloadable = pDownload->isChecked() ? QStringLiteral("false") : QStringLiteral("true");

        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        // Another document's key, wrapped for the sender as the service
        // gives it back.
        const QString sOtherKey = vorntest::wrapKey(m_pManager->account().oUserKey, QByteArray(32, 'k'));
        // Each update first reads the document's options again.
        QVERIFY(oFront.applyDeclarationFault(fault, sDeclaration, m_oService, sOtherKey, 1));
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        const QString sSuccess = QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES");
        const QMap<QString, QString> mBands{{"success", sSuccess},
                                            {"unknown", QString::fromUtf8("Le serveur VornFiles a peut-être reçu vos "
                                                                          "modifications : sa réponse n'est pas "
                                                                          "parvenue et il n'a pas pu être interrogé. "
                                                                          "Une nouvelle mise à jour lui demande "
                                                                          "d'abord s'il les a reçues, sans les "
                                                                          "envoyer une seconde fois.")},
                                            {"network", KSWebServiceUtilities::errorMessage(7)},
                                            {"refused", vorntest::ServiceFront::refusedText()}};
        QCOMPARE(bandText(pScreen), mBands.value(firstBand));
        waitForTasks();

        bool bPrintable = oBefore.last().toObject().value("params").toObject().value("printable").toString() == "true";
        if (!then.isEmpty()) {
            QTRY_VERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
            // A failure kept for a check that was never asked would meet the
            // next update's read of the options instead.
            m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}});
            if (then == "other") {
                auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
                QTest::mouseClick(pForbidPrint, Qt::LeftButton, {}, QPoint(4, pForbidPrint->height() / 2));
                bPrintable = !bPrintable;
            }
            QVERIFY(firstBand != "success");
            click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
            QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), sSuccess, 30000);
            waitForTasks();
        }
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), oBefore.size() + declared);
        const QJsonObject oLast = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oLast.value("downloadable").toString(), sDownloadable);
        QCOMPARE(oLast.value("printable").toString(), QString(bPrintable ? "true" : "false"));
        // Each update reads the options again before it declares; the same
        // changes again, once the service is found to hold them, declare
        // nothing and read nothing more.
        const int nReads = then.isEmpty() || (firstBand == "unknown" && then == "again") ? 1 : 2;
        QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity") - nChecks - nReads, checks);
        quitFromTheScreen();
    }

    // Closing the window while an update's answer is awaited: its body has
    // left and the service may have applied the changes; the question says
    // so. "Oui" ends the program; the service holds the update once.
    void quitWhileAnUpdateIsAwaited()
    {
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        click(pScreen, "options");
        auto* pDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QTest::mouseClick(pDownload, Qt::LeftButton, {}, QPoint(4, pDownload->height() / 2));
        const QString sDownloadable = pDownload->isChecked() ? QStringLiteral("false") : QStringLiteral("true");
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        // The service took it; its answer waits in the front.
        QTRY_VERIFY_WITH_TIMEOUT(oFront.taken(sDeclaration) > 0, 30000);

        QString sAsked;
        auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(vorntest::runUntilQuit([this] { m_pManager->window()->close(); }, 30000));
        QCOMPARE(sAsked, QString::fromUtf8("Le serveur VornFiles a peut-être déjà appliqué vos modifications : il "
                                           "n'a pas encore dit ce qu'il en a fait. Si vous quittez maintenant, vous "
                                           "ne le saurez pas ; en rouvrant le document, vous verrez ses "
                                           "destinataires et ses options tels que le serveur les détient. "
                                           "Voulez-vous quitter ?"));
        waitForTasks();
        m_pManager.reset();
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        QCOMPARE(oDeclarations.last().toObject().value("params").toObject().value("downloadable").toString(),
                 sDownloadable);
    }

    // A change made on the service while the window is open (another window,
    // another computer) is found when the window reads the document again
    // before its update: nothing is declared over it, the user reads what
    // changed, and the window shows what the service holds, the user's own
    // change gone. Made again over it, the update goes through and keeps the
    // other's change.
    void changeMadeElsewhereIsShownNotOverwritten_data()
    {
        QTest::addColumn<QJsonObject>("before");
        QTest::addColumn<QJsonObject>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::newRow("a recipient removed")
            << QJsonObject{{"users", "+"}} << QJsonObject{{"users", "-"}}
            << QString::fromUtf8("Destinataires retirés : \u2068%1\u2069").arg(kColleague);
        QTest::newRow("a recipient added")
            << QJsonObject{{"users", "-"}} << QJsonObject{{"users", "+"}}
            << QString::fromUtf8("Destinataires ajoutés : \u2068%1\u2069").arg(kColleague);
        QTest::newRow("the print right") << QJsonObject{{"printable", "true"}} << QJsonObject{{"printable", "false"}}
                                         << QString::fromUtf8("L'impression est maintenant interdite.");
        const QString sDate = QStringLiteral("dd/MM/yyyy HH'h'mm");
        QTest::newRow("the period") << QJsonObject{{"period", "[\"1700000000\", \"1893456000\"]"}}
                                    << QJsonObject{{"period", "[\"1700000000\", \"1896134400\"]"}}
                                    << QString::fromUtf8("Période de consultation : du %1 au %2")
                                           .arg(QDateTime::fromSecsSinceEpoch(1700000000).toString(sDate),
                                                QDateTime::fromSecsSinceEpoch(1896134400).toString(sDate));
        QTest::newRow("the keywords") << QJsonObject{{"tags", "[]"}} << QJsonObject{{"tags", "[\"budget\",\"2027\"]"}}
                                      << QString::fromUtf8("Mots-clés : \u2068budget\u2069, \u20682027\u2069");
        QTest::newRow("a new version") << QJsonObject{{"version", "1.0"}} << QJsonObject{{"version", "2.0"}}
                                       << QString::fromUtf8("Une nouvelle version du document a été envoyée.");
    }

    void changeMadeElsewhereIsShownNotOverwritten()
    {
        QFETCH(QJsonObject, before);
        QFETCH(QJsonObject, meanwhile);
        QFETCH(QString, told);
        const auto withUsers = [this](QJsonObject a_oParams) {
            if (a_oParams.contains("users"))
                a_oParams.insert("users", a_oParams.value("users") == "+" ? usersChanged(QString(), kColleague)
                                                                           : usersChanged(kColleague, QString()));
            return a_oParams;
        };
        QVERIFY(declareElsewhere(withUsers(before)));
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        const bool bDownloadable = lastDeclared().value("downloadable").toString() == "true";
        // The user's own change, not yet validated, and a note for the
        // recipients, which is the user's and stays.
        toggle(pScreen, "downloadCheck");
        const QString sNote = QString::fromUtf8("Merci de relire avant jeudi.");
        click(pScreen, "contacts");
        // The editor waits for the account's directories first.
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        QTest::keyClicks(child<QPlainTextEdit>(pScreen, "mailNote"), sNote);
        QCOMPARE(child<QPlainTextEdit>(pScreen, "mailNote")->toPlainText(), sNote);
        QVERIFY(declareElsewhere(withUsers(meanwhile)));
        const QJsonObject oMeanwhile = lastDeclared();
        const int nDeclarations = declarations(m_sContentName).size();

        validate(pScreen);
        const QString sNotice = waitForChangeNotice(pScreen);
        QVERIFY2(sNotice.startsWith(QString::fromUtf8("Le document a été modifié depuis que cette fenêtre l'a lu, "
                                                      "dans une autre fenêtre ou sur un autre ordinateur :\n– ")
                                    + told + "\n\n"),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.endsWith(QString::fromUtf8("Vos modifications n'ont pas été envoyées. La fenêtre montre "
                                                    "maintenant le document tel que le serveur VornFiles le détient "
                                                    ": refaites-les si vous le souhaitez, puis mettez à jour.")),
                 qPrintable(sNotice));
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);

        // The window shows what the service holds, the user's change gone.
        pScreen = qobject_cast<VornManagerSecurity*>(screen());
        QVERIFY(pScreen);
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        QVERIFY(child<QWidget>(pScreen, "updateLoader")->isHidden());
        // The keys are not lost with the screen: they go to the new one's
        // address field, as when the window opened.
        QWidget* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), pEdit, 30000);
        QCOMPARE(child<QCheckBox>(pScreen, "downloadCheck")->isChecked(), !bDownloadable);
        QCOMPARE(child<QCheckBox>(pScreen, "printCheck")->isChecked(),
                 oMeanwhile.value("printable").toString() != "true");
        QCOMPARE(bool(VornEnlistmentContact::findContact(m_pManager->document().lContacts, kColleague)),
                 !findUser(usersOf(oMeanwhile), kColleague).isEmpty());
        const QJsonDocument oTags = QJsonDocument::fromJson(oMeanwhile.value("tags").toString().toUtf8());
        QCOMPARE(m_pManager->document().lTags, oTags.toVariant().toStringList());
        QCOMPARE(m_pManager->document().sVersion, oMeanwhile.value("version").toString());
        QCOMPARE(child<QPlainTextEdit>(pScreen, "mailNote")->toPlainText(), sNote);

        // Made again over it: declared, with the other's change kept.
        toggle(pScreen, "downloadCheck");
        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        const QJsonObject oLast = lastDeclared();
        QCOMPARE(oLast.value("downloadable").toString(), QString(bDownloadable ? "false" : "true"));
        QCOMPARE(oLast.value("mailnote").toString(), sNote);
        for (const char* sName : {"printable", "period", "tags", "version"})
            QCOMPARE(oLast.value(sName), oMeanwhile.value(sName));
        QCOMPARE(findUser(usersOf(oLast), kColleague).isEmpty(), findUser(usersOf(oMeanwhile), kColleague).isEmpty());
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }

    // Two windows on one document, the second opened before the first's
    // updates: the first removes a recipient and updates, then changes the
    // print right and updates again (its own update counts as seen). The
    // second, adding a recipient, is told both changes and shown the
    // document without the removed one; made again, its addition goes
    // through and the removed recipient does not come back.
    void twoWindowsOnOneDocument()
    {
        QVERIFY(!findUser(usersOf(lastDeclared()), kReader).isEmpty());
        // New to the document, with an account.
        const QString sAdded = QStringLiteral("deuxieme.fenetre@vornfiles.test");
        QVERIFY(m_oService.control("recipient", {{"username", sAdded}, {"account", true}}).value("ok").toBool());
        const bool bPrintable = lastDeclared().value("printable").toString() == "true";
        // The other window's copy, in a folder of its own.
        QTemporaryDir oOtherComputer;
        const QString sOtherCopy = oOtherComputer.filePath(QStringLiteral("Budget.vorn"));
        QVERIFY(QFile::copy(m_sCopy, sOtherCopy));

        startProgram(m_sCopy);
        VornManagerSecurity* pSecond = signInToTheScreen();
        QVERIFY(pSecond);
        std::unique_ptr<ManageController> pSecondRun = std::move(m_pManager);

        // Open in the other window already: the user opens it anyway, as
        // another computer would without being asked.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        startProgram(sOtherCopy, 2);
        VornManagerSecurity* pFirst = signInToTheScreen();
        QVERIFY(pFirst);
        const int nDeclarations = declarations(m_sContentName).size();
        removeRecipient(pFirst, kReader);
        QVERIFY(!QTest::currentTestFailed());
        validate(pFirst);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pFirst), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        toggle(pFirst, "printCheck");
        const QPointer<QWidget> pFirstScreen(pFirst);
        validate(pFirst);
        QTRY_VERIFY_WITH_TIMEOUT(declarations(m_sContentName).size() == nDeclarations + 2
                                     || !m_pManager->m_lNotices.isEmpty(),
                                 30000);
        waitForTasks();
        QCOMPARE(m_pManager->m_lNotices, QStringList());
        QCOMPARE(screen(), pFirstScreen.data());
        QTRY_VERIFY(child<QWidget>(pFirst, "buttonContainer")->isEnabled());
        QCOMPARE(bandText(pFirst), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
        std::unique_ptr<ManageController> pFirstRun = std::move(m_pManager);

        m_pManager = std::move(pSecondRun);
        addRecipient(pSecond, sAdded);
        validate(pSecond);
        const QString sNotice = waitForChangeNotice(pSecond);
        QVERIFY2(sNotice.contains(QString::fromUtf8("\n– Destinataires retirés : \u2068%1\u2069\n").arg(kReader)),
                 qPrintable(sNotice));
        QVERIFY2(sNotice.contains(bPrintable ? QString::fromUtf8("\n– L'impression est maintenant interdite.\n")
                                             : QString::fromUtf8("\n– L'impression est maintenant autorisée.\n")),
                 qPrintable(sNotice));
        QCOMPARE(sNotice.count(QString::fromUtf8("\n– ")), 2);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 2);
        pSecond = qobject_cast<VornManagerSecurity*>(screen());
        QVERIFY(pSecond);
        QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, kReader));
        QVERIFY(!VornEnlistmentContact::findContact(m_pManager->document().lContacts, sAdded));

        addRecipient(pSecond, sAdded);
        validate(pSecond);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pSecond), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 3);
        const QJsonObject oLast = lastDeclared();
        QVERIFY(findUser(usersOf(oLast), kReader).isEmpty());
        QVERIFY(!findUser(usersOf(oLast), sAdded).isEmpty());
        QCOMPARE(oLast.value("printable").toString(), QString(bPrintable ? "false" : "true"));
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
        pFirstRun.reset();

        // The first recipient back, for the tests after this one.
        QVERIFY(declareElsewhere({{"users", usersChanged(QString(), kReader)}}));
    }

    // A service that gives the recipients' addresses back in capitals of
    // its own: an address is one recipient whatever its capitals, as in the
    // recipients editor, so each of two updates in a row goes through, with
    // no word of a change made elsewhere.
    void addressesGivenBackInOtherCapitals()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QVERIFY(m_oService.control("documents/addresses", {{"case", "upper"}}).value("ok").toBool());
        const auto oAsDeclared =
            qScopeGuard([this] { m_oService.control("documents/addresses", {{"case", QJsonValue()}}); });
        const int nDeclarations = declarations(m_sContentName).size();
        const QString sDownloadable = lastDeclared().value("downloadable").toString();
        for (int nUpdate = 1; nUpdate <= 2; ++nUpdate) {
            toggle(pScreen, "downloadCheck");
            validate(pScreen);
            QTRY_VERIFY_WITH_TIMEOUT(declarations(m_sContentName).size() == nDeclarations + nUpdate
                                         || !m_pManager->m_lNotices.isEmpty(),
                                     30000);
            waitForTasks();
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QTRY_VERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        }
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 2);
        QCOMPARE(lastDeclared().value("downloadable").toString(), sDownloadable);
        QVERIFY(!findUser(usersOf(lastDeclared()), kReader).isEmpty());
        quitFromTheScreen();
    }

    // The read before an update fails: its answer lost on the way back, or
    // refused by the service in its own words. Nothing is declared, the user
    // is told so, and the next update goes through.
    void readBeforeTheUpdateFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        QTest::newRow("answer lost") << "lost"
                                     << QString::fromUtf8("Rien n'a été envoyé : le document est relu sur le serveur "
                                                          "VornFiles avant chaque mise à jour, et sa réponse n'est "
                                                          "pas parvenue. Vous pouvez réessayer.");
        QTest::newRow("refused") << "refused"
                                 << QString::fromUtf8("Rien n'a été envoyé : le document n'a pas pu être relu sur le "
                                                      "serveur VornFiles avant la mise à jour. Document supprimé.");
    }

    void readBeforeTheUpdateFails()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        toggle(pScreen, "downloadCheck");
        const QString sRead = QStringLiteral("/v1/printer/documentsecurity");
        if (fault == "lost")
            QVERIFY(oFront.dropAnswers(sRead));
        else
            QVERIFY(m_oService
                        .control("fail", {{"path", sRead},
                                          {"status", 200},
                                          {"answer", QJsonObject{{"status", 30}, {"error", "Document supprimé."}}},
                                          {"times", 1}})
                        .value("ok")
                        .toBool());
        validate(pScreen);
        QTRY_VERIFY_WITH_TIMEOUT(!bandText(pScreen).isEmpty(), 30000);
        QCOMPARE(bandText(pScreen), told);
        QCOMPARE(screen(), static_cast<QWidget*>(pScreen));
        QVERIFY(child<QWidget>(pScreen, "buttonContainer")->isEnabled());
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        QCOMPARE(oFront.forwarded("/v1/printer/updatedocument"), 0);

        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        QVERIFY(m_pManager->m_lNotices.isEmpty());
        quitFromTheScreen();
    }

    // The document's options, fetched as the program opens, their answer
    // lost on the way back: the user reads that it did not come back, and
    // "Réessayer" fetches them again and opens the management screen, or
    // "Quitter" ends the program; nothing is declared either way.
    void documentOptionsWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Réessayer") << true;
        QTest::newRow("Quitter") << false;
    }

    void documentOptionsWhoseAnswerIsLost()
    {
        QFETCH(bool, retry);
        vorntest::ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        const int nDeclarations = declarations(m_sContentName).size();
        QVERIFY(oFront.dropAnswers("/v1/printer/documentsecurity"));
        startProgram(m_sCopy);
        QString sAsked;
        auto pAnswer = whenShown<KSMessageBoxYN>(
            [&sAsked, retry](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QCOMPARE(a_pBox->findChild<QPushButton*>("yesBtn")->text(), QString("Réessayer"));
                QCOMPARE(a_pBox->findChild<QPushButton*>("noBtn")->text(), QString("Quitter"));
                QTest::mouseClick(a_pBox->findChild<QPushButton*>(retry ? "yesBtn" : "noBtn"), Qt::LeftButton);
            },
            vorntest::kSignInMs);
        if (retry) {
            signIn();
            QTRY_VERIFY_WITH_TIMEOUT(!sAsked.isEmpty() || !m_pManager->m_lNotices.isEmpty(), vorntest::kSignInMs);
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
            QCOMPARE(oFront.forwarded("/v1/printer/documentsecurity"), 2);
        } else {
            QVERIFY(vorntest::runUntilQuit([this] { signIn(); }, vorntest::kSignInMs));
            QCOMPARE(m_pManager->m_lNotices, QStringList());
            QVERIFY(!m_pManager->m_pSecurityScreen);
            QVERIFY(!m_pManager->window()->isVisible());
        }
        QVERIFY2(sAsked.startsWith("Le document n'a pas pu être ouvert : la réponse du serveur VornFiles n'est pas "
                                   "parvenue."),
                 qPrintable(sAsked));
        QVERIFY(!sAsked.contains(KSWebServiceUtilities::errorMessage(7)));
        waitForTasks();
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations);
        if (retry)
            quitFromTheScreen();
        else
            m_pManager.reset();
    }

    // A reader signing in to the screen from the keys: the focus waits on
    // the window's holder through the sign-in and while the recipients'
    // editor waits for the directories, then lands in the address field,
    // never on a control passed on the way; an update waits there too, then
    // comes back to the update button, and its outcome is said as the band
    // shows it.
    void readerEntersTheScreen()
    {
        startProgram(m_sCopy);
        QWidget* pWindow = m_pManager->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(child<QLineEdit>(pLogin, "password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        pScreen->setBandDuration(100000);
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEdit));
        const auto focused = [&oEvents] {
            QStringList lFocused;
            for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
                if (oEvent.type == QAccessible::Focus)
                    lFocused << oEvent.objectName + ": " + oEvent.name;
            return lFocused;
        };
        QCOMPARE(focused(), (QStringList{"ksBusyFocus: Connexion en cours", "contactEdit: Vos destinataires"}));

        // The print right changed from the keys, then the update.
        auto* pOptions = child<QWidget>(pScreen, "options");
        pOptions->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pOptions, Qt::Key_Space);
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        QVERIFY(pForbidPrint->isVisible());
        pForbidPrint->setFocus(Qt::TabFocusReason);
        const bool bForbidden = pForbidPrint->isChecked();
        QTest::keyClick(pForbidPrint, Qt::Key_Space);
        QCOMPARE(pForbidPrint->isChecked(), !bForbidden);
        auto* pUpdate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        pUpdate->setFocus(Qt::TabFocusReason);
        oEvents.clear();
        QTest::keyClick(pUpdate, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QCOMPARE(focused(),
                 (QStringList{"ksBusyFocus: Mise à jour en cours", "validateButton: METTRE A JOUR LES OPTIONS"}));
        QTRY_COMPARE(oEvents.announcements(), QStringList{bandText(pScreen)});
        quitFromTheScreen();
    }

    // A reader that keeps what it read walks MANAGE from the keys, from the
    // sign-in to an update: both tabs, a recipient added, a right changed.
    // At every event, what it kept of an object is what the program answers.
    void readerKeepsWhatItReadThroughManage()
    {
        // A recipient with an account, new to the document.
        const QString sWalker = QStringLiteral("marcheur.manage@vornfiles.test");
        QVERIFY(m_oService.control("recipient", {{"username", sWalker}, {"account", true}}).value("ok").toBool());
        vorntest::AccessibleEvents oEvents;
        startProgram(m_sCopy);
        QWidget* pWindow = m_pManager->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QVERIFY(oEvents.walk(pWindow));
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kSender);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), QString::fromLatin1(kPassword));
        QTest::keyClick(child<QLineEdit>(pLogin, "password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornManagerSecurity*>(screen()), vorntest::kSignInMs);
        auto* pScreen = qobject_cast<VornManagerSecurity*>(screen());
        pScreen->setBandDuration(100000);
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled() && pEdit->hasFocus(), 30000);
        QVERIFY(oEvents.walk(pWindow));
        QTest::keyClicks(pEdit, sWalker);
        QTest::keyClick(pEdit, Qt::Key_Return);
        auto* pUpdate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(pUpdate->isEnabled() && pEdit->isEnabled(), 30000);
        QVERIFY(oEvents.walk(pWindow));

        auto* pOptions = child<QWidget>(pScreen, "options");
        pOptions->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pOptions, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(pScreen, "optionsContainer")->isVisible());
        QVERIFY(oEvents.walk(pWindow));
        auto* pForbidPrint = child<QCheckBox>(pScreen, "printCheck");
        pForbidPrint->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pForbidPrint, Qt::Key_Space);
        auto* pContacts = child<QWidget>(pScreen, "contacts");
        pContacts->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pContacts, Qt::Key_Space);
        QTRY_VERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isVisible());
        QVERIFY(oEvents.walk(pWindow));

        pUpdate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pUpdate, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QTRY_VERIFY(pUpdate->hasFocus());
        QVERIFY(oEvents.walk(pWindow));

        const QStringList lStale = oEvents.staleReads();
        for (const QString& sStale : lStale)
            qWarning("%s", qPrintable(sStale));
        QCOMPARE(lStale.size(), 0);
        quitFromTheScreen();
    }

    // The tabs, and quitting: the window's close button and "QUITTER" both
    // ask, and "Annuler" keeps the program running.
    void tabsAndQuitting()
    {
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        auto* pContacts = child<QAbstractButton>(pScreen, "contacts");
        auto* pOptions = child<QAbstractButton>(pScreen, "options");
        click(pScreen, "options");
        click(pScreen, "options");
        QVERIFY(KSPageTabs::isSelected(pOptions));
        QVERIFY(!KSPageTabs::isSelected(pContacts));
        QVERIFY(!child<QWidget>(pScreen, "optionsContainer")->isHidden());
        QVERIFY(child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        // The options editor fills its tab from edge to edge, as the
        // recipients editor does: its tiles are not pushed against the right.
        for (const char* sTab : {"optionsContainer", "enlistmentContainer"}) {
            QWidget* pTab = child<QWidget>(pScreen, sTab);
            pTab->show();
            QWidget* pEditor = pTab->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
            QVERIFY2(pEditor, sTab);
            QTRY_COMPARE(pEditor->pos(), QPoint(0, 0));
            QCOMPARE(pEditor->width(), pTab->width());
        }
        child<QWidget>(pScreen, "enlistmentContainer")->hide();
        click(pScreen, "contacts");
        QVERIFY(KSPageTabs::isSelected(pContacts));
        QVERIFY(!KSPageTabs::isSelected(pOptions));
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        // The arrows go from tab to tab, each showing its page; at either
        // end the focus stays on the tab.
        pContacts->setFocus(Qt::TabFocusReason);
        for (const auto& oStep : {qMakePair(Qt::Key_Right, pOptions), qMakePair(Qt::Key_Right, pOptions),
                                  qMakePair(Qt::Key_Left, pContacts), qMakePair(Qt::Key_Left, pContacts)}) {
            QTest::keyClick(QApplication::focusWidget(), oStep.first);
            QCOMPARE(QApplication::focusWidget(), oStep.second);
            QVERIFY(KSPageTabs::isSelected(oStep.second));
            QCOMPARE(child<QWidget>(pScreen, "optionsContainer")->isHidden(), oStep.second != pOptions);
            QCOMPARE(child<QWidget>(pScreen, "enlistmentContainer")->isHidden(), oStep.second == pOptions);
        }

        QString sQuestion;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sQuestion](KSMessageBoxYN* a_pBox) {
                sQuestion = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            click(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        }
        // Nothing was changed: nothing to lose.
        QCOMPARE(sQuestion, QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        {
            auto pWatch = whenShown<KSMessageBoxYN>(
                [](KSMessageBoxYN* a_pBox) { QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton); });
            m_pManager->window()->close();
        }
        QCOMPARE(screen(), pScreen);
        QVERIFY(m_pManager->window()->isVisible());
        QVERIFY(!m_pManager->cancelled());

        // "Oui" to QUITTER pressed from the keys: the window goes before the
        // question does, and no focus event names a control of it (QUITTER
        // itself) as it goes.
        QApplication::setActiveWindow(m_pManager->window());
        QVERIFY(QTest::qWaitForWindowActive(m_pManager->window()));
        auto* pQuit = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        pQuit->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        auto pWatch = whenShown<KSMessageBoxYN>([&oEvents](KSMessageBoxYN* a_pBox) {
            oEvents.clear();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(vorntest::runUntilQuit([pQuit] { QTest::keyClick(pQuit, Qt::Key_Space); }, 30000));
        QVERIFY(*pWatch);
        QCOMPARE(oEvents.focusedBut({"yesBtn", "noBtn"}).join(" | "), QString());
        waitForTasks();
        m_pManager.reset();
    }

    // The document's options are still being fetched (the service holds the
    // request) when the controller goes: it stops the fetch and waits for it.
    void closingWhileTheDocumentLoads()
    {
        startProgram(m_sCopy);
        QSignalSpy oSignedIn(m_pManager.get(), &VornController::connectUserDoneSig);
        QVERIFY(m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"hang", 60}}).value("ok").toBool());
        // The next tests need the fetch answered again, whatever this one finds.
        auto fClear = qScopeGuard([this] { m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}); });
        // What the controller still was when the fetch reported back, on the
        // fetch's own thread: cut short by the close, the fetch reports it.
        QStringList lReportedTo;
        QObject* pWhole = m_pManager.get();
        QObject::connect(m_pManager.get(), &VornController::documentPreparationError,
                         [pWhole, &lReportedTo](const QString&) {
                             lReportedTo.append(QString::fromLatin1(pWhole->metaObject()->className()));
                         });
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(!oSignedIn.isEmpty(), 30000);
        // The fetch itself held at the service, not its nonce on the way:
        // a close between the two ends the call without a report.
        const auto fFetchHeld = [this] {
            const QJsonArray lRequests = m_oService.control("log").value("requests").toArray();
            for (const QJsonValue& oEntry : lRequests) {
                const QJsonObject oRequest = oEntry.toObject();
                if (oRequest.value("path").toString().startsWith("/v1/printer/documentsecurity")
                    && oRequest.value("finish").isNull())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fFetchHeld(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(KSRunningRequests::count(), 1, 30000);

        // Its task ended before any part of the controller went.
        m_pManager.reset();
        QCOMPARE(lReportedTo, QStringList{"kestrane::VornManagerController"});
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(KSRunningRequests::count(), 0);
        fClear.dismiss();
        QVERIFY(m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}).value("ok").toBool());
    }

    // While the document's options are first read no change can exist yet:
    // the quit question is the plain one, in the user's language. "Annuler"
    // keeps the program.
    void quitQuestionWhileTheOptionsAreFirstRead_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("fr") << "" << QString::fromUtf8("Etes-vous sûr de vouloir quitter ?");
        QTest::newRow("en") << "en" << QStringLiteral("Are you sure you want to quit?");
    }

    void quitQuestionWhileTheOptionsAreFirstRead()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        startProgram(m_sCopy);
        QSignalSpy oSignedIn(m_pManager.get(), &VornController::connectUserDoneSig);
        QVERIFY(m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"hang", 60}}).value("ok").toBool());
        auto fClear = qScopeGuard([this] { m_oService.control("fail/clear", {{"path", "/v1/printer/documentsecurity"}}); });
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(!oSignedIn.isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_oService.control("log").value("requests").toArray().last().toObject().value("path")
                                     .toString()
                                     .startsWith("/v1/printer/documentsecurity"),
                                 30000);
        QVERIFY(!m_pManager->m_pSecurityScreen);

        QString sAsked;
        {
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            m_pManager->window()->close();
        }
        QCOMPARE(sAsked, question);
        QVERIFY(m_pManager->window()->isVisible());
        QVERIFY(!m_pManager->cancelled());
        // Going stops the read and waits for it.
        m_pManager.reset();
        QCOMPARE(VornTasks::count(), 0);
    }

    // A service at 2.2.1 whose organisation allows no protection mode: a
    // recipient without an account is declared at once, with no protection screen.
    void oldServiceWithoutProtection()
    {
        const QJsonObject oAccount = m_oService.control("account", {{"login", kSender}}).value("account").toObject();
        const QJsonObject oConfiguration = oAccount.value("configuration").toObject();
        QJsonObject oChanged = oConfiguration;
        QJsonObject oOptions = oChanged.value("Options").toObject();
        oOptions.insert("AllowPassProtection", false);
        oOptions.insert("AllowLinkProtection", false);
        oChanged.insert("Options", oOptions);
        m_oService.control("account", {{"login", kSender}, {"configuration", oChanged}});
        m_oService.control("server", {{"serverversion", "2.2.1"}});
        // The service names the guest a temporary identity all the same.
        m_oService.control("recipient", {{"username", kOtherGuest}, {"override", QJsonObject{{"istempidentity", true}}}});

        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        const int nDeclarations = declarations(m_sContentName).size();
        addRecipient(pScreen, kOtherGuest);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(*m_pManager));
        QVERIFY(VornEnlistmentContact::hasTempIdentity(m_pManager->document().lContacts));
        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QStringLiteral("0"));
        const QJsonArray oUsers = QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array();
        QVERIFY(!findUser(oUsers, kOtherGuest).isEmpty());
        quitFromTheScreen();

        m_oService.control("server", {{"serverversion", "2.4.0"}});
        m_oService.control("account", {{"login", kSender}, {"configuration", oConfiguration}});
    }

    // A recipient without an account on a newer service: the protection
    // screen comes first; with the password mode chosen there, the guest's
    // keys are wrapped under the content password before the declaration.
    void protectionForARecipientWithoutAccount()
    {
        // Its keys wrapped under a content password stay in the service's
        // state of the document: on one of its own.
        useNewDocument();
        startProgram(m_sCopy);
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        addRecipient(pScreen, kGuest);
        click(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(screen()), 30000);
        const int nDeclarations = declarations(m_sContentName).size();

        // The password mode, chosen on the protection screen.
        QWidget* pProtection = screen();
        QTest::mouseClick(child<QAbstractButton>(pProtection, "protectPassword"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(child<QAbstractButton>(pProtection, "protectPassword")->isChecked());
        QTest::keyClicks(child<QLineEdit>(pProtection, "passEdit"), kContentPassword);
        // Back on the management screen, the recipients tab reminds the
        // sender of the protection chosen.
        bool bReminded = false;
        auto pWatch = whenShown<VornAlternateSecurityAlert>([&bReminded](VornAlternateSecurityAlert* a_pAlert) {
            bReminded = true;
            QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        click(pProtection, "validate");
        QCOMPARE(screen(), pScreen);
        QTRY_VERIFY_WITH_TIMEOUT(bReminded, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(*m_pManager));

        const QJsonArray oDeclarations = declarations(m_sContentName);
        QCOMPARE(oDeclarations.size(), nDeclarations + 1);
        const QJsonObject oParams = oDeclarations.last().toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QStringLiteral("2"));
        const QJsonObject oGuest =
            findUser(QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array(), kGuest);
        QVERIFY(!oGuest.isEmpty());
        const QByteArray oSealed = vorntest::unwrapKey(recipientKey(kGuest), 0, oGuest.value("aeskey").toString());
        QVERIFY(!oSealed.isEmpty());
        const auto block = [&oParams](const char* a_sName) {
            const QByteArray oBytes = fromBase64(oParams.value(QLatin1String(a_sName)));
            return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(oBytes.constData()), size_t(oBytes.size()));
        };
        const QByteArray oAes = vorntest::openWithContentPassword(kContentPassword.toUtf8(), block("content_password_salt"),
                                                                  block("content_password_iv"),
                                                                  block("content_password_tag"), oSealed);
        QCOMPARE(oAes, m_oContentKey);
        QByteArray oPdf;
        QVERIFY(openCopy(oAes, oPdf));
        QCOMPARE(oPdf, m_oPdf);
        // The update leaves the focus where it was.
        QCOMPARE(m_pManager->window()->focusWidget(), child<QWidget>(child<QWidget>(pScreen, "buttonContainer"),
                                                                      "validateButton"));
        quitFromTheScreen();
    }

    // The screen from the keyboard, on a document that has a content
    // password: the typing starts in the recipient field; Tab follows the
    // screen (the recipients, then the buttons under them, then the tabs);
    // after an update the focus is where it was, the protection reminder
    // shown on arrival does not come back with the recipients tab, and the
    // quit question knows whether anything is left to lose.
    void keysAfterAnUpdate()
    {
        useProtectedDocument();
        startProgram(m_sCopy);
        int nReminders = 0;
        std::unique_ptr<vorntest::DialogWatch> pReminder;
        const auto watchReminders = [&] {
            pReminder = whenShown<VornAlternateSecurityAlert>([&](VornAlternateSecurityAlert* a_pAlert) {
                ++nReminders;
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            }, 60000);
        };
        watchReminders();
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QWidget* pWindow = m_pManager->window();
        QTRY_COMPARE_WITH_TIMEOUT(nReminders, 1, 30000);
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        auto* pEdit = child<QLineEdit>(pScreen, "contactEdit");
        QTRY_VERIFY_WITH_TIMEOUT(pEdit->isEnabled(), 30000);
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        watchReminders();

        QWidget* pValidate = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "validateButton");
        QWidget* pQuit = child<QWidget>(child<QWidget>(pScreen, "buttonContainer"), "quitButton");
        QWidget* pRecipientsTab = child<QWidget>(pScreen, "contacts");
        QWidget* pOptionsTab = child<QWidget>(pScreen, "options");
        QList<QWidget*> lOrder;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == pEdit)
                break;
            lOrder << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), pEdit);
        const int nNote = lOrder.indexOf(child<QWidget>(pScreen, "mailNote"));
        QVERIFY(nNote > 0);
        QVERIFY(lOrder.indexOf(pValidate) > nNote);
        QCOMPARE(lOrder.indexOf(pQuit), lOrder.indexOf(pValidate) + 1);
        QCOMPARE(lOrder.indexOf(pRecipientsTab), lOrder.indexOf(pQuit) + 1);
        QCOMPARE(lOrder.indexOf(pOptionsTab), lOrder.indexOf(pRecipientsTab) + 1);
        QCOMPARE(lOrder.last(), child<QWidget>(pScreen, "tagsInfo"));
        for (QWidget* pStop : qAsConst(lOrder))
            QVERIFY2(pStop->isVisible() && pScreen->isAncestorOf(pStop), qPrintable(pStop->objectName()));

        // The options tab, its first control, the download right, the update;
        // a stop that Tab never reaches fails at once, after a round.
        const auto tabTo = [](QWidget* a_pTarget) {
            for (int i = 0; i < 100 && QApplication::focusWidget() != a_pTarget; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == a_pTarget;
        };
        QVERIFY(tabTo(pOptionsTab));
        QTest::keyClick(pOptionsTab, Qt::Key_Space);
        QVERIFY(!child<QWidget>(pScreen, "optionsContainer")->isHidden());
        QTest::keyClick(pOptionsTab, Qt::Key_Tab);
        QVERIFY(child<QWidget>(pScreen, "optionsContainer")->isAncestorOf(QApplication::focusWidget()));
        auto* pForbidDownload = child<QCheckBox>(pScreen, "downloadCheck");
        QVERIFY(tabTo(pForbidDownload));
        const bool bForbidden = pForbidDownload->isChecked();
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QCOMPARE(pForbidDownload->isChecked(), !bForbidden);
        QVERIFY(tabTo(pValidate));
        const int nDeclarations = declarations(m_sContentName).size();
        QTest::keyClick(pValidate, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(bandText(pScreen), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"), 30000);
        QCOMPARE(declarations(m_sContentName).size(), nDeclarations + 1);
        QCOMPARE(QApplication::focusWidget(), pValidate);

        // Back to the recipients with the keys: no reminder comes again.
        QTest::keyClick(pValidate, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pRecipientsTab);
        QTest::keyClick(pRecipientsTab, Qt::Key_Return);
        QVERIFY(!child<QWidget>(pScreen, "enlistmentContainer")->isHidden());
        QTRY_COMPARE(QApplication::focusWidget(), pEdit);
        // Long enough for a reminder to show and be answered by the watch.
        bool bLater = false;
        QTimer::singleShot(500, this, [&bLater] { bLater = true; });
        QTRY_VERIFY(bLater);
        QCOMPARE(nReminders, 1);
        QCOMPARE(QApplication::focusWidget(), pEdit);

        // Nothing left to lose: the plain question; a change since: the
        // warning. Return keeps the program either way.
        const auto askToQuit = [&] {
            QString sAsked;
            auto pWatch = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            });
            pWindow->close();
            return sAsked;
        };
        QCOMPARE(askToQuit(), QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        QTest::keyClick(pOptionsTab, Qt::Key_Space);
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QVERIFY(askToQuit().startsWith(QString::fromUtf8("Si vous quittez maintenant, les modifications")));
        QTest::keyClick(pForbidDownload, Qt::Key_Space);
        QCOMPARE(askToQuit(), QString::fromUtf8("Etes-vous sûr de vouloir quitter ?"));
        QVERIFY(pWindow->isVisible());
        QVERIFY(!m_pManager->cancelled());
        QCOMPARE(nReminders, 1);
        pReminder.reset();
        quitFromTheScreen();
    }

    // A change made elsewhere to the protected document, found as the user
    // updates it: what became of the update (the document changed, what
    // changed) shows first and has the keyboard; the reminder of the
    // protection, which the screen made anew brings, opens only once that
    // answer is closed.
    void changeMadeElsewhereToldBeforeTheReminder()
    {
        useProtectedDocument();
        startProgram(m_sCopy);
        QStringList lAnswered;
        const auto watchReminders = [&lAnswered] {
            return whenShown<VornAlternateSecurityAlert>([&lAnswered](VornAlternateSecurityAlert* a_pAlert) {
                lAnswered << "reminder";
                QTest::mouseClick(a_pAlert->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
            }, 60000);
        };
        auto pReminder = watchReminders();
        VornManagerSecurity* pScreen = signInToTheScreen();
        QVERIFY(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(lAnswered, QStringList{"reminder"}, 30000);
        lAnswered.clear();
        QTRY_VERIFY_WITH_TIMEOUT(child<QLineEdit>(pScreen, "contactEdit")->isEnabled(), 30000);
        toggle(pScreen, "downloadCheck");
        const bool bPrintable = lastDeclared().value("printable").toString() == "true";
        QVERIFY(declareElsewhere({{"printable", bPrintable ? "false" : "true"}}));

        m_pManager->m_bShowNotices = true;
        pReminder = watchReminders();
        auto pNotice = whenShown<KSMessageBox>([&lAnswered](KSMessageBox* a_pBox) {
            lAnswered << (vorntest::visibleTopLevel<VornAlternateSecurityAlert>() ? "changed, under the reminder"
                                                                                  : "changed");
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        }, 60000);
        validate(pScreen);
        QTRY_COMPARE_WITH_TIMEOUT(lAnswered.size(), 2, 30000);
        QCOMPARE(lAnswered, (QStringList{"changed", "reminder"}));
        QVERIFY(m_pManager->m_lNotices.value(0).startsWith(
            QString::fromUtf8("Le document a été modifié depuis que cette fenêtre l'a lu")));
        pReminder.reset();
        quitFromTheScreen();
    }
};

QTEST_MAIN(TestManageMode)
#include "tst_managemode.moc"
