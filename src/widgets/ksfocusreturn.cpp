#include "ksfocusreturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace kestrane {

namespace {

// Set on a question whose asker gives the keyboard its place once answered.
const char* const kAfterAnswer = "ksReturnAfterAnswer";

QDialog* watchedDialog(QObject* a_pWatched)
{
    if (!a_pWatched->isWidgetType())
        return nullptr;
    auto* pDialog = qobject_cast<QDialog*>(a_pWatched);
    return pDialog && pDialog->isWindow() ? pDialog : nullptr;
}

} // namespace

void KSFocusReturn::install()
{
    // Interface thread only; lives as long as the application.
    static QPointer<KSFocusReturn> s_pFilter;
    // A program without widgets has no dialog to watch.
    auto* pApplication = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (s_pFilter || !pApplication)
        return;
    s_pFilter = new KSFocusReturn;
    s_pFilter->setParent(pApplication);
    pApplication->installEventFilter(s_pFilter);
}

void KSFocusReturn::returnAfterAnswer(QDialog* a_pDialog)
{
    install();
    a_pDialog->setProperty(kAfterAnswer, true);
}

void KSFocusReturn::forget(QObject* a_pDialog)
{
    m_hBefore.remove(a_pDialog);
}

bool KSFocusReturn::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    const QEvent::Type eType = a_pEvent->type();
    if (eType != QEvent::Show && eType != QEvent::Hide)
        return false;
    QDialog* pDialog = watchedDialog(a_pWatched);
    if (!pDialog)
        return false;
    if (eType == QEvent::Show) {
        // A second show (a dialog moved between screens) keeps the first record.
        if (!m_hBefore.contains(pDialog)) {
            QWidget* pActive = QApplication::activeWindow();
            // A question that follows one just answered, whose window has
            // not taken the keyboard back yet.
            if (pActive == pDialog || (pActive && !pActive->isVisible()))
                pActive = nullptr;
            QWidget* pFocus = pActive ? pActive->focusWidget() : nullptr;
            if (!pActive && pDialog->parentWidget())
                pActive = pDialog->parentWidget()->window();
            m_hBefore.insert(pDialog, {pActive, pFocus});
            connect(pDialog, &QObject::destroyed, this, &KSFocusReturn::forget, Qt::UniqueConnection);
        }
        pDialog->activateWindow();
        return false;
    }
    // Hidden.
    const Before oBefore = m_hBefore.take(pDialog);
    QWidget* pWindow = oBefore.window;
    if (!pWindow || !pWindow->isVisible() || pWindow == pDialog)
        return false;
    // Another dialog of the program took over meanwhile: it keeps the
    // keyboard. One of this dialog's own (a question whose answer closes
    // it) then gives the keyboard back where this one would have.
    QWidget* pActive = QApplication::activeWindow();
    if (pActive && pActive != pDialog && pActive != pWindow && pActive->isVisible()) {
        const auto itOver = m_hBefore.find(pActive);
        if (itOver != m_hBefore.end() && itOver->window == pDialog)
            *itOver = oBefore;
        return false;
    }
    if (pDialog->property(kAfterAnswer).toBool()) {
        // Once the asker is done with the answer; a question it asks next
        // takes the keyboard meanwhile, and gives it back in its turn.
        QTimer::singleShot(0, pWindow, [oBefore] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal || !pModal->isVisible())
                giveBack(oBefore);
        });
        return false;
    }
    giveBack(oBefore);
    return false;
}

void KSFocusReturn::giveBack(const Before& a_oBefore)
{
    QWidget* pWindow = a_oBefore.window;
    if (!pWindow || !pWindow->isVisible())
        return;
    pWindow->activateWindow();
    QApplication::setActiveWindow(pWindow);
    // The control the window has kept, unless it went (hidden or disabled):
    // a screen that changed behind the dialog chose its own. Else the one
    // that had the focus when the dialog opened, if it is there again.
    const auto usable = [pWindow](const QWidget* a_pControl) {
        return a_pControl && a_pControl->window() == pWindow && a_pControl->isVisible() && a_pControl->isEnabled();
    };
    QWidget* pFocus = pWindow->focusWidget();
    if (!usable(pFocus))
        pFocus = a_oBefore.focus;
    if (usable(pFocus))
        pFocus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace kestrane
