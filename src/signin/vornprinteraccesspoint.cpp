/*
 * Builds an empty widget whose constructor ignores the login and draws nothing.
 */
#include "vornprinteraccesspoint.h"

namespace kestrane {

VornPrinterAccessPoint::VornPrinterAccessPoint(const QString&, QWidget* a_pParent) : QWidget(a_pParent) {}

} // namespace kestrane
