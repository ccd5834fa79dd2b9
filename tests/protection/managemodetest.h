#pragma once

// What the MANAGE tests share (tst_managemode, tst_manageanswers,
// tst_managechanges, tst_manageprotection): the local service, a document
// printed to it with a local copy, that copy opened with "MANAGE
// file.vorn" and signed in on the login screen, and what the service then
// holds opened the way a recipient would.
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

inline QByteArray fromBase64(const QJsonValue& a_oValue)
{
    return QByteArray::fromBase64(a_oValue.toString().toLatin1());
}

inline QJsonObject findUser(const QJsonArray& a_oUsers, const QString& a_sName)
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

// The fixture of each of those programs, whose test class derives from it.
class ManageModeTest : public QObject
{
protected:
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

    // The service with its accounts and recipients, and the document printed
    // with a local copy that the tests open: each program's initTestCase.
    void initFixture()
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
};
