// What a user sees of the keyboard focus and of the texts: each Tab stop of
// each screen draws a ring a user sees at a glance, the texts stand out from
// their ground, the overlays draw an opaque ground where no compositing
// manager blends them, and an assistive technology's press does what a click
// does.
#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "options/vornprinterinfofilter.h"
#include "options/vornprinterperiod.h"
#include "options/vornprinterquality.h"
#include "options/vornprintertags.h"
#include "options/vornprintertextprint.h"
#include "options/vornprinterwatermark.h"
#include "options/vornsaveprofile.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprintersecurity.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornmanagercontroller.h"
#include "protection/vornmanagersecurity.h"
#include "recipients/vornalternatesecurity.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornpasswordmsgbox.h"
#include "recipients/vornprintercontactcell.h"
#include "recipients/vornprinterenlistment.h"
#include "recipients/vorntransferenlistment.h"
#include "signin/ksupdatedownloaddialog.h"
#include "signin/vornaccesspointtotp.h"
#include "signin/vornaccesstwofactortotp.h"
#include "signin/vornlostpassword.h"
#include "signin/vornprinterlogin.h"
#include "signin/vornprinterproxy.h"
#include "signin/vornsharedaccountlogin.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferdetailmodel.h"
#include "transfer/vorntransferdetails.h"
#include "transfer/vorntransferoutput.h"
#include "transfer/vorntransferpres.h"
#include "transfer/vorntransferselectfile.h"
#include "widgets/ksfocusring.h"
#include "widgets/kshoverlabel.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksutilities.h"
#include "widgets/vornbasescreen.h"

#include "common/accessibleevents.h"
#include "widgets/paintcounter.h"
#include "common/accessibletree.h"
#include "common/colours.h"
#include "transferscreens.h"
#include "wizardfixture.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QTreeWidget>

using namespace kestrane;
using namespace vorntest;

namespace {

const QString kReader = QStringLiteral("lectrice@vornfiles.test");
const QString kGuest = QStringLiteral("invite@ailleurs.test");

// Pixels of the band around a_oRect (a_nOut wide, outside it) that differ
// between the two images, and those of them in the colour given.
struct BandChange
{
    int changed = 0;
    int inColour = 0;
};

BandChange bandChange(const QImage& a_oBefore, const QImage& a_oAfter, const QRect& a_oRect, int a_nOut,
                      const QColor& a_oColour)
{
    BandChange oChange;
    const QRect oOuter = a_oRect.adjusted(-a_nOut, -a_nOut, a_nOut, a_nOut).intersected(a_oAfter.rect());
    for (int y = oOuter.top(); y <= oOuter.bottom(); ++y) {
        for (int x = oOuter.left(); x <= oOuter.right(); ++x) {
            if (a_oRect.contains(x, y))
                continue;
            const QColor oBefore = a_oBefore.pixelColor(x, y);
            const QColor oAfter = a_oAfter.pixelColor(x, y);
            const int nDistance = qAbs(oBefore.red() - oAfter.red()) + qAbs(oBefore.green() - oAfter.green())
                                  + qAbs(oBefore.blue() - oAfter.blue());
            if (nDistance > 60)
                ++oChange.changed;
            if (qAbs(oAfter.red() - a_oColour.red()) + qAbs(oAfter.green() - a_oColour.green())
                    + qAbs(oAfter.blue() - a_oColour.blue())
                < 60)
                ++oChange.inColour;
        }
    }
    return oChange;
}

QString focusName(QWidget* a_pWindow)
{
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus && pFocus->window() == a_pWindow ? pFocus->objectName() : QString();
}

// How many slots a signal of the object reaches (QObject keeps it protected).
class SignalPeek : public QObject
{
public:
    static int listeners(const QObject* a_pObject, const char* a_sSignal)
    {
        using Receivers = int (QObject::*)(const char*) const;
        const Receivers pReceivers = &SignalPeek::receivers;
        return (a_pObject->*pReceivers)(a_sSignal);
    }
};

// Whether the mouse can do something with the widget: a button, a field, a
// list to choose from, a slider, a help icon that shows its help. A help icon
// that shows nothing does nothing; a clickable label stands for its radio
// button; the parts of a calendar, a combo or a spin box are that control.
bool isControl(const QWidget* a_pWidget)
{
    for (const QWidget* pParent = a_pWidget->parentWidget(); pParent; pParent = pParent->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(pParent) || qobject_cast<const QComboBox*>(pParent)
            || qobject_cast<const QAbstractSpinBox*>(pParent))
            return false;
    if (auto* pHelp = qobject_cast<const KSHoverLabel*>(a_pWidget))
        return (pHelp->m_poPopupParent && !pHelp->m_sText.isEmpty())
               || SignalPeek::listeners(pHelp, SIGNAL(enterSignal())) > 0;
    if (auto* pEdit = qobject_cast<const QLineEdit*>(a_pWidget))
        return !pEdit->isReadOnly() || pEdit->focusPolicy() != Qt::NoFocus;
    if (auto* pText = qobject_cast<const QPlainTextEdit*>(a_pWidget))
        return !pText->isReadOnly();
    return qobject_cast<const QAbstractButton*>(a_pWidget) || qobject_cast<const QComboBox*>(a_pWidget)
           || qobject_cast<const QSlider*>(a_pWidget) || qobject_cast<const QAbstractSpinBox*>(a_pWidget);
}

// A choice among buttons (radio buttons, a table of cells) is one Tab stop:
// the arrows reach the others, which share its parent (radio buttons: or
// stand below the parent of one of them, as Qt groups them).
bool reachedThroughItsGroup(const QWidget* a_pWidget, const QList<QWidget*>& a_lVisited)
{
    auto* pButton = qobject_cast<const QAbstractButton*>(a_pWidget);
    const bool bRadio = qobject_cast<const QRadioButton*>(a_pWidget);
    if (!bRadio && (!pButton || !pButton->isCheckable() || (pButton->focusPolicy() & Qt::TabFocus)))
        return false;
    const QWidget* pParent = a_pWidget->parentWidget();
    for (const QWidget* pVisited : a_lVisited) {
        auto* pOther = qobject_cast<const QAbstractButton*>(pVisited);
        if (!pOther || !pOther->isCheckable() || pOther->metaObject() != a_pWidget->metaObject())
            continue;
        const QWidget* pOtherParent = pOther->parentWidget();
        if (pOtherParent == pParent
            || (bRadio && (pParent->isAncestorOf(pOther) || pOtherParent->isAncestorOf(a_pWidget))))
            return true;
    }
    return false;
}

QWidget* build(const QString& a_sScreen, WizardController& a_oController)
{
    if (a_sScreen == "presentation")
        return new VornPrinterPres(a_oController);
    if (a_sScreen == "document")
        return new VornPrinterSelectFile(a_oController);
    if (a_sScreen == "recipients")
        return new VornPrinterEnlistment(a_oController, false);
    if (a_sScreen == "options")
        return new VornPrinterSecurity(a_oController, false);
    if (a_sScreen == "protection")
        return new VornAlternateSecurity(&a_oController);
    if (a_sScreen == "period")
        return new VornPrinterPeriod(a_oController);
    if (a_sScreen == "quality")
        return new VornPrinterQuality(a_oController);
    if (a_sScreen == "keywords")
        return new VornPrinterTags(a_oController);
    if (a_sScreen == "watermark")
        return new VornPrinterWatermark(a_oController, 1);
    return nullptr;
}

void prepare(WizardController& a_oController)
{
    loadServiceConfiguration(a_oController, "\"Options\":{\"AllowPassProtection\":true,\"AllowLinkProtection\":true},"
                                     "\"Watermark\":{\"UserCanOverride\":1}");
    a_oController.account().sServerVersion = QStringLiteral("3.0.0");
    a_oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
    auto* pGuest = new VornEnlistmentContact(kGuest, false);
    pGuest->m_bTempIdentity = true;
    a_oController.document().lContacts.append(pGuest);
    a_oController.document().sTitle = QStringLiteral("Rapport annuel");
}

} // namespace

class TestFocusAndContrast : public QObject
{
    Q_OBJECT

private:
    // Presses Tab a_nPresses times in the window; at each stop, the band
    // around the focused control must have changed from the grab before, to
    // the ring's colour. The stops that failed, with their counts.
    static QStringList walkTabs(QWidget* a_pWindow, int a_nPresses, QStringList* a_pVisited = nullptr)
    {
        QStringList lFailed;
        const int nOut = KSFocusRing::margin();
        for (int i = 0; i < a_nPresses; ++i) {
            QCoreApplication::processEvents();
            const QImage oBefore = a_pWindow->grab().toImage();
            QWidget* pBefore = QApplication::focusWidget();
            QTest::keyClick(pBefore ? pBefore : a_pWindow, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget* pFocus = QApplication::focusWidget();
            if (!pFocus || pFocus == pBefore || pFocus->window() != a_pWindow->window()
                || !KSFocusRing::wantsRing(pFocus))
                continue;
            const QImage oAfter = a_pWindow->grab().toImage();
            const QRect oRect(pFocus->mapTo(a_pWindow, QPoint(0, 0)), pFocus->size());
            const BandChange oChange = bandChange(oBefore, oAfter, oRect, nOut, KSFocusRing::colour());
            // A ring of two pixels all around; cut at most by the list that
            // holds the control.
            const int nEnough = oRect.width() + oRect.height();
            if (a_pVisited)
                *a_pVisited << pFocus->objectName();
            if (oChange.changed < nEnough || oChange.inColour < nEnough)
                lFailed << QStringLiteral("%1 (%2 changed, %3 in the ring's colour, %4 wanted)")
                               .arg(pFocus->objectName())
                               .arg(oChange.changed)
                               .arg(oChange.inColour)
                               .arg(nEnough);
        }
        return lFailed;
    }

    // The sides of the area (a ring's, clipped to the window) that lie on
    // the window's edge and along which the ring does not run: at most the
    // corners may lack it. The sides inside the window are measured by the
    // ring's count around the control.
    static QString cutSides(const QImage& a_oBefore, const QImage& a_oAfter, const QRect& a_oRing,
                            const QRect& a_oWindow)
    {
        const QRect oArea = a_oAfter.rect();
        const auto ringAlong = [&](const QRect& a_oStrip, int a_nLength) {
            int nRing = 0;
            for (int y = a_oStrip.top(); y <= a_oStrip.bottom(); ++y)
                for (int x = a_oStrip.left(); x <= a_oStrip.right(); ++x)
                    // The ring, or on a ground of its own blue, its white line.
                    if ((distance(a_oAfter.pixelColor(x, y), KSFocusRing::colour()) < 60
                         || distance(a_oAfter.pixelColor(x, y), Qt::white) < 60)
                        && distance(a_oAfter.pixelColor(x, y), a_oBefore.pixelColor(x, y)) > 60)
                        ++nRing;
            return nRing >= a_nLength / 2;
        };
        const int nCorner = 5;
        const int nDepth = KSFocusRing::margin();
        QStringList lCut;
        if (a_oRing.top() < a_oWindow.top()
            && !ringAlong(QRect(oArea.left() + nCorner, oArea.top(), oArea.width() - 2 * nCorner, nDepth),
                          oArea.width() - 2 * nCorner))
            lCut << "top";
        if (a_oRing.bottom() > a_oWindow.bottom()
            && !ringAlong(QRect(oArea.left() + nCorner, oArea.bottom() - nDepth + 1, oArea.width() - 2 * nCorner, nDepth),
                          oArea.width() - 2 * nCorner))
            lCut << "bottom";
        if (a_oRing.left() < a_oWindow.left()
            && !ringAlong(QRect(oArea.left(), oArea.top() + nCorner, nDepth, oArea.height() - 2 * nCorner),
                          oArea.height() - 2 * nCorner))
            lCut << "left";
        if (a_oRing.right() > a_oWindow.right()
            && !ringAlong(QRect(oArea.right() - nDepth + 1, oArea.top() + nCorner, nDepth, oArea.height() - 2 * nCorner),
                          oArea.height() - 2 * nCorner))
            lCut << "right";
        return lCut.join('/');
    }

    // Goes round the window's Tab chain with Tab, back to the first stop;
    // the stops in their order. The stops that drew no ring are added to
    // a_rNoRing: around each, the ring is measured against the same area
    // grabbed with the ring hidden.
    static QList<QWidget*> walkRound(QWidget* a_pWindow, QStringList& a_rNoRing)
    {
        QList<QWidget*> lVisited;
        const int nOut = KSFocusRing::margin();
        for (int i = 0; i < 150; ++i) {
            QWidget* pBefore = QApplication::focusWidget();
            // The stop the window opens on is the first of the round.
            if (i > 0 || !pBefore || pBefore->window() != a_pWindow) {
                QTest::keyClick(pBefore ? pBefore : a_pWindow, Qt::Key_Tab);
                QCoreApplication::processEvents();
            }
            QWidget* pFocus = QApplication::focusWidget();
            // A date field takes Tab from one of its parts to the next.
            if (pFocus && i > 0 && pFocus == pBefore)
                continue;
            if (!pFocus || pFocus->window() != a_pWindow || lVisited.contains(pFocus))
                break;
            lVisited << pFocus;
            if (!KSFocusRing::wantsRing(pFocus))
                continue;
            auto* pRing = a_pWindow->findChild<KSFocusRing*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly);
            const QRect oRect(pFocus->mapTo(a_pWindow, QPoint(0, 0)), pFocus->size());
            const QRect oArea = oRect.adjusted(-nOut, -nOut, nOut, nOut).intersected(a_pWindow->rect());
            const QImage oAfter = a_pWindow->grab(oArea).toImage();
            if (pRing)
                pRing->hide();
            const QImage oBefore = a_pWindow->grab(oArea).toImage();
            if (pRing)
                pRing->show();
            const BandChange oChange = bandChange(oBefore, oAfter, oRect.translated(-oArea.topLeft()), nOut,
                                                  KSFocusRing::colour());
            // Two pixels all around, less what the window's edge cuts.
            const QRect oShown = oRect.intersected(a_pWindow->rect());
            const int nEnough = oShown.width() + oShown.height();
            if (oChange.changed < nEnough || oChange.inColour < nEnough)
                a_rNoRing << QStringLiteral("%1 (%2 in the ring's colour, %3 wanted)")
                                 .arg(pFocus->objectName())
                                 .arg(oChange.inColour)
                                 .arg(nEnough);
            else if (const QString sCut = cutSides(oBefore, oAfter, oRect.adjusted(-nOut, -nOut, nOut, nOut),
                                                   a_pWindow->rect());
                     !sCut.isEmpty())
                a_rNoRing << QStringLiteral("%1 (no ring on its %2 side)").arg(pFocus->objectName(), sCut);
        }
        return lVisited;
    }

    // Screens and windows of every mode, as the program shows them, for the
    // walks round their Tab chains.
    struct Shown
    {
        PrintJob job;
        std::unique_ptr<WizardController> controller;
        std::unique_ptr<VornManagerController> manager;
        std::unique_ptr<VornTransferController> transfer;
        QTemporaryDir files;
        std::unique_ptr<VornPrinterWindow> window;
        std::unique_ptr<QWidget> dialog;
        QWidget* screen = nullptr;

        QWidget* top() const
        {
            if (dialog)
                return dialog.get();
            if (transfer)
                return transfer->window();
            return window.get();
        }

        ~Shown()
        {
            if (window) {
                window->setScreen(nullptr);
                delete screen;
            }
        }
    };

    // The screen made in a_sLanguage (the program's French when empty).
    static bool show(const QString& a_sScreen, Shown& a_rShown, const QString& a_sLanguage)
    {
        QTranslator oTranslator;
        return vorntest::installProgramTranslation(oTranslator, a_sLanguage) && show(a_sScreen, a_rShown);
    }

    static bool show(const QString& a_sScreen, Shown& a_rShown)
    {
        a_rShown.controller.reset(new WizardController(a_rShown.job.folder.path(), a_rShown.job.name));
        WizardController& oController = *a_rShown.controller;
        prepare(oController);
        if (a_sScreen.startsWith("manage")) {
            a_rShown.manager.reset(new VornManagerController(a_rShown.files.path() + "/copie.vorn", true));
            VornManagerController& oManager = *a_rShown.manager;
            loadServiceConfiguration(oManager, "\"Options\":{}");
            oManager.document().lContacts.append(new VornEnlistmentContact(kReader, false));
            // Sent with a password to a guest: the protection button shows. Its
            // notice, read before, is not shown on arrival.
            oManager.document().nSecurityMode = 2;
            oManager.document().sContentPassword = QStringLiteral("Clavier-2026-Fort!");
            VornSettings().setValue(QStringLiteral("AlternateSecurityWarning"), true);
            a_rShown.window.reset(new VornPrinterWindow(oManager, false));
            a_rShown.screen = new VornManagerSecurity(oManager);
            a_rShown.window->setScreen(a_rShown.screen);
            a_rShown.window->show();
            if (a_sScreen == "manage options")
                QTest::mouseClick(a_rShown.screen->findChild<QPushButton*>("options"), Qt::LeftButton);
        } else if (a_sScreen.startsWith("transfer")) {
            if (!vorntest::showTransferScreen(a_sScreen, a_rShown.files, a_rShown.transfer))
                return false;
        } else if (a_sScreen == "save profile") {
            a_rShown.dialog.reset(new VornSaveProfile(oController));
        } else if (a_sScreen == "content password") {
            a_rShown.dialog.reset(new VornPasswordMsgBox(&oController));
        } else if (a_sScreen == "lost password") {
            a_rShown.dialog.reset(new VornLostPassword(oController, false));
        } else if (a_sScreen == "code") {
            a_rShown.dialog.reset(new VornAccessPointTOTP(&oController, false));
        } else if (a_sScreen == "two-factor code") {
            a_rShown.dialog.reset(new VornAccessTwoFactorTOTP(oController, QStringLiteral("http://127.0.0.1:9"), ""));
        } else if (a_sScreen == "shared account") {
            a_rShown.dialog.reset(new VornSharedAccountLogin(&oController));
        } else if (a_sScreen == "update download") {
            a_rShown.dialog.reset(new KSUpdateDownloadDialog);
        } else if (a_sScreen == "protection notice" || a_sScreen == "guests") {
            oController.document().nSecurityMode = 2;
            oController.document().sContentPassword = QStringLiteral("Clavier-2026-Fort!");
            if (a_sScreen == "guests")
                a_rShown.dialog.reset(new VornTempUserList(&oController));
            else
                a_rShown.dialog.reset(new VornAlternateSecurityAlert(oController));
        } else {
            a_rShown.window.reset(new VornPrinterWindow(oController, true));
            if (a_sScreen == "watermark")
                oController.getWatermarkProperties().Text = QStringLiteral("CONFIDENTIEL");
            if (a_sScreen == "keywords")
                oController.document().lTags = QStringList{QStringLiteral("contrat"), QStringLiteral("2026")};
            if (a_sScreen == "period") {
                oController.document().oPeriodStart = QDateTime::currentDateTime().addDays(1);
                oController.document().oPeriodEnd = oController.document().oPeriodStart.addDays(30);
            }
            if (a_sScreen == "text print")
                a_rShown.screen = new VornPrinterTextPrint(oController, 1);
            else if (a_sScreen == "anti-capture")
                a_rShown.screen = new VornPrinterInfoFilter(oController, 1);
            else if (a_sScreen == "sending done" || a_sScreen == "sending")
                a_rShown.screen = new VornPrinterOutputs(oController);
            else if (a_sScreen == "login")
                a_rShown.screen = new VornPrinterLogin(oController);
            else if (a_sScreen == "proxy")
                a_rShown.screen = new VornPrinterProxy(&oController, oController.account().oConfiguration);
            else
                a_rShown.screen = build(a_sScreen == "recipient rows" ? "recipients" : a_sScreen, oController);
            if (!a_rShown.screen)
                return false;
            a_rShown.window->show();
            a_rShown.window->setScreen(a_rShown.screen);
            if (a_sScreen != "login" && a_sScreen != "proxy")
                emit oController.disconnectVisible(true);
            if (a_sScreen == "recipient rows") {
                oController.account().sLogin = QStringLiteral("clavier@vornfiles.test");
                oController.putOwnerFirst();
                qobject_cast<VornPrinterEnlistment*>(a_rShown.screen)->addContactMail(oController.document().lContacts);
            }
            if (a_sScreen == "sending done")
                qobject_cast<VornPrinterOutputs*>(a_rShown.screen)->vornConversionDone();
            if (a_sScreen == "anti-capture") {
                // The layout that shows the user's details.
                auto* pModel = a_rShown.screen->findChild<QComboBox*>("model");
                pModel->setCurrentIndex(pModel->count() - 1);
            }
        }
        QWidget* pTop = a_rShown.top();
        pTop->show();
        QApplication::setActiveWindow(pTop);
        return QTest::qWaitForWindowActive(pTop);
    }

private slots:
    void initTestCase()
    {
        setProgramIdentity();
        // As the program starts.
        KSFocusRing::install();
        KSUtilities::setReadablePlaceholders();
    }

    void cleanup() { KSUtilities::setCompositingOverride(-1); }

    void printScreensShowFocus_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("presses");
        // A control whose Tab stop the walk must reach.
        QTest::addColumn<QString>("reached");
        QTest::newRow("presentation") << "presentation" << 3 << "nextStep";
        QTest::newRow("document") << "document" << 3 << "validate";
        QTest::newRow("recipients") << "recipients" << 10 << "addContactButton";
        QTest::newRow("options") << "options" << 18 << "validateButton";
        QTest::newRow("protection") << "protection" << 4 << "validate";
        QTest::newRow("period") << "period" << 6 << "validateButton";
        QTest::newRow("quality") << "quality" << 6 << "validateButton";
        QTest::newRow("keywords") << "keywords" << 5 << "validateButton";
        QTest::newRow("watermark") << "watermark" << 8 << "validateBtn";
    }

    void printScreensShowFocus()
    {
        QFETCH(QString, screen);
        QFETCH(int, presses);
        QFETCH(QString, reached);
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        prepare(oController);
        VornPrinterWindow oWindow(oController, true);
        QWidget* pScreen = build(screen, oController);
        QVERIFY(pScreen);
        oWindow.show();
        oWindow.setScreen(pScreen);
        QApplication::setActiveWindow(&oWindow);
        QVERIFY(QTest::qWaitForWindowActive(&oWindow));
        // A title: NEXT takes the focus only then.
        if (screen == "document")
            QTest::keyClicks(QApplication::focusWidget(), " 2026");
        QStringList lVisited;
        const QStringList lFailed = walkTabs(&oWindow, presses, &lVisited);
        QVERIFY2(lFailed.isEmpty(), qPrintable(lFailed.join("; ")));
        QVERIFY2(lVisited.contains(reached), qPrintable(lVisited.join(' ')));
        oWindow.setScreen(nullptr);
        delete pScreen;
    }

    void transferPagesShowFocus_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("reached");
        QTest::newRow("name") << "name" << "validate";
        QTest::newRow("contents") << "contents" << "addFile";
    }

    void transferPagesShowFocus()
    {
        QFETCH(QString, page);
        QFETCH(QString, reached);
        QTemporaryDir oFiles;
        QVERIFY(vorntest::writeFile(oFiles.path() + "/rapport.pdf", "%PDF-1.4\n"));
        VornTransferController oController({oFiles.path() + "/rapport.pdf"});
        oController.document().sTitle = QStringLiteral("rapport");
        oController.launch();
        QWidget* pWindow = oController.window();
        QWidget* pPage = page == "name" ? static_cast<QWidget*>(new VornTransferSelectFile(oController, pWindow))
                                        : new VornTransferDetails(oController, pWindow);
        oController.window()->setScreen(pPage);
        QApplication::setActiveWindow(pWindow);
        QVERIFY(QTest::qWaitForWindowActive(pWindow));
        QStringList lVisited;
        const QStringList lFailed = walkTabs(pWindow, 6, &lVisited);
        QVERIFY2(lFailed.isEmpty(), qPrintable(lFailed.join("; ")));
        QVERIFY2(lVisited.contains(reached), qPrintable(lVisited.join(' ')));
    }

    // On the presentations' blue panel (the ring's own colour) and on the
    // window's dark header the ring still stands out: its line reads at 3:1
    // at least against the ground.
    void ringOnTheBluePanel_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("control");
        QTest::newRow("print") << "presentation" << "moreTransfer";
        QTest::newRow("transfer") << "transfer presentation" << "moreTransfer";
        QTest::newRow("print, header") << "presentation" << "disconnectButton";
        QTest::newRow("transfer, header") << "transfer presentation" << "disconnectButton";
    }

    void ringOnTheBluePanel()
    {
        QFETCH(QString, screen);
        QFETCH(QString, control);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        auto* pLink = pTop->findChild<QWidget*>(control);
        if (control == "disconnectButton")
            QMetaObject::invokeMethod(oShown.transfer ? static_cast<QObject*>(oShown.transfer.get())
                                                      : static_cast<QObject*>(oShown.controller.get()),
                                      "disconnectVisible", Q_ARG(bool, true));
        QVERIFY(pLink && pLink->isVisible());
        for (int i = 0; i < 10 && QApplication::focusWidget() != pLink; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pTop, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pLink);
        QCoreApplication::processEvents();
        const QImage oImage = pTop->grab().toImage();
        const QRect oRect(pLink->mapTo(pTop, QPoint(0, 0)), pLink->size());
        const QColor oPanel = oImage.pixelColor(oRect.left() - KSFocusRing::margin() - 3, oRect.center().y());
        // A ground the program's blue does not stand out on.
        QVERIFY2(contrast(oPanel, KSFocusRing::colour()) < 3.0, qPrintable(oPanel.name()));
        // The ring's two pixels along each side, less the rounded corners.
        const QRect oRing = oRect.adjusted(-KSFocusRing::margin(), -KSFocusRing::margin(), KSFocusRing::margin(),
                                           KSFocusRing::margin());
        int nPixels = 0;
        int nStandOut = 0;
        const auto measure = [&](int a_nX, int a_nY) {
            ++nPixels;
            if (contrast(oImage.pixelColor(a_nX, a_nY), oPanel) >= 3.0)
                ++nStandOut;
        };
        for (int nDepth = 0; nDepth < 2; ++nDepth) {
            for (int x = oRing.left() + 5; x <= oRing.right() - 5; ++x) {
                measure(x, oRing.top() + nDepth);
                measure(x, oRing.bottom() - nDepth);
            }
            for (int y = oRing.top() + 5; y <= oRing.bottom() - 5; ++y) {
                measure(oRing.left() + nDepth, y);
                measure(oRing.right() - nDepth, y);
            }
        }
        QVERIFY2(nStandOut >= nPixels * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(nStandOut).arg(nPixels)));
    }

    // Each control of each screen and window is a Tab stop that draws the
    // ring (a choice among buttons is one stop, the arrows reach the others);
    // what a screen shows greyed out is none.
    void everyControlIsReached_data()
    {
        QTest::addColumn<QString>("screen");
        // Controls the walk must not stop on.
        QTest::addColumn<QStringList>("skipped");
        for (const char* sScreen :
             {"presentation", "document", "recipients", "recipient rows", "options", "protection", "period", "quality",
              "keywords", "text print", "anti-capture", "sending done", "login", "manage recipients", "manage options",
              "proxy", "save profile", "content password", "lost password", "code", "two-factor code",
              "shared account", "update download", "protection notice",
              "guests", "transfer presentation", "transfer name", "transfer contents", "transfer done"})
            QTest::newRow(sScreen) << sScreen << QStringList();
        QTest::newRow("watermark, a text") << "watermark" << QStringList{"filigraneImagePath", "filigraneBrowseImage"};
    }

    void everyControlIsReached()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, skipped);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        QStringList lNoRing;
        const QList<QWidget*> lVisited = walkRound(pTop, lNoRing);
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
        QStringList lMissed;
        for (QWidget* pWidget : pTop->findChildren<QWidget*>()) {
            if (pWidget->window() != pTop || !pWidget->isVisible() || !pWidget->isEnabled() || !isControl(pWidget))
                continue;
            if (!lVisited.contains(pWidget) && !reachedThroughItsGroup(pWidget, lVisited))
                lMissed << pWidget->objectName() + " (" + pWidget->metaObject()->className() + ")";
        }
        QStringList lVisitedNames;
        for (QWidget* pWidget : lVisited)
            lVisitedNames << pWidget->objectName();
        QVERIFY2(lMissed.isEmpty(), qPrintable("not reached: " + lMissed.join(", ") + "; reached: " + lVisitedNames.join(' ')));
        QVERIFY2(lNoRing.isEmpty(), qPrintable("no ring: " + lNoRing.join(", ")));
        for (const QString& sSkipped : skipped)
            QVERIFY2(!lVisitedNames.contains(sSkipped), qPrintable(sSkipped));
    }

    // Every control of each screen and window has a name that a screen
    // reader can say, in the user's language: none is left without one or
    // with a placeholder of the forms' editor.
    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char* sScreen :
             {"presentation", "document", "recipients", "recipient rows", "options", "protection", "period", "quality",
              "keywords", "watermark", "text print", "anti-capture", "sending", "sending done", "login",
              "manage recipients", "manage options", "proxy", "save profile", "content password", "lost password", "code",
              "two-factor code", "shared account", "update download", "protection notice", "guests",
              "transfer presentation", "transfer name", "transfer contents", "transfer recipients", "transfer done"})
            QTest::newRow(sScreen) << sScreen;
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, screen);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QCoreApplication::processEvents();
        const QStringList lUnnamed = unnamedControls(oShown.top());
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
        QVERIFY2(lUnnamed.isEmpty(), qPrintable(lUnnamed.join('\n')));
    }

    // The main controls of each screen are named as a user reads them on
    // the screen: after their own label, or what they do and to what,
    // never after a neighbour's text (a help's title, the next field's
    // caption, a count). A combo box, named by its entry, is captioned so:
    // by the label it points to, else by its description.
    void mainControlsNamed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        // The names of the controls of that name, in the screen's order.
        QTest::addColumn<QString>("names");
        const auto row = [](const char* a_sScreen, const char* a_sControl, const QString& a_sNames,
                            const char* a_sLanguage = "") {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(a_sScreen, a_sLanguage, a_sControl)))
                << a_sScreen << a_sLanguage << a_sControl << a_sNames;
        };
        row("document", "documentTitle", "NOM DU DOCUMENT");
        for (const char* sScreen : {"recipients", "manage recipients", "transfer recipients"}) {
            row(sScreen, "contactEdit", "Vos destinataires");
            row(sScreen, "mailNote", "Message aux destinataires");
        }
        row("recipients", "mailNote", "Message to the recipients", "en");
        // The lists, named for what they hold: the recipients, and MANAGE's
        // tabs.
        for (const char* sScreen : {"recipients", "manage recipients", "transfer recipients"})
            row(sScreen, "contactList", "Liste des destinataires");
        row("recipients", "contactList", "Recipient list", "en");
        row("recipients", "contactList", "Lista de destinatarios", "es");
        row("manage recipients", "tabContainer", "Gestion du document");
        row("manage recipients", "tabContainer", "Document management", "en");
        row("manage options", "tabContainer", QString::fromUtf8("Gestión del documento"), "es");
        for (const char* sScreen : {"options", "manage options"}) {
            row(sScreen, "periodBtn", "Personnaliser : Période de consultation");
            row(sScreen, "watermarkBtn", "Personnaliser : Filigrane");
            row(sScreen, "printTextBtn", "Personnaliser : Mentions à l'impression");
            row(sScreen, "infoFilterBtn", "Personnaliser : Gêner la capture");
            row(sScreen, "descTagsBtn", "Personnaliser : Mots-clés");
            row(sScreen, "printCheck", "Interdire l'impression");
        }
        row("options", "periodBtn", "Customise: Consultation period", "en");
        row("options", "descTagsBtn", "Customise: Keywords", "en");
        row("manage options", "contacts", "Destinataires");
        row("manage options", "options", "Options distantes");
        row("period", "startTime", "Du");
        row("period", "deleteBtn", "Supprimer la période");
        row("quality", "qualitySlider", "Qualité d'image");
        row("keywords", "tagEnter", "Mot-clé");
        row("keywords", "deleteBtn", "Supprimer contrat | Supprimer 2026");
        row("keywords", "deleteBtn", "Remove contrat | Remove 2026", "en");
        row("watermark", "filigranePredefinedText", "Texte prédéfini");
        row("watermark", "filigraneFont", "Police");
        row("watermark", "filigraneTextSize", "Taille du texte");
        row("watermark", "filigraneDisposition", "Disposition");
        row("watermark", "filigraneMargin", "Marge page");
        row("watermark", "filigraneOpacity", "Opacité");
        row("watermark", "filigraneFont", "Font", "en");
        row("text print", "tpColorOpacity", "Opacité du texte");
        row("text print", "tpBackOpacity", "Opacité de l'arrière-plan");
        row("text print", "tpMargin", "Marge texte");
        row("text print", "tpPageMargin", "Marge page");
        row("text print", "tpBackOpacity", "Background opacity", "en");
        row("anti-capture", "model", "Modèle");
        row("anti-capture", "backColorWhite", "Couleur du fond : blanc");
        row("anti-capture", "backColorBlack", "Couleur du fond : noir");
        row("anti-capture", "whiteTextColor", "Couleur du texte : blanc");
        row("anti-capture", "blackTextColor", "Couleur du texte : noir");
        row("anti-capture", "backOpacity", "Opacité du fond");
        row("anti-capture", "textOpacity", "Opacité du texte");
        row("anti-capture", "model", "Layout", "en");
        row("anti-capture", "blackTextColor", "Text colour: black", "en");
        row("login", "username", "E-mail");
        row("proxy", "proxyType", "Type de proxy");
        row("proxy", "serverEdit", "Serveur");
        row("proxy", "portEdit", "Port");
        row("proxy", "proxyType", "Proxy type", "en");
        row("transfer name", "contentName", "NOM DU TRANSFERT");
    }

    void mainControlsNamed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, names);
        Shown oShown;
        QVERIFY(show(screen, oShown, language));
        QCoreApplication::processEvents();
        QStringList lNames;
        walkAccessible(QAccessible::queryAccessibleInterface(oShown.top()), [&](QAccessibleInterface* a_pObject) {
            if (a_pObject->object() && a_pObject->object()->objectName() == control)
                lNames << captionOf(a_pObject);
        });
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
        QCOMPARE(lNames.join(" | "), names);
    }

    // A combo box is named by the entry it shows, as Qt names it on Linux
    // (an empty one by its caption), and points to the label that captions
    // it on the screen ("labelled by"), which a reader says first; an entry
    // chosen with the keys is told as it shows, by Qt's value change, which
    // the Linux bridge sends as a change of the box's name.
    void comboBoxesTellTheirEntry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        // The text of the label beside it, empty where none captions it.
        QTest::addColumn<QString>("label");
        const auto row = [](const char* a_sScreen, const char* a_sControl, const QString& a_sLabel,
                            const char* a_sLanguage = "") {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(a_sScreen, a_sLanguage, a_sControl)))
                << a_sScreen << a_sLanguage << a_sControl << a_sLabel;
        };
        row("watermark", "filigranePredefinedText", QString::fromUtf8("Texte prédéfini"));
        row("watermark", "filigraneFont", "Style de texte");
        // The size beside the font: the row's label is the font's.
        row("watermark", "filigraneTextSize", "");
        row("watermark", "filigraneDisposition", "Disposition");
        row("watermark", "filigraneMargin", "Marge page");
        row("watermark", "filigranePredefinedText", "Preset text", "en");
        row("watermark", "filigraneFont", "Text style", "en");
        row("text print", "tpFont", "Style de texte");
        row("text print", "tpFontSize", "");
        row("text print", "tpDisposition", "Disposition");
        row("text print", "tpMargin", "Marge texte");
        row("text print", "tpPageMargin", "Marge page");
        row("text print", "tpMargin", "Text margin", "en");
        row("anti-capture", "model", QString::fromUtf8("Modèle"));
        row("anti-capture", "model", "Layout", "en");
        // No entry chosen yet: named by its caption.
        row("proxy", "proxyType", "Type de proxy");
        row("proxy", "proxyType", "Proxy type", "en");
    }

    void comboBoxesTellTheirEntry()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, label);
        Shown oShown;
        QVERIFY(show(screen, oShown, language));
        auto* pCombo = oShown.top()->findChild<QComboBox*>(control);
        QVERIFY(pCombo && pCombo->isVisible());
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pCombo);
        QCOMPARE(pObject->role(), QAccessible::ComboBox);
        // The caption: a label shown beside the box.
        QCOMPARE(labelledBy(pObject), label);
        if (!label.isEmpty()) {
            QObject* pLabel = pObject->relations(QAccessible::Label).value(0).first->object();
            QVERIFY(qobject_cast<QLabel*>(pLabel) && static_cast<QLabel*>(pLabel)->isVisible());
            QCOMPARE(static_cast<QLabel*>(pLabel)->text(), label);
        }
        // The entry shown, or where none is, the caption.
        const QString sCaption = pCombo->accessibleName().isEmpty() ? label : pCombo->accessibleName();
        QCOMPARE(pObject->text(QAccessible::Name), pCombo->currentIndex() >= 0 ? pCombo->currentText() : sCaption);

        // Another entry chosen with the keys, told as it shows (a proxy's
        // type once a proxy is set by hand).
        if (auto* pManual = oShown.top()->findChild<QRadioButton*>("manualProxy"))
            QTest::mouseClick(pManual, Qt::LeftButton, {}, QPoint(4, pManual->height() / 2));
        QVERIFY(pCombo->isEnabled());
        const int nBefore = pCombo->currentIndex();
        pCombo->setFocus(Qt::TabFocusReason);
        vorntest::AccessibleEvents oEvents;
        QTest::keyClick(pCombo, nBefore + 1 < pCombo->count() ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(pCombo->currentIndex() != nBefore);
        QCOMPARE(pObject->text(QAccessible::Name), pCombo->currentText());
        const QList<AccessibleEvent> lChanges = oEvents.of(pCombo, QAccessible::ValueChanged);
        QCOMPARE(lChanges.size(), 1);
        QCOMPARE(lChanges.first().role, QAccessible::ComboBox);
        QCOMPARE(lChanges.first().name, pCombo->currentText());
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // Letters typed on a closed combo box pick the entry they spell, as Qt
    // does: a reader is told a new entry once, by the box's value change, and
    // nothing where the entry stays; no entry of the closed list claims the
    // focus on the way.
    void lettersOnAClosedBox_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("the entry shown, spelled") << "CONFID" << QStringList();
        QTest::newRow("another entry's first letter") << "B" << QStringList{"BROUILLON"};
        QTest::newRow("another entry, spelled") << "PROJ" << QStringList{"PROJET"};
        QTest::newRow("a letter no entry starts with") << "X" << QStringList();
    }

    void lettersOnAClosedBox()
    {
        QFETCH(QString, letters);
        QFETCH(QStringList, told);
        Shown oShown;
        QVERIFY(show("watermark", oShown));
        auto* pCombo = oShown.top()->findChild<QComboBox*>("filigranePredefinedText");
        QVERIFY(pCombo && pCombo->isVisible() && pCombo->isEnabled());
        QCOMPARE(pCombo->currentText(), QString("CONFIDENTIEL"));
        pCombo->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), pCombo);
        vorntest::AccessibleEvents oEvents;
        for (const QChar cLetter : letters) {
            QTest::keyClick(pCombo, cLetter.toLatin1());
            QCoreApplication::processEvents();
        }
        QVERIFY(!pCombo->view()->isVisible());
        QCOMPARE(oEvents.focusNames(), QStringList());
        QStringList lTold;
        for (const AccessibleEvent& oEvent : oEvents.of(pCombo, QAccessible::ValueChanged))
            lTold << oEvent.name;
        QCOMPARE(lTold, told);
        QCOMPARE(pCombo->currentText(), told.isEmpty() ? QString("CONFIDENTIEL") : told.last());
        QCOMPARE(vorntest::focusedObjects(oShown.top()),
                 QStringList{vorntest::describe(QAccessible::queryAccessibleInterface(pCombo))});
    }

    // A dialog is named after the title or the question it shows, never
    // left nameless or with the forms' editor's placeholder.
    void dialogsNamed_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::newRow("save profile") << "save profile" << "Nommez votre profil";
        QTest::newRow("content password")
            << "content password"
            << QString::fromUtf8("Ce contenu est protégé par un mot de passe, veuillez le saisir pour continuer la "
                                 "gestion des droits.");
        QTest::newRow("lost password") << "lost password" << QString::fromUtf8("Mot de passe oublié");
        QTest::newRow("code") << "code" << "VALIDATION DU POINT D'ACCES PAR TOTP";
        QTest::newRow("two-factor code") << "two-factor code" << "AUTHENTIFICATION PAR DOUBLE FACTEUR";
        QTest::newRow("shared account")
            << "shared account"
            << QString::fromUtf8("Vous vous êtes authentifié sur un compte partagé. Veuillez sélectionner ci-dessous "
                                 "l'utilisateur qui va utiliser ce compte.");
        QTest::newRow("update download") << "update download"
                                         << QString::fromUtf8("Téléchargement de la mise à jour en cours ...");
        QTest::newRow("protection notice")
            << "protection notice"
            << QString::fromUtf8("Attention, une sécurité particulière a été appliqué sur ce contenu pour les "
                                 "destinataires ne disposant pas (encore) d'un compte VornPass :");
        QTest::newRow("guests") << "guests"
                                << QString::fromUtf8("Veuilez trouver ci-dessous les destinataires de votre contenu ne "
                                                     "disposant pas encore d'un compte VornPass :");
    }

    void dialogsNamed()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QAccessibleInterface* pDialog = QAccessible::queryAccessibleInterface(oShown.top());
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
        QCOMPARE(pDialog->role(), QAccessible::Dialog);
        QCOMPARE(pDialog->text(QAccessible::Name), name);
    }

    // MANAGE's two pages are tabs to a reader, the open one selected, and a
    // reader's press opens the other as a click does.
    void manageTabsAreTabs()
    {
        Shown oShown;
        QVERIFY(show("manage recipients", oShown));
        QWidget* pTop = oShown.top();
        QAccessibleInterface* pRecipients = QAccessible::queryAccessibleInterface(pTop->findChild<QWidget*>("contacts"));
        QAccessibleInterface* pOptions = QAccessible::queryAccessibleInterface(pTop->findChild<QWidget*>("options"));
        QVERIFY(pRecipients && pOptions);
        QCOMPARE(pRecipients->role(), QAccessible::PageTab);
        QCOMPARE(pOptions->role(), QAccessible::PageTab);
        QCOMPARE(pRecipients->parent()->role(), QAccessible::PageTabList);
        QVERIFY(pRecipients->state().selected);
        QVERIFY(!pOptions->state().selected);
        QVERIFY(!pRecipients->state().checkable);
        QVERIFY(pOptions->actionInterface());
        AccessibleEvents oEvents;
        pOptions->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(pTop->findChild<QWidget*>("optionsContainer")->isVisible());
        QVERIFY(pOptions->state().selected);
        QVERIFY(!pRecipients->state().selected);
        // Told as a change of selection, the new tab selected and the old one
        // no longer; never as a change of "checked", which a tab has not.
        QStringList lSelections;
        for (const AccessibleEvent& oEvent : oEvents.events()) {
            QVERIFY2(oEvent.type != QAccessible::StateChanged || !oEvent.changed.checked, qPrintable(oEvent.objectName));
            if (oEvent.type == QAccessible::Selection)
                lSelections << oEvent.objectName + (oEvent.state.selected ? " selected" : " not selected");
        }
        lSelections.sort();
        QCOMPARE(lSelections, (QStringList{"contacts not selected", "options selected"}));
        // A press on the open tab changes nothing.
        oEvents.clear();
        pOptions->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(pOptions->state().selected);
        QCOMPARE(oEvents.of(pOptions->object(), QAccessible::Selection).size(), 0);
        QCOMPARE(oEvents.of(pOptions->object(), QAccessible::StateChanged).size(), 0);
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // A help mark is a button a reader presses, its help as its description:
    // the text its bubble shows, which Space (or a reader's press) shows and
    // says, and hides again. A mark that shows with a box (the send mail
    // box's, once "Ne pas envoyer le contenu" is ticked) has help too.
    void helpMarksTellTheirHelp_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("tick"); // the box whose tick shows the mark
        const auto row = [](const char* a_sScreen, const char* a_sMark, const char* a_sLanguage = "",
                            const char* a_sTick = "") {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(a_sScreen, a_sLanguage, a_sMark)))
                << a_sScreen << a_sLanguage << a_sMark << a_sTick;
        };
        row("document", "infoBtn");
        row("document", "infoBtn", "en");
        for (const char* sMark : {"periodHover", "printHover", "downloadHover", "watermarkHover", "tagsHover",
                                  "saveLocalInfo"})
            row("options", sMark);
        row("options", "watermarkHover", "en");
        row("period", "periodInfo");
        row("text print", "infoHover");
        row("text print", "tpPreviewInfo");
        row("text print", "infoHover", "en");
        row("anti-capture", "infoHover");
        row("save profile", "infoBulle");
        row("save profile", "infoBulle", "en");
        row("sending done", "saveInfo");
        row("transfer name", "infoCompress");
        row("options", "sendMailIfLocalInfo", "", "saveLocal");
        row("options", "sendMailIfLocalInfo", "es", "saveLocal");
        row("transfer name", "sendMailIfLocalInfo", "en", "saveLocal");
    }

    void helpMarksTellTheirHelp()
    {
        QFETCH(QString, screen);
        QFETCH(QString, language);
        QFETCH(QString, mark);
        QFETCH(QString, tick);
        Shown oShown;
        QVERIFY(show(screen, oShown, language));
        QWidget* pTop = oShown.top();
        if (!tick.isEmpty()) {
            auto* pBox = pTop->findChild<QAbstractButton*>(tick);
            QVERIFY(pBox);
            pBox->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pBox, Qt::Key_Space);
            QVERIFY(pBox->isChecked());
        }
        auto* pMark = pTop->findChild<KSHoverLabel*>(mark);
        QVERIFY(pMark && pMark->isVisible() && pMark->isEnabled());
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pMark);
        QCOMPARE(pObject->role(), QAccessible::Button);
        QVERIFY(!pObject->state().disabled);
        const QString sHelp = pObject->text(QAccessible::Description);
        QVERIFY(!sHelp.isEmpty());
        QVERIFY(pObject->actionInterface());
        QVERIFY(pObject->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The bubble shown, as plain text.
        const auto bubbles = [pTop, pMark] {
            QStringList lTexts;
            for (QLabel* pLabel : pTop->findChildren<QLabel*>())
                if (pLabel != pMark && pLabel->isVisible() && !pLabel->text().isEmpty())
                    lTexts << (Qt::mightBeRichText(pLabel->text())
                                   ? QTextDocumentFragment::fromHtml(pLabel->text()).toPlainText()
                                   : pLabel->text())
                                  .simplified();
            return lTexts;
        };
        QVERIFY(!bubbles().contains(sHelp));
        pMark->setFocus(Qt::TabFocusReason);
        AccessibleEvents oEvents;
        QTest::keyClick(pMark, Qt::Key_Space);
        QTRY_VERIFY2(bubbles().contains(sHelp), qPrintable(sHelp));
        // (The sending page's own work may say its stages meanwhile.)
        QTRY_COMPARE(oEvents.announcements().count(sHelp), 1);
        oEvents.clear();
        QTest::keyClick(pMark, Qt::Key_Space);
        QTRY_VERIFY(!bubbles().contains(sHelp));
        QVERIFY(vorntest::handlePostedEvents());
        QVERIFY(!oEvents.announcements().contains(sHelp));
        // A reader's press does what Space does.
        pObject->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(bubbles().contains(sHelp));
        QTRY_COMPARE(oEvents.announcements().count(sHelp), 1);
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // MANAGE's locked options: each lock takes the focus to say that its
    // option is unavailable, and why, under the tile's title; the reason is
    // the text its bubble shows.
    void locksSayWhy()
    {
        Shown oShown;
        QVERIFY(show("manage options", oShown));
        QWidget* pTop = oShown.top();
        QStringList lLocks;
        for (KSHoverLabel* pLock : pTop->findChildren<KSHoverLabel*>()) {
            if (!pLock->objectName().endsWith("Lock") || !pLock->isVisible())
                continue;
            QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pLock);
            QCOMPARE(pObject->role(), QAccessible::Button);
            QVERIFY(pObject->state().disabled);
            QVERIFY(pObject->state().focusable);
            // Named after the tile's title as the screen shows it.
            const QString sName = pObject->text(QAccessible::Name);
            QWidget* pTile = pLock->parentWidget()->findChild<QWidget*>(pLock->objectName().chopped(4));
            QVERIFY(pTile);
            auto* pTitle = pTile->findChild<QLabel*>(pTile->objectName() + "Title");
            auto* pBox = pTile->findChild<QCheckBox*>();
            QCOMPARE(sName, pTitle ? pTitle->text() : pBox->text());
            // Why, as its bubble shows it.
            const QString sWhy = pObject->text(QAccessible::Description);
            QCOMPARE(sWhy, QString::fromUtf8("Ces options sont accessibles uniquement à la création du document"));
            pLock->setFocus(Qt::TabFocusReason);
            AccessibleEvents oEvents;
            QTest::keyClick(pLock, Qt::Key_Space);
            QStringList lShown;
            for (QLabel* pLabel : pTop->findChildren<QLabel*>())
                if (pLabel->isVisible() && pLabel->text() == sWhy)
                    lShown << pLabel->text();
            QCOMPARE(lShown.size(), 1);
            QTRY_COMPARE(oEvents.announcements(), QStringList{sWhy});
            QTest::keyClick(pLock, Qt::Key_Space);
            lLocks << sName;
        }
        QCOMPARE(lLocks, (QStringList{"Filigrane", QString::fromUtf8("Mentions à l'impression"),
                                      QString::fromUtf8("Gêner la capture"),
                                      "Ne pas envoyer le contenu sur le serveur"}));
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // The contents screen's eye and bin of each row say what they do, and
    // to which entry (the row's first cell, its name and size).
    void contentsRowActionsNamed()
    {
        Shown oShown;
        QVERIFY(show("transfer contents", oShown));
        // The sending's file, put in the list as the file step does.
        auto* pTree = oShown.top()->findChild<QAbstractItemView*>("transferTreeView");
        auto* pModel = pTree ? qobject_cast<VornTransferDetailModel*>(pTree->model()) : nullptr;
        QVERIFY(pModel);
        pModel->addEntries(QStringList{oShown.files.path() + "/rapport.pdf"});
        QStringList lCells;
        const auto cells = [&] {
            lCells.clear();
            walkAccessible(QAccessible::queryAccessibleInterface(oShown.top()), [&](QAccessibleInterface* a_pObject) {
                if (a_pObject->role() == QAccessible::TreeItem || a_pObject->role() == QAccessible::Cell)
                    lCells << a_pObject->text(QAccessible::Name);
            });
            return lCells.size() >= 3;
        };
        // The view lays its rows out once back in the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(cells(), 20000);
        QVERIFY2(lCells.contains("Ouvrir rapport.pdf"), qPrintable(lCells.join(" | ")));
        QVERIFY2(lCells.contains("Retirer rapport.pdf du transfert"), qPrintable(lCells.join(" | ")));
        QVERIFY2(!lCells.contains(QString()), qPrintable(lCells.join(" | ")));
    }

    // A long list of recipients: Tab goes through every row, the rows out of
    // sight included, and the list scrolls to show the row whose control
    // has the focus, with its ring.
    void scrolledRowsAreReached_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("optionsSeen");
        QTest::newRow("print") << "recipients" << false;
        QTest::newRow("MANAGE") << "manage recipients" << false;
        // Its page of options shown once (its locks made after the rows),
        // then an address already in the list typed again.
        QTest::newRow("MANAGE, after its options") << "manage recipients" << true;
    }

    void scrolledRowsAreReached()
    {
        QFETCH(QString, screen);
        QFETCH(bool, optionsSeen);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        auto* pScreen = pTop->findChild<VornPrinterEnlistment*>();
        QVERIFY(pScreen);
        VornEnlistmentContactList lMore;
        for (int i = 1; i <= 14; ++i)
            lMore.append(new VornEnlistmentContact(QStringLiteral("lecteur%1@vornfiles.test").arg(i), false));
        pScreen->addContactMail(lMore);
        if (optionsSeen) {
            QTest::mouseClick(pTop->findChild<QPushButton*>("options"), Qt::LeftButton);
            QTest::mouseClick(pTop->findChild<QPushButton*>("contacts"), Qt::LeftButton);
            // "Already among the readers": the notice is answered at once.
            KSMessageBox::setNextAnswer(QDialog::Accepted);
            pScreen->addContactMail({new VornEnlistmentContact(QStringLiteral("lecteur3@vornfiles.test"), false)});
        }
        auto* pList = pTop->findChild<QTreeWidget*>("contactList");
        QVERIFY(pList->verticalScrollBar()->maximum() > 0);
        QStringList lRows;
        for (VornPrinterContactCell* pRow : pList->findChildren<VornPrinterContactCell*>())
            if (auto* pCross = pRow->findChild<QWidget*>("deleteContact"); pCross && pCross->isVisibleTo(pRow))
                lRows << pRow->mail();
        QVERIFY(lRows.size() >= 15);

        // The list shows its end, as after an address was added.
        pList->verticalScrollBar()->setValue(pList->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        pTop->findChild<QWidget*>("authorizeRightsInfo")->setFocus(Qt::TabFocusReason);
        QStringList lReached;
        QStringList lHidden;
        const int nOut = KSFocusRing::margin();
        for (int i = 0; i < 200 && focusName(pTop) != "noteInfo"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            QWidget* pFocus = QApplication::focusWidget();
            if (!pList->viewport()->isAncestorOf(pFocus))
                continue;
            auto* pRow = qobject_cast<VornPrinterContactCell*>(pFocus->parentWidget());
            for (QWidget* pParent = pFocus; !pRow && pParent; pParent = pParent->parentWidget())
                pRow = qobject_cast<VornPrinterContactCell*>(pParent);
            QVERIFY(pRow);
            if (pFocus->objectName() == "deleteContact")
                lReached << pRow->mail();
            const QRect oInList(pFocus->mapTo(pList->viewport(), QPoint(0, 0)), pFocus->size());
            if (!pList->viewport()->rect().contains(oInList)) {
                lHidden << pRow->mail() + " " + pFocus->objectName();
                continue;
            }
            const QRect oRect(pFocus->mapTo(pTop, QPoint(0, 0)), pFocus->size());
            const QRect oArea = oRect.adjusted(-nOut, -nOut, nOut, nOut);
            auto* pRing = pTop->findChild<KSFocusRing*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly);
            QVERIFY(pRing && pRing->isVisible());
            const QImage oAfter = pTop->grab(oArea).toImage();
            pRing->hide();
            const QImage oBefore = pTop->grab(oArea).toImage();
            pRing->show();
            const BandChange oChange =
                bandChange(oBefore, oAfter, oRect.translated(-oArea.topLeft()), nOut, KSFocusRing::colour());
            QVERIFY2(oChange.inColour >= oRect.width() + oRect.height(),
                     qPrintable(pRow->mail() + " " + pFocus->objectName()));
        }
        QCOMPARE(focusName(pTop), QString("noteInfo"));
        QVERIFY2(lHidden.isEmpty(), qPrintable("out of sight: " + lHidden.join(", ")));
        QCOMPARE(lReached, lRows);
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // MANAGE's locked tiles stay readable (their title and link at 4.5:1 and
    // more against what the user sees behind them) and still look locked:
    // their title and link differ from those of a free tile.
    void lockedTilesReadable_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("free");
        QTest::newRow("watermark: title") << "watermarkThumbTitle" << "periodThumbTitle";
        QTest::newRow("watermark: link") << "watermarkBtn" << "periodBtn";
        QTest::newRow("printed mentions: title") << "printTextThumbTitle" << "periodThumbTitle";
        QTest::newRow("printed mentions: link") << "printTextBtn" << "periodBtn";
        QTest::newRow("anti-capture: title") << "screenshotThumbTitle" << "periodThumbTitle";
        QTest::newRow("anti-capture: link") << "infoFilterBtn" << "periodBtn";
        QTest::newRow("local save: its box") << "saveLocal" << "printCheck";
    }

    void lockedTilesReadable()
    {
        QFETCH(QString, locked);
        QFETCH(QString, free);
        Shown oShown;
        QVERIFY(show("manage options", oShown));
        QWidget* pTop = oShown.top();
        // Nothing but the page: no focus ring, no pointer over a tile.
        QApplication::focusWidget()->clearFocus();
        QCoreApplication::processEvents();
        const auto textOf = [pTop](const QString& a_sName, double& a_rContrast) {
            auto* pWidget = pTop->findChild<QWidget*>(a_sName);
            const QImage oImage = pTop->grab(QRect(pWidget->mapTo(pTop, QPoint(0, 0)), pWidget->size())).toImage();
            // A check box's text, right of its box.
            const QRect oText = qobject_cast<QCheckBox*>(pWidget) ? oImage.rect().adjusted(30, 0, 0, 0) : oImage.rect();
            a_rContrast = contrastWithin(oImage, oText);
            return darkestWithin(oImage, oText);
        };
        double fLocked = 0;
        double fFree = 0;
        const QColor oLocked = textOf(locked, fLocked);
        const QColor oFree = textOf(free, fFree);
        QVERIFY(!pTop->findChild<QWidget*>(locked)->isEnabled());
        QVERIFY(pTop->findChild<QWidget*>(free)->isEnabled());
        QVERIFY2(fLocked >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(locked).arg(fLocked)));
        QVERIFY2(distance(oLocked, oFree) >= 60, qPrintable(oLocked.name() + " " + oFree.name()));
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // The placeholders of the fields read at 4.5:1 against the field.
    void placeholdersStandOut_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("field");
        QTest::newRow("recipients: the message") << "recipients" << "mailNote";
        QTest::newRow("MANAGE: the message") << "manage recipients" << "mailNote";
        QTest::newRow("recipients: the address") << "recipients" << "contactEdit";
        QTest::newRow("keywords: the new keyword") << "keywords" << "tagEnter";
        QTest::newRow("printed mentions: the free text") << "text print" << "tpText";
        QTest::newRow("watermark: the free text") << "watermark" << "filigraneText";
        QTest::newRow("save profile: the name") << "save profile" << "profileName";
        QTest::newRow("sign-in: the address") << "login" << "username";
    }

    void placeholdersStandOut()
    {
        QFETCH(QString, screen);
        QFETCH(QString, field);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        auto* pField = pTop->findChild<QWidget*>(field);
        QVERIFY(pField && pField->isVisible());
        // Empty, and without the cursor that the focus puts there.
        if (auto* pEdit = qobject_cast<QLineEdit*>(pField)) {
            pEdit->clear();
            QVERIFY(!pEdit->placeholderText().isEmpty());
        } else {
            auto* pNote = qobject_cast<QPlainTextEdit*>(pField);
            pNote->clear();
            QVERIFY(!pNote->placeholderText().isEmpty());
        }
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        QCoreApplication::processEvents();
        const QImage oImage = pTop->grab(QRect(pField->mapTo(pTop, QPoint(0, 0)), pField->size())).toImage();
        // Inside the field's border.
        const double fContrast = contrastWithin(oImage, oImage.rect().adjusted(4, 4, -4, -4));
        QVERIFY2(fContrast >= 4.5, qPrintable(QString::number(fContrast)));
        VornSettings().remove(QStringLiteral("AlternateSecurityWarning"));
    }

    // The keywords of the keywords editor's list, on either of its rows'
    // grounds, read at 4.5:1.
    void keywordsStandOut()
    {
        Shown oShown;
        QVERIFY(show("keywords", oShown));
        QWidget* pTop = oShown.top();
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        QCoreApplication::processEvents();
        QStringList lFound;
        for (QLabel* pKeyword : pTop->findChildren<QLabel*>("keyword")) {
            if (!pKeyword->isVisible())
                continue;
            lFound << pKeyword->text();
            const QImage oImage =
                pTop->grab(QRect(pKeyword->mapTo(pTop, QPoint(0, 0)), pKeyword->size())).toImage();
            const double fContrast = contrastWithin(oImage, oImage.rect());
            QVERIFY2(fContrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(pKeyword->text()).arg(fContrast)));
        }
        lFound.sort();
        QCOMPARE(lFound, (QStringList{"2026", "contrat"}));
    }

    // The pictures of the boxes, radio buttons and help icons are drawn in
    // the blue of the rings and help bubbles, not the old light blue.
    void picturesInTheProgramsBlue_data()
    {
        QTest::addColumn<QString>("picture");
        for (const char* sPicture :
             {"proxy_checkbox-checked.png", "proxy_checkbox-vorn.png", "proxy_checkbox-circle-checked.png",
              "icon_infos_vorn.png", "icon_infos.png", "font_bold_on.png", "btn_position_topleft_on.png"})
            QTest::newRow(sPicture) << sPicture;
    }

    void picturesInTheProgramsBlue()
    {
        QFETCH(QString, picture);
        const QImage oImage = QImage(QStringLiteral(":/images/Resources/") + picture)
                                  .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!oImage.isNull());
        const QColor oOldBlue(41, 162, 226);
        int nBlue = 0;
        int nOld = 0;
        for (int y = 0; y < oImage.height(); ++y) {
            for (int x = 0; x < oImage.width(); ++x) {
                const QColor oPixel = oImage.pixelColor(x, y);
                if (oPixel.alpha() < 128)
                    continue;
                nBlue += distance(oPixel, KSFocusRing::colour()) < 24 ? 1 : 0;
                nOld += distance(oPixel, oOldBlue) < 40 ? 1 : 0;
            }
        }
        QVERIFY2(nBlue >= 10, qPrintable(QString::number(nBlue)));
        QCOMPARE(nOld, 0);
    }

    // The question's two buttons are Tab stops, each drawn with the ring.
    void questionShowsFocus()
    {
        KSMessageBoxYN oBox(QStringLiteral("Voulez-vous quitter ?"), QStringLiteral("Oui"), QStringLiteral("Annuler"));
        oBox.setSafeAnswerNo();
        oBox.show();
        QApplication::setActiveWindow(&oBox);
        QVERIFY(QTest::qWaitForWindowActive(&oBox));
        QStringList lVisited;
        const QStringList lFailed = walkTabs(&oBox, 2, &lVisited);
        QVERIFY2(lFailed.isEmpty(), qPrintable(lFailed.join("; ")));
        QCOMPARE(lVisited, (QStringList{"yesBtn", "noBtn"}));
    }

    // A question or a notice is named after its message: what a reader says
    // as it opens, and again when its subject changes.
    void questionsAreNamed()
    {
        KSMessageBoxYN oQuestion(QStringLiteral("Voulez-vous quitter ?"), QStringLiteral("Oui"), QStringLiteral("Annuler"));
        KSMessageBox oNotice(QStringLiteral("Le document a été <b>envoyé</b>."));
        oNotice.setRichText();
        for (QWidget* pBox : {static_cast<QWidget*>(&oQuestion), static_cast<QWidget*>(&oNotice)}) {
            pBox->show();
            QVERIFY(QTest::qWaitForWindowExposed(pBox));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(&oQuestion)->text(QAccessible::Name),
                 QString("Voulez-vous quitter ?"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&oNotice)->text(QAccessible::Name),
                 QString("Le document a été envoyé."));
        oQuestion.setText(QStringLiteral("Voulez-vous vraiment quitter ?"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&oQuestion)->text(QAccessible::Name),
                 QString("Voulez-vous vraiment quitter ?"));
    }

    // Each text of the questions and notices and each band against its ground.
    void textsStandOut_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("question") << "question";
        QTest::newRow("notice") << "notice";
        QTest::newRow("band: success") << "band 0";
        QTest::newRow("band: valid") << "band 1";
        QTest::newRow("band: error") << "band 2";
    }

    void textsStandOut()
    {
        QFETCH(QString, what);
        QList<QWidget*> lTexts;
        std::unique_ptr<QWidget> pShown;
        if (what == "question") {
            pShown.reset(new KSMessageBoxYN(QStringLiteral("Voulez-vous quitter ?"), QStringLiteral("Oui"),
                                            QStringLiteral("Annuler")));
            lTexts << pShown->findChild<QWidget*>("message") << pShown->findChild<QWidget*>("yesBtn")
                   << pShown->findChild<QWidget*>("noBtn");
        } else if (what == "notice") {
            pShown.reset(new KSMessageBox(QStringLiteral("Le document a été envoyé.")));
            lTexts << pShown->findChild<QWidget*>("message") << pShown->findChild<QWidget*>("okBtn");
        } else {
            struct Screen : VornBaseScreen
            {
                void preShowBandError() override {}
                void preShowBandSuccess() override {}
            };
            auto* pScreen = new Screen;
            pScreen->resize(800, 300);
            pShown.reset(pScreen);
            pScreen->showBand(what.back().digitValue(), QStringLiteral("OPTION(S) MISE(S) A JOUR AVEC SUCCES"));
            lTexts << pScreen->findChild<QWidget*>("band");
        }
        pShown->show();
        QVERIFY(QTest::qWaitForWindowExposed(pShown.get()));
        // A band is measured as it first shows: it does not fade in.
        for (QWidget* pText : lTexts) {
            QVERIFY(pText);
            const QImage oImage =
                pShown->grab(QRect(pText->mapTo(pShown.get(), QPoint(0, 0)), pText->size())).toImage();
            // Inside the border that marks the default button.
            const QRect oInside = oImage.rect().adjusted(3, 3, -3, -3);
            const double fContrast = contrastWithin(oImage, oInside);
            QVERIFY2(fContrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(pText->objectName()).arg(fContrast)));
        }
    }

    // MANAGE's success band, on either tab, lies over no control while it
    // shows: the options' tiles and boxes stay seen and reachable.
    void manageBandLeavesTheControls_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("options") << "options";
        QTest::newRow("recipients") << "contacts";
    }

    void manageBandLeavesTheControls()
    {
        QFETCH(QString, tab);
        QTemporaryDir oFolder;
        VornManagerController oController(oFolder.path() + "/copie.vorn", true);
        loadServiceConfiguration(oController, "\"Options\":{}");
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        VornPrinterWindow oWindow(oController, false);
        auto* pScreen = new VornManagerSecurity(oController);
        oWindow.setScreen(pScreen);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        QTest::mouseClick(pScreen->findChild<QPushButton*>(tab), Qt::LeftButton);
        emit oController.updateDone();
        auto* pBand = pScreen->findChild<QLabel*>("band");
        QTRY_VERIFY(pBand->isVisible());
        const QRect oBand(pBand->mapTo(&oWindow, QPoint(0, 0)), pBand->size());
        QStringList lCovered;
        for (QWidget* pWidget : pScreen->findChildren<QWidget*>()) {
            // A help icon may lie under the band where no stretch is free of
            // controls: it only shows a tip, and is back within seconds.
            const bool bControl = pWidget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(pWidget);
            if (!bControl || !pWidget->isVisible() || pBand->isAncestorOf(pWidget)
                || qobject_cast<KSHoverLabel*>(pWidget))
                continue;
            if (QRect(pWidget->mapTo(&oWindow, QPoint(0, 0)), pWidget->size()).intersects(oBand))
                lCovered << pWidget->objectName();
        }
        QVERIFY2(lCovered.isEmpty(), qPrintable(lCovered.join(' ')));
        oWindow.setScreen(nullptr);
        delete pScreen;
    }

    // MANAGE's "updated" band reads at 4.5:1 in every frame from its first to
    // its last: it is never drawn faded over the screen.
    void manageBandReadableThroughout()
    {
        QTemporaryDir oFolder;
        VornManagerController oController(oFolder.path() + "/copie.vorn", true);
        loadServiceConfiguration(oController, "\"Options\":{}");
        oController.document().lContacts.append(new VornEnlistmentContact(kReader, false));
        VornPrinterWindow oWindow(oController, false);
        auto* pScreen = new VornManagerSecurity(oController);
        oWindow.setScreen(pScreen);
        oWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oWindow));
        pScreen->setBandDuration(1500);
        emit oController.updateDone();
        auto* pBand = pScreen->findChild<QLabel*>("band");
        QVERIFY(pBand->isVisible());
        QElapsedTimer oClock;
        oClock.start();
        int nFrames = 0;
        double fWorst = 21;
        while (pBand->isVisible() && oClock.elapsed() < 20000) {
            const QRect oBand(pBand->mapTo(&oWindow, QPoint(0, 0)), pBand->size());
            const QImage oImage = oWindow.grab(oBand).toImage();
            // Its white text against its ground as drawn (a faded band lets
            // the screen through).
            QColor oLightest = Qt::black;
            for (int y = 0; y < oImage.height(); ++y)
                for (int x = 0; x < oImage.width(); ++x)
                    if (luminance(oImage.pixelColor(x, y)) > luminance(oLightest))
                        oLightest = oImage.pixelColor(x, y);
            fWorst = qMin(fWorst, contrast(oImage.pixelColor(2, 2), oLightest));
            ++nFrames;
            QTest::qWait(25);
        }
        QVERIFY(pBand->isHidden());
        QVERIFY(nFrames >= 5);
        QVERIFY2(fWorst >= 4.5, qPrintable(QStringLiteral("%1 over %2 frames").arg(fWorst).arg(nFrames)));
        oWindow.setScreen(nullptr);
        delete pScreen;
    }

    // An assistive technology's press on CONFIRMER confirms, as a click does.
    void accessiblePressConfirms()
    {
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        prepare(oController);
        VornAlternateSecurity oScreen(&oController);
        oScreen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oScreen));
        QSignalSpy oConfirmed(&oScreen, SIGNAL(validate()));
        auto* pConfirm = oScreen.findChild<QPushButton*>("validate");
        QVERIFY(pConfirm && pConfirm->isEnabled());
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pConfirm);
        QVERIFY(pAccessible && pAccessible->actionInterface());
        QVERIFY(pAccessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        pAccessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(oConfirmed.count(), 1);
    }

    // A choice made through a reader's own action on its control (the
    // toggle that Qt gives a radio button or a check box, which voice
    // control and switch devices use too) does what a click does: the
    // controls that follow it show or hide, come into play or leave it.
    // Each step: "control: +usable -unusable ...", a control acted on, then
    // the controls that must be shown and enabled (+) or hidden or disabled
    // (-); without a control, the state before any action.
    void readerChoicesAct_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("protection modes")
            << "protection"
            << QStringList{": -passEdit +validate", "protectVPPass: +passEdit -validate",
                           "protectVornPass: -passEdit +validate", "protectPassword: +passEdit -validate",
                           "protectLink: -passEdit +validate"};
        QTest::newRow("proxy modes and credentials")
            << "proxy"
            << QStringList{": -scriptAddress -serverEdit",
                           "scriptProxy: +scriptAddress +browsePAC +needAuth -serverEdit -userEdit",
                           "needAuth: +userEdit +passwordEdit",
                           "manualProxy: +proxyType +serverEdit +portEdit +userEdit -scriptAddress -browsePAC",
                           "autoProxy: -serverEdit -proxyType +userEdit", "needAuth: -userEdit -passwordEdit",
                           "noProxy: -needAuth"};
        QTest::newRow("watermark kinds")
            << "watermark"
            << QStringList{": +filigraneText -filigraneBrowseImage",
                           "filigraneImageType: +filigraneBrowseImage +filigraneImagePath -filigraneText",
                           "filigraneNoType: -filigraneBrowseImage -filigraneOpacity -filigraneText",
                           "filigraneTextType: +filigraneText +filigraneFont +filigraneOpacity"};
        QTest::newRow("printed mentions' style") << "text print"
                                                 << QStringList{": -defaultConf", "tpBold: +defaultConf"};
        QTest::newRow("print options' local copy")
            << "options" << QStringList{": -sendMailIfLocal", "saveLocal: +sendMailIfLocal", "saveLocal: -sendMailIfLocal"};
        QTest::newRow("transfer's local copy") << "transfer name"
                                               << QStringList{": -sendMailIfLocal", "saveLocal: +sendMailIfLocal"};
    }

    void readerChoicesAct()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, steps);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        const auto usable = [pTop](const QString& a_sName) {
            auto* pControl = pTop->findChild<QWidget*>(a_sName);
            return pControl && pControl->isVisibleTo(pTop) && pControl->isEnabled();
        };
        for (const QString& sStep : steps) {
            const QString sControl = sStep.section(':', 0, 0);
            if (!sControl.isEmpty()) {
                auto* pControl = pTop->findChild<QAbstractButton*>(sControl);
                QVERIFY2(pControl, qPrintable(sControl));
                QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pControl);
                QVERIFY(pObject && pObject->actionInterface());
                QVERIFY2(pObject->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()),
                         qPrintable(sControl));
                const bool bWas = pControl->isChecked();
                pObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                QTRY_VERIFY2(pControl->isChecked() != bWas, qPrintable(sStep));
            }
            for (const QString& sExpected : sStep.section(':', 1).split(' ', Qt::SkipEmptyParts)) {
                const bool bUsable = sExpected.startsWith('+');
                QTRY_VERIFY2(usable(sExpected.mid(1)) == bUsable, qPrintable(sStep + " / " + sExpected));
            }
        }
    }

    // The editors' style toggles changed through a reader's own action show
    // their new style in the preview at once, as a click does.
    void readerStyleTogglesRepaintThePreview_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("preview");
        for (const char* sToggle : {"filigraneBold", "filigraneItalic", "filigraneUnderline"})
            QTest::newRow(sToggle) << "watermark" << sToggle << "filigranePreview";
        for (const char* sToggle : {"tpBold", "tpItalic", "tpUnderline"})
            QTest::newRow(sToggle) << "text print" << sToggle << "tpPreview";
    }

    void readerStyleTogglesRepaintThePreview()
    {
        QFETCH(QString, screen);
        QFETCH(QString, toggle);
        QFETCH(QString, preview);
        Shown oShown;
        QVERIFY(show(screen, oShown));
        QWidget* pTop = oShown.top();
        auto* pToggle = pTop->findChild<QAbstractButton*>(toggle);
        auto* pPreview = pTop->findChild<QWidget*>(preview);
        QVERIFY(pToggle && pPreview && pPreview->isVisible());
        // The picture the preview shows now, then what it paints from here.
        QVERIFY(QTest::qWaitForWindowExposed(pPreview->window()));
        QVERIFY(vorntest::handlePostedEvents());
        PaintCounter oPaints;
        pPreview->installEventFilter(&oPaints);
        QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(pToggle);
        QVERIFY(pObject && pObject->actionInterface());
        const bool bWas = pToggle->isChecked();
        pObject->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(pToggle->isChecked(), !bWas);
        QTRY_VERIFY2(oPaints.m_nPaints > 0, qPrintable(toggle));
    }

    // Without a compositing manager (the offscreen platform has none) the
    // overlays draw an opaque ground around their panel, not black.
    void overlaysWithoutCompositor_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<bool>("compositing");
        QTest::newRow("save profile, no compositor") << "profile" << false;
        QTest::newRow("protection alert, no compositor") << "alert" << false;
        QTest::newRow("save profile, compositor") << "profile" << true;
        QTest::newRow("protection alert, compositor") << "alert" << true;
    }

    void overlaysWithoutCompositor()
    {
        QFETCH(QString, overlay);
        QFETCH(bool, compositing);
        if (!compositing)
            QVERIFY(!KSUtilities::compositing());
        KSUtilities::setCompositingOverride(compositing ? 1 : 0);
        PrintJob oJob;
        WizardController oController(oJob.folder.path(), oJob.name);
        prepare(oController);
        std::unique_ptr<QDialog> pDialog;
        if (overlay == "profile")
            pDialog.reset(new VornSaveProfile(oController));
        else
            pDialog.reset(new VornAlternateSecurityAlert(oController));
        QCOMPARE(pDialog->testAttribute(Qt::WA_TranslucentBackground), compositing);
        if (compositing)
            return;
        pDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(pDialog.get()));
        const QImage oImage = pDialog->grab().toImage();
        // The top strip of the profile dialog, the veil of the alert.
        const QColor oCorner = oImage.pixelColor(2, 2);
        QCOMPARE(oCorner.alpha(), 255);
        QVERIFY2(luminance(oCorner) > 0.01, qPrintable(oCorner.name()));
    }
};

QTEST_MAIN(TestFocusAndContrast)
#include "tst_focusandcontrast.moc"
