#pragma once

#include "widgets/vornbasescreen.h"

#include <memory>


namespace Ui {
class transferFile;
}

namespace kestrane {

class VornTransferController;
class VornProfileList;

// First step of a transfer: its name, a sending profile, a summary of the
// chosen files with the way to the contents screen, and three options (ZIP,
// keep the content off the service, still mail the recipients).
class VornTransferSelectFile : public VornBaseScreen
{
    Q_OBJECT

public:
    VornTransferSelectFile(VornTransferController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferSelectFile() override;

    void setDocumentTitle(const QString& a_sTitle);
    // Back from the contents screen, the keys go on from the button that
    // opened it: called before the step shows, it takes the focus there
    // instead of the name.
    void focusContentsButton();

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

Q_SIGNALS:
    void validate(const QString&);
    void details();

public Q_SLOTS:
    void validate();
    void enableButton(const QString&);

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    void showDetails();
    void localOptionChanged(int a_nState);
    void setBusy(bool a_bBusy);

    std::unique_ptr<Ui::transferFile> m_pUi;
    VornTransferController& m_oController;
    VornProfileList* m_pProfiles = nullptr;
    // The control that takes the focus as the step shows.
    QWidget* m_pFocusOnShow = nullptr;
};

} // namespace kestrane
