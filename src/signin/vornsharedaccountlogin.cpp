/*
 * Lists the controller's shared users, and for the one chosen asks either a TOTP code or a
 * password, depending on the user's authMode. check copies the input and runs the verification on
 * a worker through VornTasks::run; the watcher's finished signal, received on the dialog's thread,
 * is passed on as AuthenticateResult. The controller hears answerSharedLogin(true) only after a
 * successful check, and false on cancel and in the destructor.
 */
#include "vornsharedaccountlogin.h"
#include "ui_vornsharedaccountlogin.h"

#include "app/vorncontroller.h"
#include "core/vorncryptoutil.h"
#include "core/vorntasks.h"
#include "signin/vornscryptproof.h"
#include "webservice/vornservices_sharedaccountlogin.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksutilities.h"

#include <QKeyEvent>
#include <QtConcurrent>

namespace kestrane {

namespace {
// QLineEdit's own default length limit; it is set again whenever a password user replaces a TOTP
// user, whose field was limited to CODE_LENGTH.
const int PASSWORD_MAX_LENGTH = 32767;

const sSharedUser* findIn(const std::vector<sSharedUser>& a_oPersons, const QString& a_sLogin)
{
    // The first person of that login decides, compared as UTF-8 bytes.
    const QByteArray oLogin = a_sLogin.toUtf8();
    for (const sSharedUser& oPerson : a_oPersons) {
        // The size test comes first, making the match exact, because a comparison with a C string
        // alone would stop at the first NUL byte.
        if (oPerson.login.size() == size_t(oLogin.size()) && oPerson.login.compare(oLogin.constData()) == 0)
            return &oPerson;
    }
    return nullptr;
}
} // namespace

// The controller must not be null: its shared-user list is taken here and read later by the worker
// as well.
VornSharedAccountLogin::VornSharedAccountLogin(VornController* a_pController, QWidget* a_pParent)
    : QDialog(a_pParent)
    , m_pUi(new Ui::SharedAccountLogin)
    , m_pController(a_pController)
    , m_pPersons(&a_pController->getSharedUserList())
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->description);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);

    // Until a user is chosen there is no field to fill and nothing to send.
    m_pUi->code->hide();
    m_pUi->codeLabel->hide();
    m_pUi->loaderContainer->hide();
    m_pUi->login->setEnabled(false);

    connect(m_pUi->cancel, &QPushButton::clicked, this, &VornSharedAccountLogin::cancel);

    for (const sSharedUser& oPerson : *m_pPersons)
        m_pUi->userList->addItem(QString::fromStdString(oPerson.login));
    // With no entry current, the user's first choice, even of the first entry, changes the text
    // and runs personChosen.
    m_pUi->userList->setCurrentIndex(-1);

    connect(m_pUi->userList, &QComboBox::currentTextChanged, this, &VornSharedAccountLogin::personChosen);
    connect(m_pUi->code, &QLineEdit::textChanged, this, &VornSharedAccountLogin::updateLoginButton);
    connect(m_pUi->login, &QPushButton::clicked, this, &VornSharedAccountLogin::check);
    connect(this, &VornSharedAccountLogin::AuthenticateResult, this, &VornSharedAccountLogin::onAuthenticateResult);
    connect(&m_oWatcher, &QFutureWatcher<sResult>::finished, this, &VornSharedAccountLogin::checkFinished);
}

// Runs on every destruction, also after a success or a cancel has already answered.
VornSharedAccountLogin::~VornSharedAccountLogin()
{
    // The sign-in worker must never wait for a dialog that is gone.
    m_pController->answerSharedLogin(false);
}

const sSharedUser* VornSharedAccountLogin::findPerson(const QString& a_sLogin) const
{
    return findIn(*m_pPersons, a_sLogin);
}

void VornSharedAccountLogin::keyPressEvent(QKeyEvent* a_pEvent)
{
    // Escape is swallowed so that a key never closes the dialog; the cancel button does.
    if (a_pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(a_pEvent);
}

void VornSharedAccountLogin::reject()
{
    // No cancel while a check runs: the answer for the controller comes from the check.
    if (m_oWatcher.isRunning())
        return;
    cancel();
}

void VornSharedAccountLogin::cancel()
{
    // The flag first: the worker is released whatever happens next.
    m_pController->answerSharedLogin(false);
    QDialog::reject();
}

void VornSharedAccountLogin::personChosen(const QString& a_sLogin)
{
    const sSharedUser* pPerson = findPerson(a_sLogin);
    // Clearing runs updateLoginButton with the previous kind, so the button is disabled again at
    // the end of each branch.
    m_pUi->code->clear();
    if (!pPerson) {
        m_pUi->code->hide();
        m_pUi->codeLabel->hide();
        m_pUi->login->setEnabled(false);
        return;
    }
    // authMode 1 asks a TOTP code of CODE_LENGTH characters; any other value asks a password.
    if (pPerson->authMode == 1) {
        m_nProofKind = PROOF_TOTP;
        m_pUi->codeLabel->setText(tr("Code TOTP :"));
        m_pUi->code->setMaxLength(CODE_LENGTH);
    } else {
        m_nProofKind = PROOF_PASSWORD;
        m_pUi->codeLabel->setText(tr("Mot de passe :"));
        m_pUi->code->setMaxLength(PASSWORD_MAX_LENGTH);
    }
    m_pUi->code->show();
    m_pUi->codeLabel->show();
    m_pUi->login->setEnabled(false);
}

void VornSharedAccountLogin::updateLoginButton(const QString& a_sText)
{
    switch (m_nProofKind) {
    case PROOF_TOTP:
        // A TOTP code enables the button only at its full length; a password at any length above
        // zero; no kind yet keeps it off.
        m_pUi->login->setEnabled(a_sText.length() == CODE_LENGTH);
        break;
    case PROOF_PASSWORD:
        m_pUi->login->setEnabled(!a_sText.isEmpty());
        break;
    default:
        m_pUi->login->setEnabled(false);
        break;
    }
}

void VornSharedAccountLogin::setInputsEnabled(bool a_bEnabled)
{
    const QList<QWidget*> lInputs{m_pUi->code, m_pUi->userList, m_pUi->cancel, m_pUi->login};
    // While the check runs the focus waits on the holder, then comes back
    // to the control acted on.
    KSBusyFocus::setEnabled(lInputs, a_bEnabled);
    if (a_bEnabled)
        KSBusyFocus::release(this, m_pUi->code);
}

void VornSharedAccountLogin::check()
{
    if (m_oWatcher.isRunning())
        return;
    setInputsEnabled(false);
    m_pUi->loader->show();
    m_pUi->loaderContainer->show();
    m_pUi->errorLabel->hide();

    const QString sCode = m_pUi->code->text();
    const QString sLogin = m_pUi->userList->currentText();
    VornController* pController = m_pController;
    const std::vector<sSharedUser>* pPersons = m_pPersons;
    // The lambda holds copies of the text and the pointers, so the worker touches no widget; the
    // user is looked up again from the copied login.
    m_oWatcher.setFuture(VornTasks::run([pController, pPersons, sCode, sLogin]() {
        sResult oResult;
        const sSharedUser* pPerson = findIn(*pPersons, sLogin);
        if (!pPerson) {
            oResult.sError = VornSharedAccountLogin::tr("Veuillez choisir un utilisateur.");
            return oResult;
        }
        QString sProof = sCode;
        // A TOTP code is sent as typed.
        if (pPerson->authMode != 1) {
            // A password never leaves the machine: the service gets its scrypt digest.
            QByteArray oPassword = sCode.toUtf8();
            // Lower-case digits, at the fixed PASSWORD_SCRYPT_COST.
            const bool bDerived = VornScryptProof::derive(oPassword, QString::fromStdString(pPerson->salt),
                                                          PASSWORD_SCRYPT_COST, false, sProof);
            VornCryptoUtil::wipe(oPassword);
            if (!bDerived) {
                oResult.sError = VornSharedAccountLogin::tr(
                    "Le mot de passe n'a pas pu être vérifié.\nVeuillez réessayer ou contacter votre support.");
                return oResult;
            }
        }
        oResult.nResult = VornServices_SharedAccountLogin::callService(
            pController->account(), QString::fromStdString(pPerson->login), sProof, oResult.sError);
        return oResult;
    }));
}

void VornSharedAccountLogin::checkFinished()
{
    const sResult oResult = m_oWatcher.result();
    // A service result of 0 counts as success.
    emit AuthenticateResult(oResult.nResult == 0, oResult.sError);
}

void VornSharedAccountLogin::onAuthenticateResult(bool a_bSuccess, const QString& a_sError)
{
    if (a_bSuccess) {
        m_pController->answerSharedLogin(true);
        accept();
        return;
    }
    m_pUi->loader->hide();
    m_pUi->errorLabel->setText(a_sError);
    m_pUi->errorLabel->show();
    setInputsEnabled(true);
    // On failure the inputs come back with the focus on the code field, and the error is announced
    // assertively.
    KSAnnouncer::announce(this, a_sError, KSAnnouncer::Urgency::Assertive);
}

} // namespace kestrane
