#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class alternateSecurityAlert;
class TempUserListScreen;
}

namespace kestrane {

class VornController;

// Reminds the sender which protection applies to the recipients without an
// account and, for the password modes, shows the content password (which can
// be hidden) with its copy, mail-draft and recipient-list actions. Opened by
// the recipients screen; with showPref(true) it offers not to open by itself
// any more ("AlternateSecurityWarning").
class VornAlternateSecurityAlert : public QDialog
{
    Q_OBJECT

public:
    VornAlternateSecurityAlert(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornAlternateSecurityAlert() override;

    void showPref(bool a_bShow);
    void alertClosed();

private:
    std::unique_ptr<Ui::alternateSecurityAlert> m_pUi;
    VornController* m_pController;
    bool m_bPreference = false;
};

// The addresses of the recipients without an account, in tree order.
class VornTempUserList : public QDialog
{
    Q_OBJECT

public:
    VornTempUserList(VornController* a_pController, QWidget* a_pParent = nullptr);
    ~VornTempUserList() override;

private:
    std::unique_ptr<Ui::TempUserListScreen> m_pUi;
};

} // namespace kestrane
