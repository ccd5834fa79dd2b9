#include "ksbusyfocus.h"

#include "ksaccessibility.h"
#include "ksannouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kestrane {

const char* const KSBusyFocus::kObjectName = "ksBusyFocus";

namespace {

// A widget that draws nothing and takes neither the pointer nor a Tab stop:
// it only holds the keyboard focus, shown while it does.
class Holder : public QWidget
{
public:
    explicit Holder(QWidget* a_pWindow) : QWidget(a_pWindow)
    {
        setObjectName(QLatin1String(KSBusyFocus::kObjectName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        hide();
    }

    QPointer<QWidget> heldFor;
    // The controls disabled for the wait, by every hold() since the holder
    // took the focus.
    QList<QPointer<QWidget>> waiting;

protected:
    void focusInEvent(QFocusEvent* a_pEvent) override
    {
        QWidget::focusInEvent(a_pEvent);
        // Named for this wait before a reader is told it has the focus: a
        // reader takes no change from a window in the background, and the
        // holder is often renamed there (a question over the window, the
        // keyboard not yet given back), then focused under the name it had
        // for an earlier wait.
        QAccessibleEvent oNamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&oNamed);
    }

    void focusOutEvent(QFocusEvent* a_pEvent) override
    {
        QWidget::focusOutEvent(a_pEvent);
        // The focus went elsewhere for good (not to another window for a
        // while): nothing to hold any more. Hidden once the change is over.
        const Qt::FocusReason eReason = a_pEvent->reason();
        if (eReason == Qt::ActiveWindowFocusReason || eReason == Qt::PopupFocusReason)
            return;
        QTimer::singleShot(0, this, [this] {
            if (window()->focusWidget() != this) {
                heldFor = nullptr;
                waiting.clear();
                hide();
            }
        });
    }
};

// A reader hears the wait as a progress without a value, busy.
class HolderObject : public QAccessibleWidget
{
public:
    explicit HolderObject(QWidget* a_pWidget) : QAccessibleWidget(a_pWidget, QAccessible::ProgressBar) {}

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.busy = true;
        oState.focusable = true;
        return oState;
    }
};

QAccessibleInterface* holderFactory(const QString&, QObject* a_pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(a_pObject);
    if (pWidget && pWidget->objectName() == QLatin1String(KSBusyFocus::kObjectName) && dynamic_cast<Holder*>(pWidget))
        return new HolderObject(pWidget);
    return nullptr;
}

Holder* holderOf(const QWidget* a_pWidget)
{
    return a_pWidget ? a_pWidget->window()->findChild<Holder*>(QLatin1String(KSBusyFocus::kObjectName),
                                                               Qt::FindDirectChildrenOnly)
                     : nullptr;
}

bool usable(const QWidget* a_pWidget, const QWidget* a_pWindow)
{
    return a_pWidget && a_pWidget->window() == a_pWindow && a_pWidget->isEnabled() && a_pWidget->isVisible()
           && a_pWidget->focusPolicy() != Qt::NoFocus;
}

} // namespace

void KSBusyFocus::hold(const QList<QWidget*>& a_lDisabled, const QString& a_sWhat)
{
    KSAccessibility::useFactory(holderFactory);

    QWidget* pWindow = nullptr;
    for (QWidget* pControl : a_lDisabled)
        if (pControl) {
            pWindow = pControl->window();
            break;
        }
    QWidget* pFocus = pWindow ? pWindow->focusWidget() : nullptr;
    if (!pFocus)
        return;
    Holder* pHolder = holderOf(pWindow);
    const QString sName =
        a_sWhat.isEmpty() ? QCoreApplication::translate("kestrane::KSBusyFocus", "Veuillez patienter") : a_sWhat;
    if (pFocus == pHolder) {
        // A wait that follows another: heard by its own name (a name change,
        // the focus stays where it is).
        for (QWidget* pControl : a_lDisabled)
            pHolder->waiting << pControl;
        if (pHolder->accessibleName() != sName)
            pHolder->setAccessibleName(sName);
        return;
    }
    const bool bCaught = std::any_of(a_lDisabled.cbegin(), a_lDisabled.cend(), [pFocus](QWidget* a_pControl) {
        return a_pControl && (a_pControl == pFocus || a_pControl->isAncestorOf(pFocus));
    });
    if (!bCaught)
        return;
    if (!pHolder)
        pHolder = new Holder(pWindow);
    pHolder->heldFor = pFocus;
    pHolder->waiting.clear();
    for (QWidget* pControl : a_lDisabled)
        pHolder->waiting << pControl;
    pHolder->setAccessibleName(sName);
    pHolder->show();
    pHolder->lower();
    pHolder->setFocus(Qt::OtherFocusReason);
}

void KSBusyFocus::setEnabled(const QList<QWidget*>& a_lControls, bool a_bEnabled, const QString& a_sWhat)
{
    if (!a_bEnabled)
        hold(a_lControls, a_sWhat);
    for (QWidget* pControl : a_lControls)
        pControl->setEnabled(a_bEnabled);
}

void KSBusyFocus::release(QWidget* a_pWindow, QWidget* a_pInstead)
{
    Holder* pHolder = holderOf(a_pWindow);
    if (!pHolder)
        return;
    QWidget* pWindow = pHolder->window();
    if (pWindow->focusWidget() != pHolder)
        return;
    QWidget* pBack = pHolder->heldFor;
    if (!usable(pBack, pWindow))
        pBack = a_pInstead && usable(a_pInstead, pWindow) ? a_pInstead : nullptr;
    // The control acted on is gone or disabled for good: the next one after
    // it, as Tab would have reached it.
    for (QWidget* pNext = pHolder->heldFor ? pHolder->heldFor->nextInFocusChain() : nullptr;
         !pBack && pNext && pNext != pHolder->heldFor; pNext = pNext->nextInFocusChain())
        if (usable(pNext, pWindow) && (pNext->focusPolicy() & Qt::TabFocus))
            pBack = pNext;
    if (!pBack)
        return;
    pHolder->heldFor = nullptr;
    pHolder->waiting.clear();
    pBack->setFocus(Qt::OtherFocusReason);
    pHolder->hide();
}

void KSBusyFocus::handTo(QWidget* a_pScreen, QWidget* a_pControl)
{
    // Not while a reader is saying a stage of what the screen waited for.
    QPointer<QWidget> pControl(a_pControl);
    KSAnnouncer::moveFocusInTurn(a_pScreen, [a_pScreen, pControl] {
        if (!pControl || !pControl->isVisibleTo(a_pScreen))
            return;
        QWidget* pFocus = a_pScreen->window()->focusWidget();
        if (!pFocus || pFocus == a_pScreen || !pFocus->isVisible() || holding(a_pScreen))
            pControl->setFocus(Qt::OtherFocusReason);
    });
}

bool KSBusyFocus::waitsIn(const QWidget* a_pScreen)
{
    Holder* pHolder = holderOf(a_pScreen);
    if (!pHolder || pHolder->window()->focusWidget() != pHolder)
        return false;
    return std::any_of(pHolder->waiting.cbegin(), pHolder->waiting.cend(),
                       [a_pScreen](const QPointer<QWidget>& a_pControl) {
                           return a_pControl && (a_pControl == a_pScreen || a_pScreen->isAncestorOf(a_pControl));
                       });
}

bool KSBusyFocus::holding(const QWidget* a_pWindow)
{
    Holder* pHolder = holderOf(a_pWindow);
    return pHolder && pHolder->window()->focusWidget() == pHolder;
}

QWidget* KSBusyFocus::heldFor(const QWidget* a_pWindow)
{
    Holder* pHolder = holderOf(a_pWindow);
    return pHolder && pHolder->window()->focusWidget() == pHolder ? pHolder->heldFor.data() : nullptr;
}

} // namespace kestrane
