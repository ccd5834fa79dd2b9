#include "ksmenukeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace kestrane {

namespace {

// KSMenuKeys::actions: Qt's menu does the rest.
class ActionMenuKeys : public QObject
{
public:
    explicit ActionMenuKeys(QMenu* a_pMenu) : QObject(a_pMenu), m_pMenu(a_pMenu)
    {
        a_pMenu->installEventFilter(this);
        // A click or a key closes the menu before its item acts; an item
        // chosen otherwise (a reader's press on it, which only triggers it)
        // closes it the same, before the item acts, so that the keyboard
        // goes back where it was and no key meant for it lands in the menu.
        QObject::connect(a_pMenu, &QMenu::triggered, this, [this] {
            if (m_pMenu->isVisible())
                m_pMenu->hide();
        });
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        if (a_pWatched != m_pMenu)
            return false;
        if (a_pEvent->type() == QEvent::Show) {
            // The menu lays out its items first.
            static_cast<QObject*>(m_pMenu)->event(a_pEvent);
            // Opened from its button, a menu has no item the keys are on.
            if (!m_pMenu->activeAction() && !m_pMenu->actions().isEmpty())
                m_pMenu->setActiveAction(m_pMenu->actions().first());
            return true;
        }
        if (a_pEvent->type() != QEvent::KeyPress)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if (pKey->key() != Qt::Key_Space || !KSMenuKeys::chooses(pKey) || !m_pMenu->activeAction())
            return false;
        QKeyEvent oReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        static_cast<QObject*>(m_pMenu)->event(&oReturn);
        return true;
    }

private:
    QMenu* m_pMenu;
};

// KSMenuKeys::panel.
class PanelMenuKeys : public QObject
{
public:
    PanelMenuKeys(QMenu* a_pMenu, QList<QAbstractButton*> a_lChoices, std::function<QAbstractButton*()> a_fFirst)
        : QObject(a_pMenu), m_pMenu(a_pMenu), m_lChoices(std::move(a_lChoices)), m_fFirst(std::move(a_fFirst))
    {
        for (QAbstractButton* pChoice : qAsConst(m_lChoices)) {
            pChoice->setFocusPolicy(Qt::StrongFocus);
            pChoice->installEventFilter(this);
        }
        // A choice made otherwise than by the keys here (a click, the checked
        // order clicked again, a reader's own action on it) closes the menu
        // too, once its new state has been told and the choice has acted (its
        // reaction to a reader's action comes right after the change, queued
        // as this is): the keyboard goes back to the menu's button.
        for (QAbstractButton* pChoice : qAsConst(m_lChoices)) {
            QObject::connect(pChoice, &QAbstractButton::toggled, this, &PanelMenuKeys::close, Qt::QueuedConnection);
            QObject::connect(pChoice, &QAbstractButton::clicked, this, &PanelMenuKeys::close, Qt::QueuedConnection);
        }
        // Set before the menu shows, the focus is given as it opens.
        QObject::connect(a_pMenu, &QMenu::aboutToShow, this, [this] {
            QAbstractButton* pFirst = m_fFirst();
            if (!reachable(pFirst))
                pFirst = next(nullptr, 1);
            if (pFirst)
                pFirst->setFocus(Qt::PopupFocusReason);
        });
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        auto* pChoice = qobject_cast<QAbstractButton*>(a_pWatched);
        if (!pChoice || (a_pEvent->type() != QEvent::KeyPress && a_pEvent->type() != QEvent::KeyRelease))
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if (pKey->modifiers() & ~Qt::KeypadModifier)
            return false;
        const int nKey = pKey->key();
        const bool bChoose = KSMenuKeys::chooses(pKey);
        const bool bMove = nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_Left || nKey == Qt::Key_Right;
        if (!bChoose && !bMove)
            return false;
        if (a_pEvent->type() == QEvent::KeyRelease)
            return true;
        if (bMove) {
            if (QAbstractButton* pNext = next(pChoice, nKey == Qt::Key_Up || nKey == Qt::Key_Left ? -1 : 1))
                pNext->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (pKey->isAutoRepeat())
            return true;
        // Chosen where its new state is heard, then the menu goes.
        QPointer<QMenu> pMenu(m_pMenu);
        pChoice->click();
        if (pMenu)
            pMenu->hide();
        return true;
    }

private:
    void close()
    {
        if (m_pMenu->isVisible())
            m_pMenu->hide();
    }

    static bool reachable(const QAbstractButton* a_pChoice)
    {
        return a_pChoice && !a_pChoice->isHidden() && a_pChoice->isEnabled();
    }

    // The next choice that can take the focus after a_pFrom (from the first
    // or last with none), a_nStep being 1 or -1, round the end.
    QAbstractButton* next(QAbstractButton* a_pFrom, int a_nStep) const
    {
        const int nCount = m_lChoices.size();
        int nAt = a_pFrom ? m_lChoices.indexOf(a_pFrom) : (a_nStep > 0 ? -1 : nCount);
        for (int i = 0; i < nCount; ++i) {
            nAt = (nAt + a_nStep + nCount) % nCount;
            if (reachable(m_lChoices.at(nAt)))
                return m_lChoices.at(nAt);
        }
        return nullptr;
    }

    QMenu* m_pMenu;
    QList<QAbstractButton*> m_lChoices;
    std::function<QAbstractButton*()> m_fFirst;
};

} // namespace

void KSMenuKeys::actions(QMenu* a_pMenu)
{
    new ActionMenuKeys(a_pMenu);
}

void KSMenuKeys::panel(QMenu* a_pMenu, QList<QAbstractButton*> a_lChoices, std::function<QAbstractButton*()> a_fFirst)
{
    new PanelMenuKeys(a_pMenu, std::move(a_lChoices), std::move(a_fFirst));
}

bool KSMenuKeys::chooses(const QKeyEvent* a_pKey)
{
    const int nKey = a_pKey->key();
    return (nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Space)
           && (a_pKey->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace kestrane
