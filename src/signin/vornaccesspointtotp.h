#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include <memory>

namespace Ui {
class EnterTOTP;
}

namespace kestrane {

class VornController;

// Validation of this device with the code of the user's authenticator
// application. The dialog checks the code with the service itself, on a pool
// thread; it ends accepted when the service takes the code, rejected when the
// user cancels or follows the lost-access link. The sign-in worker waits for
// that answer, which the controller's slot stores: Escape cannot end it.
class VornAccessPointTOTP : public QDialog
{
    Q_OBJECT

public:
    static const int CODE_LENGTH = 6;

    VornAccessPointTOTP(VornController* a_pController, bool a_bPasswordless, QWidget* a_pParent = nullptr);
    ~VornAccessPointTOTP() override;

Q_SIGNALS:
    void verifySuccess();
    void verifyError(bool a_bInvalidCode, QString a_sError);

public Q_SLOTS:
    void validate();

protected:
    void keyPressEvent(QKeyEvent* a_pEvent) override;

private Q_SLOTS:
    void updateOkButton(const QString& a_sText);
    void onVerifyError(bool a_bInvalidCode, const QString& a_sError);
    void lostAccess();
    void checkFinished();

private:
    struct sResult
    {
        int nResult = 1;
        bool bInvalidCode = false;
        QString sError;
    };
    void setInputsEnabled(bool a_bEnabled);

    std::unique_ptr<Ui::EnterTOTP> m_pUi;
    VornController* m_pController;
    bool m_bPasswordless;
    QFutureWatcher<sResult> m_oWatcher;
};

} // namespace kestrane
