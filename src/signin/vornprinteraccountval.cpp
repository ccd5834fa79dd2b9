/*
 * Builds an empty widget whose constructor ignores its flag and draws nothing.
 */
#include "vornprinteraccountval.h"

namespace kestrane {

VornPrinterAccountVal::VornPrinterAccountVal(bool, QWidget* a_pParent) : QWidget(a_pParent) {}

} // namespace kestrane
