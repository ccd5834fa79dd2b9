#include "vornprinteraccesspoint.h"
#include "ui_vornprinteraccesspoint.h"

#include "widgets/ksutilities.h"

namespace kestrane {

VornPrinterAccessPoint::VornPrinterAccessPoint(const QString& a_sLogin, QWidget* a_pParent)
    : QWidget(a_pParent)
    , m_pUi(new Ui::vornpassScreen)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // The login is the user's text inside markup: escaped, so that it shows as
    // typed and can carry no markup of its own.
    m_pUi->accountLabel->setText(tr("<b>%1</b>").arg(a_sLogin.toHtmlEscaped()));
}

VornPrinterAccessPoint::~VornPrinterAccessPoint() = default;

} // namespace kestrane
