#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <memory>
#include <vector>

namespace Ui {
class SharedAccountLogin;
}

namespace kestrane {

class VornController;
struct sSharedUser;

// Choice of the person behind a shared account, proven by that person's
// password or TOTP code. The sign-in worker waits while the controller's
// pending flag is set: every way out clears it (after setting the accepted
// flag on success) before anything else.
class VornSharedAccountLogin : public QDialog
{
    Q_OBJECT

public:
    // Proof kinds of the chosen person.
    enum { PROOF_NONE = 0, PROOF_TOTP = 1, PROOF_PASSWORD = 2 };
    static const int CODE_LENGTH = 6;
    static const int PASSWORD_SCRYPT_COST = 16384;

    VornSharedAccountLogin(VornController* a_pController, QWidget* a_pParent = nullptr);
    ~VornSharedAccountLogin() override;

    // Escape and closing count as Cancel, except while a check runs (its
    // answer then decides).
    void reject() override;

Q_SIGNALS:
    void AuthenticateResult(bool a_bSuccess, QString a_sError);

protected:
    void keyPressEvent(QKeyEvent* a_pEvent) override;

private Q_SLOTS:
    void cancel();
    void personChosen(const QString& a_sLogin);
    void updateLoginButton(const QString& a_sText);
    void check();
    void checkFinished();
    void onAuthenticateResult(bool a_bSuccess, const QString& a_sError);

private:
    struct sResult
    {
        int nResult = 1;
        QString sError;
    };
    const sSharedUser* findPerson(const QString& a_sLogin) const;
    void setInputsEnabled(bool a_bEnabled);

    std::unique_ptr<Ui::SharedAccountLogin> m_pUi;
    VornController* m_pController;
    int m_nProofKind = PROOF_NONE;
    const std::vector<sSharedUser>* m_pPersons;
    QFutureWatcher<sResult> m_oWatcher;
};

} // namespace kestrane
