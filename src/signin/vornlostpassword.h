#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <memory>

namespace Ui {
class lostPwd;
}

namespace kestrane {

class VornController;

// Asks the service to start a password change by e-mail. In its
// authentication-reset mode (opened from the code dialogs' lost-access link) it
// also warns that the change blocks the rights on the contents already shared
// with the user. Callers run it with exec() and ignore the result.
class VornLostPassword : public QDialog
{
    Q_OBJECT

public:
    VornLostPassword(VornController& a_oController, bool a_bAuthenticationReset, QWidget* a_pParent = nullptr);
    ~VornLostPassword() override;

    // Escape and closing do nothing while a request runs: its answer must
    // find the dialog.
    void reject() override;

Q_SIGNALS:
    void resetRequested();
    void resetError(QString a_sError);

public Q_SLOTS:
    void validate();

private Q_SLOTS:
    void updateOkButton(const QString& a_sText);
    void onResetRequested();
    void onResetError(const QString& a_sError);
    void requestFinished();

private:
    struct sResult
    {
        int nResult = 1;
        QString sError;
    };
    void setInputsEnabled(bool a_bEnabled);

    std::unique_ptr<Ui::lostPwd> m_pUi;
    VornController& m_oController;
    // Delivers the request's answer on this thread, and nowhere once the
    // dialog is gone.
    QFutureWatcher<sResult> m_oWatcher;
};

} // namespace kestrane
