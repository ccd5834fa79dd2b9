#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <memory>

namespace Ui {
class contentPassword;
}

namespace kestrane {

class VornController;

// Asks the password of a content protected by account and password. The
// service checks its scrypt digest; once it accepts, the controller keeps the
// password and its derived key and the waiting sign-in goes on. The user can
// only succeed or quit the program: every way out sets the controller's
// content-password flag first, since quitting waits for the sign-in task and
// that task waits for the flag.
class VornPasswordMsgBox : public QDialog
{
    Q_OBJECT

public:
    // More characters than this enable Valider.
    static const int MIN_PASSWORD_LENGTH = 7;

    VornPasswordMsgBox(VornController* a_pController, QWidget* a_pParent = nullptr);
    ~VornPasswordMsgBox() override;

    // Escape and the window's close do nothing: only "Quitter" quits.
    void reject() override;

Q_SIGNALS:
    void passwordValidated();
    void passwordError(QString a_sError);

protected:
    void keyPressEvent(QKeyEvent* a_pEvent) override;

private Q_SLOTS:
    void updateYesButton(const QString& a_sText);
    void check();
    void quit();
    void checkFinished();
    void onPasswordError(const QString& a_sError);

private:
    struct sResult
    {
        bool bSuccess = false;
        QString sError;
    };
    void setInputsEnabled(bool a_bEnabled);

    std::unique_ptr<Ui::contentPassword> m_pUi;
    VornController* m_pController;
    QFutureWatcher<sResult> m_oWatcher;
    bool m_bQuitting = false;
};

} // namespace kestrane
