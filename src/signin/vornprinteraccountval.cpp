#include "vornprinteraccountval.h"
#include "ui_vornprinteraccountval.h"

#include "widgets/ksutilities.h"

#include <QPixmap>

namespace kestrane {

namespace {
const int FINALISE_LOGO_WIDTH = 106;
const int FINALISE_LOGO_HEIGHT = 108;
}

VornPrinterAccountVal::VornPrinterAccountVal(bool a_bIdentityNotValidated, QWidget* a_pParent)
    : QWidget(a_pParent)
    , m_pUi(new Ui::accountValScreen)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    if (a_bIdentityNotValidated) {
        m_pUi->label1->setText(tr("Vous n'avez pas encore validé votre identité VornPass"));
        m_pUi->label2->setText(tr("Un e-mail vous a été transmis pour valider votre identité VornPass"));
    } else {
        m_pUi->label1->setText(tr("Vous n'avez pas encore finalisé la création de votre compte VornFiles"));
        m_pUi->label2->setText(tr("Un e-mail vous a été transmis pour valider votre compte"));
        m_pUi->logo->setFixedSize(int(KSUtilities::adjustSizeForCurrentDPI(float(FINALISE_LOGO_WIDTH))),
                                  int(KSUtilities::adjustSizeForCurrentDPI(float(FINALISE_LOGO_HEIGHT))));
        m_pUi->logo->setPixmap(QPixmap(QStringLiteral(":/images/Resources/vertlogo.png")));
    }
}

VornPrinterAccountVal::~VornPrinterAccountVal() = default;

} // namespace kestrane
