#pragma once
// Shared by the print wizard's screen tests: a print controller signed in to
// the local service with a job of its own, and the small drivers of screens
// and modal dialogs.
#include "app/vornprinterwindow.h"
#include "core/vorntasks.h"
#include "protection/vornprintercontroller.h"
#include "protection/containerreader.h"

#include "common/localservice.h"
#include "common/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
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

} // namespace vorntest
