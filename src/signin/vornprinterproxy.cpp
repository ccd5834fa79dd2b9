#include "vornprinterproxy.h"

#include "app/vorncontroller.h"

namespace kestrane {

VornPrinterProxy::VornPrinterProxy(VornController* a_pController, VornPrinterConfiguration&, QWidget* a_pParent)
    : QWidget(a_pParent)
{
    connect(this, &VornPrinterProxy::closeProxyScreenSig, a_pController, &VornController::closeProxyScreen);
}

} // namespace kestrane
