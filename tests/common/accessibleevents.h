#pragma once

// What a screen reader is sent while a test runs: every accessibility event,
// with the name, role, state and value of its object read as it happens (the
// object may be gone when the test looks).

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace vorntest {

struct AccessibleEvent
{
    QAccessible::Event type = QAccessible::InvalidEvent;
    QPointer<QObject> object;
    QString objectName; // the QObject's name
    QString className;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString value; // the value interface's current value, else the Value text
    QAccessible::State state; // the object's state after the event
    QAccessible::State changed; // for StateChanged: what changed
};

// While one lives, accessibility is on (as when a reader runs) and every
// event is recorded. One at a time.
class AccessibleEvents
{
public:
    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    const QList<AccessibleEvent>& events() const { return m_lEvents; }
    void clear() { m_lEvents.clear(); }

    // The texts said on the program's own (a notification or alert shown),
    // in order.
    QStringList announcements() const;
    // The events of a_pObject of a_eType.
    QList<AccessibleEvent> of(const QObject* a_pObject, QAccessible::Event a_eType) const;
    // The names of the objects that got the focus, in order.
    QStringList focusNames() const;

private:
    static void record(QAccessibleEvent* a_pEvent);
    QList<AccessibleEvent> m_lEvents;
};

} // namespace vorntest
