/*
 * Builds a frameless, translucent download dialog whose rounded container carries a drop shadow
 * and whose progress bar starts at zero. Cancel rejects it, and downloadProgress moves the bar as
 * percentages arrive.
 */
#include "ksupdatedownloaddialog.h"

#include "ui_ksupdatedownloaddialog.h"

#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QGraphicsDropShadowEffect>

namespace kestrane {

KSUpdateDownloadDialog::KSUpdateDownloadDialog(QWidget* a_pParent)
    : QDialog(a_pParent), m_pUi(new Ui::updateDownloadDialog)
{
    m_pUi->setupUi(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->questionLabel);
    m_pUi->progressBar->setValue(0);
    KSUtilities::adjust(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The effect is parented to the container, which owns it once it is set, so the destructor
    // only has to free the Ui object.
    auto* pShadow = new QGraphicsDropShadowEffect(m_pUi->roundContainer);
    pShadow->setBlurRadius(16);
    pShadow->setOffset(4, 4);
    m_pUi->roundContainer->setGraphicsEffect(pShadow);
    connect(m_pUi->cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    KSTabStop::add(m_pUi->cancelButton);
}

KSUpdateDownloadDialog::~KSUpdateDownloadDialog()
{
    delete m_pUi;
}

void KSUpdateDownloadDialog::downloadProgress(int a_nPercent)
{
    m_pUi->progressBar->setValue(a_nPercent);
}

} // namespace kestrane
