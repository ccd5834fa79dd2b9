// Steps that every mode's controller takes the same way around its own
// screens: signing in at launch, the login screen after a sign-out, the owner
// record heading the recipients, and the save-profile dialog.
#include "vorncontroller.h"

#include "app/vornprinterwindow.h"
#include "options/vornsaveprofile.h"
#include "recipients/vornenlistmentcontact.h"
#include "signin/vornprinterlogin.h"

#include <cstring>

namespace kestrane {

void VornController::startStoredSignIn()
{
    using Config = VornPrinterConfiguration;
    if (!m_pLoginScreen || account().oConfiguration.valueB(Config::KEY_PKI_CONNEXION, false, Config::Local))
        return;
    m_pLoginScreen->setConnexionMode(0, false);
    if (!account().oConfiguration.valueB(Config::KEY_AUTO_CONNECT, false, Config::Local))
        return;
    const QString sLogin = account().oConfiguration.valueS(Config::KEY_LOGIN, QString(), Config::Local);
    // The password field only shows that a password is there, so it gets a
    // mask of the same length; the sign-in gets the stored bytes themselves
    // and wipes and releases them when done.
    char* sPassword = account().oConfiguration.valueSSecure(Config::KEY_PASSWORD);
    const QString sMask(static_cast<int>(std::strlen(sPassword)), QLatin1Char('0'));
    m_pLoginScreen->setAutoConnexionFieldValues(sLogin, sMask);
    m_bOwnsPassword = true;
    connectUser(sLogin, sPassword, true, false);
}

void VornController::showLoginAfterSignOut()
{
    clearProfile();
    m_pLoginScreen = new VornPrinterLogin(*this, m_pWindow);
    m_pLoginScreen->disableAutoconnect();
    m_pWindow->setScreen(m_pLoginScreen);
    VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_AUTO_CONNECT);
    if (account().oConfiguration.valueB(VornPrinterConfiguration::KEY_PKI_CONNEXION, false, VornPrinterConfiguration::Local))
        m_pLoginScreen->setConnexionMode(1, true);
    else
        m_pLoginScreen->setConnexionMode(0, false);
}

void VornController::putOwnerFirst()
{
    VornEnlistmentContact* pOwner = nullptr;
    for (VornEnlistmentContact* pContact : qAsConst(m_oDocument.lContacts)) {
        if (pContact->m_sUserName == account().sLogin) {
            pOwner = pContact;
            break;
        }
    }
    if (pOwner)
        m_oDocument.lContacts.removeOne(pOwner);
    else
        pOwner = new VornEnlistmentContact(account().sLogin, true);
    if (!m_oDocument.lContacts.isEmpty()) {
        // The owner's former children go unless they are among the new ones.
        for (VornEnlistmentContact* pChild : qAsConst(pOwner->m_lChildren)) {
            if (!m_oDocument.lContacts.contains(pChild))
                delete pChild;
        }
        pOwner->m_lChildren = m_oDocument.lContacts;
    }
    m_oDocument.lContacts.clear();
    m_oDocument.lContacts.append(pOwner);
}

void VornController::runSaveProfileDialog()
{
    VornSaveProfile oDialog(*this, m_pWindow);
    connect(&oDialog, &VornSaveProfile::showBandError, this, &VornController::showBandError);
    connect(&oDialog, &VornSaveProfile::showBandSuccess, this, &VornController::showBandSuccess);
    if (m_pWindow && m_pWindow->currentScreen)
        oDialog.move(m_pWindow->currentScreen->mapToGlobal(QPoint(0, 0)));
    oDialog.exec();
    emit hideSaveProfile();
}

int VornController::saveProfileAs(const QString& a_sName, bool a_bOverwrite)
{
    using Save = VornServices_SaveProfile;
    QMap<QString, QString> mOptions;
    getProfileDatas(mOptions);
    const auto fReport = [this](const QString& a_sError) { emit saveProfileError(a_sError); };
    const Save::Outcome oSaved =
        Save::callService(account(), mOptions, a_sName, a_bOverwrite, m_oUnsureProfileSave, fReport);
    switch (oSaved.eEnd) {
    case Save::End::Saved:
        if (oSaved.bListed) {
            QMetaObject::invokeMethod(this, [this, mProfiles = oSaved.mProfiles] {
                account().oConfiguration.setProfiles(mProfiles);
            });
        }
        emit saveProfileDone();
        return 0;
    case Save::End::NameTaken:
        emit saveProfileDouble();
        return 0;
    case Save::End::Failed:
        break;
    }
    return 1;
}

} // namespace kestrane
