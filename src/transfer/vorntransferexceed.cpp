/*
 * Builds the page shown when the chosen files exceed the account's limit. It shows either the free
 * or the paid panel, with the formatted limit in its text. Both quit buttons close through the
 * controller, and the buy button opens the offers page. The first time the page shows, its title
 * and limit are announced once to screen readers.
 */
#include "vorntransferexceed.h"
#include "ui_vorntransferexceed.h"

#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksannouncer.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksutilities.h"

namespace kestrane {

namespace {
// The minimum and maximum heights are both set to this value, so the page never changes height.
const int kPageHeight = 566;
}

VornTransferExceed::VornTransferExceed(VornTransferController& a_oController, bool a_bFreeAccount, qint64 a_nLimit,
                                       QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::exceedScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->quitFreeBtn, &QAbstractButton::clicked, this, &VornTransferExceed::quit);
    connect(m_pUi->quitTooBig, &QAbstractButton::clicked, this, &VornTransferExceed::quit);
    connect(m_pUi->buyAccountBtn, &QAbstractButton::clicked, this, &VornTransferExceed::offer);
    setMinimumHeight(kPageHeight);
    setMaximumHeight(kPageHeight);
    KSUtilities::adjust(this);
    KSKeyboard::install(this, m_pUi->quitTooBig)->addMainButton(m_pUi->quitFreeBtn);

    // A negative limit is clamped to 0 before the unsigned cast, so it cannot wrap to a huge size.
    const QString sLimit = KSUtilities::formatDecimalSize(quint64(qMax<qint64>(a_nLimit, 0)));
    if (a_bFreeAccount)
        m_pUi->freeMaxSize->setText(tr("Vous êtes limité à %1 dans le cadre de l'offre gratuite.").arg(sLimit));
    else
        m_pUi->nonfreeMaxSize->setText(tr("Vous êtes limité à %1 maximum par envoi.").arg(sLimit));
    // Exactly one panel is left unhidden, and showEvent later reads which one it was.
    m_pUi->tooBigScreenFree->setVisible(a_bFreeAccount);
    m_pUi->tooBigScreen->setVisible(!a_bFreeAccount);
}

VornTransferExceed::~VornTransferExceed() = default;

void VornTransferExceed::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // A reader hears the page once, as it first shows.
    if (m_bSaid)
        return;
    m_bSaid = true;
    // isHidden reads the panel's own flag set in the constructor, whatever the state of its
    // ancestors.
    const bool bFree = !m_pUi->tooBigScreenFree->isHidden();
    const QLabel* pTitle = bFree ? m_pUi->freeTitle : m_pUi->paidTitle;
    const QLabel* pLimit = bFree ? m_pUi->freeMaxSize : m_pUi->nonfreeMaxSize;
    // Assertive urgency asks the reader to speak the announcement at once rather than wait.
    KSAnnouncer::announce(this, pTitle->text() + QStringLiteral(". ") + pLimit->text(), KSAnnouncer::Urgency::Assertive);
}

void VornTransferExceed::quit()
{
    m_oController.closeVornPrinter(true);
}

void VornTransferExceed::offer()
{
    VornTransferUrl::openOffers();
}

} // namespace kestrane
