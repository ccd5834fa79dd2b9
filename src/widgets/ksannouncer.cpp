#include "ksannouncer.h"

#include "ksaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace kestrane {

const char* const KSAnnouncer::kObjectName = "ksAnnouncement";

namespace {

// How many of a window's last announcements stay after a newer one, hidden:
// a reader that asks late for what it was told to say, the program having
// been busy meanwhile, still finds each one's own text.
const int kKept = 20;

// One announcement: a widget that draws nothing and takes neither the
// pointer nor the keys, whose text and urgency are set as it is made and
// never change. Only its accessible object matters.
class Announcement : public QWidget
{
public:
    Announcement(const QString& a_sText, bool a_bUrgent) : m_sText(a_sText), m_bUrgent(a_bUrgent)
    {
        setObjectName(QLatin1String(KSAnnouncer::kObjectName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    const QString m_sText;
    const bool m_bUrgent;
};

class AnnouncementObject : public QAccessibleWidget
{
public:
    explicit AnnouncementObject(Announcement* a_pAnnouncement)
        : QAccessibleWidget(a_pAnnouncement,
                            a_pAnnouncement->m_bUrgent ? QAccessible::AlertMessage : QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text a_eText) const override
    {
        return a_eText == QAccessible::Name ? static_cast<const Announcement*>(widget())->m_sText : QString();
    }
};

Announcement* announcementOf(QObject* a_pObject)
{
    // An object being made or destroyed is not an Announcement yet, or any
    // more: none is made for it.
    return a_pObject && a_pObject->objectName() == QLatin1String(KSAnnouncer::kObjectName)
               ? dynamic_cast<Announcement*>(a_pObject)
               : nullptr;
}

QAccessibleInterface* announcementFactory(const QString&, QObject* a_pObject)
{
    Announcement* pAnnouncement = announcementOf(a_pObject);
    return pAnnouncement ? new AnnouncementObject(pAnnouncement) : nullptr;
}

} // namespace

void KSAnnouncer::announce(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency)
{
    KSAccessibility::useFactory(announcementFactory);

    if (!a_pNear)
        return;
    QWidget* pWindow = a_pNear->window();
    const QString sText = KSAccessibility::plainText(a_sText);
    if (sText.isEmpty() || !pWindow->isVisible())
        return;
    QList<Announcement*> lBefore;
    for (QObject* pChild : pWindow->children())
        if (Announcement* pAnnouncement = announcementOf(pChild))
            lBefore << pAnnouncement;
    // The tree holds what was said last; each earlier one keeps its text,
    // hidden, until enough were said after it.
    for (Announcement* pAnnouncement : qAsConst(lBefore))
        pAnnouncement->hide();
    for (int i = 0; i <= lBefore.size() - kKept; ++i) {
        KSAccessibility::renewObject(lBefore.at(i));
        delete lBefore.at(i);
    }
    // A new object for each text, made whole before it joins the window so
    // that its accessible object is made from what it is: a reader that
    // asks for its name, however late, is told this text, and its role
    // never changes. Shown, it is what readers speak.
    auto* pAnnouncement = new Announcement(sText, a_eUrgency == Urgency::Assertive);
    pAnnouncement->setParent(pWindow);
    pAnnouncement->setGeometry(0, 0, 1, 1);
    pAnnouncement->lower();
    pAnnouncement->show();
}

} // namespace kestrane
