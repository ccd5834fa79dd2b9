#include "vornsendingprogress.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>

namespace kestrane {

VornSendingProgress::VornSendingProgress(QLabel* a_pStage, QProgressBar* a_pBar, QLabel* a_pStages)
    : m_pStage(a_pStage), m_pBar(a_pBar), m_pStages(a_pStages)
{
    m_pStages->clear();
    m_pBar->setRange(0, 1000);
    m_pBar->setValue(0);
}

void VornSendingProgress::step(const QString& a_sStep)
{
    m_pStages->setText(m_pStages->text() + QStringLiteral("<span>") + a_sStep.toHtmlEscaped()
                       + QStringLiteral("</span><br/>"));
    m_pStage->setText(a_sStep);
    // The new stage starts from nothing, not from where the last one ended.
    m_bNewStage = true;
    m_nShown = 0;
    if (m_pBar->maximum() > 0)
        m_pBar->setValue(0);
}

void VornSendingProgress::progress(float a_fShare)
{
    m_pBar->setMinimum(0);
    if (std::fabs(double(a_fShare) + 1.0) < 1e-12) {
        m_pBar->setMaximum(0);
        m_bNewStage = true;
        return;
    }
    const int nValue = int(a_fShare * 1000.0f);
    m_pBar->setMaximum(1000);
    if (!m_bNewStage && nValue < m_nShown) {
        m_pBar->setValue(m_nShown);
        return;
    }
    m_bNewStage = false;
    m_nShown = nValue;
    m_pBar->setValue(nValue);
}

} // namespace kestrane
