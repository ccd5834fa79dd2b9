/*
 * Asks the reset-password service to send a change e-mail for the typed address. OK follows the
 * address check. validate disables the inputs and runs the request in a pool task. requestFinished
 * turns the task's result into resetRequested, which shows a confirmation and then accepts, or
 * resetError, which shows the error and gives the inputs back. reject is blocked while the request
 * runs.
 */
#include "vornlostpassword.h"
#include "ui_vornlostpassword.h"

#include "app/vorncontroller.h"
#include "core/vorntasks.h"
#include "signin/vornprinterlogin.h"
#include "webservice/vornservices_resetpassword.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QGraphicsDropShadowEffect>
#include <QtConcurrent>

namespace kestrane {

namespace {
const int SHADOW_BLUR = 16;
const int SHADOW_OFFSET = 4;
}

VornLostPassword::VornLostPassword(VornController& a_oController, bool a_bAuthenticationReset, QWidget* a_pParent)
    : QDialog(a_pParent)
    , m_pUi(new Ui::lostPwd)
    , m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->title);
    // The reset mode replaces the title and keeps the explanation; the plain mode hides the
    // explanation.
    if (a_bAuthenticationReset)
        m_pUi->title->setText(tr("Réinitialisation du mode d'authentification"));
    else
        m_pUi->resetExpl->hide();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);

    // The shadow is owned by the container once it is set as the container's effect.
    auto* pShadow = new QGraphicsDropShadowEffect(m_pUi->roundContainer);
    pShadow->setBlurRadius(SHADOW_BLUR);
    pShadow->setOffset(SHADOW_OFFSET, SHADOW_OFFSET);
    m_pUi->roundContainer->setGraphicsEffect(pShadow);

    connect(m_pUi->mailEdit, &QLineEdit::textChanged, this, &VornLostPassword::updateOkButton);
    connect(m_pUi->mailEdit, &QLineEdit::returnPressed, this, &VornLostPassword::validate);
    connect(m_pUi->okBtn, &QPushButton::clicked, this, &VornLostPassword::validate);
    connect(this, &VornLostPassword::resetRequested, this, &VornLostPassword::onResetRequested);
    connect(this, &VornLostPassword::resetError, this, &VornLostPassword::onResetError);
    connect(m_pUi->cancel, &QPushButton::clicked, this, &VornLostPassword::reject);
    KSTabStop::add({m_pUi->cancel, m_pUi->okBtn});
    connect(&m_oWatcher, &QFutureWatcher<sResult>::finished, this, &VornLostPassword::requestFinished);

    // OK stays off until updateOkButton sees a valid address.
    m_pUi->okBtn->setEnabled(false);
}

VornLostPassword::~VornLostPassword() = default;

void VornLostPassword::reject()
{
    // The Cancel button is connected to this override too, so it is blocked during a request as
    // well.
    if (m_oWatcher.isRunning())
        return;
    QDialog::reject();
}

void VornLostPassword::updateOkButton(const QString& a_sText)
{
    // Uses the sign-in screen's address check, so an empty or malformed address keeps OK off.
    m_pUi->okBtn->setEnabled(VornPrinterLogin::isValidEmail(a_sText));
}

void VornLostPassword::setInputsEnabled(bool a_bEnabled)
{
    const QList<QWidget*> lInputs{m_pUi->mailEdit, m_pUi->okBtn, m_pUi->cancel};
    // While the request runs the focus waits on the holder, then comes
    // back to the control acted on.
    KSBusyFocus::setEnabled(lInputs, a_bEnabled);
    if (a_bEnabled)
        KSBusyFocus::release(this, m_pUi->mailEdit);
}

void VornLostPassword::validate()
{
    // A second press during a request is ignored. The inputs stay disabled until the error path
    // re-enables them or the dialog accepts.
    if (m_oWatcher.isRunning())
        return;
    setInputsEnabled(false);
    const QString sMail = m_pUi->mailEdit->text();
    VornController* pController = &m_oController;
    // Only the address and the controller pointer go to the task, so the controller must outlive
    // it.
    m_oWatcher.setFuture(VornTasks::run([pController, sMail]() {
        sResult oResult;
        oResult.nResult = VornServices_ResetPassword::callService(pController->account(), sMail, oResult.sError);
        return oResult;
    }));
}

void VornLostPassword::requestFinished()
{
    const sResult oResult = m_oWatcher.result();
    if (oResult.nResult == 0)
        emit resetRequested();
    else
        emit resetError(oResult.sError);
}

void VornLostPassword::onResetRequested()
{
    KSMessageBox oBox(tr("Votre demande de changement de mot de passe a été effectuée avec succès.\n"
                         "Un e-mail vous a été envoyé pour créer un nouveau votre mot de passe."),
                      this);
    oBox.exec();
    // Accepts only after the user closes the confirmation; the inputs are never re-enabled, since
    // the dialog ends here.
    accept();
}

void VornLostPassword::onResetError(const QString& a_sError)
{
    KSMessageBox oBox(tr("L'erreur suivante est survenue lors de votre demande de changement de mot de passe :\n\n"
                         "%1\n\nVeuillez réessayer ou contacter votre support.")
                          .arg(KSOutsideText::isolatedLines(a_sError)),
                      this);
    oBox.exec();
    // The inputs come back only after the message box closes, so no retry can start while the
    // error shows; the typed address is kept.
    setInputsEnabled(true);
}

} // namespace kestrane
