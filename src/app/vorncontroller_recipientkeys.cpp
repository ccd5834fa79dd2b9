// Recipients' keys and the protection mode for recipients without an account.
#include "vorncontroller.h"

namespace kestrane {

bool VornController::alternateSecurity(VornAlternateSecurity*&)
{
    // Stand-in until the recipients' public keys call is built: no key is
    // fetched and no protection mode is asked for.
    return true;
}

int VornController::cryptEnlistmentUserKeys()
{
    const bool bForce = m_oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, false,
                                                VornPrinterConfiguration::Service);
    for (VornEnlistmentContact* pRoot : qAsConst(m_lContacts)) {
        if (pRoot->cryptKeys(m_oAesKey, m_oHmacKey, m_nSecurityMode, m_oWrappedAesKey, m_oWrappedHmacKey, bForce) != 0)
            return 1;
    }
    return 0;
}

} // namespace kestrane
