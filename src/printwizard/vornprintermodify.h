#pragma once

#include "app/vorncontroller.h"
#include "widgets/vornbasescreen.h"

#include <memory>

namespace Ui {
class modifyDocument;
}

namespace kestrane {

class VornPrinterController;

// The choice of an existing document of the account, to send the print job as
// its new version: the list from the service in a sortable table filtered by
// name; CONFIRMER writes the chosen document into the controller.
class VornPrinterModify : public VornBaseScreen
{
    Q_OBJECT

public:
    VornPrinterModify(VornPrinterController& a_oController, const QString& a_sContentName,
                      const QString& a_sDocumentName, QWidget* a_pParent = nullptr);
    ~VornPrinterModify() override;

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

public Q_SLOTS:
    void fileSelected();
    void documentSelectListDone(QListStringList a_sDocumentList);
    void documentSelectListError(QString a_sError);
    void validate();
    void filter(QString a_sText);

private:
    // Beside the filter, and to a reader: how many documents its text
    // leaves shown, none included; nothing while the filter is empty.
    void showFilterState();

    std::unique_ptr<Ui::modifyDocument> m_pUi;
    VornPrinterController& m_oController;
    // The document already chosen for update, when there is one.
    const QString m_sCurrentId;
};

} // namespace kestrane
