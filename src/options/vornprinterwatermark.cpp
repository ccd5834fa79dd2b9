#include "vornprinterwatermark.h"

#include "protection/vornprintercontroller.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterWatermark::VornPrinterWatermark(VornPrinterController& a_oController, int, QWidget* a_pParent) : QWidget(a_pParent)
{
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(pBack);
    connect(pBack, &QPushButton::clicked, this, &VornPrinterWatermark::closeWatermark);
    connect(this, &VornPrinterWatermark::closeWatermark, &a_oController, &VornPrinterController::closeWatermark);
}

} // namespace kestrane
