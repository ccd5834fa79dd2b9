#include "vornprinterlogin.h"

namespace kestrane {

VornPrinterLogin::VornPrinterLogin(VornController&, QWidget* a_pParent) : QWidget(a_pParent) {}

void VornPrinterLogin::setConnexionMode(int, bool) {}

void VornPrinterLogin::setAutoConnexionFieldValues(const QString&, const QString&) {}

void VornPrinterLogin::disableAutoconnect() {}

} // namespace kestrane
