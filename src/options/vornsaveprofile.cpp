#include "vornsaveprofile.h"

#include "ui_vornsaveprofile.h"

#include "app/vorncontroller.h"
#include "core/vorntasks.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QCompleter>
#include <QStringListModel>
#include <QtConcurrent>

namespace kestrane {

VornSaveProfile::VornSaveProfile(VornController& a_oController, QWidget* a_pParent)
    : QDialog(a_pParent), m_pUi(new Ui::saveprofile), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // A reader hears the page's title or question as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->label);
    // Its top strip lets the window's dark header show through; where nothing
    // blends it, the strip takes the header's colour.
    KSUtilities::setTranslucentGround(this, QColor(0x2e, 0x2e, 0x2e));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // The answers of the save request come from a pool thread.
    connect(&m_oController, &VornController::saveProfileError, this, &VornSaveProfile::showServiceError,
            Qt::QueuedConnection);
    connect(&m_oController, &VornController::saveProfileDone, this, &VornSaveProfile::showProfileDone,
            Qt::QueuedConnection);
    connect(&m_oController, &VornController::saveProfileDouble, this, &VornSaveProfile::overwriteProfileSlot,
            Qt::QueuedConnection);
    connect(m_pUi->profileName, &QLineEdit::returnPressed, this, &VornSaveProfile::validate);
    m_pUi->infoBulle->m_sText =
        tr("Un profil vous permet d'enregistrer une liste de correspondants et des options de document "
           "(téléchargement, impression, filigrane, mentions à l'impression, gêne à la capture). Vous pourrez "
           "ainsi sélectionner le profil lors de vos prochaines impressions ou transferts afin de réutiliser les "
           "paramètres définis.");
    connect(m_pUi->infoBulle, &KSHoverLabel::enterSignal, this, &VornSaveProfile::showInfo);
    connect(m_pUi->infoBulle, &KSHoverLabel::leaveSignal, this, &VornSaveProfile::hideInfo);
    KSTabStop::add(m_pUi->infoBulle);
    connect(m_pUi->noOverwrite, &QAbstractButton::clicked, this, &VornSaveProfile::dontOverwrite);
    connect(m_pUi->yesOverwrite, &QAbstractButton::clicked, this, &VornSaveProfile::overwrite);
    connect(m_pUi->noBtn, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_pUi->yesBtn, &QAbstractButton::clicked, this, &VornSaveProfile::validate);
    connect(m_pUi->noDelete, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_pUi->yesDelete, &QAbstractButton::clicked, this, &QDialog::accept);

    m_pUi->overwriteContainer->hide();
    m_pUi->deleteContainer->hide();
    // What the service said of the last save, under the page: the screens'
    // bands lie under this dialog.
    m_pUi->errorMessage->hide();

    // Return saves on the name page (in the name field too); the questions of
    // replacing and deleting a profile answer no unless yes has the focus.
    // Escape presses the page's ANNULER: on the name page, a name typed is
    // dropped only once the user said so, as in the option editors; from
    // the question of replacing, the name page comes back with the name.
    KSKeyboard* pKeys = KSKeyboard::install(this, m_pUi->yesBtn, m_pUi->noBtn);
    pKeys->addMainButton(m_pUi->noOverwrite);
    pKeys->addMainButton(m_pUi->noDelete);
    pKeys->addCancelButton(m_pUi->noOverwrite);
    pKeys->addCancelButton(m_pUi->noDelete);
    pKeys->keepReturn(m_pUi->profileName);
    pKeys->askBeforeEscape(
        [this] { return m_pUi->nameContainer->isVisible() && !m_pUi->profileName->text().isEmpty(); });

    auto* pModel = new QStringListModel(m_oController.account().oConfiguration.getProfiles().keys(), this);
    auto* pCompleter = new QCompleter(pModel, this);
    pCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    m_pUi->profileName->setCompleter(pCompleter);
}

VornSaveProfile::~VornSaveProfile()
{
    KSHoverLabel::disconnectHotZones(this);
    delete m_pUi;
}

void VornSaveProfile::deleteMode(const QString& a_sName)
{
    // The question names the profile, as typed by whoever saved it.
    m_pUi->label_3->setTextFormat(Qt::PlainText);
    m_pUi->label_3->setText(tr("Êtes-vous certain de vouloir supprimer le profil « %1 » ?").arg(KSOutsideText::isolated(a_sName)));
    hideInfo();
    m_pUi->nameContainer->hide();
    m_pUi->overwriteContainer->hide();
    m_pUi->deleteContainer->show();
    KSUtilities::nameAfterMessage(this, m_pUi->label_3);
}

QString VornSaveProfile::profileName() const
{
    const QString sName = m_pUi->profileName->text();
    return sName.isEmpty() ? tr("(sans titre)") : sName;
}

void VornSaveProfile::setNamePageEnabled(bool a_bEnabled)
{
    // While the save runs the focus waits on the dialog's holder, not handed
    // on to the help mark, the one control left.
    KSBusyFocus::setEnabled({m_pUi->yesBtn, m_pUi->noBtn, m_pUi->profileName}, a_bEnabled);
}

void VornSaveProfile::startSave(bool a_bOverwrite)
{
    m_pUi->errorMessage->hide();
    VornController* pController = &m_oController;
    const QString sName = profileName();
    VornTasks::run([pController, sName, a_bOverwrite] {
        pController->saveProfileAs(sName, a_bOverwrite);
    });
}

void VornSaveProfile::validate()
{
    // One request at a time: Return in a disabled field must not start another.
    if (!m_pUi->yesBtn->isEnabled())
        return;
    setNamePageEnabled(false);
    startSave(false);
}

void VornSaveProfile::overwriteProfileSlot()
{
    // The icon goes with the name page: its bubble would never get the
    // pointer's leaving.
    hideInfo();
    m_pUi->overwriteContainer->show();
    m_pUi->nameContainer->hide();
    KSUtilities::nameAfterMessage(this, m_pUi->label_2);
    // Yes replaces the saved profile: the Return that sent the name must not.
    m_pUi->noOverwrite->setFocus();
}

void VornSaveProfile::overwrite()
{
    KSBusyFocus::setEnabled({m_pUi->yesOverwrite, m_pUi->noOverwrite}, false);
    startSave(true);
}

void VornSaveProfile::dontOverwrite()
{
    m_pUi->overwriteContainer->hide();
    m_pUi->nameContainer->show();
    KSUtilities::nameAfterMessage(this, m_pUi->label);
    setNamePageEnabled(true);
    m_pUi->profileName->setFocus(Qt::OtherFocusReason);
}

void VornSaveProfile::showProfileDone()
{
    emit showBandSuccess(tr("Le profil a été correctement enregistré"));
    accept();
}

void VornSaveProfile::showServiceError(QString a_sMsg)
{
    m_pUi->yesOverwrite->setEnabled(true);
    m_pUi->noOverwrite->setEnabled(true);
    setNamePageEnabled(true);
    m_pUi->errorMessage->setText(a_sMsg);
    m_pUi->errorMessage->show();
    // Back where the save was asked from: Return there tries again, and on
    // the question it does not replace the profile.
    if (m_pUi->overwriteContainer->isVisible())
        m_pUi->noOverwrite->setFocus(Qt::OtherFocusReason);
    else
        m_pUi->profileName->setFocus(Qt::OtherFocusReason);
    emit showBandError(a_sMsg);
}

void VornSaveProfile::showInfo()
{
    if (m_pInfo)
        return;
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(13)));

    m_pInfo = new QLabel(m_pUi->infoBulle->m_sText, this);
    m_pInfo->setObjectName(QStringLiteral("infoBubble"));
    m_pInfo->setAlignment(Qt::AlignLeft);
    m_pInfo->setWordWrap(true);
    m_pInfo->setFont(oFont);
    m_pInfo->setStyleSheet(
        QStringLiteral("background-color: rgb(0, 102, 160); color: white; border-radius:2px; padding: %1px;")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(13))));
    m_pInfo->setMinimumWidth(int(KSUtilities::adjustSizeForCurrentDPI(355)));
    m_pInfo->adjustSize();

    const QRect oIcon(m_pUi->infoBulle->mapTo(this, QPoint(0, 0)), m_pUi->infoBulle->size());
    m_pInfo->move(oIcon.x() + oIcon.width() - m_pInfo->width(),
                  oIcon.y() + oIcon.height() + int(KSUtilities::adjustSizeForCurrentDPI(4)));
    m_pInfo->show();
}

void VornSaveProfile::hideInfo()
{
    if (!m_pInfo)
        return;
    m_pInfo->deleteLater();
    m_pInfo = nullptr;
}

} // namespace kestrane
