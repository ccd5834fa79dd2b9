#pragma once

#include "widgets/vornbasescreen.h"

#include <memory>

class QLabel;

namespace Ui {
class selectFile;
}

namespace kestrane {

class VornPrinterController;
class VornProfileList;

// Step 1 of the print wizard: the document's title, an optional sending
// profile (chosen or deleted), and the choice of an existing document of the
// account to send a new version of. SUIVANT (or Return in the title) hands
// the title and the document to the controller, once.
class VornPrinterSelectFile : public VornBaseScreen
{
    Q_OBJECT

public:
    VornPrinterSelectFile(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterSelectFile() override;

    // Called by the controller when the existing-document picker closes.
    void updateScreen();

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

public Q_SLOTS:
    void setDocumentTitle(const QString& a_rsTitle);
    void enableDocumentTitle(const QString&);
    void validate();
    void showInfo();
    void hideInfo();
    void cancelModification();
    void modifyDocument();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    // The existing document's panel, filled from the controller.
    void showExistingDocument();
    // The update button's text, and its help mark named after it.
    void setModifyText(const QString& a_sText);
    // While a profile loads or is deleted the four controls wait; afterwards
    // SUIVANT follows the title again.
    void setBusy(bool a_bBusy);

    std::unique_ptr<Ui::selectFile> m_pUi;
    VornPrinterController& m_oController;
    bool m_bNewDocument = true;
    // The update button's text while no stored document is chosen, as its
    // form names it.
    QString m_sNewDocumentText;
    QLabel* m_pInfo = nullptr;
    QString m_sDocumentId;
    VornProfileList* m_pProfiles = nullptr;
    bool m_bBusy = false;
    // Set once the document is handed to the controller: nothing more is sent.
    bool m_bSubmitted = false;
};

} // namespace kestrane
