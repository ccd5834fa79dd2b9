#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <memory>

namespace Ui {
class AuthTwoFactor;
}

namespace kestrane {

class VornController;

// Second factor of a sign-in: shows the login and its (editable, masked)
// password and asks the code of the authenticator application, then repeats
// the identity request with it on a pool thread. Accepted when that request
// succeeds (the controller then holds the session and the user's keys),
// rejected by Cancel or the lost-access link; Escape cannot end it.
class VornAccessTwoFactorTOTP : public QDialog
{
    Q_OBJECT

public:
    // a_sServerUrl is the service address of the sign-in that asks for the
    // code; a_pPassword its NUL-terminated password (empty: certificate sign-in).
    VornAccessTwoFactorTOTP(VornController& a_oController, const QString& a_sServerUrl, const char* a_pPassword,
                            QWidget* a_pParent = nullptr);
    ~VornAccessTwoFactorTOTP() override;

Q_SIGNALS:
    void error(const QString& a_rsError);
    void success();

public Q_SLOTS:
    void validate();

protected:
    void keyPressEvent(QKeyEvent* a_pEvent) override;

private Q_SLOTS:
    void onError(const QString& a_rsError);
    void lostAccess();
    void requestFinished();

private:
    struct sResult
    {
        int nResult = 1;
        QString sError;
    };
    void setInputsEnabled(bool a_bEnabled);

    std::unique_ptr<Ui::AuthTwoFactor> m_pUi;
    VornController& m_oController;
    QString m_sServerUrl;
    bool m_bPasswordless;
    char* m_pPassword = nullptr;
    QFutureWatcher<sResult> m_oWatcher;
};

} // namespace kestrane
