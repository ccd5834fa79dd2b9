#include "accessibleevents.h"

#include "accessibletree.h"

#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

// Qt sends no event unless its platform says that a reader listens; on the
// offscreen platform only the platform's own object can say so.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
// Whether a widget is being destroyed.
#include <private/qwidget_p.h>

#include "widgets/ksannouncer.h"

namespace vorntest {

namespace {

AccessibleEvents* g_pCurrent = nullptr;
// Counts the recorders made, so that a question posted for one is not
// answered by the next.
int g_nGeneration = 0;

QPlatformAccessibility* platformAccessibility()
{
    QPlatformIntegration* pIntegration = QGuiApplicationPrivate::platformIntegration();
    return pIntegration ? pIntegration->accessibility() : nullptr;
}

QString roleName(QAccessible::Role a_eRole)
{
    const char* sKey = QMetaEnum::fromType<QAccessible::Role>().valueToKey(a_eRole);
    return sKey ? QString::fromLatin1(sKey) : QString::number(int(a_eRole));
}

QString eventName(QAccessible::Event a_eEvent)
{
    const char* sKey = QMetaEnum::fromType<QAccessible::Event>().valueToKey(a_eEvent);
    return sKey ? QString::fromLatin1(sKey) : QString::number(int(a_eEvent), 16);
}

// Objects whose names a reader does not keep: the bridge marks list and tree
// items transient, as their objects may stand for other rows later.
bool keepsName(QAccessible::Role a_eRole)
{
    return a_eRole != QAccessible::ListItem && a_eRole != QAccessible::TreeItem;
}

// Notes the user's keys and clicks (QTest's are sent as the system's own).
class InputWatch : public QObject
{
public:
    explicit InputWatch(std::function<void()> a_fActed) : m_fActed(std::move(a_fActed)) {}

protected:
    bool eventFilter(QObject*, QEvent* a_pEvent) override
    {
        const QEvent::Type eType = a_pEvent->type();
        if (a_pEvent->spontaneous()
            && (eType == QEvent::KeyPress || eType == QEvent::MouseButtonPress || eType == QEvent::MouseButtonDblClick))
            m_fActed();
        return false;
    }

private:
    std::function<void()> m_fActed;
};

} // namespace

QString saidOnceInOrder(const QStringList& a_lSaid, const QStringList& a_lTexts)
{
    const QString sSaid = a_lSaid.join(QLatin1Char(' '));
    const QString sWhat = QStringLiteral(" in: ") + a_lSaid.join(QStringLiteral(" | "));
    int nAt = 0;
    for (const QString& sText : a_lTexts) {
        const int nFound = sSaid.indexOf(sText, nAt);
        if (nFound < 0)
            return QStringLiteral("not said, or not in order: ") + sText + sWhat;
        if (sSaid.count(sText) != 1)
            return QStringLiteral("said more than once: ") + sText + sWhat;
        nAt = nFound + sText.size();
    }
    if (!a_lTexts.isEmpty() && !sSaid.endsWith(a_lTexts.last()))
        return QStringLiteral("not said last: ") + a_lTexts.last() + sWhat;
    return QString();
}

AccessibleEvents::AccessibleEvents()
{
    Q_ASSERT(!g_pCurrent);
    g_pCurrent = this;
    ++g_nGeneration;
    m_oClock.start();
    m_pInputWatch = std::make_unique<InputWatch>([this] {
        if (m_lInputs.isEmpty() || m_lInputs.last() != m_nSerial)
            m_lInputs << m_nSerial;
    });
    QCoreApplication::instance()->installEventFilter(m_pInputWatch.get());
    QAccessible::installUpdateHandler(&AccessibleEvents::record);
    if (QPlatformAccessibility* pAccessibility = platformAccessibility())
        pAccessibility->setActive(true);
}

AccessibleEvents::~AccessibleEvents()
{
    if (QPlatformAccessibility* pAccessibility = platformAccessibility())
        pAccessibility->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    m_pInputWatch.reset();
    g_pCurrent = nullptr;
}

void AccessibleEvents::record(QAccessibleEvent* a_pEvent)
{
    if (!g_pCurrent)
        return;
    // The reader is told of each window that takes the keyboard.
    if (QWidget* pActive = QApplication::activeWindow())
        g_pCurrent->m_pForeground = pActive;
    AccessibleEvent oEvent;
    oEvent.type = a_pEvent->type();
    oEvent.object = a_pEvent->object();
    if (QObject* pObject = a_pEvent->object()) {
        oEvent.objectName = pObject->objectName();
        oEvent.className = QString::fromLatin1(pObject->metaObject()->className());
    }
    // The object the event is about: its child's, for an event of a child
    // (a row of a list), as the bridge reads it.
    QAccessibleInterface* pInterface = a_pEvent->accessibleInterface();
    if (pInterface) {
        oEvent.id = QAccessible::uniqueId(pInterface);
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
    oEvent.serial = ++g_pCurrent->m_nSerial;
    oEvent.at = g_pCurrent->m_oClock.elapsed();
    if (isAnnouncement(oEvent)) {
        // The program says something new before it served the reader's
        // question about what it said before.
        g_pCurrent->readLate();
        g_pCurrent->m_lUnread << qMakePair(oEvent.serial, oEvent.id);
        // The reader's question, answered once the program is back in its
        // event loop, behind what was queued before it.
        const int nGeneration = g_nGeneration;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [nGeneration] {
                if (g_pCurrent && g_nGeneration == nGeneration)
                    g_pCurrent->readLate();
            },
            Qt::QueuedConnection);
    }
    g_pCurrent->m_lEvents << oEvent;

    // What the reader, told of the event, reads of its object.
    if (!pInterface || !oEvent.id)
        return;
    if (oEvent.type == QAccessible::ObjectDestroyed) {
        g_pCurrent->m_hKept.remove(oEvent.id);
        return;
    }
    // Nothing from a window in the background.
    if (!g_pCurrent->inForeground(oEvent.object))
        return;
    switch (oEvent.type) {
    case QAccessible::NameChanged:
        g_pCurrent->read(pInterface, true);
        break;
    case QAccessible::ValueChanged:
        // A combo box's new entry is its new name, which the bridge sends.
        if (pInterface->isValid() && pInterface->role() == QAccessible::ComboBox)
            g_pCurrent->read(pInterface, true);
        break;
    default:
        break;
    }
    if (!pInterface->isValid())
        return;
    g_pCurrent->compare(pInterface, oEvent.type);
    if (oEvent.type != QAccessible::Focus)
        return;
    // Where the focus is: the reader reads what labels it, what stands
    // beside it (its place among them) and what holds it, up to the window.
    for (const auto& oRelation : pInterface->relations(QAccessible::Label))
        if (oRelation.first && oRelation.first->isValid())
            g_pCurrent->read(oRelation.first);
    if (QAccessibleInterface* pParent = pInterface->parent(); pParent && pParent->isValid())
        for (int i = 0; i < pParent->childCount(); ++i)
            if (QAccessibleInterface* pSibling = pParent->child(i); pSibling && pSibling->isValid())
                g_pCurrent->read(pSibling);
    for (QAccessibleInterface* pUp = pInterface->parent(); pUp && pUp->isValid(); pUp = pUp->parent())
        g_pCurrent->read(pUp);
}

bool AccessibleEvents::inForeground(const QObject* a_pObject) const
{
    if (!m_pForeground || !a_pObject || !a_pObject->isWidgetType())
        return true;
    const QWidget* pWindow = static_cast<const QWidget*>(a_pObject)->window();
    return pWindow == m_pForeground || !pWindow->isVisible();
}

void AccessibleEvents::read(QAccessibleInterface* a_pObject, bool a_bName)
{
    if (!a_pObject->isValid())
        return;
    const QAccessible::Id nId = QAccessible::uniqueId(a_pObject);
    auto it = m_hKept.find(nId);
    if (it == m_hKept.end()) {
        QObject* pObject = a_pObject->object();
        m_hKept.insert(nId, {a_pObject->role(), a_pObject->text(QAccessible::Name),
                             pObject ? &typeid(*pObject) : nullptr, pObject ? pObject->metaObject() : nullptr});
        return;
    }
    if (a_bName)
        it->name = a_pObject->text(QAccessible::Name);
}

void AccessibleEvents::compare(QAccessibleInterface* a_pObject, QAccessible::Event a_eEvent)
{
    const QAccessible::Id nId = QAccessible::uniqueId(a_pObject);
    const auto it = m_hKept.constFind(nId);
    if (it == m_hKept.cend()) {
        read(a_pObject);
        return;
    }
    const QAccessible::Role eRole = a_pObject->role();
    const QString sName = a_pObject->text(QAccessible::Name);
    QObject* pObject = a_pObject->object();
    // First read while the widget was still being built (only its QWidget
    // base, say): its object was made from what the widget was then,
    // whatever it became (a button, a field...), once it shows, where a
    // reader meets it. Not one read first whole and now being destroyed,
    // which goes back through its bases.
    if (pObject && it->madeFor && pObject->isWidgetType() && !a_pObject->state().invisible
        && typeid(*pObject) != *it->madeFor
        && pObject->metaObject()->inherits(it->madeForClass)
        && !QWidgetPrivate::get(static_cast<QWidget*>(pObject))->data.in_destructor) {
        const QString sStale = QStringLiteral("%1 \"%2\" made for a %3 still being built, heard for %4/%5")
                                   .arg(roleName(it->role), it->name, QString::fromLatin1(it->madeForClass->className()),
                                        pObject->objectName(), QString::fromLatin1(pObject->metaObject()->className()));
        if (!m_lStale.contains(sStale))
            m_lStale << sStale;
    }
    // Any event is read by the role kept; the name is what is said as the
    // object takes the focus, or as the screen is reviewed.
    const bool bSaysName =
        keepsName(it->role) && (a_eEvent == QAccessible::Focus || a_eEvent == QAccessible::InvalidEvent);
    if (it->role == eRole && (it->name == sName || !bSaysName))
        return;
    const QString sStale =
        QStringLiteral("%1 \"%2\" heard for %3 \"%4\" (%5, on %6)")
            .arg(roleName(it->role), it->name, roleName(eRole), sName,
                 pObject ? pObject->objectName() + '/' + pObject->metaObject()->className() : QStringLiteral("-"),
                 a_eEvent == QAccessible::InvalidEvent ? QStringLiteral("review") : eventName(a_eEvent));
    if (!m_lStale.contains(sStale))
        m_lStale << sStale;
}

void AccessibleEvents::readAll(QWidget* a_pWindow)
{
    walkAccessible(QAccessible::queryAccessibleInterface(a_pWindow),
                   [this](QAccessibleInterface* a_pObject) { compare(a_pObject, QAccessible::InvalidEvent); });
}

void AccessibleEvents::readObject(QObject* a_pObject)
{
    if (QAccessibleInterface* pObject = QAccessible::queryAccessibleInterface(a_pObject); pObject && pObject->isValid())
        compare(pObject, QAccessible::InvalidEvent);
}

bool AccessibleEvents::walk(QWidget* a_pWindow)
{
    const auto focused = [a_pWindow] {
        QWidget* pFocus = QApplication::focusWidget();
        return pFocus ? pFocus : a_pWindow->focusWidget();
    };
    readAll(a_pWindow);
    QWidget* pStart = focused();
    bool bRound = false;
    for (int i = 0; i < 80 && pStart && !bRound; ++i) {
        QWidget* pFocus = focused();
        if (!pFocus)
            break;
        QTest::keyClick(pFocus, Qt::Key_Tab);
        bRound = focused() == pStart;
    }
    readAll(a_pWindow);
    return bRound;
}

void AccessibleEvents::readLate()
{
    for (const auto& oUnread : qAsConst(m_lUnread)) {
        QAccessibleInterface* pObject = QAccessible::accessibleInterface(oUnread.second);
        const bool bThere = pObject && pObject->isValid();
        const QString sName = bThere ? pObject->text(QAccessible::Name) : QStringLiteral("(gone)");
        for (AccessibleEvent& oEvent : m_lEvents) {
            if (oEvent.serial == oUnread.first) {
                oEvent.nameReadLate = sName;
                oEvent.shownWhenReadLate = bThere && !pObject->state().invisible;
            }
        }
    }
    m_lUnread.clear();
}

bool AccessibleEvents::isAnnouncement(const AccessibleEvent& a_oEvent)
{
    return a_oEvent.type == QAccessible::ObjectShow
           && (a_oEvent.role == QAccessible::Notification || a_oEvent.role == QAccessible::AlertMessage);
}

QStringList AccessibleEvents::announcements() const
{
    QStringList lTexts;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (isAnnouncement(oEvent))
            lTexts << oEvent.name;
    return lTexts;
}

QStringList AccessibleEvents::announcementsReadLate()
{
    readLate();
    QStringList lTexts;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (isAnnouncement(oEvent))
            lTexts << oEvent.nameReadLate;
    return lTexts;
}

QStringList AccessibleEvents::announcementsHeard()
{
    readLate();
    QStringList lTexts;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (isAnnouncement(oEvent) && oEvent.shownWhenReadLate)
            lTexts << oEvent.nameReadLate;
    return lTexts;
}

QString AccessibleEvents::speechCut() const
{
    const qint64 nMoment = kestrane::KSAnnouncer::turnInterval();
    QStringList lCut;
    // The object the reader has as its focus, by its id.
    QAccessible::Id nFocus = 0;
    for (int i = 0; i < m_lEvents.size(); ++i) {
        const AccessibleEvent& oSaid = m_lEvents.at(i);
        if (oSaid.type == QAccessible::Focus)
            nFocus = oSaid.id;
        if (!isAnnouncement(oSaid))
            continue;
        for (int j = i + 1; j < m_lEvents.size(); ++j) {
            const AccessibleEvent& oNext = m_lEvents.at(j);
            const bool bActed = std::any_of(m_lInputs.cbegin(), m_lInputs.cend(), [&](int a_nInput) {
                return a_nInput >= oSaid.serial && a_nInput < oNext.serial;
            });
            if (bActed || oNext.at - oSaid.at >= nMoment)
                break;
            if (oNext.type == QAccessible::Focus && oNext.id != nFocus) {
                lCut << oSaid.name + QStringLiteral(" | cut by ") + oNext.objectName + QStringLiteral(": ") + oNext.name;
                break;
            }
        }
    }
    return lCut.join(QLatin1Char('\n'));
}

QStringList AccessibleEvents::announcementsReadNow() const
{
    QStringList lTexts;
    for (const AccessibleEvent& oEvent : m_lEvents) {
        if (!isAnnouncement(oEvent))
            continue;
        QAccessibleInterface* pObject = QAccessible::accessibleInterface(oEvent.id);
        lTexts << (pObject && pObject->isValid() ? pObject->text(QAccessible::Name) : QStringLiteral("(gone)"));
    }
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

QStringList AccessibleEvents::focusedBut(const QStringList& a_lLeftOut) const
{
    QStringList lFocused;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (oEvent.type == QAccessible::Focus && !a_lLeftOut.contains(oEvent.objectName))
            lFocused << oEvent.objectName + QStringLiteral(": ") + oEvent.name;
    return lFocused;
}

QStringList AccessibleEvents::focusedSinceLastLook()
{
    QStringList lFocused;
    for (const AccessibleEvent& oEvent : m_lEvents)
        if (oEvent.type == QAccessible::Focus)
            lFocused << oEvent.objectName;
    clear();
    return lFocused;
}

} // namespace vorntest
