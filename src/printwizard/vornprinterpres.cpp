#include "vornprinterpres.h"

#include "app/vorncontroller.h"
#include "app/vornprinterconfiguration.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterPres::VornPrinterPres(VornController& a_oController, QWidget* a_pParent) : QWidget(a_pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    auto* pDontShow = new QCheckBox(tr("Ne plus afficher cette présentation"), this);
    pDontShow->setObjectName(QStringLiteral("dontShowAgain"));
    auto* pSkip = new QPushButton(tr("PASSER CETTE ETAPE"), this);
    pSkip->setObjectName(QStringLiteral("skipButton"));
    pLayout->addStretch();
    pLayout->addWidget(pDontShow);
    pLayout->addWidget(pSkip);

    connect(pDontShow, &QCheckBox::toggled, this, [](bool a_bChecked) {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, a_bChecked);
    });
    connect(pSkip, SIGNAL(clicked()), &a_oController, SLOT(closePrinterRes()));
}

} // namespace kestrane
