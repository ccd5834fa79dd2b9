// The progress screen of a transfer, driven through the controller's signals
// and real clicks: one build per screen, the retry question (one at a time),
// the step list and the bar, the success and the two limit pages, the
// question for the local copy's path, and the slideshow pictures by locale.
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferoutput.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksmessageboxyn.h"

#include "common/accessibleevents.h"
#include "common/testsupport.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

using namespace kestrane;

namespace {

class ScreenController : public VornTransferController
{
public:
    using VornTransferController::VornTransferController;
    int m_nCloses = 0;
    void closeVornPrinter(bool) override { ++m_nCloses; }
};

// Answers the next modal dialog with a_fAnswer once it shows.
void answerNextDialog(std::function<void(QWidget*)> a_fAnswer)
{
    auto* pPoll = new QTimer;
    pPoll->setInterval(10);
    QObject::connect(pPoll, &QTimer::timeout, [pPoll, a_fAnswer] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible())
            return;
        pPoll->stop();
        pPoll->deleteLater();
        a_fAnswer(pModal);
    });
    pPoll->start();
}

void click(QWidget* a_pScreen, const char* a_pName)
{
    auto* pButton = a_pScreen->findChild<QPushButton*>(a_pName);
    QVERIFY(pButton);
    QVERIFY(pButton->isVisible());
    QTest::mouseClick(pButton, Qt::LeftButton);
}

} // namespace

class TestTransferOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // Nothing answers there: the reservation fails at once.
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_BASE_URL, "http://127.0.0.1:1");
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("fr_FR") << "fr_FR" << "";
        QTest::newRow("fr_CA") << "fr_CA" << "";
        QTest::newRow("FR") << "FR" << "";
        QTest::newRow("es_ES") << "es_ES" << "_ES";
        QTest::newRow("es_MX") << "es_MX" << "_ES";
        QTest::newRow("en_US") << "en_US" << "_EN";
        QTest::newRow("de_DE") << "de_DE" << "_EN";
        QTest::newRow("Fr_BE") << "Fr_BE" << "_EN";
    }

    void pictures()
    {
        QFETCH(QString, locale);
        QFETCH(QString, suffix);
        const QStringList lPictures = VornTransferOutput::picturesFor(locale);
        QCOMPARE(lPictures.size(), 4);
        for (int i = 0; i < 4; ++i) {
            const QString sFrench = QString(":/images/Resources/Envoi_vornfilesTRANFERT_0%1.png").arg(i + 1);
            QCOMPARE(lPictures.at(i), QString(sFrench).replace(".png", suffix + ".png"));
            QVERIFY(QFile::exists(lPictures.at(i)));
            // Each language has a caption of its own.
            if (!suffix.isEmpty())
                QVERIFY(vorntest::readFile(lPictures.at(i)) != vorntest::readFile(sFrench));
        }
        if (suffix == "_ES")
            QVERIFY(vorntest::readFile(lPictures.at(0)) != vorntest::readFile(VornTransferOutput::picturesFor("en_US").at(0)));
    }

    // The show starts one build; its failure asks once, "Réessayer" resumes
    // it, a second show starts nothing, "Quitter" closes.
    void retryAndQuit()
    {
        ScreenController oController{QStringList()};
        VornTransferOutput oScreen(oController);
        QSignalSpy oErrors(&oController, &VornTransferController::generateTransferError);
        int nQuestions = 0;
        QString sQuestion;
        answerNextDialog([&](QWidget* a_pDialog) {
            ++nQuestions;
            sQuestion = a_pDialog->findChild<QPushButton*>("yesBtn")->text();
            // Another error while the question is open asks nothing more.
            emit oController.generateTransferError("encore");
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeModalWidget(), a_pDialog);
            answerNextDialog([&](QWidget* a_pSecond) {
                ++nQuestions;
                QTest::mouseClick(a_pSecond->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
            });
            QTest::mouseClick(a_pDialog->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        oScreen.show();
        QTRY_COMPARE_WITH_TIMEOUT(oController.m_nCloses, 1, 30000);
        oScreen.hide();
        oScreen.show();
        QTest::qWait(300);
        VornTasks::waitAll();
        QCOMPARE(nQuestions, 2);
        QCOMPARE(sQuestion, QString::fromUtf8("Réessayer"));
        QCOMPARE(oErrors.count(), 3); // two builds, one error emitted by the test
        // The reservation failed twice: the build waits at that step.
        QCOMPARE(oController.m_nStep, 1);
        const QString sSteps = oScreen.findChild<QLabel*>("stepDetail")->text();
        QCOMPARE(sSteps, QString("<span>Chiffrement local de votre fichier</span><br/>"));
        QCOMPARE(oScreen.findChild<QProgressBar*>("progressBar")->value(), 50);
    }

    void progressAndSteps()
    {
        ScreenController oController{QStringList()};
        oController.m_bDone = true; // nothing to build
        VornTransferOutput oScreen(oController);
        oScreen.show();
        auto* pBar = oScreen.findChild<QProgressBar*>("progressBar");
        emit oController.transferProgress(-1.0f);
        QCOMPARE(pBar->maximum(), 0);
        emit oController.transferProgress(0.5f);
        QCOMPARE(pBar->maximum(), 1000);
        QCOMPARE(pBar->value(), 500);
        emit oController.transferStep("Un");
        emit oController.transferStep("Deux <b>");
        QCOMPARE(oScreen.findChild<QLabel*>("stepDetail")->text(),
                 QString("<span>Un</span><br/><span>Deux &lt;b&gt;</span><br/>"));

        emit oController.vornTransferDone();
        QVERIFY(oScreen.findChild<QWidget*>("doneScreen")->isVisible());
        QVERIFY(!oScreen.findChild<QWidget*>("uploadScreen")->isVisible());
        click(&oScreen, "quitButton");
        QCOMPARE(oController.m_nCloses, 1);
    }

    // A short transfer: its stages and its success come in a burst, faster
    // than a reader asks about each. A reader that reads late, and drops a
    // text that no longer shows when it comes to it, still hears each stage
    // once, in order, and the success last.
    void stagesHeardUnderABurst()
    {
        ScreenController oController{QStringList()};
        oController.m_bDone = true; // nothing to build
        VornTransferOutput oScreen(oController);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        // Each stage's moment, pinned short: what matters is the order.
        KSAnnouncer::setTurnInterval(50);
        const auto restore = qScopeGuard([] { KSAnnouncer::setTurnInterval(-1); });
        const QStringList lStages{"Chiffrement local de votre fichier",
                                  "Envoi du fichier chiffré sur la plateforme VornFiles",
                                  "Envoi d'un e-mail à vos destinataires"};
        vorntest::AccessibleEvents oEvents;
        for (const QString& sStage : lStages)
            emit oController.transferStep(sStage);
        emit oController.vornTransferDone();
        const QString sDone = oScreen.findChild<QLabel*>("doneText")->text();
        QTRY_VERIFY(!oEvents.announcements().isEmpty() && oEvents.announcements().last().endsWith(sDone));
        const QString sWrong = vorntest::saidOnceInOrder(oEvents.announcementsHeard(), lStages + QStringList{sDone});
        QVERIFY2(sWrong.isEmpty(), qPrintable(sWrong));
        QCOMPARE(oEvents.staleReads(), QStringList());
    }

    void limits_data()
    {
        QTest::addColumn<bool>("free");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("free") << true << qint64(25000000) << "tooBigScreenFree" << "freeMaxSize"
                              << QString::fromUtf8("Vous êtes limité à 25.00 Mo dans le cadre de l'offre gratuite.");
        QTest::newRow("paid") << false << qint64(2000000000) << "tooBigScreen" << "nonfreeMaxSize"
                              << QString::fromUtf8("Vous êtes limité à 2.00 Go maximum par envoi.");
        QTest::newRow("under 1000 bytes") << false << qint64(999) << "tooBigScreen" << "nonfreeMaxSize"
                                          << QString::fromUtf8("Vous êtes limité à 0 ko maximum par envoi.");
    }

    void limits()
    {
        QFETCH(bool, free);
        QFETCH(qint64, limit);
        QFETCH(QString, panel);
        QFETCH(QString, label);
        QFETCH(QString, text);
        ScreenController oController{QStringList()};
        oController.m_bDone = true;
        VornTransferOutput oScreen(oController);
        oScreen.show();
        QApplication::setActiveWindow(&oScreen);
        QVERIFY(QTest::qWaitForWindowActive(&oScreen));
        vorntest::UrlCatcher oCatcher;
        QDesktopServices::setUrlHandler("https", &oCatcher, "open");
        vorntest::AccessibleEvents oEvents;
        emit oController.vornFileTooBig(free, limit);
        QWidget* pPanel = oScreen.findChild<QWidget*>(panel);
        QVERIFY(pPanel->isVisible());
        QVERIFY(!oScreen.findChild<QWidget*>("uploadScreen")->isVisible());
        QCOMPARE(oScreen.findChild<QLabel*>(label)->text(), text);
        // A reader hears the page as it shows, and the keys start on its
        // QUITTER.
        QTRY_COMPARE(oEvents.announcements(), QStringList{"Taille maximale de l'envoi dépassée. " + text});
        QCOMPARE(QApplication::focusWidget(), oScreen.findChild<QWidget*>(free ? "quitFreeBtn" : "quitTooBig"));
        // The panel fades in to an alpha of 212.
        QTRY_VERIFY(pPanel->styleSheet().contains("rgba(0, 0, 0, 212)"));
        if (free) {
            click(&oScreen, "buyAccountBtn");
            QCOMPARE(oCatcher.m_oUrls.size(), 1);
            QVERIFY(oCatcher.m_oUrls.first().path().endsWith("/offers"));
            QCOMPARE(oController.m_nCloses, 0);
            click(&oScreen, "quitFreeBtn");
        } else {
            click(&oScreen, "quitTooBig");
        }
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(oController.m_nCloses, 1);
    }

    // A local copy needs a path: cancelling the dialog asks again or quits;
    // quitting starts no build.
    void localPathRefused()
    {
        ScreenController oController{QStringList()};
        oController.document().bSaveLocal = true;
        VornTransferOutput oScreen(oController);
        int nFileDialogs = 0;
        std::function<void(QWidget*)> fCancel;
        fCancel = [&](QWidget* a_pDialog) {
            QVERIFY(qobject_cast<QFileDialog*>(a_pDialog));
            ++nFileDialogs;
            QTest::keyClick(a_pDialog, Qt::Key_Escape);
            answerNextDialog([&](QWidget* a_pQuestion) {
                auto* pBox = qobject_cast<KSMessageBoxYN*>(a_pQuestion);
                QVERIFY(pBox);
                if (nFileDialogs == 1) {
                    answerNextDialog(fCancel);
                    QTest::mouseClick(pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
                } else {
                    QTest::mouseClick(pBox->findChild<QPushButton*>("noBtn"), Qt::LeftButton);
                }
            });
        };
        answerNextDialog(fCancel);
        oScreen.show();
        QTRY_COMPARE_WITH_TIMEOUT(oController.m_nCloses, 1, 20000);
        QCOMPARE(nFileDialogs, 2);
        QCOMPARE(VornTasks::count(), 0);
        QCOMPARE(oController.m_nStep, 0);
        QVERIFY(oController.m_sWorkFile.isEmpty());
    }

    // Signing out from the window lets the progress screen go with the
    // others: nothing of the last sending is left for the next user.
    void signingOutReleasesTheProgressScreen()
    {
        ScreenController oController{QStringList()};
        oController.launch();
        QPointer<VornTransferOutput> pScreen = new VornTransferOutput(oController, oController.window());
        oController.m_pOutputScreen = pScreen;
        // Left on the window by an earlier sending; not shown, so that it starts nothing.
        pScreen->hide();
        oController.window()->show();
        emit oController.disconnectVisible(true);
        auto* pButton = oController.window()->findChild<QPushButton*>("disconnectButton");
        QVERIFY(pButton && pButton->isVisible());
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(pButton, Qt::LeftButton);
        QVERIFY(!oController.m_pOutputScreen);
        QTRY_VERIFY(!pScreen);
        QVERIFY(qobject_cast<VornPrinterLogin*>(oController.window()->currentScreen));
    }
};

QTEST_MAIN(TestTransferOutput)
#include "tst_transferoutput.moc"
