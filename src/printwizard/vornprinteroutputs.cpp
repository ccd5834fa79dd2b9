#include "vornprinteroutputs.h"

#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterOutputs::VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_oController(a_oController)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("4 Envoi"), this));
    m_pStep = new QLabel(this);
    m_pStep->setObjectName(QStringLiteral("conversionStep"));
    m_pStep->setTextFormat(Qt::PlainText);
    pLayout->addWidget(m_pStep);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("conversionProgress"));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    pLayout->addWidget(m_pProgress);
    pLayout->addStretch();
    connect(&a_oController, &VornPrinterController::vornConversionStep, this, &VornPrinterOutputs::vornConversionStep);
    connect(&a_oController, &VornPrinterController::vornConversionProgress, this,
            &VornPrinterOutputs::vornConversionProgress);
    connect(&a_oController, &VornPrinterController::vornConversionError, this, &VornPrinterOutputs::vornConversionError);
    connect(&a_oController, &VornPrinterController::vornFinalizationError, this,
            &VornPrinterOutputs::vornFinalizationError);
}

void VornPrinterOutputs::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    m_oController.generateVornFile();
}

void VornPrinterOutputs::vornConversionStep(const QString& a_rsStep)
{
    m_pStep->setText(a_rsStep);
}

void VornPrinterOutputs::vornConversionProgress(float a_fPercent)
{
    if (a_fPercent < 0) {
        m_pProgress->setRange(0, 0);
        return;
    }
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(qBound(0, qRound(a_fPercent * 100), 100));
}

void VornPrinterOutputs::vornConversionError(const QString& a_sMessage)
{
    KSMessageBox oMessage(a_sMessage, this);
    oMessage.exec();
    m_oController.closeVornPrinter(true);
}

} // namespace kestrane

namespace kestrane {

void VornPrinterOutputs::vornFinalizationError(const QString& a_sMessage)
{
    KSMessageBoxYN oQuestion(a_sMessage, tr("Réessayer"), tr("Quitter"), this);
    oQuestion.setAnswerOnlyByButtons();
    if (oQuestion.exec() == QDialog::Accepted)
        m_oController.retryFinalization();
    else
        m_oController.closeVornPrinter(true);
}

} // namespace kestrane
