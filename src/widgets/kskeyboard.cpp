#include "kskeyboard.h"

#include "ksfocusreturn.h"
#include "kshoverlabel.h"
#include "ksmessageboxyn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace kestrane {

namespace {

bool usable(const QAbstractButton* a_pButton)
{
    return a_pButton && a_pButton->isVisible() && a_pButton->isEnabled();
}

// The question before changes are dropped. Its yes does what drops them
// (a_fDrop) while the question still stands: the screen that comes in
// place of the one that goes puts the window's focus where it goes before
// the window can take the keyboard back. A window manager gives it back as
// soon as the question hides, often before the asker reads the answer, and
// the window would then say the control it had, of a screen that goes.
class DropQuestion : public KSMessageBoxYN
{
public:
    DropQuestion(QWidget* a_pParent, std::function<void()> a_fDrop)
        : KSMessageBoxYN(KSKeyboard::tr("Vos modifications ne sont pas enregistrées. Quitter sans les enregistrer ?"),
                         KSKeyboard::tr("Quitter sans enregistrer"), KSKeyboard::tr("Continuer la saisie"), a_pParent)
        , m_fDrop(std::move(a_fDrop))
    {
        // Yes drops the changes: not on an Escape or a Return struck once more.
        setSafeAnswerNo();
        // The keyboard goes where the answer sends it, straight: back to the
        // control of the screen on no; on yes, where the screen that comes in
        // place of this one puts it, never to a control of the screen that goes.
        KSFocusReturn::returnAfterAnswer(this);
    }

    void done(int a_nResult) override
    {
        if (a_nResult == QDialog::Accepted && m_fDrop) {
            const std::function<void()> fDrop = std::move(m_fDrop);
            m_fDrop = nullptr;
            fDrop();
        }
        KSMessageBoxYN::done(a_nResult);
    }

private:
    std::function<void()> m_fDrop;
};

} // namespace

KSKeyboard::KSKeyboard(QWidget* a_pScreen, QAbstractButton* a_pMain, QAbstractButton* a_pCancel)
    : QObject(a_pScreen), m_pScreen(a_pScreen)
{
    addMainButton(a_pMain);
    addCancelButton(a_pCancel);
    setObjectName(QStringLiteral("keyboard"));
    a_pScreen->installEventFilter(this);
}

KSKeyboard* KSKeyboard::install(QWidget* a_pScreen, QAbstractButton* a_pMain, QAbstractButton* a_pCancel)
{
    return new KSKeyboard(a_pScreen, a_pMain, a_pCancel);
}

void KSKeyboard::keepReturn(QWidget* a_pField)
{
    m_lOwnReturn.insert(a_pField);
    connect(a_pField, &QObject::destroyed, this, [this, a_pField] { m_lOwnReturn.remove(a_pField); });
}

void KSKeyboard::addMainButton(QAbstractButton* a_pMain)
{
    if (a_pMain)
        m_lMain.append(a_pMain);
}

void KSKeyboard::addCancelButton(QAbstractButton* a_pCancel)
{
    if (a_pCancel)
        m_lCancel.append(a_pCancel);
}

void KSKeyboard::askBeforeEscape(std::function<bool()> a_fChanged)
{
    m_fChanged = std::move(a_fChanged);
}

bool KSKeyboard::mayDropChanges()
{
    if (!m_fChanged || !m_fChanged())
        return true;
    // Asked over the window, not the screen: yes presses the cancel button
    // while the question stands, and the screen it closes may go at once.
    QPointer<KSKeyboard> pAlive(this);
    DropQuestion oQuestion(m_pScreen->window(), [this, pAlive] {
        if (!pAlive)
            return;
        if (QAbstractButton* pCancel = cancelTarget())
            pCancel->click();
    });
    oQuestion.exec();
    // Answered: the cancel button pressed already, or the changes kept.
    return false;
}

bool KSKeyboard::askToDropChanges(QWidget* a_pScreen)
{
    DropQuestion oQuestion(a_pScreen, nullptr);
    return oQuestion.exec() == QDialog::Accepted;
}

QAbstractButton* KSKeyboard::returnTarget() const
{
    QWidget* pFocus = QApplication::focusWidget();
    // Without a focused control the user cannot see where the key goes: it
    // does nothing rather than something unseen.
    if (!pFocus || m_lOwnReturn.contains(pFocus))
        return nullptr;
    // A button the user tabbed to is the one they mean.
    auto* pFocusedButton = qobject_cast<QPushButton*>(pFocus);
    if (pFocusedButton && m_pScreen->isAncestorOf(pFocusedButton) && usable(pFocusedButton))
        return pFocusedButton;
    for (const QPointer<QAbstractButton>& pMain : m_lMain) {
        if (usable(pMain))
            return pMain;
    }
    return nullptr;
}

QAbstractButton* KSKeyboard::cancelTarget() const
{
    for (const QPointer<QAbstractButton>& pCancel : m_lCancel) {
        if (usable(pCancel))
            return pCancel;
    }
    return nullptr;
}

bool KSKeyboard::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    if (a_pWatched != m_pScreen)
        return false;
    const QEvent::Type eType = a_pEvent->type();
    if (eType != QEvent::KeyPress && eType != QEvent::KeyRelease)
        return false;
    auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
    const int nKey = pKey->key();
    if (eType == QEvent::KeyRelease) {
        if (nKey != m_nTakenKey || pKey->isAutoRepeat())
            return false;
        m_nTakenKey = 0;
        return true;
    }
    // Held down, a key repeats nothing.
    if (pKey->isAutoRepeat())
        return nKey == m_nTakenKey;
    if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QAbstractButton* pTarget = nullptr;
    if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter)
        pTarget = returnTarget();
    else if (nKey == Qt::Key_Escape)
        pTarget = cancelTarget();
    if (!pTarget)
        return false;
    m_nTakenKey = nKey;
    if (nKey == Qt::Key_Escape) {
        // The question runs an event loop: the screen may go meanwhile,
        // closed by its answer.
        QPointer<KSKeyboard> pAlive(this);
        const bool bNothingToDrop = mayDropChanges();
        if (!pAlive || !bNothingToDrop)
            return true;
        pTarget = cancelTarget();
        if (!pTarget)
            return true;
    }
    // Last: the click may close the screen and this filter with it.
    pTarget->click();
    return true;
}

} // namespace kestrane
