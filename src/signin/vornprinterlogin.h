#pragma once

#include <QWidget>

#include <memory>

class QPropertyAnimation;

namespace Ui {
class loginScreen;
}

namespace kestrane {

class VornController;
class VornPrinterConnectLoader;

// The first screen of every mode: account e-mail and password, automatic
// sign-in, and the links to the proxy settings, the password reset and the
// account creation page. It checks the two fields itself, then hands the login
// and the password field's own byte buffer to the controller, which runs the
// sign-in on a worker and answers with connectUserError or authCancelled, or
// replaces this screen once signed in. A sign-in whose answer was lost gives
// the password back for a retry (connectUserAnswerLost).
class VornPrinterLogin : public QWidget
{
    Q_OBJECT

public:
    // Bits of m_nRedFields: the field carries the error border.
    enum { RED_LOGIN = 1, RED_PASSWORD = 2 };

    VornPrinterLogin(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterLogin() override;

    void setConnexionMode(int a_nConnexionMode, bool a_bGetCerts);
    void setAutoConnexionFieldValues(const QString& a_sLogin, const QString& a_sPassword);
    void disableAutoconnect();

    // The e-mail rule shared with the password reset dialog: the whole text,
    // case-insensitively, without trimming.
    static bool isValidEmail(const QString& a_sText);
    // The web site of a service address, where accounts are made: the
    // registrable domain over https, or for an IP address or a host of fewer
    // than three labels the address's own scheme, host and port.
    static QString webSiteOf(const QString& a_sServiceAddress);

    // Duration of the banner's fades.
    static const int BANNER_FADE_MS = 500;

Q_SIGNALS:
    void connectUser(const QString& a_sUsername, void* a_pPassword, bool a_bAutoConnect, bool a_bManualConnexion);

public Q_SLOTS:
    void connectUser();
    void onLoginError(const QString& a_sErrorMsg);
    // The sign-in's answer was lost: the text says so, the password comes
    // back into its field and the connect button reads "RÉESSAYER" until a
    // field changes.
    void onAnswerLost(const QString& a_sText);
    void authCancelled();
    void hideError();
    void showError();
    void stopErrorAnimation();
    void forgottenPassword();
    void createAccount();
    void openURL(const QString& a_rsURL);

private Q_SLOTS:
    // Once per run, when the settings cannot be kept: the banner says so.
    void tellSettingsNotKept();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    void setInputsEnabled(bool a_bEnabled);
    void setRetry(bool a_bRetry);
    void showLoader();
    // A not yet started opacity animation of the banner; its end clears the
    // banner-animation flag.
    QPropertyAnimation* fadeBanner(qreal a_dFrom, qreal a_dTo);

    std::unique_ptr<Ui::loginScreen> m_pUi;
    VornController& m_oController;
    int m_nConnexionMode = 0;
    bool m_bErrorAnimation = false;
    bool m_bAutoConnect = true;
    int m_nRedFields = 0;
    bool m_bRetry = false;
    QString m_sConnectText;
    VornPrinterConnectLoader* m_pLoader = nullptr;
};

} // namespace kestrane
