#include "vornprintertags.h"

namespace kestrane {

VornPrinterTags::VornPrinterTags(VornController&, QWidget* a_pParent) : QWidget(a_pParent) {}

} // namespace kestrane
