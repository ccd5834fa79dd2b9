// A printed document sent through the real screens: the recipients screen
// takes a directory group and an address without an account, the protection
// screen a generated content password, and the sending declares the
// document. What the local service keeps opens the content for each of them.
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/ksmessageboxyn.h"

#include "common/controllerprobe.h"
#include "common/lenttotasks.h"
#include "common/localservice.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"
#include "protection/declaredkeys.h"
#include "signin/dialogdriver.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <cryptopp/oaep.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/rsa.h>

using namespace kestrane;
using vorntest::child;

namespace {

const char* const kPassword = "Sender-Password-1";
const QString kSender = QStringLiteral("sender@vornfiles.test");
const QString kGuest = QStringLiteral("invite@ailleurs.test");
const QByteArray kPostScript = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                               "72 700 moveto (Rapport annuel) show showpage\n";

using vorntest::fromBase64;
using vorntest::openKeys;

} // namespace

class TestRecipientsFlow : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;

    CryptoPP::RSA::PrivateKey recipientKey(const QString& a_sName)
    {
        const QJsonObject oRecord =
            m_oService.control("recipient", {{"username", a_sName}}).value("recipient").toObject();
        QString sFile = oRecord.value("private_key_file").toString();
        if (QFileInfo(sFile).isRelative())
            sFile = m_oService.dataFolder() + "/recipient_keys/" + sFile;
        QByteArray oPem = vorntest::readFile(sFile);
        oPem.replace("-----BEGIN PRIVATE KEY-----", "").replace("-----END PRIVATE KEY-----", "");
        const QByteArray oDer = QByteArray::fromBase64(oPem.simplified().replace(" ", ""));
        CryptoPP::RSA::PrivateKey oKey;
        try {
            CryptoPP::ArraySource oSource(reinterpret_cast<const CryptoPP::byte*>(oDer.constData()),
                                          size_t(oDer.size()), true);
            oKey.BERDecode(oSource);
        } catch (const CryptoPP::Exception&) {
        }
        return oKey;
    }

    // Requests to that path the service has answered so far.
    int answeredCalls(const QString& a_sPath)
    {
        int nCount = 0;
        for (const QJsonValue& oEntry : m_oService.control("log").value("requests").toArray()) {
            const QJsonObject oRequest = oEntry.toObject();
            if (oRequest.value("path").toString() == a_sPath && !oRequest.value("finish").isNull())
                ++nCount;
        }
        return nCount;
    }

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    // Signs the controller in and brings it to the recipients screen with a
    // guest (no account) added; null when that failed.
    VornPrinterEnlistment* guestOnRecipientsScreen(VornPrinterController& a_oController, const QString& a_sFolder,
                                                   const QString& a_sJob)
    {
        vorntest::writeFile(a_sFolder + "/working/" + a_sJob + ".lock", QByteArray(8, '\0'));
        a_oController.launch();
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(a_oController);
        // A way out before the screen is reached is no failed check yet: the
        // session is closed here, so that the wait above ends at once.
        bool bReached = false;
        auto fStop = qScopeGuard([&] {
            if (!bReached)
                a_oController.stopTasks();
        });
        a_oController.connectUser(kSender, oPassword.data(), false, true);
        if (!QTest::qWaitFor(
                [&] { return qobject_cast<VornPrinterSelectFile*>(a_oController.window()->currentScreen); },
                vorntest::kSignInMs))
            return nullptr;
        QTest::mouseClick(
            a_oController.window()->currentScreen->findChild<QAbstractButton*>("validate"), Qt::LeftButton);
        if (!QTest::qWaitFor(
                [&] { return qobject_cast<VornPrinterEnlistment*>(a_oController.window()->currentScreen); }, 20000))
            return nullptr;
        auto* pRecipients = qobject_cast<VornPrinterEnlistment*>(a_oController.window()->currentScreen);
        if (!QTest::qWaitFor([&] { return child<QWidget>(pRecipients, "screenContainer")->isEnabled(); }, 20000))
            return nullptr;
        auto* pEdit = child<QLineEdit>(pRecipients, "contactEdit");
        const int nCompletions = answeredCalls(QStringLiteral("/v1/printer/completeuser"));
        QTest::keyClicks(pEdit, QStringLiteral("nouveau.venu@ailleurs.test"));
        QTest::mouseClick(pRecipients->findChild<QPushButton*>("addContactButton"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return pRecipients->contacts().first()->m_lChildren.size() == 1 && pEdit->isEnabled(); },
                             20000))
            return nullptr;
        // The suggestions asked for while typing (one request, once typing
        // pauses) come back before the test goes on: they use the controller.
        if (!QTest::qWaitFor([&] { return answeredCalls(QStringLiteral("/v1/printer/completeuser")) > nCompletions; },
                             20000))
            return nullptr;
        waitForTasks();
        bReached = true;
        return pRecipients;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        VornPrinterController::g_nStartPauseMs = 0;
        QVERIFY(m_oService.start());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
        QVERIFY(m_oService.control("account", {{"login", kSender}, {"password", QString(kPassword)}})
                    .value("ok")
                    .toBool());
    }

    void groupAndGuestWithAPassword()
    {
        // A question or notice nobody expected fails the test instead of
        // waiting for ever.
        vorntest::UnansweredDialogs oUnanswered;
        const auto noneUnanswered = qScopeGuard([&oUnanswered] {
            const QStringList lUnanswered = oUnanswered.unanswered();
            if (!lUnanswered.isEmpty())
                QTest::qFail(qPrintable(lUnanswered.join('\n')), __FILE__, __LINE__);
        });
        vorntest::PrintJob oJob("job1", kPostScript);
        QDir(oJob.folder.path()).mkpath("working");
        vorntest::writeFile(oJob.folder.path() + "/working/job1.lock", QByteArray(8, '\0'));
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        oController.launch();
        QSignalSpy oSignedIn(&oController, &VornController::connectUserDoneSig);
        QByteArray oPassword(kPassword);
        const auto oWait = vorntest::waitForTasksOnExit(oController);
        oController.connectUser(kSender, oPassword.data(), false, true);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterSelectFile*>(oController.window()->currentScreen),
                                 vorntest::kSignInMs);

        // The document step, then the recipients once its name is reserved.
        vorntest::click(oController.window()->currentScreen, "validate");
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornPrinterEnlistment*>(oController.window()->currentScreen), 20000);
        auto* pRecipients = qobject_cast<VornPrinterEnlistment*>(oController.window()->currentScreen);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pRecipients, "screenContainer")->isEnabled(), 20000);
        auto* pEdit = child<QLineEdit>(pRecipients, "contactEdit");

        // A group of the team's directory by its name, then a guest's address.
        QTest::keyClicks(pEdit, "Projet Alpha");
        QTest::keyClick(pEdit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pRecipients->contacts().first()->m_lChildren.size(), 10, 20000);
        QTRY_VERIFY(pEdit->isEnabled());
        QTest::keyClicks(pEdit, kGuest);
        vorntest::click(pRecipients, "addContactButton");
        QTRY_COMPARE_WITH_TIMEOUT(pRecipients->contacts().first()->m_lChildren.size(), 11, 20000);
        QStringList lRecipients;
        for (const VornEnlistmentContact* pChild : pRecipients->contacts().first()->m_lChildren)
            lRecipients << pChild->m_sUserName;
        QVERIFY(lRecipients.contains(kGuest));

        // Sending at once: none of them has an account, so the protection
        // screen comes first; a generated password protects the content.
        QTRY_VERIFY(child<QWidget>(pRecipients, "sendNow")->isEnabled());
        vorntest::click(pRecipients, "sendNow");
        auto* pProtection = qobject_cast<VornAlternateSecurity*>(oController.window()->currentScreen);
        QVERIFY(pProtection);
        auto* pMode = child<QRadioButton>(pProtection, "protectPassword");
        QTest::mouseClick(pMode, Qt::LeftButton, Qt::NoModifier, QPoint(10, pMode->height() / 2));
        vorntest::click(pProtection, "generatePass");
        const QString sContentPassword = child<QLineEdit>(pProtection, "passEdit")->text();
        QCOMPARE(sContentPassword.size(), 20);
        QSignalSpy oDone(&oController, &VornPrinterController::vornFinalizationDone);
        QSignalSpy oErrors(&oController, &VornPrinterController::vornFinalizationError);
        vorntest::click(pProtection, "validate");
        QCOMPARE(oController.document().nSecurityMode, 2);
        QTRY_VERIFY_WITH_TIMEOUT(oDone.count() + oErrors.count() > 0, 120000);
        QCOMPARE(oErrors.count(), 0);

        // What the service keeps opens the content for the group's members
        // and the guest, with the password, as it does for the sender.
        const QJsonArray lDeclarations = m_oService.control("declarations", {{"contentname", oController.document().sContentName}})
                                             .value("document")
                                             .toObject()
                                             .value("declarations")
                                             .toArray();
        QCOMPARE(lDeclarations.size(), 1);
        const QJsonObject oParams = lDeclarations.at(0).toObject().value("params").toObject();
        QCOMPARE(oParams.value("securitymode").toString(), QString("2"));
        QJsonObject oOwner;
        QMap<QString, QJsonObject> mUsers;
        for (const QJsonValue& oUser : QJsonDocument::fromJson(oParams.value("users").toString().toUtf8()).array()) {
            if (oUser.toObject().value("username").toString() == kSender)
                oOwner = oUser.toObject();
            for (const QJsonValue& oChild : oUser.toObject().value("children").toArray())
                mUsers.insert(oChild.toObject().value("username").toString(), oChild.toObject());
        }
        QCOMPARE(QStringList(mUsers.keys()), [&] {
            QStringList lSorted = lRecipients;
            lSorted.sort();
            return lSorted;
        }());
        QByteArray oAes;
        QByteArray oHmac;
        QVERIFY(openKeys(oOwner, oController.account().oUserKey, oParams, QString(), oAes, oHmac));
        for (auto it = mUsers.cbegin(); it != mUsers.cend(); ++it) {
            QByteArray oTheirAes;
            QByteArray oTheirHmac;
            QVERIFY2(openKeys(it.value(), recipientKey(it.key()), oParams, sContentPassword, oTheirAes, oTheirHmac),
                     qPrintable(it.key()));
            QCOMPARE(oTheirAes, oAes);
            QCOMPARE(oTheirHmac, oHmac);
            // Without the password the wrapped key is no content key.
            QByteArray oNoPassword;
            QByteArray oNoPasswordHmac;
            openKeys(it.value(), recipientKey(it.key()), oParams, QString(), oNoPassword, oNoPasswordHmac);
            QVERIFY(oNoPassword != oAes);
        }

        // And the content key opens the document itself.
        const QByteArray oContainer = vorntest::readFile(m_oService.control("declarations", {{"contentname", oController.document().sContentName}})
                                                             .value("document")
                                                             .toObject()
                                                             .value("container")
                                                             .toString());
        QCOMPARE(vorntest::hmacSha256Base64(oHmac, oContainer), oParams.value("hmac").toString().toLatin1());
        waitForTasks();
    }

    // While the recipients' keys are fetched the screen shows the waiting
    // indicator with its line of text; it goes when the keys are in.
    void keysAreAwaitedVisibly()
    {
        vorntest::PrintJob oJob("job2", kPostScript);
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterEnlistment* pRecipients = guestOnRecipientsScreen(oController, oJob.folder.path(), oJob.name);
        QVERIFY(pRecipients);
        m_oService.control("fail", {{"path", "/v1/printer/enlistmentuserkeys"}, {"delay", 2}, {"times", 1}});
        const auto clearRules = qScopeGuard([this] { m_oService.control("fail/clear"); });

        QString sShown;
        QTimer oLook;
        connect(&oLook, &QTimer::timeout, &oLook, [&] {
            auto* pLoader = oController.window()->findChild<QWidget*>("recipientKeysLoader");
            if (!pLoader || !pLoader->isVisible())
                return;
            for (const QLabel* pLabel : pLoader->findChildren<QLabel*>())
                sShown += pLabel->text();
            oLook.stop();
        });
        oLook.start(50);
        vorntest::click(pRecipients, "sendNow");
        QVERIFY2(sShown.contains(QStringLiteral("clés de chiffrement des destinataires")), qPrintable(sShown));
        QVERIFY(qobject_cast<VornAlternateSecurity*>(oController.window()->currentScreen));
        QVERIFY(!oController.window()->findChild<QWidget*>("recipientKeysLoader"));
        waitForTasks();
    }

    // Closing the window while the keys are fetched asks, then quits at
    // once: the request is cancelled, no error and no protection screen
    // follow, and the print job is gone. (It quits the application's loop:
    // the last test.)
    void quittingWhileKeysAreFetched()
    {
        vorntest::UnansweredDialogs oUnanswered(5000);
        vorntest::PrintJob oJob("job3", kPostScript);
        VornPrinterController oController(oJob.folder.path(), oJob.name);
        VornPrinterEnlistment* pRecipients = guestOnRecipientsScreen(oController, oJob.folder.path(), oJob.name);
        QVERIFY(pRecipients);
        m_oService.control("fail", {{"path", "/v1/printer/enlistmentuserkeys"}, {"delay", 40}, {"times", 1}});
        const auto clearRules = qScopeGuard([this] { m_oService.control("fail/clear"); });

        QElapsedTimer oClock;
        QTimer oClose;
        connect(&oClose, &QTimer::timeout, &oClose, [&] {
            auto* pLoader = oController.window()->findChild<QWidget*>("recipientKeysLoader");
            if (!pLoader || !pLoader->isVisible())
                return;
            oClose.stop();
            KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
            oController.window()->close();
        });
        oClock.start();
        QVERIFY(vorntest::runUntilQuit([&] {
            oClose.start(50);
            QTest::mouseClick(pRecipients->findChild<QPushButton*>("sendNow"), Qt::LeftButton);
        }, 30000));
        QVERIFY(oClock.elapsed() < 20000);
        QVERIFY(oController.cancelled());
        QVERIFY(!vorntest::ControllerProbe::alternateSecurity(oController));
        QVERIFY(!QFile::exists(oJob.path(".ps")));
        QCOMPARE(oUnanswered.unanswered(), QStringList());
    }
};

QTEST_MAIN(TestRecipientsFlow)
#include "tst_recipientsflow.moc"
