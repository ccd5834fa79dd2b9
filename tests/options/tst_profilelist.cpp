// The profile list of the print and transfer file steps against the local
// service, driven by keys and clicks: browsing the closed list applies
// nothing, a pick (Return, Enter, Space, a click in the open list) applies,
// after a question that starts on keeping them when recipients or rights set
// by hand would go; deleting the applied profile keeps the sending as it is.
#include "app/vornprinterwindow.h"
#include "core/vornprinterconfiguration.h"
#include "core/vorntasks.h"
#include "options/vornprinterprofile.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornenlistmentcontact.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "transfer/vorntransferselectfile.h"
#include "webservice/vornservices_saveprofile.h"
#include "webservice/vornservices_userconfiguration.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksmessageboxyn.h"

#include "common/accessibleevents.h"
#include "common/accessibletree.h"
#include "common/colours.h"
#include "common/controllerprobe.h"
#include "common/localservice.h"
#include "common/signedinsession.h"
#include "common/testsupport.h"
#include "protection/containerreader.h"
#include "signin/dialogdriver.h"
#include "transfer/transferfixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace kestrane;

namespace {

const char* const kLogin = "liste@vornfiles.test";
const char* const kPassword = "Liste-Password-1";
const char* const kTyped = "saisi@exemple.fr";
// How long a question may stay open unanswered before the test fails.
const int kPatienceMs = 5000;

// Every recipient below the sender, sorted.
QStringList recipients(const QList<VornEnlistmentContact*>& a_lContacts)
{
    QStringList lNames;
    QList<VornEnlistmentContact*> lStack = a_lContacts;
    while (!lStack.isEmpty()) {
        const VornEnlistmentContact* pContact = lStack.takeLast();
        if (!pContact->m_bOwner)
            lNames << pContact->m_sUserName;
        lStack.append(pContact->m_lChildren);
    }
    lNames.sort();
    return lNames;
}

int recordCount(const QList<VornEnlistmentContact*>& a_lContacts)
{
    int nCount = 0;
    for (const VornEnlistmentContact* pContact : a_lContacts)
        nCount += 1 + recordCount(pContact->m_lChildren);
    return nCount;
}

Qt::Key keyNamed(const QString& a_sKey)
{
    static const QMap<QString, Qt::Key> mKeys{{"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},
                                              {"Tab", Qt::Key_Tab},       {"Return", Qt::Key_Return},
                                              {"Enter", Qt::Key_Enter},   {"Space", Qt::Key_Space},
                                              {"Escape", Qt::Key_Escape}, {"F4", Qt::Key_F4},
                                              {"J", Qt::Key_J}};
    return mKeys.value(a_sKey, Qt::Key_unknown);
}

// Strikes the keys, one by one, on the control that has the focus.
void strike(QWidget* a_pWindow, const QString& a_sKeys)
{
    for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
        QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : a_pWindow;
        const Qt::Key eKey = keyNamed(sKey);
        QVERIFY2(eKey != Qt::Key_unknown, qPrintable(sKey));
        QTest::keyClick(pTarget, eKey, eKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
}

// What the question showed and how the keys answered it.
struct Asked
{
    int count = 0;
    QString text;
    QString focus;
    QString answer;
};

std::unique_ptr<vorntest::DialogWatch> answerWith(const QString& a_sKeys, Asked& a_rAsked)
{
    return vorntest::whenShown<KSMessageBoxYN>([a_sKeys, &a_rAsked](KSMessageBoxYN* a_pBox) {
        ++a_rAsked.count;
        auto* pNo = a_pBox->findChild<QPushButton*>("noBtn");
        auto* pYes = a_pBox->findChild<QPushButton*>("yesBtn");
        a_rAsked.text = a_pBox->findChild<QLabel*>("message")->text();
        a_rAsked.focus = a_pBox->focusWidget() == pNo ? "no" : a_pBox->focusWidget() == pYes ? "yes" : "";
        QObject::connect(a_pBox, &QDialog::finished, a_pBox, [&a_rAsked](int a_nResult) {
            a_rAsked.answer = a_nResult == QDialog::Accepted ? "yes" : "no";
        });
        QPointer<KSMessageBoxYN> pAlive(a_pBox);
        for (const QString& sKey : a_sKeys.split(' ', Qt::SkipEmptyParts)) {
            if (!pAlive || !pAlive->isVisible())
                break;
            QWidget* pTarget = a_pBox->focusWidget() ? a_pBox->focusWidget() : a_pBox;
            QTest::keyClick(pTarget, keyNamed(sKey));
        }
        if (pAlive && pAlive->isVisible()) {
            a_rAsked.answer = "open";
            pAlive->done(QDialog::Rejected);
        }
    });
}

} // namespace

class TestProfileList : public QObject
{
    Q_OBJECT

private:
    vorntest::LocalService m_oService;
    vorntest::PrintJob m_oJob;
    QTemporaryDir m_oFiles;
    std::unique_ptr<VornController> m_pController;
    QWidget* m_pStep = nullptr;
    QPointer<QComboBox> m_pCombo;
    std::unique_ptr<vorntest::UnansweredDialogs> m_pUnanswered;

    // Saves the profile of that name with those members (the first may share).
    bool saveProfile(const QString& a_sName, const QStringList& a_lMembers)
    {
        vorntest::SessionController oSaver;
        if (!vorntest::signInSession(m_oService, oSaver, kLogin, kPassword))
            return false;
        oSaver.document().bPrintable = true;
        oSaver.document().bDownloadable = true;
        for (int i = 0; i < a_lMembers.size(); ++i)
            oSaver.document().lContacts << new VornEnlistmentContact(a_lMembers.at(i), 11 + i, i == 0);
        return oSaver.saveProfileAs(a_sName, true) == 0;
    }

    // The file step of a signed-in print job or transfer, in its active
    // window, the sender alone in the recipients.
    bool showStep(const QString& a_sScreen)
    {
        m_pStep = nullptr;
        if (a_sScreen == "print") {
            VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, true);
            auto pController = std::make_unique<VornPrinterController>(m_oJob.folder.path(), m_oJob.name);
            pController->launch();
            m_pController = std::move(pController);
        } else {
            auto pController = std::make_unique<VornTransferController>(QStringList{m_oFiles.filePath("a.txt")});
            pController->launch();
            auto* pEntry = new VornTransferEntry;
            pEntry->m_nSize = 10;
            pController->m_lEntries << pEntry;
            pController->m_nFileCount = 1;
            pController->document().sTitle = "Rapport";
            m_pController = std::move(pController);
        }
        VornController& c = *m_pController;
        if (!vorntest::signInSession(m_oService, c, kLogin, kPassword)
            || !VornServices_UserConfiguration::load(c.account(), m_oService.baseUrl(), {}).isTaken())
            return false;
        if (auto* pPrint = qobject_cast<VornPrinterController*>(&c)) {
            pPrint->resetConfiguration();
            emit pPrint->connectUserDoneSig();
            m_pStep = pPrint->m_pSelectFileScreen;
        } else {
            auto* pTransfer = static_cast<VornTransferController*>(&c);
            pTransfer->m_pSelectFileScreen = new VornTransferSelectFile(*pTransfer, pTransfer->window());
            pTransfer->window()->setScreen(pTransfer->m_pSelectFileScreen);
            m_pStep = pTransfer->m_pSelectFileScreen;
        }
        c.putOwnerFirst();
        QWidget* pWindow = c.window();
        pWindow->show();
        QApplication::setActiveWindow(pWindow);
        if (!m_pStep || !QTest::qWaitForWindowActive(pWindow))
            return false;
        m_pCombo = m_pStep->findChild<QComboBox*>("profiles");
        return m_pCombo && m_pCombo->isVisible() && settled();
    }

    // A recipient typed by hand, below the sender; the recipients as the
    // recipients screen leaves them when the user comes back: the sender
    // heading the others.
    void typeRecipient()
    {
        m_pController->putOwnerFirst();
        VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_pController->document().lContacts);
        pOwner->m_lChildren << new VornEnlistmentContact(kTyped, false);
    }

    // From the step's first field to the list with Shift+Tab.
    bool toTheList()
    {
        for (int i = 0; i < 10 && QApplication::focusWidget() != m_pCombo; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        return QApplication::focusWidget() == m_pCombo;
    }

    // Waits for the load or deletion under way.
    bool settled()
    {
        VornTasks::waitAll();
        return QTest::qWaitFor([this] { return m_pCombo && m_pCombo->isEnabled(); }, 60000);
    }

    int idOf(const QString& a_sName) const
    {
        return m_pController->account().oConfiguration.getProfiles().value(a_sName).first;
    }

    // Applies the profile by keys, over nothing set by hand: no question.
    bool applyByKeys(const QString& a_sName)
    {
        if (!toTheList())
            return false;
        for (int i = 0; i < 5 && m_pCombo->currentText() != a_sName; ++i)
            QTest::keyClick(m_pCombo, Qt::Key_Down);
        QTest::keyClick(m_pCombo, Qt::Key_Return);
        return settled() && m_pController->profileID() == idOf(a_sName);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_oFiles.isValid());
        QVERIFY(vorntest::makeFile(m_oFiles.filePath("a.txt"), 10));
        QVERIFY(vorntest::startService(m_oService, {kLogin}, kPassword));
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(saveProfile("Juridique", {"jules@vornfiles.test"}));
    }

    // A question that shows where none was expected, or a second one that no
    // watch answers, is closed within seconds and fails the test, instead of
    // holding it in the question's own event loop.
    void init() { m_pUnanswered = std::make_unique<vorntest::UnansweredDialogs>(kPatienceMs); }

    void cleanup()
    {
        VornTasks::waitAll();
        m_pController.reset();
        const QStringList lUnanswered = m_pUnanswered->unanswered();
        m_pUnanswered.reset();
        QVERIFY2(lUnanswered.isEmpty(), qPrintable(lUnanswered.join('\n')));
    }

    void keysOnTheList_data()
    {
        QTest::addColumn<QString>("screen");
        // The profile applied first ("" for none), before a recipient is typed.
        QTest::addColumn<QString>("applied");
        QTest::addColumn<bool>("typed");
        // Struck on the list once reached with Shift+Tab.
        QTest::addColumn<QString>("keys");
        // Struck on the question, when one shows.
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("recipients");

        const QStringList lTyped{kTyped};
        const QStringList lTeam{"ann@vornfiles.test", "bob@vornfiles.test"};
        const QStringList lTeamAndTyped{"ann@vornfiles.test", "bob@vornfiles.test", kTyped};
        for (const char* sScreen : {"print", "transfer"}) {
            const auto row = [sScreen](const char* a_sName) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(sScreen, a_sName))) << QString(sScreen);
            };
            row("Down, Tab: only looked at") << "" << true << "Down Tab" << "" << false << "" << lTyped;
            row("a letter, Tab: only looked at") << "" << true << "J Tab" << "" << false << "" << lTyped;
            row("to Aucun profil by Up, Tab") << "Equipe" << true << "Up Tab" << "" << false << "Equipe"
                                               << lTeamAndTyped;
            row("Down, Return asks, Return keeps") << "" << true << "Down Return" << "Return" << true << ""
                                                    << lTyped;
            row("Down, Return asks, Escape keeps") << "" << true << "Down Return" << "Escape" << true << ""
                                                    << lTyped;
            row("Down, Enter asks, Tab Return applies") << "" << true << "Down Enter" << "Tab Return" << true
                                                         << "Equipe" << lTeam;
            row("Down, Space asks, Space keeps") << "" << true << "Down Space" << "Space" << true << "" << lTyped;
            row("Aucun profil by Return asks, Return keeps") << "Equipe" << true << "Up Return" << "Return" << true
                                                              << "Equipe" << lTeamAndTyped;
            row("Aucun profil by Return asks, Tab Return drops") << "Equipe" << true << "Up Return" << "Tab Return"
                                                                  << true << "" << QStringList();
            row("nothing typed: Return applies at once") << "" << false << "Down Return" << "" << false << "Equipe"
                                                          << lTeam;
            row("another profile over one unchanged") << "Equipe" << false << "Down Return" << "" << false
                                                       << "Juridique" << QStringList{"jules@vornfiles.test"};
        }
    }

    void keysOnTheList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, applied);
        QFETCH(bool, typed);
        QFETCH(QString, keys);
        QFETCH(QString, answerKeys);
        QFETCH(bool, asked);
        QFETCH(QString, profile);
        QFETCH(QStringList, recipients);
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        if (typed)
            typeRecipient();

        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            strike(m_pController->window(), keys);
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, int(asked));
        if (asked) {
            QVERIFY2(oAsked.text.contains("ce que vous avez choisi vous-même"), qPrintable(oAsked.text));
            QVERIFY2(oAsked.text.contains(": les destinataires."), qPrintable(oAsked.text));
            QCOMPARE(oAsked.focus, QString("no"));
        }
        QCOMPARE(m_pController->profileID(), profile.isEmpty() ? -1 : idOf(profile));
        QCOMPARE(::recipients(m_pController->document().lContacts), recipients);
        // The list shows the profile applied, once the keys are done with it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(m_pCombo->currentText(), profile);
        QCOMPARE(m_pStep->findChild<QPushButton*>("deleteProfile")->isVisible(), !profile.isEmpty());
    }

    // Arrows or a letter, then Tab away: the box shows the applied profile
    // again, and a reader hears that the entry left shown was not applied,
    // once the focus has landed on the next control (a reader that stops
    // speaking at a focus change still hears it). Back on the applied entry
    // before leaving, nothing is said.
    void browsedThenLeftIsSaid_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("said");
        const auto isolated = [](const char* a_sName) { return QString::fromUtf8("\u2068%1\u2069").arg(a_sName); };
        const QString sFrench = QString::fromUtf8("« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix "
                                                  "affiché.");
        QTest::newRow("print, Down") << "print" << "" << "" << "Down Tab" << QStringList{sFrench.arg(isolated("Equipe"))};
        QTest::newRow("transfer, a letter")
            << "transfer" << "" << "" << "J Tab" << QStringList{sFrench.arg(isolated("Juridique"))};
        QTest::newRow("print, to Aucun profil")
            << "print" << "" << "Equipe" << "Up Tab" << QStringList{sFrench.arg(isolated("Aucun profil"))};
        QTest::newRow("print, back on the applied one") << "print" << "" << "Equipe" << "Up Down Tab" << QStringList();
        QTest::newRow("print, English")
            << "print" << "en" << "" << "Down Tab"
            << QStringList{QString::fromUtf8("“%1” was not applied: Return on the list applies the choice shown.")
                               .arg(isolated("Equipe"))};
        QTest::newRow("transfer, Spanish")
            << "transfer" << "es" << "Equipe" << "Up Tab"
            << QStringList{QString::fromUtf8("«%1» no se ha aplicado: Intro en la lista aplica la opción mostrada.")
                               .arg(isolated("Ningún perfil"))};
    }

    void browsedThenLeftIsSaid()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, applied);
        QFETCH(QString, keys);
        QFETCH(QStringList, said);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        QVERIFY(vorntest::handlePostedEvents());
        vorntest::AccessibleEvents oEvents;
        strike(m_pController->window(), keys);
        QVERIFY(vorntest::handlePostedEvents());
        // Said once the focus has landed, after the program's own turn.
        QTRY_COMPARE(oEvents.announcements(), said);
        QCOMPARE(oEvents.announcementsHeard(), said);
        QCOMPARE(m_pController->profileID(), applied.isEmpty() ? -1 : idOf(applied));
        QVERIFY(QApplication::focusWidget() != m_pCombo);
        // Said after the focus reached the next control, never before.
        int nLastFocus = -1, nSaid = -1;
        for (int i = 0; i < oEvents.events().size(); ++i) {
            const vorntest::AccessibleEvent& oEvent = oEvents.events().at(i);
            if (oEvent.type == QAccessible::Focus)
                nLastFocus = i;
            else if (oEvent.type == QAccessible::ObjectShow && oEvent.objectName == KSAnnouncer::kObjectName)
                nSaid = i;
        }
        if (!said.isEmpty())
            QVERIFY2(nLastFocus >= 0 && nSaid > nLastFocus, qPrintable(QString("%1 %2").arg(nLastFocus).arg(nSaid)));
    }

    // The open list: arrows there move, a click or Return picks (asking
    // first over a typed recipient), Escape closes it with nothing applied.
    void pickInTheOpenList_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<QString>("profile");
        for (const char* sScreen : {"print", "transfer"}) {
            QTest::newRow(qPrintable(QString("%1: click, kept").arg(sScreen)))
                << sScreen << "click" << "Return" << "";
            QTest::newRow(qPrintable(QString("%1: click, applied").arg(sScreen)))
                << sScreen << "click" << "Tab Return" << "Equipe";
            QTest::newRow(qPrintable(QString("%1: Return, applied").arg(sScreen)))
                << sScreen << "Return" << "Tab Return" << "Equipe";
            QTest::newRow(qPrintable(QString("%1: Escape").arg(sScreen))) << sScreen << "Escape" << "" << "";
        }
    }

    void pickInTheOpenList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, how);
        QFETCH(QString, answerKeys);
        QFETCH(QString, profile);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        typeRecipient();
        QTest::keyClick(m_pCombo, Qt::Key_F4);
        QAbstractItemView* pView = m_pCombo->view();
        QTRY_VERIFY(pView->isVisible());
        const QModelIndex oTeam = pView->model()->index(m_pCombo->findText("Equipe"), 0);
        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            if (how == "click") {
                QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(oTeam).center());
            } else {
                while (pView->currentIndex() != oTeam)
                    QTest::keyClick(pView, Qt::Key_Down);
                QTest::keyClick(pView, how == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            }
            // The pick follows the list's closing.
            QVERIFY(vorntest::handlePostedEvents());
            QVERIFY(settled());
        }
        QTRY_VERIFY(!pView->isVisible());
        QCOMPARE(oAsked.count, int(how != "Escape"));
        QCOMPARE(m_pController->profileID(), profile.isEmpty() ? -1 : idOf("Equipe"));
        QCOMPARE(::recipients(m_pController->document().lContacts).contains(kTyped), profile.isEmpty());
        // The window keeps the list as its control with the keyboard (the
        // offscreen platform gives no window the keyboard back after a popup).
        QTRY_COMPARE(m_pController->window()->focusWidget(), m_pCombo);
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QCOMPARE(m_pCombo->currentText(), profile);
    }

    // The list is captioned by its own words only: not by the label of the
    // name's field below it, which names that field.
    void captionedByItsOwnWords_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("print") << "print" << "documentTitle" << "NOM DU DOCUMENT";
        QTest::newRow("transfer") << "transfer" << "contentName" << "NOM DU TRANSFERT";
    }

    void captionedByItsOwnWords()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QVERIFY(showStep(screen));
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(m_pCombo);
        QCOMPARE(vorntest::labelledBy(pList), QString());
        QCOMPARE(vorntest::captionOf(pList), QString::fromUtf8("Profil d'envoi"));
        auto* pField = m_pStep->findChild<QWidget*>(field);
        QVERIFY(pField);
        QCOMPARE(QAccessible::queryAccessibleInterface(pField)->text(QAccessible::Name), caption);
    }

    // Once Tab has left the list, a screen reader finds the focus on the
    // control that has it, and on no entry of the list, whether the list was
    // only browsed (with the arrows or by a letter), opened and closed, or
    // picked from.
    void noEntryKeepsTheFocus_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("keys");
        for (const char* sScreen : {"print", "transfer"}) {
            QTest::newRow(qPrintable(QString("%1: browsed").arg(sScreen))) << sScreen << "Down";
            QTest::newRow(qPrintable(QString("%1: a letter typed").arg(sScreen))) << sScreen << "J";
            QTest::newRow(qPrintable(QString("%1: opened, closed").arg(sScreen))) << sScreen << "F4 Escape";
            QTest::newRow(qPrintable(QString("%1: picked in the open list").arg(sScreen)))
                << sScreen << "F4 Down Return";
        }
    }

    void noEntryKeepsTheFocus()
    {
        QFETCH(QString, screen);
        QFETCH(QString, keys);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QWidget* pWindow = m_pController->window();
        strike(pWindow, keys);
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(settled());
        QTRY_VERIFY(!m_pCombo->view()->isVisible());
        QApplication::setActiveWindow(pWindow);
        QTRY_COMPARE(pWindow->focusWidget(), m_pCombo);
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QWidget* pFocus = QApplication::focusWidget();
        QVERIFY(pFocus && pFocus != m_pCombo);
        QStringList lOthers = vorntest::focusedObjects(pWindow);
        lOthers.removeAll(vorntest::describe(QAccessible::queryAccessibleInterface(pFocus)));
        QVERIFY2(lOthers.isEmpty(), qPrintable(lOthers.join('\n')));
    }

    // In the list that Space opens, the entry Return would pick stands out
    // from the others as the focus does (3:1 at least), its name readable
    // on its mark; the mark follows the arrows.
    void openListMarksTheEntryToPick_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("print") << "print";
        QTest::newRow("transfer") << "transfer";
    }

    void openListMarksTheEntryToPick()
    {
        QFETCH(QString, screen);
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QTest::keyClick(m_pCombo, Qt::Key_Space);
        QAbstractItemView* pView = m_pCombo->view();
        QTRY_VERIFY(pView->isVisible());
        QVERIFY(pView->model()->rowCount() >= 2);
        for (int nMarked : {0, 1}) {
            while (pView->currentIndex().row() < nMarked)
                QTest::keyClick(pView, Qt::Key_Down);
            QCOMPARE(pView->currentIndex().row(), nMarked);
            const QImage oImage = pView->viewport()->grab().toImage();
            const QRect oMarked = pView->visualRect(pView->model()->index(nMarked, 0));
            const QRect oOther = pView->visualRect(pView->model()->index(1 - nMarked, 0));
            // Where no name is written: the right end of each row.
            const QPoint oSpot(oMarked.right() - 3, oMarked.center().y());
            const QColor oMark = oImage.pixelColor(oSpot);
            const QColor oPlain = oImage.pixelColor(oSpot - oMarked.topLeft() + oOther.topLeft());
            QVERIFY2(vorntest::contrast(oMark, oPlain) >= 3.0,
                     qPrintable(QString("%1 against %2: %3:1").arg(oMark.name(), oPlain.name())
                                    .arg(vorntest::contrast(oMark, oPlain))));
            QVERIFY2(vorntest::contrastWithin(oImage, oMarked) >= 4.5,
                     qPrintable(QString::number(vorntest::contrastWithin(oImage, oMarked))));
        }
        QTest::keyClick(pView, Qt::Key_Escape);
        QTRY_VERIFY(!pView->isVisible());
    }

    // Rights chosen on the options step count as much as a recipient; before
    // it, the rights in hand are nobody's choice and a pick asks nothing.
    void rightsChosenByHand_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("handed back by the options step: asked, kept") << true;
        QTest::newRow("not chosen yet: applied at once") << false;
    }

    void rightsChosenByHand()
    {
        QFETCH(bool, chosen);
        QVERIFY(showStep("print"));
        QVERIFY(toTheList());
        m_pController->document().bPrintable = !m_pController->document().bPrintable;
        m_pController->document().bRightsChosen = chosen;
        const bool bMine = m_pController->document().bPrintable;
        Asked oAsked;
        {
            auto pWatch = answerWith("Return", oAsked);
            strike(m_pController->window(), "Down Return");
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, int(chosen));
        QCOMPARE(m_pController->profileID(), chosen ? -1 : idOf("Equipe"));
        if (chosen)
            QCOMPARE(m_pController->document().bPrintable, bMine);
    }

    // Print options set by hand count as much as a recipient: picking a
    // profile, or none, asks first, names what it would replace, and starts
    // on keeping it; confirmed, the options are those the pick gives.
    void optionsSetByHand_data()
    {
        QTest::addColumn<QString>("option");
        // The profile applied first ("" for none); the keys that pick another.
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("answerKeys");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("kept");
        QTest::newRow("watermark text, a profile: Return keeps")
            << "watermark" << "" << "Down Return" << "Return" << "le filigrane" << true;
        QTest::newRow("watermark text, Aucun profil: Escape keeps")
            << "watermark" << "Equipe" << "Up Return" << "Escape" << "le filigrane" << true;
        QTest::newRow("watermark text, Aucun profil: Tab Return replaces")
            << "watermark" << "Equipe" << "Up Return" << "Tab Return" << "le filigrane" << false;
        QTest::newRow("printed mentions, a profile: Space keeps")
            << "mentions" << "" << "Down Return" << "Space" << QString::fromUtf8("les mentions à l'impression")
            << true;
        QTest::newRow("printed mentions, Aucun profil: Tab Return replaces")
            << "mentions" << "Equipe" << "Up Return" << "Tab Return"
            << QString::fromUtf8("les mentions à l'impression") << false;
        QTest::newRow("anti-capture overlay: Return keeps")
            << "overlay" << "Equipe" << "Up Return" << "Return" << QString::fromUtf8("l'option « Gêner la capture »")
            << true;
        QTest::newRow("image quality: Return keeps")
            << "quality" << "" << "Down Return" << "Return" << QString::fromUtf8("la qualité d'image") << true;
        QTest::newRow("recipient and watermark: both named")
            << "recipient+watermark" << "" << "Down Return" << "Return" << "les destinataires, le filigrane"
            << true;
    }

    void optionsSetByHand()
    {
        QFETCH(QString, option);
        QFETCH(QString, applied);
        QFETCH(QString, keys);
        QFETCH(QString, answerKeys);
        QFETCH(QString, named);
        QFETCH(bool, kept);
        QVERIFY(showStep("print"));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        auto& c = static_cast<VornPrinterController&>(*m_pController);
        const sWatermarkProperties oWatermark = c.getWatermarkProperties();
        const sPrintTextProperties oMentions = c.getPrintTextProperties();
        const sInfoFilterProperties oOverlay = c.getInfoFilterProperties();
        const int nQuality = c.m_nImageResolution;
        QCOMPARE(oWatermark.Text, QString("CONFIDENTIEL"));
        // What the option editors leave in the controller.
        if (option.contains("recipient"))
            typeRecipient();
        if (option.contains("watermark"))
            c.getWatermarkProperties().Text = "Votre texte";
        if (option == "mentions")
            c.getPrintTextProperties().Text = "Diffusion restreinte";
        if (option == "overlay") {
            c.getInfoFilterProperties().Enabled = true;
            c.getInfoFilterProperties().Model = 2;
        }
        if (option == "quality")
            c.m_nImageResolution = 300;
        const sWatermarkProperties oMyWatermark = c.getWatermarkProperties();
        const sPrintTextProperties oMyMentions = c.getPrintTextProperties();
        const sInfoFilterProperties oMyOverlay = c.getInfoFilterProperties();
        const int nMyQuality = c.m_nImageResolution;

        Asked oAsked;
        {
            auto pWatch = answerWith(answerKeys, oAsked);
            strike(c.window(), keys);
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, 1);
        QCOMPARE(oAsked.focus, QString("no"));
        QVERIFY2(oAsked.text.contains(QString::fromUtf8("ce que vous avez choisi vous-même")),
                 qPrintable(oAsked.text));
        QVERIFY2(oAsked.text.contains(": " + named + ". "), qPrintable(oAsked.text));
        const int nApplied = applied.isEmpty() ? -1 : idOf(applied);
        QCOMPARE(c.profileID(), kept ? nApplied : (applied.isEmpty() ? idOf("Equipe") : -1));
        QVERIFY(c.getWatermarkProperties() == (kept ? oMyWatermark : oWatermark));
        QVERIFY(c.getPrintTextProperties() == (kept ? oMyMentions : oMentions));
        QVERIFY(c.getInfoFilterProperties() == (kept ? oMyOverlay : oOverlay));
        QCOMPARE(c.m_nImageResolution, kept ? nMyQuality : nQuality);
        QCOMPARE(::recipients(c.document().lContacts).contains(kTyped), kept && option.contains("recipient"));
    }

    // The wheel over the closed list, with or without its keys, changes
    // nothing: no entry shown, no profile applied, no question.
    void wheelOnTheClosedList_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("focused");
        for (const char* sScreen : {"print", "transfer"}) {
            const QString sName(sScreen);
            QTest::newRow(qPrintable(sName + ": down over none, focused")) << sName << "" << -120 << true;
            QTest::newRow(qPrintable(sName + ": up over Equipe, focused")) << sName << "Equipe" << 120 << true;
            QTest::newRow(qPrintable(sName + ": down over Equipe, not focused"))
                << sName << "Equipe" << -120 << false;
        }
    }

    void wheelOnTheClosedList()
    {
        QFETCH(QString, screen);
        QFETCH(QString, applied);
        QFETCH(int, delta);
        QFETCH(bool, focused);
        QVERIFY(showStep(screen));
        if (!applied.isEmpty())
            QVERIFY(applyByKeys(applied));
        else
            QVERIFY(toTheList());
        typeRecipient();
        if (!focused)
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QCOMPARE(m_pCombo->hasFocus(), focused);
        const QString sShown = m_pCombo->currentText();
        const int nApplied = m_pController->profileID();
        Asked oAsked;
        {
            auto pWatch = answerWith("Return", oAsked);
            const QPoint oAt = m_pCombo->rect().center();
            for (int i = 0; i < 3; ++i) {
                QWheelEvent oWheel(oAt, m_pCombo->mapToGlobal(oAt), QPoint(), QPoint(0, delta), Qt::NoButton,
                                   Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(m_pCombo, &oWheel);
            }
            QVERIFY(vorntest::handlePostedEvents());
            QVERIFY(settled());
        }
        QCOMPARE(oAsked.count, 0);
        QCOMPARE(m_pCombo->currentText(), sShown);
        QCOMPARE(m_pController->profileID(), nApplied);
        QVERIFY(!m_pCombo->view()->isVisible());
        QVERIFY(::recipients(m_pController->document().lContacts).contains(kTyped));
    }

    // A profile that the list no longer holds (gone from the service since
    // it was applied) is dropped when the step shows, the sending kept.
    void aProfileNoLongerListedIsDropped()
    {
        auto* pTransfer = new VornTransferController(QStringList{m_oFiles.filePath("a.txt")});
        m_pController.reset(pTransfer);
        pTransfer->launch();
        VornController& c = *pTransfer;
        QVERIFY(vorntest::signInSession(m_oService, c, kLogin, kPassword));
        QVERIFY(VornServices_UserConfiguration::load(c.account(), m_oService.baseUrl(), {}).isTaken());
        vorntest::ControllerProbe::profile(c) = new VornPrinterProfile("Ancien", 4242);
        c.document().lContacts << new VornEnlistmentContact("ann@vornfiles.test", 11, true);
        VornTransferController& oTransfer = *pTransfer;
        oTransfer.m_pSelectFileScreen = new VornTransferSelectFile(oTransfer, c.window());
        c.window()->setScreen(oTransfer.m_pSelectFileScreen);
        auto* pCombo = oTransfer.m_pSelectFileScreen->findChild<QComboBox*>("profiles");
        QCOMPARE(c.profileID(), -1);
        QCOMPARE(pCombo->currentIndex(), -1);
        QCOMPARE(pCombo->findText("Aucun profil"), -1);
        QCOMPARE(::recipients(c.document().lContacts), QStringList{"ann@vornfiles.test"});
    }

    // Deleting the applied profile removes it from the service and the list;
    // the sending keeps the recipients it gave and the one added after.
    void deletingKeepsTheSending_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        for (const char* sScreen : {"print", "transfer"})
            for (const char* sWay : {"click", "keys"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(sScreen, sWay))) << sScreen << sWay;
    }

    void deletingKeepsTheSending()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep(screen));
        QVERIFY(applyByKeys("Equipe"));
        // The profile's two below the sender, and one typed after.
        typeRecipient();
        QCOMPARE(recordCount(m_pController->document().lContacts), 4);
        const bool bPrintable = m_pController->document().bPrintable;

        auto* pDelete = m_pStep->findChild<QPushButton*>("deleteProfile");
        QVERIFY(pDelete->isVisible());
        auto pWatch = vorntest::whenShown<VornSaveProfile>([](VornSaveProfile* a_pDialog) {
            QTest::mouseClick(a_pDialog->findChild<QPushButton*>("yesDelete"), Qt::LeftButton);
        });
        if (way == "click") {
            QTest::mouseClick(pDelete, Qt::LeftButton);
        } else {
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), pDelete);
            QTest::keyClick(pDelete, Qt::Key_Space);
        }
        QVERIFY(*pWatch);
        QVERIFY(settled());

        QVERIFY(!m_oService.control("profiles", {{"login", kLogin}}).value("profiles").toObject().contains("Equipe"));
        QCOMPARE(m_pCombo->findText("Equipe"), -1);
        QCOMPARE(m_pCombo->findText("Aucun profil"), -1);
        QCOMPARE(m_pCombo->currentIndex(), -1);
        QVERIFY(!pDelete->isVisible());
        QCOMPARE(m_pController->profileID(), -1);
        QCOMPARE(recordCount(m_pController->document().lContacts), 4);
        QCOMPARE(::recipients(m_pController->document().lContacts),
                 QStringList({"ann@vornfiles.test", "bob@vornfiles.test", kTyped}));
        QCOMPARE(m_pController->document().bPrintable, bPrintable);
    }

    // The question before a deletion names the profile, in each language.
    void deleteQuestionNamesTheProfile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("French") << "" << QString::fromUtf8("Êtes-vous certain de vouloir supprimer le profil « \u2068Equipe\u2069 » ?");
        QTest::newRow("English") << "en" << QString::fromUtf8("Are you sure you want to delete the profile “\u2068Equipe\u2069”?");
        QTest::newRow("Spanish") << "es" << QString::fromUtf8("¿Está seguro de que desea eliminar el perfil «\u2068Equipe\u2069»?");
    }

    void deleteQuestionNamesTheProfile()
    {
        QFETCH(QString, language);
        QFETCH(QString, question);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep("print"));
        QVERIFY(applyByKeys("Equipe"));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        QString sAsked;
        {
            auto pWatch = vorntest::whenShown<VornSaveProfile>([&sAsked](VornSaveProfile* a_pDialog) {
                sAsked = a_pDialog->findChild<QLabel*>("label_3")->text();
                QTest::mouseClick(a_pDialog->findChild<QPushButton*>("noDelete"), Qt::LeftButton);
            });
            QTest::keyClick(m_pCombo, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(*pWatch);
        }
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(sAsked, question);
        QCOMPARE(m_pController->profileID(), idOf("Equipe"));
    }

    // A screen reader finds the box by its name, not by the label of the
    // field under it, and the delete button beside it (a combo box shows
    // a reader no control within it), named after the profile it deletes.
    // While a profile is applied the step's fields wait: the focus waits on
    // the window's holder, heard as busy, not handed through them as each is
    // disabled, and comes back to the list, which says the profile applied.
    void applyingHoldsTheFocus_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("print") << "print";
        QTest::newRow("transfer") << "transfer";
    }

    void applyingHoldsTheFocus()
    {
        QFETCH(QString, screen);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QVERIFY(showStep(screen));
        QVERIFY(toTheList());
        QTest::keyClick(m_pCombo, Qt::Key_Down);
        QCOMPARE(m_pCombo->currentText(), QString("Equipe"));
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(m_pCombo, Qt::Key_Return);
        QVERIFY(settled());
        QCOMPARE(m_pController->profileID(), idOf("Equipe"));
        QStringList lFocused;
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            if (oEvent.type == QAccessible::Focus)
                lFocused << oEvent.objectName + ": " + oEvent.name;
        QCOMPARE(lFocused, (QStringList{"ksBusyFocus: Veuillez patienter", "profiles: Equipe"}));
        QCOMPARE(QApplication::focusWidget(), m_pCombo.data());
    }

    // A profile applied, or none any more, is said once it is, in the
    // screen's language: the box alone only shows its name again.
    void applyingIsSaid_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("none"); // Aucun profil picked after "Equipe"
        QTest::addColumn<QString>("said");
        const QString sEquipe = QStringLiteral("\u2068Equipe\u2069");
        QTest::newRow("print, French") << "print" << "" << false
                                       << QString::fromUtf8("Profil « %1 » appliqué à cet envoi.").arg(sEquipe);
        QTest::newRow("transfer, French, none")
            << "transfer" << "" << true << QString::fromUtf8("Plus aucun profil n'est appliqué à cet envoi.");
        QTest::newRow("print, English") << "print" << "en" << false
                                        << QString::fromUtf8("Profile “%1” applied to this sending.").arg(sEquipe);
        QTest::newRow("print, English, none")
            << "print" << "en" << true << "No profile is applied to this sending any more.";
        QTest::newRow("transfer, Spanish")
            << "transfer" << "es" << false << QString::fromUtf8("Perfil «%1» aplicado a este envío.").arg(sEquipe);
        QTest::newRow("print, Spanish, none")
            << "print" << "es" << true << QString::fromUtf8("Ya no se aplica ningún perfil a este envío.");
    }

    void applyingIsSaid()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(bool, none);
        QFETCH(QString, said);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const auto untranslate = qScopeGuard([&oTranslator] { QCoreApplication::removeTranslator(&oTranslator); });
        QVERIFY(showStep(screen));
        vorntest::AccessibleEvents oEvents;
        QVERIFY(applyByKeys("Equipe"));
        if (none) {
            QVERIFY(vorntest::handlePostedEvents());
            oEvents.clear();
            QTest::keyClick(m_pCombo, Qt::Key_Up);
            QTest::keyClick(m_pCombo, Qt::Key_Return);
            QVERIFY(settled());
            QCOMPARE(m_pController->profileID(), -1);
        }
        QVERIFY(vorntest::handlePostedEvents());
        QCOMPARE(oEvents.announcements(), QStringList{said});
        QCOMPARE(oEvents.announcementsReadLate(), QStringList{said});
    }

    void boxAndDeleteButtonNamed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        for (const char* sScreen : {"print", "transfer"})
            QTest::newRow(sScreen) << sScreen << "" << QString::fromUtf8("Profil d'envoi")
                                   << QString::fromUtf8("Supprimer le profil « Equipe »");
        QTest::newRow("transfer, English") << "transfer" << "en" << "Sending profile"
                                           << QString::fromUtf8("Delete the profile “Equipe”");
    }

    void boxAndDeleteButtonNamed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QVERIFY(saveProfile("Equipe", {"ann@vornfiles.test", "bob@vornfiles.test"}));
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        const bool bShown = showStep(screen) && applyByKeys("Equipe");
        QCoreApplication::removeTranslator(&oTranslator);
        QVERIFY(bShown);
        auto* pDelete = m_pStep->findChild<QPushButton*>("deleteProfile");
        QVERIFY(pDelete && pDelete->isVisible());
        // The box is named by the profile it shows; its caption, which no
        // label shows, is its description.
        QAccessibleInterface* pBox = QAccessible::queryAccessibleInterface(m_pCombo);
        QCOMPARE(pBox->text(QAccessible::Name), QString("Equipe"));
        QCOMPARE(vorntest::captionOf(pBox), box);
        QVERIFY(vorntest::reachable(m_pStep->window(), pDelete));
        QCOMPARE(QAccessible::queryAccessibleInterface(pDelete)->text(QAccessible::Name), button);
        // Still over the box, left of its arrow, and after it for Tab.
        const QRect oBox(m_pCombo->mapTo(m_pStep, QPoint(0, 0)), m_pCombo->size());
        QVERIFY(oBox.contains(QRect(pDelete->mapTo(m_pStep, QPoint(0, 0)), pDelete->size()).center()));
        QTest::keyClick(m_pCombo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pDelete);
    }
};

QTEST_MAIN(TestProfileList)
#include "tst_profilelist.moc"
