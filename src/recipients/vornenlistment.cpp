#include "vornenlistment.h"

#include "core/vorntasks.h"
#include "recipients/vornenlistmentcontact.h"
#include "recipients/vornmailaddress.h"
#include "recipients/vornprintercontactcell.h"
#include "webservice/vornservices_isfromsamecompany.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksfocusreturn.h"
#include "widgets/kshoverlabel.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksmenukeys.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kstabstop.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksswitchbutton.h"
#include "widgets/ksutilities.h"

#include <QCheckBox>
#include <QCompleter>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace kestrane {

namespace {
int adj(float a_fLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(a_fLength));
}

// Draws the button's icon with a_nGap of room on its right, so that it stands
// apart from the button's word as a space would, without a space in the word
// (a reader would say it).
void setIconGap(QAbstractButton* a_pButton, int a_nGap)
{
    if (a_pButton->icon().isNull())
        return;
    const QSize oSize = a_pButton->iconSize();
    const qreal dRatio = a_pButton->devicePixelRatioF();
    QPixmap oSpaced(QSize(oSize.width() + a_nGap, oSize.height()) * dRatio);
    oSpaced.setDevicePixelRatio(dRatio);
    oSpaced.fill(Qt::transparent);
    QPainter oPainter(&oSpaced);
    a_pButton->icon().paint(&oPainter, QRect(QPoint(0, 0), oSize));
    oPainter.end();
    a_pButton->setIcon(QIcon(oSpaced));
    a_pButton->setIconSize(QSize(oSize.width() + a_nGap, oSize.height()));
}
} // namespace

// --- Acknowledgement menu ----------------------------------------------------

VornAcknowledgeActionMenu::VornAcknowledgeActionMenu(QWidget* a_pParent) : QMenu(a_pParent)
{
    setObjectName(QStringLiteral("acknowledgeactions"));
    const QList<QPair<const char*, QString>> lChoices{
        {"ackAll", tr("Activer pour tous")},
        {"ackButCompany", tr("Activer pour tous sauf membres de ma société")},
        {"ackButTeam", tr("Activer pour tous sauf membres de mon équipe")},
        {"unackAll", tr("Désactiver pour tous")}};
    for (int i = 0; i < lChoices.size(); ++i) {
        QAction* pChoice = addAction(lChoices.at(i).second);
        pChoice->setObjectName(QLatin1String(lChoices.at(i).first));
        connect(pChoice, &QAction::triggered, this, [this, i] { emit acknowledge(i); });
    }
    // Links in the program's blue; the item the arrows are on is filled.
    setStyleSheet(KSUtilities::scaledStyleSheet(
        QStringLiteral("QMenu { background: white; border: 1px solid lightgray; padding: 8px 0px; }"
                       " QMenu::item { color: rgb(0, 102, 160); background: transparent; font-size: 14px;"
                       " padding: 6px 16px; }"
                       " QMenu::item:selected { color: white; background: rgb(0, 102, 160); }"
                       " QMenu::item:disabled { color: gray; }")));
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    setFont(oFont);
    KSMenuKeys::actions(this);
}

VornAcknowledgeActionMenu::~VornAcknowledgeActionMenu() = default;

// --- Editor ------------------------------------------------------------------

bool VornEnlistment::isMailAddress(const QString& a_sText)
{
    return VornMailAddress::isValid(a_sText);
}

VornEnlistment::VornEnlistment(VornController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_oController(a_oController)
{
    qRegisterMetaType<VornEnlistmentContactList>("kestrane::VornEnlistmentContactList");
    KSUtilities::adjust(this);
    m_bFreeAccount = m_oController.account().oConfiguration.valueB(VornPrinterConfiguration::KEY_IS_FREE_ACCOUNT, true,
                                                            VornPrinterConfiguration::Service);

    connect(&m_oCompletionTimer, &QTimer::timeout, this, &VornEnlistment::autocompleteService);
    connect(&m_oController, &VornController::updateCompleter, this, &VornEnlistment::updateCompleterSlot);
    connect(this, &VornEnlistment::addContactSig, &m_oController, &VornController::addContactTag);
    connect(this, &VornEnlistment::addGroupSig, &m_oController, &VornController::addGroup);
    connect(&m_oController, &VornController::addContacts, this, &VornEnlistment::addContactMail);
    connect(&m_oController, &VornController::addContactsError, this, &VornEnlistment::addContactsError);
    connect(this, &VornEnlistment::directoryLoaded, this, &VornEnlistment::directoriesLoaded);
}

VornEnlistment::~VornEnlistment()
{
    // The request writes into the map: it ends before the map goes.
    m_oDirectoriesTask.waitForFinished();
    releaseDirectories();
}

void VornEnlistment::setupUIComponents()
{
    connectControls();
    setIconGap(widget<QPushButton>(AddContactButton), adj(5));
    setUpNote();
    // Return in the address field adds the address; elsewhere it moves on.
    KSKeyboard::install(this, widget<QPushButton>(ValidateButton))->keepReturn(widget(ContactEdit));
    setUpCompleter();
    setUpBar();
    setUpList();
    setUpHelpMarks();
    nameControls();
    placeInTabChain();
    showStartState();
}

void VornEnlistment::followWizard()
{
    connect(&m_oController, &VornController::showSaveProfile, this, &VornEnlistment::showWhiteBackground);
    connect(&m_oController, &VornController::hideSaveProfile, this, &VornEnlistment::hideWhiteBackground);
    connect(&m_oController, &VornController::showBandSuccess, this, &VornEnlistment::showBandSuccess);
    connect(&m_oController, &VornController::showBandError, this, &VornEnlistment::showBandError);
}

void VornEnlistment::connectControls()
{
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (!m_bFreeAccount)
        connect(widget<QPushButton>(DirectoryButton), &QPushButton::clicked, this, &VornEnlistment::openDirectory);
    connect(widget<QPushButton>(BackButton), &QPushButton::clicked, this,
            QOverload<>::of(&VornEnlistment::backToFileSelection));
    connect(widget<QPushButton>(ValidateButton), &QPushButton::clicked, this, &VornEnlistment::validate);

    connect(widget<QCheckBox>(PrivateAll), &QCheckBox::toggled, this, &VornEnlistment::switchAllPrivate);
    connect(widget<KSSwitchButton>(RightsAll), &QPushButton::clicked, this, &VornEnlistment::switchAllRights);
    connect(pEdit, &QLineEdit::returnPressed, this, &VornEnlistment::addContact);
    connect(widget<QPushButton>(DeleteAll), &QPushButton::clicked, this, &VornEnlistment::askClearContactList);
    connect(widget<QPlainTextEdit>(MailNote), &QPlainTextEdit::textChanged, this, &VornEnlistment::mailNoteChanged);
    connect(widget<QPushButton>(AddContactButton), &QPushButton::clicked, this, &VornEnlistment::addContact);
    connect(pEdit, &QLineEdit::textEdited, this, &VornEnlistment::contactInputChanged);
}

void VornEnlistment::setUpNote()
{
    auto* pNote = widget<QPlainTextEdit>(MailNote);
    // The note is one field among others: Tab goes on to the buttons under it.
    pNote->setTabChangesFocus(true);
    // Named for what it holds: the title over it belongs to its help,
    // which explains the field.
    pNote->setAccessibleName(tr("Message aux destinataires"));
    if (QWidget* pInfo = widget(NoteInfo))
        pInfo->setAccessibleName(KSAccessibility::helpName(pNote->accessibleName()));
    showNoteLength(0);

    auto* pClear = widget<QPushButton>(ClearMailNote);
    pClear->hide();
    // "Effacer" alone says not what goes.
    pClear->setAccessibleName(tr("Effacer le message"));
    connect(pClear, &QPushButton::clicked, this, &VornEnlistment::clearMailNote);
}

void VornEnlistment::setUpBar()
{
    widget<KSSwitchButton>(RightsAll)->setImages(QStringLiteral("://images/Resources/btn_tous_lecteurs.png"),
                                                 QStringLiteral("://images/Resources/btn_tous_lecteurs_bg_non.png"),
                                                 QStringLiteral("://images/Resources/btn_tous_lecteurs_bg_oui.png"));
    if (m_bFreeAccount) {
        widget(AckTopContainer)->hide();
    } else {
        auto* pMenuButton = widget<QPushButton>(AckMenuButton);
        auto* pMenu = new VornAcknowledgeActionMenu(pMenuButton);
        connect(pMenu, &VornAcknowledgeActionMenu::acknowledge, this, &VornEnlistment::acknowledge);
        pMenuButton->setMenu(pMenu);
    }
}

void VornEnlistment::setUpList()
{
    auto* pList = widget<QTreeWidget>(ContactList);
    pList->setIndentation(adj(32));
    pList->header()->setSectionResizeMode(QHeaderView::Stretch);
    pList->setAlternatingRowColors(true);
    pList->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { border: 2px solid transparent; background: rgb(144, 150, 154); width: 16px; margin: "
        "2px 4px 2px 4px;} QScrollBar::handle:vertical { background: rgb(59, 60, 61); min-height: 20px; } "
        "QScrollBar::add-line:vertical { background: transparent; } QScrollBar::sub-line:vertical { background: "
        "transparent; } QScrollBar::add-page:vertical { background: transparent; } QScrollBar::sub-page:vertical { "
        "background: transparent; } "));
}

void VornEnlistment::setUpHelpMarks()
{
    QWidget* pContainer = widget(ScreenContainer);
    const auto hover = [&](Role a_nRole, const QString& a_sText, bool a_bRight, bool a_bBelow, int a_nMinWidth) {
        auto* pLabel = widget<KSHoverLabel>(a_nRole);
        if (!pLabel)
            return;
        pLabel->m_sText = a_sText;
        pLabel->m_poPopupParent = pContainer;
        pLabel->m_nHorizontal = a_bRight ? 1 : 0;
        pLabel->m_nVertical = a_bBelow ? 3 : 1;
        pLabel->m_nOffsetX = 0;
        pLabel->m_nOffsetY = adj(4);
        if (a_nMinWidth > 0)
            pLabel->m_nPopupWidth = adj(float(a_nMinWidth));
        // Space or Return shows the help that the mouse shows by hovering.
        KSTabStop::add(pLabel);
    };
    hover(AuthorizeRightsInfo,
          tr("Si vous cliquez sur « OUI », vos destinataires pourront partager le document à d'autres "
             "destinataires.\nEn tant que propriétaire du document, vous conservez les pleins droits sur les "
             "autorisations de partage et pouvez à tout moment les révoquer."),
          true, true, 0);
    hover(TagsInfo,
          tr("Vous pouvez regrouper plusieurs utilisateurs au sein de groupes à partir de la rubrique \"Annuaire\" de "
             "votre back-office. Vous pouvez alors ajouter tous les contacts associés à un groupe directement ici, en "
             "entrant le nom du groupe."),
          false, true, 0);
    hover(PrivateContacts,
          tr("Par défaut, lorsque vous ajoutez des nouveaux contacts sur vos contenus ceux-ci sont ensuite référencés "
             "dans l'annuaire de votre équipe. En activant cette option, vous empêcherez leur référencement dans cet "
             "annuaire (sauf s'ils y sont déjà présent), ils ne seront alors ajoutés que dans votre annuaire "
             "personnel, non visible par les autres utilisateurs de votre équipe. Vous pouvez également activer "
             "cette option pour certains des contacts seulement dans la liste ci-dessous."),
          true, true, 320);
    hover(AckInfo,
          tr("Vous pouvez positionner un accusé-réception pour vos destinataires, afin d'être notifié par email "
             "lorsque ceux-ci accèdent à votre envoi. Vous recevrez également une alerte par email si des "
             "destinataires pour lesquels vous avez positionné un accusé-réception n'ont pas encore accéder à un "
             "contenu proche de sa date d'expiration, ceux-ci recevront également cette alerte."),
          true, true, 320);
    hover(NoteInfo,
          tr("Les personnes disposent d’un droit d’accès aux informations contenues dans cette zone de texte. Les "
             "informations que vous y inscrivez doivent être PERTINENTES au regard du contexte. Elles ne doivent pas "
             "comporter d’appréciation subjective, ni faire apparaître, directement ou indirectement des données de "
             "santé, les origines raciales, les opinions politiques, philosophiques ou religieuses, les appartenances "
             "syndicales ou les mœurs de la personne concernée.\n\nVeuillez noter également que ce message n'est pas "
             "sécurisé dans l'envoi, il sera transmis sous forme non chiffrée dans le mail reçu par vos "
             "destinataires."),
          false, false, 320);
}

void VornEnlistment::nameControls()
{
    auto* pList = widget<QTreeWidget>(ContactList);
    // The bar's icons say nothing to a screen reader: named here, and the
    // help marks beside them after them. The rows are shown to the reader
    // with their controls.
    widget(AckMenuButton)->setAccessibleName(tr("Accusé de réception des destinataires"));
    // Its menu, which a reader hears as it opens, by the same name.
    if (QMenu* pAckMenu = widget<QPushButton>(AckMenuButton)->menu())
        pAckMenu->setAccessibleName(widget(AckMenuButton)->accessibleName());
    // The list a reader enters, named for what it holds.
    pList->setAccessibleName(tr("Liste des destinataires"));
    // The menu's choices hang under the button, which makes it no plain
    // caption for the help beside it: named here after it (its help is its
    // description, as for every help mark).
    if (QWidget* pAckInfo = widget(AckInfo))
        pAckInfo->setAccessibleName(KSAccessibility::helpName(widget(AckMenuButton)->accessibleName()));
    widget(PrivateAll)->setAccessibleName(tr("Rendre tous les contacts privés"));
    widget(RightsAll)->setAccessibleName(tr("Autoriser tous les destinataires à partager le document"));
    KSAccessibility::exposeRows(pList);
}

void VornEnlistment::placeInTabChain()
{
    // The bar's switches and menus are reached with Tab, then the rows
    // (placeRowsInTabChain), then the note and the buttons.
    KSTabStop::add({widget(DeleteAll), widget(AckMenuButton), widget(RightsAll), widget(PrivateAll)});
    KSTabStop::chain(widget(TagsInfo),
                     {widget(ContactEdit), widget(AddContactButton), widget(DirectoryButton), widget(DeleteAll),
                      widget(AckMenuButton), widget(AckInfo), widget(PrivateAll), widget(PrivateContacts),
                      widget(RightsAll), widget(AuthorizeRightsInfo)});
    placeRowsInTabChain();
}

void VornEnlistment::showStartState()
{
    changeBandParent(widget(ScreenContainer));
    widget(DirectoryButton)->hide();
    widget(PrivateTopContainer)->hide();
    // A focus waiting for this step (SUIVANT pressed on the one before)
    // waits on until the step shows and its field is ready.
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (!KSBusyFocus::holding(pEdit))
        pEdit->setFocus(Qt::OtherFocusReason);
}

void VornEnlistment::hideEvent(QHideEvent* a_pEvent)
{
    // Hidden by the program, not by a minimised window: replaced.
    if (!a_pEvent->spontaneous())
        m_bReplaced = true;
    VornBaseScreen::hideEvent(a_pEvent);
}

void VornEnlistment::showEvent(QShowEvent*)
{
    m_bReplaced = false;
    const bool bAsk = !m_bFreeAccount && !m_bDirectoriesRequested;
    // The directories are asked once per screen, the address field disabled
    // until then: the focus waits on the window's holder, where the step
    // that led here may have left it already, rather than going on to
    // whatever follows in the window (the tabs and buttons of MANAGE); it
    // comes to the field with the answer.
    if (!bAsk || !KSBusyFocus::holding(this))
        widget(ContactEdit)->setFocus(Qt::OtherFocusReason);
    if (m_bDirectoriesKnown && !widget(DirectoryButton)->isVisibleTo(this))
        showDirectoryControls();
    if (!bAsk)
        return;
    // The body waits for them so that nothing reads the map while the
    // request writes it.
    m_bDirectoriesRequested = true;
    KSBusyFocus::setEnabled({widget(ScreenContainer)}, false);
    startDirectoriesRequest();
}

void VornEnlistment::directoriesLoaded(bool a_bOk)
{
    widget(ScreenContainer)->setEnabled(true);
    // The focus waited on the holder, or without a window that gives it
    // (a hidden one), on nothing; typed keys are lost there.
    QWidget* pFocus = window()->focusWidget();
    if (isVisible() && (!pFocus || pFocus == this || KSBusyFocus::holding(this)))
        widget(ContactEdit)->setFocus(Qt::OtherFocusReason);
    if (!a_bOk || m_bFreeAccount)
        return;
    m_bDirectoriesKnown = true;
    // A screen the controller has already replaced (its records may be gone
    // with a sign-out) is left alone; it catches up if it is shown again.
    if (isVisible())
        showDirectoryControls();
}

void VornEnlistment::showDirectoryControls()
{
    widget(PrivateTopContainer)->show();
    widget(DirectoryButton)->show();
    auto* pList = widget<QTreeWidget>(ContactList);
    for (int i = 0; i < pList->topLevelItemCount(); ++i) {
        if (VornPrinterContactCell* pRow = rowOf(pList->topLevelItem(i)))
            pRow->showPrivate(pList);
    }
}

VornPrinterContactCell* VornEnlistment::rowOf(QTreeWidgetItem* a_pItem) const
{
    return qobject_cast<VornPrinterContactCell*>(widget<QTreeWidget>(ContactList)->itemWidget(a_pItem, 0));
}

// --- Completion --------------------------------------------------------------

void VornEnlistment::contactInputChanged()
{
    const QString sText = widget<QLineEdit>(ContactEdit)->text();
    widget(AddContactButton)->setEnabled(!sText.isEmpty());
    if (sText.isEmpty())
        return;
    // Only a text that no longer extends the last search asks the service:
    // the completer filters what it already holds.
    if (!m_sLastSearch.isEmpty() && sText.startsWith(m_sLastSearch))
        return;
    m_oCompletionTimer.stop();
    m_oCompletionTimer.start(COMPLETION_PAUSE_MS);
}

void VornEnlistment::autocompleteService()
{
    m_oCompletionTimer.stop();
    m_sLastSearch = widget<QLineEdit>(ContactEdit)->text();
    startCompletionRequest(m_sLastSearch);
}

void VornEnlistment::updateCompleterSlot(QStringList a_sList, bool a_bAddGroup)
{
    if (a_bAddGroup) {
        QStringList lGroups;
        for (auto it = m_mDirectories.cbegin(); it != m_mDirectories.cend(); ++it) {
            for (const VornDirectoryGroup* pGroup : it.value().second)
                lGroups.append(groupLabel(pGroup) + QStringLiteral("[%1]").arg(it.key()));
        }
        a_sList = lGroups + a_sList;
    }
    setSuggestions(a_sList);
    // An answer that comes after the text was added or cleared opens nothing.
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (m_pCompleter && !pEdit->text().isEmpty() && pEdit->isEnabled())
        m_pCompleter->complete();
}

void VornEnlistment::completeContact(QModelIndex index)
{
    if (!m_pCompleter)
        return;
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    // Next, the field would copy the completer's own text of the suggestion
    // (a group's name without its directory) over the one written here: it
    // connects that copy each time it takes the focus, the list closing
    // included. So the list closes first, and the copy it brought goes.
    m_pCompleter->popup()->hide();
    disconnect(m_pCompleter, QOverload<const QString&>::of(&QCompleter::activated), pEdit, nullptr);
    // At once: a text written later would come back into a field that the
    // added recipient has emptied meanwhile.
    pEdit->setText(m_pCompleter->completionModel()->data(index, Qt::DisplayRole).toString());
}

bool VornEnlistment::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    const bool bSuggestions = m_pCompleter && a_pWatched == m_pCompleter->popup();
    // The list opens under the field, which keeps the focus: a reader is
    // told that it is there and how to reach it, while it is (not once a
    // Return typed with the last letter has added the address and closed
    // it).
    if (bSuggestions && a_pEvent->type() == QEvent::Show)
        KSAnnouncer::announceWhileShown(this, m_pCompleter->popup(),
                                        tr("%1 suggestion(s) sous le champ : Flèche bas pour les parcourir.")
                                            .arg(m_pCompleter->completionCount()));
    // Return on a suggestion chosen with the arrows adds it, once. Left to
    // them, the field would add what the arrows wrote into it and the
    // completer would then write the suggestion back into the field being
    // emptied.
    if (!bSuggestions || a_pEvent->type() != QEvent::KeyPress)
        return VornBaseScreen::eventFilter(a_pWatched, a_pEvent);
    auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
    const QModelIndex oChosen = m_pCompleter->popup()->currentIndex();
    if ((pKey->key() != Qt::Key_Return && pKey->key() != Qt::Key_Enter)
        || (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !oChosen.isValid())
        return false;
    m_pCompleter->popup()->hide();
    completeContact(oChosen);
    addContact();
    return true;
}

// --- Adding ------------------------------------------------------------------

void VornEnlistment::addContact()
{
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (pEdit->text().isEmpty()) {
        if (!m_lRecipients.isEmpty() && !m_lRecipients.first()->m_lChildren.isEmpty())
            validate();
        return;
    }
    enableComponents(false);
    addContactOrGroup(pEdit->text());
}

void VornEnlistment::addContactOrGroup(const QString& a_sText)
{
    QString sText = a_sText.trimmed();
    if (isMailAddress(sText)) {
        m_nPendingGroup = -1;
        emit addContactSig(sText);
        return;
    }

    const QPair<QString, int> aSuffixes[] = {{tr(" (Annuaire personnel)"), 1},
                                             {tr(" (Annuaire de l'équipe)"), 2},
                                             {tr(" (Annuaire de la société)"), 4}};
    int nSource = 0;
    for (const auto& oSuffix : aSuffixes) {
        if (sText.endsWith(oSuffix.first)) {
            nSource = oSuffix.second;
            sText = sText.left(sText.size() - oSuffix.first.size()).trimmed();
            break;
        }
    }

    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (nSource != 0) {
        if (const VornDirectoryGroup* pGroup = findGroup(nSource, sText)) {
            lookUpGroup(groupValue(pGroup));
            return;
        }
        KSMessageBox(tr("Aucun groupe de ce nom n'a été trouvé dans l'annuaire indiqué"), this).exec();
        // Kept, selected, to be corrected.
        enableComponents(true);
        pEdit->selectAll();
        return;
    }

    QList<const VornDirectoryGroup*> lFound;
    for (auto it = m_mDirectories.cbegin(); it != m_mDirectories.cend(); ++it) {
        if (const VornDirectoryGroup* pGroup = findGroup(it.key(), sText))
            lFound.append(pGroup);
    }
    if (lFound.isEmpty()) {
        // A tag or a user name: the service resolves it.
        m_nPendingGroup = -1;
        emit addContactSig(sText);
    } else if (lFound.size() == 1) {
        lookUpGroup(groupValue(lFound.first()));
    } else {
        KSMessageBox(tr("Plusieurs groupes présents dans les différents annuaires qui vous sont accessibles portent ce "
                        "nom.\nVeuillez sélectionner le groupe souhaité dans la liste déroulante, ou bien veuillez "
                        "passer par le bouton annuaire pour y sélectionner le groupe souhaité."),
                     this)
            .exec();
        enableComponents(true);
        pEdit->setFocus(Qt::OtherFocusReason);
        if (m_pCompleter)
            QTimer::singleShot(50, m_pCompleter, [pCompleter = m_pCompleter] { pCompleter->complete(); });
    }
}

VornDirectoryGroup* VornEnlistment::findGroup(int a_nKey, const QString& a_sLabel) const
{
    const auto it = m_mDirectories.constFind(a_nKey);
    if (it == m_mDirectories.cend())
        return nullptr;
    for (VornDirectoryGroup* pGroup : it.value().second) {
        if (groupLabel(pGroup).compare(a_sLabel, Qt::CaseInsensitive) == 0)
            return pGroup;
    }
    return nullptr;
}

void VornEnlistment::lookUpGroup(int a_nGroup)
{
    enableComponents(false);
    m_nPendingGroup = a_nGroup;
    emit addGroupSig(a_nGroup);
}

void VornEnlistment::addGroup(int a_nGroup)
{
    lookUpGroup(a_nGroup);
}

QStringList VornEnlistment::dropInvalidAddresses(VornEnlistmentContactList& a_lContacts)
{
    QStringList lRefused;
    for (int i = a_lContacts.size() - 1; i >= 0; --i) {
        VornEnlistmentContact* pContact = a_lContacts.at(i);
        if (!pContact->m_bOwner && !isMailAddress(pContact->m_sUserName.trimmed())) {
            lRefused.prepend(pContact->m_sUserName);
            a_lContacts.removeAt(i);
            delete pContact;
            continue;
        }
        lRefused = dropInvalidAddresses(pContact->m_lChildren) + lRefused;
    }
    return lRefused;
}

void VornEnlistment::addContactMail(const VornEnlistmentContactList& a_oContacts)
{
    // What the user asked for by typing (an address, a tag, a group) comes
    // from the controller; a directory, a profile or an earlier document
    // hands its records over itself.
    const bool bTyped = sender() == &m_oController;
    // A look-up answered after the controller replaced this screen: its
    // records may be gone (a sign-out), and nobody waits for these.
    if (m_bReplaced && bTyped) {
        qDeleteAll(a_oContacts);
        return;
    }
    m_nPendingGroup = -1;
    VornEnlistmentContactList lIncoming = a_oContacts;
    // Whatever comes from the service, a profile or an earlier document
    // becomes a recipient only with a valid address.
    const QStringList lRefused = dropInvalidAddresses(lIncoming);

    Addition oAddition;
    if (a_oContacts.isEmpty())
        KSMessageBox(tr("Aucun contact ne correspond à ce tag"), this).exec();
    else
        oAddition = addToList(lIncoming);

    auto* pPrivateAll = widget<QCheckBox>(PrivateAll);
    const bool bAllPrivate = pPrivateAll->isChecked();
    checkContactList();
    // Typed text that brought nobody (an address refused, a name that
    // matches no one) stays, selected, to be corrected rather than typed
    // again; once used, it goes.
    resetAddressField(bTyped && oAddition.kept.isEmpty() && oAddition.duplicates == 0);
    tellDuplicates(oAddition, a_oContacts.size());
    if (!lRefused.isEmpty())
        KSMessageBox(tr("Ces adresses ne sont pas des adresses e-mail valides et n'ont pas été ajoutées :\n%1")
                         .arg(KSOutsideText::isolatedList(lRefused, 10)),
                     this)
            .exec();
    widget<QTreeWidget>(ContactList)->expandAll();
    placeRowsInTabChain();
    // What the user asked for by typing shows, as the directory's additions
    // do, however long the list already is.
    if (bTyped && !oAddition.kept.isEmpty())
        showLastRow();
    // Not while a focus waits for the step to show (the records a screen
    // is built with).
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (!KSBusyFocus::holding(pEdit))
        pEdit->setFocus(Qt::OtherFocusReason);
    if (bTyped && !oAddition.kept.isEmpty())
        announceAdded(oAddition.kept, bAllPrivate && !pPrivateAll->isChecked() && pPrivateAll->isVisibleTo(this));
}

VornEnlistment::Addition VornEnlistment::addToList(const VornEnlistmentContactList& a_lIncoming)
{
    Addition oAddition;
    for (VornEnlistmentContact* pContact : a_lIncoming) {
        if (m_lRecipients.isEmpty()) {
            m_lRecipients.append(pContact);
            oAddition.kept.append(pContact);
            continue;
        }
        VornEnlistmentContact* pHolder = nullptr;
        for (VornEnlistmentContact* pTop : qAsConst(m_lRecipients)) {
            if (pTop->contains(pContact)) {
                pHolder = pTop;
                break;
            }
        }
        if (pHolder) {
            ++oAddition.duplicates;
            if (pHolder->m_bOwner && pHolder->m_sUserName == pContact->m_sUserName)
                oAddition.ownerAgain = true;
            if (pHolder != pContact)
                delete pContact;
            continue;
        }
        m_lRecipients.first()->m_lChildren.append(pContact);
        oAddition.kept.append(pContact);
    }
    for (VornEnlistmentContact* pContact : qAsConst(oAddition.kept))
        addRow(pContact, m_lRecipients.contains(pContact));
    return oAddition;
}

void VornEnlistment::resetAddressField(bool a_bKeepText)
{
    auto* pEdit = widget<QLineEdit>(ContactEdit);
    if (!a_bKeepText)
        pEdit->clear();
    enableComponents(true);
    if (a_bKeepText)
        pEdit->selectAll();
}

void VornEnlistment::tellDuplicates(const Addition& a_oAddition, int a_nAsked)
{
    if (a_oAddition.duplicates == 0)
        return;
    QString sMessage;
    if (a_nAsked == 1)
        sMessage = a_oAddition.ownerAgain
                       ? tr("Le propriétaire du document est toujours autorisé pour la lecture du document.")
                       : tr("Le contact est déjà présent parmi les lecteurs autorisés.");
    else if (a_oAddition.duplicates == a_nAsked)
        sMessage = tr("Les contacts sont déjà présents parmi les lecteurs autorisés.");
    else
        sMessage = tr("Certains des contacts indiqués sont déjà présents parmi les lecteurs autorisés.");
    KSMessageBox(sMessage, this).exec();
}

void VornEnlistment::announceAdded(const VornEnlistmentContactList& a_lAdded, bool a_bAllPrivateUnticked)
{
    // The rows appear away from the field that keeps the focus: a reader is
    // told what came.
    QStringList lAdded;
    for (const VornEnlistmentContact* pContact : a_lAdded)
        lAdded << pContact->m_sUserName;
    QString sAdded = lAdded.size() == 1 ? tr("Ajouté à vos destinataires : %1").arg(lAdded.first())
                                        : tr("%1 contacts ajoutés à vos destinataires : %2")
                                              .arg(lAdded.size())
                                              .arg(lAdded.join(QStringLiteral(", ")));
    // The box for all unticks itself beside: said with what did it.
    if (a_bAllPrivateUnticked)
        sAdded += QStringLiteral(". ")
                  + (lAdded.size() == 1 ? tr("« %1 » n'est plus coché : le contact ajouté n'est pas privé.")
                                        : tr("« %1 » n'est plus coché : les contacts ajoutés ne sont pas tous privés."))
                        .arg(widget(PrivateAll)->accessibleName());
    KSAnnouncer::announce(this, sAdded);
}

void VornEnlistment::showLastRow()
{
    auto* pList = widget<QTreeWidget>(ContactList);
    if (QTreeWidgetItem* pTop = pList->topLevelItem(0))
        pList->scrollToItem(pTop->childCount() > 0 ? pTop->child(pTop->childCount() - 1) : pTop);
}

void VornEnlistment::placeRowsInTabChain()
{
    // A row joins the end of the window's Tab chain when it is made, after
    // the rows made before it, which is the tree's order. What stands under
    // the list goes back behind the newest row; a few moves, however many
    // rows the list holds. Widgets made after that row (MANAGE's page of
    // options, its locks) come after it in the chain: the newest row is the
    // last widget of the list there, not the chain's last.
    auto* pList = widget<QTreeWidget>(ContactList);
    QWidget* pLast = window()->previousInFocusChain();
    while (pLast && pLast != window() && pLast != widget(AuthorizeRightsInfo)
           && !pList->viewport()->isAncestorOf(pLast))
        pLast = pLast->previousInFocusChain();
    if (!pLast || !pList->viewport()->isAncestorOf(pLast))
        pLast = widget(AuthorizeRightsInfo);
    KSTabStop::chain(pLast, {widget(NoteInfo), widget(MailNote), widget(ClearMailNote), widget(BackButton),
                             widget(ValidateButton), widget(SendNow)});
}

VornPrinterContactCell* VornEnlistment::addRow(VornEnlistmentContact* a_pContact, bool a_bTopLevel)
{
    auto* pList = widget<QTreeWidget>(ContactList);
    VornPrinterContactCell::Controls oControls;
    oControls.privateBox = m_bFreeAccount ? false : widget(PrivateAll)->isVisibleTo(this) &&
                                                        widget(PrivateTopContainer)->isVisibleTo(this);
    oControls.acknowledgement = !m_bFreeAccount;
    auto* pRow = new VornPrinterContactCell(a_pContact, oControls, pList->viewport());
    connect(pRow, &VornPrinterContactCell::deleteContact, this, &VornEnlistment::deleteContact);
    connect(pRow, &VornPrinterContactCell::toggleRights, this, &VornEnlistment::toggleRights);
    connect(pRow, &VornPrinterContactCell::togglePrivate, this, &VornEnlistment::togglePrivate);
    // The item is in the tree before the row builds the rows of its
    // children, which need their items placed to receive them.
    auto* pItem = new QTreeWidgetItem;
    if (a_bTopLevel) {
        pList->addTopLevelItem(pItem);
    } else {
        pList->topLevelItem(0)->addChild(pItem);
    }
    pList->setItemWidget(pItem, 0, pRow);
    pRow->setWidgetItem(pList, pItem, 1);
    return pRow;
}

void VornEnlistment::addContactsError(const QString& a_rsError, const QString& a_rsContact)
{
    if (m_bReplaced)
        return;
    const int nGroup = m_nPendingGroup;
    KSMessageBoxYN oQuestion(a_rsError, tr("Réessayer"), tr("Annuler"), this);
    if (oQuestion.exec() == QDialog::Accepted) {
        // A group is asked again by its value: its failure carries no text,
        // and an empty look-up must never reach the service.
        if (nGroup >= 0 && a_rsContact.isEmpty())
            lookUpGroup(nGroup);
        else if (!a_rsContact.trimmed().isEmpty())
            addContactOrGroup(a_rsContact);
        else {
            widget<QLineEdit>(ContactEdit)->clear();
            enableComponents(true);
        }
        return;
    }
    m_nPendingGroup = -1;
    // What the user typed stays, selected, for a later try.
    enableComponents(true);
    widget<QLineEdit>(ContactEdit)->selectAll();
}

// --- Removing and the bulk controls -----------------------------------------

void VornEnlistment::deleteContact(VornPrinterContactCell* a_poContactCell)
{
    VornEnlistmentContact* pContact = a_poContactCell->contact();
    if (!pContact->m_lChildren.isEmpty()) {
        KSMessageBoxYN oQuestion(tr("Si vous supprimer ce contact, toutes les personnes ajoutées par lui n'auront plus "
                                    "les droits de lecture."),
                                 tr("Poursuivre"), tr("Annuler"), this);
        oQuestion.setSafeAnswerNo();
        if (oQuestion.exec() != QDialog::Accepted)
            return;
    }
    auto* pList = widget<QTreeWidget>(ContactList);
    QTreeWidgetItem* pItem = a_poContactCell->widgetItem();
    if (pItem) {
        if (QTreeWidgetItem* pParent = pItem->parent())
            pParent->removeChild(pItem);
        else
            pList->takeTopLevelItem(pList->indexOfTopLevelItem(pItem));
    }
    const QString sRemoved = pContact->m_sUserName;
    VornEnlistmentContact::removeContact(pContact, m_lRecipients);
    delete pItem;
    a_poContactCell->deleteLater();
    checkContactList();
    // The row goes with the button that had the focus: a reader is told.
    KSAnnouncer::announce(this, tr("Retiré de vos destinataires : %1").arg(sRemoved));
}

void VornEnlistment::toggleRights(VornPrinterContactCell* a_poContactCell, bool a_bChecked)
{
    auto* pList = widget<QTreeWidget>(ContactList);
    if (a_bChecked) {
        a_poContactCell->setRightsState(pList, true, false);
    } else {
        if (a_poContactCell->contact()->childrenHasRights()) {
            KSMessageBoxYN oQuestion(tr("Si vous désactivez les droits de ce contact, toutes les personnes ajoutées "
                                        "par lui n'auront plus les droits."),
                                     tr("Poursuivre"), tr("Annuler"), this);
            // Yes takes the rights of everyone below: not on a stray Return.
            oQuestion.setSafeAnswerNo();
            if (oQuestion.exec() != QDialog::Accepted) {
                checkContactList();
                return;
            }
        }
        a_poContactCell->setRightsState(pList, false, true);
    }
    checkContactList();
}

void VornEnlistment::togglePrivate()
{
    checkContactList();
}

void VornEnlistment::switchAllRights()
{
    auto* pList = widget<QTreeWidget>(ContactList);
    const bool bWanted = !widget<KSSwitchButton>(RightsAll)->isSwitchOn();
    for (int i = 0; i < pList->topLevelItemCount(); ++i) {
        if (VornPrinterContactCell* pRow = rowOf(pList->topLevelItem(i)))
            pRow->setRightsState(pList, bWanted, true);
    }
    checkContactList();
}

void VornEnlistment::switchAllPrivate()
{
    auto* pList = widget<QTreeWidget>(ContactList);
    const bool bPrivate = widget<QCheckBox>(PrivateAll)->isChecked();
    for (int i = 0; i < pList->topLevelItemCount(); ++i) {
        if (VornPrinterContactCell* pRow = rowOf(pList->topLevelItem(i)))
            pRow->setPrivateState(pList, bPrivate, true);
    }
    checkContactList();
}

bool VornEnlistment::hasRecipients() const
{
    const VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_lRecipients);
    return std::any_of(m_lRecipients.cbegin(), m_lRecipients.cend(), [pOwner](const VornEnlistmentContact* p) {
        return p != pOwner || !p->m_lChildren.isEmpty();
    });
}

void VornEnlistment::checkContactList()
{
    bool bAllRights = true;
    bool bAllPrivate = true;
    for (const VornEnlistmentContact* pTop : qAsConst(m_lRecipients)) {
        bAllRights = bAllRights && pTop->everyoneHasRights();
        bAllPrivate = bAllPrivate && pTop->everyoneIsPrivate();
    }
    // The switch for all speaks for the recipients: with the sender alone it
    // has nobody to apply to, and stays off and unavailable until someone
    // comes, who then finds it as it showed.
    auto* pRightsAll = widget<KSSwitchButton>(RightsAll);
    const bool bRecipients = hasRecipients();
    pRightsAll->setSwitchOn(bRecipients && bAllRights);
    pRightsAll->setEnabled(bRecipients && m_bComponentsOn);
    auto* pPrivateAll = widget<QCheckBox>(PrivateAll);
    const QSignalBlocker oBlock(pPrivateAll);
    pPrivateAll->setChecked(bAllPrivate);
}

void VornEnlistment::acknowledge(int a_nChoice)
{
    if (m_bAskingCompanies)
        return;
    // "All but my company" (my team) leaves alone only the recipients the
    // service said are of it. The service is asked first about those whose
    // company nothing it answered told (an answer without the mark, a
    // profile's recipient).
    if (a_nChoice == 1 || a_nChoice == 2) {
        QStringList lAsk;
        forEachRecipient(m_lRecipients, [&](const VornEnlistmentContact* a_pRecord) {
            if (a_pRecord->company() == VornEnlistmentContact::Belonging::Unknown && unknownFor(a_pRecord, a_nChoice)
                && !lAsk.contains(a_pRecord->m_sUserName, Qt::CaseInsensitive))
                lAsk << a_pRecord->m_sUserName;
        });
        if (!lAsk.isEmpty()) {
            askCompanies(a_nChoice, lAsk);
            return;
        }
    }
    applyAcknowledgement(a_nChoice);
}

void VornEnlistment::forEachRecipient(const VornEnlistmentContactList& a_lRecords,
                                      const std::function<void(VornEnlistmentContact*)>& a_fDo)
{
    for (VornEnlistmentContact* pRecord : a_lRecords) {
        if (!pRecord->m_bOwner)
            a_fDo(pRecord);
        forEachRecipient(pRecord->m_lChildren, a_fDo);
    }
}

bool VornEnlistment::unknownFor(const VornEnlistmentContact* a_pRecord, int a_nChoice)
{
    return (a_nChoice == 1 ? a_pRecord->company() : a_pRecord->team()) == VornEnlistmentContact::Belonging::Unknown;
}

void VornEnlistment::askCompanies(int a_nChoice, const QStringList& a_lNames)
{
    // The screen waits for the answers as for a look-up (its controls and
    // the menu's button off, the focus on the window's holder), and so does
    // a screen that holds it (MANAGE's buttons).
    m_bAskingCompanies = true;
    enableComponents(false);
    emit askingCompanies(true);
    using Answers = QHash<QString, VornEnlistmentContact::Belonging>;
    auto* pWatcher = new QFutureWatcher<Answers>(this);
    connect(pWatcher, &QFutureWatcherBase::finished, this, [this, pWatcher, a_nChoice] {
        pWatcher->deleteLater();
        companiesAnswered(a_nChoice, pWatcher->result());
    });
    // The task touches no record of the screen: it asks by name.
    VornController* pController = &m_oController;
    pWatcher->setFuture(VornTasks::run([pController, a_lNames] {
        Answers mAnswers;
        for (const QString& sName : a_lNames) {
            VornEnlistmentContact oAsked(sName, -1, false);
            mAnswers.insert(sName.toCaseFolded(), VornServices_IsFromSameCompany::companyOf(pController->account(), &oAsked));
        }
        return mAnswers;
    }));
}

void VornEnlistment::companiesAnswered(int a_nChoice, const QHash<QString, VornEnlistmentContact::Belonging>& a_mAnswers)
{
    m_bAskingCompanies = false;
    emit askingCompanies(false);
    // A screen the controller replaced meanwhile: its records may be gone
    // (a sign-out), and nobody waits for the choice.
    if (m_bReplaced) {
        enableComponents(true);
        return;
    }
    forEachRecipient(m_lRecipients, [&](VornEnlistmentContact* a_pRecord) {
        if (a_pRecord->company() == VornEnlistmentContact::Belonging::Unknown)
            a_pRecord->m_eCompany =
                a_mAnswers.value(a_pRecord->m_sUserName.toCaseFolded(), VornEnlistmentContact::Belonging::Unknown);
    });
    // The keyboard goes back to the menu's button, not to the address field
    // as after a look-up, before the choice's result is said.
    widget(AckMenuButton)->setEnabled(true);
    KSBusyFocus::release(this);
    enableComponents(true);
    applyAcknowledgement(a_nChoice);
}

void VornEnlistment::applyAcknowledgement(int a_nChoice)
{
    auto* pList = widget<QTreeWidget>(ContactList);
    for (int i = 0; i < pList->topLevelItemCount(); ++i) {
        if (VornPrinterContactCell* pRow = rowOf(pList->topLevelItem(i)))
            pRow->acknowledge(pList, a_nChoice);
    }
    const QString aDone[] = {tr("Accusé de réception activé pour tous vos destinataires."),
                             tr("Accusé de réception activé pour vos destinataires hors de votre société, les autres inchangés."),
                             tr("Accusé de réception activé pour vos destinataires hors de votre équipe, les autres inchangés."),
                             tr("Accusé de réception désactivé pour tous vos destinataires.")};
    if (a_nChoice < 0 || a_nChoice >= int(std::size(aDone)))
        return;
    // Recipients whose company (team) is still not known got the receipt
    // with those outside it: the user is told who.
    QStringList lUnknown;
    if (a_nChoice == 1 || a_nChoice == 2)
        forEachRecipient(m_lRecipients, [&](const VornEnlistmentContact* a_pRecord) {
            if (unknownFor(a_pRecord, a_nChoice))
                lUnknown << a_pRecord->m_sUserName;
        });
    lUnknown.removeDuplicates();
    if (!lUnknown.isEmpty()) {
        const QString sUnknown =
            a_nChoice == 1 ? tr("La société de ces destinataires n'a pas pu être connue ; leur accusé de réception a "
                                "été activé :\n%1")
                           : tr("L'équipe de ces destinataires n'a pas pu être connue ; leur accusé de réception a "
                                "été activé :\n%1");
        KSMessageBox(aDone[a_nChoice] + QLatin1Char('\n') + sUnknown.arg(KSOutsideText::isolatedList(lUnknown, 10)),
                     this)
            .exec();
        return;
    }
    // The rows' boxes change away from the menu's button: a reader is told
    // what the choice did.
    KSAnnouncer::announce(this, aDone[a_nChoice]);
}

void VornEnlistment::askClearContactList()
{
    // A list with the sender alone has nobody to lose.
    if (hasRecipients()) {
        KSMessageBoxYN oQuestion(tr("Tous les destinataires seront retirés de la liste. Voulez-vous continuer ?"),
                                 tr("Poursuivre"), tr("Annuler"), this);
        oQuestion.setSafeAnswerNo();
        if (oQuestion.exec() != QDialog::Accepted)
            return;
    }
    clearContactList();
}

void VornEnlistment::clearContactList()
{
    VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_lRecipients);
    for (VornEnlistmentContact* pTop : qAsConst(m_lRecipients)) {
        if (pTop != pOwner)
            delete pTop;
    }
    if (pOwner)
        pOwner->removeChildren();
    m_lRecipients.clear();
    widget<QTreeWidget>(ContactList)->clear();
    if (!pOwner)
        pOwner = new VornEnlistmentContact(m_oController.account().sLogin, true);
    addContactMail({pOwner});
    checkContactList();
}

// --- Note, band, navigation --------------------------------------------------

void VornEnlistment::setMailNote(const QString& a_sText)
{
    widget<QPlainTextEdit>(MailNote)->setPlainText(a_sText);
}

void VornEnlistment::clearMailNote()
{
    // Erased as an edit of the field, so that Ctrl+Z there brings the message
    // back (QPlainTextEdit::clear() empties the undo history too). The field
    // takes the keys first: the button goes with the text, and would hand
    // the focus on to the next button on the way.
    auto* pNote = widget<QPlainTextEdit>(MailNote);
    pNote->setFocus(Qt::OtherFocusReason);
    QTextCursor oCursor = pNote->textCursor();
    oCursor.select(QTextCursor::Document);
    oCursor.removeSelectedText();
    // The field is empty where the message was: a reader is told what went
    // and how it comes back.
    KSAnnouncer::announce(this, tr("Message effacé. Ctrl+Z dans le message le rétablit."));
}

void VornEnlistment::mailNoteChanged()
{
    auto* pNote = widget<QPlainTextEdit>(MailNote);
    QString sNote = pNote->toPlainText();
    if (sNote.size() > MAX_NOTE_LENGTH) {
        sNote = sNote.left(MAX_NOTE_LENGTH);
        const QSignalBlocker oBlock(pNote);
        pNote->setPlainText(sNote);
        pNote->moveCursor(QTextCursor::End);
    }
    showNoteLength(sNote.size());
    widget(ClearMailNote)->setVisible(!sNote.isEmpty());
}

void VornEnlistment::showNoteLength(int a_nLength)
{
    const int nLeft = MAX_NOTE_LENGTH - a_nLength;
    auto* pCount = widget<QLabel>(MailNoteLength);
    pCount->setText(QString::number(nLeft));
    // The number alone says not what it counts.
    pCount->setAccessibleName(tr("Caractères restants dans le message : %1").arg(nLeft));
}

void VornEnlistment::updateController()
{
    m_oController.setContacts(m_lRecipients);
}

void VornEnlistment::showBandSuccess(const QString& a_sMsg)
{
    showBand(BAND_SUCCESS, a_sMsg);
}

void VornEnlistment::showBandError(const QString& a_sMsg)
{
    showBand(BAND_ERROR, a_sMsg);
}

void VornEnlistment::backToFileSelection()
{
    if (m_bSubmitted)
        return;
    if (!confirmTypedAddress(tr("Vous avez saisi un contact sans confirmer son ajout à la liste : il ne sera pas "
                                "conservé. Êtes-vous sûr de vouloir revenir à l'étape précédente ?")))
        return;
    if (!takeSubmission())
        return;
    emit backToFileSelection(m_lRecipients, widget<QPlainTextEdit>(MailNote)->toPlainText());
}

bool VornEnlistment::confirmSubmission(const QString& a_sTypedQuestion, const QString& a_sEmptyQuestion)
{
    // Already submitted: nothing more is asked nor sent.
    if (m_bSubmitted)
        return false;
    if (!confirmTypedAddress(a_sTypedQuestion))
        return false;
    if (m_lRecipients.isEmpty() || (m_lRecipients.size() == 1 && m_lRecipients.first()->m_lChildren.isEmpty())) {
        KSMessageBoxYN oQuestion(a_sEmptyQuestion, tr("Confirmer"), tr("Annuler"), this);
        // Yes sends to nobody: a Return pressed to go on must not.
        oQuestion.setSafeAnswerNo();
        // The keyboard goes where the answer sends it, straight.
        KSFocusReturn::returnAfterAnswer(&oQuestion);
        if (oQuestion.exec() != QDialog::Accepted) {
            focusAddressField();
            return false;
        }
    }
    return true;
}

bool VornEnlistment::confirmTypedAddress(const QString& a_sQuestion)
{
    if (widget<QLineEdit>(ContactEdit)->text().trimmed().isEmpty())
        return true;
    KSMessageBoxYN oQuestion(a_sQuestion, tr("Confirmer"), tr("Annuler"), this);
    // Yes goes on without the address the user typed: a Return pressed to
    // add it must not.
    oQuestion.setSafeAnswerNo();
    // The keyboard goes where the answer sends it, straight: back to the
    // address, or on to what yes starts, not to the button first.
    KSFocusReturn::returnAfterAnswer(&oQuestion);
    if (oQuestion.exec() == QDialog::Accepted)
        return true;
    focusAddressField();
    return false;
}

void VornEnlistment::focusAddressField()
{
    // Asked and answered no: the user goes back to adding someone. A screen
    // disabled while it asked does this again once enabled.
    widget(ContactEdit)->setFocus(Qt::OtherFocusReason);
}

void VornEnlistment::takeBackSubmission()
{
    m_bSubmitted = false;
    setEnabled(true);
    // Back to ENVOYER, where the holder kept the focus for it: never on
    // through the screen's first field.
    KSBusyFocus::release(this, widget(ValidateButton));
}

bool VornEnlistment::takeSubmission()
{
    if (m_bSubmitted)
        return false;
    m_bSubmitted = true;
    return true;
}

void VornEnlistment::enableComponents(bool a_bOn)
{
    // While a look-up runs the focus waits on the window's holder, which
    // presses nothing: left to itself it would hop from each disabled field
    // to the next control still enabled (a reader saying each), and the
    // Return that started the look-up would go on to press that one (REMOVE
    // ALL, a row's cross). It comes back to the address field with the
    // answer.
    const Role aRoles[] = {ValidateButton, BackButton,    ContactEdit, AddContactButton, RightsAll,    PrivateAll,
                           SendNow,        MailNote,      ClearMailNote, ContactList,    DirectoryButton, AckMenuButton};
    if (!a_bOn)
        KSBusyFocus::hold({this});
    m_bComponentsOn = a_bOn;
    for (Role nRole : aRoles) {
        if (QWidget* pWidget = widget(nRole))
            pWidget->setEnabled(a_bOn);
    }
    if (a_bOn)
        widget(RightsAll)->setEnabled(hasRecipients());
    if (m_pDirectoryDialog)
        m_pDirectoryDialog->setEnabled(a_bOn);
    if (a_bOn && isVisible() && (KSBusyFocus::holding(this) || window()->focusWidget() == this))
        widget(ContactEdit)->setFocus(Qt::OtherFocusReason);
}

} // namespace kestrane
