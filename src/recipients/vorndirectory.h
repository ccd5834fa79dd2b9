#pragma once

#include "recipients/vorndirectoryentry.h"

#include <QDialog>
#include <QIcon>
#include <QWidget>

#include <memory>

class Ui_dirDialog;
class Ui_contactSrcMenu;
class Ui_dirSortMenu;

class QAbstractButton;
class QLabel;

namespace kestrane {

class VornController;
class VornDirectoryModel;
class VornEnlistmentContact;
struct VornDirectoryPageLoad;

// The sources searched: personal, team and company directories.
class VornDirectorySrcMenu : public QWidget
{
    Q_OBJECT

public:
    explicit VornDirectorySrcMenu(QWidget* a_pParent = nullptr);
    ~VornDirectorySrcMenu() override;

    // The mask of the checked sources (1 personal, 2 team, 4 company).
    int getSrc() const;
    // Disables and unchecks the box of a source the user cannot see.
    void disableSrc(int a_nSource);
    // Hides the team box; it keeps its state.
    void hideTeam();
    // The last checked box cannot be unchecked.
    void updateStates();
    // The boxes, in the order they stand.
    QList<QAbstractButton*> choices() const;

Q_SIGNALS:
    void updateData();

private:
    // Reloads for a change of the boxes that no click brought.
    void followBoxes();

    std::unique_ptr<Ui_contactSrcMenu> m_pUi;
    // The mask the list was last asked for.
    int m_nApplied = 0;
};

// The sort key and direction: one of six buttons is checked at any time.
// To a reader they are radio buttons, each named after its row and the order
// its arrow gives.
class VornDirectorySortMenu : public QWidget
{
    Q_OBJECT

public:
    explicit VornDirectorySortMenu(QWidget* a_pParent = nullptr);
    ~VornDirectorySortMenu() override;

    // 0 first name, 1 last name, 2 e-mail address.
    int getSortType(bool& a_bAscending) const;
    // "firstname", "lastname", "identifier", or empty (a_bAscending untouched).
    QString getSort(bool& a_bAscending) const;
    void allOff();
    // The six buttons, in reading order.
    QList<QAbstractButton*> choices() const;

Q_SIGNALS:
    void updateData();

private:
    // a_pChosen's order is the list's: drawn, and asked for.
    void apply(QAbstractButton* a_pChosen);
    // Each arrow drawn active or not as its button is checked.
    void showChecked();

    // The order the list was last asked for.
    QAbstractButton* m_pApplied = nullptr;

    std::unique_ptr<Ui_dirSortMenu> m_pUi;
    QIcon m_oDownOn;
    QIcon m_oDownOff;
    QIcon m_oUpOn;
    QIcon m_oUpOff;
};

// The directory browser: searches the user's directories page by page (50
// contacts a page), ticks contacts on any number of pages and adds them
// together as recipients, or adds a whole group. Not modal; it stays open
// after each addition, whose outcome a screen reader is told; closing it
// with contacts ticked and not added asks first. The list is named after the
// group or directories and the order it shows; a reader hears how many
// contacts another list holds, and which page is shown, out of how many. The directories map belongs
// to the caller and must outlive the dialog.
class VornDirectory : public QDialog
{
    Q_OBJECT

public:
    VornDirectory(VornController& a_oController, const VornDirectories& a_mDirectories, QWidget* a_pParent = nullptr);
    ~VornDirectory() override;

    void done(int a_nResult) override;
    // Escape or the close button: with contacts ticked and not added, asks
    // first (the safe answer keeps the dialog and the ticks).
    void reject() override;

    // For the tests and the recipients screen: the contacts of the page shown.
    VornDirectoryModel* directoryModel() const { return model; }
    bool isLoading() const { return loading; }

    // Says under the add button what the last addition did to the list behind
    // the dialog: how many recipients came, or that they were all there.
    void showAdded(const QStringList& a_lAdded, int a_nAsked);

Q_SIGNALS:
    void updateDataService();
    void errorGettingData(QString a_sError);
    void addContacts(QList<kestrane::VornEnlistmentContact*> a_lContacts);
    void addGroup(int a_nValue);

public Q_SLOTS:
    void pageChanged(int a_nPage);
    void previousPage();
    void nextPage();
    void updateSelectAll();

protected:
    void closeEvent(QCloseEvent* a_pEvent) override;
    void showEvent(QShowEvent* a_pEvent) override;

private:
    // The steps of the constructor, in their order.
    void setUpContactsAndGroups();
    void setUpSourceAndSortMenus();
    void connectControls();
    // The icons' names, for a screen reader and a pointer passing over them.
    void nameControls();
    // The line under the add button that says what each addition did.
    void addAdditionLine();
    void showStartState();
    void placeBeside(QWidget* a_pWindow);

    void setData();
    void showError(const QString& a_sError);
    void updateSrcSortText();
    void updateData();

    void setControlsEnabled(bool a_bEnabled);
    // Checks or unchecks the box for all, with its text.
    void showPageTicked(bool a_bAll);
    void fitRows();
    void updateGroupComboFont();
    void applySearch();
    void groupChanged();
    void sourceOrSortChanged();
    void selectionChanged();
    void addSelectedContacts();
    void addSelectedGroup();
    void pageLoaded(const std::shared_ptr<VornDirectoryPageLoad>& a_pLoad);
    void detachLoad();
    void rebuildPageSelector(int a_nPages);
    // Says what the page just shown brings, when the user asked for another
    // list or page: the focus, left on the control acted on, says nothing
    // of it.
    void tellShown();

    std::unique_ptr<Ui_dirDialog> m_pUi;
    VornDirectorySrcMenu* srcMenu = nullptr;
    VornDirectorySortMenu* sortMenu = nullptr;
    VornDirectoryModel* model = nullptr;
    VornController* controller;
    int start = 0;
    int total = 0;
    QString search;
    QList<VornDirectoryEntry*> pageEntries; // the model owns them
    bool loading = false;
    const VornDirectories& directories;
    // The load in flight, if any; detached when the dialog closes.
    std::shared_ptr<VornDirectoryPageLoad> m_pLoad;
    // Index of the first contact of the page shown.
    int m_nShownStart = 0;
    bool m_bLoadedOnce = false;
    QLabel* m_pAdded = nullptr;
    // What the page being loaded is to a reader once shown.
    enum class Told
    {
        Nothing, // the first page as the dialog opens
        Page, // another page of the same list
        List, // another list: a search, a group, other sources or order
    };
    Told m_eTell = Told::Nothing;
};

} // namespace kestrane
