#include "vornprofilelist.h"

#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "options/vornsaveprofile.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmenukeys.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/ksutilities.h"
#include "widgets/vornbasescreen.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

namespace kestrane {

VornProfileList::VornProfileList(VornController& a_oController, VornBaseScreen& a_oScreen, QComboBox* a_pProfiles,
                                 QPushButton* a_pDelete, QWidget* a_pFirstField, std::function<void(bool)> a_fSetBusy)
    : QObject(&a_oScreen), m_oController(a_oController), m_oScreen(a_oScreen), m_pProfiles(a_pProfiles),
      m_pDelete(a_pDelete), m_pFirstField(a_pFirstField), m_fSetBusy(std::move(a_fSetBusy))
{
    connect(&m_oController, &VornController::loadProfileError, this, &VornProfileList::profileLoadError);
    connect(&m_oController, &VornController::profileLoaded, this, &VornProfileList::profileLoaded);
    // Its question waits for the interface thread's own turn, never inside
    // the task that fetched the profile (a wait for the tasks may run it).
    connect(&m_oController, &VornController::profileFetched, this, &VornProfileList::profileFetched,
            Qt::QueuedConnection);
    connect(&m_oController, &VornController::deleteProfileDone, this, &VornProfileList::deleteProfileDone);
    connect(&m_oController, &VornController::deleteProfileError, this, &VornProfileList::deleteProfileError);
    connect(m_pDelete, &QPushButton::clicked, this, &VornProfileList::deleteProfile);

    auto* pView = new QListView(m_pProfiles);
    // The entry that Return would pick (the list's current one, which the
    // arrows and the pointer move) is marked as the focus is elsewhere:
    // white on the focus blue, not a shade barely darker than the list.
    pView->setStyleSheet(QStringLiteral("QListView { background-color: white; } QListView::item:hover { background: "
                                        "white; } QListView::item:selected { background: rgb(0, 102, 160); color: "
                                        "white; }"));
    pView->setFont(KSUtilities::popupFont(11));
    pView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pProfiles->setView(pView);
    connect(pView->selectionModel(), &QItemSelectionModel::currentChanged, pView, [pView](const QModelIndex& a_oCurrent) {
        if (a_oCurrent.isValid())
            pView->selectionModel()->select(a_oCurrent, QItemSelectionModel::ClearAndSelect);
    });

    // The delete button shows inside the box, left of its arrow, but is the
    // box's neighbour: a screen reader finds no control within a combo box.
    // It follows the box where the layout moves it, after it for Tab.
    m_pProfiles->setAccessibleName(tr("Profil d'envoi"));
    // Out of the form's layout first (the layout lets go of a child that
    // leaves), then back beside the box.
    m_pDelete->setParent(nullptr);
    m_pDelete->setParent(m_pProfiles->parentWidget());
    m_pDelete->hide();
    placeDelete();
    QWidget::setTabOrder(m_pProfiles, m_pDelete);

    const QMap<QString, QPair<int, QString>>& mProfiles = m_oController.account().oConfiguration.getProfiles();
    if (mProfiles.isEmpty())
        m_pProfiles->hide();
    for (auto it = mProfiles.cbegin(); it != mProfiles.cend(); ++it)
        m_pProfiles->addItem(it.key(), it.value().first);
    m_nAppliedId = m_oController.profileID();
    // A profile no longer listed is gone from the service: the sending goes
    // on without it, as it is.
    if (m_nAppliedId >= 0 && m_pProfiles->findData(m_nAppliedId) < 0) {
        m_oController.forgetProfile();
        m_nAppliedId = -1;
    }
    m_nPreviousId = m_nAppliedId;
    showApplied();
    connect(m_pProfiles, qOverload<int>(&QComboBox::activated), this, &VornProfileList::activated);
    connect(m_pProfiles, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int a_nIndex) {
        if (m_pPlaceholder)
            m_pPlaceholder->setVisible(a_nIndex < 0);
    });
    m_pProfiles->installEventFilter(this);
}

void VornProfileList::screenShown()
{
    if (m_pProfiles->isHidden())
        return;
    if (!m_pPlaceholder) {
        m_pPlaceholder = new QLabel(tr("Sélectionner un profil"), m_pProfiles);
        m_pPlaceholder->setStyleSheet(QStringLiteral("background: transparent; color: rgb(108, 108, 108);"));
        m_pPlaceholder->setFont(KSUtilities::popupFont(13));
        m_pPlaceholder->setMinimumSize(m_pProfiles->minimumSize());
        m_pPlaceholder->setMaximumSize(m_pProfiles->minimumSize());
        m_pPlaceholder->move(int(KSUtilities::adjustSizeForCurrentDPI(8)), 0);
    }
    m_pPlaceholder->setVisible(m_pProfiles->currentIndex() < 0);
}

void VornProfileList::placeDelete()
{
    m_pDelete->move(m_pProfiles->pos()
                    + QPoint(m_pProfiles->minimumWidth() - int(KSUtilities::adjustSizeForCurrentDPI(62)), 0));
    m_pDelete->raise();
}

bool VornProfileList::eventFilter(QObject* a_pWatched, QEvent* a_pEvent)
{
    // A box being destroyed is a box no longer: its last focus change ends here.
    if (a_pWatched != m_pProfiles || !qobject_cast<QComboBox*>(a_pWatched))
        return false;
    const bool bListOpen = m_pProfiles->view()->isVisible();
    switch (a_pEvent->type()) {
    case QEvent::KeyPress: {
        if (bListOpen)
            return false;
        auto* pKey = static_cast<QKeyEvent*>(a_pEvent);
        const Qt::KeyboardModifiers eModifiers = pKey->modifiers() & ~Qt::KeypadModifier;
        const int nKey = pKey->key();
        if (KSMenuKeys::chooses(pKey)) {
            const int nShown = m_pProfiles->currentIndex();
            if ((nShown >= 0 ? m_pProfiles->itemData(nShown).toInt() : -1) == m_nAppliedId)
                return false; // Return goes on to the screen's button, Space opens the list.
            pick(nShown);
            return true;
        }
        const bool bMove = (nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_Left
                            || nKey == Qt::Key_Right || nKey == Qt::Key_PageUp || nKey == Qt::Key_PageDown
                            || nKey == Qt::Key_Home || nKey == Qt::Key_End)
                           && !(eModifiers & Qt::AltModifier);
        const bool bLetter = !pKey->text().isEmpty() && pKey->text().at(0).isPrint()
                             && !(eModifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!bMove && !bLetter)
            return false;
        // The box moves its entry as it always does; what it reports as
        // activated is no pick.
        m_bBrowsing = true;
        static_cast<QObject*>(m_pProfiles)->event(a_pEvent);
        m_bBrowsing = false;
        return true;
    }
    case QEvent::Move:
    case QEvent::Resize:
        placeDelete();
        return false;
    case QEvent::Wheel:
        // The pointer passing over the closed box with the wheel turning
        // changes nothing.
        return !bListOpen;
    case QEvent::FocusOut: {
        const Qt::FocusReason eReason = static_cast<QFocusEvent*>(a_pEvent)->reason();
        if (eReason != Qt::PopupFocusReason && eReason != Qt::ActiveWindowFocusReason && !m_bAsking && !m_bBusy)
            leaveBrowsed();
        return false;
    }
    default:
        return false;
    }
}

void VornProfileList::leaveBrowsed()
{
    const int nShown = m_pProfiles->currentIndex();
    const bool bBrowsed = nShown >= 0 && m_pProfiles->itemData(nShown).toInt() != m_nAppliedId;
    const QString sShown = m_pProfiles->itemText(nShown);
    showApplied();
    if (!bBrowsed)
        return;
    // The box shows the applied one again: the entry the keys left in it was
    // only looked at, which a reader is told once the focus has landed
    // where it goes.
    QTimer::singleShot(0, this, [this, sShown] {
        KSAnnouncer::announce(&m_oScreen, tr("« %1 » n'a pas été appliqué : Entrée sur la liste applique le choix "
                                             "affiché.")
                                              .arg(KSOutsideText::isolated(sShown)));
    });
}

void VornProfileList::activated(int a_nIndex)
{
    if (m_bBrowsing)
        return;
    // A pick in the open list: once the list has closed and given the
    // keyboard back to the box, so that a question has a window to return to.
    QTimer::singleShot(0, this, [this, a_nIndex] { pick(a_nIndex); });
}

void VornProfileList::pick(int a_nIndex)
{
    const int nId = a_nIndex >= 0 ? m_pProfiles->itemData(a_nIndex).toInt() : -1;
    const QString sName = nId >= 0 ? m_pProfiles->itemText(a_nIndex) : QString();
    if (nId == m_nAppliedId || m_bBusy) {
        showApplied();
        return;
    }
    // What a profile's recipients would replace of a stored document being
    // updated is known once the profile is: fetched first, asked then.
    const bool bFetchFirst = nId >= 0 && m_oController.storedRecipientsAtStake();
    if (!bFetchFirst) {
        QPointer<VornProfileList> pAlive(this);
        const bool bReplace = confirmPick(nId, sName, {});
        if (!pAlive)
            return;
        if (!bReplace) {
            showApplied();
            return;
        }
    }
    m_nPreviousId = m_nAppliedId;
    m_nAppliedId = nId;
    setBusy(true);
    showApplied();
    if (!bFetchFirst) {
        m_oController.startProfileLoad(sName, nId);
        return;
    }
    m_nFetchingId = nId;
    m_sFetchingName = sName;
    m_oController.startProfileFetch(sName, nId);
}

bool VornProfileList::confirmPick(int a_nId, const QString& a_sName, const QStringList& a_lAlso)
{
    const auto fQuestion = [a_nId, a_sName](const QString& a_sChoices) {
        return a_nId >= 0 ? tr("Appliquer le profil « %1 » remplace ce que vous avez choisi vous-même pour cet envoi : "
                               "%2. Voulez-vous appliquer ce profil ?")
                                .arg(KSOutsideText::isolated(a_sName), a_sChoices)
                          : tr("Ne plus appliquer de profil remet cet envoi à son état de départ et remplace ce que "
                               "vous avez choisi vous-même : %1. Voulez-vous continuer ?")
                                .arg(a_sChoices);
    };
    QPointer<VornProfileList> pAlive(this);
    m_bAsking = true;
    const bool bReplace = m_oController.confirmReplacingChoices(
        fQuestion, a_nId >= 0 ? tr("Appliquer") : tr("Confirmer"), &m_oScreen, VornController::Replacing::Profile,
        a_lAlso);
    if (pAlive)
        m_bAsking = false;
    return bReplace;
}

void VornProfileList::profileFetched(int a_nId)
{
    // A fetch this list asked for (another screen's list hears it too).
    if (a_nId < 0 || a_nId != m_nFetchingId)
        return;
    m_nFetchingId = -1;
    QPointer<VornProfileList> pAlive(this);
    const bool bReplace = confirmPick(a_nId, m_sFetchingName, m_oController.storedChoicesReplacedByFetched());
    if (!pAlive)
        return;
    if (!bReplace) {
        // Nothing changed: the profile applied before is still the one.
        m_oController.dropFetchedProfile();
        m_nAppliedId = m_nPreviousId;
        showApplied();
        setBusy(false);
        return;
    }
    m_oController.startProfileLoad(m_sFetchingName, a_nId, true);
}

void VornProfileList::showApplied()
{
    const int nNone = m_pProfiles->findData(-1);
    const bool bApplied = m_nAppliedId >= 0 && m_pProfiles->findData(m_nAppliedId) >= 0;
    if (bApplied && nNone < 0)
        m_pProfiles->insertItem(0, tr("Aucun profil"), -1);
    else if (!bApplied && nNone >= 0)
        m_pProfiles->removeItem(nNone);
    m_pProfiles->setCurrentIndex(bApplied ? m_pProfiles->findData(m_nAppliedId) : -1);
    m_pDelete->setVisible(bApplied);
    if (bApplied)
        m_pDelete->setAccessibleName(tr("Supprimer le profil « %1 »").arg(m_pProfiles->currentText()));
    if (m_pPlaceholder)
        m_pPlaceholder->setVisible(!bApplied);
}

void VornProfileList::setBusy(bool a_bBusy)
{
    if (a_bBusy) {
        // The focus waits on the window's holder, not passed on through the
        // fields as each is disabled.
        if (!m_bBusy)
            KSBusyFocus::hold({&m_oScreen});
        m_bBusy = true;
        m_fSetBusy(true);
        return;
    }
    m_fSetBusy(false);
    if (!m_bBusy)
        return;
    m_bBusy = false;
    // The focus comes back where the wait took it from; a screen that showed
    // while its fields were waiting gets it on its first field.
    if (!m_oScreen.isVisible())
        return;
    KSBusyFocus::release(&m_oScreen, m_pFirstField);
    QWidget* pFocus = m_oScreen.window()->focusWidget();
    if ((!pFocus || !pFocus->isEnabled() || !pFocus->isVisible()) && m_pFirstField && m_pFirstField->isEnabled()
        && m_pFirstField->isVisible())
        m_pFirstField->setFocus(Qt::OtherFocusReason);
}

void VornProfileList::profileLoaded()
{
    m_nPreviousId = m_nAppliedId;
    // A load this list asked for (another screen's list hears it too).
    const bool bPicked = m_bBusy;
    setBusy(false);
    if (!bPicked || !m_oScreen.isVisible())
        return;
    // The box back under the focus shows only the name: what that did to
    // the sending is said.
    const int nIndex = m_nAppliedId >= 0 ? m_pProfiles->findData(m_nAppliedId) : -1;
    KSAnnouncer::announce(&m_oScreen, nIndex >= 0 ? tr("Profil « %1 » appliqué à cet envoi.")
                                                        .arg(KSOutsideText::isolated(m_pProfiles->itemText(nIndex)))
                                                  : tr("Plus aucun profil n'est appliqué à cet envoi."));
}

void VornProfileList::profileLoadError(const QString& a_sErrorMsg)
{
    m_nFetchingId = -1;
    KSMessageBox oMessage(tr("Une erreur est survenue lors du chargement du profil :\n") + KSOutsideText::isolatedLines(a_sErrorMsg), &m_oScreen);
    oMessage.exec();
    // Nothing changed: the profile applied before is still the one.
    m_nAppliedId = m_nPreviousId;
    showApplied();
    setBusy(false);
}

void VornProfileList::deleteProfile()
{
    const int nIndex = m_nAppliedId >= 0 ? m_pProfiles->findData(m_nAppliedId) : -1;
    if (nIndex < 0 || m_bBusy)
        return;
    const QString sName = m_pProfiles->itemText(nIndex);
    const int nId = m_nAppliedId;
    m_oScreen.showWhiteBackground();
    VornSaveProfile oDialog(m_oController, m_oController.window());
    oDialog.deleteMode(sName);
    if (m_oController.window() && m_oController.window()->currentScreen)
        oDialog.move(m_oController.window()->currentScreen->mapToGlobal(QPoint(0, 0)));
    if (oDialog.exec() == QDialog::Accepted) {
        m_nDeletingId = nId;
        setBusy(true);
        m_oController.startProfileDelete(sName, nId);
    } else {
        m_oScreen.hideWhiteBackground();
    }
}

void VornProfileList::deleteProfileDone()
{
    // Only the saved profile goes: the sending keeps the recipients and the
    // options it has, now without a profile.
    const int nId = m_nDeletingId >= 0 ? m_nDeletingId : m_nAppliedId;
    m_nDeletingId = -1;
    const int nIndex = nId >= 0 ? m_pProfiles->findData(nId) : -1;
    if (nIndex >= 0)
        m_pProfiles->removeItem(nIndex);
    if (nId == m_nAppliedId) {
        m_nAppliedId = -1;
        m_nPreviousId = -1;
    }
    if (nId >= 0 && m_oController.profileID() == nId)
        m_oController.forgetProfile();
    showApplied();
    setBusy(false);
    m_oScreen.hideWhiteBackground();
    m_oScreen.showBand(VornBaseScreen::BAND_SUCCESS, tr("La suppression du profil a été effectuée"));
}

void VornProfileList::deleteProfileError(const QString& a_sErrorMsg)
{
    m_nDeletingId = -1;
    setBusy(false);
    m_oScreen.hideWhiteBackground();
    m_oScreen.showBand(VornBaseScreen::BAND_ERROR, tr("Une erreur est survenue lors de la suppression du profil :\n") + a_sErrorMsg);
}

} // namespace kestrane
