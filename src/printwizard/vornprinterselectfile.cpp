#include "vornprinterselectfile.h"
#include "ui_vornprinterselectfile.h"

#include "app/vornprinterwindow.h"
#include "options/vornsaveprofile.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksutilities.h"

#include <QListView>

namespace kestrane {

namespace {

QFont popupFont(int a_nPixels)
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(float(a_nPixels))));
    return oFont;
}

bool isStoredVersion(const QString& a_sVersion)
{
    return !a_sVersion.isEmpty() && a_sVersion != QLatin1String("0.0");
}

} // namespace

VornPrinterSelectFile::VornPrinterSelectFile(VornPrinterController& a_oController, QWidget* a_pParent)
    : VornBaseScreen(a_pParent), m_pUi(new Ui::selectFile), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    m_pUi->documentTitle->setAttribute(Qt::WA_MacShowFocusRect, false);

    connect(&m_oController, SIGNAL(loadProfileError(QString)), this, SLOT(profileLoadError(QString)));
    connect(&m_oController, SIGNAL(profileLoaded()), this, SLOT(profileLoaded()));
    connect(m_pUi->deleteProfile, SIGNAL(clicked(bool)), this, SLOT(deleteProfile()));
    connect(&m_oController, SIGNAL(deleteProfileDone()), this, SLOT(deleteProfileDone()));
    connect(&m_oController, SIGNAL(deleteProfileError(QString)), this, SLOT(deleteProfileError(QString)));
    connect(m_pUi->modifyDocument, SIGNAL(clicked(bool)), this, SLOT(modifyDocument()));
    connect(m_pUi->validate, SIGNAL(clicked()), this, SLOT(validate()));
    connect(m_pUi->documentTitle, SIGNAL(textChanged(QString)), this, SLOT(enableDocumentTitle(QString)));
    connect(m_pUi->infoBtn, SIGNAL(enterSignal()), this, SLOT(showInfo()));
    connect(m_pUi->infoBtn, SIGNAL(leaveSignal()), this, SLOT(hideInfo()));
    connect(m_pUi->cancelModification, SIGNAL(clicked(bool)), this, SLOT(cancelModification()));
    connect(m_pUi->documentTitle, SIGNAL(returnPressed()), this, SLOT(validate()));
    KSKeyboard::install(this, m_pUi->validate)->keepReturn(m_pUi->documentTitle);

    m_pProfileView = new QListView(this);
    m_pProfileView->setStyleSheet(QStringLiteral("background-color: white;"));
    m_pProfileView->setFont(popupFont(11));
    m_pProfileView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pUi->profiles->setView(m_pProfileView);

    m_pUi->deleteProfile->setParent(m_pUi->profiles);
    m_pUi->deleteProfile->move(m_pUi->profiles->minimumWidth() - int(KSUtilities::adjustSizeForCurrentDPI(62)), 0);
    m_pUi->deleteProfile->hide();
    m_pUi->validate->setEnabled(false);

    m_pUi->infoBtn->setParent(m_pUi->modifyDocument);
    m_pUi->infoBtn->move(m_pUi->modifyDocument->minimumWidth() - (3 * m_pUi->infoBtn->minimumWidth()) / 2,
                         (m_pUi->modifyDocument->minimumHeight() - m_pUi->infoBtn->minimumHeight()) / 2);
    m_pUi->infoBtn->show();

    const QMap<QString, QPair<int, QString>>& mProfiles = m_oController.m_oConfiguration.getProfiles();
    if (mProfiles.isEmpty())
        m_pUi->profiles->hide();
    for (auto it = mProfiles.cbegin(); it != mProfiles.cend(); ++it)
        m_pUi->profiles->addItem(QIcon(), it.key(), it.value().first);
    m_pPlaceholder = nullptr;
    connect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
    const int nProfile = m_oController.profileID();
    m_pUi->profiles->setCurrentIndex(m_pUi->profiles->findData(nProfile));
    if (nProfile > 0)
        selectProfile(m_pUi->profiles->findData(nProfile));

    m_nProfileId = nProfile;
    m_sDocumentId = m_oController.m_sContentName;
    m_pUi->lastDocContainer->hide();
    m_pInfo = nullptr;
    changeBandParent(m_pUi->listContainer);
}

VornPrinterSelectFile::~VornPrinterSelectFile() = default;

void VornPrinterSelectFile::setDocumentTitle(const QString& a_rsTitle)
{
    m_pUi->documentTitle->setText(a_rsTitle);
    if (isStoredVersion(m_oController.m_sVersion))
        showExistingDocument();
    else
        m_bNewDocument = true;
}

void VornPrinterSelectFile::showExistingDocument()
{
    m_bNewDocument = false;
    m_pUi->lastDocContainer->show();
    m_pUi->lastDocName->setText(m_oController.m_sExistingDocumentName);
    m_pUi->lastDocVersion->setText(m_oController.m_sVersion);
    m_pUi->lastDocCreation->setText(m_oController.m_sExistingDocumentCreation);
    m_pUi->lastDocModif->setText(m_oController.m_sExistingDocumentModification);
    m_pUi->modifyDocument->setText(tr("Modifier un autre document"));
}

void VornPrinterSelectFile::updateScreen()
{
    const QString& sId = m_oController.m_sContentName;
    if (!sId.isEmpty() && sId != QLatin1String("-1") && isStoredVersion(m_oController.m_sVersion)) {
        showExistingDocument();
    } else {
        m_bNewDocument = true;
        m_pUi->modifyDocument->setText(tr("Modifier un document existant"));
        m_pUi->lastDocContainer->hide();
    }
    // Back from the picker: the button may open it again.
    m_pUi->modifyDocument->setEnabled(!m_bBusy && !m_bSubmitted);
}

void VornPrinterSelectFile::cancelModification()
{
    m_pUi->lastDocContainer->hide();
    m_pUi->modifyDocument->setText(tr("Modifier un document existant"));
    m_oController.m_sContentName.clear();
    m_oController.m_sVersion.clear();
    // What the chosen document's options brought goes with it.
    m_oController.resetToNewDocument();
    m_bNewDocument = true;
}

void VornPrinterSelectFile::modifyDocument()
{
    // One picker at a time: the button waits until the picker gives the screen back.
    m_pUi->modifyDocument->setEnabled(false);
    m_oController.openModifyDocument(m_pUi->documentTitle->text());
}

void VornPrinterSelectFile::enableDocumentTitle(const QString&)
{
    m_pUi->validate->setEnabled(!m_bBusy && !m_bSubmitted && !m_pUi->documentTitle->text().isEmpty());
}

void VornPrinterSelectFile::validate()
{
    if (!m_pUi->validate->isEnabled() || m_bSubmitted)
        return;
    m_bSubmitted = true;
    m_pUi->validate->setEnabled(false);
    m_pUi->documentTitle->setEnabled(false);
    m_pUi->modifyDocument->setEnabled(false);
    m_pUi->cancelModification->setEnabled(false);
    m_pUi->profiles->setEnabled(false);
    const QString sTitle = m_pUi->documentTitle->text();
    if (m_bNewDocument)
        m_oController.validateDocumentFile(QString(), sTitle);
    else
        m_oController.validateDocumentFile(m_sDocumentId, sTitle);
}

void VornPrinterSelectFile::showInfo()
{
    if (m_pInfo)
        return;
    m_pInfo = new QLabel(tr("Vos correspondants sont notifiés par e-mail en cas de mise à jour d'un document et peuvent "
                            "consulter directement la nouvelle version. Vous pouvez également mettre à jour le nom d'un "
                            "document transmis."),
                         this);
    m_pInfo->setAlignment(Qt::AlignLeft);
    m_pInfo->setWordWrap(true);
    m_pInfo->setFont(popupFont(13));
    m_pInfo->setStyleSheet(QStringLiteral("background-color: #29a2e2; color: white; border-radius:2px; padding: %1px;")
                               .arg(int(KSUtilities::adjustSizeForCurrentDPI(13))));
    m_pInfo->setMinimumWidth(int(KSUtilities::adjustSizeForCurrentDPI(355)));
    m_pInfo->adjustSize();
    const QPoint oRight = m_pUi->modifyDocument->mapTo(this, QPoint(m_pUi->modifyDocument->width(), 0));
    const QPoint oBottom = m_pUi->modifyDocument->mapTo(this, QPoint(0, m_pUi->modifyDocument->height()));
    m_pInfo->move(oRight.x() - m_pInfo->width(), oBottom.y() + int(KSUtilities::adjustSizeForCurrentDPI(4)));
    m_pInfo->show();
    m_pInfo->raise();
}

void VornPrinterSelectFile::hideInfo()
{
    if (!m_pInfo)
        return;
    m_pInfo->deleteLater();
    m_pInfo = nullptr;
}

void VornPrinterSelectFile::showEvent(QShowEvent* a_pEvent)
{
    VornBaseScreen::showEvent(a_pEvent);
    if (!m_pUi->profiles->isHidden()) {
        if (!m_pPlaceholder) {
            m_pPlaceholder = new QLabel(tr("Sélectionner un profil"), m_pUi->profiles);
            m_pPlaceholder->setStyleSheet(QStringLiteral("background: transparent; color: gray;"));
            m_pPlaceholder->setFont(popupFont(13));
            m_pPlaceholder->setMinimumSize(m_pUi->profiles->minimumSize());
            m_pPlaceholder->setMaximumSize(m_pUi->profiles->minimumSize());
            m_pPlaceholder->move(int(KSUtilities::adjustSizeForCurrentDPI(8)), 0);
        }
        m_pPlaceholder->setVisible(m_pUi->profiles->currentIndex() < 0);
    }
    m_pUi->documentTitle->setFocus(Qt::OtherFocusReason);
}

template <typename Change>
void VornPrinterSelectFile::withoutProfileSelection(Change a_fChange)
{
    disconnect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
    a_fChange();
    connect(m_pUi->profiles, SIGNAL(currentIndexChanged(int)), this, SLOT(selectProfile(int)));
}

void VornPrinterSelectFile::setBusy(bool a_bBusy)
{
    m_bBusy = a_bBusy;
    m_pUi->profiles->setEnabled(!a_bBusy);
    m_pUi->documentTitle->setEnabled(!a_bBusy);
    m_pUi->modifyDocument->setEnabled(!a_bBusy);
    enableDocumentTitle(QString());
}

void VornPrinterSelectFile::selectProfile(int a_nIndex)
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

    if (a_nIndex != -1 && m_pUi->profiles->currentData().toInt() != -1) {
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
    m_oController.startProfileLoad(nId >= 0 ? sName : QString(), nId >= 0 ? nId : -1);
}

void VornPrinterSelectFile::profileLoaded()
{
    setBusy(false);
}

void VornPrinterSelectFile::profileLoadError(const QString& a_sErrorMsg)
{
    KSMessageBox oMessage(tr("Une erreur est survenue lors du chargement du profil :\n") + a_sErrorMsg, this);
    oMessage.exec();
    m_pUi->profiles->setCurrentIndex(m_pUi->profiles->findData(m_nProfileId));
    setBusy(false);
}

void VornPrinterSelectFile::deleteProfile()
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

void VornPrinterSelectFile::deleteProfileDone()
{
    withoutProfileSelection([this] { m_pUi->profiles->removeItem(m_pUi->profiles->currentIndex()); });
    m_pUi->profiles->setCurrentIndex(-1);
    setBusy(false);
    hideWhiteBackground();
    showBand(0, tr("La suppression du profil a été effectuée"));
}

void VornPrinterSelectFile::deleteProfileError(const QString& a_sErrorMsg)
{
    setBusy(false);
    hideWhiteBackground();
    showBand(2, tr("Une erreur est survenue lors de la suppression du profil :\n") + a_sErrorMsg);
}

} // namespace kestrane
