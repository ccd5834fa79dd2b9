#pragma once

#include "widgets/vornbasescreen.h"


#include <memory>

namespace Ui {
class managerSecurityScreen;
}

namespace kestrane {

class VornManagerController;
class VornPrinterConnectLoader;
class VornPrinterEnlistment;
class VornPrinterSecurity;

// The one working screen of the MANAGE mode: the stored document's recipients
// and its rights under two tabs, an update button and a quit button. An
// update covers the screen with a busy strip until the controller answers
// with a success or an error band; the user's edits stay either way.
class VornManagerSecurity : public VornBaseScreen
{
    Q_OBJECT

public:
    VornManagerSecurity(VornManagerController& a_oController, QWidget* a_pParent = nullptr);
    ~VornManagerSecurity() override;

    void preShowBandError() override;
    void preShowBandSuccess() override;

    // The recipients or options differ from what the service last received
    // (when the document was opened, or at the last successful update).
    bool hasPendingChanges() const;

public Q_SLOTS:
    void showEnlistment();
    void showOptions();
    void validate();
    void showBandSuccess();
    void showBandError(const QString& a_rsError);
    void enableButtons();
    void disableButtons();

private:
    void setEditing(bool a_bEditing);
    // Gives the focus back to the control that had it when the update
    // started, else to the update button.
    void restoreFocus();
    // What an update would declare, as far as this screen can change it.
    QString declaredState() const;

    std::unique_ptr<Ui::managerSecurityScreen> m_pUi;
    VornManagerController& m_oController;
    VornPrinterSecurity* m_pOptions = nullptr;
    VornPrinterEnlistment* m_pEnlistment = nullptr;
    VornPrinterConnectLoader* m_pLoader = nullptr;
    QString m_sDeclaredState;
};

} // namespace kestrane
