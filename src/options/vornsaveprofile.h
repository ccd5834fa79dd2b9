#pragma once

#include <QDialog>

class QLabel;

namespace Ui {
class saveprofile;
}

namespace kestrane {

class VornController;

// The modal dialog that saves the current sending options as a named profile
// on the service (asking before it replaces a profile of the same name), or,
// after deleteMode(name), only confirms the deletion of a profile. It covers the
// current screen exactly; the caller runs it with exec().
//
//   name page --ENREGISTRER--> request --done--> accepted, success band
//                                      --name exists--> overwrite page
//                                      --error--> same page, the error under it
//   overwrite page --ENREGISTRER--> request (replacing); --ANNULER--> name page
//   delete page --CONFIRMER / ANNULER--> accepted / rejected
class VornSaveProfile : public QDialog
{
    Q_OBJECT

public:
    VornSaveProfile(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornSaveProfile() override;

    // The page that asks whether to delete the profile of that name.
    void deleteMode(const QString& a_sName);
    // The name sent for the text of the name field: the text as typed, or
    // "(sans titre)" when it is empty.
    QString profileName() const;

Q_SIGNALS:
    void showBandError(QString);
    void showBandSuccess(QString);

public Q_SLOTS:
    void validate();
    void showServiceError(QString a_sMsg);
    void showProfileDone();
    void overwriteProfileSlot();
    void showInfo();
    void hideInfo();
    void overwrite();
    void dontOverwrite();

private:
    void setNamePageEnabled(bool a_bEnabled);
    void startSave(bool a_bOverwrite);

    Ui::saveprofile* m_pUi;
    VornController& m_oController;
    QLabel* m_pInfo = nullptr;
};

} // namespace kestrane
