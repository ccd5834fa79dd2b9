#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kestrane {

class VornBaseScreen;
class VornController;

// The sending-profile list of a file step (print or transfer): the stored
// profiles in a combo box with its placeholder, "Aucun profil" once a profile
// is chosen, the delete button over the box, and what the controller's
// answers to a load or a deletion do to them. While a load or a deletion
// runs, the screen is told to keep its controls waiting; when it ends, the
// focus goes back to the control that had it, else to the screen's first
// field.
class VornProfileList : public QObject
{
    Q_OBJECT

public:
    VornProfileList(VornController& a_oController, VornBaseScreen& a_oScreen, QComboBox* a_pProfiles,
                    QPushButton* a_pDelete, QWidget* a_pFirstField, std::function<void(bool)> a_fSetBusy);

    // The screen shows: the placeholder stands in the box while no profile is chosen.
    void screenShown();

private Q_SLOTS:
    void selectProfile(int a_nIndex);
    void profileLoaded();
    void profileLoadError(const QString& a_sErrorMsg);
    void deleteProfile();
    void deleteProfileDone();
    void deleteProfileError(const QString& a_sErrorMsg);

private:
    void setBusy(bool a_bBusy);
    // Runs a change of the list without it reaching selectProfile.
    void withoutSelection(const std::function<void()>& a_fChange);

    VornController& m_oController;
    VornBaseScreen& m_oScreen;
    QComboBox* m_pProfiles;
    QPushButton* m_pDelete;
    QPointer<QWidget> m_pFirstField;
    std::function<void(bool)> m_fSetBusy;
    bool m_bBusy = false;
    QPointer<QWidget> m_pFocusBeforeBusy;
    // The profile the session had when the screen was made: a failed load goes back to it.
    int m_nProfileId = -1;
    QLabel* m_pPlaceholder = nullptr;
};

} // namespace kestrane
