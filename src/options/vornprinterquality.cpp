#include "vornprinterquality.h"

#include "protection/vornprintercontroller.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterQuality::VornPrinterQuality(VornPrinterController& a_oController, QWidget* a_pParent) : QWidget(a_pParent)
{
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(pBack);
    connect(pBack, &QPushButton::clicked, &a_oController, &VornPrinterController::closeQuality);
}

} // namespace kestrane
