// Recipients' keys and the protection mode for recipients without an account.
//
//   alternateSecurity: fetch every recipient's public key (retry or quit
//   while it fails) -> decide whether the sender must choose how recipients
//   without an account reach the content -> maybe install that screen.
//   cryptEnlistmentUserKeys: later, once the content keys exist, wrap them
//   for every recipient tree.
#include "vorncontroller.h"

#include "app/vornkeycrypto.h"
#include "app/vornprinterwindow.h"
#include "recipients/vornalternatesecurity.h"
#include "webservice/vornservices_enlistmentuserkeys.h"
#include "widgets/ksmessageboxyn.h"

namespace kestrane {

bool VornController::alternateSecurity(VornAlternateSecurity*& a_rpScreen)
{
    using Config = VornPrinterConfiguration;
    while (VornServices_EnlistmentUserKeys::callService(this, QStringLiteral("vornFinalizationError"))) {
        KSMessageBoxYN oQuestion(tr("Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le "
                                    "problème persiste veuillez contacter le support."),
                                 tr("Réessayer"), tr("Quitter"), m_pWindow);
        oQuestion.setAnswerOnlyByButtons();
        if (oQuestion.exec() != QDialog::Accepted) {
            closeVornPrinter(true);
            return false;
        }
    }

    const bool bForce = m_oConfiguration.valueB(Config::KEY_FORCE_VORN_PASSWORD, false, Config::Service);
    // Services up to 2.2.1 offer the protection modes only when the
    // organisation allows one of them.
    if (VornKeyCrypto::compareVersion(m_sServerVersion, QStringLiteral("2.2.1")) <= 0 && !bForce
        && !m_oConfiguration.valueB(Config::KEY_PROTECTION_PASS, false, Config::Service)
        && !m_oConfiguration.valueB(Config::KEY_PROTECTION_LINK, false, Config::Service))
        return true;

    if (bForce || VornEnlistmentContact::hasTempIdentity(m_lContacts)) {
        // The screen it replaces stays alive as its parent.
        QWidget* pParent = m_pWindow ? m_pWindow->currentScreen : nullptr;
        m_pAlternateSecurity = new VornAlternateSecurity(this, pParent);
        if (m_pWindow)
            m_pWindow->setScreen(m_pAlternateSecurity);
        a_rpScreen = m_pAlternateSecurity;
    }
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
