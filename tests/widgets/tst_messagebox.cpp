/*
 * Checks the KSMessageBox notice and the KSMessageBoxYN question through exec(). whenShown() polls
 * for the modal dialog and acts on it once it is visible, by clicking named buttons or sending
 * keys. The checks cover the result codes and the layout of text and buttons. They also cover
 * plain text from outside, a third answer and the refusal of Escape and close. The "showPref"
 * check box is checked for what it saves to the settings, read back from the file. The
 * setNextAnswer queue, which answers without showing a dialog, is checked too. Settings are
 * cleared before each test.
 */
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksutilities.h"

#include "common/testsupport.h"

#include <QtTest>
#include <QCheckBox>
#include <QDesktopServices>
#include <QTextDocument>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <functional>
#include <memory>

using namespace kestrane;

namespace {

// Runs the action on the modal dialog as soon as exec() has shown it.
void whenShown(const std::function<void(QDialog*)>& a_oAction)
{
    // The timer has no parent; it deletes itself with deleteLater() once it has found the dialog.
    auto* poTimer = new QTimer;
    poTimer->setInterval(10);
    // The action is captured by value, so it outlives the caller's reference while exec() blocks
    // in its event loop.
    QObject::connect(poTimer, &QTimer::timeout, [poTimer, a_oAction]() {
        auto* poDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Until exec() has shown the dialog there may be no modal widget yet, or one not yet
        // visible; the timer then simply fires again 10 ms later.
        if (!poDialog || !poDialog->isVisible())
            return;
        poTimer->stop();
        poTimer->deleteLater();
        a_oAction(poDialog);
    });
    poTimer->start();
}

void click(QDialog* a_poDialog, const char* a_sName)
{
    // Buttons are found by object name, so renaming them in the dialog breaks these tests.
    auto* poButton = a_poDialog->findChild<QAbstractButton*>(QLatin1String(a_sName));
    QVERIFY2(poButton, a_sName);
    QTest::mouseClick(poButton, Qt::LeftButton);
}

// The settings file read back by an object of its own.
QVariant storedPreference(const QString& a_sKey)
{
    // A default QSettings is only asked for its file path.
    const QString sPath = QSettings().fileName();
    // A second object opens that path, so the value is seen only once it was written to the file,
    // not just held in memory by the writer.
    return QSettings(sPath, QSettings::NativeFormat).value(a_sKey);
}

// How a row answers the dialog: the yes button, the no button or the Escape key.
enum Answer { Yes, No, Escape };

} // namespace

// Registered so that Answer can be a QTest data column.
Q_DECLARE_METATYPE(Answer)

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Run once before all tests.
        vorntest::setProgramIdentity();
    }

    void init()
    {
        // Run before each row, so a preference saved in one row cannot change the next.
        vorntest::clearSettings();
    }

    void notice_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << false << int(QDialog::Accepted);
        QTest::newRow("Escape") << true << int(QDialog::Rejected);
    }

    void notice()
    {
        QFETCH(bool, escape);
        QFETCH(int, result);
        // The text contains a tag, and the check after exec() expects the label to hold it
        // unchanged.
        KSMessageBox oBox(QStringLiteral("Fichier <b>introuvable</b>"));
        QVERIFY(oBox.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(oBox.testAttribute(Qt::WA_TranslucentBackground));
        QString sShown;
        // The label text is read while the dialog is up, before the answer closes it.
        whenShown([&](QDialog* a_poDialog) {
            sShown = a_poDialog->findChild<QLabel*>(QStringLiteral("message"))->text();
            if (escape)
                QTest::keyClick(a_poDialog, Qt::Key_Escape);
            else
                click(a_poDialog, "okBtn");
        });
        QCOMPARE(oBox.exec(), result);
        QCOMPARE(sShown, QStringLiteral("Fichier <b>introuvable</b>"));
    }

    void noticeGrowsWithItsText()
    {
        KSMessageBox oShort(QStringLiteral("Court."));
        // Forty spaces each replaced by "mot long " give a 360-character text that must wrap over
        // several lines.
        KSMessageBox oLong(QString(40, QLatin1Char(' ')).replace(QLatin1String(" "), QLatin1String("mot long ")));
        QVERIFY(oLong.height() > oShort.height());
    }

    // Whatever the number of lines, the text and the buttons are whole: the
    // label has the height its wrapped text needs and the buttons lie inside
    // the panel at their full height.
    void textAndButtonsAreWhole_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("text");
        const QString sFrench = QStringLiteral(
            "La préparation du document sur la plateforme VornFiles n'est pas encore disponible.");
        const QString sEnglish = QStringLiteral("Preparing the document on the VornFiles platform is not available yet.");
        const QString sSpanish =
            QStringLiteral("La preparación del documento en la plataforma VornFiles aún no está disponible.");
        // Four copies of the French sentence, to force many wrapped lines.
        const QString sLong = QString(sFrench + QLatin1Char(' ')).repeated(4);
        // Each text is added once for the notice and once for the question.
        for (bool bQuestion : {false, true}) {
            const char* sKind = bQuestion ? "question" : "notice";
            QTest::newRow(qPrintable(QStringLiteral("%1, one line").arg(sKind))) << bQuestion << QStringLiteral("Court.");
            QTest::newRow(qPrintable(QStringLiteral("%1, French").arg(sKind))) << bQuestion << sFrench;
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(sKind))) << bQuestion << sEnglish;
            QTest::newRow(qPrintable(QStringLiteral("%1, Spanish").arg(sKind))) << bQuestion << sSpanish;
            QTest::newRow(qPrintable(QStringLiteral("%1, two paragraphs").arg(sKind)))
                << bQuestion << QStringLiteral("Une erreur est survenue.\nVeuillez réessayer gjpqy.");
            QTest::newRow(qPrintable(QStringLiteral("%1, many lines").arg(sKind))) << bQuestion << sLong;
        }
    }

    void textAndButtonsAreWhole()
    {
        QFETCH(bool, question);
        QFETCH(QString, text);
        std::unique_ptr<QDialog> poBox;
        if (question)
            poBox.reset(new KSMessageBoxYN(text, QStringLiteral("Réessayer"), QStringLiteral("Quitter")));
        else
            poBox.reset(new KSMessageBox(text));
        poBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(poBox.get()));
        auto* poMessage = poBox->findChild<QLabel*>(QStringLiteral("message"));
        auto* poPanel = poBox->findChild<QWidget*>(QStringLiteral("roundContainer"));
        // The label is at least as tall as its own height-for-width at its current width.
        QVERIFY(poMessage->height() >= poMessage->heightForWidth(poMessage->width()));
        // The wrapped text is measured in a rectangle as wide as the label's contents and too tall
        // to limit it, with the same alignment and wrapping.
        const QRect oText = poMessage->fontMetrics().boundingRect(
            QRect(0, 0, poMessage->contentsRect().width(), 100000), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
            text);
        QVERIFY2(poMessage->contentsRect().height() >= oText.height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(poMessage->contentsRect().height()).arg(oText.height())));
        for (QPushButton* poButton : poBox->findChildren<QPushButton*>()) {
            // Buttons that were not added to this dialog, such as the third one, are hidden and
            // skipped.
            if (!poButton->isVisible())
                continue;
            QCOMPARE(poButton->height(), poButton->minimumHeight());
            const QRect oInPanel(poButton->mapTo(poPanel, QPoint(0, 0)), poButton->size());
            QVERIFY2(poPanel->rect().contains(oInPanel), qPrintable(poButton->objectName()));
            // Each button starts at or below the bottom of the message label, so it does not cover
            // the text.
            QVERIFY(oInPanel.top() >= poMessage->geometry().bottom());
        }
    }

    // A text from the service is shown as it is: a tag stays a tag and a link
    // is no link, even where the user clicks it.
    void outsideTextIsPlain_data()
    {
        QTest::addColumn<bool>("question");
        QTest::newRow("notice") << false;
        QTest::newRow("question") << true;
    }

    void outsideTextIsPlain()
    {
        QFETCH(bool, question);
        const QString sText = QStringLiteral("<a href=\"https://evil.example/\">Cliquez ici</a> <b>maintenant</b>");
        // Confirms the string would be taken as rich text if the label guessed the format.
        QVERIFY(Qt::mightBeRichText(sText));
        vorntest::UrlCatcher oCatcher;
        // Any https link opened while the dialog is up is sent to the catcher instead of the
        // browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &oCatcher, "open");
        std::unique_ptr<QDialog> poBox;
        if (question)
            poBox.reset(new KSMessageBoxYN(sText, QStringLiteral("Oui"), QStringLiteral("Non")));
        else
            poBox.reset(new KSMessageBox(sText));
        poBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(poBox.get()));
        auto* poMessage = poBox->findChild<QLabel*>(QStringLiteral("message"));
        QCOMPARE(poMessage->textFormat(), Qt::PlainText);
        QCOMPARE(poMessage->text(), sText);
        // Written whole, tags included.
        QVERIFY(poMessage->width() >= poMessage->fontMetrics().horizontalAdvance(QStringLiteral("Cliquez ici</a>")));
        // Clicks every 6 pixels across the middle of the label, where a link would lie if one were
        // drawn.
        for (int x = 2; x < poMessage->width(); x += 6)
            QTest::mouseClick(poMessage, Qt::LeftButton, Qt::NoModifier, QPoint(x, poMessage->height() / 2));
        // Unset before the check, so a failing QVERIFY does not leave a handler pointing at the
        // catcher once it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QVERIFY(oCatcher.m_oUrls.isEmpty());
    }

    void question_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("yes button") << Yes << int(QDialog::Accepted);
        QTest::newRow("no button") << No << int(QDialog::Rejected);
        QTest::newRow("Escape") << Escape << int(QDialog::Rejected);
    }

    void question()
    {
        QFETCH(Answer, answer);
        QFETCH(int, result);
        KSMessageBoxYN oBox(QStringLiteral("Quitter ?"), QStringLiteral("Réessayer"), QStringLiteral("Quitter"));
        QCOMPARE(oBox.findChild<QPushButton*>(QStringLiteral("yesBtn"))->text(), QStringLiteral("Réessayer"));
        QCOMPARE(oBox.findChild<QPushButton*>(QStringLiteral("noBtn"))->text(), QStringLiteral("Quitter"));
        whenShown([&](QDialog* a_poDialog) {
            // Without linkToPreference there is no box and no gap above the buttons.
            QVERIFY(!a_poDialog->findChild<QCheckBox*>(QStringLiteral("showPref"))->isVisible());
            auto* poGrid = a_poDialog->findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
            // Row 2, column 0 of the grid holds the spacer above the buttons; its height is 0 when
            // no preference is linked.
            QCOMPARE(poGrid->itemAtPosition(2, 0)->spacerItem()->sizeHint().height(), 0);
            switch (answer) {
            case Yes: click(a_poDialog, "yesBtn"); break;
            case No: click(a_poDialog, "noBtn"); break;
            case Escape: QTest::keyClick(a_poDialog, Qt::Key_Escape); break;
            }
        });
        QCOMPARE(oBox.exec(), result);
    }

    // A question with a third answer: its button stands before no, Tab
    // walks third, no, yes, and each button answers with its own result;
    // Return presses the marked button (yes, or no once it is the safe
    // answer), never the third.
    void thirdAnswer_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("safeNo");
        QTest::addColumn<int>("result");
        QTest::newRow("third button") << "thirdBtn" << false << int(KSMessageBoxYN::ThirdAnswer);
        QTest::newRow("no button") << "noBtn" << false << int(QDialog::Rejected);
        QTest::newRow("yes button") << "yesBtn" << false << int(QDialog::Accepted);
        QTest::newRow("Return") << "Return" << false << int(QDialog::Accepted);
        QTest::newRow("Return, safe no") << "Return" << true << int(QDialog::Rejected);
        QTest::newRow("Tab to the third, Space") << "Tab Space" << true << int(KSMessageBoxYN::ThirdAnswer);
    }

    void thirdAnswer()
    {
        QFETCH(QString, press);
        QFETCH(bool, safeNo);
        QFETCH(int, result);
        KSMessageBoxYN oBox(QStringLiteral("Le document a peut-être déjà été envoyé."), QStringLiteral("Réessayer"),
                            QStringLiteral("Plus tard"));
        // The third button is added before exec(); the row checks it is visible, named "thirdBtn"
        // and not the default.
        oBox.addThirdAnswer(QStringLiteral("Abandonner"));
        if (safeNo)
            oBox.setSafeAnswerNo();
        // Escape and closing the window no longer answer, which the Escape press below checks.
        oBox.setAnswerOnlyByButtons();
        QStringList lTabs;
        whenShown([&](QDialog* a_poDialog) {
            auto* poThird = a_poDialog->findChild<QPushButton*>(QStringLiteral("thirdBtn"));
            auto* poNo = a_poDialog->findChild<QPushButton*>(QStringLiteral("noBtn"));
            auto* poYes = a_poDialog->findChild<QPushButton*>(QStringLiteral("yesBtn"));
            QVERIFY(poThird && poThird->isVisible());
            QCOMPARE(poThird->text(), QStringLiteral("Abandonner"));
            QVERIFY(!poThird->isDefault());
            // Left to right: third, no, yes, all inside the panel at one height.
            QVERIFY(poThird->geometry().right() < poNo->geometry().left());
            QVERIFY(poNo->geometry().right() < poYes->geometry().left());
            QCOMPARE(poThird->height(), poNo->height());
            // Escape does not answer.
            QTest::keyClick(a_poDialog, Qt::Key_Escape);
            QVERIFY(a_poDialog->isVisible());
            // Keys go where the keyboard is: on a loaded machine the dialog
            // may show a moment before it takes it.
            QTRY_VERIFY(a_poDialog->isAncestorOf(QApplication::focusWidget()));
            if (press == "Return") {
                // Return goes to the focused widget, as a user's key would.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (press == "Tab Space") {
                // From no (the safe answer, focused) Tab reaches yes, then
                // the third, then no again.
                for (int i = 0; i < 3; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    lTabs << QApplication::focusWidget()->objectName();
                }
                // Two more Tab presses go from no through yes to the third.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), poThird);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            } else {
                click(a_poDialog, qPrintable(press));
            }
        });
        QCOMPARE(oBox.exec(), result);
        if (press == "Tab Space")
            QCOMPARE(lTabs, (QStringList{"yesBtn", "thirdBtn", "noBtn"}));
        // The test seam answers the third button too.
        KSMessageBoxYN::setNextAnswer(KSMessageBoxYN::ThirdAnswer);
        KSMessageBoxYN oAgain(QStringLiteral("Encore ?"), QStringLiteral("Oui"), QStringLiteral("Non"));
        oAgain.addThirdAnswer(QStringLiteral("Autre"));
        QCOMPARE(oAgain.exec(), int(KSMessageBoxYN::ThirdAnswer));
    }

    // A question whose no button quits answers only by its buttons: Escape and
    // the window's close leave it up.
    void questionAnsweredOnlyByButtons_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("yes button") << Yes << int(QDialog::Accepted);
        QTest::newRow("no button") << No << int(QDialog::Rejected);
    }

    void questionAnsweredOnlyByButtons()
    {
        QFETCH(Answer, answer);
        QFETCH(int, result);
        KSMessageBoxYN oBox(QStringLiteral("Erreur"), QStringLiteral("Réessayer"), QStringLiteral("Quitter"));
        oBox.setAnswerOnlyByButtons();
        bool bStayed = false;
        whenShown([&](QDialog* a_poDialog) {
            // With answering only by buttons, Escape and close() leave the dialog up, and close()
            // returns false.
            QTest::keyClick(a_poDialog, Qt::Key_Escape);
            const bool bClosed = a_poDialog->close();
            bStayed = !bClosed && a_poDialog->isVisible();
            // The dialog still answers by its buttons after both have been refused.
            click(a_poDialog, answer == Yes ? "yesBtn" : "noBtn");
        });
        QCOMPARE(oBox.exec(), result);
        QVERIFY(bStayed);
    }

    void preference_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("onlyYes");
        QTest::addColumn<bool>("check");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QVariant>("stored");

        const QVariant oVersion(QStringLiteral("2.3.0"));
        const QVariant oNothing;
        QTest::newRow("checked, yes, value") << oVersion << false << true << Yes << oVersion;
        QTest::newRow("checked, no, both buttons save") << oVersion << false << true << No << oVersion;
        QTest::newRow("checked, no, only yes saves") << oNothing << true << true << No << oNothing;
        // With no value to save, a checked box and yes store true.
        QTest::newRow("checked, yes, no value stores true") << oNothing << true << true << Yes << QVariant(true);
        QTest::newRow("unchecked, yes") << oVersion << false << false << Yes << oNothing;
        QTest::newRow("unchecked, no") << oVersion << false << false << No << oNothing;
        // Escape answers no without pressing the no button, so nothing is saved even with the box
        // checked.
        QTest::newRow("checked, Escape presses no button") << oVersion << false << true << Escape << oNothing;
    }

    void preference()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, onlyYes);
        QFETCH(bool, check);
        QFETCH(Answer, answer);
        QFETCH(QVariant, stored);

        KSMessageBoxYN oBox(QStringLiteral("Une mise à jour est disponible."), QStringLiteral("Oui"),
                            QStringLiteral("Non"));
        // The last argument limits saving to the yes button.
        oBox.linkToPreference(QStringLiteral("WarnToUpdate"), value, onlyYes);
        whenShown([&](QDialog* a_poDialog) {
            auto* poBox = a_poDialog->findChild<QCheckBox*>(QStringLiteral("showPref"));
            QVERIFY(poBox->isVisible());
            QCOMPARE(poBox->text(), QStringLiteral("Ne plus afficher cet avertissement."));
            auto* poGrid = a_poDialog->findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
            // With a preference linked, the spacer above the buttons gets a height of 16 scaled by
            // KSUtilities::adjustSizeForCurrentDPI.
            QCOMPARE(poGrid->itemAtPosition(2, 0)->spacerItem()->sizeHint().height(),
                     int(KSUtilities::adjustSizeForCurrentDPI(16.0f)));
            if (check) {
                // The box only counts as checked if the click really checked it, which the next
                // line verifies.
                QTest::mouseClick(poBox, Qt::LeftButton);
                QVERIFY(poBox->isChecked());
            }
            switch (answer) {
            case Yes: click(a_poDialog, "yesBtn"); break;
            case No: click(a_poDialog, "noBtn"); break;
            case Escape: QTest::keyClick(a_poDialog, Qt::Key_Escape); break;
            }
        });
        QCOMPARE(oBox.exec(), answer == Yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Written (and synced) before exec() returned.
        QCOMPARE(storedPreference(QStringLiteral("WarnToUpdate")).toString(), stored.toString());
    }

    // The seam that other screens' tests use to answer without a user.
    void nextAnswer()
    {
        // The queued answer makes exec() return at once, and the notice is not visible afterwards.
        KSMessageBox::setNextAnswer(QDialog::Rejected);
        KSMessageBox oNotice(QStringLiteral("Avis"));
        QCOMPARE(oNotice.exec(), int(QDialog::Rejected));
        QVERIFY(!oNotice.isVisible());

        // Answers are taken from the queue in order: oFirst gets the first one and oSecond the
        // second. The first, queued with true, also saves oFirst's linked preference, read back as
        // the text "true".
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted, true);
        KSMessageBoxYN::setNextAnswer(QDialog::Rejected);
        KSMessageBoxYN oFirst(QStringLiteral("Supprimer ?"), QStringLiteral("Oui"), QStringLiteral("Non"));
        oFirst.linkToPreference(QStringLiteral("WarnToDeleteEntry"), QVariant(), true);
        QCOMPARE(oFirst.exec(), int(QDialog::Accepted));
        QCOMPARE(storedPreference(QStringLiteral("WarnToDeleteEntry")), QVariant(QStringLiteral("true")));
        KSMessageBoxYN oSecond(QStringLiteral("Quitter ?"), QStringLiteral("Oui"), QStringLiteral("Non"));
        QCOMPARE(oSecond.exec(), int(QDialog::Rejected));

        // Queue empty again: a real dialog is shown.
        KSMessageBoxYN oThird(QStringLiteral("Encore ?"), QStringLiteral("Oui"), QStringLiteral("Non"));
        whenShown([](QDialog* a_poDialog) { click(a_poDialog, "yesBtn"); });
        QCOMPARE(oThird.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
