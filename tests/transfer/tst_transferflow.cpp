// The TRANSFER mode as a user meets it, signed in to the local service: the
// command line, the presentation page, the file step, the contents screen
// with its limits, the recipients step and back, signing out and in again.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vornstartup.h"
#include "core/vorntasks.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vorntransferenlistment.h"
#include "signin/vornprinterlogin.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferoutput.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "transfer/vorntransferurl.h"
#include "transfer/vorntransferwalk.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessagebox.h"
#include "options/vornsaveprofile.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_deleteprofile.h"
#include "webservice/vornservices_saveprofile.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_useridentity.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"

#include "common/accessibleevents.h"
#include "common/localservice.h"
#include "common/sendingbar.h"
#include "common/testsupport.h"
#include "transfer/transferfixture.h"
#include "signin/dialogdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <memory>

using namespace kestrane;
using vorntest::makeFile;
using vorntest::namesOf;
using vorntest::child;
using vorntest::click;
using vorntest::whenShown;

namespace {

const QString kLogin = QStringLiteral("demo@vornfiles.test");
const QString kPassword = QStringLiteral("Demo-Password-1");
const qint64 kFileLimit = 2000000;
// Room left in the account's limit once the first files are counted.
const qint64 kHeadroom = 5000000;

} // namespace

class TestTransferFlow : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    QTemporaryDir m_oFiles;
    std::unique_ptr<VornTransferController> m_pController;
    QList<QUrl> m_lOpened;
    std::unique_ptr<vorntest::UnansweredDialogs> m_pUnanswered;

    QString at(const QString& a_sRelative) const { return m_oFiles.path() + '/' + a_sRelative; }
    QWidget* screen() const { return m_pController->window()->currentScreen; }

    // The demo account's limits: files up to kFileLimit, and a transfer that
    // leaves a_nRoom bytes once a_nFiles bytes are chosen.
    void setLimits(qint64 a_nFiles, qint64 a_nRoom, bool a_bFree = false)
    {
        QJsonObject oAccount = m_oService.control("account", {{"login", kLogin}}).value("account").toObject();
        QJsonObject oConfiguration = oAccount.value("configuration").toObject();
        QJsonObject oOptions = oConfiguration.value("Options").toObject();
        const qint64 nOverhead = m_oService.baseUrl().length() + VornTransferController::ESTIMATE_OVERHEAD;
        oOptions.insert("MaxFileSize64", QString::number(kFileLimit));
        oOptions.insert("MaxUploadSize64", QString::number(a_nFiles + nOverhead + a_nRoom));
        oOptions.insert("IsFreeAccount", a_bFree);
        oConfiguration.insert("Options", oOptions);
        QVERIFY(!m_oService.control("account", {{"login", kLogin}, {"configuration", oConfiguration}})
                     .value("account")
                     .isUndefined());
    }

    // Starts the program as "VornFilesPrinter TRANSFER <a_lArguments>" does.
    void startProgram(const QStringList& a_lArguments)
    {
        const VornLaunchRequest oRequest =
            VornStartup::parseCommandLine(QStringList{"VornFilesPrinter", "TRANSFER"} + a_lArguments);
        QCOMPARE(oRequest.mode, VornLaunchRequest::Transfer);
        m_pController.reset(new VornTransferController(oRequest.paths));
        m_pController->setAdditionalArgs(oRequest.note, oRequest.subject, oRequest.users);
        m_pController->launch();
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen()));
    }

    void signIn()
    {
        QWidget* pLogin = screen();
        QTest::keyClicks(child<QLineEdit>(pLogin, "username"), kLogin);
        QTest::keyClicks(child<QLineEdit>(pLogin, "password"), kPassword);
        click(pLogin, "connectButton");
    }

    // Runs a_fStep, answering the notice it shows; returns the notice's text.
    QString noticeOf(std::function<void()> a_fStep)
    {
        QString sText;
        auto pWatch = whenShown<KSMessageBox>([&sText](KSMessageBox* a_pBox) {
            sText = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        });
        a_fStep();
        return sText;
    }

    // Signs in and returns the notice after which the program ends.
    QString noticeBeforeTheEnd()
    {
        QString sText;
        auto pWatch = whenShown<KSMessageBox>([&sText](KSMessageBox* a_pBox) {
            sText = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
        }, 60000);
        if (!vorntest::runUntilQuit([this] { signIn(); }, 60000))
            return QStringLiteral("(the program did not end)");
        return sText;
    }

    // Answers the next question with its yes or no button, ticking the
    // "do not show again" box first when asked to.
    std::unique_ptr<vorntest::DialogWatch> answerQuestion(bool a_bYes, bool a_bTick = false)
    {
        return whenShown<KSMessageBoxYN>([a_bYes, a_bTick](KSMessageBoxYN* a_pBox) {
            if (a_bTick)
                QTest::mouseClick(a_pBox->findChild<QCheckBox*>("showPref"), Qt::LeftButton);
            QTest::mouseClick(a_pBox->findChild<QPushButton*>(a_bYes ? "yesBtn" : "noBtn"), Qt::LeftButton);
        });
    }

    // Points at a cell of the contents tree and clicks the button that appears.
    void clickCell(VornTransferDetails* a_pDetails, const QModelIndex& a_oIndex)
    {
        auto* pTree = child<QTreeView>(a_pDetails, "transferTreeView");
        const QPoint oCentre = pTree->visualRect(a_oIndex).center();
        QMouseEvent oMove(QEvent::MouseMove, oCentre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pTree->viewport(), &oMove);
        // Buttons of rows gone with an earlier change wait hidden for their release.
        const QString sName = a_oIndex.column() == 1 ? "viewButton" : "deleteButton";
        QPushButton* pButton = nullptr;
        QTRY_VERIFY([&] {
            for (QPushButton* pCandidate : pTree->viewport()->findChildren<QPushButton*>(sName)) {
                if (pCandidate->isVisible())
                    pButton = pCandidate;
            }
            return pButton != nullptr;
        }());
        QTest::mouseClick(pButton, Qt::LeftButton);
    }

    QModelIndex rowNamed(VornTransferDetails* a_pDetails, const QString& a_sName, int a_nColumn)
    {
        VornTransferDetailModel* pModel = a_pDetails->model();
        const QModelIndexList lFound = pModel->match(pModel->index(0, 0), Qt::DisplayRole, a_sName + " (", 1,
                                                     Qt::MatchStartsWith | Qt::MatchRecursive);
        if (lFound.isEmpty())
            return QModelIndex();
        return lFound.first().siblingAtColumn(a_nColumn);
    }

    QString summary() { return child<QLabel>(screen(), "transfertDetailText")->text(); }

    void quitByTheWindow()
    {
        auto pWatch = answerQuestion(true);
        QVERIFY(vorntest::runUntilQuit([this] { m_pController->window()->close(); }));
    }

    // The transfer of DIR started and signed in, its file step passed: the
    // recipients step, once it takes input.
    void toTheRecipients()
    {
        setLimits(30, kHeadroom);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_TRANSFER_TUTO, true);
        startProgram({"-subject", "Envoi", "--", at("DIR")});
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferSelectFile*>(screen()), 30000);
        click(screen(), "validate");
        QVERIFY(qobject_cast<VornTransferEnlistment*>(screen()));
        // The screen takes input once it knows the account's directories.
        QTRY_VERIFY(child<QWidget>(screen(), "screenContainer")->isEnabled());
    }

    // The same, in the window made active for the keys.
    void toTheRecipientsFromTheKeys()
    {
        toTheRecipients();
        if (QTest::currentTestFailed())
            return;
        QWidget* pWindow = m_pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        QVERIFY(m_oService.start({"--demo"}));
        VornSettings().setValue(VornPrinterConfiguration::KEY_BASE_URL, m_oService.baseUrl());
        VornTransferUrl::setOpener([this](const QUrl& a_oUrl) { m_lOpened << a_oUrl; });
        QVERIFY(QDir(m_oFiles.path()).mkpath("DIR/sub"));
        QVERIFY(makeFile(at("DIR/f1.txt"), 10));
        QVERIFY(makeFile(at("DIR/sub/f2.txt"), 20));
        QVERIFY(QDir(m_oFiles.path()).mkpath("add"));
        QVERIFY(makeFile(at("add/exact.bin"), kFileLimit));
        QVERIFY(makeFile(at("add/over.bin"), kFileLimit + 1));
        QVERIFY(makeFile(at("add/half1.bin"), 1500000));
        QVERIFY(makeFile(at("add/half2.bin"), 1500000));
        QVERIFY(makeFile(at("add/less.bin"), 1499990));
        QVERIFY(QDir(m_oFiles.path()).mkpath("add/again"));
        QVERIFY(makeFile(at("add/again/exact.bin"), 3));
        QVERIFY(QDir(m_oFiles.path()).mkpath("other/DIR"));
        QVERIFY(makeFile(at("other/DIR/f.txt"), 3));
        QVERIFY(QDir(m_oFiles.path()).mkpath("add/folder/.hidden-dir"));
        QVERIFY(makeFile(at("add/folder/g.txt"), 4));
        QVERIFY(makeFile(at("add/folder/.secret"), 4));
    }

    void init()
    {
        m_pUnanswered = std::make_unique<vorntest::UnansweredDialogs>();
        m_lOpened.clear();
        for (const QString& sKey : {VornPrinterConfiguration::KEY_TRANSFER_TUTO,
                                    VornPrinterConfiguration::KEY_AUTO_CONNECT})
            VornPrinterConfiguration::remove(sKey);
        VornSettings().remove("WarnToDeleteEntry");
        VornSettings().remove("CompressTransfer");
    }

    void cleanup()
    {
        m_pController.reset();
        // A dialog nobody answered was closed by the watch: the step that
        // opened it fails rather than waiting for ever.
        const QStringList lUnanswered = m_pUnanswered->unanswered();
        m_pUnanswered.reset();
        QVERIFY2(lUnanswered.isEmpty(), qPrintable(lUnanswered.join('\n')));
    }

    void fromTheCommandLineToTheRecipients()
    {
        setLimits(30, kHeadroom);
        startProgram({"-subject", "S", "-users", "a@x.test;bad;DEMO@vornfiles.test", "--", at("DIR")});
        QCOMPARE(m_pController->document().lContacts.size(), 2);
        signIn();

        // The presentation page first; its box keeps it away next time.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferPres*>(screen()), 30000);
        QCOMPARE(m_pController->window()->windowTitle(), QString("VornFiles Transfer - S"));
        click(screen(), "moreTransfer");
        QCOMPARE(m_lOpened.size(), 1);
        QVERIFY(m_lOpened.first().toString().endsWith("/en/use#how-transfer"));
        click(screen(), "checkBox");
        QVERIFY(m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_TRANSFER_TUTO, false,
                                                       VornPrinterConfiguration::Local));
        click(screen(), "nextStep");

        // The file step: the subject as name, the chosen folder summarised;
        // the sender's own address is gone from the recipients.
        QVERIFY(qobject_cast<VornTransferSelectFile*>(screen()));
        QCOMPARE(child<QLineEdit>(screen(), "contentName")->text(), QString("S"));
        QCOMPARE(summary(), QString("Votre transfert inclut 2 fichiers répartis dans un ou plusieurs répertoires (30 o)."));
        QCOMPARE(m_pController->document().lContacts.size(), 1);
        QCOMPARE(m_pController->document().lContacts.first()->m_sUserName, QString("a@x.test"));
        QVERIFY(!child<QComboBox>(screen(), "profiles")->isVisible());
        QTest::keyClicks(child<QLineEdit>(screen(), "contentName"), " 2");
        click(screen(), "transfertDetail");

        // The contents screen: additions against the per-file and total limits.
        auto* pDetails = qobject_cast<VornTransferDetails*>(screen());
        QVERIFY(pDetails);
        QCOMPARE(pDetails->model()->rowCount(), 1);
        VornTransferDetails::setNextFiles({at("add/over.bin")});
        QCOMPARE(noticeOf([&] { click(pDetails, "addFile"); }),
                 QString("Un ou plusieurs des fichiers sélectionnés dépassent le poids maximum autorisé par fichier "
                         "(limité à 2 mo / fichier)."));
        QCOMPARE(m_pController->m_nFileCount, 2);

        VornTransferDetails::setNextFiles({at("add/exact.bin"), at("DIR/f1.txt")});
        click(pDetails, "addFile");
        QCOMPARE(namesOf(m_pController->m_lEntries), (QStringList{"DIR", "exact.bin"}));
        QCOMPARE(m_pController->m_nFileCount, 3);
        // Another file of that name would overwrite it when extracted.
        VornTransferDetails::setNextFiles({at("add/again/exact.bin")});
        const QString sClash = noticeOf([&] { click(pDetails, "addFile"); });
        QVERIFY2(sClash.startsWith("Ces noms ne peuvent pas être transmis") && sClash.endsWith(":\n" + KSOutsideText::isolatedPath("exact.bin")),
                 qPrintable(sClash));
        QCOMPARE(m_pController->m_nFileCount, 3);

        VornTransferDetails::setNextFiles({at("add/half1.bin"), at("add/half2.bin")});
        const QString sRefused = noticeOf([&] { click(pDetails, "addFile"); });
        QVERIFY2(sRefused.startsWith("Le poids maximum du transfert dépasse la limite autorisée par le type de compte "
                                     "que vous possédez (limité à "),
                 qPrintable(sRefused));
        QCOMPARE(m_pController->m_nFileCount, 3);
        VornTransferDetails::setNextFiles({at("add/less.bin"), at("add/half1.bin")});
        click(pDetails, "addFile");
        QCOMPARE(namesOf(m_pController->m_lEntries), (QStringList{"DIR", "exact.bin", "half1.bin", "less.bin"}));
        QCOMPARE(m_pController->m_nFileCount, 5);
        QVERIFY(!m_pController->m_bWide);

        // A folder comes with its content, hidden entries left out.
        VornTransferDetails::setNextFolder(at("add/folder"));
        QSignalSpy oAdded(pDetails, &VornTransferDetails::addingEnded);
        click(pDetails, "addFolder");
        QTRY_COMPARE_WITH_TIMEOUT(oAdded.count(), 1, 30000);
        const VornTransferEntry* pFolder = m_pController->m_lEntries.last();
        QCOMPARE(pFolder->m_sDisplayName, QString("folder"));
        QCOMPARE(namesOf(pFolder->m_lChildren), QStringList{"g.txt"});
        QCOMPARE(pFolder->m_nSize, qint64(4));
        QCOMPARE(m_pController->m_nFileCount, 6);

        // The view button opens the file itself.
        clickCell(pDetails, rowNamed(pDetails, "f1.txt", 1));
        QCOMPARE(m_lOpened.last(), QUrl::fromLocalFile(at("DIR/f1.txt")));

        // Removals: asked each time until the box is ticked.
        {
            auto pWatch = answerQuestion(false);
            clickCell(pDetails, rowNamed(pDetails, "exact.bin", 2));
            QTRY_VERIFY(*pWatch);
        }
        QCOMPARE(m_pController->m_nFileCount, 6);
        {
            auto pWatch = answerQuestion(true);
            clickCell(pDetails, rowNamed(pDetails, "exact.bin", 2));
            QTRY_VERIFY(*pWatch);
        }
        QCOMPARE(m_pController->m_nFileCount, 5);
        QVERIFY(!VornSettings().contains("WarnToDeleteEntry"));
        {
            auto pWatch = answerQuestion(true, true);
            clickCell(pDetails, rowNamed(pDetails, "half1.bin", 2));
            QTRY_VERIFY(*pWatch);
        }
        QVERIFY(VornSettings().contains("WarnToDeleteEntry"));
        clickCell(pDetails, rowNamed(pDetails, "less.bin", 2));
        clickCell(pDetails, rowNamed(pDetails, "folder", 2));
        clickCell(pDetails, rowNamed(pDetails, "f2.txt", 2));
        QCOMPARE(namesOf(m_pController->m_lEntries), QStringList{"DIR"});
        QCOMPARE(m_pController->m_nFileCount, 1);
        // The last file, or the folder holding it, stays.
        QCOMPARE(noticeOf([&] { clickCell(pDetails, rowNamed(pDetails, "f1.txt", 2)); }),
                 QString("Vous ne pouvez retirer ce fichier du transfert : plus aucun élément n'y serait présent."));
        QCOMPARE(noticeOf([&] { clickCell(pDetails, rowNamed(pDetails, "DIR", 2)); }),
                 QString("Vous ne pouvez retirer ce répertoire du transfert : plus aucun élément n'y serait "
                         "présent."));

        // Back on the file step: the edited transfer, the name as typed.
        click(pDetails, "cancelBtn");
        QVERIFY(qobject_cast<VornTransferSelectFile*>(screen()));
        QCOMPARE(child<QLineEdit>(screen(), "contentName")->text(), QString("S 2"));
        QCOMPARE(summary(), QString("Votre transfert inclut 1 fichier (10 o)."));

        // The recipients step shows the address of the command line under the sender.
        click(screen(), "validate");
        auto* pRecipients = qobject_cast<VornTransferEnlistment*>(screen());
        QVERIFY(pRecipients);
        // The transfer's own screen: no sending at once, no protection button.
        QVERIFY(!pRecipients->findChild<QWidget*>("sendNow"));
        QVERIFY(!pRecipients->findChild<QWidget*>("alternateSecurity"));
        QCOMPARE(child<QPushButton>(pRecipients, "validateButton")->text(), QString("ENVOYER"));
        QCOMPARE(m_pController->window()->windowTitle(), QString("VornFiles Transfer - S 2"));
        QCOMPARE(pRecipients->contacts().size(), 1);
        const VornEnlistmentContact* pOwner = pRecipients->contacts().first();
        QVERIFY(pOwner->m_bOwner);
        QCOMPARE(pOwner->m_sUserName, kLogin);
        QCOMPARE(pOwner->m_lChildren.size(), 1);
        QCOMPARE(pOwner->m_lChildren.first()->m_sUserName, QString("a@x.test"));
        // The screen takes input once it knows the account's directories.
        QTRY_VERIFY(child<QWidget>(pRecipients, "screenContainer")->isEnabled());
        QTest::keyClicks(child<QPlainTextEdit>(pRecipients, "mailNote"), "Bonjour");

        // Going back keeps the recipients and the note.
        click(pRecipients, "backButton");
        QVERIFY(qobject_cast<VornTransferSelectFile*>(screen()));
        QCOMPARE(child<QLineEdit>(screen(), "contentName")->text(), QString("S 2"));
        QCOMPARE(m_pController->document().sMailNote, QString("Bonjour"));
        click(screen(), "validate");
        pRecipients = qobject_cast<VornTransferEnlistment*>(screen());
        QVERIFY(pRecipients);
        QCOMPARE(pRecipients->mailNote(), QString("Bonjour"));
        QCOMPARE(pRecipients->contacts().size(), 1);
        QCOMPARE(pRecipients->contacts().first()->m_lChildren.size(), 1);

        // Signing out and in again rebuilds the entries from the command line.
        {
            auto pWatch = answerQuestion(true);
            click(m_pController->window(), "disconnectButton");
            QTRY_VERIFY(*pWatch);
        }
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen()));
        QCOMPARE(m_pController->window()->windowTitle(), QString("VornFiles Transfer"));
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferSelectFile*>(screen()), 30000);
        QCOMPARE(summary(), QString("Votre transfert inclut 2 fichiers répartis dans un ou plusieurs répertoires (30 o)."));
        QCOMPARE(namesOf(m_pController->m_lEntries.first()->m_lChildren), (QStringList{"f1.txt", "sub"}));

        // "Oui" to the question the window's close asks: the window goes
        // before the question does, and no focus event names a control of it
        // (the name of the transfer, which had the focus) as it goes.
        QWidget* pWindow = m_pController->window();
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        child<QWidget>(screen(), "contentName")->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        auto pWatch = whenShown<KSMessageBoxYN>([&oEvents](KSMessageBoxYN* a_pBox) {
            oEvents.clear();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        QVERIFY(vorntest::runUntilQuit([pWindow] { pWindow->close(); }));
        QVERIFY(*pWatch);
        QCOMPARE(oEvents.focusedBut({"yesBtn", "noBtn"}).join(" | "), QString());
    }

    // From the recipients the progress screen builds and sends the transfer
    // and ends on its success page, whose button quits.
    void fromTheRecipientsToTheSuccessPage()
    {
        toTheRecipients();
        if (QTest::currentTestFailed())
            return;
        // With no recipient but the sender, the screen asks before going on.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(screen(), "validateButton");
        auto* pOutput = qobject_cast<VornTransferOutput*>(screen());
        QVERIFY(pOutput);
        vorntest::SendingBarWatch oBar(pOutput, m_pController.get(), &VornTransferController::transferStep);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pOutput, "doneScreen")->isVisible(), 60000);
        QVERIFY(!child<QWidget>(pOutput, "uploadScreen")->isVisible());
        // The bar starts again only under the name of a new stage, from
        // nothing there, and what is left of it stands out.
        QVERIFY2(oBar.backwards().isEmpty(), qPrintable(oBar.backwards().join("; ")));
        QVERIFY2(oBar.unclearedStarts().isEmpty(), qPrintable(oBar.unclearedStarts().join("; ")));
        QVERIFY(oBar.startsSeen() >= 1);
        QVERIFY(oBar.stages().contains(QString::fromUtf8("Envoi du fichier chiffré sur la plateforme VornFiles")));
        QVERIFY2(oBar.trackContrast() >= 3.0, qPrintable(QString::number(oBar.trackContrast())));
        QVERIFY2(oBar.fillContrast() >= 3.0, qPrintable(QString::number(oBar.fillContrast())));
        QVERIFY(m_pController->m_bDone);
        const QString sSteps = child<QLabel>(pOutput, "stepDetail")->text();
        QVERIFY2(sSteps.startsWith("<span>Chiffrement local de votre fichier</span>"), qPrintable(sSteps));
        QVERIFY2(sSteps.endsWith(QString::fromUtf8("<span>Envoi d'un e-mail à vos destinataires</span><br/>")),
                 qPrintable(sSteps));
        const QJsonArray oDeclarations = m_oService.control("declarations", {{"contentname", m_pController->document().sContentName}})
                                             .value("document").toObject().value("declarations").toArray();
        QCOMPARE(oDeclarations.size(), 1);
        QVERIFY(vorntest::runUntilQuit([pOutput] { click(pOutput, "quitButton"); }));
    }

    // The recipients' keys refused in the service's own words: the question
    // that offers to try again says them, and trying again, once the service
    // serves the keys, goes on to the sending.
    void recipientKeysRefusalIsTold()
    {
        toTheRecipients();
        if (QTest::currentTestFailed())
            return;
        const QString sRefusal = QStringLiteral("Les clés de ce destinataire sont indisponibles.");
        m_oService.control("fail", {{"path", "/v1/printer/enlistmentuserkeys"}, {"status", 200},
                                    {"answer", QJsonObject{{"status", 7}, {"error", sRefusal}}},
                                    {"times", 1}});
        const auto clearRules = qScopeGuard([this] { m_oService.control("fail/clear"); });
        QString sAsked;
        auto pRetry = whenShown<KSMessageBoxYN>([&sAsked](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            QTest::mouseClick(a_pBox->findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
        });
        // With no recipient but the sender, the screen asks before going on.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(screen(), "validateButton");
        QVERIFY(*pRetry);
        QVERIFY2(sAsked.startsWith("Une erreur est survenue lors d'une communication avec le serveur VornFiles."),
                 qPrintable(sAsked));
        QVERIFY2(sAsked.endsWith("\n\n" + sRefusal), qPrintable(sAsked));
        auto* pOutput = qobject_cast<VornTransferOutput*>(screen());
        QVERIFY(pOutput);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pOutput, "doneScreen")->isVisible(), 60000);
        QVERIFY(vorntest::runUntilQuit([pOutput] { click(pOutput, "quitButton"); }));
    }

    // ENVOYER from the keyboard, as a reader follows it: the focus waits on
    // the window's holder from the key to the success page, heard waiting
    // for the recipients' keys while the screen says so and for the sending
    // after, never handed to a screen without a name; it ends on QUITTER.
    void readerFollowsTheSending_data()
    {
        QTest::addColumn<QString>("language");
        // Whether the question before sending to nobody shows, answered
        // from the keys (else its answer is given beforehand).
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("quit");
        const QString sKeysFr = QString::fromUtf8("Récupération des clés de chiffrement des destinataires…");
        QTest::newRow("French") << "" << false << sKeysFr << "Veuillez patienter" << "QUITTER";
        QTest::newRow("French, asked") << "" << true << sKeysFr << "Veuillez patienter" << "QUITTER";
        QTest::newRow("English") << "en" << false << QString::fromUtf8("Fetching the recipients' encryption keys…")
                                 << "Please wait" << "QUIT";
    }

    void readerFollowsTheSending()
    {
        QFETCH(QString, language);
        QFETCH(bool, asked);
        QFETCH(QString, keys);
        QFETCH(QString, wait);
        QFETCH(QString, quit);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto removeTranslator = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        toTheRecipientsFromTheKeys();
        if (QTest::currentTestFailed())
            return;
        QWidget* pRecipients = screen();

        vorntest::AccessibleEvents oEvents;
        auto* pSend = child<QPushButton>(pRecipients, "validateButton");
        pSend->setFocus(Qt::TabFocusReason);
        oEvents.clear();
        // Nobody but the sender: the question is answered yes.
        std::unique_ptr<vorntest::DialogWatch> pWatch;
        if (asked)
            pWatch = whenShown<KSMessageBoxYN>([](KSMessageBoxYN* a_pBox) {
                if (!vorntest::waitForKeyboard(a_pBox) || !a_pBox->focusWidget()) {
                    a_pBox->done(QDialog::Rejected);
                    return;
                }
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Tab);
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            }, 20000);
        else
            KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::keyClick(pSend, Qt::Key_Space);
        auto* pOutput = qobject_cast<VornTransferOutput*>(screen());
        QVERIFY(pOutput);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pOutput, "doneScreen")->isVisible(), 60000);
        // QUITTER takes the focus once the stage said before the outcome has
        // had its moment.
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(pOutput, "quitButton"));

        QStringList lFocused;
        // What the holder is called while it has the focus.
        QStringList lHolderNames;
        // The question's own buttons aside: from it, the focus is back on
        // the holder (said again, as it comes back).
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events()) {
            const QString sFocus = (oEvent.state.disabled ? "disabled " : "") + oEvent.objectName + ": " + oEvent.name;
            if (oEvent.type == QAccessible::Focus && oEvent.objectName != "yesBtn" && oEvent.objectName != "noBtn"
                && (lFocused.isEmpty() || lFocused.last() != sFocus))
                lFocused << sFocus;
            else if (oEvent.type == QAccessible::NameChanged && oEvent.objectName == "ksBusyFocus"
                     && lFocused.size() == 1)
                lHolderNames << oEvent.name;
        }
        QCOMPARE(lFocused, (QStringList{"ksBusyFocus: " + keys, "quitButton: " + quit}));
        // Once the keys are in, the holder no longer says it waits for them.
        QCOMPARE(lHolderNames, QStringList{wait});
        QVERIFY(vorntest::runUntilQuit([pOutput] { click(pOutput, "quitButton"); }));
    }

    // ENVOYER with an address typed and not added, the question answered no
    // (Escape, or Return on "Annuler"): nothing is sent, and a reader hears
    // the focus come back to the address, not a wait for the recipients'
    // keys first.
    void cancelledSendingIsNotHeardAsOne_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Annuler") << int(Qt::Key_Return);
    }

    void cancelledSendingIsNotHeardAsOne()
    {
        QFETCH(int, answer);
        toTheRecipientsFromTheKeys();
        if (QTest::currentTestFailed())
            return;
        QWidget* pRecipients = screen();
        auto* pEdit = child<QLineEdit>(pRecipients, "contactEdit");
        pEdit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(pEdit, "oubli@exemple.fr");
        auto* pSend = child<QPushButton>(pRecipients, "validateButton");
        pSend->setFocus(Qt::TabFocusReason);
        QString sAsked;
        auto pWatch = whenShown<KSMessageBoxYN>([&sAsked, answer](KSMessageBoxYN* a_pBox) {
            sAsked = a_pBox->findChild<QLabel*>("message")->text();
            if (!vorntest::waitForKeyboard(a_pBox) || !a_pBox->focusWidget()) {
                a_pBox->done(QDialog::Rejected);
                return;
            }
            QTest::keyClick(a_pBox->focusWidget(), Qt::Key(answer));
        }, 20000);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pSend, Qt::Key_Space);
        QVERIFY(*pWatch);
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY2(sAsked.contains("sans confirmer"), qPrintable(sAsked));
        QCOMPARE(screen(), pRecipients);
        QVERIFY(pRecipients->isEnabled());
        QCOMPARE(pEdit->text(), QString("oubli@exemple.fr"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pEdit));
        QStringList lHeard;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if ((oEvent.type == QAccessible::Focus
                 || (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSBusyFocus::kObjectName))
                && oEvent.objectName != "yesBtn" && oEvent.objectName != "noBtn")
                lHeard << oEvent.objectName + ": " + oEvent.name;
        QCOMPARE(lHeard.join(" | "),
                 "contactEdit: " + QAccessible::queryAccessibleInterface(pEdit)->text(QAccessible::Name));
        quitByTheWindow();
    }

    // A profile saved from the recipients step by the keys: the dialog opens
    // on its name field; Return saves, the focus waiting on the dialog's
    // holder meanwhile (not handed to its help mark), then back on the
    // window's button. Back on the file step, the profile is offered.
    void profileSavedFromTheKeys()
    {
        toTheRecipientsFromTheKeys();
        if (QTest::currentTestFailed())
            return;
        QWidget* pWindow = m_pController->window();
        auto* pButton = child<QPushButton>(pWindow, "saveProfile");
        QVERIFY(pButton->isVisible());
        pButton->setFocus(Qt::TabFocusReason);

        vorntest::AccessibleEvents oEvents;
        const QString sName = QStringLiteral("Clavier");
        QStringList lOpening;
        {
            auto pWatch = whenShown<VornSaveProfile>([&](VornSaveProfile* a_pDialog) {
                if (!vorntest::waitForKeyboard(a_pDialog) || !a_pDialog->focusWidget()) {
                    a_pDialog->reject();
                    return;
                }
                lOpening = oEvents.focusedSinceLastLook();
                QTest::keyClicks(a_pDialog->focusWidget(), sName);
                QTest::keyClick(a_pDialog->focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(pButton, Qt::Key_Space);
            QVERIFY(*pWatch);
        }
        QCOMPARE(lOpening, QStringList{"profileName"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pButton));
        // Said once the focus is back on the button, which would cut it for
        // a reader that stops speaking at a focus change.
        QTRY_COMPARE(oEvents.announcements(), QStringList{"Le profil a été correctement enregistré"});
        QCOMPARE(oEvents.speechCut(), QString());
        // The holder is heard as what it is, busy, from its first focus on.
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus && oEvent.objectName == "ksBusyFocus")
                QVERIFY(oEvent.role == QAccessible::ProgressBar && oEvent.state.busy);
        QCOMPARE(oEvents.staleReads(), QStringList());
        QCOMPARE(oEvents.focusedSinceLastLook(), (QStringList{"ksBusyFocus", "saveProfile"}));
        const QJsonObject oProfiles = m_oService.control("profiles", {{"login", kLogin}}).value("profiles").toObject();
        QVERIFY(oProfiles.contains(sName));
        click(screen(), "backButton");
        QVERIFY(qobject_cast<VornTransferSelectFile*>(screen()));
        auto* pProfiles = child<QComboBox>(screen(), "profiles");
        QVERIFY(pProfiles->isVisible());
        QCOMPARE(pProfiles->findText(sName), 0);
        QVERIFY(m_pController->deleteProfile(sName, oProfiles.value(sName).toObject().value("id").toInt()));
        quitByTheWindow();
    }

    // The boxes of the file step are the transfer's once clicked: back from
    // the contents screen, by RETOUR or by Escape, they are as the user left
    // them, and the sending goes out with them: zipped, the content kept here
    // in a local copy (not one chunk reaches the service), the recipients
    // mailed all the same.
    void choicesKeptThroughTheContents_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("RETOUR") << false;
        QTest::newRow("Escape") << true;
    }

    void choicesKeptThroughTheContents()
    {
        QFETCH(bool, escape);
        const QStringList lBoxes{"compressFiles", "saveLocal", "sendMailIfLocal"};
        setLimits(30, kHeadroom);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_TRANSFER_TUTO, true);
        startProgram({"-subject", "Copie", "--", at("DIR")});
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferSelectFile*>(screen()), 30000);
        for (const QString& sBox : lBoxes) {
            auto* pBox = child<QCheckBox>(screen(), qPrintable(sBox));
            QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(10, pBox->height() / 2));
        }
        click(screen(), "transfertDetail");
        auto* pDetails = qobject_cast<VornTransferDetails*>(screen());
        QVERIFY(pDetails);
        if (escape) {
            QApplication::setActiveWindow(m_pController->window());
            QVERIFY(QTest::qWaitForWindowActive(m_pController->window()));
            QWidget* pFocus = QApplication::focusWidget();
            QTest::keyClick(pFocus && pDetails->isAncestorOf(pFocus) ? pFocus : pDetails, Qt::Key_Escape);
        } else {
            click(pDetails, "cancelBtn");
        }
        QWidget* pStep = screen();
        QVERIFY(qobject_cast<VornTransferSelectFile*>(pStep));
        QStringList lShownAgain;
        for (const QString& sBox : lBoxes) {
            if (child<QCheckBox>(pStep, qPrintable(sBox))->isChecked())
                lShownAgain << sBox;
        }

        click(pStep, "validate");
        QVERIFY(qobject_cast<VornTransferEnlistment*>(screen()));
        QTRY_VERIFY(child<QWidget>(screen(), "screenContainer")->isEnabled());
        QTemporaryDir oCopies;
        const QString sCopy = oCopies.filePath("copie.vorn");
        auto pSave = whenShown<QFileDialog>([&sCopy](QFileDialog* a_pDialog) {
            auto* pName = a_pDialog->findChild<QLineEdit*>("fileNameEdit");
            pName->clear();
            QTest::keyClicks(pName, sCopy);
            QTest::keyClick(pName, Qt::Key_Return);
        });
        // With no recipient but the sender, the screen asks before going on.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        click(screen(), "validateButton");
        auto* pOutput = qobject_cast<VornTransferOutput*>(screen());
        QVERIFY(pOutput);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(pOutput, "doneScreen")->isVisible(), 60000);

        const QString sContentName = m_pController->document().sContentName;
        QCOMPARE(m_oService.chunkRequests(sContentName), 0);
        QVERIFY(*pSave);
        QVERIFY(QFileInfo(sCopy).size() > 0);
        const QJsonArray oDeclarations = m_oService.control("declarations", {{"contentname", sContentName}})
                                             .value("document").toObject().value("declarations").toArray();
        QCOMPARE(oDeclarations.size(), 1);
        const QJsonObject oParams = oDeclarations.first().toObject().value("params").toObject();
        QCOMPARE(oParams.value("savelocal").toString(), QString("true"));
        QCOMPARE(oParams.value("sendmail").toString(), QString("true"));
        QVERIFY(!oParams.value("archive_index").toString().isEmpty());
        QCOMPARE(lShownAgain, lBoxes);
    }

    void profileChosenAndDeletedOnTheFileStep()
    {
        // A profile of the account, saved by an earlier session.
        {
            vorntest::TestController oEarlier;
            oEarlier.account().sLogin = kLogin;
            QString sError;
            const QByteArray oPassword = kPassword.toUtf8();
            QVERIFY(!VornServices_ServerPublicKey::callService(oEarlier.account(), m_oService.baseUrl()));
            QCOMPARE(VornServices_UserIdentity::callService(oEarlier.account(), m_oService.baseUrl(), {},
                                                            oPassword.constData(), true, sError, QString()),
                     0);
            QVERIFY(oEarlier.authenticate(oPassword.constData()).isTaken());
            oEarlier.document().bPrintable = false;
            oEarlier.document().bDownloadable = false;
            oEarlier.document().lContacts << new VornEnlistmentContact("team@vornfiles.test", 31, true);
            QCOMPARE(oEarlier.saveProfileAs(QString::fromUtf8("Équipe"), true), 0);
        }
        setLimits(30, kHeadroom);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_TRANSFER_TUTO, true);
        startProgram({"-users", "a@x.test", "--", at("DIR")});
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferSelectFile*>(screen()), 30000);

        // Chosen: the profile's recipients and rights replace those in hand,
        // once the user agreed to lose the recipient given at the start.
        auto* pProfiles = child<QComboBox>(screen(), "profiles");
        QVERIFY(pProfiles->isVisible());
        QCOMPARE(pProfiles->count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->isEnabled(), 20000);
        pProfiles->setFocus();
        QTest::keyClick(pProfiles, Qt::Key_Down);
        {
            auto pWatch = whenShown<KSMessageBoxYN>([](KSMessageBoxYN* a_pBox) {
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Tab);
                QTest::keyClick(a_pBox->focusWidget(), Qt::Key_Return);
            });
            QTest::keyClick(pProfiles, Qt::Key_Return);
            QVERIFY(*pWatch);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_pController->profileID() > 0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->isEnabled(), 20000);
        QCOMPARE(m_pController->document().lContacts.size(), 1);
        QCOMPARE(m_pController->document().lContacts.first()->m_sUserName, QString("team@vornfiles.test"));
        QVERIFY(m_pController->document().lContacts.first()->m_bCanAddRights);
        QVERIFY(!m_pController->document().bPrintable);
        QVERIFY(!m_pController->document().bDownloadable);

        // Deleted after the confirmation: gone from the list and the service.
        {
            auto pWatch = whenShown<VornSaveProfile>(
                [](VornSaveProfile* a_pDialog) { click(a_pDialog, "yesDelete"); });
            click(screen(), "deleteProfile");
            QVERIFY(*pWatch);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pProfiles->findText(QString::fromUtf8("Équipe")) < 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_pController->profileID(), -1, 20000);
        QCOMPARE(m_oService.control("profiles", {{"login", kLogin}}).value("profiles").toObject().size(), 0);
        quitByTheWindow();
    }

    void overTheAccountLimit()
    {
        setLimits(30, -1);
        startProgram({"--", at("DIR") + "/"});
        vorntest::AccessibleEvents oEvents;
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VornTransferExceed*>(screen()), 30000);
        const QString sLimit = KSUtilities::formatDecimalSize(
            quint64(30 + m_oService.baseUrl().length() + VornTransferController::ESTIMATE_OVERHEAD - 1));
        QCOMPARE(child<QLabel>(screen(), "nonfreeMaxSize")->text(),
                 QString("Vous êtes limité à %1 maximum par envoi.").arg(sLimit));
        // A reader hears the page as it shows.
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY2(oEvents.announcements().contains(
                     QString("Taille maximale de l'envoi dépassée. Vous êtes limité à %1 maximum par envoi.").arg(sLimit)),
                 qPrintable(oEvents.announcements().join(" | ")));
        QVERIFY(!child<QWidget>(screen(), "tooBigScreenFree")->isVisible());
        QVERIFY(vorntest::runUntilQuit([this] { click(screen(), "quitTooBig"); }));
    }

    void missingPathEndsTheProgram()
    {
        setLimits(30, kHeadroom);
        startProgram({"--", at("DIR"), at("missing")});
        const QString sText = noticeBeforeTheEnd();
        // Named, as the start of the program names it, with the end of the
        // program and what to do.
        QCOMPARE(sText, QString("Le fichier ou dossier à transférer est introuvable :\n")
                            + KSOutsideText::isolatedPath(at("missing"))
                            + "\n\nLe programme va se fermer. Vérifiez le chemin, puis relancez le transfert avec des "
                              "fichiers ou dossiers existants.");
    }

    // A FIFO handed over alone: named in a notice, then the program ends
    // (before, the build waited for a writer for ever and quitting with it).
    void fifoAloneEndsTheProgram()
    {
        setLimits(30, kHeadroom);
        QTemporaryDir oFolder;
        const QString sFifo = oFolder.filePath("tube");
        QCOMPARE(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
        startProgram({"--", sFifo});
        const QString sText = noticeBeforeTheEnd();
        QVERIFY2(sText.startsWith("Ces éléments ne sont ni des dossiers ni des fichiers ordinaires") &&
                     sText.endsWith(":\n" + KSOutsideText::isolatedPath(sFifo)),
                 qPrintable(sText));
    }

    void twoEntriesOfOneNameEndTheProgram()
    {
        setLimits(30, kHeadroom);
        startProgram({"--", at("DIR"), at("other/DIR")});
        const QString sText = noticeBeforeTheEnd();
        QVERIFY2(sText.startsWith("Ces noms ne peuvent pas être transmis") && sText.endsWith(":\n" + KSOutsideText::isolatedPath("DIR")),
                 qPrintable(sText));
    }

    // The walk of a large tree runs while the window stays alive: closing
    // it then quits at once. The walk is held at its first entry until it is
    // told to stop, so that the window is closed while it is under way.
    void closingDuringTheWalkQuitsAtOnce()
    {
        setLimits(30, kHeadroom);
        const QString sChain = at("chain");
        QVERIFY(vorntest::makeChain(sChain, 2000, "d"));
        std::atomic<bool> bStarted{false};
        VornTransferWalk::setLookupHook([this, &bStarted](const QString&) {
            bStarted = true;
            QElapsedTimer oHeld;
            oHeld.start();
            while (!m_pController->walkStopAsked() && oHeld.elapsed() < 60000)
                QThread::msleep(1);
        });
        startProgram({"--", sChain});
        signIn();
        QTRY_VERIFY_WITH_TIMEOUT(bStarted, 30000);
        QVERIFY(qobject_cast<VornPrinterLogin*>(screen()));
        auto pWatch = answerQuestion(true);
        QElapsedTimer oClosing;
        oClosing.start();
        QVERIFY(vorntest::runUntilQuit([this] { m_pController->window()->close(); }, 10000));
        QVERIFY(*pWatch);
        QVERIFY2(oClosing.elapsed() < 10000, qPrintable(QString::number(oClosing.elapsed())));
        VornTransferWalk::setLookupHook(nullptr);
        vorntest::removeTree(sChain);
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("under 1000") << qint64(999) << "0 ko";
        QTest::newRow("1,000") << qint64(1000) << "1.00 Ko";
        QTest::newRow("1,500,000") << qint64(1500000) << "1.50 Mo";
        QTest::newRow("25,000,000") << qint64(25000000) << "25.00 Mo";
        QTest::newRow("2,000,000,000") << qint64(2000000000) << "2.00 Go";
    }

    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(KSUtilities::formatDecimalSize(quint64(bytes)), text);
    }
};

QTEST_MAIN(TestTransferFlow)
#include "tst_transferflow.moc"
