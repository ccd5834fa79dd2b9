/*
 * One watcher per field, its child, relays textChanged as changed() except while its own setText
 * writes the program's text.
 */
#include "ksusertext.h"

#include <QLineEdit>

namespace kestrane {

KSUserText::KSUserText(QLineEdit* a_pEdit) : QObject(a_pEdit)
{
    setObjectName(QStringLiteral("ksUserText"));
    connect(a_pEdit, &QLineEdit::textChanged, this, [this](const QString& a_sText) {
        if (!m_bProgramText)
            emit changed(a_sText);
    });
}

KSUserText* KSUserText::of(QLineEdit* a_pEdit)
{
    auto* pWatcher = a_pEdit->findChild<KSUserText*>(QString(), Qt::FindDirectChildrenOnly);
    return pWatcher ? pWatcher : new KSUserText(a_pEdit);
}

void KSUserText::setText(QLineEdit* a_pEdit, const QString& a_sText)
{
    KSUserText* pWatcher = of(a_pEdit);
    // Restored rather than cleared, so a setText nested in a textChanged handler leaves the outer
    // call quiet too.
    const bool bWas = pWatcher->m_bProgramText;
    pWatcher->m_bProgramText = true;
    a_pEdit->setText(a_sText);
    pWatcher->m_bProgramText = bWas;
}

} // namespace kestrane
