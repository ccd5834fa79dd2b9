#pragma once

// What a screen reader is sent while a test runs: every accessibility event,
// with the name, role, state and value of its object read as it happens (the
// object may be gone when the test looks). And what a reader keeps of what it
// read: Qt's Linux bridge names each object on the bus after its id
// (QAccessible::uniqueId), and a reader keeps what it read of an object under
// that name, its role above all, until it is told the object is gone.

#include <QAccessible>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <typeinfo>

class QWidget;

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
    QAccessible::Id id = 0; // the object's id, as the bridge names it
    // For a notification or alert shown: its name as the reader got it
    // late (see announcementsReadLate), and whether it still showed then.
    QString nameReadLate;
    bool shownWhenReadLate = false;
    int serial = 0;
    // When it came, in milliseconds since the recorder was made.
    qint64 at = 0;
};

// What is wrong with a_lSaid, the texts a reader got (texts said in turn
// may come together, as one), if it does not hold each of a_lTexts once and
// in order, the last of them at the very end; empty when it does.
QString saidOnceInOrder(const QStringList& a_lSaid, const QStringList& a_lTexts);

// While one lives, accessibility is on (as when a reader runs) and every
// event is recorded. One at a time.
//
// It also reads as a reader does, and keeps what it read for as long as the
// recorder lives (clear() keeps it): each object an event comes from is read
// (its role and name) the first time its id is met, and at a focus what
// labels it, stands beside it and holds it too; its name is read again when
// the reader is told it changed (a change of name, or of a combo box's
// entry, which the bridge sends as one); the object is forgotten when the
// reader is told it is gone. It takes no event from a window that shows in
// the background (another window of the program has the keyboard): it
// neither reads its objects then nor hears of their changes. What it kept
// is compared with what the program answers: the role at every event (the
// reader takes the event by the role it kept), the name too at a focus and
// as the screen is reviewed, where a reader says it (staleReads). List and
// tree items are not kept by name: the bridge marks them transient. An
// object first read while its widget was still being built (an event sent
// from the constructor of QWidget, before the widget was more than that) was
// made from that QWidget alone, and a reader hears it so for as long as it
// lives: that is a stale read too, however the object answers later.
class AccessibleEvents
{
public:
    AccessibleEvents();
    ~AccessibleEvents();
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    const QList<AccessibleEvent>& events() const { return m_lEvents; }
    void clear()
    {
        m_lEvents.clear();
        m_lInputs.clear();
    }

    // The texts said on the program's own (a notification or alert shown),
    // in order, as they were when they were said.
    QStringList announcements() const;
    // The same texts as a reader gets them: it is told that an object
    // appeared and asks for its name when it comes to it, which the program
    // answers only when it is back in its event loop. Read late: the
    // reader's question about each text is answered once the program is back
    // in its event loop, after the events already queued, or, where the
    // program kept busy after saying it, only once it has said the next one
    // (the last one's, when asked here); read now: as each answers now.
    QStringList announcementsReadLate();
    QStringList announcementsReadNow() const;
    // What a reader that reads late says, where it drops a text that no
    // longer shows when it comes to it: the texts read late that still
    // showed then.
    QStringList announcementsHeard();
    // What a reader that stops speaking at each focus event loses: the
    // texts said that a focus event cut, one that came while the reader was
    // still saying the text (within KSAnnouncer::turnInterval() of it) and
    // before the user's next key or click (after which what the program does
    // is the user's doing). A focus on the object the reader already had as
    // its focus is no change and cuts nothing. Each as "<text> | cut by
    // <object>: <name>", one a line; empty when nothing was cut.
    QString speechCut() const;
    // The events of a_pObject of a_eType.
    QList<AccessibleEvent> of(const QObject* a_pObject, QAccessible::Event a_eType) const;
    // The names of the objects that got the focus, in order.
    QStringList focusNames() const;
    // The objects that got the focus, in order, each as "<object name>:
    // <name>", but those whose object names a_lLeftOut holds (a question's
    // own buttons).
    QStringList focusedBut(const QStringList& a_lLeftOut) const;
    // The object names (QObject's) of the objects that got the focus since
    // the last look, in order; the events are then forgotten (clear()), so
    // that the next look tells what came after this one.
    QStringList focusedSinceLastLook();

    // Reads every object shown in a_pWindow, as a reader that reviews the
    // screen does: each is kept as it answers now, unless already known.
    void readAll(QWidget* a_pWindow);
    // The same for one object alone.
    void readObject(QObject* a_pObject);
    // A reader's walk of a window from the keys: reads it (readAll), Tabs
    // from the control that has the focus round the window and back to it,
    // and reads it again; false when the focus never came back.
    bool walk(QWidget* a_pWindow);
    // What the reader heard wrong since the recorder was made: each object
    // whose role, or name, as the reader kept them, differed from what the
    // program answered at an event or a review: "<kept> heard for <live>
    // (<object>, on <event>)", once each.
    QStringList staleReads() const { return m_lStale; }

private:
    struct Kept
    {
        QAccessible::Role role = QAccessible::NoRole;
        QString name;
        // What the object's widget was when it was first read: a widget
        // still being built is only the class whose constructor runs.
        const std::type_info* madeFor = nullptr;
        const QMetaObject* madeForClass = nullptr;
    };

    static void record(QAccessibleEvent* a_pEvent);
    // What a reader keeps of an object it reads; a_bName: it reads the name
    // again, as when told that it changed.
    void read(QAccessibleInterface* a_pObject, bool a_bName = false);
    // What the reader hears of a_pObject as a_eEvent comes (InvalidEvent:
    // as it reviews the screen): what it kept, else what it reads now.
    void compare(QAccessibleInterface* a_pObject, QAccessible::Event a_eEvent);

    // Whether the reader takes a change of a_pObject: it takes none from a
    // window that shows in the background, while the window it was last
    // told took the keyboard (even one gone since, until the next one takes
    // it) is another; one being made, not shown yet, it reads whole as it
    // shows.
    bool inForeground(const QObject* a_pObject) const;

    static bool isAnnouncement(const AccessibleEvent& a_oEvent);
    // Answers the reader's questions about the texts said so far.
    void readLate();

    QList<AccessibleEvent> m_lEvents;
    int m_nSerial = 0;
    QElapsedTimer m_oClock;
    // The user's keys and clicks: the serial of the last event before each.
    QList<int> m_lInputs;
    std::unique_ptr<QObject> m_pInputWatch;
    // The texts said whose names the reader is waiting for: their events'
    // serials and their objects' ids.
    QList<QPair<int, QAccessible::Id>> m_lUnread;
    QHash<QAccessible::Id, Kept> m_hKept;
    // The window that last had the keyboard, as the reader knows it: only
    // compared, never used (it may be gone).
    const QWidget* m_pForeground = nullptr;
    QStringList m_lStale;
};

} // namespace vorntest
