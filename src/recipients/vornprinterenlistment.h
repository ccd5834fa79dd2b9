#pragma once

#include "app/vorncontroller.h"

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace kestrane {

// Stand-in until the real recipients screen is built: it keeps the records it
// is given, takes further recipients typed as addresses, the mail note, and
// the wizard's three ways out.
class VornPrinterEnlistment : public QWidget
{
    Q_OBJECT

public:
    VornPrinterEnlistment(VornController& a_oController, bool a_bManage, QWidget* a_pParent = nullptr);

    void addContactMail(const QList<VornEnlistmentContact*>& a_oList);
    void setMailNote(const QString& a_sNote);
    void updateController();
    QList<VornEnlistmentContact*> contacts() const { return m_lContacts; }
    QString mailNote() const;
    // The management screen's form of the editor.
    void setForManagement() {}
    void unfoldFirstLevel() {}
    void updateSecurityMode() {}

Q_SIGNALS:
    void validateEnlistment(const kestrane::VornEnlistmentContactList&, const QString&, bool);
    void backToFileSelection(const kestrane::VornEnlistmentContactList&, const QString&);
    // A recipient look-up has started; the controller answers with
    // addContacts or addContactsError.
    void addContactSig(QString a_sContact);

private:
    // The typed addresses become the owner's children (once each, never the
    // sender's own address).
    void takeTypedRecipients();

    VornController& m_oController;
    QList<VornEnlistmentContact*> m_lContacts; // shared with the controller
    QPlainTextEdit* m_pMailNote;
    QLineEdit* m_pRecipients;
};

} // namespace kestrane
