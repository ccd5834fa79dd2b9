#include "ksannouncer.h"

#include "ksaccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kestrane {

const char* const KSAnnouncer::kObjectName = "ksAnnouncement";

namespace {

// How many of a window's last announcements stay after a newer one, out of
// its tree: a reader that asks late for what it was told to say, the program having
// been busy meanwhile, still finds each one's own text.
const int kKept = 20;
// How long a text said in turn stays the window's last: a reader has come
// to it and started saying it.
const int kTurnMs = 1500;
// The moment tests pin, or -1. Interface thread only.
int g_nTurnMs = -1;

const char* const kTurnsName = "ksAnnouncementTurns";
const char* const kSaidName = "ksAnnouncementsSaid";

class Announcement;

// Keeps what a window said before its last text, out of its tree.
void keepSaid(QWidget* a_pWindow, Announcement* a_pAnnouncement);

// One announcement: a widget that draws nothing and takes neither the
// pointer nor the keys, whose text and urgency are set as it is made and
// never change. Only its accessible object matters. It leaves the tree as
// any of the widgets it speaks for hides or goes.
class Announcement : public QWidget
{
public:
    Announcement(const QString& a_sText, bool a_bUrgent, const QList<QWidget*>& a_lFrom)
        : m_sText(a_sText), m_bUrgent(a_bUrgent)
    {
        setObjectName(QLatin1String(KSAnnouncer::kObjectName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        for (QWidget* pFrom : a_lFrom) {
            pFrom->installEventFilter(this);
            connect(pFrom, &QObject::destroyed, this, &Announcement::retireSoon);
        }
    }

    const QString m_sText;
    const bool m_bUrgent;

    // Out of the window's tree: a reader reviewing the window no longer
    // finds it, one that asks for its name late still gets its text.
    void retire()
    {
        if (QWidget* pWindow = parentWidget())
            keepSaid(pWindow, this);
    }

protected:
    bool eventFilter(QObject*, QEvent* a_pEvent) override
    {
        // Hidden by the program (a window minimised is hidden by the system,
        // and shows the same again).
        if (a_pEvent->type() == QEvent::Hide && !a_pEvent->spontaneous() && !isHidden())
            retireSoon();
        return false;
    }

private:
    // Hidden at once, out of the tree once the program is back in its event
    // loop: what hides or goes may be the window itself, in its destructor.
    void retireSoon()
    {
        hide();
        QMetaObject::invokeMethod(this, &Announcement::retire, Qt::QueuedConnection);
    }
};

// What a window said before its last text: widgets of no window, so that no
// reader finds them in its tree, which still answer with their text a reader
// that asks late for what it was told to say. They go with the window.
class Said : public QObject
{
public:
    explicit Said(QWidget* a_pWindow) : QObject(a_pWindow) { setObjectName(QLatin1String(kSaidName)); }
    ~Said() override
    {
        for (const QPointer<Announcement>& pKept : qAsConst(m_lKept))
            delete pKept.data();
    }

    void keep(Announcement* a_pAnnouncement)
    {
        a_pAnnouncement->hide();
        a_pAnnouncement->setParent(nullptr);
        m_lKept.append(a_pAnnouncement);
        while (m_lKept.size() > kKept) {
            if (Announcement* pOldest = m_lKept.takeFirst()) {
                KSAccessibility::renewObject(pOldest);
                delete pOldest;
            }
        }
    }

private:
    QList<QPointer<Announcement>> m_lKept;
};

void keepSaid(QWidget* a_pWindow, Announcement* a_pAnnouncement)
{
    Said* pSaid = nullptr;
    for (QObject* pChild : a_pWindow->children())
        if (pChild->objectName() == QLatin1String(kSaidName))
            pSaid = dynamic_cast<Said*>(pChild);
    if (!pSaid)
        pSaid = new Said(a_pWindow);
    pSaid->keep(a_pAnnouncement);
}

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

// Says a_sText from the window now: the new last text of the window.
void say(QWidget* a_pWindow, const QList<QWidget*>& a_lFrom, const QString& a_sText, bool a_bUrgent)
{
    QList<Announcement*> lBefore;
    for (QObject* pChild : a_pWindow->children())
        if (Announcement* pAnnouncement = announcementOf(pChild))
            lBefore << pAnnouncement;
    // The tree holds what was said last; each earlier one keeps its text,
    // out of the tree, until enough were said after it.
    for (Announcement* pAnnouncement : qAsConst(lBefore))
        pAnnouncement->retire();
    // A new object for each text, made whole before it joins the window so
    // that its accessible object is made from what it is: a reader that
    // asks for its name, however late, is told this text, and its role
    // never changes. Shown, it is what readers speak.
    auto* pAnnouncement = new Announcement(a_sText, a_bUrgent, a_lFrom);
    pAnnouncement->setParent(a_pWindow);
    pAnnouncement->setGeometry(0, 0, 1, 1);
    pAnnouncement->lower();
    pAnnouncement->show();
}

// A window's turn: while its timer runs, the text said last in turn has
// its moment, and the texts that come in turn wait for it to end.
class Turns : public QObject
{
public:
    explicit Turns(QWidget* a_pWindow) : QObject(a_pWindow), m_pWindow(a_pWindow)
    {
        setObjectName(QLatin1String(kTurnsName));
        m_oTimer.setSingleShot(true);
        // A moment is never cut short: a coarse timer may end it early.
        m_oTimer.setTimerType(Qt::PreciseTimer);
        connect(&m_oTimer, &QTimer::timeout, this, &Turns::next);
    }

    struct Waiting
    {
        QPointer<QWidget> from;
        QString text;
        bool urgent = false;
    };

    struct Move
    {
        QPointer<QWidget> from;
        std::function<void()> move;
    };

    QWidget* const m_pWindow;
    QTimer m_oTimer;
    QList<Waiting> m_lWaiting;
    QList<Move> m_lMoves;

    void start() { m_oTimer.start(KSAnnouncer::turnInterval()); }

private:
    // The turn is over: the focus moves that waited are made, then the
    // texts that waited, whose part of the screen still shows, are said
    // together as one, in order, which has its turn too.
    void next()
    {
        const QList<Move> lMoves = m_lMoves;
        m_lMoves.clear();
        for (const Move& oMove : lMoves)
            if (oMove.from)
                oMove.move();
        QList<QWidget*> lFrom;
        QStringList lTexts;
        bool bUrgent = false;
        for (const Waiting& oWaiting : qAsConst(m_lWaiting)) {
            if (!oWaiting.from || !oWaiting.from->isVisible())
                continue;
            if (!lFrom.contains(oWaiting.from))
                lFrom << oWaiting.from;
            lTexts << oWaiting.text;
            bUrgent = bUrgent || oWaiting.urgent;
        }
        m_lWaiting.clear();
        if (lTexts.isEmpty())
            return;
        // Each text a sentence of its own.
        for (int i = 0; i + 1 < lTexts.size(); ++i) {
            const QChar cLast = lTexts.at(i).at(lTexts.at(i).size() - 1);
            if (!QStringLiteral(".!?\u2026").contains(cLast))
                lTexts[i] += QLatin1Char('.');
        }
        say(m_pWindow, lFrom, lTexts.join(QLatin1Char(' ')), bUrgent);
        start();
    }
};

Turns* turnsOf(QWidget* a_pWindow)
{
    for (QObject* pChild : a_pWindow->children())
        if (pChild->objectName() == QLatin1String(kTurnsName))
            if (auto* pTurns = dynamic_cast<Turns*>(pChild))
                return pTurns;
    return new Turns(a_pWindow);
}

// Says a_sText from a_pNear now, or in turn.
void sayFrom(QWidget* a_pNear, const QString& a_sText, bool a_bUrgent, bool a_bInTurn)
{
    if (!a_pNear->isVisible())
        return;
    QWidget* pWindow = a_pNear->window();
    if (!a_bInTurn) {
        say(pWindow, {a_pNear}, a_sText, a_bUrgent);
        return;
    }
    Turns* pTurns = turnsOf(pWindow);
    if (pTurns->m_oTimer.isActive()) {
        pTurns->m_lWaiting.append({a_pNear, a_sText, a_bUrgent});
        return;
    }
    say(pWindow, {a_pNear}, a_sText, a_bUrgent);
    pTurns->start();
}

void announceFrom(QWidget* a_pNear, const QString& a_sText, KSAnnouncer::Urgency a_eUrgency, bool a_bInTurn)
{
    KSAccessibility::useFactory(announcementFactory);

    if (!a_pNear)
        return;
    const QString sText = KSAccessibility::plainText(a_sText);
    if (sText.isEmpty() || !a_pNear->isVisible())
        return;
    const bool bUrgent = a_eUrgency == KSAnnouncer::Urgency::Assertive;
    // After the focus moves of this turn of the event loop, which were
    // queued before (the keyboard given back once a question's answer is
    // read) or are made before it ends. Gone with a_pNear.
    QTimer::singleShot(0, a_pNear, [a_pNear, sText, bUrgent, a_bInTurn] {
        sayFrom(a_pNear, sText, bUrgent, a_bInTurn);
    });
}

} // namespace

void KSAnnouncer::announce(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency)
{
    announceFrom(a_pNear, a_sText, a_eUrgency, false);
}

void KSAnnouncer::announceWhileShown(QWidget* a_pNear, QWidget* a_pShown, const QString& a_sText)
{
    KSAccessibility::useFactory(announcementFactory);

    if (!a_pNear || !a_pShown)
        return;
    const QString sText = KSAccessibility::plainText(a_sText);
    if (sText.isEmpty() || !a_pNear->isVisible() || !a_pShown->isVisible())
        return;
    QPointer<QWidget> pShown(a_pShown);
    QTimer::singleShot(0, a_pNear, [a_pNear, pShown, sText] {
        if (pShown && pShown->isVisible() && a_pNear->isVisible())
            say(a_pNear->window(), {a_pNear, pShown.data()}, sText, false);
    });
}

void KSAnnouncer::announceInTurn(QWidget* a_pNear, const QString& a_sText, Urgency a_eUrgency)
{
    announceFrom(a_pNear, a_sText, a_eUrgency, true);
}

void KSAnnouncer::moveFocusInTurn(QWidget* a_pNear, const std::function<void()>& a_fMove)
{
    Turns* pTurns = turnsOf(a_pNear->window());
    if (pTurns->m_oTimer.isActive())
        pTurns->m_lMoves.append({a_pNear, a_fMove});
    else
        a_fMove();
}

int KSAnnouncer::turnInterval()
{
    return g_nTurnMs >= 0 ? g_nTurnMs : kTurnMs;
}

void KSAnnouncer::setTurnInterval(int a_nMsecs)
{
    g_nTurnMs = a_nMsecs;
}

} // namespace kestrane
