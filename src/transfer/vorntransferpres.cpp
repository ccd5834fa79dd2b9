#include "vorntransferpres.h"
#include "ui_vorntransferpres.h"

#include "app/vorncontroller.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksfocusring.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QLocale>

namespace kestrane {

VornTransferPres::VornTransferPres(VornController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::transferPresentation), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->checkBox, &QAbstractButton::toggled, this, &VornTransferPres::checkScreen);
    // The transfer controller's step; another kind of controller has none.
    if (auto* pTransfer = qobject_cast<VornTransferController*>(&m_oController))
        connect(m_pUi->nextStep, &QAbstractButton::clicked, pTransfer, &VornTransferController::closeTransferRes);
    connect(m_pUi->morePrinter, &QAbstractButton::clicked, this, &VornTransferPres::morePrinterSlot);
    connect(m_pUi->moreTransfer, &QAbstractButton::clicked, this, &VornTransferPres::moreTransferSlot);
    KSKeyboard::install(this, m_pUi->nextStep);
    KSTabStop::add({m_pUi->morePrinter, m_pUi->moreTransfer});
    // Both links read "En savoir plus": each is named after its panel, the
    // transfer's on the left, the printing's on the right.
    m_pUi->morePrinter->setAccessibleName(tr("En savoir plus sur le transfert sécurisé"));
    m_pUi->moreTransfer->setAccessibleName(tr("En savoir plus sur l'impression VornFiles"));
    KSFocusRing::markDarkGround(m_pUi->widget_2);
    KSUtilities::adjust(this);
}

VornTransferPres::~VornTransferPres() = default;

void VornTransferPres::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // The page opens on its box, below the site's links (the first in its
    // Tab order): Return there goes on, it does not open the browser.
    QWidget* pFocus = window()->focusWidget();
    if (pFocus != m_pUi->nextStep)
        m_pUi->checkBox->setFocus(Qt::OtherFocusReason);
}

void VornTransferPres::checkScreen(bool a_bState)
{
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_TRANSFER_TUTO, a_bState);
}

void VornTransferPres::morePrinterSlot()
{
    const bool bFrench = VornTransferUrl::siteLanguage(QLocale::system().name()) == QLatin1String("fr");
    VornTransferUrl::open(VornTransferUrl::sitePage(bFrench ? tr("https://%1/fr/use") : tr("https://%1/en/use")));
}

void VornTransferPres::moreTransferSlot()
{
    const bool bFrench = VornTransferUrl::siteLanguage(QLocale::system().name()) == QLatin1String("fr");
    VornTransferUrl::open(VornTransferUrl::sitePage(bFrench ? tr("https://%1/fr/use#how-transfer")
                                                            : tr("https://%1/en/use#how-transfer")));
}

} // namespace kestrane
