#include "kshoverlabel.h"

#include "ksaccessibility.h"
#include "ksannouncer.h"
#include "kstabstop.h"
#include "ksutilities.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

namespace kestrane {

namespace {

QAccessible::Role roleOf(const KSHoverLabel* a_pMark)
{
    return a_pMark->m_sText.isEmpty() ? QAccessible::Graphic : QAccessible::Button;
}

// A help mark as a reader finds it: a button that shows its help, the help
// as its description; a picture while it has no help. A reader keeps the
// role it read first: the object keeps the one it was made with, and a mark
// that gains or loses its help gets a new object (KSHoverLabel::followHelp).
class HelpMarkObject : public QAccessibleWidget
{
public:
    explicit HelpMarkObject(KSHoverLabel* a_pMark) : QAccessibleWidget(a_pMark, roleOf(a_pMark)) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Description && !mark()->m_sText.isEmpty())
            return KSAccessibility::plainText(mark()->m_sText);
        return QAccessibleWidget::text(a_eText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        // A lock takes the focus to tell why its option is unavailable.
        if (mark()->isUnavailable())
            oState.disabled = true;
        return oState;
    }

    QStringList actionNames() const override
    {
        return mark()->m_sText.isEmpty() ? QStringList() : QStringList{pressAction()};
    }

    QString localizedActionDescription(const QString& a_sAction) const override
    {
        return a_sAction == pressAction() ? KSHoverLabel::tr("Afficher ou masquer l'aide") : QString();
    }

    void doAction(const QString& a_sAction) override
    {
        if (a_sAction == pressAction() && !mark()->m_sText.isEmpty() && mark()->isEnabled())
            mark()->toggleHelp();
    }

    QStringList keyBindingsForAction(const QString&) const override { return QStringList(); }

private:
    KSHoverLabel* mark() const { return static_cast<KSHoverLabel*>(widget()); }
};

QAccessibleInterface* helpMarkFactory(const QString&, QObject* a_pObject)
{
    auto* pMark = qobject_cast<KSHoverLabel*>(a_pObject);
    return pMark ? new HelpMarkObject(pMark) : nullptr;
}

} // namespace

KSHoverLabel::KSHoverLabel(QWidget* a_poParent)
    : QLabel(a_poParent)
    , m_nPopupWidth(int(KSUtilities::adjustSizeForCurrentDPI(256.0f)))
{
    KSAccessibility::useFactory(helpMarkFactory);
}

void KSHoverLabel::markUnavailable(const QString& a_sWhy)
{
    m_bUnavailable = true;
    m_sText = a_sWhy;
    followHelp();
}

void KSHoverLabel::followHelp()
{
    // The screens give the help after construction, through m_sText; it is
    // looked at here, as the mark shows and as it takes the focus, before a
    // reader is told of either.
    auto* pObject = dynamic_cast<HelpMarkObject*>(QAccessible::queryAccessibleInterface(this));
    if (pObject && pObject->role() != roleOf(this))
        KSAccessibility::renewObject(this);
}

void KSHoverLabel::showEvent(QShowEvent* a_poEvent)
{
    followHelp();
    QLabel::showEvent(a_poEvent);
}

void KSHoverLabel::focusInEvent(QFocusEvent* a_poEvent)
{
    followHelp();
    QLabel::focusInEvent(a_poEvent);
}

void KSHoverLabel::enterEvent(QEvent* a_poEvent)
{
    QLabel::enterEvent(a_poEvent);
    showHelp();
}

void KSHoverLabel::leaveEvent(QEvent* a_poEvent)
{
    QLabel::leaveEvent(a_poEvent);
    // Shown from the keyboard, the help stays while the label has the focus.
    if (!hasFocus())
        hideHelp();
}

void KSHoverLabel::focusOutEvent(QFocusEvent* a_poEvent)
{
    QLabel::focusOutEvent(a_poEvent);
    if (!underMouse())
        hideHelp();
}

void KSHoverLabel::disconnectHotZones(QWidget* a_pScreen)
{
    for (KSHoverLabel* pLabel : a_pScreen->findChildren<KSHoverLabel*>())
        pLabel->disconnect(a_pScreen);
}

void KSHoverLabel::toggleHelp()
{
    if (m_bShown) {
        hideHelp();
        return;
    }
    showHelp();
    // What the bubble says, which a reader would not otherwise hear.
    if (isEnabled() && isVisible())
        KSAnnouncer::announce(this, m_sText);
}

void KSHoverLabel::showHelp()
{
    if (m_bShown)
        return;
    m_bShown = true;
    KSTabStop::closeOnEscape(
        this, [this] { return m_bShown; }, [this] { hideHelp(); });
    if (!m_poPopupParent) {
        emit enterSignal();
        return;
    }
    if (m_poPopup)
        return;

    m_poPopup = new QLabel(m_sText, m_poPopupParent);
    m_poPopup->setObjectName(QStringLiteral("hoverPopup"));
    m_poPopup->setAlignment(Qt::AlignJustify);
    m_poPopup->setWordWrap(true);
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13.0f)));
    m_poPopup->setFont(oFont);
    m_poPopup->setStyleSheet(
        QStringLiteral("background-color: rgb(0, 102, 160); color: white; border-radius:2px; padding: %1px;")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(12.0f))));
    m_poPopup->setMinimumWidth(m_nPopupWidth);
    m_poPopup->adjustSize();

    const int nX = m_nHorizontal == 0 ? m_nOffsetX : width() - m_poPopup->width() - m_nOffsetX;
    const int nY = m_nVertical == 3 ? height() + m_nOffsetY : -m_poPopup->height() - m_nOffsetY;
    m_poPopup->move(mapTo(m_poPopupParent, QPoint(nX, nY)));
    m_poPopup->show();
}

void KSHoverLabel::hideHelp()
{
    if (!m_bShown)
        return;
    m_bShown = false;
    if (!m_poPopupParent) {
        emit leaveSignal();
        return;
    }
    if (m_poPopup) {
        m_poPopup->deleteLater();
        m_poPopup = nullptr;
    }
}

} // namespace kestrane
