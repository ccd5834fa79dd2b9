#include "vornprinterinfofilter.h"

#include "protection/vornprintercontroller.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterInfoFilter::VornPrinterInfoFilter(VornPrinterController& a_oController, int, QWidget* a_pParent) : QWidget(a_pParent)
{
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(pBack);
    connect(pBack, &QPushButton::clicked, this, &VornPrinterInfoFilter::closeInfoFilter);
    connect(this, &VornPrinterInfoFilter::closeInfoFilter, &a_oController, &VornPrinterController::closeInfoFilter);
}

} // namespace kestrane
