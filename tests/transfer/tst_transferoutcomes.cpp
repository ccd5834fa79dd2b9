// What makes a transfer's files one run's, and what settles a transfer whose
// outcome stayed unknown, against the local service behind a front. A
// transfer taken whose answer was lost, then updated from another computer
// (the sender's key wrapped anew): the next TRANSFER of the same files finds
// it received, and sends nothing unless the user says so. And the files are
// claimed at ENVOYER: while the first window waits on its protection screen,
// a second window's ENVOYER asks before anything leaves.
#include "app/vornprinterwindow.h"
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
#include "common/servicefront.h"
#include "common/testsupport.h"
#include "transfer/transferfixture.h"
#include "signin/dialogdriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

const char* const kPassword = "Transfer-Outcomes-1";
const QString kSender = QStringLiteral("sender.outcomes@vornfiles.test");
const QString kReader = QStringLiteral("reader.outcomes@vornfiles.test");
// Without an account: the protection screen comes before the sending.
const QString kGuest = QStringLiteral("invite.outcomes@ailleurs.test");

} // namespace

class TestTransferOutcomes : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::ServiceFront m_oFront;
    QTemporaryDir m_oTree;
    QStringList m_lPaths;

    static void waitForTasks()
    {
        VornTasks::waitAll();
        QCoreApplication::processEvents();
    }

    QJsonArray declarationsOf(const QString& a_sContentName) { return m_oService.declarations(a_sContentName); }

    // How many transfers the service holds declared.
    int declaredTransfers()
    {
        int nCount = 0;
        for (const QJsonValue& oValue : m_oService.control("declarations").value("declarations").toArray()) {
            const QJsonObject oDocument = oValue.toObject();
            nCount += oDocument.value("type").toInt() == 1 && !oDocument.value("declarations").toArray().isEmpty();
        }
        return nCount;
    }

    // The identity of the files as a walk finds them; the program's data
    // folder where their records lie is made.
    QString identityOfThePaths()
    {
        return vorntest::identityOf(m_lPaths);
    }

    static QStringList recordsOf(const QString& a_sIdentity)
    {
        QStringList lRecords;
        const QDir oFolder(VornTransferController::pendingFolder());
        static const QRegularExpression oRun(QStringLiteral("^(\\.[0-9a-f]{16})?\\.declaring$"));
        for (const QString& sName : oFolder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name))
            if (sName.startsWith(a_sIdentity) && oRun.match(sName.mid(a_sIdentity.size())).hasMatch())
                lRecords << oFolder.filePath(sName);
        return lRecords;
    }

    // A window of the files, signed in, past its file step, on its
    // recipients screen: null when it did not come.
    std::unique_ptr<VornTransferController> windowAtTheRecipients()
    {
        auto pRun = std::make_unique<VornTransferController>(m_lPaths);
        pRun->launch();
        QByteArray oPassword(kPassword);
        pRun->connectUser(kSender, oPassword.data(), false, true);
        VornTransferController* pRaw = pRun.get();
        if (!QTest::qWaitFor(
                [pRaw] { return !vorntest::ControllerProbe::loginScreen(*pRaw) && pRaw->window()->currentScreen; },
                vorntest::kSignInMs))
            return nullptr;
        waitForTasks();
        // The file step's choice.
        pRun->setFilename(QStringLiteral("Rapport 2025"));
        return qobject_cast<VornTransferEnlistment*>(pRun->window()->currentScreen) ? std::move(pRun) : nullptr;
    }

    // The address typed on a window's recipients screen and looked up.
    static bool addRecipient(QWidget* a_pScreen, const QString& a_sAddress)
    {
        auto* pEdit = a_pScreen->findChild<QLineEdit*>("contactEdit");
        auto* pSend = a_pScreen->findChild<QPushButton*>("validateButton");
        if (!pEdit || !pSend || !QTest::qWaitFor([pEdit] { return pEdit->isEnabled(); }, 30000))
            return false;
        QTest::keyClicks(pEdit, a_sAddress);
        QTest::mouseClick(a_pScreen->findChild<QPushButton*>("addContactButton"), Qt::LeftButton);
        return QTest::qWaitFor([pSend, pEdit] { return pSend->isEnabled() && pEdit->text().isEmpty(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start());
        QVERIFY(m_oFront.standBefore(m_oService));
        for (const QString& sLogin : {kSender, kReader})
            QVERIFY(m_oService.control("account", {{"login", sLogin}, {"password", QString(kPassword)}})
                        .value("ok")
                        .toBool());
        QVERIFY(QDir().mkpath(m_oTree.filePath("Dossier")));
        QVERIFY(vorntest::writeFile(m_oTree.filePath("Dossier/notes.txt"), "Notes du trimestre\n"));
        QVERIFY(vorntest::writeFile(m_oTree.filePath("bilan.txt"), "Bilan\n"));
        m_lPaths = QStringList{m_oTree.filePath("Dossier"), m_oTree.filePath("bilan.txt")};
    }

    void init()
    {
        QVERIFY(m_oFront.clearRules());
        m_oService.control("fail/clear");
    }

    void cleanup()
    {
        waitForTasks();
        const QString sIdentity = identityOfThePaths();
        for (const QString& sRecord : recordsOf(sIdentity))
            QFile::remove(sRecord);
    }

    // The transfer taken, its answer lost and the service not reachable to
    // say so: the run ends with its record kept. Another computer's MANAGE
    // then updates it (the sender's key wrapped anew). The next TRANSFER of
    // the same files asks the service, which holds this run's content key:
    // received, said, and "Quitter" (where Return stands) sends nothing.
    void takenThenUpdatedElsewhere()
    {
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const int nTransfers = declaredTransfers();
        QString sContentName;
        {
            auto pRun = std::make_unique<VornTransferController>(m_lPaths);
            QObject::disconnect(pRun.get(), &VornController::connectUserDoneSig, pRun.get(),
                                &VornTransferController::connectUserDone);
            QSignalSpy oSignedIn(pRun.get(), &VornController::connectUserDoneSig);
            QByteArray oPassword(kPassword);
            pRun->connectUser(kSender, oPassword.data(), false, true);
            QVERIFY(oSignedIn.wait(vorntest::kSignInMs));
            waitForTasks();
            bool bTooLarge = false;
            QVERIFY(pRun->getTransferSize(m_lPaths, bTooLarge, pRun->m_lEntries) >= 0 && !bTooLarge);
            pRun->document().sTitle = QStringLiteral("Rapport 2025");
            auto* pOwner = new VornEnlistmentContact(kSender, true);
            pOwner->m_lChildren.append(new VornEnlistmentContact(kReader, false));
            pRun->document().lContacts = {pOwner};
            VornAlternateSecurity* pScreen = nullptr;
            QVERIFY(pRun->alternateSecurity(pScreen) && !pScreen);
            QVERIFY(m_oFront.applyDeclarationFault("lost, unasked", "/v1/printer/updatedocument", m_oService));
            QSignalSpy oErrors(pRun.get(), &VornTransferController::generateTransferError);
            QSignalSpy oDone(pRun.get(), &VornTransferController::vornTransferDone);
            QVERIFY(pRun->startBuild());
            QTRY_VERIFY_WITH_TIMEOUT(oErrors.count() + oDone.count() > 0, 120000);
            waitForTasks();
            QCOMPARE(oDone.count(), 0);
            QCOMPARE(oErrors.first().first().toString(), VornTransferController::mayHaveReceivedText());
            sContentName = pRun->document().sContentName;
        }
        QCOMPARE(recordsOf(sIdentity).size(), 1);
        QCOMPARE(declarationsOf(sContentName).size(), 1);
        QVERIFY(m_oService
                    .control("declarations/add", {{"contentname", sContentName},
                                                  {"params", QJsonObject{{"mailnote", "Relu"}}},
                                                  {"owner_password", QString::fromLatin1(kPassword)}})
                    .value("ok")
                    .toBool());

        // The next TRANSFER of the same files, up to its end or its first
        // screen.
        VornTransferController oNext(m_lPaths);
        QString sAsked;
        QString sAnswers;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
            sAnswers = a_pBox->findChild<QPushButton*>("yesBtn")->text() + "|" + pNo->text()
                       + (pNo->isDefault() ? ", Return: " + pNo->text() : QString());
            QTest::mouseClick(pNo, Qt::LeftButton);
        });
        vorntest::NoticeReader oNotices;
        QTimer oFirstScreen;
        QObject::connect(&oFirstScreen, &QTimer::timeout, [&oNext] {
            if (oNext.window() && oNext.window()->currentScreen && !vorntest::ControllerProbe::loginScreen(oNext))
                QCoreApplication::exit(2);
        });
        oFirstScreen.start(50);
        QTimer oLimit;
        oLimit.setSingleShot(true);
        QObject::connect(&oLimit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        oLimit.start(vorntest::kSignInMs);
        QByteArray oPassword(kPassword);
        QTimer::singleShot(0, &oNext, [&] {
            oNext.launch();
            oNext.connectUser(kSender, oPassword.data(), false, true);
        });
        const int nEnd = QCoreApplication::exec();
        oFirstScreen.stop();
        oLimit.stop();
        waitForTasks();
        QCOMPARE(oNotices.m_lShown, QStringList());
        QCOMPARE(sAsked, VornTransferController::alreadyReceivedText());
        QCOMPARE(sAnswers, QString::fromUtf8("Envoyer de nouveau|Quitter, Return: Quitter"));
        QCOMPARE(nEnd, 0);
        QCOMPARE(recordsOf(sIdentity), QStringList());
        QCOMPARE(declaredTransfers(), nTransfers + 1);
        QCOMPARE(declarationsOf(sContentName).size(), 2);
    }

    // The files are the first window's from its ENVOYER on: while it waits
    // on the protection screen (a recipient without an account), a second
    // window's ENVOYER says that they are being sent from another window;
    // "Annuler" (where Return stands) keeps it on its recipients, and
    // nothing leaves from either.
    void claimTakenAtEnvoyer()
    {
        const QString sIdentity = identityOfThePaths();
        QVERIFY(!sIdentity.isEmpty());
        const int nDeclarations = m_oFront.forwarded("/v1/printer/updatedocument");
        auto pSecond = windowAtTheRecipients();
        QVERIFY(pSecond);
        auto pFirst = windowAtTheRecipients();
        QVERIFY(pFirst);

        QWidget* pFirstRecipients = pFirst->window()->currentScreen;
        QVERIFY(addRecipient(pFirstRecipients, kGuest));
        QTest::mouseClick(pFirstRecipients->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornAlternateSecurity*>(pFirst->window()->currentScreen), 60000);
        const QStringList lClaims = recordsOf(sIdentity);

        QWidget* pSecondRecipients = pSecond->window()->currentScreen;
        QVERIFY(addRecipient(pSecondRecipients, kReader));
        QString sAsked;
        QString sAnswers;
        auto pWatch = vorntest::whenShown<KSMessageBoxYN>([&](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
            sAnswers = pYes->text() + "|" + a_pBox->findChild<QPushButton*>("noBtn")->text()
                       + (pYes->isDefault() ? ", Return: " + pYes->text() : QString());
            QTest::mouseClick(pYes, Qt::LeftButton);
        });
        QTest::mouseClick(pSecondRecipients->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!sAsked.isEmpty() || pSecond->window()->currentScreen != pSecondRecipients, 60000);
        QCOMPARE(sAsked, VornTransferController::beingSentElsewhereText());
        QCOMPARE(sAnswers, QString::fromUtf8("Annuler|Envoyer quand même, Return: Annuler"));
        QTRY_VERIFY(qobject_cast<VornTransferEnlistment*>(pSecond->window()->currentScreen));
        QVERIFY(!pSecond->m_pOutputScreen);
        // The first's claim, which names nothing yet, is all there is.
        QCOMPARE(lClaims.size(), 1);
        QCOMPARE(vorntest::readFile(lClaims.first()), QByteArray("sending\n"));
        QCOMPARE(recordsOf(sIdentity), lClaims);

        pSecond.reset();
        pFirst.reset();
        waitForTasks();
        QCOMPARE(m_oFront.forwarded("/v1/printer/updatedocument"), nDeclarations);
        QCOMPARE(recordsOf(sIdentity), QStringList());
    }
};

QTEST_MAIN(TestTransferOutcomes)
#include "tst_transferoutcomes.moc"
