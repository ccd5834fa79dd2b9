/*
 * Declares the screen where a transfer's recipients are chosen. It keeps its form in m_pUi, offers
 * contacts() and mailNote() to readers, and on validate() hands both to the transfer controller
 * through validateEnlistment.
 */
#pragma once

#include "recipients/vornenlistment.h"

#include <memory>

namespace Ui {
class transferEnlistment;
}

namespace kestrane {

class VornTransferController;

// Step 2 "Destinataires" of a transfer; its validation sends the transfer.
class VornTransferEnlistment : public VornEnlistment
{
    Q_OBJECT

public:
    VornTransferEnlistment(VornTransferController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferEnlistment() override;

    const VornEnlistmentContactList& contacts() const { return m_lRecipients; }
    QString mailNote() const;

Q_SIGNALS:
    void validateEnlistment(const kestrane::VornEnlistmentContactList& a_roEnlistmentList,
                            const QString& a_rsMailNote);

public Q_SLOTS:
    void validate() override;

private:
    std::unique_ptr<Ui::transferEnlistment> m_pUi;
    // Not owned; the constructor connects validateEnlistment and backToFileSelection to it.
    VornTransferController* m_pTransferController;
};

} // namespace kestrane
