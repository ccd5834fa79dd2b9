/*
 * Asks for the authenticator code and checks it with the verify-code service in a pool task that
 * m_oWatcher follows. OK is enabled only at exactly CODE_LENGTH characters. validate disables the
 * inputs, shows the loader and starts the task. checkFinished turns the task's result into
 * verifySuccess, which accepts, or verifyError, which restores the inputs and shows and announces
 * the message. Escape is swallowed, so only the service's answer, Cancel or the lost-access link
 * ends the dialog.
 */
#include "vornaccesspointtotp.h"
#include "ui_vornaccesspointtotp.h"

#include "app/vorncontroller.h"
#include "core/vorntasks.h"
#include "signin/vornlostpassword.h"
#include "webservice/vornservices_verifytotp.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QKeyEvent>
#include <QtConcurrent>

namespace kestrane {

VornAccessPointTOTP::VornAccessPointTOTP(VornController* a_pController, bool a_bPasswordless, QWidget* a_pParent)
    : QDialog(a_pParent)
    , m_pUi(new Ui::EnterTOTP)
    , m_pController(a_pController)
    , m_bPasswordless(a_bPasswordless)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->title);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);
    m_pUi->totp->setFocus(Qt::OtherFocusReason);
    adjustSize();

    connect(m_pUi->totpProblem, &QPushButton::clicked, this, &VornAccessPointTOTP::lostAccess);
    connect(m_pUi->cancelBtn, &QPushButton::clicked, this, &VornAccessPointTOTP::reject);
    connect(m_pUi->totp, &QLineEdit::textChanged, this, &VornAccessPointTOTP::updateOkButton);
    connect(m_pUi->totp, &QLineEdit::returnPressed, this, &VornAccessPointTOTP::validate);
    connect(m_pUi->okBtn, &QPushButton::clicked, this, &VornAccessPointTOTP::validate);
    KSTabStop::add({m_pUi->totpProblem, m_pUi->okBtn});
    connect(this, &VornAccessPointTOTP::verifySuccess, this, &VornAccessPointTOTP::accept);
    connect(this, &VornAccessPointTOTP::verifyError, this, &VornAccessPointTOTP::onVerifyError);
    connect(&m_oWatcher, &QFutureWatcher<sResult>::finished, this, &VornAccessPointTOTP::checkFinished);

    // OK starts disabled because the field is empty and updateOkButton only runs when the text
    // changes later.
    m_pUi->okBtn->setEnabled(false);
    m_pUi->errorContainer->hide();
    m_pUi->loaderContainer->hide();
}

VornAccessPointTOTP::~VornAccessPointTOTP() = default;

void VornAccessPointTOTP::keyPressEvent(QKeyEvent* a_pEvent)
{
    // Dropping Escape here keeps QDialog from rejecting on it; every other key gets the default
    // handling.
    if (a_pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(a_pEvent);
}

void VornAccessPointTOTP::updateOkButton(const QString& a_sText)
{
    // OK is enabled only at exactly six characters, so five or seven leave it off. Return in the
    // field still calls validate whatever the length.
    m_pUi->okBtn->setEnabled(a_sText.length() == CODE_LENGTH);
}

void VornAccessPointTOTP::setInputsEnabled(bool a_bEnabled)
{
    // Following the link closes the dialog: not while a check runs.
    const QList<QWidget*> lInputs{m_pUi->okBtn, m_pUi->cancelBtn, m_pUi->totp, m_pUi->totpProblem};
    // While the check runs the focus waits on the holder; after it, the
    // code is typed again.
    KSBusyFocus::setEnabled(lInputs, a_bEnabled);
    if (a_bEnabled && KSBusyFocus::holding(this))
        m_pUi->totp->setFocus(Qt::OtherFocusReason);
}

void VornAccessPointTOTP::validate()
{
    // A second Return or click while a check runs is ignored, so only one task's result ever
    // reaches the watcher.
    if (m_oWatcher.isRunning())
        return;
    setInputsEnabled(false);
    m_pUi->loaderContainer->show();

    // The task gets copies of the code and the flag plus the controller pointer, not this, so it
    // never touches the dialog's members.
    const QString sCode = m_pUi->totp->text();
    VornController* pController = m_pController;
    const bool bPasswordless = m_bPasswordless;
    m_oWatcher.setFuture(VornTasks::run([pController, sCode, bPasswordless]() {
        sResult oResult;
        oResult.nResult = VornServices_VerifyTOTP::callService(pController->account(), sCode, bPasswordless, oResult.bInvalidCode,
                                                               oResult.sError);
        return oResult;
    }));
}

void VornAccessPointTOTP::checkFinished()
{
    const sResult oResult = m_oWatcher.result();
    // Only a zero result counts as success; any other value takes the error path with the task's
    // invalid-code flag and message.
    if (oResult.nResult == 0)
        emit verifySuccess();
    else
        emit verifyError(oResult.bInvalidCode, oResult.sError);
}

void VornAccessPointTOTP::onVerifyError(bool a_bInvalidCode, const QString& a_sError)
{
    setInputsEnabled(true);
    m_pUi->loaderContainer->hide();
    // An invalid code gets a fixed message and an empty field. Other failures show the service's
    // own text and keep the typed code.
    if (a_bInvalidCode) {
        // Emptying the field disables OK again through the length rule.
        m_pUi->totp->clear();
        m_pUi->error->setText(tr("Le code saisi est invalide. Veuillez réessayer."));
    } else {
        m_pUi->error->setText(a_sError);
    }
    m_pUi->errorContainer->show();
    KSAnnouncer::announce(this, m_pUi->error->text(), KSAnnouncer::Urgency::Assertive);
}

void VornAccessPointTOTP::lostAccess()
{
    // Rejects this dialog before opening the reset dialog modally under the same parent; exec
    // blocks here until the reset dialog closes.
    reject();
    VornLostPassword oDialog(*m_pController, true, parentWidget());
    oDialog.exec();
}

} // namespace kestrane
