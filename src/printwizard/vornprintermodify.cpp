#include "vornprintermodify.h"

#include "protection/vornprintercontroller.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterModify::VornPrinterModify(VornPrinterController& a_oController, const QString&, const QString&,
                                     QWidget* a_pParent)
    : QWidget(a_pParent)
{
    auto* pCancel = new QPushButton(tr("Annuler"), this);
    pCancel->setObjectName(QStringLiteral("cancelButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addStretch();
    pLayout->addWidget(pCancel);
    connect(pCancel, &QPushButton::clicked, &a_oController, &VornPrinterController::closeModifyDocument);
}

} // namespace kestrane
