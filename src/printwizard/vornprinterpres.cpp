#include "vornprinterpres.h"
#include "ui_vornprinterpres.h"

#include "app/vorncontroller.h"
#include "protection/vornprintercontroller.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksfocusring.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QLocale>

namespace kestrane {

namespace {

bool frenchSystem()
{
    return VornTransferUrl::siteLanguage(QLocale::system().name()) == QLatin1String("fr");
}

} // namespace

VornPrinterPres::VornPrinterPres(VornController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::printPresentation), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->checkBox, &QAbstractButton::toggled, this, &VornPrinterPres::checkScreen);
    // The step is left once: the button goes off before the controller moves
    // on, the focus waiting on the window's holder meanwhile.
    connect(m_pUi->nextStep, &QPushButton::clicked, m_pUi->nextStep,
            [this] { KSBusyFocus::setEnabled({m_pUi->nextStep}, false); });
    // The print controller's step; another kind of controller has none.
    if (auto* pPrinter = qobject_cast<VornPrinterController*>(&m_oController))
        connect(m_pUi->nextStep, &QAbstractButton::clicked, pPrinter, &VornPrinterController::closePrinterRes);
    connect(m_pUi->morePrinter, &QAbstractButton::clicked, this, &VornPrinterPres::morePrinterSlot);
    connect(m_pUi->moreTransfer, &QAbstractButton::clicked, this, &VornPrinterPres::moreTransferSlot);
    KSKeyboard::install(this, m_pUi->nextStep);
    KSTabStop::add({m_pUi->morePrinter, m_pUi->moreTransfer});
    // Both links read "En savoir plus": each is named after its panel.
    m_pUi->morePrinter->setAccessibleName(tr("En savoir plus sur l'impression VornFiles"));
    m_pUi->moreTransfer->setAccessibleName(tr("En savoir plus sur le transfert sécurisé"));
    KSFocusRing::markDarkGround(m_pUi->widget_2);
    KSUtilities::adjust(this);
}

VornPrinterPres::~VornPrinterPres() = default;

void VornPrinterPres::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // The page opens on its box, below the site's links (the first in its
    // Tab order): Return there goes on, it does not open the browser.
    QWidget* pFocus = window()->focusWidget();
    if (pFocus != m_pUi->nextStep)
        m_pUi->checkBox->setFocus(Qt::OtherFocusReason);
}

void VornPrinterPres::checkScreen(bool a_bState)
{
    VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_PRINT_TUTO, a_bState);
}

void VornPrinterPres::morePrinterSlot()
{
    VornTransferUrl::open(VornTransferUrl::sitePage(frenchSystem() ? tr("https://%1/fr/use") : tr("https://%1/en/use")));
}

void VornPrinterPres::moreTransferSlot()
{
    VornTransferUrl::open(VornTransferUrl::sitePage(frenchSystem() ? tr("https://%1/fr/use#how-transfer")
                                                                   : tr("https://%1/en/use#how-transfer")));
}

} // namespace kestrane
