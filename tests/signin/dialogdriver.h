#pragma once

// Drives modal dialogs from a test. A dialog run with exec() blocks the code
// that opened it, so the test arranges beforehand what to do once the dialog
// shows: a timer, which fires inside the dialog's own event loop, waits for a
// visible top-level widget of the type and runs the action on it.

#include "app/vorncontroller.h"
#include "common/unanswereddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace vorntest {

template <class T>
T* visibleTopLevel()
{
    const QWidgetList oWidgets = QApplication::topLevelWidgets();
    for (QWidget* pWidget : oWidgets) {
        if (auto* pFound = qobject_cast<T*>(pWidget)) {
            if (pFound->isVisible())
                return pFound;
        }
    }
    return nullptr;
}

// Watches for a visible T (every 20 ms, for at most a_nTimeoutMs) and runs the
// action once on it. The watch ends with the returned object: keep it for the
// scope of the step that opens the dialog. The default bound is generous: a
// dialog that a sign-in opens may come late on a loaded machine, and one
// left unanswered would hold the test in its own event loop.
class DialogWatch
{
public:
    QTimer m_oTimer;
    QElapsedTimer m_oElapsed;
    bool m_bDone = false;
    explicit operator bool() const { return m_bDone; }
};

template <class T>
std::unique_ptr<DialogWatch> whenShown(std::function<void(T*)> a_fAction, int a_nTimeoutMs = 180000)
{
    auto pWatch = std::make_unique<DialogWatch>();
    DialogWatch* pRaw = pWatch.get();
    pRaw->m_oElapsed.start();
    QObject::connect(&pRaw->m_oTimer, &QTimer::timeout, &pRaw->m_oTimer, [pRaw, a_fAction, a_nTimeoutMs]() {
        if (T* pWidget = visibleTopLevel<T>()) {
            pRaw->m_oTimer.stop();
            pRaw->m_bDone = true;
            a_fAction(pWidget);
        } else if (pRaw->m_oElapsed.elapsed() > a_nTimeoutMs) {
            pRaw->m_oTimer.stop();
        }
    });
    pRaw->m_oTimer.start(20);
    return pWatch;
}

// Watches, for a_nTimeoutMs, for a T that should not show: one that does is
// refused at once, so that the step that opened it goes on, and the watch
// says it was shown.
template <class T>
std::unique_ptr<DialogWatch> refuseWhenShown(int a_nTimeoutMs)
{
    return whenShown<T>([](T* a_pDialog) { a_pDialog->done(QDialog::Rejected); }, a_nTimeoutMs);
}

// Runs the application's own event loop, as the program does, with a_fAction
// started from it; true when the program quit it, false when it was still
// running after a_nTimeoutMs. (A quit outside the application's loop would
// leave every later event loop of the test ending at once.)
inline bool runUntilQuit(std::function<void()> a_fAction, int a_nTimeoutMs = 30000)
{
    bool bTimedOut = false;
    QTimer::singleShot(0, a_fAction);
    QTimer oLimit;
    oLimit.setSingleShot(true);
    QObject::connect(&oLimit, &QTimer::timeout, [&bTimedOut]() {
        bTimedOut = true;
        QCoreApplication::exit(1);
    });
    oLimit.start(a_nTimeoutMs);
    QCoreApplication::exec();
    return !bTimedOut;
}


inline void click(QWidget* a_pRoot, const char* a_sName)
{
    auto* pButton = a_pRoot->findChild<QAbstractButton*>(QString::fromLatin1(a_sName));
    QVERIFY2(pButton, a_sName);
    QVERIFY2(pButton->isEnabled(), a_sName);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

template <class T>
T* child(QWidget* a_pRoot, const char* a_sName)
{
    return a_pRoot->findChild<T*>(QString::fromLatin1(a_sName));
}

// A controller of no particular mode: closing is recorded, then done as the
// base class does it (cancel flag, every background task waited for, quit).
class TestController : public kestrane::VornController
{
public:
    int m_nForcedCloses = 0;
    int m_nCloses = 0;

    void saveProfile() override {}
    void closeVornPrinter(bool a_bForce) override
    {
        ++m_nCloses;
        if (a_bForce)
            ++m_nForcedCloses;
        kestrane::VornController::closeVornPrinter(a_bForce);
    }
};

} // namespace vorntest
