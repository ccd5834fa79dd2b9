#include "vornprofilelist.h"

#include "app/vorncontroller.h"
#include "app/vornprinterwindow.h"
#include "options/vornsaveprofile.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksutilities.h"
#include "widgets/vornbasescreen.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>

namespace kestrane {

VornProfileList::VornProfileList(VornController& a_oController, VornBaseScreen& a_oScreen, QComboBox* a_pProfiles,
                                 QPushButton* a_pDelete, QWidget* a_pFirstField, std::function<void(bool)> a_fSetBusy)
    : QObject(&a_oScreen), m_oController(a_oController), m_oScreen(a_oScreen), m_pProfiles(a_pProfiles),
      m_pDelete(a_pDelete), m_pFirstField(a_pFirstField), m_fSetBusy(std::move(a_fSetBusy))
{
    connect(&m_oController, &VornController::loadProfileError, this, &VornProfileList::profileLoadError);
    connect(&m_oController, &VornController::profileLoaded, this, &VornProfileList::profileLoaded);
    connect(&m_oController, &VornController::deleteProfileDone, this, &VornProfileList::deleteProfileDone);
    connect(&m_oController, &VornController::deleteProfileError, this, &VornProfileList::deleteProfileError);
    connect(m_pDelete, &QPushButton::clicked, this, &VornProfileList::deleteProfile);

    auto* pView = new QListView(m_pProfiles);
    pView->setStyleSheet(QStringLiteral("background-color: white;"));
    pView->setFont(KSUtilities::popupFont(11));
    pView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pProfiles->setView(pView);

    // The delete button sits inside the box, left of its arrow.
    m_pDelete->setParent(m_pProfiles);
    m_pDelete->move(m_pProfiles->minimumWidth() - int(KSUtilities::adjustSizeForCurrentDPI(62)), 0);
    m_pDelete->hide();

    const QMap<QString, QPair<int, QString>>& mProfiles = m_oController.m_oConfiguration.getProfiles();
    if (mProfiles.isEmpty())
        m_pProfiles->hide();
    for (auto it = mProfiles.cbegin(); it != mProfiles.cend(); ++it)
        m_pProfiles->addItem(it.key(), it.value().first);
    connect(m_pProfiles, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornProfileList::selectProfile);
    m_nProfileId = m_oController.profileID();
    m_pProfiles->setCurrentIndex(m_pProfiles->findData(m_nProfileId));
    if (m_nProfileId > 0)
        selectProfile(m_pProfiles->findData(m_nProfileId));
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

void VornProfileList::withoutSelection(const std::function<void()>& a_fChange)
{
    disconnect(m_pProfiles, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornProfileList::selectProfile);
    a_fChange();
    connect(m_pProfiles, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornProfileList::selectProfile);
}

void VornProfileList::selectProfile(int a_nIndex)
{
    QString sName;
    int nId = -1;
    if (a_nIndex >= 0) {
        sName = m_pProfiles->itemText(a_nIndex);
        nId = m_pProfiles->itemData(a_nIndex).toInt();
    }
    setBusy(true);
    if (m_pPlaceholder)
        m_pPlaceholder->setVisible(a_nIndex == -1 || nId == -1);

    if (a_nIndex != -1 && m_pProfiles->currentData().toInt() != -1) {
        m_pDelete->show();
        if (m_pProfiles->findData(-1) < 0)
            withoutSelection([this] { m_pProfiles->insertItem(0, tr("Aucun profil"), -1); });
    } else {
        m_pDelete->hide();
        const int nNone = m_pProfiles->findData(-1);
        if (nNone >= 0)
            withoutSelection([this, nNone] {
                m_pProfiles->removeItem(nNone);
                m_pProfiles->setCurrentIndex(-1);
            });
    }
    m_oController.startProfileLoad(nId >= 0 ? sName : QString(), nId >= 0 ? nId : -1);
}

void VornProfileList::setBusy(bool a_bBusy)
{
    if (a_bBusy) {
        // The control that had the focus before the wait, as the user left
        // it: disabling the fields sends the focus elsewhere meanwhile.
        QWidget* pFocus = m_oScreen.window()->focusWidget();
        if (!m_bBusy)
            m_pFocusBeforeBusy = pFocus && m_oScreen.isAncestorOf(pFocus) ? pFocus : nullptr;
        m_bBusy = true;
        m_fSetBusy(true);
        return;
    }
    m_fSetBusy(false);
    if (!m_bBusy)
        return;
    m_bBusy = false;
    QWidget* pBack = m_pFocusBeforeBusy;
    m_pFocusBeforeBusy = nullptr;
    // The focus comes back where the wait took it from; a screen that showed
    // while its fields were waiting gets it on its first field.
    if (!m_oScreen.isVisible())
        return;
    if (!pBack || !pBack->isEnabled() || !pBack->isVisible())
        pBack = m_pFirstField;
    if (pBack && pBack->isEnabled() && pBack->isVisible())
        pBack->setFocus(Qt::OtherFocusReason);
}

void VornProfileList::profileLoaded()
{
    setBusy(false);
}

void VornProfileList::profileLoadError(const QString& a_sErrorMsg)
{
    KSMessageBox oMessage(tr("Une erreur est survenue lors du chargement du profil :\n") + a_sErrorMsg, &m_oScreen);
    oMessage.exec();
    m_pProfiles->setCurrentIndex(m_pProfiles->findData(m_nProfileId));
    setBusy(false);
}

void VornProfileList::deleteProfile()
{
    m_oScreen.showWhiteBackground();
    VornSaveProfile oDialog(m_oController, m_oController.m_pWindow);
    oDialog.deleteMode();
    if (m_oController.m_pWindow && m_oController.m_pWindow->currentScreen)
        oDialog.move(m_oController.m_pWindow->currentScreen->mapToGlobal(QPoint(0, 0)));
    if (oDialog.exec() == QDialog::Accepted) {
        setBusy(true);
        m_oController.startProfileDelete(m_pProfiles->currentText(), m_pProfiles->currentData().toInt());
    } else {
        m_oScreen.hideWhiteBackground();
    }
}

void VornProfileList::deleteProfileDone()
{
    withoutSelection([this] { m_pProfiles->removeItem(m_pProfiles->currentIndex()); });
    m_pProfiles->setCurrentIndex(-1);
    setBusy(false);
    m_oScreen.hideWhiteBackground();
    m_oScreen.showBand(VornBaseScreen::BAND_SUCCESS, tr("La suppression du profil a été effectuée"));
}

void VornProfileList::deleteProfileError(const QString& a_sErrorMsg)
{
    setBusy(false);
    m_oScreen.hideWhiteBackground();
    m_oScreen.showBand(VornBaseScreen::BAND_ERROR, tr("Une erreur est survenue lors de la suppression du profil :\n") + a_sErrorMsg);
}

} // namespace kestrane
