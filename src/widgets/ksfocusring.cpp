#include "ksfocusring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QMainWindow>
#include <QPainter>
#include <QStackedWidget>

namespace kestrane {

namespace {

constexpr int kWidth = 2;
constexpr int kGap = 2;
const char* const kDarkGround = "focusRingDarkGround";

// One ring per top-level window, made when that window first holds the focus.
KSFocusRing* ringOf(QWidget* a_pWindow)
{
    return a_pWindow->findChild<KSFocusRing*>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly);
}

} // namespace

KSFocusRing::KSFocusRing(QWidget* a_pWindow)
    : QWidget(a_pWindow)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void KSFocusRing::install()
{
    static bool s_bInstalled = false;
    if (s_bInstalled || !qApp)
        return;
    s_bInstalled = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &KSFocusRing::focusChanged);
    focusChanged(nullptr, QApplication::focusWidget());
}

void KSFocusRing::focusChanged(QWidget* a_pOld, QWidget* a_pNew)
{
    if (a_pOld) {
        if (KSFocusRing* pRing = ringOf(a_pOld->window()))
            pRing->follow(nullptr);
    }
    if (a_pNew && wantsRing(a_pNew)) {
        QWidget* pWindow = a_pNew->window();
        KSFocusRing* pRing = ringOf(pWindow);
        if (!pRing)
            pRing = new KSFocusRing(pWindow);
        pRing->follow(a_pNew);
    }
}

QColor KSFocusRing::colour()
{
    // The program's blue, dark enough to stand out (over 3:1) on the white
    // and light grey grounds and beside the blue buttons.
    return QColor(0, 102, 160);
}

QColor KSFocusRing::onColour()
{
    return QColor(Qt::white);
}

void KSFocusRing::markDarkGround(QWidget* a_pPanel)
{
    if (a_pPanel)
        a_pPanel->setProperty(kDarkGround, true);
}

int KSFocusRing::margin()
{
    return kGap + kWidth;
}

bool KSFocusRing::wantsRing(const QWidget* a_pWidget)
{
    if (!a_pWidget || a_pWidget->isWindow() || a_pWidget->focusPolicy() == Qt::NoFocus)
        return false;
    // A screen or panel given the focus only to take it from its fields.
    const QMetaObject* pClass = a_pWidget->metaObject();
    return pClass != &QWidget::staticMetaObject && pClass != &QFrame::staticMetaObject
           && pClass != &QStackedWidget::staticMetaObject && !qobject_cast<const KSFocusRing*>(a_pWidget);
}

void KSFocusRing::follow(QWidget* a_pFocus)
{
    if (m_pTarget == a_pFocus)
        return;
    watch(false);
    m_pTarget = a_pFocus;
    watch(true);
    place();
}

// Moves, sizes and hidings of the control and of every widget holding it
// (a scrolled list, a page that changes) move the ring with it.
void KSFocusRing::watch(bool a_bOn)
{
    for (QWidget* pWidget = m_pTarget; pWidget && pWidget != parentWidget(); pWidget = pWidget->parentWidget()) {
        if (a_bOn)
            pWidget->installEventFilter(this);
        else
            pWidget->removeEventFilter(this);
    }
}

bool KSFocusRing::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    switch (a_pEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::ParentChange:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(a_pWatched, a_pEvent);
}

void KSFocusRing::place()
{
    QWidget* pWindow = parentWidget();
    if (!m_pTarget || !pWindow || m_pTarget->window() != pWindow || !m_pTarget->isVisible() || !m_pTarget->isEnabled()) {
        hide();
        return;
    }
    const int nOut = margin();
    QRect oRing(m_pTarget->mapTo(pWindow, QPoint(0, 0)), m_pTarget->size());
    oRing.adjust(-nOut, -nOut, nOut, nOut);
    // A control on the window's edge has its ring drawn inside the window,
    // over its own border there, rather than cut by the edge.
    oRing &= pWindow->rect();
    // What holds the control cuts the ring where it cuts the control, but
    // leaves it room around a control that fills it.
    QRect oClip = pWindow->rect();
    for (QWidget* pHolder = m_pTarget->parentWidget(); pHolder && pHolder != pWindow;
         pHolder = pHolder->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(pHolder->parentWidget()))
            oClip &= QRect(pHolder->mapTo(pWindow, QPoint(0, 0)), pHolder->size());
    }
    const QRect oShown = oRing & oClip;
    if (oShown.isEmpty()) {
        hide();
        return;
    }
    setGeometry(oShown);
    m_oRing = oRing.translated(-oShown.topLeft());
    m_bOnDarkGround = false;
    for (QWidget* pHolder = m_pTarget->parentWidget(); pHolder && pHolder != pWindow; pHolder = pHolder->parentWidget())
        if (pHolder->property(kDarkGround).toBool()) {
            m_bOnDarkGround = true;
            break;
        }
    raise();
    show();
    update();
}

void KSFocusRing::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);
    oPainter.setRenderHint(QPainter::Antialiasing);
    // On a panel of the ring's own blue or on the dark header, the ring is
    // white and its inner line blue: it stands out there as it does elsewhere.
    const QColor oRing = m_bOnDarkGround ? onColour() : colour();
    const QColor oInner = m_bOnDarkGround ? colour() : onColour();
    QPen oPen(oRing, kWidth);
    oPainter.setPen(oPen);
    oPainter.setBrush(Qt::NoBrush);
    const qreal fHalf = kWidth / 2.0;
    oPainter.drawRoundedRect(QRectF(m_oRing).adjusted(fHalf, fHalf, -fHalf, -fHalf), 3, 3);
    // A white line inside the ring: a control that lies on a ground of the
    // ring's own blue (the help icon on the update button) still shows it.
    oPainter.setPen(QPen(oInner, 1));
    const qreal fInner = kWidth + 0.5;
    oPainter.drawRoundedRect(QRectF(m_oRing).adjusted(fInner, fInner, -fInner, -fInner), 2, 2);
}

} // namespace kestrane
