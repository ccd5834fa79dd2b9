#pragma once

#include "recipients/vornenlistment.h"

#include <memory>

namespace Ui {
class enlistmentScreen;
}

namespace kestrane {

// Step 2 "Destinataires" of the print wizard, and, in manage mode, the
// recipients part of the management screen (which drives it itself: no
// wizard buttons, no link to the controller's navigation).
class VornPrinterEnlistment : public VornEnlistment
{
    Q_OBJECT

public:
    VornPrinterEnlistment(VornController& a_oController, bool a_bManage, QWidget* a_pParent = nullptr);
    ~VornPrinterEnlistment() override;

    // The name of the button that opens the protection notice again.
    static QString protectionButtonName();

    // Shows the protection button for a protection mode other than 0 and
    // applies the mode to every row.
    void updateSecurityMode();
    void setForManagement();
    const VornEnlistmentContactList& contacts() const { return m_lRecipients; }
    QString mailNote() const;
    void unfoldFirstLevel();
    // Before the management screen's update, the question the wizard asks
    // before it goes on: an address typed but not added. False when the
    // user answered "Annuler".
    bool confirmTypedAddressForUpdate();

Q_SIGNALS:
    void validateEnlistment(const kestrane::VornEnlistmentContactList& a_roEnlistmentList,
                            const QString& a_rsMailNote, bool a_bSendNow);

public Q_SLOTS:
    void validate() override;
    void sendNow();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    // The reminder of the protection chosen for recipients without an
    // account, over the whole window.
    void showProtectionAlert(bool a_bOfferPreference);
    // The reminder as the screen shows: after the dialog that stands over
    // the window, if any.
    void remindProtection();
    void submit(bool a_bSendNow);
    static QString typedAddressQuestion();

    std::unique_ptr<Ui::enlistmentScreen> m_pUi;
    bool m_bManage;
    // The protection mode the sender was last reminded of (MANAGE).
    int m_nRemindedMode = 0;
};

} // namespace kestrane
