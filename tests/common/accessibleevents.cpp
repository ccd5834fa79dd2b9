#include "accessibleevents.h"

#include <QAccessibleInterface>
#include <QAccessibleValueInterface>

// Qt sends no event unless its platform says that a reader listens; on the
// offscreen platform only the platform's own object can say so.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace vorntest {

namespace {

AccessibleEvents* g_pCurrent = nullptr;

QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* pIntegration = QGuiApplicationPrivate::platformIntegration();
    return pIntegration ? pIntegration->accessibility() : nullptr;
}

} // namespace

AccessibleEvents::AccessibleEvents()
{
    Q_ASSERT(!g_pCurrent);
    g_pCurrent = this;
    QAccessible::installUpdateHandler(&AccessibleEvents::record);
    if (QPlatformAccessibility* pAccessibility = platformAccessibility())
        pAccessibility->setActive(true);
}

AccessibleEvents::~AccessibleEvents()
{
    if (QPlatformAccessibility* pAccessibility = platformAccessibility())
        pAccessibility->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    g_pCurrent = nullptr;
}

void AccessibleEvents::record(QAccessibleEvent* a_pEvent)
{
    if (!g_pCurrent)
        return;
    AccessibleEvent oEvent;
    oEvent.type = a_pEvent->type();
    oEvent.object = a_pEvent->object();
    if (QObject* pObject = a_pEvent->object()) {
        oEvent.objectName = pObject->objectName();
        oEvent.className = QString::fromLatin1(pObject->metaObject()->className());
    }
    if (QAccessibleInterface* pInterface = a_pEvent->accessibleInterface()) {
        if (a_pEvent->child() >= 0 && pInterface->child(a_pEvent->child()))
            pInterface = pInterface->child(a_pEvent->child());
        oEvent.role = pInterface->role();
        oEvent.name = pInterface->text(QAccessible::Name);
        oEvent.description = pInterface->text(QAccessible::Description);
        oEvent.state = pInterface->state();
        if (QAccessibleValueInterface* pValue = pInterface->valueInterface())
            oEvent.value = pValue->currentValue().toString();
        else
            oEvent.value = pInterface->text(QAccessible::Value);
    }
    if (a_pEvent->type() == QAccessible::StateChanged)
        oEvent.changed = static_cast<QAccessibleStateChangeEvent*>(a_pEvent)->changedStates();
    g_pCurrent->m_lEvents << oEvent;
}

QStringList AccessibleEvents::announcements() const
{
    QStringList lTexts;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (oEvent.type == QAccessible::ObjectShow
            && (oEvent.role == QAccessible::Notification || oEvent.role == QAccessible::AlertMessage))
            lTexts << oEvent.name;
    return lTexts;
}

QList<AccessibleEvent> AccessibleEvents::of(const QObject* a_pObject, QAccessible::Event a_eType) const
{
    QList<AccessibleEvent> lEvents;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (oEvent.object == a_pObject && oEvent.type == a_eType)
            lEvents << oEvent;
    return lEvents;
}

QStringList AccessibleEvents::focusNames() const
{
    QStringList lNames;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (oEvent.type == QAccessible::Focus)
            lNames << oEvent.name;
    return lNames;
}

} // namespace vorntest
