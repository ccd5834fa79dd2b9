#include "kstabstop.h"

#include "widgets/kshoverlabel.h"
#include "widgets/vornclickablelabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>

namespace kestrane {

KSTabStop* KSTabStop::instance()
{
    // Interface thread only; lives as long as the program.
    static KSTabStop* s_pFilter = new KSTabStop;
    return s_pFilter;
}

void KSTabStop::add(QWidget* a_pControl)
{
    if (!a_pControl)
        return;
    a_pControl->setFocusPolicy(Qt::TabFocus);
    a_pControl->removeEventFilter(instance());
    a_pControl->installEventFilter(instance());
}

void KSTabStop::add(std::initializer_list<QWidget*> a_lControls)
{
    for (QWidget* pControl : a_lControls)
        add(pControl);
}

QWidget* KSTabStop::chain(QWidget* a_pAfter, std::initializer_list<QWidget*> a_lControls)
{
    QWidget* pPrevious = a_pAfter;
    for (QWidget* pControl : a_lControls) {
        if (!pControl)
            continue;
        if (pPrevious)
            QWidget::setTabOrder(pPrevious, pControl);
        pPrevious = pControl;
    }
    return pPrevious;
}

bool KSTabStop::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    auto* pControl = qobject_cast<QWidget*>(a_pWatched);
    if (!pControl)
        return false;
    switch (a_pEvent->type()) {
    case QEvent::FocusIn:
        // A row's control brings its row into view.
        for (QWidget* pParent = pControl->parentWidget(); pParent; pParent = pParent->parentWidget()) {
            auto* pView = qobject_cast<QAbstractItemView*>(pParent);
            if (!pView)
                continue;
            const QModelIndex oIndex =
                pView->indexAt(pControl->mapTo(pView->viewport(), pControl->rect().center()));
            if (oIndex.isValid())
                pView->scrollTo(oIndex);
            break;
        }
        pControl->update();
        return false;
    case QEvent::FocusOut:
        pControl->update();
        return false;
    case QEvent::KeyPress: {
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        if ((pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || pKey->isAutoRepeat())
            return false;
        const int nKey = pKey->key();
        const bool bReturn = nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
        if (qobject_cast<QCheckBox*>(pControl) || qobject_cast<QRadioButton*>(pControl))
            return false;
        if (auto* pButton = qobject_cast<QAbstractButton*>(pControl)) {
            if (!bReturn || !pButton->isEnabled())
                return false;
            pButton->click();
            return true;
        }
        if (!bReturn && nKey != Qt::Key_Space)
            return false;
        if (auto* pHelp = qobject_cast<KSHoverLabel*>(pControl)) {
            pHelp->toggleHelp();
            return true;
        }
        if (auto* pLabel = qobject_cast<VornClickableLabel*>(pControl)) {
            emit pLabel->clicked();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace kestrane
