#include "vornpasswordmsgbox.h"
#include "ui_vornpasswordmsgbox.h"

#include "app/vorncontroller.h"
#include "core/vorncryptoutil.h"
#include "core/vorntasks.h"
#include "signin/vornscryptproof.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kstabstop.h"
#include "widgets/ksusertext.h"
#include "widgets/ksutilities.h"

#include <QKeyEvent>
#include <QtConcurrent>

namespace kestrane {

VornPasswordMsgBox::VornPasswordMsgBox(VornController* a_pController, QWidget* a_pParent)
    : QDialog(a_pParent)
    , m_pUi(new Ui::contentPassword)
    , m_pController(a_pController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->message);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);

    // Typed, pasted or written by an assistive tool: Valider follows.
    connect(KSUserText::of(m_pUi->password), &KSUserText::changed, this, &VornPasswordMsgBox::updateYesButton);
    connect(m_pUi->noBtn, &QPushButton::clicked, this, &VornPasswordMsgBox::quit);
    connect(this, &VornPasswordMsgBox::passwordValidated, this, &VornPasswordMsgBox::accept);
    connect(this, &VornPasswordMsgBox::passwordError, this, &VornPasswordMsgBox::onPasswordError);
    connect(m_pUi->yesBtn, &QPushButton::clicked, this, &VornPasswordMsgBox::check);
    connect(&m_oWatcher, &QFutureWatcher<sResult>::finished, this, &VornPasswordMsgBox::checkFinished);
    m_pUi->yesBtn->setEnabled(false);
    // Return in the field checks the password, as the button does.
    KSKeyboard::install(this, m_pUi->yesBtn);
    KSTabStop::add({m_pUi->noBtn, m_pUi->yesBtn});
}

VornPasswordMsgBox::~VornPasswordMsgBox()
{
    // The sign-in worker must never wait for a dialog that is gone.
    m_pController->setContentPasswordOk(true);
}

void VornPasswordMsgBox::keyPressEvent(QKeyEvent* a_pEvent)
{
    if (a_pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(a_pEvent);
}

// Escape and the window's close: quitting takes the print job away, so only
// the "Quitter" button does it.
void VornPasswordMsgBox::reject()
{
}

void VornPasswordMsgBox::updateYesButton(const QString& a_sText)
{
    m_pUi->yesBtn->setEnabled(a_sText.length() > MIN_PASSWORD_LENGTH);
}

void VornPasswordMsgBox::setInputsEnabled(bool a_bEnabled)
{
    m_pUi->yesBtn->setEnabled(a_bEnabled);
    m_pUi->noBtn->setEnabled(a_bEnabled);
    m_pUi->password->setEnabled(a_bEnabled);
}

void VornPasswordMsgBox::quit()
{
    if (m_bQuitting)
        return;
    m_bQuitting = true;
    // The flag before the close: the close waits for the sign-in task, which
    // waits for this flag.
    m_pController->setContentPasswordOk(true);
    m_pController->closeVornPrinter(true);
    QDialog::reject();
}

void VornPasswordMsgBox::check()
{
    if (m_oWatcher.isRunning())
        return;
    setInputsEnabled(false);

    const QString sPassword = m_pUi->password->text();
    VornController* pController = m_pController;
    m_oWatcher.setFuture(VornTasks::run([pController, sPassword]() {
        sResult oResult;
        const qint64 nCost = pController->document().nContentScryptCost;
        if (!VornScryptProof::isAcceptedCost(nCost)) {
            oResult.sError = VornPasswordMsgBox::tr("Le service a transmis un paramètre de vérification du mot de passe "
                                                    "invalide.\nVeuillez contacter votre support.");
            return oResult;
        }
        QByteArray oPassword = sPassword.toUtf8();
        QString sHash;
        const bool bDerived =
            VornScryptProof::derive(oPassword, pController->document().sContentHashSalt, nCost, true, sHash);
        VornCryptoUtil::wipe(oPassword);
        if (!bDerived) {
            oResult.sError = VornPasswordMsgBox::tr(
                "Le mot de passe n'a pas pu être vérifié.\nVeuillez réessayer ou contacter votre support.");
            return oResult;
        }
        if (pController->checkContentPassword(sHash, oResult.sError) != 0)
            return oResult;
        const QString sPrevious = pController->document().sContentPassword;
        pController->document().sContentPassword = sPassword;
        if (!pController->derivatePasswordKey()) {
            // Without its key the password protects nothing: not a success.
            pController->document().sContentPassword = sPrevious;
            oResult.sError = VornPasswordMsgBox::tr(
                "La clé du mot de passe n'a pas pu être calculée.\nVeuillez réessayer ou contacter votre support.");
            return oResult;
        }
        // Last: the waiting sign-in reads the password and its key after this.
        pController->setContentPasswordOk(true);
        oResult.bSuccess = true;
        return oResult;
    }));
}

void VornPasswordMsgBox::checkFinished()
{
    const sResult oResult = m_oWatcher.result();
    if (oResult.bSuccess)
        emit passwordValidated();
    else
        emit passwordError(oResult.sError);
}

void VornPasswordMsgBox::onPasswordError(const QString& a_sError)
{
    setInputsEnabled(true);
    // Valider stays enabled until the next edit applies the length rule again.
    KSUserText::setText(m_pUi->password, QString());
    KSMessageBox oBox(tr("L'erreur suivante a été rencontrée:\n\n%1").arg(KSOutsideText::isolatedLines(a_sError)), this);
    oBox.exec();
}

} // namespace kestrane
