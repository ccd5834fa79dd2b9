/*
 * Tests the period editor of a print job. Each case builds a Screen, whose EditorFixture provides
 * a controller and a previous screen. A stored period can be placed on the controller's document
 * before open(), and the editor starts from it. Clicks and keys then drive the screen. After the
 * validate or back button, the test checks oPeriodStart and oPeriodEnd on the document and that
 * the fixture shows the previous screen again. Some cases also check the date text under a chosen
 * translation, the calendar header's contrast, the help bubble, and the focus and accessibility
 * events the fields raise.
 */
#include "options/vornprinterperiod.h"

#include "editorfixture.h"
#include "widgets/ksmessageboxyn.h"
#include "common/accessibleevents.h"
#include "common/colours.h"
#include "common/controllerprobe.h"
#include "common/testsupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QToolButton>
#include <QEnterEvent>
#include <QFileInfo>
#include <QTranslator>

using namespace kestrane;
using vorntest::child;
using vorntest::click;

class TestPeriodScreen : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // The fixture owns the controller. open() must run before any other member of Screen is
        // used.
        vorntest::EditorFixture fixture;
        // QPointer lets a test see the editor deleted after it closes.
        QPointer<VornPrinterPeriod> screen;
        QDateTimeEdit* start = nullptr;
        QDateTimeEdit* end = nullptr;
        QWidget* row = nullptr;
        QPushButton* add = nullptr;

        // The widget pointers are looked up again on each open(), since reopening builds a new
        // editor.
        void open()
        {
            fixture.controller->openPeriod();
            screen = vorntest::ControllerProbe::periodScreen(*fixture.controller);
            start = child<QDateTimeEdit>(screen, "startTime");
            end = child<QDateTimeEdit>(screen, "endTime");
            row = child<QWidget>(screen, "calendarContainer");
            add = child<QPushButton>(screen, "addBtn");
        }
        void press(const char* a_sButton) { click(child<QPushButton>(screen, a_sButton)); }
        // Steps the day of an editor with the keyboard.
        static void stepDays(QDateTimeEdit* a_pEdit, int a_nDays)
        {
            // Keyboard focus and the day section are both needed so that Up and Down change the
            // day rather than another field. A negative count steps back with Down.
            a_pEdit->setFocus();
            a_pEdit->setCurrentSection(QDateTimeEdit::DaySection);
            for (int i = 0; i < qAbs(a_nDays); ++i)
                QTest::keyClick(a_pEdit, a_nDays > 0 ? Qt::Key_Up : Qt::Key_Down);
        }
    };

private slots:
    void initTestCase() { vorntest::setProgramIdentity(); }

    // With no stored period, the row of editors stays hidden and the add button is enabled.
    void withoutPeriodSavingStoresNone()
    {
        Screen s;
        s.open();
        QCOMPARE(s.fixture.current(), s.screen.data());
        QVERIFY(s.row->isHidden());
        QVERIFY(s.add->isEnabled());
        // Saving with no period leaves both document fields null and returns to the previous
        // screen.
        s.press("validateButton");
        QVERIFY(s.fixture.controller->document().oPeriodStart.isNull());
        QVERIFY(s.fixture.controller->document().oPeriodEnd.isNull());
        QCOMPARE(s.fixture.current(), s.fixture.previous);
        // The editor is deleted only when the event loop runs, hence QTRY_VERIFY.
        QTRY_VERIFY(s.screen.isNull());
    }

    // Each editor's calendar opens, from its arrow, with the month and the
    // year readable on its header: the window's white ground does not reach it.
    void calendarHeaderIsReadable()
    {
        Screen s;
        s.open();
        click(s.add);
        for (QDateTimeEdit* pEdit : {s.start, s.end}) {
            // A click 6 pixels from the right edge lands on the editor's drop-down arrow and opens
            // its calendar popup.
            QTest::mouseClick(pEdit, Qt::LeftButton, Qt::NoModifier, QPoint(pEdit->width() - 6, pEdit->height() / 2));
            QCalendarWidget* pCalendar = pEdit->calendarWidget();
            QTRY_VERIFY(pCalendar->isVisible());
            // Qt's calendar gives its navigation bar and its month and year buttons these object
            // names, so the header can be found by name.
            auto* pBar = pCalendar->findChild<QWidget*>("qt_calendar_navigationbar");
            QVERIFY(pBar);
            const QImage oBar = pBar->grab().toImage();
            for (const char* sButton : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
                auto* pButton = pCalendar->findChild<QToolButton*>(sButton);
                QVERIFY2(pButton && !pButton->text().isEmpty(), sButton);
                // The contrast is measured on the grabbed header within each button's rectangle
                // and must reach 3.0.
                const double fContrast = vorntest::contrastWithin(oBar, pButton->geometry());
                QVERIFY2(fContrast >= 3.0, qPrintable(QString("%1 %2").arg(sButton).arg(fContrast)));
            }
            // Each popup is closed before the next editor's arrow is clicked.
            pCalendar->window()->hide();
        }
    }

    void addedPeriodRunsOneDayFromNow()
    {
        Screen s;
        s.open();
        const QDateTime oBefore = QDateTime::currentDateTime();
        click(s.add);
        const QDateTime oAfter = QDateTime::currentDateTime();
        QVERIFY(!s.row->isHidden());
        QVERIFY(!s.add->isEnabled());
        const QDateTime oStart = s.start->dateTime();
        // The start must fall between the moments taken before and after the click. Up to 999 ms
        // before oBefore is allowed.
        QVERIFY(oStart >= oBefore.addMSecs(-999) && oStart <= oAfter);
        QCOMPARE(s.end->dateTime(), oStart.addDays(1));
        QCOMPARE(s.start->minimumDateTime(), oStart);
        // The start's minimum is the moment of adding, and the end must be at least one minute
        // after the start.
        QCOMPARE(s.end->minimumDateTime(), oStart.addSecs(60));
        // The start cannot go back before the moment of the click.
        Screen::stepDays(s.start, -2);
        // Two Down presses are refused because the start already sits at its minimum.
        QCOMPARE(s.start->dateTime(), oStart);

        s.press("validateButton");
        QCOMPARE(s.fixture.controller->document().oPeriodStart, oStart);
        QCOMPARE(s.fixture.controller->document().oPeriodEnd, oStart.addDays(1));
    }

    void startMovedPastEndRaisesEnd()
    {
        Screen s;
        s.open();
        click(s.add);
        Screen::stepDays(s.start, 3);
        // The end was one day after the start. Moving the start 3 days later pushes the end to the
        // start plus 60 s, its own minimum.
        QCOMPARE(s.end->dateTime(), s.start->dateTime().addSecs(60));
        s.press("validateButton");
        const VornPrinterController& c = *s.fixture.controller;
        QCOMPARE(c.document().oPeriodEnd, c.document().oPeriodStart.addSecs(60));
    }

    void removedOrCancelled_data()
    {
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<bool>("keepsFormer");
        // Only validating stores the removal. Going back keeps the period the document had before.
        QTest::newRow("removed and saved") << "validateButton" << false;
        QTest::newRow("removed and cancelled") << "backButton" << true;
    }

    void removedOrCancelled()
    {
        QFETCH(QString, closeButton);
        QFETCH(bool, keepsFormer);
        Screen s;
        const QDateTime oStart(QDate(2026, 3, 1), QTime(9, 30));
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(7);
        s.open();
        QVERIFY(!s.row->isHidden());
        QVERIFY(!s.add->isEnabled());
        // Removing the period hides the row and enables the add button again.
        click(child<QPushButton>(s.screen, "deleteBtn"));
        QVERIFY(s.row->isHidden());
        QVERIFY(s.add->isEnabled());
        s.press(closeButton.toLatin1().constData());
        QCOMPARE(s.fixture.current(), s.fixture.previous);
        QCOMPARE(s.fixture.controller->document().oPeriodStart, keepsFormer ? oStart : QDateTime());
        QCOMPARE(s.fixture.controller->document().oPeriodEnd, keepsFormer ? oStart.addDays(7) : QDateTime());
    }

    // Removed from the keyboard, the period's button goes and the focus goes
    // on to ENREGISTRER: a second Return saves the removal rather than
    // throwing it away.
    void secondReturnKeepsTheRemoval()
    {
        Screen s;
        const QDateTime oStart(QDate(2026, 3, 1), QTime(9, 30));
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(7);
        s.open();
        // The window must be active, or setFocus and key clicks would not reach the buttons.
        QApplication::setActiveWindow(s.fixture.controller->window());
        QVERIFY(QTest::qWaitForWindowActive(s.fixture.controller->window()));
        auto* pRemove = child<QPushButton>(s.screen, "deleteBtn");
        pRemove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pRemove, Qt::Key_Return);
        QVERIFY(s.row->isHidden());
        // With the remove button gone, the focus must move to the validate button.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(s.screen, "validateButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s.fixture.current(), s.fixture.previous);
        QVERIFY(s.fixture.controller->document().oPeriodStart.isNull());
        QVERIFY(s.fixture.controller->document().oPeriodEnd.isNull());
    }

    void cancelKeepsFormerAfterChanges()
    {
        Screen s;
        s.open();
        click(s.add);
        // Changing the end has no effect on the document until the editor is validated.
        Screen::stepDays(s.end, 2);
        s.press("backButton");
        QVERIFY(s.fixture.controller->document().oPeriodStart.isNull());
        QCOMPARE(s.fixture.current(), s.fixture.previous);
    }

    void storedPeriodKeepsItsPastStart()
    {
        Screen s;
        const QDateTime oStart = QDateTime::currentDateTime().addDays(-10);
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(20);
        s.open();
        // A stored start in the past is shown as it is and is not raised to the present.
        QCOMPARE(s.start->dateTime(), oStart);
        QCOMPARE(s.end->dateTime(), oStart.addDays(20));
        // The start may go further back; the end's limit follows it.
        Screen::stepDays(s.start, -1);
        QCOMPARE(s.start->dateTime(), oStart.addDays(-1));
        // The end's minimum follows the moved start: one day earlier plus 60 s.
        QCOMPARE(s.end->minimumDateTime(), oStart.addDays(-1).addSecs(60));
        s.press("validateButton");
        QCOMPARE(s.fixture.controller->document().oPeriodStart, oStart.addDays(-1));
        QCOMPARE(s.fixture.controller->document().oPeriodEnd, oStart.addDays(20));
    }

    // Hours as each language writes them: "22h31" only in French.
    void hoursInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        // An empty language installs no other translation, and the French text is shown.
        QTest::newRow("French") << "" << "14/07/2027 - 22h31";
        QTest::newRow("English") << "en" << "14/07/2027 - 22:31";
        QTest::newRow("Spanish") << "es" << "14/07/2027 - 22:31";
    }

    void hoursInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        Screen s;
        const QDateTime oStart(QDate(2027, 7, 14), QTime(22, 31));
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(2);
        s.open();
        // The translation is removed right after open(), so these checks show that the text was
        // formatted when the editor was built.
        QCoreApplication::removeTranslator(&oTranslator);
        QCOMPARE(s.start->text(), shown);
        // The stored end is two days after the start, so only the day changes from 14 to 16.
        QCOMPARE(s.end->text(), QString(shown).replace("14/", "16/"));
    }

    void invertedPeriodRefused_data()
    {
        QTest::addColumn<int>("storedEndDays");
        QTest::addColumn<int>("endSteps");
        // A stored end 2 days after the start, stepped down 5 days, would fall 3 days before it.
        QTest::newRow("end stepped before the start") << 2 << -5;
        // Here the document already holds an end 3 days before its start, and the keys change
        // nothing.
        QTest::newRow("stored end before its start") << -3 << 0;
    }

    void invertedPeriodRefused()
    {
        QFETCH(int, storedEndDays);
        QFETCH(int, endSteps);
        Screen s;
        const QDateTime oStart(QDate(2030, 5, 10), QTime(8, 0));
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(storedEndDays);
        s.open();
        // stepDays with 0 presses no key.
        Screen::stepDays(s.end, endSteps);
        // Catches the message box that the validate may raise, so the test does not wait on it.
        vorntest::MessageCatcher oMessages;
        s.press("validateButton");
        const VornPrinterController& c = *s.fixture.controller;
        QCOMPARE(c.document().oPeriodStart, oStart);
        // The start is kept, and the stored end is never earlier than one minute after it.
        QVERIFY2(c.document().oPeriodEnd >= oStart.addSecs(60), qPrintable(c.document().oPeriodEnd.toString()));
    }

    // Escape while the help shows closes the help only: the editor and the
    // period in hand stay. The next Escape leaves the editor, once the user
    // said to drop the period added.
    void escapeClosesTheHelpOnly()
    {
        Screen s;
        s.open();
        click(s.add);
        QVERIFY(!s.row->isHidden());
        auto* pIcon = child<QLabel>(s.screen, "periodInfo");
        pIcon->setFocus(Qt::TabFocusReason);
        // Space on the info icon opens the help bubble.
        QTest::keyClick(pIcon, Qt::Key_Space);
        QVERIFY(s.screen->helpBubble());
        QTest::keyClick(pIcon, Qt::Key_Escape);
        QVERIFY(!s.screen->helpBubble());
        QCOMPARE(s.fixture.current(), s.screen.data());
        QVERIFY(!s.row->isHidden());
        // Escape now leaves the editor. Because a period was added, a confirmation is raised, and
        // this answers it in advance with Accepted.
        KSMessageBoxYN::setNextAnswer(QDialog::Accepted);
        QTest::keyClick(pIcon, Qt::Key_Escape);
        QCOMPARE(s.fixture.current(), s.fixture.previous);
    }

    // A reader on a period's field hears the date and time it shows: the
    // focus goes there when "Ajouter une période" goes, and no hidden
    // calendar claims it, neither then nor as the keys change the date.
    void fieldsTellTheDateShown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("French") << "" << "14/07/2027 - 22h31" << "15/07/2027 - 22h31";
        QTest::newRow("English") << "en" << "14/07/2027 - 22:31" << "15/07/2027 - 22:31";
    }

    void fieldsTellTheDateShown()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        QFETCH(QString, stepped);
        QTranslator oTranslator;
        QVERIFY(vorntest::installProgramTranslation(oTranslator, language));
        vorntest::AccessibleEvents oEvents;
        Screen s;
        s.open();
        QCoreApplication::removeTranslator(&oTranslator);
        QApplication::setActiveWindow(s.fixture.controller->window());
        QVERIFY(QTest::qWaitForWindowActive(s.fixture.controller->window()));
        // What had the focus and is not shown: nothing a reader can reach.
        const auto hiddenFocus = [&oEvents] {
            QStringList lHidden;
            for (const vorntest::AccessibleEvent& oEvent : oEvents.events()) {
                auto* pWidget = qobject_cast<QWidget*>(oEvent.object);
                // A focus event whose object is not a widget, or whose widget is not visible, is
                // listed as a focus that a reader cannot reach.
                if (oEvent.type == QAccessible::Focus && (!pWidget || !pWidget->isVisible()))
                    lHidden << oEvent.className + '/' + oEvent.objectName + ' ' + oEvent.name;
            }
            return lHidden;
        };
        s.add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.add, Qt::Key_Space);
        QVERIFY(!s.row->isHidden());
        // Adding the period moves the focus to the start field, and exactly one focus event is
        // raised on it, carrying the text shown.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.start));
        QCOMPARE(hiddenFocus().join(" | "), QString());
        const QList<vorntest::AccessibleEvent> lFocus = oEvents.of(s.start, QAccessible::Focus);
        QCOMPARE(lFocus.size(), 1);
        QCOMPARE(lFocus.first().value, s.start->text());

        // A stored period, and the date changed from the keys: the value
        // says what the field shows.
        const QDateTime oStart(QDate(2027, 7, 14), QTime(22, 31));
        s.fixture.controller->document().oPeriodStart = oStart;
        s.fixture.controller->document().oPeriodEnd = oStart.addDays(2);
        // The back button closes the editor, so the next open() starts from the stored period.
        s.press("backButton");
        // Only a non-empty language is installed again before reopening.
        if (!language.isEmpty())
            QCoreApplication::installTranslator(&oTranslator);
        s.open();
        QCoreApplication::removeTranslator(&oTranslator);
        oEvents.clear();
        // Stepping the day is what must raise value events on the start field.
        Screen::stepDays(s.start, 1);
        QCOMPARE(s.start->text(), stepped);
        QCOMPARE(hiddenFocus().join(" | "), QString());
        QAccessibleInterface* pField = QAccessible::queryAccessibleInterface(s.start);
        QCOMPARE(pField->text(QAccessible::Value), stepped);
        // The field exposes its text through the text interface and has no value interface.
        QVERIFY(!pField->valueInterface());
        QVERIFY(pField->textInterface());
        QCOMPARE(pField->textInterface()->text(0, pField->textInterface()->characterCount()), stepped);
        QCOMPARE(QAccessible::queryAccessibleInterface(s.end)->text(QAccessible::Value),
                 QString(shown).replace("14/", "16/"));
        bool bTold = false;
        // At least one recorded event on the start field must carry the stepped text.
        for (const vorntest::AccessibleEvent& oEvent : oEvents.events())
            bTold = bTold || (oEvent.object == s.start && oEvent.value == stepped);
        QVERIFY(bTold);
    }

    void infoBubble()
    {
        Screen s;
        s.open();
        auto* pIcon = child<QLabel>(s.screen, "periodInfo");
        QVERIFY(!s.screen->helpBubble());
        // The enter event is sent directly to the icon, with no mouse move.
        QEnterEvent oEnter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(pIcon, &oEnter);
        QPointer<QLabel> pBubble = s.screen->helpBubble();
        QVERIFY(pBubble);
        QVERIFY(pBubble->text().startsWith(QString::fromUtf8("La programmation de l’heure")));
        QCOMPARE(pBubble->parentWidget()->objectName(), QString("periodContainer"));
        // The bubble sits in the period container, with its top below the icon's bottom edge
        // mapped into the container.
        QVERIFY(pBubble->geometry().top() > pIcon->mapTo(pBubble->parentWidget(), QPoint(0, pIcon->height())).y());
        // A second enter while the bubble is shown builds no other one.
        QApplication::sendEvent(pIcon, &oEnter);
        QCOMPARE(s.screen->helpBubble(), pBubble.data());
        // Counts the screen's labels that show the bubble's text. Exactly one means that no second
        // bubble was built.
        int nBubbles = 0;
        for (QLabel* pLabel : s.screen->findChildren<QLabel*>())
            nBubbles += pLabel->text() == pBubble->text() ? 1 : 0;
        QCOMPARE(nBubbles, 1);
        QEvent oLeave(QEvent::Leave);
        // Leaving the icon removes the bubble at once from the screen, and QTRY_VERIFY waits for
        // its deferred deletion.
        QApplication::sendEvent(pIcon, &oLeave);
        QVERIFY(!s.screen->helpBubble());
        QTRY_VERIFY(pBubble.isNull());
    }
};

QTEST_MAIN(TestPeriodScreen)
#include "tst_periodscreen.moc"
