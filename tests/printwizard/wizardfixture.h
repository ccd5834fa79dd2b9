#pragma once
// Shared by the print wizard's screen tests: a print controller signed in to
// the local service with a job of its own, and the small drivers of screens
// and modal dialogs.
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "printwizard/vornprintermodify.h"
#include "printwizard/vornprinteroutputs.h"
#include "printwizard/vornprinterpres.h"
#include "printwizard/vornprinterselectfile.h"
#include "protection/vornprintercontroller.h"
#include "protection/containerreader.h"
#include "recipients/vornprinterenlistment.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace vorntest {

const char* const kWizardPassword = "Wizard-Password-1";

// A one-page job whose page reads "Rapport annuel".
const QByteArray kAnnualReport = "%!PS-Adobe-3.0\n/Helvetica findfont 24 scalefont setfont\n"
                                 "72 700 moveto (Rapport annuel) show showpage\n";

// A print controller whose forced closes are counted instead of ending the
// program, when the test asks for it.
class WizardController : public kestrane::VornPrinterController
{
public:
    using kestrane::VornPrinterController::VornPrinterController;
    bool m_bCountCloses = false;
    int m_nCloses = 0;

    void closeVornPrinter(bool a_bForce = false) override
    {
        if (m_bCountCloses) {
            ++m_nCloses;
            return;
        }
        kestrane::VornPrinterController::closeVornPrinter(a_bForce);
    }
};

// Starts print wizards as the login screen would: the job's window opens and
// the sign-in runs, then the wizard goes on by itself.
class WizardStarter
{
public:
    std::unique_ptr<WizardController> start(PrintJob& a_oJob, const QString& a_sLogin)
    {
        auto pController = std::make_unique<WizardController>(a_oJob.folder.path(), a_oJob.name);
        pController->launch();
        // The sign-in reads the password on its own thread and wipes it when
        // done: a buffer of its own that lives as long as the test.
        m_lPasswords.append(QByteArray(kWizardPassword));
        pController->connectUser(a_sLogin, m_lPasswords.last().data(), false, true);
        return pController;
    }

private:
    QList<QByteArray> m_lPasswords;
};

// Signs the controller in on the local service, without the screens that
// follow a sign-in; false when it failed.
inline bool signInQuietly(kestrane::VornPrinterController& a_oController, const QString& a_sLogin)
{
    using kestrane::VornController;
    using kestrane::VornPrinterController;
    QObject::disconnect(&a_oController, &VornController::connectUserDoneSig, &a_oController,
                        &VornPrinterController::connectUserDone);
    QSignalSpy oDone(&a_oController, &VornController::connectUserDoneSig);
    QByteArray oPassword(kWizardPassword);
    a_oController.connectUser(a_sLogin, oPassword.data(), false, true);
    oDone.wait(vorntest::kSignInMs);
    kestrane::VornTasks::waitAll();
    QObject::connect(&a_oController, SIGNAL(connectUserDoneSig()), &a_oController, SLOT(connectUserDone()));
    return !oDone.isEmpty();
}

inline void waitForTasks()
{
    kestrane::VornTasks::waitAll();
    QCoreApplication::processEvents();
}

// The widget that has the keyboard focus, or the one a_pWindow gives it to
// once active.
inline QWidget* focused(QWidget* a_pWindow)
{
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus ? pFocus : a_pWindow->focusWidget();
}

template <typename T = QAbstractButton>
T* child(QWidget* a_pScreen, const char* a_sName)
{
    return a_pScreen ? a_pScreen->findChild<T*>(QString::fromLatin1(a_sName)) : nullptr;
}

// A real click; a check box is clicked on its box.
inline bool clickOn(QWidget* a_pScreen, const char* a_sName)
{
    auto* pButton = child<QAbstractButton>(a_pScreen, a_sName);
    if (!pButton)
        return false;
    if (qobject_cast<QCheckBox*>(pButton))
        QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, pButton->height() / 2));
    else
        QTest::mouseClick(pButton, Qt::LeftButton);
    return true;
}

// Runs a_fAct on the first modal dialog of type Dialog that shows, then stops
// watching.
template <typename Dialog>
class DialogAction : public QObject
{
public:
    explicit DialogAction(std::function<void(Dialog*)> a_fAct) : m_fAct(std::move(a_fAct))
    {
        connect(&m_oTimer, &QTimer::timeout, this, [this] {
            auto* pDialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!pDialog || !pDialog->isVisible())
                return;
            m_oTimer.stop();
            ++m_nSeen;
            m_fAct(pDialog);
        });
        m_oTimer.start(20);
    }
    int m_nSeen = 0;

private:
    std::function<void(Dialog*)> m_fAct;
    QTimer m_oTimer;
};

// Started by a_oStarter as the login screen starts it: signed in, on the
// document step (the presentation passed when shown); null when it did not
// come.
inline std::unique_ptr<WizardController> atDocumentStep(WizardStarter& a_oStarter, PrintJob& a_oJob,
                                                        const QString& a_sLogin)
{
    auto pController = a_oStarter.start(a_oJob, a_sLogin);
    QSignalSpy oSignInError(pController.get(), &kestrane::VornController::connectUserError);
    QElapsedTimer oClock;
    oClock.start();
    while (oSignInError.isEmpty() && oClock.elapsed() < vorntest::kSignInMs) {
        QWidget* pScreen = pController->window()->currentScreen;
        if (qobject_cast<kestrane::VornPrinterPres*>(pScreen))
            clickOn(pScreen, "nextStep");
        if (qobject_cast<kestrane::VornPrinterSelectFile*>(pController->window()->currentScreen))
            return pController;
        QTest::qWait(50);
    }
    return nullptr;
}

// The recipients step once its editor is ready (null when it did not come).
inline QWidget* recipientsReady(WizardController& a_oController)
{
    for (int i = 0; i < 600; ++i) {
        QWidget* pScreen = a_oController.window()->currentScreen;
        if (qobject_cast<kestrane::VornPrinterEnlistment*>(pScreen)
            && child<QLineEdit>(pScreen, "contactEdit")->isEnabled())
            return pScreen;
        QTest::qWait(50);
    }
    return nullptr;
}

// SUIVANT on the document step, then the recipients step once its editor
// is ready (null when it did not come).
inline QWidget* toRecipients(WizardController& a_oController)
{
    return clickOn(a_oController.window()->currentScreen, "validate") ? recipientsReady(a_oController) : nullptr;
}

// The document of that content name, chosen in the picker from the
// document step.
inline bool chooseInPicker(WizardController& a_oController, const QString& a_sContentName)
{
    if (!clickOn(a_oController.window()->currentScreen, "modifyDocument"))
        return false;
    auto* pPicker = qobject_cast<kestrane::VornPrinterModify*>(a_oController.window()->currentScreen);
    if (!pPicker)
        return false;
    auto* pTable = pPicker->findChild<QTableWidget*>("fileTable");
    for (int i = 0; i < 600 && !pTable->isEnabled(); ++i)
        QTest::qWait(50);
    child<QLineEdit>(pPicker, "filter")->clear();
    for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
        if (pTable->item(nRow, 0)->data(Qt::UserRole).toString() != a_sContentName)
            continue;
        QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          pTable->visualItemRect(pTable->item(nRow, 1)).center());
        return clickOn(pPicker, "validateBtn")
               && qobject_cast<kestrane::VornPrinterSelectFile*>(a_oController.window()->currentScreen);
    }
    return false;
}

// The address typed on the recipients step and looked up, until the step
// may go on.
inline bool addRecipient(QWidget* a_pRecipients, const QString& a_sAddress)
{
    QTest::keyClicks(child<QLineEdit>(a_pRecipients, "contactEdit"), a_sAddress);
    if (!clickOn(a_pRecipients, "addContactButton"))
        return false;
    for (int i = 0; i < 600 && !child<QWidget>(a_pRecipients, "validateButton")->isEnabled(); ++i)
        QTest::qWait(50);
    return child<QWidget>(a_pRecipients, "validateButton")->isEnabled();
}

// Applies the profile named a_sName from the document step's list, by the
// keys, and waits until the list may be used again.
inline bool applyProfile(WizardController& a_oController, const QString& a_sName)
{
    auto* pList = child<QComboBox>(a_oController.window()->currentScreen, "profiles");
    if (!pList)
        return false;
    pList->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 5 && pList->currentText() != a_sName; ++i)
        QTest::keyClick(pList, Qt::Key_Down);
    QTest::keyClick(pList, Qt::Key_Return);
    kestrane::VornTasks::waitAll();
    return QTest::qWaitFor([pList] { return pList->isEnabled(); }, 60000);
}

// ENVOYER MAINTENANT on the recipients step, then the sending until it ends
// or gives the steps back with a notice (read into a_rlTold): the recipients
// step then, once ready; null when it did not come back.
inline QWidget* sendNowUntilToldBack(WizardController& a_oController, QWidget* a_pRecipients, QStringList& a_rlTold)
{
    NoticeReader oNotices;
    if (!clickOn(a_pRecipients, "sendNow")
        || !qobject_cast<kestrane::VornPrinterOutputs*>(a_oController.window()->currentScreen))
        return nullptr;
    const bool bEnded = QTest::qWaitFor([&] { return !oNotices.m_lShown.isEmpty() || a_oController.m_bSent; }, 120000);
    a_rlTold = oNotices.m_lShown;
    return bEnded && !a_rlTold.isEmpty() ? recipientsReady(a_oController) : nullptr;
}

// Waits for the end of the sending started on the protection screen.
inline bool sendingEnds(WizardController& a_oController, QString& a_rsError)
{
    using kestrane::VornPrinterController;
    QSignalSpy oDone(&a_oController, &VornPrinterController::vornFinalizationDone);
    QSignalSpy oFailed(&a_oController, &VornPrinterController::vornFinalizationError);
    QSignalSpy oFatal(&a_oController, &VornPrinterController::vornConversionError);
    for (int i = 0; i < 1200 && oDone.isEmpty() && oFailed.isEmpty() && oFatal.isEmpty(); ++i)
        QTest::qWait(50);
    if (!oFailed.isEmpty())
        a_rsError = oFailed.first().first().toString();
    if (!oFatal.isEmpty())
        a_rsError = oFatal.first().first().toString();
    return oDone.count() == 1 && a_oController.m_bSent;
}

} // namespace vorntest
