// A print job whose declaration's outcome is unknown, settled by what the
// service holds, through the real screens against the local service: the
// declaration's answer lost once the service took it, or its request closed
// before it reached the service, and the service not reachable to say so at
// once. The service holding this run's own content key, however wrapped
// since (another computer's MANAGE), is a job sent: said, never sent again.
// The service holding exactly what this run read before it declared (nothing,
// for a new document; the version it updated) is a job not received: said,
// and sent again only on the user's word, once. Anything else is asked, and
// nothing is sent.
#include "core/vornstartup.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/ksmessageboxyn.h"

#include "common/servicefront.h"
#include "common/wrappedkeys.h"

#include "wizardfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("issues@vornfiles.test");
const QString kReader = QStringLiteral("lecteur.issues@vornfiles.test");
const QString kDeclaration = QStringLiteral("/v1/printer/updatedocument");

// Answers the questions the program asks (KSMessageBoxYN), keeping their
// texts: each with the button of the next label given, or, once none is
// left, with the one that keeps things as they are.
class Answers : public QObject
{
public:
    explicit Answers(QStringList a_lPress) : m_lPress(std::move(a_lPress))
    {
        connect(&m_oTimer, &QTimer::timeout, this, [this] {
            auto* pQuestion = qobject_cast<KSMessageBoxYN*>(QApplication::activeModalWidget());
            if (!pQuestion || !pQuestion->isVisible() || pQuestion->property("answered").toBool())
                return;
            pQuestion->setProperty("answered", true);
            m_lAsked << pQuestion->findChild<QLabel*>("message")->text();
            if (m_fOnAsked)
                m_fOnAsked(m_lAsked.size());
            const QStringList lSafe{QStringLiteral("Quitter"), QStringLiteral("Plus tard"), QStringLiteral("Annuler")};
            const QString sPress = m_lPress.isEmpty() ? QString() : m_lPress.takeFirst();
            for (QPushButton* pButton : pQuestion->findChildren<QPushButton*>()) {
                if (pButton->isVisible() && (sPress.isEmpty() ? lSafe.contains(pButton->text()) : pButton->text() == sPress)) {
                    QTest::mouseClick(pButton, Qt::LeftButton);
                    return;
                }
            }
        });
        m_oTimer.start(20);
    }
    QStringList m_lAsked;
    // Runs as each question shows, before its answer (given its number,
    // from 1).
    std::function<void(int)> m_fOnAsked;

private:
    QStringList m_lPress;
    QTimer m_oTimer;
};

// Runs the application's own loop, as the program does, with a_fAction
// started from it, until the program quits (true) or a_nTimeoutMs passed.
bool untilQuit(const std::function<void()>& a_fAction, int a_nTimeoutMs)
{
    bool bTimedOut = false;
    QTimer::singleShot(0, a_fAction);
    QTimer oLimit;
    oLimit.setSingleShot(true);
    QObject::connect(&oLimit, &QTimer::timeout, [&bTimedOut] {
        bTimedOut = true;
        QCoreApplication::exit(1);
    });
    oLimit.start(a_nTimeoutMs);
    QCoreApplication::exec();
    return !bTimedOut;
}

} // namespace

class TestUnknownOutcomes : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;
    ServiceFront m_oFront;
    WizardStarter m_oStarter;
    int m_nJobs = 0;

    QJsonArray declarations(const QString& a_sContentName) { return m_oService.declarations(a_sContentName); }

    // How many documents the service holds declared, whoever sent them.
    int declaredDocuments()
    {
        int nCount = 0;
        for (const QJsonValue& oDocument : m_oService.control("declarations").value("declarations").toArray())
            nCount += !oDocument.toObject().value("declarations").toArray().isEmpty();
        return nCount;
    }

    // Another computer of the sender updates the document with MANAGE: its
    // latest declaration with a_oParams over it, the sender's content keys
    // wrapped anew.
    bool updatedElsewhere(const QString& a_sContentName, const QJsonObject& a_oParams = {})
    {
        return m_oService
            .control("declarations/add", {{"contentname", a_sContentName},
                                          {"params", a_oParams},
                                          {"owner_password", QString::fromLatin1(kWizardPassword)}})
            .value("ok")
            .toBool();
    }

    // A document the sender sent before to the reader, as this program
    // declares one: the content keys wrapped for the sender (a_oController's
    // key), which a new version of it replaces.
    QString storedDocument(WizardController& a_oController)
    {
        const auto wrapped = [&a_oController](char a_cFill) {
            return wrapKey(a_oController.account().oUserKey, QByteArray(32, a_cFill));
        };
        const QJsonArray oUsers{QJsonObject{{"username", kSender},
                                            {"id", -1},
                                            {"canaddrights", true},
                                            {"aeskey", wrapped('a')},
                                            {"hmackey", wrapped('h')},
                                            {"children", QJsonArray{QJsonObject{{"username", kReader},
                                                                                {"id", 100},
                                                                                {"children", QJsonArray()}}}}}};
        return m_oService
            .control("documents/add",
                     {{"login", kSender},
                      {"title", "Rapport annuel"},
                      {"params", QJsonObject{{"users", QString::fromUtf8(QJsonDocument(oUsers).toJson(QJsonDocument::Compact))},
                                             {"printable", "true"},
                                             {"hmac", QString::fromLatin1(QByteArray(32, 'i').toBase64())}}}})
            .value("contentname")
            .toString();
    }

    // A new job on the recipients step: a new document sent to the reader,
    // or a new version of a_sContentName, chosen in the picker.
    QWidget* recipientsOf(std::unique_ptr<WizardController>& a_rpController, PrintJob& a_oJob,
                          const QString& a_sContentName = QString())
    {
        if (VornStartup::claimPrintJob(a_oJob.folder.path()) != a_oJob.name)
            return nullptr;
        a_rpController = atDocumentStep(m_oStarter, a_oJob, kSender);
        if (!a_rpController)
            return nullptr;
        if (a_sContentName == QLatin1String("stored")) {
            const QString sStored = storedDocument(*a_rpController);
            if (sStored.isEmpty() || !chooseInPicker(*a_rpController, sStored))
                return nullptr;
            a_rpController->setProperty("stored", sStored);
            return toRecipients(*a_rpController);
        }
        QWidget* pRecipients = toRecipients(*a_rpController);
        return pRecipients && addRecipient(pRecipients, kReader) ? pRecipients : nullptr;
    }

    // The job's files in its spool folder and in "working".
    static QStringList spoolFiles(const PrintJob& a_oJob)
    {
        return QDir(a_oJob.folder.path()).entryList(QDir::Files)
               + QDir(a_oJob.folder.filePath("working")).entryList(QDir::Files);
    }

    // ENVOYER MAINTENANT, the question of an unknown outcome answered
    // "Quitter": the job kept for the next start. What it asked, and the
    // content name the kept record names.
    bool sentThenQuit(WizardController& a_oController, QWidget* a_pRecipients, PrintJob& a_oJob, QStringList& a_rlAsked,
                      QString& a_rsNamed)
    {
        Answers oAnswers({QStringLiteral("Quitter")});
        if (!untilQuit([&] { clickOn(a_pRecipients, "sendNow"); }, 120000))
            return false;
        waitForTasks();
        a_rlAsked = oAnswers.m_lAsked;
        a_rsNamed = QString::fromLatin1(readFile(a_oJob.folder.filePath("working/" + a_oJob.name + ".declaring"))
                                            .split('\n')
                                            .value(0));
        return !a_rsNamed.isEmpty();
    }

    // The next start on the kept job, signed in: what it told (a_rlTold) and
    // asked (a_rlAsked), until it ends ("ended") or its wizard shows
    // ("wizard"; "neither" once the wait ran out).
    QString nextStart(PrintJob& a_oJob, QStringList& a_rlTold, QStringList& a_rlAsked,
                   std::unique_ptr<WizardController>& a_rpController)
    {
        if (VornStartup::claimPrintJob(a_oJob.folder.path()) != a_oJob.name)
            return QStringLiteral("not claimed");
        NoticeReader oNotices;
        Answers oAnswers({});
        a_rpController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        WizardController* pController = a_rpController.get();
        // The program's own loop, which ends when the program quits (0), its
        // wizard shows (2), or the wait runs out (1).
        QTimer oWizard;
        QObject::connect(&oWizard, &QTimer::timeout, [pController] {
            QWidget* pScreen = pController->window() ? pController->window()->currentScreen : nullptr;
            if (qobject_cast<VornPrinterPres*>(pScreen) || qobject_cast<VornPrinterSelectFile*>(pScreen))
                QCoreApplication::exit(2);
        });
        oWizard.start(50);
        QTimer oLimit;
        oLimit.setSingleShot(true);
        QObject::connect(&oLimit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        oLimit.start(kSignInMs + 60000);
        QByteArray oPassword(kWizardPassword);
        QTimer::singleShot(0, pController, [&oPassword, pController] {
            pController->launch();
            pController->connectUser(kSender, oPassword.data(), false, true);
        });
        const int nEnd = QCoreApplication::exec();
        oWizard.stop();
        oLimit.stop();
        waitForTasks();
        a_rlTold = oNotices.m_lShown;
        a_rlAsked = oAnswers.m_lAsked;
        return nEnd == 0 ? QStringLiteral("ended") : nEnd == 2 ? QStringLiteral("wizard") : QStringLiteral("neither");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {kSender, kReader}, kWizardPassword));
        VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PRINT_TUTO);
        QVERIFY(m_oFront.standBefore(m_oService));
    }

    void init()
    {
        QVERIFY(m_oFront.clearRules());
        m_oService.control("fail/clear");
    }

    void cleanup() { waitForTasks(); }

    // A first sending whose outcome stayed unknown, the job kept: the next
    // start asks the service. Taken, then updated from another computer
    // (the sender's key wrapped anew): the start says it was sent and
    // removes the job; one document, declared once by this program.
    // Closed before the service ever saw it: the start says that it was not
    // received, and the wizard follows (nothing sent until ENVOYER).
    void firstSendingSettledAtTheNextStart_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken, then updated from another computer") << true;
        QTest::newRow("closed before the service") << false;
    }

    void firstSendingSettledAtTheNextStart()
    {
        QFETCH(bool, taken);
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        const int nDocuments = declaredDocuments();
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = recipientsOf(pController, oJob);
        QVERIFY(pRecipients);
        QVERIFY(taken ? m_oFront.dropAnswers(kDeclaration) : m_oFront.cutRequests(kDeclaration));
        m_oService.control("fail", {{"path", "/v1/printer/documentsecurity"}, {"status", 500}, {"times", 1}});
        QStringList lAsked;
        QString sNamed;
        QVERIFY(sentThenQuit(*pController, pRecipients, oJob, lAsked, sNamed));
        pController.reset();
        QCOMPARE(lAsked, QStringList{VornPrinterController::mayHaveReceivedText()});
        QCOMPARE(spoolFiles(oJob), (QStringList{oJob.name + ".info", oJob.name + ".ps", oJob.name + ".declaring"}));
        QCOMPARE(declarations(sNamed).size(), taken ? 1 : 0);
        if (taken)
            QVERIFY(updatedElsewhere(sNamed, {{"downloadable", "false"}}));

        QStringList lTold;
        std::unique_ptr<WizardController> pNext;
        const QString sEnd = nextStart(oJob, lTold, lAsked, pNext);
        QCOMPARE(lAsked, QStringList());
        if (taken) {
            QCOMPARE(sEnd, QString("ended"));
            QCOMPARE(lTold, QStringList{VornPrinterController::alreadySentText("Rapport annuel")});
            QCOMPARE(spoolFiles(oJob), QStringList());
            QCOMPARE(declarations(sNamed).size(), 2);
            QCOMPARE(declaredDocuments(), nDocuments + 1);
        } else {
            QCOMPARE(sEnd, QString("wizard"));
            QCOMPARE(lTold, QStringList{VornPrinterController::notReceivedText("Rapport annuel")});
            QCOMPARE(spoolFiles(oJob), (QStringList{oJob.name + ".info", oJob.name + ".ps", oJob.name + ".lock"}));
            QCOMPARE(declaredDocuments(), nDocuments);
        }
        pNext->m_bCountCloses = true;
    }

    // A new version whose declaration's request never reached the service
    // (a proxy that closes). The service, asked, still holds the version
    // this run read: not received, said in the network's words, and
    // "Réessayer" reads the document again and sends the job once. Quit
    // instead, the check itself unanswered, the next start says it was not
    // received. Updated from another computer meanwhile (the version read,
    // its key wrapped anew), the service holds neither: the outcome stays
    // unknown, asked and not sent, whether at "Réessayer" or at the next start.
    void newVersionThatNeverReachedTheService_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("Réessayer") << false << false;
        QTest::newRow("quit, then the next start") << true << false;
        QTest::newRow("updated elsewhere, then Réessayer") << false << true;
        QTest::newRow("quit, updated elsewhere, then the next start") << true << true;
    }

    void newVersionThatNeverReachedTheService()
    {
        QFETCH(bool, restart);
        QFETCH(bool, elsewhere);
        PrintJob oJob(QStringLiteral("job%1").arg(++m_nJobs), kAnnualReport);
        std::unique_ptr<WizardController> pController;
        QWidget* pRecipients = recipientsOf(pController, oJob, QStringLiteral("stored"));
        QVERIFY(pRecipients);
        const QString sContentName = pController->property("stored").toString();
        QVERIFY(m_oFront.cutRequests(kDeclaration));
        // The check itself unanswered once: the declaration comes after one
        // read of the document.
        if (restart || elsewhere)
            m_oService.control("fail",
                               {{"path", "/v1/printer/documentsecurity"}, {"status", 500}, {"times", 1}, {"skip", 1}});
        QStringList lAsked;
        if (!restart) {
            pController->m_bCountCloses = true;
            Answers oAnswers({QStringLiteral("Réessayer")});
            bool bChanged = !elsewhere;
            oAnswers.m_fOnAsked = [&](int a_nAsked) {
                if (elsewhere && a_nAsked == 1)
                    bChanged = updatedElsewhere(sContentName);
            };
            QVERIFY(clickOn(pRecipients, "sendNow"));
            QTRY_VERIFY_WITH_TIMEOUT(pController->m_bSent || pController->m_nCloses > 0, 120000);
            waitForTasks();
            QVERIFY(bChanged);
            lAsked = oAnswers.m_lAsked;
            QCOMPARE(lAsked, elsewhere ? (QStringList{VornPrinterController::mayHaveReceivedText(),
                                                      VornController::laterStateText()})
                                       : QStringList{KSWebServiceUtilities::errorMessage(7)});
            QCOMPARE(bool(pController->m_bSent), !elsewhere);
        } else {
            QString sNamed;
            QVERIFY(sentThenQuit(*pController, pRecipients, oJob, lAsked, sNamed));
            pController.reset();
            QCOMPARE(lAsked, QStringList{VornPrinterController::mayHaveReceivedText()});
            QCOMPARE(sNamed, sContentName);
            if (elsewhere)
                QVERIFY(updatedElsewhere(sContentName));
            QStringList lTold;
            std::unique_ptr<WizardController> pNext;
            const QString sEnd = nextStart(oJob, lTold, lAsked, pNext);
            if (pNext)
                pNext->m_bCountCloses = true;
            if (elsewhere) {
                // Asked, answered "Plus tard": the job kept for a later start.
                QCOMPARE(sEnd, QString("ended"));
                QCOMPARE(lTold, QStringList());
                QCOMPARE(lAsked, QStringList{VornPrinterController::laterStateAtStartText("Rapport annuel")});
                QCOMPARE(spoolFiles(oJob), (QStringList{oJob.name + ".info", oJob.name + ".ps", oJob.name + ".declaring"}));
            } else {
                QCOMPARE(sEnd, QString("wizard"));
                QCOMPARE(lAsked, QStringList());
                QCOMPARE(lTold, QStringList{VornPrinterController::notReceivedText("Rapport annuel")});
            }
        }
        // Nothing declared but the stored version, this run's new one once
        // "Réessayer" sent it, and the other computer's update.
        const QJsonArray oDeclared = declarations(sContentName);
        QCOMPARE(oDeclared.size(), 1 + (restart || elsewhere ? 0 : 1) + (elsewhere ? 1 : 0));
        QCOMPARE(oDeclared.last().toObject().value("params").toObject().value("version").toString(),
                 QString(restart || elsewhere ? "1.0" : "2.0"));
    }
};

QTEST_MAIN(TestUnknownOutcomes)
#include "tst_unknownoutcomes.moc"
