#include "vorntransferselectfile.h"
#include "ui_vorntransferselectfile.h"

#include "app/vornprinterwindow.h"
#include "options/vornsaveprofile.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferentry.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksutilities.h"

#include <QListView>
#include <QSettings>

namespace kestrane {

namespace {
const QString kCompressTransfer = QStringLiteral("CompressTransfer");

QFont popupFont(int a_nPixels)
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(float(a_nPixels))));
    return oFont;
}
} // namespace

VornTransferSelectFile::VornTransferSelectFile(VornTransferController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::transferFile), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);

    connect(&m_oController, SIGNAL(loadProfileError(QString)), this, SLOT(profileLoadError(QString)));
    connect(&m_oController, SIGNAL(profileLoaded()), this, SLOT(profileLoaded()));
    connect(m_pUi->deleteProfile, SIGNAL(clicked(bool)), this, SLOT(deleteProfile()));
    connect(&m_oController, SIGNAL(deleteProfileDone()), this, SLOT(deleteProfileDone()));
    connect(&m_oController, SIGNAL(deleteProfileError(QString)), this, SLOT(deleteProfileError(QString)));
    connect(m_pUi->transfertDetail, &QPushButton::clicked, this, &VornTransferSelectFile::showDetails);
    connect(this, SIGNAL(details()), &m_oController, SLOT(showTransferDetails()));
    connect(m_pUi->contentName, SIGNAL(textChanged(QString)), this, SLOT(enableButton(QString)));
    connect(this, SIGNAL(validate(QString)), &m_oController, SLOT(setFilename(QString)));
    connect(m_pUi->contentName, SIGNAL(returnPressed()), this, SLOT(validate()));
    KSKeyboard::install(this, m_pUi->validate)->keepReturn(m_pUi->contentName);

    m_pUi->contentName->setText(m_oController.m_sTitle);
    m_pUi->contentName->setFocus();
    enableButton(QString());
    m_pUi->compressFiles->setChecked(m_oController.m_bCompress);

    m_pProfileView = new QListView(this);
    m_pProfileView->setStyleSheet(QStringLiteral("background-color: white;"));
    m_pProfileView->setFont(popupFont(11));
    m_pProfileView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pUi->profiles->setView(m_pProfileView);
    m_pUi->deleteProfile->setParent(m_pUi->profiles);
    m_pUi->deleteProfile->move(m_pUi->profiles->minimumWidth() - int(KSUtilities::adjustSizeForCurrentDPI(62)), 0);
    m_pUi->deleteProfile->hide();

    const QMap<QString, QPair<int, QString>>& mProfiles = m_oController.m_oConfiguration.getProfiles();
    if (mProfiles.isEmpty())
        m_pUi->profiles->hide();
    for (auto it = mProfiles.cbegin(); it != mProfiles.cend(); ++it)
        m_pUi->profiles->addItem(it.key(), it.value().first);
    connect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
    const int nProfile = m_oController.profileID();
    m_pUi->profiles->setCurrentIndex(m_pUi->profiles->findData(nProfile));
    if (nProfile > 0)
        selectProfile(m_pUi->profiles->findData(nProfile));
    m_nProfileId = nProfile;

    qint64 nTotal = 0;
    for (const VornTransferEntry* pEntry : qAsConst(m_oController.m_lEntries))
        nTotal += pEntry->m_nSize;
    const QString sTotal = KSUtilities::formatMemorySize(quint64(qMax<qint64>(nTotal, 0)));
    if (m_oController.m_nFileCount == 1)
        m_pUi->transfertDetailText->setText(tr("Votre transfert inclut 1 fichier (%1).").arg(sTotal));
    else if (m_oController.m_bHasFolder)
        m_pUi->transfertDetailText->setText(
            tr("Votre transfert inclut %1 fichiers répartis dans un ou plusieurs répertoires (%2).")
                .arg(m_oController.m_nFileCount)
                .arg(sTotal));
    else
        m_pUi->transfertDetailText->setText(
            tr("Votre transfert inclut %1 fichiers (%2).").arg(m_oController.m_nFileCount).arg(sTotal));

    m_pUi->infoCompress->m_sText =
        tr("Cette option vous permet de compresser les fichiers de votre transfert au sein d'une archive ZIP. Vos "
           "destinataires n'auront alors que ce fichier ZIP à télécharger. Le nom du fichier ZIP se base sur le nom du "
           "transfert, hors caractères non autorisés pour les noms de fichier.");
    m_pUi->saveLocalInfo->m_sText =
        tr("En cochant cette option, vous empêcherez le contenu d'être envoyé sur le serveur. Vous devrez alors le "
           "fournir à vos destinataires par vos propres moyens.");
    for (KSHoverLabel* pInfo : {m_pUi->infoCompress, m_pUi->saveLocalInfo}) {
        pInfo->m_poPopupParent = m_pUi->listContainer;
        pInfo->m_nHorizontal = 1;
        pInfo->m_nVertical = 0;
        pInfo->m_nOffsetX = 0;
        pInfo->m_nOffsetY = int(KSUtilities::adjustSizeForCurrentDPI(4));
        pInfo->m_nPopupWidth = int(KSUtilities::adjustSizeForCurrentDPI(320));
    }

    m_pUi->saveLocal->setChecked(m_oController.m_bSaveLocal);
    m_pUi->sendMailIfLocal->setVisible(m_oController.m_bSaveLocal);
    m_pUi->sendMailIfLocalInfo->setVisible(m_oController.m_bSaveLocal);
    m_pUi->sendMailIfLocal->setChecked(m_oController.m_bSendMail);
    connect(m_pUi->saveLocal, &QCheckBox::stateChanged, this, &VornTransferSelectFile::localOptionChanged);

    changeBandParent(m_pUi->screenContainer);
    m_pUi->contentName->setFocus();
}

VornTransferSelectFile::~VornTransferSelectFile() = default;

void VornTransferSelectFile::setDocumentTitle(const QString& a_sTitle)
{
    m_pUi->contentName->setText(a_sTitle);
}

void VornTransferSelectFile::localOptionChanged(int a_nState)
{
    const bool bLocal = a_nState == Qt::Checked;
    m_pUi->sendMailIfLocal->setVisible(bLocal);
    m_pUi->sendMailIfLocalInfo->setVisible(bLocal);
}

void VornTransferSelectFile::showDetails()
{
    m_oController.m_sTitle = m_pUi->contentName->text();
    emit details();
}

void VornTransferSelectFile::enableButton(const QString&)
{
    m_pUi->validate->setEnabled(!m_pUi->contentName->text().isEmpty());
}

void VornTransferSelectFile::validate()
{
    if (!m_pUi->validate->isEnabled())
        return;
    QSettings oPlain;
    oPlain.setValue(kCompressTransfer, m_pUi->compressFiles->isChecked());
    oPlain.sync();
    m_pUi->validate->setEnabled(false);
    m_pUi->contentName->setEnabled(false);
    m_oController.m_bCompress = m_pUi->compressFiles->isChecked();
    m_oController.m_bSaveLocal = m_pUi->saveLocal->isChecked();
    m_oController.m_bSendMail = m_pUi->sendMailIfLocal->isChecked();
    emit validate(m_pUi->contentName->text());
}

void VornTransferSelectFile::showEvent(QShowEvent* a_pEvent)
{
    VornBaseScreen::showEvent(a_pEvent);
    if (m_pUi->profiles->isVisible() && !m_pPlaceholder) {
        m_pPlaceholder = new QLabel(tr("Sélectionner un profil"), m_pUi->profiles);
        m_pPlaceholder->setStyleSheet(QStringLiteral("background: transparent; color: gray;"));
        m_pPlaceholder->setFont(popupFont(13));
        m_pPlaceholder->setMinimumSize(m_pUi->profiles->minimumSize());
        m_pPlaceholder->setMaximumSize(m_pUi->profiles->minimumSize());
        m_pPlaceholder->move(int(KSUtilities::adjustSizeForCurrentDPI(8)), 0);
        m_pPlaceholder->show();
        if (m_pUi->profiles->currentIndex() >= 0)
            m_pPlaceholder->hide();
    }
    m_pUi->contentName->setFocus();
}

template <typename Change>
void VornTransferSelectFile::withoutProfileSelection(Change a_fChange)
{
    disconnect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
    a_fChange();
    connect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
}

void VornTransferSelectFile::setBusy(bool a_bBusy)
{
    m_pUi->profiles->setEnabled(!a_bBusy);
    m_pUi->contentName->setEnabled(!a_bBusy);
    m_pUi->validate->setEnabled(!a_bBusy);
}

void VornTransferSelectFile::selectProfile(int a_nIndex)
{
    QString sName;
    int nId = -1;
    if (a_nIndex >= 0) {
        sName = m_pUi->profiles->itemText(a_nIndex);
        nId = m_pUi->profiles->itemData(a_nIndex).toInt();
    }
    setBusy(true);
    if (m_pPlaceholder)
        m_pPlaceholder->setVisible(a_nIndex == -1 || nId == -1);

    const bool bRealProfile = a_nIndex != -1 && m_pUi->profiles->currentData().toInt() != -1;
    if (bRealProfile) {
        m_pUi->deleteProfile->show();
        if (m_pUi->profiles->findData(-1) < 0)
            withoutProfileSelection([this] { m_pUi->profiles->insertItem(0, tr("Aucun profil"), -1); });
    } else {
        m_pUi->deleteProfile->hide();
        const int nNone = m_pUi->profiles->findData(-1);
        if (nNone >= 0)
            withoutProfileSelection([this, nNone] {
                m_pUi->profiles->removeItem(nNone);
                m_pUi->profiles->setCurrentIndex(-1);
            });
    }
    m_oController.startProfileLoad(nId < 0 ? QString() : sName, nId);
}

void VornTransferSelectFile::profileLoaded()
{
    setBusy(false);
}

void VornTransferSelectFile::profileLoadError(const QString& a_sErrorMsg)
{
    KSMessageBox oMessage(tr("Une erreur est survenue lors du chargement du profil :\n") + a_sErrorMsg, this);
    oMessage.exec();
    m_pUi->profiles->setCurrentIndex(m_pUi->profiles->findData(m_nProfileId));
    setBusy(false);
}

void VornTransferSelectFile::deleteProfile()
{
    showWhiteBackground();
    VornSaveProfile oDialog(m_oController, m_oController.m_pWindow);
    oDialog.deleteMode();
    if (m_oController.m_pWindow && m_oController.m_pWindow->currentScreen)
        oDialog.move(m_oController.m_pWindow->currentScreen->mapToGlobal(QPoint(0, 0)));
    if (oDialog.exec() == QDialog::Accepted) {
        setBusy(true);
        m_oController.startProfileDelete(m_pUi->profiles->currentText(), m_pUi->profiles->currentData().toInt());
    } else {
        hideWhiteBackground();
    }
}

void VornTransferSelectFile::deleteProfileDone()
{
    withoutProfileSelection([this] { m_pUi->profiles->removeItem(m_pUi->profiles->currentIndex()); });
    m_pUi->profiles->setCurrentIndex(-1);
    setBusy(false);
    hideWhiteBackground();
    showBand(0, tr("La suppression du profil a été effectuée"));
}

void VornTransferSelectFile::deleteProfileError(const QString& a_sErrorMsg)
{
    setBusy(false);
    hideWhiteBackground();
    showBand(0, tr("Une erreur est survenue lors de la suppression du profil :\n") + a_sErrorMsg);
}

} // namespace kestrane
