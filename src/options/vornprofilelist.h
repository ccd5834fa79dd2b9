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
// is applied, the delete button over the box, and what the controller's
// answers to a load or a deletion do to them. A profile is applied only when
// the user picks it: Return, Enter or Space on the box, or a pick in its open
// list. Arrows and letters on the closed box only move the entry shown (the
// wheel there changes nothing), and leaving the box puts the applied one
// back, saying that the entry left shown was not applied. A pick that would drop recipients or rights set by hand asks first,
// on keeping them; so does a profile picked for the update of a stored
// document whose recipients its own would replace, fetched first so that
// the question knows. Deleting the applied profile deletes the saved profile
// only: the sending keeps its recipients and options. While a load or a
// deletion runs, the screen is told to keep its controls waiting and the
// focus waits on the window's holder (KSBusyFocus); when it ends, the focus
// goes back to the control that had it, else to the screen's first field,
// and a reader is told the profile applied (or that none is any more).
class VornProfileList : public QObject
{
    Q_OBJECT

public:
    VornProfileList(VornController& a_oController, VornBaseScreen& a_oScreen, QComboBox* a_pProfiles,
                    QPushButton* a_pDelete, QWidget* a_pFirstField, std::function<void(bool)> a_fSetBusy);

    // The screen shows: the placeholder stands in the box while no profile is chosen.
    void screenShown();

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

private Q_SLOTS:
    void activated(int a_nIndex);
    void profileLoaded();
    // The profile picked for an update is held: the question, then the load.
    void profileFetched(int a_nId);
    void profileLoadError(const QString& a_sErrorMsg);
    void deleteProfile();
    void deleteProfileDone();
    void deleteProfileError(const QString& a_sErrorMsg);

private:
    // The entry at a_nIndex (-1: none) is applied, once the user agreed to
    // lose what they set by hand.
    void pick(int a_nIndex);
    // Asks before a_nId (-1: none) is applied, when it would replace
    // a_lAlso or what was set by hand; true when it may be.
    bool confirmPick(int a_nId, const QString& a_sName, const QStringList& a_lAlso);
    // The box shows the applied profile, "Aucun profil" and the delete
    // button only while one is applied.
    void showApplied();
    // The focus leaves the box: it shows the applied profile again, and a
    // reader is told that an entry the keys left in it was not applied.
    void leaveBrowsed();
    void setBusy(bool a_bBusy);
    // Lays the delete button over the box, where the layout put the box.
    void placeDelete();

    VornController& m_oController;
    VornBaseScreen& m_oScreen;
    QComboBox* m_pProfiles;
    QPushButton* m_pDelete;
    QPointer<QWidget> m_pFirstField;
    std::function<void(bool)> m_fSetBusy;
    bool m_bBusy = false;
    // The profile applied, or being applied (-1: none).
    int m_nAppliedId = -1;
    // The one before the load under way: a failed load goes back to it.
    int m_nPreviousId = -1;
    // The profile whose deletion runs.
    int m_nDeletingId = -1;
    // The profile picked for an update, fetched before the question.
    int m_nFetchingId = -1;
    QString m_sFetchingName;
    // A key or the wheel on the closed box is being handled: what the box
    // reports as activated then is only a move of the entry shown.
    bool m_bBrowsing = false;
    // The question about a pick is open.
    bool m_bAsking = false;
    QLabel* m_pPlaceholder = nullptr;
};

} // namespace kestrane
