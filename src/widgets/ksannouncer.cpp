#include "ksannouncer.h"

#include "ksaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace kestrane {

const char* const KSAnnouncer::kObjectName = "ksAnnouncement";

namespace {

const char* const kUrgent = "ksAnnouncementUrgent";

// A widget that draws nothing and takes neither the pointer nor the keys:
// only its accessible object matters.
class Announcement : public QWidget
{
public:
    explicit Announcement(QWidget* a_pWindow) : QWidget(a_pWindow)
    {
        setObjectName(QLatin1String(KSAnnouncer::kObjectName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
};

class AnnouncementObject : public QAccessibleWidget
{
public:
    explicit AnnouncementObject(QWidget* a_pWidget) : QAccessibleWidget(a_pWidget) {}

    QAccessible::Role role() const override
    {
        return widget()->property(kUrgent).toBool() ? QAccessible::AlertMessage : QAccessible::Notification;
    }

    QString text(QAccessible::Text a_eText) const override
    {
        return a_eText == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

QAccessibleInterface* announcementFactory(const QString&, QObject* a_pObject)
{
    auto* pWidget = qobject_cast<QWidget*>(a_pObject);
    if (pWidget && pWidget->objectName() == QLatin1String(KSAnnouncer::kObjectName)
        && dynamic_cast<Announcement*>(pWidget))
        return new AnnouncementObject(pWidget);
    return nullptr;
}

} // namespace

void KSAnnouncer::announce(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency)
{
    static const bool s_bInstalled = [] {
        QAccessible::installFactory(announcementFactory);
        return true;
    }();
    Q_UNUSED(s_bInstalled)

    if (!a_pNear)
        return;
    QWidget* pWindow = a_pNear->window();
    const QString sText = KSAccessibility::plainText(a_sText);
    if (sText.isEmpty() || !pWindow->isVisible())
        return;
    QWidget* pAnnouncement = pWindow->findChild<Announcement*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    if (!pAnnouncement)
        pAnnouncement = new Announcement(pWindow);
    // Hidden, then shown again with the new text: the appearance is what a
    // reader speaks, also for the same text twice.
    pAnnouncement->hide();
    const bool bUrgent = a_eUrgency == Urgency::Assertive;
    if (pAnnouncement->property(kUrgent).toBool() != bUrgent) {
        pAnnouncement->setProperty(kUrgent, bUrgent);
        // The role is read once per object: a new object takes the new one.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(pAnnouncement)));
    }
    pAnnouncement->setAccessibleName(sText);
    pAnnouncement->lower();
    pAnnouncement->show();
}

} // namespace kestrane
