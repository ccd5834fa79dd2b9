// Every yes/no question of the program, answered from the keyboard. Those
// whose yes loses or sends something (the print job, unsaved MANAGE changes, a
// transfer, recipients, an address typed but not added, the rights of the
// recipients a reader added, a transfer entry, the session, a saved profile,
// recipients typed by hand that a profile picked, or none, would replace)
// start on no: a Return, a keypad Enter, an Escape or a Space struck by habit
// keep what would be lost; only a deliberate Tab to the yes button goes on.
// Escape in an option editor after a change, in the directory with
// contacts ticked and not added, and in the profile dialog with a name
// typed, asks the same way.
// Those whose no quits (an error's "Quitter") start on the retry and take
// no Escape. Every question marks the button that Return presses. Around
// them: the keyboard comes back to the control that had it once a question
// closes, and Return with no focused control does nothing.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vorntasks.h"
#include "options/vornprinterinfofilter.h"
#include "options/vornprinterperiod.h"
#include "options/vornprinterquality.h"
#include "options/vornprintertags.h"
#include "options/vornprintertextprint.h"
#include "options/vornprinterwatermark.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vorndirectory.h"
#include "recipients/vorndirectorymodel.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferoutput.h"
#include "webservice/vornservices_directorycalls.h"
#include "webservice/vornservices_userconfiguration.h"
#include "widgets/ksmessageboxyn.h"

#include "common/colours.h"
#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace kestrane;
using vorntest::whenShown;

namespace {

// A claimed print job as the print back end leaves it.
struct SpoolJob
{
    QTemporaryDir folder;
    QString base = QStringLiteral("job1");

    SpoolJob()
    {
        QByteArray oInfo(1, 'x');
        const QByteArray oTitle("Rapport annuel");
        const qint32 nLength = qToLittleEndian<qint32>(oTitle.size());
        oInfo.append(reinterpret_cast<const char*>(&nLength), 4);
        oInfo.append(oTitle);
        QDir(folder.path()).mkpath(QStringLiteral("working"));
        vorntest::writeFile(path(".info"), oInfo);
        vorntest::writeFile(path(".ps"), "%!PS\n");
        vorntest::writeFile(folder.path() + "/working/" + base + ".lock", QByteArray(8, '\0'));
    }
    QString path(const char* a_sSuffix) const { return folder.path() + '/' + base + QLatin1String(a_sSuffix); }
    int filesLeft() const
    {
        return int(QFile::exists(path(".info"))) + int(QFile::exists(path(".ps")))
               + int(QFile::exists(folder.path() + "/working/" + base + ".lock"));
    }
};

// What the question showed before the keys went in.
struct Seen
{
    QString text;
    bool noIsDefault = false;
    bool yesIsDefault = false;
    // Contrast between a button's edge and its fill: the mark of the button
    // that Return presses.
    double noEdge = 1.0;
    double yesEdge = 1.0;
    // The button that had the focus when the question showed.
    QString focus;
    // How the keys answered: "yes", "no", or "open" when the question still
    // stood after them.
    QString answer;
};

double edgeContrast(QPushButton* a_pButton)
{
    const QImage oImage = a_pButton->grab().toImage();
    const int y = oImage.height() / 2;
    return vorntest::contrast(oImage.pixelColor(1, y), oImage.pixelColor(6, y));
}

Qt::Key keyNamed(const QString& a_sKey)
{
    return a_sKey == "Tab"      ? Qt::Key_Tab
           : a_sKey == "Enter"  ? Qt::Key_Enter
           : a_sKey == "Escape" ? Qt::Key_Escape
           : a_sKey == "Space"  ? Qt::Key_Space
                                : Qt::Key_Return;
}

// Strikes the keys, one by one, on the control of a_pWindow that has the
// focus, as long as a_fStanding says that the question stands.
void strike(QWidget* a_pWindow, const QString& a_sKeys, const std::function<bool()>& a_fStanding)
{
    for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
        if (!a_fStanding())
            break;
        QWidget* pTarget = a_pWindow->focusWidget() ? a_pWindow->focusWidget() : a_pWindow;
        QTest::keyClick(pTarget, keyNamed(sKey));
    }
}

// Types the keys into the question as soon as it shows.
std::unique_ptr<vorntest::DialogWatch> answerWithKeys(const QString& a_sKeys, Seen& a_rSeen)
{
    return whenShown<KSMessageBoxYN>([a_sKeys, &a_rSeen](KSMessageBoxYN* a_pBox) {
        auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
        auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
        a_rSeen.text = a_pBox->findChild<QLabel*>("message")->text();
        a_rSeen.noIsDefault = pNo->isDefault();
        a_rSeen.yesIsDefault = pYes->isDefault();
        a_rSeen.noEdge = edgeContrast(pNo);
        a_rSeen.yesEdge = edgeContrast(pYes);
        a_rSeen.focus = a_pBox->focusWidget() == pNo ? "no" : a_pBox->focusWidget() == pYes ? "yes" : "";
        QPointer<KSMessageBoxYN> pAlive(a_pBox);
        QObject::connect(a_pBox, &QDialog::finished, a_pBox, [&a_rSeen](int a_nResult) {
            a_rSeen.answer = a_nResult == QDialog::Accepted ? "yes" : "no";
        });
        strike(a_pBox, a_sKeys, [pAlive] { return pAlive && pAlive->isVisible(); });
        // Whatever the keys did, the question ends here: a box still open
        // after them is answered no, and the row fails on what it saw.
        if (pAlive && pAlive->isVisible()) {
            a_rSeen.answer = "open";
            QObject::disconnect(pAlive, &QDialog::finished, pAlive, nullptr);
            pAlive->done(-1);
        }
    });
}

// Runs the step inside the application's loop, as the program does, so that
// a quit reaches a loop; the loop ends after the step either way.
void runStep(const std::function<void()>& a_fStep)
{
    QTimer::singleShot(0, [a_fStep] {
        a_fStep();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
}

QPushButton* visibleIn(QWidget* a_pParent, const QString& a_sName)
{
    for (QPushButton* pButton : a_pParent->findChildren<QPushButton*>(a_sName))
        if (pButton->isVisible())
            return pButton;
    return nullptr;
}

// Controllers whose quitting is only counted: an error's "Quitter" ends the
// program, which a test must survive.
class PrintQuitCounter : public VornPrinterController
{
public:
    using VornPrinterController::VornPrinterController;
    int m_nCloses = 0;
    void closeVornPrinter(bool) override { ++m_nCloses; }

protected:
    QString localCopyPath(const QString&) override { return QString(); }
};

class TransferQuitCounter : public VornTransferController
{
public:
    using VornTransferController::VornTransferController;
    int m_nCloses = 0;
    void closeVornPrinter(bool) override { ++m_nCloses; }
};

// A session whose quitting is only counted.
class SessionQuitCounter : public vorntest::SessionController
{
public:
    int m_nCloses = 0;
    void closeVornPrinter(bool) override { ++m_nCloses; }
};

const char* const kLogin = "questions@vornfiles.test";
const char* const kPassword = "Questions-Password-1";
const char* const kProfile = "Equipe";
const char* const kKeysLogin = "keys@vornfiles.test";

// The recipients screen in its window, with the sender and one recipient
// once addContacts() is called; the records go with it on every way out.
struct RecipientsShown
{
    VornPrinterController controller;
    VornPrinterWindow window;
    VornPrinterEnlistment* screen;

    explicit RecipientsShown(const QString& a_sFolder)
        : controller(a_sFolder, QStringLiteral("none")), window(controller, true),
          screen(new VornPrinterEnlistment(controller, false))
    {
        window.setScreen(screen);
        window.show();
    }

    void addContacts()
    {
        screen->addContactMail({new VornEnlistmentContact("moi@vornfiles.test", true)});
        screen->addContactMail({new VornEnlistmentContact("un@exemple.fr", false)});
    }

    ~RecipientsShown()
    {
        const VornEnlistmentContactList lRecords = screen->contacts();
        window.setScreen(nullptr);
        delete screen;
        qDeleteAll(lRecords);
    }
};

// A print controller whose window shows a screen that an option editor
// replaces; the editor's record is one the user may change.
struct EditorShown
{
    QTemporaryDir folder;
    std::unique_ptr<VornPrinterController> controller;
    QLabel* previous = nullptr;

    EditorShown()
    {
        VornPrinterController::g_nStartPauseMs = 0;
        controller.reset(new VornPrinterController(folder.path(), QStringLiteral("job")));
        vorntest::ControllerProbe::window(*controller) = new VornPrinterWindow(*controller, true);
        previous = new QLabel(QStringLiteral("options"), controller->window());
        controller->window()->setScreen(previous);
        controller->window()->show();
        sWatermarkProperties& rWatermark = controller->getWatermarkProperties();
        rWatermark.Text = QStringLiteral("CONFIDENTIEL");
        rWatermark.TextSize = 32;
        rWatermark.TextColor = QStringLiteral("000000");
        rWatermark.Disposition = 2;
        rWatermark.Stretch = 100;
        rWatermark.Opacity = 100;
        rWatermark.UserCanOverride = 1;
        rWatermark.Enabled = true;
        sPrintTextProperties& rMentions = controller->getPrintTextProperties();
        rMentions.Text = QStringLiteral("Document confidentiel");
        rMentions.Color = QStringLiteral("FFFFFFFF");
        rMentions.BackColor = QStringLiteral("019EE3FF");
        rMentions.Size = 6;
        rMentions.UserCanOverride = 1;
        rMentions.Enabled = true;
        sInfoFilterProperties& rOverlay = controller->getInfoFilterProperties();
        rOverlay.Enabled = true;
        rOverlay.Model = 2;
        rOverlay.Datas = -1;
        rOverlay.TextColor = -1;
        rOverlay.BackColor = 0x77000000;
        rOverlay.UserCanOverride = 1;
    }

    QWidget* current() const { return controller->window()->currentScreen; }
};

} // namespace

class TestSafeQuestions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_oFiles;

    QString at(const char* a_sName) const { return m_oFiles.path() + '/' + QLatin1String(a_sName); }

    vorntest::LocalService m_oService;
    std::unique_ptr<vorntest::SessionController> m_pSession;

    // Asks the question of a_sQuestion with the keys; whether what the yes
    // would lose was lost (-1 where the row does not look), and what the
    // question showed.
    int ask(const QString& a_sQuestion, const QString& a_sKeys, Seen& a_rSeen)
    {
        if (a_sQuestion == "replace a saved profile" || a_sQuestion == "delete a saved profile")
            return askProfile(a_sQuestion, a_sKeys, a_rSeen);
        if (a_sQuestion.startsWith("drop the changes of the ")) {
            EditorShown oFixture;
            QWidget* pEditor = openEditor(a_sQuestion.mid(24), oFixture, true);
            if (!pEditor)
                return -2;
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Dropped: the editor is gone, its changes with it.
            return oFixture.current() != pEditor;
        }
        if (a_sQuestion == "drop the typed profile name") {
            VornSaveProfile oDialog(*m_pSession, nullptr);
            oDialog.show();
            QApplication::setActiveWindow(&oDialog);
            if (!QTest::qWaitForWindowActive(&oDialog))
                return -2;
            auto* pName = oDialog.findChild<QLineEdit*>("profileName");
            pName->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(pName, "Brouillon");
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            QTest::keyClick(pName, Qt::Key_Escape);
            // Dropped: the dialog is gone, the name with it.
            return !oDialog.isVisible();
        }
        if (a_sQuestion == "drop ticked directory contacts") {
            // A session of its own: the rows before may have ended others.
            vorntest::SessionController oSession;
            VornDirectories mDirectories;
            QString sError;
            if (!vorntest::signInSession(m_oService, oSession, kLogin, kPassword)
                || VornServices_Directories::callService(oSession.account(), mDirectories, sError) != 0)
                return -2;
            int nLost = -2;
            {
                VornDirectory oDialog(oSession, mDirectories);
                oDialog.show();
                QApplication::setActiveWindow(&oDialog);
                auto* pList = oDialog.findChild<QAbstractItemView*>("contactList");
                if (QTest::qWaitForWindowActive(&oDialog)
                    && QTest::qWaitFor([&oDialog] { return !oDialog.isLoading() && oDialog.directoryModel()->rowCount(); },
                                       60000)) {
                    pList->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(pList, Qt::Key_Space);
                    if (oDialog.directoryModel()->countSelected() == 1) {
                        auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                        QTest::keyClick(pList, Qt::Key_Escape);
                        // Closed: the ticks went with it.
                        nLost = !oDialog.isVisible();
                    }
                }
            }
            deleteDirectoryGroups(mDirectories);
            return nLost;
        }
        if (a_sQuestion.endsWith("profile over typed recipients"))
            return askProfilePick(a_sQuestion, a_sKeys, a_rSeen);
        if (a_sQuestion == "print sign-out") {
            SpoolJob oJob;
            VornPrinterController oController(oJob.folder.path(), oJob.base);
            oController.launch();
            oController.document().lContacts << new VornEnlistmentContact("un@exemple.fr", false);
            oController.document().sMailNote = QStringLiteral("Bonjour");
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.disconnectUser(); });
            // The question says that both go: both went, or neither.
            if (oController.document().lContacts.isEmpty() != oController.document().sMailNote.isEmpty())
                return -1;
            return oController.document().lContacts.isEmpty();
        }
        if (a_sQuestion == "transfer sign-out") {
            TransferQuitCounter oController({at("a.txt")});
            oController.launch();
            oController.document().lContacts << new VornEnlistmentContact("un@exemple.fr", false);
            oController.document().sMailNote = QStringLiteral("Bonjour");
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.disconnectUser(); });
            if (oController.document().lContacts.isEmpty() != oController.document().sMailNote.isEmpty())
                return -1;
            return oController.document().lContacts.isEmpty();
        }
        if (a_sQuestion == "print sending error" || a_sQuestion == "print preparation error"
            || a_sQuestion == "print local copy path") {
            PrintQuitCounter oController(m_oFiles.path(), QStringLiteral("none"));
            VornPrinterOutputs oScreen(oController);
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&] {
                if (a_sQuestion == "print sending error")
                    oScreen.vornFinalizationError(QStringLiteral("L'envoi a échoué."));
                else if (a_sQuestion == "print preparation error")
                    oController.documentPreparationErrorSlot(QStringLiteral("La préparation a échoué."));
                else {
                    oController.document().bSaveLocal = true;
                    oController.vornConversionDoneSlot();
                }
            });
            return oController.m_nCloses;
        }
        if (a_sQuestion == "transfer sending error" || a_sQuestion == "transfer local copy path") {
            TransferQuitCounter oController{QStringList()};
            VornTransferOutput oScreen(oController);
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            if (a_sQuestion == "transfer sending error") {
                runStep([&] { oScreen.transferError(QStringLiteral("L'envoi a échoué.")); });
            } else {
                // The path is refused first: the question follows.
                oController.document().bSaveLocal = true;
                auto pRefuse = whenShown<QFileDialog>(
                    [](QFileDialog* a_pDialog) { QTest::keyClick(a_pDialog, Qt::Key_Escape); });
                runStep([&] { oScreen.show(); });
            }
            return oController.m_nCloses;
        }
        if (a_sQuestion == "recipient keys error") {
            // The service refuses the recipients' keys.
            SessionQuitCounter oController;
            if (!vorntest::signInSession(m_oService, oController, kKeysLogin, kPassword))
                return -2;
            oController.document().lContacts << new VornEnlistmentContact("sans.compte@exemple.fr", false);
            m_oService.control("fail", {{"path", "/v1/printer/enlistmentuserkeys"}, {"status", 404}});
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            VornAlternateSecurity* pScreen = nullptr;
            runStep([&oController, &pScreen] { oController.alternateSecurity(pScreen); });
            m_oService.control("fail/clear");
            return oController.m_nCloses;
        }
        if (a_sQuestion == "update") {
            VornPrinterController oController(m_oFiles.path(), QStringLiteral("none"));
            VornSettings().remove("WarnToUpdate");
            // Whatever the answer, the sign-in goes on elsewhere.
            QObject::disconnect(&oController, &VornController::connectUserDoneSig, nullptr, nullptr);
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] {
                oController.updateApplicationSlot(QStringLiteral("999.0.0"), QStringLiteral("https://127.0.0.1:9/x"),
                                                  QString());
            });
            return -1;
        }
        if (a_sQuestion == "print quit") {
            SpoolJob oJob;
            VornPrinterController oController(oJob.folder.path(), oJob.base);
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.window()->close(); });
            return oJob.filesLeft() == 0 && oController.cancelled();
        }
        if (a_sQuestion == "manage quit") {
            VornManagerController oController(at("copie.vorn"), true);
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.window()->close(); });
            return oController.cancelled();
        }
        if (a_sQuestion == "transfer quit") {
            VornTransferController oController({at("a.txt")});
            oController.launch();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            runStep([&oController] { oController.window()->close(); });
            return oController.cancelled();
        }
        if (a_sQuestion == "remove all recipients") {
            VornPrinterController oController(m_oFiles.path(), QStringLiteral("none"));
            VornPrinterWindow oWindow(oController, true);
            auto* pScreen = new VornPrinterEnlistment(oController, false);
            oWindow.setScreen(pScreen);
            oWindow.show();
            pScreen->addContactMail({new VornEnlistmentContact("moi@vornfiles.test", true)});
            pScreen->addContactMail({new VornEnlistmentContact("un@exemple.fr", false),
                                     new VornEnlistmentContact("deux@exemple.fr", false)});
            const int nBefore = VornEnlistmentContact::getOwner(pScreen->contacts())->m_lChildren.size();
            auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
            QTest::mouseClick(pScreen->findChild<QPushButton*>("deleteAll"), Qt::LeftButton);
            const int nAfter = VornEnlistmentContact::getOwner(pScreen->contacts())->m_lChildren.size();
            const VornEnlistmentContactList lRecords = pScreen->contacts();
            oWindow.setScreen(nullptr);
            delete pScreen;
            qDeleteAll(lRecords);
            return nBefore == 2 && nAfter == 0;
        }
        if (a_sQuestion == "send without the typed address" || a_sQuestion == "take the rights of those below"
            || a_sQuestion == "send to nobody" || a_sQuestion == "remove a recipient and those below"
            || a_sQuestion == "look-up error") {
            VornPrinterController oController(m_oFiles.path(), QStringLiteral("none"));
            VornPrinterWindow oWindow(oController, true);
            auto* pScreen = new VornPrinterEnlistment(oController, false);
            oWindow.setScreen(pScreen);
            oWindow.show();
            // The sender, a reader allowed to share, and one the reader added.
            auto* pOwner = new VornEnlistmentContact("moi@vornfiles.test", true);
            auto* pReader = new VornEnlistmentContact("lectrice@exemple.fr", false);
            auto* pAdded = new VornEnlistmentContact("ajoute@exemple.fr", false);
            pReader->setCanAddRights(true);
            pAdded->setCanAddRights(true);
            pReader->m_lChildren.append(pAdded);
            // The sender alone has nobody to send to.
            if (a_sQuestion != "send to nobody")
                pOwner->m_lChildren.append(pReader);
            pScreen->addContactMail({pOwner});
            // The reader's row in the list.
            const auto readerRow = [pScreen, pReader]() -> VornPrinterContactCell* {
                VornPrinterContactCell* pRow = nullptr;
                for (auto* pCell : pScreen->findChildren<VornPrinterContactCell*>())
                    if (pCell->contact() == pReader)
                        pRow = pCell;
                return pRow;
            };
            int nLost = 0;
            if (a_sQuestion == "send to nobody") {
                QObject::disconnect(pScreen, &VornPrinterEnlistment::validateEnlistment, nullptr, nullptr);
                QSignalSpy oSent(pScreen, &VornPrinterEnlistment::validateEnlistment);
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pScreen->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
                nLost = oSent.count() == 1;
                // Never placed in the list: the reader goes with the one it added.
                delete pReader;
            } else if (a_sQuestion == "look-up error") {
                // Whichever the answer, an empty look-up asks nothing again.
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                runStep([pScreen] {
                    pScreen->addContactsError(QStringLiteral("Le service ne répond pas."), QString());
                });
                nLost = -1;
            } else if (a_sQuestion == "send without the typed address") {
                // The submission goes nowhere: only whether it went counts.
                QObject::disconnect(pScreen, &VornPrinterEnlistment::validateEnlistment, nullptr, nullptr);
                QSignalSpy oSent(pScreen, &VornPrinterEnlistment::validateEnlistment);
                QTest::keyClicks(pScreen->findChild<QLineEdit*>("contactEdit"), "oubli@exemple.fr");
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pScreen->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
                nLost = oSent.count() == 1;
            } else if (a_sQuestion == "remove a recipient and those below") {
                VornPrinterContactCell* pRow = readerRow();
                if (!pRow)
                    return -2;
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pRow->findChild<QPushButton*>("deleteContact"), Qt::LeftButton);
                // Removed, the reader and the one it added are gone with their row.
                nLost = !pOwner->m_lChildren.contains(pReader);
            } else {
                VornPrinterContactCell* pRow = readerRow();
                if (!pRow)
                    return -2;
                auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
                QTest::mouseClick(pRow->findChild<QPushButton*>("rights"), Qt::LeftButton);
                nLost = !pAdded->getCanAddRights();
            }
            const VornEnlistmentContactList lRecords = pScreen->contacts();
            oWindow.setScreen(nullptr);
            delete pScreen;
            qDeleteAll(lRecords);
            return nLost;
        }
        // Removing an entry of a transfer.
        VornSettings().remove("WarnToDeleteEntry");
        VornTransferController oController({at("a.txt"), at("b.txt")});
        oController.launch();
        // The entries, as the sign-in reads them.
        bool bTooLarge = false;
        oController.getTransferSize(oController.m_lPaths, bTooLarge, oController.m_lEntries);
        auto* pDetails = new VornTransferDetails(oController, oController.window());
        oController.window()->setScreen(pDetails);
        QApplication::setActiveWindow(oController.window());
        const int nBefore = oController.m_lEntries.size();
        VornTransferDetailModel* pModel = pDetails->model();
        const QModelIndexList lFound = pModel->match(pModel->index(0, 0), Qt::DisplayRole, "b.txt (", 1,
                                                     Qt::MatchStartsWith | Qt::MatchRecursive);
        if (lFound.isEmpty())
            return -2;
        auto* pTree = pDetails->findChild<QTreeView*>("transferTreeView");
        const QPoint oCentre = pTree->visualRect(lFound.first().siblingAtColumn(2)).center();
        QMouseEvent oMove(QEvent::MouseMove, oCentre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pTree->viewport(), &oMove);
        QPushButton* pDelete = nullptr;
        for (int i = 0; i < 100 && !pDelete; ++i) {
            pDelete = visibleIn(pTree->viewport(), "deleteButton");
            if (!pDelete)
                QTest::qWait(20);
        }
        if (!pDelete)
            return -2;
        auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
        QTest::mouseClick(pDelete, Qt::LeftButton);
        return oController.m_lEntries.size() == nBefore - 1;
    }

    // Opens an option editor over the fixture's screen, changed from the keys
    // (the focus left on the control changed) when a_bChange; null when it
    // could not be opened.
    static QWidget* openEditor(const QString& a_sEditor, EditorShown& a_rFixture, bool a_bChange)
    {
        VornPrinterController& oController = *a_rFixture.controller;
        QApplication::setActiveWindow(oController.window());
        QWidget* pEditor = nullptr;
        QWidget* pControl = nullptr;
        if (a_sEditor == "watermark") {
            oController.openWatermark();
            pEditor = oController.m_pWatermarkScreen;
            pControl = pEditor->findChild<QWidget*>("filigraneBold");
        } else if (a_sEditor == "mentions") {
            oController.openTextPrint();
            pEditor = oController.m_pTextPrintScreen;
            pControl = pEditor->findChild<QWidget*>("tpText");
        } else if (a_sEditor == "overlay") {
            oController.openInfoFilter();
            pEditor = oController.m_pInfoFilterScreen;
            pControl = pEditor->findChild<QWidget*>("backColorWhite");
        } else if (a_sEditor == "keywords") {
            oController.openTags();
            pEditor = vorntest::ControllerProbe::tagsScreen(oController);
            pControl = pEditor->findChild<QWidget*>("tagEnter");
        } else if (a_sEditor == "period") {
            oController.openPeriod();
            pEditor = vorntest::ControllerProbe::periodScreen(oController);
            pControl = pEditor->findChild<QWidget*>("addBtn");
        } else if (a_sEditor == "quality") {
            oController.openQuality();
            pEditor = oController.m_pQualityScreen;
            pControl = pEditor->findChild<QWidget*>("qualitySlider");
        }
        if (!pEditor || !pControl || a_rFixture.current() != pEditor)
            return nullptr;
        pControl->setFocus(Qt::TabFocusReason);
        if (!a_bChange)
            return pEditor;
        if (a_sEditor == "mentions") {
            QTest::keyClicks(pControl, "Votre texte");
        } else if (a_sEditor == "keywords") {
            QTest::keyClicks(pControl, "budget");
            QTest::keyClick(pControl, Qt::Key_Return);
        } else if (a_sEditor == "quality") {
            auto* pSlider = static_cast<QAbstractSlider*>(pControl);
            QTest::keyClick(pSlider, pSlider->value() > pSlider->minimum() ? Qt::Key_Left : Qt::Key_Right);
        } else {
            QTest::keyClick(pControl, Qt::Key_Space);
        }
        return pEditor;
    }

    // A profile picked on the document step, or none, over a recipient typed
    // by hand; whether the typed recipient went.
    int askProfilePick(const QString& a_sQuestion, const QString& a_sKeys, Seen& a_rSeen)
    {
        SpoolJob oJob;
        VornPrinterController oController(oJob.folder.path(), oJob.base);
        oController.launch();
        if (!vorntest::signInSession(m_oService, oController, kLogin, kPassword)
            || !VornServices_UserConfiguration::load(oController.account(), m_oService.baseUrl(), {}).isTaken())
            return -2;
        oController.resetConfiguration();
        emit oController.connectUserDoneSig();
        QWidget* pStep = oController.m_pSelectFileScreen;
        auto* pList = pStep ? pStep->findChild<QComboBox*>("profiles") : nullptr;
        if (!pList)
            return -2;
        const auto settled = [pList] {
            VornTasks::waitAll();
            return QTest::qWaitFor([pList] { return pList->isEnabled(); }, 60000);
        };
        pList->setFocus(Qt::TabFocusReason);
        // Dropping a profile: the saved one applied first, nothing typed yet.
        if (a_sQuestion.startsWith("no ")) {
            QTest::keyClick(pList, Qt::Key_Down);
            QTest::keyClick(pList, Qt::Key_Return);
            if (!settled() || pList->currentText() != kProfile)
                return -2;
        }
        // Back from the recipients screen with one typed there.
        oController.putOwnerFirst();
        VornEnlistmentContact::getOwner(oController.document().lContacts)->m_lChildren
            << new VornEnlistmentContact("saisi@exemple.fr", false);
        auto pWatch = answerWithKeys(a_sKeys, a_rSeen);
        QTest::keyClick(pList, a_sQuestion.startsWith("no ") ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(pList, Qt::Key_Return);
        if (!settled())
            return -2;
        return !VornEnlistmentContact::findContact(oController.document().lContacts, "saisi@exemple.fr");
    }

    // The two questions of the profile dialog, which are pages of it.
    int askProfile(const QString& a_sQuestion, const QString& a_sKeys, Seen& a_rSeen)
    {
        VornSaveProfile oDialog(*m_pSession, nullptr);
        auto* pNo = oDialog.findChild<QPushButton*>("noOverwrite");
        auto* pYes = oDialog.findChild<QPushButton*>("yesOverwrite");
        QWidget* pPage = oDialog.findChild<QWidget*>("overwriteContainer");
        const char* sLabel = "label_2";
        if (a_sQuestion == "delete a saved profile") {
            pNo = oDialog.findChild<QPushButton*>("noDelete");
            pYes = oDialog.findChild<QPushButton*>("yesDelete");
            pPage = oDialog.findChild<QWidget*>("deleteContainer");
            sLabel = "label_3";
            oDialog.deleteMode(kProfile);
            oDialog.show();
        } else {
            // The name of a saved profile, and Return: the service says it exists.
            oDialog.show();
            auto* pName = oDialog.findChild<QLineEdit*>("profileName");
            QTest::keyClicks(pName, kProfile);
            QTest::keyClick(pName, Qt::Key_Return);
            if (!QTest::qWaitFor([pPage] { return pPage->isVisible(); }, 20000))
                return -2;
        }
        QApplication::setActiveWindow(&oDialog);
        a_rSeen.text = oDialog.findChild<QLabel*>(sLabel)->text();
        a_rSeen.focus = oDialog.focusWidget() == pNo ? "no" : oDialog.focusWidget() == pYes ? "yes" : "";
        bool bYes = false;
        connect(pYes, &QPushButton::clicked, [&bYes] { bYes = true; });
        strike(&oDialog, a_sKeys, [&] { return oDialog.isVisible() && pPage->isVisible(); });
        a_rSeen.answer = bYes ? "yes" : !oDialog.isVisible() || !pPage->isVisible() ? "no" : "open";
        // A replacement under way ends before the dialog goes.
        if (bYes && a_sQuestion == "replace a saved profile")
            static_cast<void>(QTest::qWaitFor([&oDialog] { return !oDialog.isVisible(); }, 20000));
        return bYes;
    }

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        // The profile dialog speaks to the service; a saved profile to replace.
        if (vorntest::startService(m_oService)) {
            m_pSession = std::make_unique<vorntest::SessionController>();
            if (vorntest::signInSession(m_oService, *m_pSession, kLogin, kPassword)) {
                VornSaveProfile oDialog(*m_pSession, nullptr);
                oDialog.show();
                QTest::keyClicks(oDialog.findChild<QLineEdit*>("profileName"), kProfile);
                QTest::mouseClick(oDialog.findChild<QPushButton*>("yesBtn"), Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!oDialog.isVisible(), 20000);
                QCOMPARE(oDialog.result(), int(QDialog::Accepted));
            } else {
                m_pSession.reset();
            }
        }
        QVERIFY(m_oFiles.isValid());
        QVERIFY(vorntest::makeFile(at("a.txt"), 10));
        QVERIFY(vorntest::makeFile(at("b.txt"), 10));
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("question");
        // The answer the question starts on: "no"; "retry", a yes that takes
        // no Escape since its no quits; or "yes".
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answer");
        // The start of the question's text, which says what yes does.
        QTest::addColumn<QString>("text");
        struct Question
        {
            const char* name;
            const char* start;
            const char* text;
        };
        const QList<Question> lQuestions{
            {"print quit", "no",
             "Si vous quittez maintenant, le document ne sera pas envoyé et la tâche d'impression sera supprimée."},
            // At the sign-in nothing can have been changed yet.
            {"manage quit", "no", "Etes-vous sûr de vouloir quitter ?"},
            {"transfer quit", "no",
             "Si vous quittez maintenant, le transfert ne sera pas envoyé ; vos fichiers restent sur votre disque."},
            {"print sign-out", "no",
             "Si vous vous déconnectez maintenant, les destinataires, le message et les options choisis pour cet "
             "envoi seront perdus."},
            {"transfer sign-out", "no",
             "Si vous vous déconnectez maintenant, les destinataires et le message de ce transfert seront perdus ; "
             "vos fichiers restent sur votre disque."},
            {"remove all recipients", "no", "Tous les destinataires seront retirés de la liste."},
            {"send without the typed address", "no",
             "Vous avez saisi un contact sans confirmer son ajout à la liste."},
            {"send to nobody", "no", "Vous n'avez spécifié aucun contact à qui partager le document."},
            {"take the rights of those below", "no",
             "Si vous désactivez les droits de ce contact, toutes les personnes ajoutées par lui n'auront plus les "
             "droits."},
            {"remove a recipient and those below", "no",
             "Si vous supprimer ce contact, toutes les personnes ajoutées par lui n'auront plus les droits de "
             "lecture."},
            {"remove a transfer entry", "no", "Retirer le fichier « \u2068b.txt\u2069 » du transfert ?"},
            {"replace a saved profile", "no", "Un profil du même nom existe déjà. Souhaitez-vous le remplacer ?"},
            {"delete a saved profile", "no", "Êtes-vous certain de vouloir supprimer le profil « \u2068Equipe\u2069 » ?"},
            {"a profile over typed recipients", "no",
             "Appliquer le profil « \u2068Equipe\u2069 » remplace ce que vous avez choisi vous-même pour cet envoi : les "
             "destinataires."},
            {"no profile over typed recipients", "no",
             "Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que vous avez choisi "
             "vous-même : les destinataires."},
            {"print preparation error", "retry", "La préparation a échoué."},
            {"print sending error", "retry", "L'envoi a échoué."},
            {"print local copy path", "retry",
             "Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer."},
            {"transfer sending error", "retry", "L'envoi a échoué."},
            {"transfer local copy path", "retry",
             "Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer."},
            {"recipient keys error", "retry",
             "Une erreur est survenue lors d'une communication avec le serveur VornFiles."},
            {"drop ticked directory contacts", "no",
             "Vous avez coché 1 contact(s) sans les ajouter à vos destinataires. Fermer l'annuaire sans les ajouter ?"},
            {"drop the changes of the watermark", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the changes of the mentions", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the changes of the overlay", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the changes of the keywords", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the changes of the period", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the changes of the quality", "no", "Vos modifications ne sont pas enregistrées."},
            {"drop the typed profile name", "no", "Vos modifications ne sont pas enregistrées."},
            {"look-up error", "yes", "Le service ne répond pas."},
            {"update", "yes", "Une mise à jour est disponible vers la version \u2068999.0.0\u2069."}};
        for (const Question& oQuestion : lQuestions) {
            // A retry or an update would start the sending or the download
            // that the row has no use for: that their yes is the one Return
            // presses is shown by where the focus starts and by the mark.
            QList<QPair<const char*, const char*>> lKeys;
            const QLatin1String sStart(oQuestion.start);
            if (sStart == QLatin1String("no"))
                lKeys = {{"Return", "no"}, {"Enter", "no"}, {"Escape", "no"}, {"Space", "no"}, {"Tab Return", "yes"}};
            else if (sStart == QLatin1String("retry"))
                lKeys = {{"Escape", "open"}, {"Tab Return", "no"}};
            else if (QLatin1String(oQuestion.name) == QLatin1String("look-up error"))
                lKeys = {{"Return", "yes"}, {"Escape", "no"}, {"Tab Return", "no"}};
            else
                lKeys = {{"Escape", "no"}};
            for (const auto& oKeys : lKeys)
                QTest::newRow(qPrintable(QString::fromUtf8(oQuestion.name) + ": " + oKeys.first))
                    << QString::fromUtf8(oQuestion.name) << QString::fromLatin1(oQuestion.start)
                    << QString::fromLatin1(oKeys.first) << QString::fromLatin1(oKeys.second)
                    << QString::fromUtf8(oQuestion.text);
        }
    }

    void keys()
    {
        QFETCH(QString, question);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        if ((question.contains("profile") || question == "recipient keys error" || question.contains("directory"))
            && !m_pSession)
            QSKIP("the local service did not start");
        Seen oSeen;
        const int nLost = ask(question, keys, oSeen);
        QVERIFY2(nLost != -2, "the question could not be reached");
        QVERIFY2(oSeen.text.startsWith(text), qPrintable(oSeen.text));
        QCOMPARE(oSeen.answer, answer);
        // What a no keeps was kept, what a yes loses was lost.
        if (start == "no")
            QCOMPARE(nLost, int(answer == "yes"));
        // The focus starts on the answer Return gives, and only that button
        // is marked as the one Return presses.
        const bool bNo = start == "no";
        QCOMPARE(oSeen.focus, QString(bNo ? "no" : "yes"));
        // The profile dialog's questions are pages of it, marked its own way.
        if (question.endsWith("saved profile"))
            return;
        QCOMPARE(oSeen.noIsDefault, bNo);
        QCOMPARE(oSeen.yesIsDefault, !bNo);
        QVERIFY2((bNo ? oSeen.noEdge : oSeen.yesEdge) >= 3.0,
                 qPrintable(QString::number(bNo ? oSeen.noEdge : oSeen.yesEdge)));
        QVERIFY2((bNo ? oSeen.yesEdge : oSeen.noEdge) < 1.5,
                 qPrintable(QString::number(bNo ? oSeen.yesEdge : oSeen.noEdge)));
    }

    // Escape in an option editor that shows what it opened with has nothing
    // to lose: it closes the editor at once, and so does ANNULER after a
    // change.
    void editorsCloseWithoutQuestion_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("change");
        for (const char* sEditor : {"watermark", "mentions", "overlay", "keywords", "period", "quality"}) {
            QTest::newRow(qPrintable(QString("%1, Escape").arg(sEditor))) << QString(sEditor) << false;
            QTest::newRow(qPrintable(QString("%1, ANNULER after a change").arg(sEditor))) << QString(sEditor) << true;
        }
    }

    void editorsCloseWithoutQuestion()
    {
        QFETCH(QString, editor);
        QFETCH(bool, change);
        EditorShown oFixture;
        QWidget* pEditor = openEditor(editor, oFixture, change);
        QVERIFY(pEditor);
        auto pWatch = vorntest::refuseWhenShown<KSMessageBoxYN>(5000);
        if (change) {
            for (const char* sCancel : {"cancelBtn", "backButton"})
                if (auto* pCancel = pEditor->findChild<QPushButton*>(sCancel)) {
                    QTest::mouseClick(pCancel, Qt::LeftButton);
                    break;
                }
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY(!*pWatch);
        QCOMPARE(oFixture.current(), oFixture.previous);
    }

    // A question closed, the keyboard is back in the window, on the control
    // that opened it: its ring shows where the next key goes.
    void focusComesBackAfterAQuestion()
    {
        RecipientsShown oShown(m_oFiles.path());
        VornPrinterWindow& oWindow = oShown.window;
        VornPrinterEnlistment* pScreen = oShown.screen;
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));
        oShown.addContacts();
        auto* pRemoveAll = pScreen->findChild<QPushButton*>("deleteAll");
        pRemoveAll->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pRemoveAll);
        Seen oSeen;
        {
            auto pWatch = answerWithKeys("Escape", oSeen);
            QTest::keyClick(pRemoveAll, Qt::Key_Space);
        }
        QCOMPARE(oSeen.answer, QString("no"));
        QCOMPARE(QApplication::activeWindow(), &oWindow);
        QCOMPARE(QApplication::focusWidget(), pRemoveAll);
    }

    // Keys that reach the window while no control has the focus (a box
    // closed where no window manager hands the keyboard back) go to the
    // control the window last focused: a Return there that the control does
    // not use presses nothing, not the screen's main button.
    void returnWithoutFocusDoesNothing()
    {
        RecipientsShown oShown(m_oFiles.path());
        VornPrinterWindow& oWindow = oShown.window;
        VornPrinterEnlistment* pScreen = oShown.screen;
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));
        oShown.addContacts();
        QObject::disconnect(pScreen, &VornPrinterEnlistment::validateEnlistment, nullptr, nullptr);
        QSignalSpy oSent(pScreen, &VornPrinterEnlistment::validateEnlistment);
        auto* pList = pScreen->findChild<QWidget*>("contactList");
        QVERIFY(pList);
        pList->setFocus(Qt::TabFocusReason);
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::focusWidget());
        QCOMPARE(oWindow.focusWidget(), pList);
        QTest::keyClick(pList, Qt::Key_Return);
        QTest::keyClick(pList, Qt::Key_Enter);
        QCOMPARE(oSent.count(), 0);
    }

    // A question whose yes loses nothing keeps yes as its Return button, and
    // marks it.
    void otherQuestionsMarkYes()
    {
        KSMessageBoxYN oBox(QStringLiteral("Une mise à jour est disponible. Voulez-vous l'installer ?"),
                            QStringLiteral("Oui"), QStringLiteral("Non"));
        Seen oSeen;
        int nResult = -2;
        {
            auto pWatch = answerWithKeys("Return", oSeen);
            nResult = oBox.exec();
        }
        QCOMPARE(nResult, int(QDialog::Accepted));
        QVERIFY(oSeen.yesIsDefault && !oSeen.noIsDefault);
        QVERIFY2(oSeen.yesEdge >= 3.0, qPrintable(QString::number(oSeen.yesEdge)));
        QVERIFY2(oSeen.noEdge < 1.5, qPrintable(QString::number(oSeen.noEdge)));
    }
};

QTEST_MAIN(TestSafeQuestions)
#include "tst_safequestions.moc"
