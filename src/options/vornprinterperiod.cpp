#include "vornprinterperiod.h"

namespace kestrane {

VornPrinterPeriod::VornPrinterPeriod(VornController&, QWidget* a_pParent) : QWidget(a_pParent) {}

} // namespace kestrane
