#pragma once

#include "app/vorncontroller.h"
#include "recipients/vorndirectoryentry.h"
#include "recipients/vornenlistmentcontact.h"
#include "widgets/vornbasescreen.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QCompleter;
class QTreeWidgetItem;

namespace kestrane {

class VornCompleterDelegate;
class VornCompleterModel;
class VornDirectory;
class VornPrinterContactCell;

// The acknowledgement menu: four choices, 0 on for all, 1 on but the
// sender's company, 2 on but the sender's team, 3 off for all. They are the
// menu's own items, reached as those of any menu (KSMenuKeys: the menu opens
// on the first, the arrows go from one to the next, Return or Space
// chooses), and a screen reader hears each by its text.
class VornAcknowledgeActionMenu : public QMenu
{
    Q_OBJECT

public:
    explicit VornAcknowledgeActionMenu(QWidget* a_pParent = nullptr);
    ~VornAcknowledgeActionMenu() override;

Q_SIGNALS:
    void acknowledge(int);
};

// The screen on which the sender builds the recipients of a document or
// transfer, shown as a tree of recipient rows: addresses, tags and groups are
// typed (with suggestions from the service) or taken from the directory;
// rights, private and acknowledgement are set per row or for everyone; the
// note mailed with the document is edited here. The concrete screens own the
// form and hand it to setUpForm, which registers its widgets under the roles
// below and sets the screen up.
//
// Look-ups go through the controller (addContactSig, addGroupSig) and come
// back as its addContacts or addContactsError; the controls stay disabled
// meanwhile. The records belong to the controller's list once handed over:
// the editor deletes only those the user removes or that it refuses.
class VornEnlistment : public VornBaseScreen
{
    Q_OBJECT

public:
    enum Role {
        DirectoryButton = 0,
        ScreenContainer = 1,
        PrivateTopContainer = 2,
        ContactEdit = 3,
        ContactList = 4,
        AddContactButton = 5,
        ValidateButton = 6,
        BackButton = 7,
        RightsAll = 8,
        PrivateAll = 9,
        SendNow = 10,
        MailNote = 11,
        MailNoteLength = 12,
        ClearMailNote = 13,
        AuthorizeRightsInfo = 14,
        TagsInfo = 15,
        PrivateContacts = 16,
        NoteInfo = 17,
        DeleteAll = 18,
        AckTopContainer = 19,
        AckMenuButton = 20,
        AckInfo = 21
    };
    static const int MAX_NOTE_LENGTH = 1000;
    static const int COMPLETION_PAUSE_MS = 500;

    VornEnlistment(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornEnlistment() override;

    void setMailNote(const QString& a_sText);
    void updateController();
    void acknowledge(int a_nChoice);
    void enableComponents(bool a_bOn);
    void checkContactList();
    void addContactOrGroup(const QString& a_sText);
    // Where the focus goes when the user answered no to a question asked
    // before the recipients go on: the address field.
    void focusAddressField();
    // A submission called off before anything left (a question before
    // sending answered "Annuler"): the screen is the user's again as they
    // left it, and the focus goes back to the control they pressed, once
    // the question gives the keyboard back.
    void takeBackSubmission();

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

    // The pattern every recipient address must match as a whole.
    static bool isMailAddress(const QString& a_sText);

Q_SIGNALS:
    void directoryLoaded(bool);
    void addContactSig(const QString& a_sContact);
    void addGroupSig(int a_nGroup);
    // While the service is asked whose company a recipient is, before an
    // acknowledgement choice applies: the screen waits, and so must what
    // holds it.
    void askingCompanies(bool a_bAsking);
    void backToFileSelection(const kestrane::VornEnlistmentContactList& a_roEnlistmentList,
                             const QString& a_rsMailNote);

public Q_SLOTS:
    void completeContact(QModelIndex index);
    void addContact();
    void addGroup(int a_nGroup);
    void addContactMail(const kestrane::VornEnlistmentContactList& a_oContacts);
    void addContactsError(const QString& a_rsError, const QString& a_rsContact);
    void contactInputChanged();
    void autocompleteService();
    void updateCompleterSlot(QStringList a_sList, bool a_bAddGroup);
    void deleteContact(VornPrinterContactCell* a_poContactCell);
    void clearContactList();
    void toggleRights(VornPrinterContactCell* a_poContactCell, bool a_bChecked);
    void togglePrivate();
    void switchAllRights();
    void switchAllPrivate();
    virtual void validate() = 0;
    void showBandSuccess(const QString& a_sMsg);
    void showBandError(const QString& a_sMsg);
    void mailNoteChanged();
    // "Effacer": the message goes as an edit that Ctrl+Z in the field undoes.
    void clearMailNote();
    void backToFileSelection();

protected:
    void showEvent(QShowEvent* a_pEvent) override;
    void hideEvent(QHideEvent* a_pEvent) override;
    // Return in the suggestions' pop-up.
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override;

    // Registers the widgets of a recipients form under their roles (the
    // print and transfer forms name them alike; "ENVOYER MAINTENANT",
    // a_pSendNow, is the print form's alone), then sets the screen up.
    template <class Form>
    void setUpForm(Form& a_oForm, QWidget* a_pSendNow = nullptr)
    {
        const QPair<Role, QWidget*> aWidgets[] = {
            {DirectoryButton, a_oForm.dirBtn},
            {ScreenContainer, a_oForm.screenContainer},
            {PrivateTopContainer, a_oForm.privateTopContainer},
            {ContactEdit, a_oForm.contactEdit},
            {ContactList, a_oForm.contactList},
            {AddContactButton, a_oForm.addContactButton},
            {ValidateButton, a_oForm.validateButton},
            {BackButton, a_oForm.backButton},
            {RightsAll, a_oForm.rightsAll},
            {PrivateAll, a_oForm.privateAll},
            {MailNote, a_oForm.mailNote},
            {MailNoteLength, a_oForm.mailNoteLength},
            {ClearMailNote, a_oForm.clearMailNote},
            {AuthorizeRightsInfo, a_oForm.authorizeRightsInfo},
            {TagsInfo, a_oForm.tagsInfo},
            {PrivateContacts, a_oForm.privateContacts},
            {NoteInfo, a_oForm.noteInfo},
            {DeleteAll, a_oForm.deleteAll},
            {AckTopContainer, a_oForm.ackTopContainer},
            {AckMenuButton, a_oForm.ackMenuBtn},
            {AckInfo, a_oForm.ackInfo}};
        for (const auto& oWidget : aWidgets)
            m_mWidgets.insert(oWidget.first, oWidget.second);
        if (a_pSendNow)
            m_mWidgets.insert(SendNow, a_pSendNow);
        setupUIComponents();
    }
    // For a step of the wizard: the controller's save-profile dialog veils
    // the screen in white, and the controller's bands show on it.
    void followWizard();

    template <class Widget = QWidget>
    Widget* widget(Role a_nRole) const
    {
        return qobject_cast<Widget*>(m_mWidgets.value(a_nRole));
    }
    // The two questions every screen asks before it submits: an address
    // typed but not added, and a list with the sender alone. False when the
    // user answered "Annuler".
    bool confirmSubmission(const QString& a_sTypedQuestion, const QString& a_sEmptyQuestion);
    // The first of them alone, which going back asks too.
    bool confirmTypedAddress(const QString& a_sQuestion);
    // Once per showing: true the first time, false for a second click that
    // came before the controller moved on.
    bool takeSubmission();

    bool m_bFreeAccount = true;
    VornEnlistmentContactList m_lRecipients;
    VornController& m_oController;
    QPointer<QWidget> m_pDirectoryDialog; // a VornDirectory
    VornDirectories m_mDirectories;

private:
    // The count of what the message may still hold, named for what it counts.
    void showNoteLength(int a_nLength);
    void setupUIComponents();
    // The steps of setupUIComponents, in their order.
    void connectControls();
    // The note, its Tab and its clear button.
    void setUpNote();
    // The bar over the list: the switch for all rights, the
    // acknowledgement menu.
    void setUpBar();
    void setUpList();
    // The help marks' texts and where their bubbles open.
    void setUpHelpMarks();
    // What the icons and the list are called for a screen reader.
    void nameControls();
    // The bar, then the rows, then the note and the buttons.
    void placeInTabChain();
    // The directory's controls wait for the directories; the focus on the
    // address field.
    void showStartState();

    // The list's "remove all" button: asks before the recipients go.
    void askClearContactList();
    // The recipients the sender added (the owner's children).
    VornEnlistmentContactList recipientsBelowOwner() const;
    // Someone in the list besides the sender.
    bool hasRecipients() const;
    void openDirectory();
    void directoriesLoaded(bool a_bOk);
    void showDirectoryControls();
    // The row of a tree item, or null.
    VornPrinterContactCell* rowOf(QTreeWidgetItem* a_pItem) const;
    VornPrinterContactCell* addRow(VornEnlistmentContact* a_pContact, bool a_bTopLevel);

    // The steps of addContactMail.
    struct Addition
    {
        // The records that joined the list, in their order.
        VornEnlistmentContactList kept;
        // How many were in the list already (and deleted, unless the very
        // record held there).
        int duplicates = 0;
        // One of them was the sender.
        bool ownerAgain = false;
    };
    // Puts each record under the sender (the first one as the list's top)
    // with its row, unless the list holds it already.
    Addition addToList(const VornEnlistmentContactList& a_lIncoming);
    // Empties the address field, or keeps its text selected to be
    // corrected; the controls back on.
    void resetAddressField(bool a_bKeepText);
    // Says that some of a_nAsked were there already.
    void tellDuplicates(const Addition& a_oAddition, int a_nAsked);
    // Tells a reader who joined, and that the box making every contact
    // private unticked itself with them.
    void announceAdded(const VornEnlistmentContactList& a_lAdded, bool a_bAllPrivateUnticked);
    void placeRowsInTabChain();
    // Scrolls the list to its last row, where added recipients go.
    void showLastRow();
    // Drops, below and including the given records, every one whose address
    // fails the e-mail check (the owner's record is always kept); the
    // refused addresses.
    static QStringList dropInvalidAddresses(VornEnlistmentContactList& a_lContacts);
    // The acknowledgement choice (acknowledge) once what it needs of each
    // recipient is known: the rows, then what the user is told.
    void applyAcknowledgement(int a_nChoice);
    void askCompanies(int a_nChoice, const QStringList& a_lNames);
    void companiesAnswered(int a_nChoice, const QHash<QString, VornEnlistmentContact::Belonging>& a_mAnswers);
    // Every record of the tree but the sender's, each before its children.
    static void forEachRecipient(const VornEnlistmentContactList& a_lRecords,
                                 const std::function<void(VornEnlistmentContact*)>& a_fDo);
    // Whether choice 1 (2) does not know if the record is of the company
    // (the team).
    static bool unknownFor(const VornEnlistmentContact* a_pRecord, int a_nChoice);
    // The first group with this label in the directory of the key, or null.
    VornDirectoryGroup* findGroup(int a_nKey, const QString& a_sLabel) const;
    void lookUpGroup(int a_nGroup);

    // What touches the directory and completion classes
    // (vornenlistment_directory.cpp).
    void setUpCompleter();
    void setSuggestions(const QStringList& a_lSuggestions);
    void startDirectoriesRequest();
    void startCompletionRequest(const QString& a_sText);
    static QString groupLabel(const VornDirectoryGroup* a_pGroup);
    static int groupValue(const VornDirectoryGroup* a_pGroup);
    void releaseDirectories();

    QMap<int, QWidget*> m_mWidgets;
    QTimer m_oCompletionTimer;
    QCompleter* m_pCompleter = nullptr;
    VornCompleterModel* m_pCompleterModel = nullptr;
    VornCompleterDelegate* m_pCompleterDelegate = nullptr;
    QString m_sLastSearch;
    QFuture<void> m_oDirectoriesTask;
    bool m_bDirectoriesRequested = false;
    bool m_bDirectoriesKnown = false;
    // Shown, then hidden by the program: the controller moved on.
    bool m_bReplaced = false;
    // The group of the look-up in flight, -1 for an address or tag: a failed
    // group look-up is retried for that group.
    int m_nPendingGroup = -1;
    bool m_bSubmitted = false;
    // Off while a look-up runs (enableComponents).
    bool m_bComponentsOn = true;
    // While the companies of recipients are asked for an acknowledgement
    // choice.
    bool m_bAskingCompanies = false;
};

} // namespace kestrane
