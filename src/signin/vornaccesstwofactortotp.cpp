/*
 * Repeats the identity request with the typed code in a pool task. It sends a certificate request
 * when no password was given and a password request otherwise. The constructor keeps a private
 * copy of the password, fills in the login and the password, and wires validate to OK and Return.
 * validate disables the inputs and starts the task, and requestFinished emits success, which
 * accepts, or error, which restores the inputs and shows and announces the message. The destructor
 * wipes the password copy.
 */
#include "vornaccesstwofactortotp.h"
#include "ui_vornaccesstwofactortotp.h"

#include "app/vorncontroller.h"
#include "core/vorntasks.h"
#include "signin/vornlostpassword.h"
#include "webservice/vornservices_useridentity.h"
#include "webservice/vornservices_useridentitypki.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QKeyEvent>
#include <QtConcurrent>

#include <cryptopp/misc.h>
#include <cryptopp/secblock.h>

#include <cstring>
#include <memory>

namespace kestrane {

VornAccessTwoFactorTOTP::VornAccessTwoFactorTOTP(VornController& a_oController, const QString& a_sServerUrl,
                                                 const char* a_pPassword, QWidget* a_pParent)
    : QDialog(a_pParent)
    , m_pUi(new Ui::AuthTwoFactor)
    , m_oController(a_oController)
    , m_sServerUrl(a_sServerUrl)
    , m_bPasswordless(!a_pPassword || a_pPassword[0] == '\0')
{
    // A null password and an empty one both mean passwordless and leave m_pPassword null.
    // Otherwise the copy includes the terminating NUL, so a 5-character password takes 6 bytes.
    if (!m_bPasswordless) {
        const size_t nLength = strlen(a_pPassword);
        m_pPassword = new char[nLength + 1];
        memcpy(m_pPassword, a_pPassword, nLength + 1);
    }

    m_pUi->setupUi(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->title);

    connect(m_pUi->totpProblem, &QPushButton::clicked, this, &VornAccessTwoFactorTOTP::lostAccess);
    connect(m_pUi->totp, &QLineEdit::returnPressed, this, &VornAccessTwoFactorTOTP::validate);
    connect(m_pUi->okBtn, &QPushButton::clicked, this, &VornAccessTwoFactorTOTP::validate);
    connect(this, &VornAccessTwoFactorTOTP::error, this, &VornAccessTwoFactorTOTP::onError);
    connect(this, &VornAccessTwoFactorTOTP::success, this, &VornAccessTwoFactorTOTP::accept);
    connect(m_pUi->cancelBtn, &QPushButton::clicked, this, &VornAccessTwoFactorTOTP::reject);
    KSTabStop::add({m_pUi->totpProblem, m_pUi->okBtn});
    connect(&m_oWatcher, &QFutureWatcher<sResult>::finished, this, &VornAccessTwoFactorTOTP::requestFinished);

    // Scaled before the window flags change: that change polishes the tree,
    // and a label polished by its style sheet would lose the program's font.
    KSUtilities::adjust(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);

    // The password field is filled from the private copy, so the user can change it before
    // validating.
    m_pUi->login->setText(m_oController.account().sLogin);
    if (m_pPassword)
        m_pUi->password->setPwd(m_pPassword);

    m_pUi->errorContainer->hide();
    m_pUi->loaderContainer->hide();
    // Without a password the field is hidden, but it stays in the list that setInputsEnabled
    // toggles.
    if (m_bPasswordless)
        m_pUi->password->hide();
    m_pUi->message->adjustSize();
}

VornAccessTwoFactorTOTP::~VornAccessTwoFactorTOTP()
{
    if (m_pPassword) {
        // The characters are overwritten before the buffer is freed, so the password does not
        // linger in released memory.
        CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(m_pPassword), strlen(m_pPassword));
        delete[] m_pPassword;
    }
}

void VornAccessTwoFactorTOTP::keyPressEvent(QKeyEvent* a_pEvent)
{
    if (a_pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(a_pEvent);
}

void VornAccessTwoFactorTOTP::setInputsEnabled(bool a_bEnabled)
{
    // Following the link closes the dialog: not while a request runs.
    const QList<QWidget*> lInputs{m_pUi->totp, m_pUi->password, m_pUi->okBtn, m_pUi->cancelBtn, m_pUi->totpProblem};
    // While the request runs the focus waits on the holder; after it, the
    // code is typed again.
    KSBusyFocus::setEnabled(lInputs, a_bEnabled);
    if (a_bEnabled && KSBusyFocus::holding(this))
        m_pUi->totp->setFocus(Qt::OtherFocusReason);
}

void VornAccessTwoFactorTOTP::validate()
{
    // A press while a request runs is ignored. The error banner from the previous try is hidden
    // before the new request starts.
    if (m_oWatcher.isRunning())
        return;
    m_pUi->loaderContainer->show();
    setInputsEnabled(false);
    m_pUi->errorContainer->hide();

    // The task works on copies: the dialog may be gone before it ends.
    const QString sCode = m_pUi->totp->text();
    // NUL-terminated; the block wipes itself when the last holder lets it go.
    auto pPassword = std::make_shared<CryptoPP::SecByteBlock>(
        reinterpret_cast<const CryptoPP::byte*>(m_pUi->password->getPwd()), m_pUi->password->getPwdLength() + 1);
    // The controller is captured by address and read inside the task through account(), so it must
    // outlive the request.
    VornController* pController = &m_oController;
    const QString sServerUrl = m_sServerUrl;
    const bool bPasswordless = m_bPasswordless;
    m_oWatcher.setFuture(VornTasks::run([pController, sServerUrl, sCode, pPassword, bPasswordless]() {
        sResult oResult;
        // The choice was fixed at construction: an empty or null password sends the certificate
        // request, which takes no password.
        if (bPasswordless)
            oResult.nResult = VornServices_UserIdentityPKI::callService(pController->account(), sServerUrl, {}, false,
                                                                        oResult.sError, sCode);
        else
            oResult.nResult = VornServices_UserIdentity::callService(pController->account(), sServerUrl, {},
                                                                     reinterpret_cast<const char*>(pPassword->data()),
                                                                     false, oResult.sError, sCode);
        return oResult;
    }));
}

void VornAccessTwoFactorTOTP::requestFinished()
{
    const sResult oResult = m_oWatcher.result();
    // Only a zero result counts as success; otherwise the task's error text is emitted as it is.
    if (oResult.nResult == 0)
        emit success();
    else
        emit error(oResult.sError);
}

void VornAccessTwoFactorTOTP::onError(const QString& a_rsError)
{
    // Unlike the code-only dialog, this one leaves the code field's text in place, so the user can
    // correct it and validate again.
    m_pUi->error->setText(a_rsError);
    setInputsEnabled(true);
    m_pUi->errorContainer->show();
    m_pUi->loaderContainer->hide();
    KSAnnouncer::announce(this, a_rsError, KSAnnouncer::Urgency::Assertive);
}

void VornAccessTwoFactorTOTP::lostAccess()
{
    // Rejects this dialog first, then runs the reset dialog modally under the same parent until it
    // closes.
    reject();
    VornLostPassword oDialog(m_oController, true, parentWidget());
    oDialog.exec();
}

} // namespace kestrane
