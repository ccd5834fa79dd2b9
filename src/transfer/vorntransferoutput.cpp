/*
 * Runs the last transfer screen: it shows build and sending progress over a timed slideshow, then
 * a done page or a size-limit panel. The constructor connects the controller's signals to these
 * slots, and the three quit buttons to quit. The first show event may ask for a local save path,
 * then calls startBuild. Every exit the user chooses goes through closeVornPrinter(true). Both
 * final pages stop the slideshow, move focus to their QUITTER button and announce their text.
 */
#include "transfer/vorntransferoutput.h"
#include "ui_vorntransferoutput.h"

#include "core/vornprinterconfiguration.h"
#include "core/vorntranslations.h"
#include "transfer/vorntransfercontroller.h"
#include "transfer/vorntransferexceed.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksstepbar.h"
#include "widgets/ksutilities.h"
#include "widgets/vornsendingprogress.h"

#include <QFileDialog>
#include <QLocale>
#include <QPropertyAnimation>


namespace kestrane {

namespace {
// changeImg advances one picture every 6000 ms; the too-big panel's black background fades from
// alpha 0 to 212 (of 255, about 83%) over 500 ms.
constexpr int kSlideMs = 6000;
constexpr int kFadeMs = 500;
constexpr int kFadeAlpha = 212;
} // namespace

VornTransferOutput::VornTransferOutput(VornTransferController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::outputTransferScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->buyAccountBtn, &QAbstractButton::clicked, this, &VornTransferOutput::offer);
    KSStepBar::mark(m_pUi->widget, 3);
    KSUtilities::adjust(this);
    // The pictures are picked once, from the system locale at construction.
    m_lPictures = picturesFor(QLocale::system().name());

    connect(&m_oController, &VornTransferController::vornTransferDone, this, &VornTransferOutput::transferDone);
    connect(&m_oController, &VornTransferController::transferStep, this, &VornTransferOutput::transferStep);
    connect(&m_oController, &VornTransferController::transferProgress, this, &VornTransferOutput::transferProgress);
    connect(&m_oController, &VornTransferController::generateTransferError, this, &VornTransferOutput::transferError);
    connect(&m_oController, &VornTransferController::vornFileTooBig, this, &VornTransferOutput::vornFileTooBig);
    connect(m_pUi->quitButton, &QPushButton::clicked, this, &VornTransferOutput::quit);
    connect(m_pUi->quitTooBig, &QPushButton::clicked, this, &VornTransferOutput::quit);
    connect(m_pUi->quitFreeBtn, &QPushButton::clicked, this, &VornTransferOutput::quit);
    KSKeyboard* pKeys = KSKeyboard::install(this, m_pUi->quitButton);
    pKeys->addMainButton(m_pUi->quitTooBig);
    pKeys->addMainButton(m_pUi->quitFreeBtn);

    // transferStep and transferProgress only forward to this object, which drives the three
    // widgets it is given.
    m_pProgress =
        std::make_unique<VornSendingProgress>(this, m_pUi->stepMessage, m_pUi->progressBar, m_pUi->stepDetail);
    m_pUi->doneScreen->hide();
    m_pUi->tooBigScreen->hide();
    m_pUi->tooBigScreenFree->hide();

    m_nPicture = 0;
    // Called directly so the first picture shows at once, not after the timer's first 6 s.
    changeImg();
    connect(&m_oTimer, &QTimer::timeout, this, &VornTransferOutput::changeImg);
    m_oTimer.start(kSlideMs);
}

VornTransferOutput::~VornTransferOutput() = default;

QStringList VornTransferOutput::picturesFor(const QString& a_sLocaleName)
{
    return VornTranslations::slideshow(QStringLiteral(":/images/Resources/Envoi_vornfilesTRANFERT"), a_sLocaleName);
}

void VornTransferOutput::changeImg()
{
    // The modulo wraps the ever-growing counter: with 4 pictures, m_nPicture 5 shows index 1.
    m_pUi->imageBack->setImage(m_lPictures.at(m_nPicture % m_lPictures.size()));
    m_pUi->imageBack->repaint();
    ++m_nPicture;
}

bool VornTransferOutput::askLocalPath()
{
    // Each empty answer (a cancelled dialog) leads to a question, and only its quit choice leaves
    // with false. The proposal is folder, '/', generated name and ".vorn", for example "Docs" +
    // "/" + "Report" + ".vorn".
    for (;;) {
        const QString sProposed = m_oController.localCopyFolder() + QLatin1Char('/')
                                  + m_oController.generateOutputFilename() + QStringLiteral(".vorn");
        const QString sPath = QFileDialog::getSaveFileName(this, tr("Sauvegarde d'un fichier VornFiles"), sProposed,
                                                           tr("Fichier VornFiles (*.vorn)"));
        if (!sPath.isEmpty()) {
            m_oController.document().sLocalPath = sPath;
            return true;
        }
        KSMessageBoxYN oQuestion(tr("Vous devez indiquer où enregistrer votre fichier VornFiles pour continuer."),
                                 tr("Indiquer le chemin du fichier"), tr("Quitter l'application"), this);
        // Quitting drops the transfer: only the button does it.
        oQuestion.setAnswerOnlyByButtons();
        // Any answer but 1, the path button, gives up.
        if (oQuestion.exec() != 1)
            return false;
    }
}

void VornTransferOutput::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // m_bStarted is set before any dialog, so another show event, even during the path question,
    // starts nothing.
    if (m_bStarted)
        return;
    m_bStarted = true;
    // The path is asked only for a local copy; a refusal closes without building.
    if (m_oController.document().bSaveLocal && !askLocalPath()) {
        m_oController.closeVornPrinter(true);
        return;
    }
    m_oController.hideVersion();
    m_oController.startBuild();
}

void VornTransferOutput::transferStep(const QString& a_rsStep)
{
    m_pProgress->step(a_rsStep);
}

void VornTransferOutput::transferProgress(float a_fPercent)
{
    m_pProgress->progress(a_fPercent);
}

void VornTransferOutput::transferError(const QString& a_rsError)
{
    // exec runs a nested event loop, so errors signalled while the box is open arrive here and are
    // dropped, not queued.
    if (m_bAsking)
        return;
    m_bAsking = true;
    KSMessageBoxYN oQuestion(a_rsError, tr("Réessayer"), tr("Quitter"), this);
    // Quitting drops the transfer: only the button does it.
    oQuestion.setAnswerOnlyByButtons();
    const int nAnswer = oQuestion.exec();
    m_bAsking = false;
    // Answer 1 retries by calling startBuild again; any other answer closes.
    if (nAnswer == 1)
        m_oController.startBuild();
    else
        m_oController.closeVornPrinter(true);
}

void VornTransferOutput::transferDone()
{
    // Stopped first, so a later timeout cannot put a slide back over the done page.
    m_oTimer.stop();
    // The slide's caption would show through the page's veil, pale on pale.
    m_pUi->imageBack->setImage(QString());
    m_pUi->imageBack->update();
    m_pUi->doneScreen->show();
    m_pUi->uploadScreen->hide();
    // The sending page had no control and the focus waited on the screen or
    // the window's holder, where no ring shows it: it goes to QUITTER, the
    // button Return presses.
    KSBusyFocus::handTo(this, m_pUi->quitButton);
    // A reader hears the outcome the page shows, after the stages.
    KSAnnouncer::announceInTurn(this, m_pUi->doneText->text());
}

void VornTransferOutput::vornFileTooBig(bool a_bBuyAccount, qint64 a_nMaxSize)
{
    // A negative limit is clamped to 0 before the unsigned cast, which would otherwise turn it
    // into a huge size.
    const QString sLimit = KSUtilities::formatDecimalSize(quint64(qMax<qint64>(a_nMaxSize, 0)));
    m_oTimer.stop();
    m_pUi->uploadScreen->hide();
    // Only the animation's values serve: the property is a dynamic one.
    setProperty("opacityScreen", 0);
    // The animation is parented to this widget and deletes itself when stopped. Each value it
    // produces reaches opacityChanged, which restyles whichever panel is visible.
    auto* pFade = new QPropertyAnimation(this, "opacityScreen");
    pFade->setDuration(kFadeMs);
    pFade->setStartValue(0);
    pFade->setEndValue(kFadeAlpha);
    connect(pFade, &QPropertyAnimation::valueChanged, this, &VornTransferOutput::opacityChanged);
    QWidget* pPanel = nullptr;
    if (a_bBuyAccount) {
        m_pUi->freeMaxSize->setText(tr("Vous êtes limité à %1 dans le cadre de l'offre gratuite.").arg(sLimit));
        pPanel = m_pUi->tooBigScreenFree;
    } else {
        m_pUi->nonfreeMaxSize->setText(tr("Vous êtes limité à %1 maximum par envoi.").arg(sLimit));
        pPanel = m_pUi->tooBigScreen;
    }
    pFade->start(QAbstractAnimation::DeleteWhenStopped);
    // The panel starts fully transparent, so it shows no background before the animation's first
    // value reaches it.
    pPanel->setStyleSheet(QStringLiteral("#%1 { background: rgba(0, 0, 0, 0); }").arg(pPanel->objectName()));
    pPanel->show();
    // As on the success page: the focus goes to QUITTER, and a reader hears
    // what the page says.
    KSBusyFocus::handTo(this, a_bBuyAccount ? m_pUi->quitFreeBtn : m_pUi->quitTooBig);
    // The title and limit are read back from the labels just set, and announced assertively,
    // unlike the done page.
    const QLabel* pTitle = a_bBuyAccount ? m_pUi->freeTitle : m_pUi->bigTitle;
    const QLabel* pLimit = a_bBuyAccount ? m_pUi->freeMaxSize : m_pUi->nonfreeMaxSize;
    KSAnnouncer::announceInTurn(this, pTitle->text() + QStringLiteral(". ") + pLimit->text(),
                                KSAnnouncer::Urgency::Assertive);
}

// The "#name" selector limits the background to the panel itself, not its child widgets. Panels
// that are hidden are skipped.
void VornTransferOutput::opacityChanged(const QVariant& a_oValue)
{
    // Both panels fade in alike.
    for (QWidget* pPanel : {static_cast<QWidget*>(m_pUi->tooBigScreen), static_cast<QWidget*>(m_pUi->tooBigScreenFree)})
        if (pPanel->isVisible())
            pPanel->setStyleSheet(
                QStringLiteral("#%1 { background: rgba(0, 0, 0, %2); }").arg(pPanel->objectName()).arg(a_oValue.toInt()));
}

void VornTransferOutput::quit()
{
    // Reached from all three quit buttons.
    m_oController.closeVornPrinter(true);
}

void VornTransferOutput::offer()
{
    VornTransferUrl::openOffers();
}

} // namespace kestrane
