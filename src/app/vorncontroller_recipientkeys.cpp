// Recipients' keys and the protection mode for recipients without an account.
#include "vorncontroller.h"

namespace kestrane {

bool VornController::alternateSecurity(VornAlternateSecurity*&)
{
    // Stand-in until the recipients' public keys call is built: no key is
    // fetched and no protection mode is asked for.
    return true;
}

} // namespace kestrane
