#include "vornsaveprofile.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornSaveProfile::VornSaveProfile(VornController&, QWidget* a_pParent) : QDialog(a_pParent)
{
    auto* pClose = new QPushButton(tr("Fermer"), this);
    pClose->setObjectName(QStringLiteral("closeButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pClose);
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace kestrane
