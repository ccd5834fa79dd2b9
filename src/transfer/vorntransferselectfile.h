#pragma once

#include "widgets/vornbasescreen.h"

#include <memory>

class QLabel;
class QListView;

namespace Ui {
class transferFile;
}

namespace kestrane {

class VornTransferController;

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

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

Q_SIGNALS:
    void validate(const QString&);
    void details();

public Q_SLOTS:
    void validate();
    void enableButton(const QString&);
    void selectProfile(int a_nIndex);
    void profileLoadError(const QString& a_sErrorMsg);
    void profileLoaded();
    void deleteProfileDone();
    void deleteProfileError(const QString& a_sErrorMsg);
    void deleteProfile();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    void showDetails();
    void localOptionChanged(int a_nState);
    void setBusy(bool a_bBusy);
    // Runs a change of the profile list without it reaching selectProfile.
    template <typename Change>
    void withoutProfileSelection(Change a_fChange);

    std::unique_ptr<Ui::transferFile> m_pUi;
    VornTransferController& m_oController;
    int m_nProfileId = -1;
    QListView* m_pProfileView = nullptr;
    QLabel* m_pPlaceholder = nullptr;
};

} // namespace kestrane
