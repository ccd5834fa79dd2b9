/*
 * Widget-level tests of the sign-in dialogs, each dialog built on its own against a TestController
 * that init creates with a known login and cleanup deletes, so no state carries from one test
 * function or data row to the next. The helpers open a dialog and wait until it is exposed, read a
 * named child's enabled state, and move a combo box with arrow keys so that a choice goes through
 * the same path as a user's. Each test drives keys and clicks, then checks which buttons are
 * enabled, what is visible, the texts shown, the dialog's result and controller flags read through
 * ControllerProbe. The scrypt proof test compares VornScryptProof::derive with Python's
 * hashlib.scrypt, run as a child process.
 */
#include "app/vorncontroller.h"
#include "recipients/vornpasswordmsgbox.h"
#include "signin/dialogdriver.h"
#include "signin/vornaccesspointtotp.h"
#include "signin/vornaccesstwofactortotp.h"
#include "signin/vornlostpassword.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinteraccountval.h"
#include "signin/vornscryptproof.h"
#include "signin/vornsharedaccountlogin.h"
#include "widgets/ksmessagebox.h"
#include "widgets/vornlinepassword.h"
#include "widgets/vornrotatinglabel.h"

#include "common/controllerprobe.h"
#include "common/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

namespace {

// Reads isEnabled on the child of that object name, so a widget whose parent is disabled also
// reports false.
bool enabled(QWidget* a_pRoot, const char* a_sName)
{
    return child<QWidget>(a_pRoot, a_sName)->isEnabled();
}

// open() shows the dialog without a nested event loop, so the test goes on at once; waiting for
// exposure makes later visibility checks and key events act on a mapped window. A failed QVERIFY
// here returns from this helper only.
void showDialog(QDialog& a_oDialog)
{
    a_oDialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&a_oDialog));
}

// Selects an entry of a combo box with the keyboard, as a user would.
void chooseEntry(QComboBox* a_pBox, int a_nIndex)
{
    // Focus is set so the key clicks reach the box. Each Down or Up moves the index by one: from
    // -1 to 0 takes one Down, from 0 to 3 three Downs, and an index already equal to the target
    // sends no key.
    a_pBox->setFocus();
    while (a_pBox->currentIndex() < a_nIndex)
        QTest::keyClick(a_pBox, Qt::Key_Down);
    while (a_pBox->currentIndex() > a_nIndex)
        QTest::keyClick(a_pBox, Qt::Key_Up);
}

} // namespace

// Qt Test runs initTestCase once, then each private slot in turn, with init before and cleanup
// after each test function and each data row.
class TestSignInDialogs : public QObject
{
    Q_OBJECT

    vorntest::TestController* m_pController = nullptr;

private slots:
    // Runs once before the first test.
    void initTestCase() { vorntest::setProgramIdentity(); }
    // A new controller for every test function and data row; the login is set because several
    // dialogs show the account's login.
    void init()
    {
        m_pController = new vorntest::TestController;
        m_pController->account().sLogin = QStringLiteral("user@example.com");
    }
    // The dialogs are locals of each test and are destroyed when it returns, before cleanup runs,
    // so none outlives the controller it was given.
    void cleanup() { delete m_pController; }

    // --- Device code --------------------------------------------------------

    void deviceCodeRules()
    {
        // At first the OK button is disabled and both the error and the loading areas are hidden.
        VornAccessPointTOTP oDialog(m_pController, false);
        showDialog(oDialog);
        auto* pCode = child<QLineEdit>(&oDialog, "totp");
        QVERIFY(!enabled(&oDialog, "okBtn"));
        QVERIFY(!child<QWidget>(&oDialog, "errorContainer")->isVisible());
        QVERIFY(!child<QWidget>(&oDialog, "loaderContainer")->isVisible());

        // Length rule: five characters leave OK disabled, the sixth enables it, a seventh is not
        // taken ("1234567" typed gives "123456"), and Backspace back to five disables it again.
        QTest::keyClicks(pCode, "12345");
        QVERIFY(!enabled(&oDialog, "okBtn"));
        QTest::keyClicks(pCode, "6");
        QVERIFY(enabled(&oDialog, "okBtn"));
        QTest::keyClicks(pCode, "7");
        QCOMPARE(pCode->text(), QString("123456"));
        QTest::keyClick(pCode, Qt::Key_Backspace);
        QVERIFY(!enabled(&oDialog, "okBtn"));
        // Any six characters: the service decides.
        pCode->clear();
        // Letters count as well: OK depends only on the length.
        QTest::keyClicks(pCode, "abcdef");
        QVERIFY(enabled(&oDialog, "okBtn"));

        // Escape, sent either to the dialog or to the field, leaves this dialog open; only the
        // cancel button closes it.
        QTest::keyClick(&oDialog, Qt::Key_Escape);
        QTest::keyClick(pCode, Qt::Key_Escape);
        QVERIFY(oDialog.isVisible());

        // Cancel hides the dialog with a Rejected result.
        click(&oDialog, "cancelBtn");
        QVERIFY(!oDialog.isVisible());
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
    }

    // The same test runs once for each of the two code dialogs.
    void lostAccessOpensTheAuthenticationReset_data()
    {
        QTest::addColumn<bool>("twoFactor");
        QTest::newRow("device code") << false;
        QTest::newRow("second factor") << true;
    }

    void lostAccessOpensTheAuthenticationReset()
    {
        QFETCH(bool, twoFactor);
        // The scoped pointer owns whichever dialog the row builds through a QDialog pointer and
        // deletes it when the test returns; the third argument becomes the password the
        // second-factor dialog shows.
        QScopedPointer<QDialog> pDialog(twoFactor ? static_cast<QDialog*>(new VornAccessTwoFactorTOTP(
                                                        *m_pController, QString(), "Secret-1"))
                                                  : new VornAccessPointTOTP(m_pController, false));
        showDialog(*pDialog);
        bool bWarned = false;
        bool bCodeDialogClosed = false;
        QDialog* pCodeDialog = pDialog.data();
        // The callback runs when a VornLostPassword appears: it records what the reset shows and
        // whether the code dialog was already hidden at that moment, then cancels it. It captures
        // locals by reference, all of which live until the end of this test.
        auto pWatch = vorntest::whenShown<VornLostPassword>([&](VornLostPassword* a_pReset) {
            bWarned = child<QWidget>(a_pReset, "resetExpl")->isVisible() &&
                      child<QLabel>(a_pReset, "title")->text() == QStringLiteral("Réinitialisation du mode d'authentification");
            bCodeDialogClosed = !pCodeDialog->isVisible();
            click(a_pReset, "cancel");
        });
        // Converting the watch to bool tells whether the callback ran at all, which is checked
        // right after the click.
        click(pDialog.data(), "totpProblem");
        QVERIFY(bool(*pWatch));
        QVERIFY(bWarned);
        QVERIFY(bCodeDialogClosed);
        // Leaving for the reset ends the code dialog as Rejected, not Accepted.
        QCOMPARE(pDialog->result(), int(QDialog::Rejected));
    }

    // --- Second factor ------------------------------------------------------

    void secondFactorFields()
    {
        // A login holding markup, to show the label does not render it.
        m_pController->account().sLogin = QStringLiteral("<b>user</b>@example.com");
        VornAccessTwoFactorTOTP oDialog(*m_pController, QString(), "Pass-é");
        showDialog(oDialog);
        // The login shows as it is, never as markup.
        auto* pLogin = child<QLabel>(&oDialog, "login");
        QCOMPARE(pLogin->text(), m_pController->account().sLogin);
        // With PlainText the tags appear as characters, whatever the label's default text format
        // would make of them.
        QCOMPARE(pLogin->textFormat(), Qt::PlainText);
        auto* pPassword = child<VornLinePassword>(&oDialog, "password");
        QVERIFY(pPassword->isVisible());
        // getPwd gives the field's raw bytes, compared here with the bytes of the literal passed
        // to the constructor; the field itself echoes in password mode.
        QCOMPARE(QByteArray(pPassword->getPwd()), QByteArray("Pass-é"));
        QCOMPARE(pPassword->echoMode(), QLineEdit::Password);
        // OK does not wait for six characters.
        QVERIFY(enabled(&oDialog, "okBtn"));
        QVERIFY(!child<QWidget>(&oDialog, "errorContainer")->isVisible());

        // Escape in the code field leaves the dialog open; cancel rejects it.
        QTest::keyClick(child<QLineEdit>(&oDialog, "totp"), Qt::Key_Escape);
        QVERIFY(oDialog.isVisible());
        click(&oDialog, "cancelBtn");
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
    }

    // What a user sees of the code dialog without a compositing manager: no
    // margin around the panel (it showed black), corners cut by a mask, the
    // code field tall enough for its text, every text in the program's font.
    void secondFactorLooks()
    {
        // The panel fills the whole dialog (no margin), the mask exists, leaves out the top-left
        // corner and keeps the centre, so the corners are cut.
        VornAccessTwoFactorTOTP oDialog(*m_pController, QString(), "Pass-1");
        showDialog(oDialog);
        auto* pPanel = child<QWidget>(&oDialog, "roundContainer");
        QCOMPARE(pPanel->geometry(), oDialog.rect());
        QVERIFY(!oDialog.mask().isEmpty());
        QVERIFY(!oDialog.mask().contains(QPoint(0, 0)));
        QVERIFY(oDialog.mask().contains(oDialog.rect().center()));
        auto* pCode = child<QLineEdit>(&oDialog, "totp");
        // The code field is at least as tall as its size hint, so its text is not clipped.
        QVERIFY(pCode->height() >= pCode->sizeHint().height());
        // Only labels visible within the dialog and with text are checked, so labels hidden or
        // left empty on purpose do not fail the font check.
        for (QLabel* pLabel : oDialog.findChildren<QLabel*>()) {
            if (pLabel->isVisibleTo(&oDialog) && !pLabel->text().isEmpty())
                QCOMPARE(pLabel->font().family(), QString("Open Sans"));
        }
    }

    void secondFactorWithoutPassword()
    {
        // With an empty password the password field is hidden and only the code field is shown.
        VornAccessTwoFactorTOTP oDialog(*m_pController, QString(), "");
        showDialog(oDialog);
        QVERIFY(!child<QWidget>(&oDialog, "password")->isVisible());
        QVERIFY(child<QWidget>(&oDialog, "totp")->isVisible());
    }

    // --- Shared account -----------------------------------------------------

    void sharedAccountChoice()
    {
        // Four entries, the first and third sharing a login with different modes; the third value
        // is the mode, and this test shows 1 giving the TOTP label while 2 and 0 give the password
        // label.
        m_pController->account().vSharedUsers = {{"alice@example.com", "00ff", 1},
                                         {"bob@example.com", "a1b2", 2},
                                         {"alice@example.com", "c3d4", 2},
                                         {"carol@example.com", "", 0}};
        // Marks a shared login as waiting, as the controller would before showing this dialog, so
        // the test can check what leaving the dialog does to it.
        vorntest::ControllerProbe::sharedLoginPending(*m_pController) = true;
        VornSharedAccountLogin oDialog(m_pController);
        showDialog(oDialog);
        auto* pList = child<QComboBox>(&oDialog, "userList");
        auto* pCode = child<QLineEdit>(&oDialog, "code");
        auto* pLabel = child<QLabel>(&oDialog, "codeLabel");
        // All four entries are listed, the repeated login included, and none is chosen: the code
        // field, its label and the login button wait for a choice.
        QCOMPARE(pList->count(), 4);
        QCOMPARE(pList->currentIndex(), -1);
        QVERIFY(!pCode->isVisible() && !pLabel->isVisible());
        QVERIFY(!enabled(&oDialog, "login"));

        // The first person of a login decides: alice proves with a TOTP code.
        chooseEntry(pList, 0);
        QCOMPARE(pLabel->text(), QString("Code TOTP :"));
        QVERIFY(pCode->isVisible());
        // In TOTP mode the field stops at six characters: "abcde" keeps login disabled, and of
        // "fg" only "f" is taken, giving "abcdef" and enabling it.
        QTest::keyClicks(pCode, "abcde");
        QVERIFY(!enabled(&oDialog, "login"));
        QTest::keyClicks(pCode, "fg");
        QCOMPARE(pCode->text(), QString("abcdef"));
        QVERIFY(enabled(&oDialog, "login"));

        // Another person empties the field.
        chooseEntry(pList, 1);
        // Changing the entry empties the field; in password mode one character is enough to enable
        // login, and the text is masked.
        QCOMPARE(pLabel->text(), QString("Mot de passe :"));
        QVERIFY(pCode->text().isEmpty());
        QVERIFY(!enabled(&oDialog, "login"));
        QTest::keyClicks(pCode, "x");
        QVERIFY(enabled(&oDialog, "login"));
        QCOMPARE(pCode->echoMode(), QLineEdit::Password);

        // A mode the service did not name is a password.
        chooseEntry(pList, 3);
        QCOMPARE(pLabel->text(), QString("Mot de passe :"));

        // Escape does not close the dialog and leaves the shared login waiting.
        QTest::keyClick(pCode, Qt::Key_Escape);
        QVERIFY(oDialog.isVisible());
        QVERIFY(vorntest::ControllerProbe::sharedLoginPending(*m_pController));

        // Cancel rejects the dialog, clears the waiting flag and leaves the login not accepted.
        click(&oDialog, "cancel");
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
        QVERIFY(!vorntest::ControllerProbe::sharedLoginPending(*m_pController));
        QVERIFY(!vorntest::ControllerProbe::sharedLoginAccepted(*m_pController));
    }

    // close() as the window manager sends it: the dialog goes, and the waiting flag is cleared
    // without an acceptance.
    void sharedAccountClosedByTheWindowManager()
    {
        m_pController->account().vSharedUsers = {{"alice@example.com", "00", 1}};
        vorntest::ControllerProbe::sharedLoginPending(*m_pController) = true;
        VornSharedAccountLogin oDialog(m_pController);
        showDialog(oDialog);
        oDialog.close();
        QVERIFY(!oDialog.isVisible());
        QVERIFY(!vorntest::ControllerProbe::sharedLoginPending(*m_pController));
        QVERIFY(!vorntest::ControllerProbe::sharedLoginAccepted(*m_pController));
    }

    // --- Password reset -----------------------------------------------------

    void resetButtonRule_data()
    {
        // Capitals are accepted; a trailing blank, a missing domain and an empty field keep the
        // button disabled.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("address") << "user@example.com" << true;
        QTest::newRow("capitals") << "USER@EXAMPLE.FR" << true;
        QTest::newRow("trailing blank") << "user@example.com " << false;
        QTest::newRow("no domain") << "user@" << false;
        QTest::newRow("empty") << "" << false;
    }

    void resetButtonRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        // Opened directly, the reset shows no explanation, unlike the one the code dialogs open.
        VornLostPassword oDialog(*m_pController, false);
        showDialog(oDialog);
        // The scope operator reaches the helper, because the local bool named enabled from QFETCH
        // hides it here.
        QVERIFY(!::enabled(&oDialog, "okBtn"));
        QVERIFY(!child<QWidget>(&oDialog, "resetExpl")->isVisible());
        QTest::keyClicks(child<QLineEdit>(&oDialog, "mailEdit"), typed);
        QCOMPARE(::enabled(&oDialog, "okBtn"), enabled);
        // Escape closes this one.
        QTest::keyClick(child<QLineEdit>(&oDialog, "mailEdit"), Qt::Key_Escape);
        // Unlike the code dialogs, this one closes on Escape.
        QVERIFY(!oDialog.isVisible());
    }

    // --- Content password ---------------------------------------------------

    void contentPasswordRules()
    {
        // The password is masked and needs eight characters: seven leave the button disabled, the
        // eighth enables it.
        VornPasswordMsgBox oDialog(m_pController);
        showDialog(oDialog);
        auto* pPassword = child<QLineEdit>(&oDialog, "password");
        QCOMPARE(pPassword->echoMode(), QLineEdit::Password);
        QVERIFY(!enabled(&oDialog, "yesBtn"));
        QTest::keyClicks(pPassword, "1234567");
        QVERIFY(!enabled(&oDialog, "yesBtn"));
        QTest::keyClicks(pPassword, "8");
        QVERIFY(enabled(&oDialog, "yesBtn"));
        // Escape neither closes the dialog nor marks the content password as accepted.
        QTest::keyClick(pPassword, Qt::Key_Escape);
        QVERIFY(oDialog.isVisible());
        QVERIFY(!m_pController->contentPasswordOk());
    }

    // Quitting takes the print job away: Escape and the window manager's close
    // leave the dialog up; only "Quitter" quits.
    void contentPasswordQuitsOnlyByItsButton()
    {
        VornPasswordMsgBox oDialog(m_pController);
        showDialog(oDialog);
        QTest::keyClick(child<QLineEdit>(&oDialog, "password"), Qt::Key_Escape);
        QTest::keyClick(&oDialog, Qt::Key_Escape);
        // close() returns false because the dialog refuses the close; nothing is forced closed or
        // cancelled.
        QVERIFY(!oDialog.close());
        QVERIFY(oDialog.isVisible());
        QCOMPARE(m_pController->m_nForcedCloses, 0);
        QVERIFY(!m_pController->cancelled());
        QVERIFY(!m_pController->contentPasswordOk());

        // runUntilQuit runs the click and must see the event loop quit; after it the controller
        // counts one forced close, is cancelled and has the content password flag set.
        QVERIFY(vorntest::runUntilQuit([&oDialog]() { click(&oDialog, "noBtn"); }));
        QVERIFY(m_pController->contentPasswordOk());
        QCOMPARE(m_pController->m_nForcedCloses, 1);
        QVERIFY(m_pController->cancelled());
        QVERIFY(!oDialog.isVisible());
    }

    void contentPasswordRefusesAnUnboundedCost_data()
    {
        // Costs this dialog refuses: a value that is not a power of two, 2^21, 1 and a negative
        // one.
        QTest::addColumn<int>("cost");
        QTest::newRow("not a power of two") << 1000;
        QTest::newRow("above 2^20") << (1 << 21);
        QTest::newRow("one") << 1;
        QTest::newRow("negative") << -1024;
    }

    void contentPasswordRefusesAnUnboundedCost()
    {
        QFETCH(int, cost);
        // The cost and salt are set on the document before the dialog is built and used when
        // Valider is clicked.
        m_pController->document().nContentScryptCost = cost;
        m_pController->document().sContentHashSalt = QStringLiteral("00112233445566778899aabbccddeeff");
        VornPasswordMsgBox oDialog(m_pController);
        showDialog(oDialog);
        QTest::keyClicks(child<QLineEdit>(&oDialog, "password"), "Content-1");
        QString sShown;
        // The error box that follows the click is read and dismissed by this callback.
        auto pWatch = vorntest::whenShown<KSMessageBox>([&sShown](KSMessageBox* a_pBox) {
            sShown = child<QLabel>(a_pBox, "message")->text();
            click(a_pBox, "okBtn");
        });
        click(&oDialog, "yesBtn");
        // QTRY_VERIFY processes events while retrying, since the box may appear only after click
        // returns.
        QTRY_VERIFY(bool(*pWatch));
        QVERIFY(sShown.startsWith(QStringLiteral("L'erreur suivante a été rencontrée:\n\n")));
        QVERIFY(sShown.contains(QStringLiteral("paramètre de vérification du mot de passe invalide")));
        // Back to idle: nothing stored, the field emptied, Valider usable.
        QTRY_VERIFY(enabled(&oDialog, "noBtn"));
        QVERIFY(enabled(&oDialog, "yesBtn"));
        QVERIFY(child<QLineEdit>(&oDialog, "password")->text().isEmpty());
        QVERIFY(!m_pController->contentPasswordOk());
        QVERIFY(m_pController->document().sContentPassword.isEmpty());
        QVERIFY(oDialog.isVisible());
    }

    // --- Password proofs ----------------------------------------------------

    void acceptedCosts_data()
    {
        // Accepted costs are powers of two from 2 to 2^20: 1, 0, 3, 2^20 + 1, a negative value and
        // values above 2^20 (including 2^40, beyond int) are refused.
        QTest::addColumn<qint64>("cost");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2") << qint64(2) << true;
        QTest::newRow("1024") << qint64(1024) << true;
        QTest::newRow("2^20") << (qint64(1) << 20) << true;
        QTest::newRow("2^20 + 1") << (qint64(1) << 20) + 1 << false;
        QTest::newRow("2^21") << (qint64(1) << 21) << false;
        QTest::newRow("2^40") << (qint64(1) << 40) << false;
        QTest::newRow("1") << qint64(1) << false;
        QTest::newRow("0") << qint64(0) << false;
        QTest::newRow("3") << qint64(3) << false;
        QTest::newRow("negative") << qint64(-2) << false;
    }

    void acceptedCosts()
    {
        QFETCH(qint64, cost);
        QFETCH(bool, accepted);
        QCOMPARE(VornScryptProof::isAcceptedCost(cost), accepted);
    }

    void proofMatchesAnIndependentScrypt_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<int>("cost");
        QTest::addColumn<bool>("upper");
        // The upper flag asks for uppercase hex; the last row checks that an empty password and an
        // empty salt still give a proof.
        QTest::newRow("content password") << "Content-pässword" << "00112233445566778899AABBCCDDEEFF" << 1024 << true;
        QTest::newRow("shared person") << "bob's secret" << "a1b2c3d4" << 16384 << false;
        QTest::newRow("empty password, empty salt") << "" << "" << 2 << true;
    }

    void proofMatchesAnIndependentScrypt()
    {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(int, cost);
        QFETCH(bool, upper);

        QString sProof;
        // derive reports success and writes the hex proof into its last argument; the salt is
        // passed as hex text, which the reference decodes with bytes.fromhex.
        QVERIFY(VornScryptProof::derive(password.toUtf8(), salt, cost, upper, sProof));

        // Python's own scrypt (OpenSSL) as the reference.
        QProcess oPython;
        // VORN_PYTHON names the interpreter at build time. The reference uses r=8, p=1 and a
        // 32-byte key; maxmem=1<<26 allows 64 MiB, above the 16 MiB (128·8·16384 bytes) that the
        // 16384 row needs.
        oPython.start(QStringLiteral(VORN_PYTHON),
                      {"-c",
                       "import hashlib,sys;"
                       "print(hashlib.scrypt(sys.argv[1].encode(),salt=bytes.fromhex(sys.argv[2]),"
                       "n=int(sys.argv[3]),r=8,p=1,dklen=32,maxmem=1<<26).hex())",
                       password, salt, QString::number(cost)});
        // Up to a minute for the child process, which must exit with 0.
        QVERIFY(oPython.waitForFinished(60000));
        QCOMPARE(oPython.exitCode(), 0);
        // The reference prints lowercase hex followed by a newline: trimmed, and uppercased when
        // the row asks for it.
        QString sExpected = QString::fromLatin1(oPython.readAllStandardOutput()).trimmed();
        if (upper)
            sExpected = sExpected.toUpper();
        QCOMPARE(sProof, sExpected);
    }

    // --- Waiting screens ----------------------------------------------------

    void accountWaitingTexts_data()
    {
        // Each row gives the constructor's flag and the heading and message it must show.
        QTest::addColumn<bool>("identity");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("message");
        QTest::newRow("identity") << true << "Vous n'avez pas encore validé votre identité VornPass"
                                  << "Un e-mail vous a été transmis pour valider votre identité VornPass";
        QTest::newRow("account") << false << "Vous n'avez pas encore finalisé la création de votre compte VornFiles"
                                 << "Un e-mail vous a été transmis pour valider votre compte";
    }

    void accountWaitingTexts()
    {
        QFETCH(bool, identity);
        QFETCH(QString, heading);
        QFETCH(QString, message);
        // A screen, not a dialog: it is shown with show() rather than open().
        VornPrinterAccountVal oScreen(identity);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QCOMPARE(child<QLabel>(&oScreen, "label1")->text(), heading);
        QCOMPARE(child<QLabel>(&oScreen, "label2")->text(), message);
        // The logo has a pixmap and the rotating loader is visible.
        QVERIFY(!child<QLabel>(&oScreen, "logo")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(oScreen.findChild<VornRotatingLabel*>("loader")->isVisible());
    }

    void deviceWaitingShowsTheLogin()
    {
        // A login with tags and an ampersand, to show how the label escapes it.
        VornPrinterAccessPoint oScreen(QStringLiteral("<i>x</i>&co@example.com"));
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        auto* pLabel = child<QLabel>(&oScreen, "accountLabel");
        // Bold, and the login exactly as typed: its markup is text.
        QCOMPARE(pLabel->text(), QString("<b>&lt;i&gt;x&lt;/i&gt;&amp;co@example.com</b>"));
        QTextDocument oDocument;
        oDocument.setHtml(pLabel->text());
        QCOMPARE(oDocument.toPlainText(), QString("<i>x</i>&co@example.com"));
        QVERIFY(oScreen.findChild<VornRotatingLabel*>("loader")->isVisible());
    }
};

// QTEST_MAIN creates the application and runs the test object; the moc include is needed because
// the Q_OBJECT class lives in this file.
QTEST_MAIN(TestSignInDialogs)
#include "tst_signindialogs.moc"
