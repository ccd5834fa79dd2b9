// The sending step: sizes as it writes them, the steps and progress it
// follows, its error boxes, and a real sending through it against the local
// service: a failed declaration retried to the success page, a copy saved
// from there, the size-limit pages, and quitting while the declaration's
// answer is awaited behind a front that holds it.
#include "core/vornstartup.h"
#include "printwizard/vornprinteroutputs.h"
#include "protection/vornprinterconverter.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransferurl.h"
#include "webservice/vornservices_reservedocumentid.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"

#include "wizardfixture.h"
#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/colours.h"
#include "common/servicefront.h"
#include "common/sendingbar.h"
#include "widgets/ksutilities.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>

#include <atomic>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kSender = QStringLiteral("sending@vornfiles.test");

QWidget* page(VornPrinterOutputs* a_pScreen, const char* a_sName)
{
    return a_pScreen->findChild<QWidget*>(QString::fromLatin1(a_sName));
}

// The sending screen of a one-page job, shown; showing it starts no sending,
// whose stages would be said before what a test looks at. Its controller
// counts its closes.
struct QuietOutputs
{
    QuietOutputs() : controller(job.folder.path(), job.name), screen(quiet(controller)) { screen.show(); }
    static WizardController& quiet(WizardController& a_rController)
    {
        a_rController.m_bCountCloses = true;
        a_rController.m_bSendingStarted = true;
        return a_rController;
    }

    PrintJob job{QStringLiteral("job1"), kAnnualReport};
    WizardController controller;
    VornPrinterOutputs screen;
};

// Calls a_fLook, on a thread of its own, as soon as a_sName is removed from
// a_sFolder: whoever removed it has hardly gone on by then.
class WhenRemoved
{
public:
    WhenRemoved(const QString& a_sFolder, const QString& a_sName, std::function<void()> a_fLook)
        : m_nWatch(::inotify_init1(IN_CLOEXEC)), m_nStop(::eventfd(0, EFD_CLOEXEC))
    {
        if (m_nWatch < 0 || m_nStop < 0
            || ::inotify_add_watch(m_nWatch, QFile::encodeName(a_sFolder).constData(), IN_DELETE) < 0)
            return;
        m_oThread = std::thread([this, oName = QFile::encodeName(a_sName), a_fLook] {
            alignas(struct inotify_event) char aEvents[4096];
            pollfd aWaits[2] = {{m_nWatch, POLLIN, 0}, {m_nStop, POLLIN, 0}};
            while (::poll(aWaits, 2, -1) > 0 && !(aWaits[1].revents & POLLIN)) {
                const ssize_t nRead = ::read(m_nWatch, aEvents, sizeof aEvents);
                for (ssize_t nAt = 0; nAt < nRead;) {
                    const auto* pEvent = reinterpret_cast<const struct inotify_event*>(aEvents + nAt);
                    nAt += ssize_t(sizeof(struct inotify_event) + pEvent->len);
                    if (pEvent->len > 0 && oName == pEvent->name) {
                        a_fLook();
                        return;
                    }
                }
            }
        });
    }

    ~WhenRemoved()
    {
        if (m_oThread.joinable()) {
            const quint64 nOne = 1;
            (void)!::write(m_nStop, &nOne, sizeof nOne);
            m_oThread.join();
        }
        for (int nFile : {m_nWatch, m_nStop})
            if (nFile >= 0)
                ::close(nFile);
    }

    bool watching() const { return m_oThread.joinable(); }

private:
    const int m_nWatch;
    const int m_nStop;
    std::thread m_oThread;
};

// Runs the application's own loop, as the program does, with a_fAction
// started from it; true when the program quit it within a_nTimeoutMs.
bool quitsWithin(const std::function<void()>& a_fAction, int a_nTimeoutMs)
{
    QTimer::singleShot(0, a_fAction);
    QTimer oLimit;
    oLimit.setSingleShot(true);
    QObject::connect(&oLimit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    oLimit.start(a_nTimeoutMs);
    return QCoreApplication::exec() == 0;
}

} // namespace

class TestSendingScreen : public QObject
{
    Q_OBJECT

private:
    LocalService m_oService;

    // A signed-in controller with one recipient and a reserved content name:
    // where the sending screen takes over.
    std::unique_ptr<WizardController> readyToSend(PrintJob& a_oJob)
    {
        auto pController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        if (!signInQuietly(*pController, kSender))
            return nullptr;
        QObject::disconnect(pController.get(), &VornController::documentOptionsRetrieved, pController.get(),
                            &VornPrinterController::documentReadyToConfigure);
        auto* pOwner = new VornEnlistmentContact(kSender, true);
        pOwner->m_lChildren.append(new VornEnlistmentContact("lecteur@vornfiles.test", false));
        pController->document().lContacts = {pOwner};
        if (pController->reserveDocument() != 0)
            return nullptr;
        VornAlternateSecurity* pProtection = nullptr;
        if (!pController->alternateSecurity(pProtection) || pProtection)
            return nullptr;
        pController->launch();
        return pController;
    }

    VornPrinterOutputs* showSending(VornPrinterController& a_oController)
    {
        auto* pScreen = new VornPrinterOutputs(a_oController, a_oController.window());
        a_oController.m_pOutputsScreen = pScreen;
        a_oController.window()->setScreen(pScreen);
        return pScreen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService(m_oService, {"sending@vornfiles.test", "lecteur@vornfiles.test"}, kWizardPassword));
    }

    void cleanup() { waitForTasks(); }

    void sizes_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0 ko";
        QTest::newRow("999") << quint64(999) << "0 ko";
        QTest::newRow("1000") << quint64(1000) << "1.00 Ko";
        QTest::newRow("1500") << quint64(1500) << "1.50 Ko";
        QTest::newRow("999 999") << quint64(999999) << "1000.00 Ko";
        QTest::newRow("1 000 000") << quint64(1000000) << "1000.00 Ko";
        QTest::newRow("1 000 001") << quint64(1000001) << "1.00 Mo";
        QTest::newRow("1 500 000") << quint64(1500000) << "1.50 Mo";
        QTest::newRow("2 000 000 000") << quint64(2000000000) << "2.00 Go";
        QTest::newRow("single precision") << quint64(999995) << "999.99 Ko";
        QTest::newRow("largest") << quint64(18446744073709551615ULL) << "18.45 Eo";
    }

    void sizes()
    {
        QFETCH(quint64, size);
        QTEST(KSUtilities::formatDecimalSize(size), "text");
    }

    // The slideshow's captions speak the program's language.
    void pictures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("fr_FR") << "fr_FR" << "";
        QTest::newRow("es_ES") << "es_ES" << "_ES";
        QTest::newRow("en_GB") << "en_GB" << "_EN";
        QTest::newRow("de_DE") << "de_DE" << "_EN";
    }

    void pictures()
    {
        QFETCH(QString, locale);
        QFETCH(QString, suffix);
        const QStringList lPictures = VornPrinterOutputs::picturesFor(locale);
        QCOMPARE(lPictures.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(lPictures.at(i), QString(":/images/Resources/Envoi_vornfiles_0%1%2.png").arg(i + 1).arg(suffix));
            QVERIFY(QFile::exists(lPictures.at(i)));
        }
    }

    // The controller's reports on a screen that is not shown (so no sending starts).
    void stepsProgressAndErrors()
    {
        PrintJob oJob("job1", kAnnualReport);
        WizardController oController(oJob.folder.path(), oJob.name);
        oController.m_bCountCloses = true;
        VornPrinterOutputs oScreen(oController);
        auto* pBar = oScreen.findChild<QProgressBar*>("progressBar");
        auto* pSteps = oScreen.findChild<QLabel*>("stepDetail");
        QVERIFY(pSteps->text().isEmpty());
        QVERIFY(!page(&oScreen, "uploadScreen")->isHidden());
        for (const char* sPage : {"doneScreen", "tooBigScreen", "tooBigScreenFree"})
            QVERIFY(page(&oScreen, sPage)->isHidden());

        emit oController.vornConversionStep("Conversion du document");
        emit oController.vornConversionProgress(-1.0f);
        QCOMPARE(pBar->maximum(), 0);
        emit oController.vornConversionStep("Chiffrement <local>");
        emit oController.vornConversionProgress(0.3f);
        QCOMPARE(pBar->maximum(), 1000);
        QCOMPARE(pBar->value(), 300);
        emit oController.vornConversionProgress(1.0f);
        QCOMPARE(pBar->value(), 1000);
        QCOMPARE(pSteps->text(),
                 QString("<span>Conversion du document</span><br/><span>Chiffrement &lt;local&gt;</span><br/>"));

        // The conversion-error box leads to quitting however it is closed.
        KSMessageBox::setNextAnswer(QDialog::Rejected);
        emit oController.vornConversionError("Le document n'a pas pu être converti.");
        QCOMPARE(oController.m_nCloses, 1);
        KSMessageBox::setNextAnswer(QDialog::Accepted);
        emit oController.vornConversionError("Le document n'a pas pu être converti.");
        QCOMPARE(oController.m_nCloses, 2);

        // "Quitter" after a failed finalisation quits too.
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        emit oController.vornFinalizationError("Erreur");
        QCOMPARE(oController.m_nCloses, 3);

        // Success: the page with the copy button and QUITTER.
        emit oController.vornFinalizationDone();
        QVERIFY(!page(&oScreen, "doneScreen")->isHidden());
        QVERIFY(page(&oScreen, "uploadScreen")->isHidden());
        QVERIFY(!page(&oScreen, "saveContainer")->isHidden());
        QTest::mouseClick(child<QPushButton>(&oScreen, "quitBtn"), Qt::LeftButton);
        QCOMPARE(oController.m_nCloses, 4);

        // Content kept off the server: the copy is already made, nothing to
        // offer but the way out.
        oController.document().bSaveLocal = true;
        VornPrinterOutputs oLocal(oController);
        emit oController.vornFinalizationDone();
        QVERIFY(child<QWidget>(&oLocal, "saveBtn")->isHidden());
        QVERIFY(child<QWidget>(&oLocal, "saveInfo")->isHidden());
        QVERIFY(child<QWidget>(&oLocal, "quitBtn")->isVisibleTo(&oLocal));
    }

    // Every success page lets the keyboard out: QUITTER has the focus and
    // Return presses it, and Tab comes back to it, with or without the copy.
    void successPageWayOutByKeys_data()
    {
        QTest::addColumn<bool>("saveLocal");
        QTest::addColumn<QString>("keys");
        QTest::newRow("copy offered: Return") << false << "Return";
        QTest::newRow("copy offered: Tab to QUITTER, Space") << false << "Tab Tab Tab Space";
        QTest::newRow("content off the server: Return") << true << "Return";
        QTest::newRow("content off the server: Tab, Return") << true << "Tab Return";
    }

    void successPageWayOutByKeys()
    {
        QFETCH(bool, saveLocal);
        QFETCH(QString, keys);
        PrintJob oJob("job1", kAnnualReport);
        WizardController oController(oJob.folder.path(), oJob.name);
        oController.m_bCountCloses = true;
        oController.document().bSaveLocal = saveLocal;
        // Showing the screen starts no sending.
        oController.m_bSendingStarted = true;
        VornPrinterOutputs oScreen(oController);
        oScreen.show();
        QApplication::setActiveWindow(&oScreen);
        QVERIFY(QTest::qWaitForWindowActive(&oScreen));
        emit oController.vornFinalizationDone();
        auto* pQuit = child<QPushButton>(&oScreen, "quitBtn");
        QTRY_VERIFY(child<QWidget>(&oScreen, "doneScreen")->isVisible());
        QVERIFY(pQuit->isVisible());
        QCOMPARE(QApplication::focusWidget(), pQuit);
        QCOMPARE(child<QWidget>(&oScreen, "saveBtn")->isVisible(), !saveLocal);
        for (const QString& sKey : keys.split(' ')) {
            QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : &oScreen;
            QTest::keyClick(pTarget, sKey == "Tab"      ? Qt::Key_Tab
                                     : sKey == "Space" ? Qt::Key_Space
                                                       : Qt::Key_Return);
        }
        QCOMPARE(oController.m_nCloses, 1);
    }

    // A short sending: its stages and its success come in a burst, faster
    // than a reader asks about each. A reader that reads late, and drops a
    // text that no longer shows when it comes to it, still hears each stage
    // once, in order, and the success last.
    void stagesHeardUnderABurst()
    {
        QuietOutputs oShown;
        WizardController& oController = oShown.controller;
        VornPrinterOutputs& oScreen = oShown.screen;
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        // Each stage's moment, pinned short: what matters is the order.
        KSAnnouncer::setTurnInterval(50);
        const auto restore = qScopeGuard([] { KSAnnouncer::setTurnInterval(-1); });
        const QStringList lStages{"Conversion du document", "Chiffrement local de votre document",
                                  "Envoi du document chiffré sur la plateforme VornFiles"};
        AccessibleEvents oEvents;
        for (const QString& sStage : lStages)
            emit oController.vornConversionStep(sStage);
        emit oController.vornFinalizationDone();
        const QString sDone = child<QLabel>(&oScreen, "label_10")->text();
        QTRY_VERIFY(!oEvents.announcements().isEmpty() && oEvents.announcements().last().endsWith(sDone));
        const QString sWrong = vorntest::saidOnceInOrder(oEvents.announcementsHeard(), lStages + QStringList{sDone});
        QVERIFY2(sWrong.isEmpty(), qPrintable(sWrong));
        QCOMPARE(oEvents.staleReads(), QStringList());
    }

    void limitPages_data()
    {
        QTest::addColumn<bool>("free");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("text");
        QTest::newRow("paid") << false << qint64(2000000000) << "tooBigScreen"
                              << "Vous êtes limité à 2.00 Go maximum par envoi.";
        QTest::newRow("free") << true << qint64(25000000) << "tooBigScreenFree"
                              << "Vous êtes limité à 25.00 Mo dans le cadre de l'offre gratuite.";
        QTest::newRow("paid, no limit given") << false << qint64(-1) << "tooBigScreen"
                                              << "Votre envoi dépasse la taille permise pour votre compte.";
        QTest::newRow("free, no limit given") << true << qint64(-1) << "tooBigScreenFree"
                                              << "Votre envoi dépasse la taille permise par l'offre gratuite.";
    }

    void limitPages()
    {
        QFETCH(bool, free);
        QFETCH(qint64, limit);
        QFETCH(QString, pageName);
        QFETCH(QString, text);
        QuietOutputs oShown;
        WizardController& oController = oShown.controller;
        VornPrinterOutputs& oScreen = oShown.screen;
        QApplication::setActiveWindow(&oScreen);
        QVERIFY(QTest::qWaitForWindowActive(&oScreen));
        AccessibleEvents oEvents;
        emit oController.vornFileTooBig(free, limit);
        QWidget* pPage = oScreen.findChild<QWidget*>(pageName);
        QVERIFY(!pPage->isHidden());
        QVERIFY(page(&oScreen, "uploadScreen")->isHidden());
        QCOMPARE(pPage->findChild<QLabel*>(free ? "freeMaxSize" : "nonfreeMaxSize")->text(), text);
        // A reader hears the page as it shows, and the keys start on its
        // QUITTER.
        QTRY_COMPARE(oEvents.announcements(), QStringList{"Taille maximale de l'envoi dépassée. " + text});
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(pPage, free ? "quitFreeBtn" : "quitTooBig"));
        // The page darkens behind its texts.
        QTRY_COMPARE(pPage->styleSheet(), QString("background: rgba(0, 0, 0, 212);"));
        if (free) {
            // The offer opens the plans page in the browser.
            QList<QUrl> lOpened;
            VornTransferUrl::setOpener([&lOpened](const QUrl& a_oUrl) { lOpened << a_oUrl; });
            QTest::mouseClick(child<QPushButton>(pPage, "buyAccountBtn"), Qt::LeftButton);
            VornTransferUrl::setOpener(nullptr);
            QCOMPARE(lOpened.size(), 1);
            QVERIFY(lOpened.first().toString().endsWith("/fr/offers"));
        }
        QTest::mouseClick(child<QPushButton>(pPage, free ? "quitFreeBtn" : "quitTooBig"), Qt::LeftButton);
        QCOMPARE(oController.m_nCloses, 1);
    }

    // The success page at the scale factors the window takes: the message,
    // SAUVEGARDER UNE COPIE, its info icon and QUITTER clear of one another,
    // each text inside its button, on a plain ground (no slide caption shows
    // through the page), and QUITTER drawn as a button that works.
    void successPageLayout_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("small screen") << QSize(800, 600);
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("large screen") << QSize(3840, 2160);
    }

    void successPageLayout()
    {
        QFETCH(QSize, area);
        KSUtilities::setAvailableAreaOverride(area);
        const auto restore = qScopeGuard([] { KSUtilities::setAvailableAreaOverride(QSize()); });
        QuietOutputs oShown;
        WizardController& oController = oShown.controller;
        VornPrinterOutputs& oScreen = oShown.screen;
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        emit oController.vornFinalizationDone();
        QWidget* pPage = page(&oScreen, "doneScreen");
        QTRY_VERIFY(pPage->isVisible());
        QCoreApplication::processEvents();

        const auto rectOf = [pPage](const char* a_sName) {
            auto* pWidget = pPage->findChild<QWidget*>(QString::fromLatin1(a_sName));
            return QRect(pWidget->mapTo(pPage, QPoint(0, 0)), pWidget->size());
        };
        const QList<QRect> lParts{rectOf("label"), rectOf("label_10"), rectOf("saveBtn"), rectOf("saveInfo"),
                                  rectOf("quitBtn")};
        for (int i = 0; i < lParts.size(); ++i) {
            QVERIFY2(pPage->rect().contains(lParts.at(i)), qPrintable(QString::number(i)));
            for (int j = i + 1; j < lParts.size(); ++j)
                QVERIFY2(!lParts.at(i).intersects(lParts.at(j)), qPrintable(QString("%1 %2").arg(i).arg(j)));
        }
        for (const char* sButton : {"saveBtn", "quitBtn"}) {
            auto* pButton = child<QPushButton>(pPage, sButton);
            QVERIFY2(pButton->fontMetrics().horizontalAdvance(pButton->text()) < pButton->width(), sButton);
        }

        // Below the message, away from the buttons, the page is one colour.
        const QImage oImage = oScreen.grab(QRect(pPage->mapTo(&oScreen, QPoint(0, 0)), pPage->size())).toImage();
        const int nTop = lParts.at(1).bottom() + 4;
        const int nButtonsTop = lParts.at(2).top() - 4;
        QCOMPARE(vorntest::colourCount(oImage, QRect(0, nTop, oImage.width(), nButtonsTop - nTop)), 1);
        QCOMPARE(vorntest::colourCount(oImage, QRect(0, nButtonsTop, lParts.at(2).left() - 4, oImage.height())), 1);

        // QUITTER's text stands out from its ground as a working button's does.
        const QImage oQuit = child<QPushButton>(pPage, "quitBtn")->grab().toImage();
        QVERIFY2(vorntest::contrastWithin(oQuit, oQuit.rect()) >= 4.5,
                 qPrintable(QString::number(vorntest::contrastWithin(oQuit, oQuit.rect()))));
        QTest::mouseClick(child<QPushButton>(pPage, "quitBtn"), Qt::LeftButton);
        QCOMPARE(oController.m_nCloses, 1);
    }

    // Closing the window asks what is true at that moment: before the
    // sending, during it, or once it ended behind the open question; every
    // question says that the print job goes. Declining keeps the job.
    void quitQuestion_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("then");
        QTest::newRow("before the sending") << 0 << "Si vous quittez maintenant, le document ne sera pas envoyé"
                                            << QString();
        QTest::newRow("during the sending") << 1 << "L'envoi de votre document est en cours" << QString();
        QTest::newRow("ended while asked") << 2 << "L'envoi de votre document est en cours"
                                           << "Votre document a été envoyé.";
    }

    void quitQuestion()
    {
        QFETCH(int, stage);
        QFETCH(QString, asked);
        QFETCH(QString, then);
        PrintJob oJob("job1", kAnnualReport);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        pController->m_bSendingStarted = true;
        if (stage > 0)
            showSending(*pController);
        QString sAsked;
        QString sThen;
        VornPrinterController* pRaw = pController.get();
        DialogAction<KSMessageBoxYN> oAnswer([&](KSMessageBoxYN* a_pBox) {
            auto* pText = a_pBox->findChild<QLabel*>("message");
            sAsked = pText->text();
            if (stage == 2) {
                pRaw->m_bSent = true;
                emit pRaw->vornFinalizationDone();
                sThen = pText->text();
            }
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
        });
        pController->closeVornPrinter(false);
        QCOMPARE(oAnswer.m_nSeen, 1);
        QVERIFY2(sAsked.startsWith(asked), qPrintable(sAsked));
        QVERIFY2(sAsked.contains("la tâche d'impression sera supprimée"), qPrintable(sAsked));
        if (!then.isEmpty())
            QVERIFY2(sThen.startsWith(then), qPrintable(sThen));
        QVERIFY(QFile::exists(oJob.path(".ps")));
        QVERIFY(!pController->cancelled());
    }

    // Closing the window while the declaration's answer, or the answer of the
    // check that follows a lost one, is awaited: its body has left and the
    // service may hold the document, and the question says so (also when
    // the declaration leaves while the question is open, asked before the
    // sending began). "Oui" keeps the job and what names its declaration;
    // only the lock goes. The next start asks the service, which holds it:
    // the user reads that it was sent, and the job goes; quitting while that
    // start's question is awaited keeps the job for the start after. One
    // document. All along the close, the job stays this run's (its lock
    // there) for as long as its declaration is in flight: another start
    // could otherwise take it and ask the service before the declaration
    // reaches it.
    void quitWhileTheDeclarationIsAwaited_data()
    {
        QTest::addColumn<QString>("awaited");
        QTest::addColumn<bool>("quitAtTheNextStart");
        QTest::newRow("the declaration's answer") << "declaration" << false;
        QTest::newRow("the check's answer, after a lost one") << "check" << false;
        QTest::newRow("the declaration leaves while the question is open") << "asked" << false;
        QTest::newRow("the declaration's answer, then the next start's check") << "declaration" << true;
    }

    void quitWhileTheDeclarationIsAwaited()
    {
        QFETCH(QString, awaited);
        QFETCH(bool, quitAtTheNextStart);
        ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        PrintJob oJob("job1", kAnnualReport);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        const auto spoolFiles = [&oJob] {
            return QDir(oJob.folder.path()).entryList(QDir::Files)
                   + QDir(oJob.folder.filePath("working")).entryList(QDir::Files);
        };
        QCOMPARE(spoolFiles(), (QStringList{"job1.info", "job1.ps", "job1.lock"}));
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        QVERIFY(loadServiceConfiguration(*pController, "\"Options\":{\"MaxUploadSize64\":\"100000000\",\"IsFreeAccount\":false}"));
        const QString sContentName = pController->document().sContentName;
        const auto declarations = [this, &sContentName] {
            return m_oService.control("declarations", {{"contentname", sContentName}})
                .value("document").toObject().value("declarations").toArray().size();
        };
        // The answer the program waits for, once the service has given it.
        const QString sCheck = QStringLiteral("/v1/printer/documentsecurity");
        const QString sHeld = awaited == "check" ? sCheck : "/v1/printer/updatedocument";
        if (awaited == "check")
            QVERIFY(oFront.dropAnswers("/v1/printer/updatedocument"));
        QVERIFY(oFront.holdAnswers(sHeld, 120));
        const auto heldAnswers = [&oFront](const QString& a_sPath) {
            int nHeld = 0;
            for (const QJsonValue& oEntry : oFront.log())
                nHeld += oEntry.toObject().value("path").toString() == a_sPath
                         && oEntry.toObject().value("rule").toString() == "hold";
            return nHeld;
        };
        const auto answerHeld = [&heldAnswers, &sHeld] { return heldAnswers(sHeld) > 0; };

        const QString sKept = QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre document. Si vous quittez "
                                                "maintenant, la tâche d'impression est conservée et le serveur sera "
                                                "interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous "
                                                "quitter ?");
        QStringList lRead;
        WizardController* pRaw = pController.get();
        DialogAction<KSMessageBoxYN> oAnswer([&](KSMessageBoxYN* a_pBox) {
            auto* pText = a_pBox->findChild<QLabel*>("message");
            lRead << pText->text();
            if (awaited == "asked") {
                // The sending starts behind the question; the declaration
                // leaves while it is open.
                showSending(*pRaw);
                if (QTest::qWaitFor([&] { return answerHeld() && pText->text() != lRead.first(); }, 90000))
                    lRead << pText->text();
            }
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        if (awaited != "asked") {
            showSending(*pController);
            QTRY_VERIFY_WITH_TIMEOUT(answerHeld(), 90000);
        }
        // Looked at as the close gives the job back (its lock goes), once
        // it has decided what to keep.
        std::atomic<bool> bLooked{false};
        std::atomic<bool> bFreeInFlight{false};
        const QString sLock = VornStartup::lockPathOf(oJob.folder.path(), oJob.name);
        {
            WhenRemoved oLook(QFileInfo(sLock).path(), QFileInfo(sLock).fileName(), [&] {
                bFreeInFlight = VornTasks::count() > 0;
                bLooked = true;
            });
            QVERIFY(oLook.watching());
            QVERIFY(quitsWithin([pRaw] { pRaw->window()->close(); }, 60000));
            QTRY_VERIFY(bLooked);
        }
        QVERIFY2(!bFreeInFlight, "the job was given back while its declaration was in flight");
        QCOMPARE(oAnswer.m_nSeen, 1);
        if (awaited == "asked") {
            QCOMPARE(lRead.value(0), QString::fromUtf8("Si vous quittez maintenant, le document ne sera pas envoyé et "
                                                       "la tâche d'impression sera supprimée. Voulez-vous quitter ?"));
            QCOMPARE(lRead.value(1), sKept);
        } else {
            QCOMPARE(lRead, QStringList{sKept});
        }
        QVERIFY(!pController->m_bSent);
        pController.reset();
        QCOMPARE(spoolFiles(), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
        QCOMPARE(declarations(), 1);

        // The next start.
        QVERIFY(oFront.clearRules());
        WizardStarter oStarter;
        std::unique_ptr<WizardController> pNext;
        if (quitAtTheNextStart) {
            // Its question to the service awaits an answer: the window closed.
            QVERIFY(oFront.holdAnswers(sCheck, 120));
            const int nHeldBefore = heldAnswers(sCheck);
            QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
            QTimer oWhenAsked;
            QObject::connect(&oWhenAsked, &QTimer::timeout, [&] {
                if (pNext && heldAnswers(sCheck) > nHeldBefore) {
                    oWhenAsked.stop();
                    pNext->window()->close();
                }
            });
            oWhenAsked.start(50);
            QString sAsked;
            DialogAction<KSMessageBoxYN> oQuit([&sAsked](KSMessageBoxYN* a_pBox) {
                sAsked = a_pBox->findChild<QLabel*>("message")->text();
                QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
            });
            QVERIFY(quitsWithin([&] { pNext = oStarter.start(oJob, kSender); }, kSignInMs + 60000));
            QCOMPARE(sAsked, sKept);
            pNext.reset();
            QCOMPARE(spoolFiles(), (QStringList{"job1.info", "job1.ps", "job1.declaring"}));
            QVERIFY(oFront.clearRules());
        }
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        QString sTold;
        DialogAction<KSMessageBox> oTold([&sTold](KSMessageBox* a_pBox) {
            sTold = a_pBox->findChild<QLabel*>("message")->text();
            QTest::keyClick(a_pBox, Qt::Key_Return);
        });
        QVERIFY(quitsWithin([&] { pNext = oStarter.start(oJob, kSender); }, kSignInMs + 60000));
        QCOMPARE(sTold, VornPrinterController::alreadySentText("Rapport annuel"));
        waitForTasks();
        pNext.reset();
        QCOMPARE(spoolFiles(), QStringList());
        QCOMPARE(declarations(), 1);
    }

    // The outcome becomes known in the instant the user answers a question
    // that still said the job is kept: the service refused the declaration
    // (its answer, which the front held, let go once the question is open)
    // and "Oui" is pressed before the question could say that quitting now
    // removes the job. What the user was told is what the close does: the
    // job and what names its declaration are kept (only the lock goes).
    void quitAnsweredAsTheOutcomeBecomesKnown()
    {
        ServiceFront oFront;
        QVERIFY(oFront.standBefore(m_oService));
        PrintJob oJob("job1", kAnnualReport);
        QCOMPARE(VornStartup::claimPrintJob(oJob.folder.path()), oJob.name);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        QVERIFY(loadServiceConfiguration(*pController, "\"Options\":{\"MaxUploadSize64\":\"100000000\",\"IsFreeAccount\":false}"));
        const QString sDeclaration = QStringLiteral("/v1/printer/updatedocument");
        m_oService.control("fail", {{"path", sDeclaration}, {"status", 403}, {"times", 1}});
        const auto oClear = qScopeGuard([this] { m_oService.control("fail/clear"); });
        QVERIFY(oFront.holdAnswers(sDeclaration, 120));
        WizardController* pRaw = pController.get();
        // The sending's thread, once it knows the outcome, waits for the
        // close to begin before the question can hear of it (the question's
        // own connection comes after this one).
        connect(
            pRaw, &VornController::declarationUncertaintyChanged, pRaw,
            [pRaw] {
                if (pRaw->declarationUncertain() || QThread::currentThread() == qApp->thread())
                    return;
                QElapsedTimer oWait;
                oWait.start();
                while (!pRaw->cancelled() && oWait.elapsed() < 60000)
                    QThread::msleep(5);
            },
            Qt::DirectConnection);
        // The sending without its screen, whose retry question would come
        // over the quit question with the refusal.
        pController->generateVornFile();
        const auto refusalHeld = [&oFront, &sDeclaration] {
            for (const QJsonValue& oEntry : oFront.log())
                if (oEntry.toObject().value("path").toString() == sDeclaration
                    && oEntry.toObject().value("rule").toString() == "hold")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(refusalHeld(), 90000);
        QVERIFY(pRaw->declarationUncertain());

        QString sAsked;
        bool bKnown = false;
        DialogAction<KSMessageBoxYN> oAnswer([&](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            oFront.releaseAnswers(sDeclaration);
            QElapsedTimer oWait;
            oWait.start();
            while (pRaw->declarationUncertain() && oWait.elapsed() < 60000)
                QThread::msleep(5);
            bKnown = !pRaw->declarationUncertain();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(quitsWithin([pRaw] { pRaw->window()->close(); }, 60000));
        QCOMPARE(oAnswer.m_nSeen, 1);
        QCOMPARE(sAsked, QString::fromUtf8("Le serveur VornFiles a peut-être reçu votre document. Si vous quittez "
                                           "maintenant, la tâche d'impression est conservée et le serveur sera "
                                           "interrogé au prochain lancement, avant tout nouvel envoi. Voulez-vous "
                                           "quitter ?"));
        // Refused, and known before "Oui" took effect.
        QVERIFY(bKnown);
        QVERIFY(!pRaw->m_bSent);
        const QString sContentName = pController->document().sContentName;
        pController.reset();
        QCOMPARE(QDir(oJob.folder.path()).entryList(QDir::Files), (QStringList{"job1.info", "job1.ps"}));
        QCOMPARE(QDir(oJob.folder.filePath("working")).entryList(QDir::Files), QStringList{"job1.declaring"});
        QVERIFY(m_oService.control("declarations", {{"contentname", sContentName}})
                    .value("document").toObject().value("declarations").toArray().isEmpty());
    }

    // A declaration refused once, retried from the screen to success; then a
    // copy of the container saved from the success page. All along, the bar
    // starts again only where a new stage is named over it (encrypting, then
    // sending), and from nothing there; what is left shows: its empty track
    // stands out from the picture behind it and from its filled part.
    void sendingRetriedToSuccess()
    {
        PrintJob oJob("job1", kAnnualReport);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        QVERIFY(loadServiceConfiguration(*pController, "\"Options\":{\"MaxUploadSize64\":\"100000000\",\"IsFreeAccount\":false}"));
        m_oService.control("fail", {{"path", "/v1/printer/updatedocument"}, {"status", 500}, {"times", 1}});
        QSignalSpy oFailed(pController.get(), &VornPrinterController::vornFinalizationError);
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        DialogAction<KSMessageBoxYN> oRetry([](KSMessageBoxYN* a_pBox) {
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        std::unique_ptr<vorntest::AccessibleEvents> pEvents = std::make_unique<vorntest::AccessibleEvents>();
        VornPrinterOutputs* pScreen = showSending(*pController);
        SendingBarWatch oBar(pScreen, pController.get(), &VornPrinterController::vornConversionStep);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        QCOMPARE(oFailed.count(), 1);
        QCOMPARE(oRetry.m_nSeen, 1);
        QVERIFY2(oBar.backwards().isEmpty(), qPrintable(oBar.backwards().join("; ")));
        QVERIFY2(oBar.unclearedStarts().isEmpty(), qPrintable(oBar.unclearedStarts().join("; ")));
        QVERIFY(oBar.startsSeen() >= 1);
        QVERIFY(oBar.stages().contains("Chiffrement local de votre document"));
        QVERIFY(oBar.stages().contains(QString::fromUtf8("Envoi du document chiffré sur la plateforme VornFiles")));
        QVERIFY2(oBar.trackContrast() >= 3.0, qPrintable(QString::number(oBar.trackContrast())));
        QVERIFY2(oBar.fillContrast() >= 3.0, qPrintable(QString::number(oBar.fillContrast())));
        QVERIFY(pController->m_bSent);
        QTRY_VERIFY(page(pScreen, "doneScreen")->isVisible());
        // The user acts once the page has said what it shows: the last
        // stages and the outcome wait for the stage said before them to
        // have had its moment.
        const QString sDone = child<QLabel>(pScreen, "label_10")->text();
        QTRY_VERIFY(!pEvents->announcements().isEmpty() && pEvents->announcements().last().endsWith(sDone));
        pEvents->clear();
        QVERIFY(!page(pScreen, "uploadScreen")->isVisible());
        const QJsonObject oDocument =
            m_oService.control("declarations", {{"contentname", pController->document().sContentName}}).value("document").toObject();
        QCOMPARE(oDocument.value("declarations").toArray().size(), 1);
        const QByteArray oUploaded = readFile(oDocument.value("container").toString());
        QVERIFY(!oUploaded.isEmpty());

        // The copy: a name without the extension gets it.
        QTemporaryDir oCopies;
        DialogAction<QFileDialog> oSave([&oCopies](QFileDialog* a_pDialog) {
            auto* pName = a_pDialog->findChild<QLineEdit*>("fileNameEdit");
            pName->clear();
            QTest::keyClicks(pName, oCopies.filePath("copie"));
            QTest::keyClick(pName, Qt::Key_Return);
        });
        auto* pSaved = pScreen->findChild<QLabel*>("savedCopy");
        QVERIFY(pSaved && !pSaved->isVisible());
        QVERIFY(clickOn(pScreen, "saveBtn"));
        QCOMPARE(oSave.m_nSeen, 1);
        QCOMPARE(readFile(oCopies.filePath("copie.vorn")), oUploaded);
        QCOMPARE(VornPrinterConfiguration().valueS("LAST_SAVE_PATH", QString(), VornPrinterConfiguration::Local),
                 QDir(oCopies.path()).absolutePath());
        // Done: the page says where the copy is, and a reader hears it once.
        const QString sCopy = KSOutsideText::isolatedPath(oCopies.filePath("copie.vorn"));
        QVERIFY(pSaved->isVisible());
        QCOMPARE(pSaved->text(), QString::fromUtf8("Copie enregistrée : %1").arg(sCopy));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(pEvents->announcements(), QStringList{pSaved->text()});
        // In English, another copy.
        {
            QTranslator oEnglish;
            QVERIFY(vorntest::installProgramTranslation(oEnglish, "en"));
            pEvents->clear();
            DialogAction<QFileDialog> oAgain([&oCopies](QFileDialog* a_pDialog) {
                auto* pName = a_pDialog->findChild<QLineEdit*>("fileNameEdit");
                pName->clear();
                QTest::keyClicks(pName, oCopies.filePath("second"));
                QTest::keyClick(pName, Qt::Key_Return);
            });
            QVERIFY(clickOn(pScreen, "saveBtn"));
            QCOMPARE(oAgain.m_nSeen, 1);
        }
        const QString sSecond = KSOutsideText::isolatedPath(oCopies.filePath("second.vorn"));
        QCOMPARE(pSaved->text(), QString("Copy saved: %1").arg(sSecond));
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(pEvents->announcements(), QStringList{pSaved->text()});
        pEvents.reset();

        pController->m_bCountCloses = true;
        QVERIFY(clickOn(pScreen, "quitBtn"));
        QCOMPARE(pController->m_nCloses, 1);
    }

    // Where the success page's save-copy dialog opens, as the folders it could
    // use come and go; a dialog that opens in the process's current folder
    // sends the copy wherever the program happened to be started.
    void saveCopyDialogFolder()
    {
        const QString sDocuments = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
        QVERIFY2(!QFileInfo::exists(sDocuments), "runs in a throw-away home without a documents folder");
        auto oRemoveDocuments = qScopeGuard([&sDocuments] { QDir(sDocuments).removeRecursively(); });
        VornPrinterConfiguration::remove(QStringLiteral("LAST_SAVE_PATH"));

        PrintJob oJob("job1", kAnnualReport);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        loadServiceConfiguration(*pController, "\"Options\":{\"MaxUploadSize64\":\"100000000\",\"IsFreeAccount\":false}");
        QSignalSpy oDone(pController.get(), &VornPrinterController::vornFinalizationDone);
        VornPrinterOutputs* pScreen = showSending(*pController);
        QTRY_COMPARE_WITH_TIMEOUT(oDone.count(), 1, 60000);
        QTRY_VERIFY(page(pScreen, "doneScreen")->isVisible());

        // The folder the next save-copy dialog opens in; the dialog is closed unused.
        const auto nextFolder = [pScreen] {
            QString sFolder;
            DialogAction<QFileDialog> oLook([&sFolder](QFileDialog* a_pDialog) {
                sFolder = a_pDialog->directory().absolutePath();
                QTest::keyClick(a_pDialog, Qt::Key_Escape);
            });
            clickOn(pScreen, "saveBtn");
            return sFolder;
        };
        const QString sHome = QDir::homePath();
        QCOMPARE(nextFolder(), sHome);
        QVERIFY(QDir().mkpath(sDocuments));
        QCOMPARE(nextFolder(), QDir(sDocuments).absolutePath());

        QTemporaryDir oLast;
        VornPrinterConfiguration::setValue(QStringLiteral("LAST_SAVE_PATH"), oLast.path());
        QCOMPARE(nextFolder(), QDir(oLast.path()).absolutePath());
        oLast.remove();
        QCOMPARE(nextFolder(), QDir(sDocuments).absolutePath());
        QDir(sDocuments).removeRecursively();
        QCOMPARE(nextFolder(), sHome);
    }

    void containerOverTheLimit()
    {
        PrintJob oJob("job1", kAnnualReport);
        auto pController = readyToSend(oJob);
        QVERIFY(pController);
        QVERIFY(loadServiceConfiguration(*pController, "\"Options\":{\"MaxUploadSize64\":\"1000\",\"IsFreeAccount\":false}"));
        QSignalSpy oTooBig(pController.get(), &VornPrinterController::vornFileTooBig);
        VornPrinterOutputs* pScreen = showSending(*pController);
        QTRY_COMPARE_WITH_TIMEOUT(oTooBig.count(), 1, 60000);
        // The screen hears of it through a queued connection.
        QTRY_VERIFY(page(pScreen, "tooBigScreen")->isVisible());
        QCOMPARE(pScreen->findChild<QLabel*>("nonfreeMaxSize")->text(),
                 QString("Vous êtes limité à 1.00 Ko maximum par envoi."));
        QVERIFY(!pController->m_bSent);
        QTimer::singleShot(0, pScreen, [pScreen] { clickOn(pScreen, "quitTooBig"); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!QFile::exists(oJob.path(".ps")));
    }
};

QTEST_MAIN(TestSendingScreen)
#include "tst_sendingscreen.moc"
