#include "vornalternatesecurity.h"

namespace kestrane {

VornAlternateSecurity::VornAlternateSecurity(VornController*, QWidget* a_pParent) : QWidget(a_pParent) {}

} // namespace kestrane
