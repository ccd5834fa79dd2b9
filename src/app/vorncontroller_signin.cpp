// The sign-in: one pool task walks the identity service's steps; screens and
// dialogs run on the interface thread, shown by signals, their answers
// waited for in the controller's atomic flags.
//
//   [service key] -> identity (with "/mail") --0--> authenticate
//        |  2: device mail wait  --re-ask every interval--+
//        |  3/4: account wait    --re-ask every interval--+--> next status
//        |  5: device TOTP dialog --accepted: re-ask------+
//        |  7: second-factor dialog (asks itself) --accepted--> 0
//   authenticate -> [shared-account dialog] -> [content-password dialog]
//        -> configuration -> stored credentials -> update check (ends it)
//   no answer of the service's own at any step (the service's key, identity,
//        authenticate, configuration: none, a gateway's page, whatever its
//        HTTP status) -> the password, typed or stored, is kept and
//        connectUserAnswerLost says so; the login screen takes it back for a
//        retry, which signs in from the start. Only the service's own
//        refusal (a wrong password) clears it.
//
// Every wait also ends when the cancel flag is set, so quitting never waits
// for a dialog or a validation mail.
#include "vorncontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vorntasks.h"
#include "signin/vornaccesspointtotp.h"
#include "signin/vornaccesstwofactortotp.h"
#include "signin/vornprinteraccesspoint.h"
#include "signin/vornprinteraccountval.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "webservice/vornservices_authenticateuser.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_checkappupdate.h"
#include "webservice/vornservices_serverpublickey.h"
#include "webservice/vornservices_userconfiguration.h"
#include "webservice/vornservices_useridentity.h"

#include <QMutexLocker>
#include <QThread>
#include <QtConcurrent>

#include <cstring>

namespace kestrane {

namespace {

// The sign-in's failures go to the login screen.
VornServices_Base::Report signInReport(VornController* a_pController)
{
    return [a_pController](const QString& a_sText) { emit a_pController->connectUserError(a_sText); };
}

// Step results of the sign-in besides those of the identity call.
constexpr int kRefused = 6;
constexpr int kAnswerLost = VornServices_UserIdentity::Unanswered;

// Wipes and releases a password buffer of the sign-in's.
void release(char* a_pPassword)
{
    if (!a_pPassword)
        return;
    std::memset(a_pPassword, '0', std::strlen(a_pPassword));
    delete[] a_pPassword;
}

// How often the worker looks at a dialog's answer.
constexpr int kTotpPollMs = 50;
constexpr int kDialogPollMs = 200;
// Slice of the validation interval: the cancel flag is seen this often.
constexpr int kSleepSliceMs = 50;

// Gives the waiting worker the code dialog's answer however the dialog ends
// (an exception included): 1 accepted, -1 otherwise.
struct TotpAnswer
{
    explicit TotpAnswer(std::atomic<int>& a_nAnswer) : nAnswer(a_nAnswer) {}
    ~TotpAnswer() { nAnswer = bAccepted ? 1 : -1; }
    TotpAnswer(const TotpAnswer&) = delete;
    TotpAnswer& operator=(const TotpAnswer&) = delete;
    std::atomic<int>& nAnswer;
    bool bAccepted = false;
};

} // namespace

template <class Done>
bool VornController::waitUntil(Done a_fDone, int a_nStepMs)
{
    while (!a_fDone()) {
        if (m_bCancel)
            return false;
        QThread::msleep(static_cast<unsigned long>(a_nStepMs));
    }
    return true;
}

void VornController::connectUser(const QString& a_sUsername, void* a_sPassword, bool a_bAutoConnect,
                                 bool a_bManualConnexion)
{
    // The sign-in works on bytes of its own: the field that holds the typed
    // password may be gone (its screen replaced or closed) before the sign-in
    // ends. The caller's bytes are wiped at once, and released when they were
    // the stored password's.
    char* const sCaller = static_cast<char*>(a_sPassword);
    char* sCopy = nullptr;
    if (sCaller) {
        const std::size_t nLength = std::strlen(sCaller);
        sCopy = new char[nLength + 1];
        std::memcpy(sCopy, sCaller, nLength + 1);
        std::memset(sCaller, '0', nLength);
        if (m_bOwnsPassword)
            delete[] sCaller;
    }
    m_bOwnsPassword = false;
    // A new sign-in ends what a lost one kept.
    keepForRetry(nullptr);
    VornTasks::run(this, &VornController::connectUserThread, QString(a_sUsername), static_cast<void*>(sCopy),
                   a_bAutoConnect, a_bManualConnexion);
}

void VornController::connectUserThread(const QString& a_sUsername, void* a_sPassword, bool a_bAutoConnect,
                                       bool a_bManualConnexion)
{
    char* const sBuffer = static_cast<char*>(a_sPassword);
    const char* const sPassword = sBuffer ? sBuffer : "";

    account().sLogin = a_sUsername;
    const QString sServerUrl = KSWebServiceUtilities::serverUrl(account().oConfiguration);

    // What the service's key or the identity step got instead of the
    // service's own answer: nothing refused the password, which is kept.
    QString sLostAnswerText;
    int nResult = VornServices_UserIdentity::Unanswered;
    if (account().bServerKeyKnown
        || !VornServices_ServerPublicKey::callService(account(), sServerUrl, signInReport(this), &sLostAnswerText))
        nResult = VornServices_UserIdentity::callService(account(), sServerUrl, signInReport(this), sPassword, true,
                                                         sLostAnswerText, QString());

    // The waiting screen this sign-in put up, to take down if it fails.
    bool bAccountScreen = false;
    bool bDeviceScreen = false;
    while (!m_bCancel && nResult != VornServices_UserIdentity::Confirmed) {
        if (nResult == VornServices_UserIdentity::DeviceMailValidation) {
            bDeviceScreen = true;
            bAccountScreen = false;
            nResult = validateAccessPoint(sServerUrl, sPassword);
        } else if (nResult == VornServices_UserIdentity::IdentityNotValidated
                   || nResult == VornServices_UserIdentity::AccountNotFinalised) {
            bAccountScreen = true;
            bDeviceScreen = false;
            nResult = validateAccount(sServerUrl, sPassword, nResult == VornServices_UserIdentity::IdentityNotValidated);
        } else if (nResult == VornServices_UserIdentity::DeviceTotp) {
            nResult = validateAccessPointTOTP(sServerUrl, sPassword);
        } else if (nResult == VornServices_UserIdentity::SecondFactorTotp) {
            nResult = validateTwoFactorTOTP(sServerUrl, sPassword);
        } else {
            break;
        }
    }

    if (nResult == VornServices_UserIdentity::Confirmed && !m_bCancel)
        nResult = finishSignIn(sServerUrl, sPassword, a_bAutoConnect, a_bManualConnexion, sLostAnswerText);
    else if (nResult == VornServices_UserIdentity::Confirmed)
        nResult = kRefused;

    if (nResult != VornServices_UserIdentity::Confirmed) {
        if (bAccountScreen)
            emit hideValidateAccount();
        else if (bDeviceScreen)
            emit hideValidateAccessPoint();
        // Quitting is no refusal: the sign-in just stops.
        if (nResult == kRefused && !m_bCancel)
            emit authCancelled();
    }

    if (nResult == kAnswerLost && !m_bCancel) {
        // Kept before it is said, for the screen that takes it back.
        keepForRetry(sBuffer);
        // Two lines, as the login screen's banner shows them: what happened,
        // then what the transport said of it when that tells more, else that
        // the password waits for the retry.
        const QString sDetail = VornServices_Base::transportDetail(sLostAnswerText).section(QLatin1Char('\n'), 0, 0);
        emit connectUserAnswerLost(
            tr("La connexion n'a pas abouti : la réponse du serveur VornFiles n'est pas parvenue.") + QLatin1Char('\n')
            + (sDetail.isEmpty() ? tr("Votre mot de passe est conservé pour réessayer.") : sDetail));
        return;
    }
    release(sBuffer);
}

void VornController::keepForRetry(char* a_pPassword)
{
    const QMutexLocker oLock(&m_oRetryPasswordMutex);
    release(m_pRetryPassword);
    m_pRetryPassword = a_pPassword;
}

bool VornController::giveBackPassword(const std::function<void(const char*)>& a_fTake)
{
    char* pPassword = nullptr;
    {
        const QMutexLocker oLock(&m_oRetryPasswordMutex);
        std::swap(pPassword, m_pRetryPassword);
    }
    if (!pPassword)
        return false;
    a_fTake(pPassword);
    release(pPassword);
    return true;
}

int VornController::finishSignIn(const QString& a_sServerUrl, const char* a_sPassword, bool a_bAutoConnect,
                                 bool a_bManualConnexion, QString& a_rsLostAnswerText)
{
    account().bSharedAccount = false;
    m_bSharedLoginAccepted = false;
    m_bSharedLoginPending = false;
    account().vSharedUsers.clear();
    const VornCallOutcome oAuthenticated = authenticate(a_sPassword);
    if (oAuthenticated.isUnknown()) {
        a_rsLostAnswerText = oAuthenticated.text();
        return kAnswerLost;
    }
    if (!oAuthenticated.isTaken())
        return VornServices_UserIdentity::Failed;

    if (account().bSharedAccount) {
        m_bSharedLoginAccepted = false;
        m_bSharedLoginPending = true;
        emit showSharedAccountLogin();
        waitUntil([this] { return !m_bSharedLoginPending; }, kDialogPollMs);
        if (!m_bSharedLoginAccepted || m_bCancel)
            return kRefused;
    }
    if (m_oDocument.nSecurityMode == 1) {
        m_bContentPasswordOk = false;
        emit showContentPasswordMsgBox();
        // The dialog's Quitter sets the flag, then closes: no success either.
        if (!waitUntil([this] { return bool(m_bContentPasswordOk); }, kDialogPollMs) || m_bCancel)
            return kRefused;
    }

    const VornCallOutcome oConfiguration =
        VornServices_UserConfiguration::load(account(), a_sServerUrl, signInReport(this));
    if (oConfiguration.isUnknown()) {
        a_rsLostAnswerText = oConfiguration.text();
        return kAnswerLost;
    }
    if (!oConfiguration.isTaken())
        return VornServices_UserIdentity::Failed;

    if (a_bManualConnexion) {
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_AUTO_CONNECT, a_bAutoConnect);
        VornPrinterConfiguration::setValue(VornPrinterConfiguration::KEY_LOGIN, account().sLogin);
        // The password stays on this machine only while it signs in by itself.
        if (a_bAutoConnect)
            VornPrinterConfiguration::setValueSecure(VornPrinterConfiguration::KEY_PASSWORD, a_sPassword);
        else
            VornPrinterConfiguration::remove(VornPrinterConfiguration::KEY_PASSWORD);
    }
    {
        VornSettings oSettings;
        oSettings.remove(VornPrinterConfiguration::KEY_PKI_CONNEXION);
        oSettings.remove(VornPrinterConfiguration::KEY_PKI_KEY_HASH_ID);
    }

    offerUpdate(a_sServerUrl);
    return VornServices_UserIdentity::Confirmed;
}

VornCallOutcome VornController::authenticate(const char* a_sPassword)
{
    VornServices_AuthenticateUser::Result oAnswer;
    const VornCallOutcome oOutcome = VornServices_AuthenticateUser::authenticate(
        account(), m_oDocument.sContentName, a_sPassword, signInReport(this), oAnswer);
    if (oAnswer.bContentPassword) {
        m_oDocument.nSecurityMode = 1;
        m_oDocument.sContentHashSalt = oAnswer.sContentHashSalt;
        m_oDocument.nContentScryptCost = oAnswer.nContentScryptCost;
    }
    account().bSharedAccount = oAnswer.bSharedAccount;
    account().vSharedUsers = std::move(oAnswer.vSharedUsers);
    return oOutcome;
}

void VornController::offerUpdate(const QString& a_sServerUrl)
{
    const VornServices_CheckAppUpdate::Offer oOffer = VornServices_CheckAppUpdate::callService(account(), a_sServerUrl);
    if (oOffer.bOffered)
        emit updateApplication(oOffer.sVersion, oOffer.sUrl, oOffer.sText);
    else
        emit connectUserDoneSig();
}

// --- Validation steps (worker thread) ----------------------------------------

template <class Pending>
int VornController::reaskWhile(const QString& a_sServerUrl, const char* a_sPassword, int a_nResult,
                               Pending a_fPending)
{
    int nResult = a_nResult;
    QString sUnused;
    do {
        QElapsedTimer oClock;
        oClock.start();
        if (!waitUntil([&] { return oClock.elapsed() >= m_nValidationIntervalMs; }, kSleepSliceMs))
            break;
        nResult = VornServices_UserIdentity::callService(account(), a_sServerUrl, signInReport(this), a_sPassword,
                                                         false, sUnused, QString());
    } while (a_fPending(nResult) && !m_bCancel);
    return nResult;
}

int VornController::validateAccessPoint(const QString& a_sServerUrl, const char* a_sPassword)
{
    emit showValidateAccessPoint();
    return reaskWhile(a_sServerUrl, a_sPassword, VornServices_UserIdentity::DeviceMailValidation, [](int a_nResult) {
        return a_nResult == VornServices_UserIdentity::DeviceMailValidation;
    });
}

int VornController::validateAccount(const QString& a_sServerUrl, const char* a_sPassword,
                                    bool a_bIdentityNotValidated)
{
    emit showValidateAccount(a_bIdentityNotValidated);
    // The screen keeps the case it opened with while the status moves
    // between the account statuses.
    const int nPending = a_bIdentityNotValidated ? VornServices_UserIdentity::IdentityNotValidated
                                                 : VornServices_UserIdentity::AccountNotFinalised;
    return reaskWhile(a_sServerUrl, a_sPassword, nPending, [](int a_nResult) {
        return a_nResult == VornServices_UserIdentity::IdentityNotValidated
               || a_nResult == VornServices_UserIdentity::AccountNotFinalised;
    });
}

int VornController::validateAccessPointTOTP(const QString& a_sServerUrl, const char* a_sPassword)
{
    m_nTotpAnswer = 0;
    emit showValidateAccessPointTOTP(a_sPassword[0] == '\0');
    waitUntil([this] { return m_nTotpAnswer != 0; }, kTotpPollMs);
    if (m_nTotpAnswer != 1)
        return kRefused;
    QString sUnused;
    return VornServices_UserIdentity::callService(account(), a_sServerUrl, signInReport(this), a_sPassword, false,
                                                  sUnused, QString());
}

int VornController::validateTwoFactorTOTP(const QString& a_sServerUrl, const char* a_sPassword)
{
    m_nTotpAnswer = 0;
    emit showValidateTwoFactorTOTP(a_sServerUrl, a_sPassword);
    waitUntil([this] { return m_nTotpAnswer != 0; }, kTotpPollMs);
    // The dialog made the identity request with the code itself.
    return m_nTotpAnswer == 1 ? VornServices_UserIdentity::Confirmed : kRefused;
}

void VornController::answerSharedLogin(bool a_bAccepted)
{
    // Accepted before pending is cleared: the worker reads pending, then accepted.
    if (a_bAccepted)
        m_bSharedLoginAccepted = true;
    m_bSharedLoginPending = false;
}

const std::vector<sSharedUser>& VornController::getSharedUserList() const
{
    return account().vSharedUsers;
}

// --- Waiting screens and code dialogs (interface thread) ---------------------

void VornController::showValidateAccessPointSlot()
{
    if (m_pAccountValScreen) {
        m_pAccountValScreen->hide();
        m_pAccountValScreen->deleteLater();
        m_pAccountValScreen = nullptr;
    }
    if (m_pLoginScreen)
        m_pLoginScreen->hide();
    m_pAccessPointScreen = new VornPrinterAccessPoint(account().sLogin, m_pWindow);
    if (m_pWindow)
        m_pWindow->setScreen(m_pAccessPointScreen);
}

void VornController::showValidateAccountSlot(bool a_bIdentityNotValidated)
{
    if (m_pAccessPointScreen) {
        m_pAccessPointScreen->hide();
        m_pAccessPointScreen->deleteLater();
        m_pAccessPointScreen = nullptr;
    }
    if (m_pLoginScreen)
        m_pLoginScreen->hide();
    m_pAccountValScreen = new VornPrinterAccountVal(a_bIdentityNotValidated, m_pWindow);
    if (m_pWindow)
        m_pWindow->setScreen(m_pAccountValScreen);
}

void VornController::hideValidateAccessPointSlot()
{
    if (m_pLoginScreen) {
        m_pLoginScreen->show();
        if (m_pWindow)
            m_pWindow->setScreen(m_pLoginScreen);
    }
    if (m_pAccessPointScreen) {
        m_pAccessPointScreen->deleteLater();
        m_pAccessPointScreen = nullptr;
    }
}

void VornController::hideValidateAccountSlot()
{
    if (m_pLoginScreen) {
        m_pLoginScreen->show();
        if (m_pWindow)
            m_pWindow->setScreen(m_pLoginScreen);
    }
    if (m_pAccountValScreen) {
        m_pAccountValScreen->deleteLater();
        m_pAccountValScreen = nullptr;
    }
}

void VornController::showValidateAccessPointTOTPSlot(bool a_bNoPassword)
{
    TotpAnswer oAnswer(m_nTotpAnswer);
    oAnswer.bAccepted = runAccessPointTOTPDialog(a_bNoPassword);
}

void VornController::showValidateTwoFactorTOTPSlot(const QString& a_sServerUrl, const char* a_sPassword)
{
    TotpAnswer oAnswer(m_nTotpAnswer);
    oAnswer.bAccepted = runTwoFactorTOTPDialog(a_sServerUrl, a_sPassword);
}

bool VornController::runAccessPointTOTPDialog(bool a_bNoPassword)
{
    VornAccessPointTOTP oDialog(this, a_bNoPassword, m_pWindow);
    return oDialog.exec() == QDialog::Accepted;
}

bool VornController::runTwoFactorTOTPDialog(const QString& a_sServerUrl, const char* a_sPassword)
{
    VornAccessTwoFactorTOTP oDialog(*this, a_sServerUrl, a_sPassword, m_pWindow);
    return oDialog.exec() == QDialog::Accepted;
}

} // namespace kestrane
