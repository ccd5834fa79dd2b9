/*
 * Drives small widgets through real shown windows and QTest events: a hover label's enter and
 * leave signals and the placement and release of its pop-up, Escape closing an open help or
 * tooltip before the dialog beneath it, a push button swapping icons on hover, a clickable label,
 * date items that sort by time, and a background image that fills its widget. The Window helper
 * gives the hover tests a fixed geometry, and hover and leave move the pointer to a widget's
 * centre and to a corner of the window. The pop-up tests set the label's members directly, before
 * the pointer enters.
 */
#include "widgets/kshoverlabel.h"
#include "widgets/kspushbutton.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"
#include "widgets/vornclickablelabel.h"
#include "widgets/vornprinterbackimage.h"
#include "widgets/vorntablewidgetdateitem.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace kestrane;

class TestSmallWidgets : public QObject
{
    Q_OBJECT

private:
    // A window with a hover label at a known place.
    struct Window
    {
        // Owns the container and the label through parentage, so both are deleted with the struct.
        QWidget oRoot;
        QWidget* poContainer;
        KSHoverLabel* poLabel;
        Window()
        {
            oRoot.resize(500, 400);
            poContainer = new QWidget(&oRoot);
            // The container starts at (10, 10), so the point (1, 1) that leave uses lies outside
            // it and outside the label.
            poContainer->setGeometry(10, 10, 480, 380);
            poLabel = new KSHoverLabel(poContainer);
            // The label's height of 20 is the one the below-the-label placement adds in
            // popupBelowLeftAlignedAndEmpty.
            poLabel->setGeometry(300, 200, 50, 20);
            oRoot.show();
        }
    };

    static void hover(QWidget* a_poWidget)
    {
        QTest::mouseMove(a_poWidget, a_poWidget->rect().center());
    }

    static void leave(QWidget* a_poWindow)
    {
        QTest::mouseMove(a_poWindow, QPoint(1, 1));
    }

private slots:
    void hotZoneReportsEntryAndExit()
    {
        Window oWindow;
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow.oRoot));
        QSignalSpy oEnter(oWindow.poLabel, &KSHoverLabel::enterSignal);
        QSignalSpy oLeave(oWindow.poLabel, &KSHoverLabel::leaveSignal);
        // Two rounds check that entry and exit are reported again after a first pair, the counts
        // reaching 1 and then 2.
        for (int i = 1; i <= 2; ++i) {
            hover(oWindow.poLabel);
            // The move events arrive through the event loop, so QTRY_COMPARE polls until the count
            // is reached.
            QTRY_COMPARE(oEnter.count(), i);
            leave(&oWindow.oRoot);
            QTRY_COMPARE(oLeave.count(), i);
        }
        // After the hovers, no pop-up named hoverPopup is left under the root.
        QVERIFY(oWindow.oRoot.findChildren<QLabel*>(QStringLiteral("hoverPopup")).isEmpty());
    }

    void popupAboveRightAligned()
    {
        Window oWindow;
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow.oRoot));
        KSHoverLabel* poLabel = oWindow.poLabel;
        poLabel->m_sText = QStringLiteral("Le destinataire pourra imprimer le document.");
        poLabel->m_poPopupParent = oWindow.poContainer;
        // With these values, the checks below expect the pop-up right-aligned with the label and
        // above it.
        poLabel->m_nHorizontal = 1;
        poLabel->m_nVertical = 2;
        poLabel->m_nOffsetY = 4;
        QSignalSpy oEnter(poLabel, &KSHoverLabel::enterSignal);

        hover(poLabel);
        QTRY_VERIFY(poLabel->m_poPopup);
        QLabel* poPopup = poLabel->m_poPopup;
        QCOMPARE(poPopup->parentWidget(), oWindow.poContainer);
        QVERIFY(poPopup->isVisible());
        QCOMPARE(poPopup->text(), poLabel->m_sText);
        // The pop-up is at least 256 wide, scaled to the current resolution.
        QVERIFY(poPopup->width() >= int(KSUtilities::adjustSizeForCurrentDPI(256.0f)));
        // Right edges coincide, the bottom edge lies 4 above the label.
        QCOMPARE(poPopup->geometry().right(), poLabel->geometry().right());
        // bottom() is top + height - 1, hence the + 1; with the label's top at 200, the pop-up's
        // bottom must be at 195.
        QCOMPARE(poPopup->geometry().bottom() + 1 + 4, poLabel->geometry().top());
        // While a pop-up is shown on entry, enterSignal is not emitted.
        QCOMPARE(oEnter.count(), 0);

        // Leaving releases it.
        QPointer<QLabel> oPopup(poPopup);
        leave(&oWindow.oRoot);
        QTRY_VERIFY(!poLabel->m_poPopup);
        // The deletion may happen later in the event loop, so this is polled.
        QTRY_VERIFY(oPopup.isNull());
    }

    void popupBelowLeftAlignedAndEmpty()
    {
        Window oWindow;
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow.oRoot));
        KSHoverLabel* poLabel = oWindow.poLabel;
        poLabel->m_poPopupParent = oWindow.poContainer;
        poLabel->m_nOffsetX = 3;
        poLabel->m_nOffsetY = 2;
        // An explicit width of 120 replaces the scaled minimum checked in the test above.
        poLabel->m_nPopupWidth = 120;
        hover(poLabel);
        QTRY_VERIFY(poLabel->m_poPopup);
        QCOMPARE(poLabel->m_poPopup->width(), 120);
        // Below and left-aligned: the label at (300, 200) plus (3, 20 + 2) places the pop-up at
        // (303, 222).
        QCOMPARE(poLabel->m_poPopup->pos(), poLabel->pos() + QPoint(3, 20 + 2));
        // One pop-up at a time: a second entry (the pointer coming back from a
        // child, say) while it shows makes no other.
        QPointer<QLabel> pFirst = poLabel->m_poPopup;
        QEvent oEnter(QEvent::Enter);
        // sendEvent delivers the Enter synchronously, so the checks right after it already see its
        // effect.
        QApplication::sendEvent(poLabel, &oEnter);
        QCOMPARE(poLabel->m_poPopup, pFirst.data());
        // Counted in the container, the pop-up parent set above.
        QCOMPARE(oWindow.poContainer->findChildren<QLabel*>(QStringLiteral("hoverPopup")).count(), 1);
    }

    // An open help, whatever opened it (the keys on its mark, a reader's
    // press while the focus is elsewhere, the mouse), or a tooltip the keys
    // or a reader opened, takes Escape first: it closes, and the dialog under
    // it, whose own Escape would close it, stays, the focus where it was.
    // The next Escape is the dialog's again.
    void escapeClosesAnOpenHelpFirst_data()
    {
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("how");
        QTest::newRow("help mark, Space on it") << "mark" << "keys";
        QTest::newRow("help mark, a reader's press") << "mark" << "reader";
        QTest::newRow("help mark, the mouse over it") << "mark" << "mouse";
        QTest::newRow("hot zone, Space on it") << "zone" << "keys";
        QTest::newRow("tooltip, Space on it") << "tooltip" << "keys";
        // What a reader's press on the directory's information spot does.
        QTest::newRow("tooltip, shown by the program") << "tooltip" << "program";
    }

    void escapeClosesAnOpenHelpFirst()
    {
        QFETCH(QString, help);
        QFETCH(QString, how);
        QDialog oDialog;
        oDialog.resize(400, 300);
        auto* pField = new QLineEdit(&oDialog);
        pField->setGeometry(10, 10, 200, 30);
        auto* pMark = new KSHoverLabel(&oDialog);
        pMark->setGeometry(250, 10, 20, 20);
        pMark->m_sText = QStringLiteral("Ce message part en clair dans le mail.");
        // For the hot zone rows m_poPopupParent stays unset, and the same label serves as the
        // zone.
        if (help == "mark")
            pMark->m_poPopupParent = &oDialog;
        auto* pSpot = new QLabel(QStringLiteral("i"), &oDialog);
        pSpot->setGeometry(300, 10, 20, 20);
        pSpot->setToolTip(QStringLiteral("Ève Martin\neve.martin@vornfiles.test"));
        // The tooltip rows use the spot label; every other row uses the hover label.
        QWidget* pHelp = help == "tooltip" ? static_cast<QWidget*>(pSpot) : pMark;
        KSTabStop::add({pMark, pSpot});
        QSignalSpy oZoneLeft(pMark, &KSHoverLabel::leaveSignal);
        // The tooltip rows test QToolTip's global state; the others ask the label itself.
        const auto shown = [&] { return help == "tooltip" ? QToolTip::isVisible() : pMark->helpShown(); };
        oDialog.show();
        // The dialog must be the active window for the key clicks, and Escape in particular, to
        // reach it.
        QApplication::setActiveWindow(&oDialog);
        QVERIFY(QTest::qWaitForWindowActive(&oDialog));

        // Focus starts on the field, so in the reader and mouse rows it stays there, and the check
        // after Escape shows it did not move.
        pField->setFocus(Qt::OtherFocusReason);
        if (how == "keys") {
            pHelp->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pHelp, Qt::Key_Space);
        } else if (how == "program") {
            KSTabStop::toggleToolTip(pHelp);
        } else if (how == "reader") {
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pHelp);
            QVERIFY(pObject && pObject->actionInterface());
            // Presses through the accessibility interface, as a screen reader would.
            pObject->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            hover(pMark);
        }
        QTRY_VERIFY(shown());
        // Whichever widget holds the focus once the help is open receives the Escape.
        QWidget* pFocus = QApplication::focusWidget();
        QVERIFY(pFocus);

        QTest::keyClick(pFocus, Qt::Key_Escape);
        QTRY_VERIFY(!shown());
        QVERIFY(oDialog.isVisible());
        QCOMPARE(oDialog.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), pFocus);
        if (help == "zone")
            QCOMPARE(oZoneLeft.count(), 1);
        // With the help closed, this Escape reaches the dialog, which closes.
        QTest::keyClick(pFocus, Qt::Key_Escape);
        QTRY_VERIFY(!oDialog.isVisible());
    }

    void pushButtonSwapsIcons()
    {
        QWidget oRoot;
        oRoot.resize(300, 100);
        auto* poButton = new KSPushButton(&oRoot);
        poButton->setGeometry(50, 30, 120, 30);
        // A new button already has a 12 px font and a right-to-left direction before it is shown.
        QCOMPARE(poButton->font().pixelSize(), 12);
        QCOMPARE(poButton->layoutDirection(), Qt::RightToLeft);
        oRoot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oRoot));
        QSignalSpy oEnter(poButton, &KSPushButton::enterButton);
        QSignalSpy oLeave(poButton, &KSPushButton::leaveButton);

        // Without icons it only reports.
        hover(poButton);
        QTRY_COMPARE(oEnter.count(), 1);
        // enterButton carries the button itself as its argument.
        QCOMPARE(oEnter.at(0).at(0).value<KSPushButton*>(), poButton);
        QVERIFY(poButton->icon().isNull());
        leave(&oRoot);
        QTRY_COMPARE(oLeave.count(), 1);
        QVERIFY(poButton->icon().isNull());

        QPixmap oNormal(8, 8), oHover(8, 8);
        oNormal.fill(Qt::gray);
        oHover.fill(Qt::blue);
        const QIcon oNormalIcon(oNormal), oHoverIcon(oHover);
        poButton->setIcons(oNormalIcon, oHoverIcon);
        QVERIFY(poButton->icon().isNull()); // setIcons leaves the current icon alone
        hover(poButton);
        QTRY_COMPARE(oEnter.count(), 2);
        // cacheKey identifies the icon's data, so equal keys mean the hover icon itself was set.
        QCOMPARE(poButton->icon().cacheKey(), oHoverIcon.cacheKey());
        leave(&oRoot);
        QTRY_COMPARE(oLeave.count(), 2);
        QCOMPARE(poButton->icon().cacheKey(), oNormalIcon.cacheKey());
    }

    void clickableLabel()
    {
        VornClickableLabel oLabel;
        oLabel.resize(80, 20);
        oLabel.show();
        QSignalSpy oClicked(&oLabel, &VornClickableLabel::clicked);
        QTest::mouseClick(&oLabel, Qt::LeftButton);
        QTest::mouseClick(&oLabel, Qt::RightButton);
        // The left and the right click each emit clicked, two in all.
        QCOMPARE(oClicked.count(), 2);
    }

    void dateItemsSortByTime()
    {
        const QDate oDay(2024, 3, 14);
        QTableWidget oTable(3, 1);
        const QList<QPair<QDateTime, QString>> oRows = {{QDateTime(oDay, QTime(17, 0)), QStringLiteral("evening")},
                                                       {QDateTime(oDay.addDays(-40), QTime(23, 0)), QStringLiteral("earlier")},
                                                       {QDateTime(oDay, QTime(9, 30)), QStringLiteral("morning")}};
        // The rows go in out of order; the UserRole string tags each row so the order after
        // sorting can be read back.
        for (int i = 0; i < oRows.size(); ++i) {
            auto* poItem = new VornTableWidgetDateItem(oRows.at(i).first);
            poItem->setData(Qt::UserRole, oRows.at(i).second);
            oTable.setItem(i, 0, poItem);
        }
        // The text shows only the date, in the system locale's short format, so items of the same
        // day read alike.
        QCOMPARE(oTable.item(0, 0)->text(), QLocale::system().toString(oDay, QLocale::ShortFormat));
        oTable.sortItems(0, Qt::AscendingOrder);
        QStringList oOrder;
        for (int i = 0; i < 3; ++i)
            oOrder << oTable.item(i, 0)->data(Qt::UserRole).toString();
        // Sorted by the full date-time: 40 days earlier first, then 9:30 before 17:00 although
        // those two show the same text.
        QCOMPARE(oOrder, (QStringList{"earlier", "morning", "evening"}));
        // Same day: the 9:30 item comes before the 17:00 one.
        VornTableWidgetDateItem oMorning(QDateTime(oDay, QTime(9, 30)));
        VornTableWidgetDateItem oEvening(QDateTime(oDay, QTime(17, 0)));
        QVERIFY(oMorning < oEvening);
        QVERIFY(!(oEvening < oMorning));
        QCOMPARE(oMorning.text(), oEvening.text());
        // Against a plain item, text order.
        QTableWidgetItem oPlain(QStringLiteral("~"));
        // Against an item that is not a date item, the comparison falls back to text order.
        QCOMPARE(oMorning < oPlain, oMorning.text() < oPlain.text());
    }

    void backImageFillsAndCrops()
    {
        QTemporaryDir oFolder;
        QImage oSource(20, 10, QImage::Format_RGB32);
        oSource.fill(Qt::red);
        // The right half of the source is blue, the left half red.
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                oSource.setPixel(x, y, qRgb(0, 0, 255));
        const QString sPath = oFolder.filePath(QStringLiteral("back.png"));
        QVERIFY(oSource.save(sPath));

        VornPrinterBackImage oBack;
        oBack.resize(40, 40);
        // The empty widget's colour at its centre serves as the baseline.
        const QColor oBackground = oBack.grab().toImage().pixelColor(20, 20);

        oBack.setImage(oFolder.filePath(QStringLiteral("missing.png")));
        // A missing file leaves the widget looking as it did with no image.
        QCOMPARE(oBack.grab().toImage().pixelColor(20, 20), oBackground);

        // 20x10 scaled to cover 40x40 is 80x40: only the left, red half shows.
        oBack.setImage(sPath);
        const QImage oDrawn = oBack.grab().toImage();
        QCOMPARE(oDrawn.pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(oDrawn.pixelColor(37, 37), QColor(Qt::red));
    }
};

// QTEST_MAIN creates a QApplication, which the shown widgets need.
QTEST_MAIN(TestSmallWidgets)
#include "tst_smallwidgets.moc"
