#include "vornsendingprogress.h"

#include "ksaccessibility.h"
#include "ksannouncer.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QProgressBar>

#include <cmath>

namespace kestrane {

namespace {

const char* const kSendingBar = "ksSendingBar";

// The bar as a reader finds it: named after the stage it measures, its value
// the share done in percent (the bar counts in thousandths, for a smooth
// fill), busy while it only shows activity.
class SendingBarObject : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SendingBarObject(QProgressBar* a_pBar) : QAccessibleWidget(a_pBar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType a_eType) override
    {
        if (a_eType == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(a_eType);
    }

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Value)
            return bar()->maximum() > 0 ? QStringLiteral("%1 %").arg(percent()) : QString();
        return QAccessibleWidget::text(a_eText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.readOnly = true;
        oState.busy = bar()->maximum() == 0;
        return oState;
    }

    QVariant currentValue() const override { return percent(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }

    int percent() const
    {
        const QProgressBar* pBar = bar();
        const int nRange = pBar->maximum() - pBar->minimum();
        if (nRange <= 0)
            return 0;
        return int(std::floor(100.0 * qBound(0, pBar->value() - pBar->minimum(), nRange) / nRange));
    }
};

QAccessibleInterface* sendingBarFactory(const QString&, QObject* a_pObject)
{
    auto* pBar = qobject_cast<QProgressBar*>(a_pObject);
    return pBar && pBar->property(kSendingBar).toBool() ? new SendingBarObject(pBar) : nullptr;
}

} // namespace

VornSendingProgress::VornSendingProgress(QWidget* a_pScreen, QLabel* a_pStage, QProgressBar* a_pBar,
                                         QLabel* a_pStages)
    : m_pScreen(a_pScreen), m_pStage(a_pStage), m_pBar(a_pBar), m_pStages(a_pStages)
{
    KSAccessibility::useFactory(sendingBarFactory);
    m_pBar->setProperty(kSendingBar, true);
    KSAccessibility::renewObject(m_pBar);
    // Not clear(), which tells a reader nothing: it would go on reading the
    // form's placeholder.
    m_pStages->setText(QString());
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
    // The bar is named after the stage it measures, which a reader hears
    // as it starts, each stage for a moment at least: the bar's part of the
    // screen goes as the outcome shows, and the stages are the screen's.
    m_pBar->setAccessibleName(a_sStep);
    KSAnnouncer::announceInTurn(m_pScreen, a_sStep);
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
