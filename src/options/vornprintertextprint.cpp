#include "vornprintertextprint.h"

#include "protection/vornprintercontroller.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterTextPrint::VornPrinterTextPrint(VornPrinterController& a_oController, int, QWidget* a_pParent) : QWidget(a_pParent)
{
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(pBack);
    connect(pBack, &QPushButton::clicked, this, &VornPrinterTextPrint::closeTextPrint);
    connect(this, &VornPrinterTextPrint::closeTextPrint, &a_oController, &VornPrinterController::closeTextPrint);
}

} // namespace kestrane
