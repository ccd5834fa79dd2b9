/*
 * The printer wizard's last screen: once shown it asks the controller to generate the protected
 * file, follows the stages on a progress view over a timed slideshow, then switches to one of
 * three end pages on the controller's signals: done, too big for the account, or too big for the
 * free offer. Each end page stops the slideshow and hands the focus to its QUITTER, and every
 * QUITTER closes the printer through the controller. Conversion and finalization errors come as
 * message boxes over the sending view. On the done page the user may save a local .vorn copy
 * through the controller's converter, unless the document is already kept locally; a hover bubble
 * explains that copy.
 */
#include "vornprinteroutputs.h"
#include "ui_vornprinteroutputs.h"

#include "core/vorntranslations.h"
#include "protection/vornprintercontroller.h"
#include "protection/vornprinterconverter.h"
#include "transfer/vorntransferurl.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kshoverlabel.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"
#include "widgets/vornsendingprogress.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPropertyAnimation>

namespace kestrane {


VornPrinterOutputs::VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::outputScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->buyAccountBtn, &QAbstractButton::clicked, this, &VornPrinterOutputs::offer);
    KSStepBar::mark(m_pUi->widget, 4);
    // QUITTER is a live button beside the copy: drawn in the grey of a
    // disabled one it reads as out of use.
    m_pUi->quitBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(59, 60, 61); background: rgb(202, 211, 214); border: none; "
                       "border-radius: 2px; font-size: 15px; } QPushButton:hover { background: rgb(188, 198, 202); } "
                       "QPushButton:pressed { background: rgb(176, 187, 191); }"));
    KSUtilities::adjust(this);

    // The slides are picked once, for the system locale's name; changeImg cycles through this
    // list.
    m_lImages = picturesFor(QLocale::system().name());

    connect(&m_oController, &VornPrinterController::vornConversionStep, this, &VornPrinterOutputs::vornConversionStep);
    connect(&m_oController, &VornPrinterController::vornConversionProgress, this,
            &VornPrinterOutputs::vornConversionProgress);
    connect(&m_oController, &VornPrinterController::vornConversionError, this,
            &VornPrinterOutputs::vornConversionError);
    connect(&m_oController, &VornPrinterController::vornFinalizationError, this,
            &VornPrinterOutputs::vornFinalizationError);
    connect(&m_oController, &VornPrinterController::vornFileTooBig, this, &VornPrinterOutputs::vornFileTooBig);
    connect(&m_oController, &VornPrinterController::vornFinalizationDone, this,
            &VornPrinterOutputs::vornConversionDone);
    m_pUi->saveInfo->m_sText = tr("Vous pouvez enregistrer la copie du fichier chiffré au format .vorn (VornFiles).\n\n"
                                  "Installer VornFiles Reader pour pouvoir le consulter sur votre poste.");
    connect(m_pUi->saveInfo, &KSHoverLabel::enterSignal, this, &VornPrinterOutputs::showSaveInfo);
    connect(m_pUi->saveInfo, &KSHoverLabel::leaveSignal, this, &VornPrinterOutputs::hideSaveInfo);
    KSTabStop::add(m_pUi->saveInfo);
    // The three end pages share one slot, so each of them leaves the same way, through
    // closeVornPrinter(true).
    for (QAbstractButton* pQuit : {m_pUi->quitBtn, m_pUi->quitTooBig, m_pUi->quitFreeBtn})
        connect(pQuit, &QAbstractButton::clicked, this, &VornPrinterOutputs::quit);
    connect(m_pUi->saveBtn, &QAbstractButton::clicked, this, &VornPrinterOutputs::saveLocal);
    // Return presses QUITTER on the done page; the two too-big pages add their own QUITTER as main
    // button.
    KSKeyboard* pKeys = KSKeyboard::install(this, m_pUi->quitBtn);
    pKeys->addMainButton(m_pUi->quitTooBig);
    pKeys->addMainButton(m_pUi->quitFreeBtn);

    // The line that says where a copy went, over the buttons.
    m_pSaved = new QLabel(m_pUi->doneScreen);
    m_pSaved->setObjectName(QStringLiteral("savedCopy"));
    m_pSaved->setWordWrap(true);
    m_pSaved->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pSaved->setTextFormat(Qt::PlainText);
    m_pSaved->setStyleSheet(KSUtilities::scaledStyleSheet(
        QStringLiteral("color: rgb(0, 70, 110); font-size: 13px; background: transparent; padding: 0px 28px 10px 28px;")));
    m_pSaved->hide();
    // The copy line goes just above the save buttons only when the done page's layout is a box
    // layout; otherwise it stays a child of the page, outside any layout.
    if (auto* pDone = qobject_cast<QBoxLayout*>(m_pUi->doneScreen->layout()))
        pDone->insertWidget(pDone->indexOf(m_pUi->saveContainer), m_pSaved);

    // Content kept off the server: the sender already chose where the copy
    // went. QUITTER stays, the page's one way out.
    if (m_oController.document().bSaveLocal) {
        m_pUi->saveBtn->hide();
        m_pUi->saveInfo->hide();
    }

    // The helper owns the step message, the bar and the detail line; the step and progress slots
    // only forward to it.
    m_pProgress =
        std::make_unique<VornSendingProgress>(this, m_pUi->stepMessage, m_pUi->progressBar, m_pUi->stepDetail);
    m_pUi->doneScreen->hide();
    m_pUi->tooBigScreen->hide();
    m_pUi->tooBigScreenFree->hide();

    // Showing the first slide now and then every 6000 ms keeps the picture changing for the whole
    // sending view.
    m_nCounter = 0;
    changeImg();
    connect(&m_oTimer, &QTimer::timeout, this, &VornPrinterOutputs::changeImg);
    m_oTimer.start(6000);
}

VornPrinterOutputs::~VornPrinterOutputs()
{
    KSHoverLabel::disconnectHotZones(this);
}

QStringList VornPrinterOutputs::picturesFor(const QString& a_sLocaleName)
{
    return VornTranslations::slideshow(QStringLiteral(":/images/Resources/Envoi_vornfiles"), a_sLocaleName);
}

// True until the done or a too-big page hides the sending view; the error paths leave it shown.
bool VornPrinterOutputs::isSending() const
{
    return !m_pUi->uploadScreen->isHidden();
}

void VornPrinterOutputs::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // Only the first show starts the generation: a window restored from the
    // task bar shows the screen again.
    if (m_bStarted)
        return;
    m_bStarted = true;
    m_oController.generateVornFile();
}

void VornPrinterOutputs::changeImg()
{
    // The counter wraps through the list: with 3 slides, a counter of 4 shows slide 1. repaint
    // draws at once instead of waiting for the event loop.
    m_pUi->imageBack->setImage(m_lImages.at(m_nCounter % m_lImages.size()));
    m_pUi->imageBack->repaint();
    ++m_nCounter;
}

void VornPrinterOutputs::vornConversionStep(const QString& a_rsStep)
{
    m_pProgress->step(a_rsStep);
}

void VornPrinterOutputs::vornConversionProgress(float a_fPercent)
{
    m_pProgress->progress(a_fPercent);
}

void VornPrinterOutputs::vornConversionError(const QString& a_rsError)
{
    // exec blocks until the box closes; the printer is closed right after, whatever the answer.
    KSMessageBox oMessage(a_rsError, this);
    oMessage.exec();
    // However the box was closed, nothing can go on without the document.
    m_oController.closeVornPrinter(true);
}

void VornPrinterOutputs::vornFinalizationError(const QString& a_rsError)
{
    KSMessageBoxYN oQuestion(a_rsError, tr("Réessayer"), tr("Quitter"), this);
    oQuestion.setAnswerOnlyByButtons();
    // Accepted means Réessayer and finalization runs again, keeping this screen; any other answer
    // closes the printer.
    if (oQuestion.exec() == QDialog::Accepted)
        m_oController.retryFinalization();
    else
        m_oController.closeVornPrinter(true);
}

void VornPrinterOutputs::vornConversionDone()
{
    // Stopping the timer first keeps a later timeout from putting a slide back over the plain
    // ground.
    m_oTimer.stop();
    // The slides carry their captions low on the picture, where the page's
    // buttons sit: the success page stands on a plain ground.
    m_pUi->imageBack->setImage(QString());
    m_pUi->imageBack->update();
    m_pUi->doneScreen->show();
    m_pUi->uploadScreen->hide();
    // The sending page had no control and the focus waited on the screen or
    // the window's holder, where no ring shows it: it goes to QUITTER, the
    // button Return presses.
    KSBusyFocus::handTo(this, m_pUi->quitBtn);
    // A reader hears the outcome the page shows, after the stages.
    KSAnnouncer::announceInTurn(this, m_pUi->label_10->text());
}

void VornPrinterOutputs::vornFileTooBig(bool a_bBuyAccount, qint64 a_nSize)
{
    // A negative size means the limit is unknown; the formatted size is computed in every case but
    // shown only when the size is known.
    const bool bKnown = a_nSize >= 0;
    const QString sSize = KSUtilities::formatDecimalSize(quint64(a_nSize));
    m_oTimer.stop();
    m_pUi->uploadScreen->hide();

    // The animation drives the alpha of the shown too-big page's background from 0 to 212 over 500
    // ms, through opacityChanged.
    auto* pAnimation = new QPropertyAnimation(this, "opacityScreen", this);
    pAnimation->setDuration(500);
    pAnimation->setStartValue(0);
    pAnimation->setEndValue(212);
    connect(pAnimation, &QVariantAnimation::valueChanged, this, &VornPrinterOutputs::opacityChanged);

    const QString sTransparent = QStringLiteral("background: rgba(0, 0, 0, 0);");
    if (a_bBuyAccount) {
        m_pUi->freeMaxSize->setText(bKnown
                                        ? tr("Vous êtes limité à %1 dans le cadre de l'offre gratuite.").arg(sSize)
                                        : tr("Votre envoi dépasse la taille permise par l'offre gratuite."));
        // The page starts fully transparent so it does not show at full shade before the first
        // animation step.
        m_pUi->tooBigScreenFree->setStyleSheet(sTransparent);
        m_pUi->tooBigScreenFree->show();
    } else {
        m_pUi->nonfreeMaxSize->setText(bKnown ? tr("Vous êtes limité à %1 maximum par envoi.").arg(sSize)
                                              : tr("Votre envoi dépasse la taille permise pour votre compte."));
        m_pUi->tooBigScreen->setStyleSheet(sTransparent);
        m_pUi->tooBigScreen->show();
    }
    // DeleteWhenStopped frees the animation once it ends, so each call creates and drops its own.
    pAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    // As on the success page: the focus goes to QUITTER, and a reader hears
    // what the page says.
    KSBusyFocus::handTo(this, a_bBuyAccount ? m_pUi->quitFreeBtn : m_pUi->quitTooBig);
    const QLabel* pTitle = a_bBuyAccount ? m_pUi->label_14 : m_pUi->label_11;
    const QLabel* pLimit = a_bBuyAccount ? m_pUi->freeMaxSize : m_pUi->nonfreeMaxSize;
    // Assertive: the limit is said ahead of any message already waiting, as the send stopped.
    KSAnnouncer::announceInTurn(this, pTitle->text() + QStringLiteral(". ") + pLimit->text(),
                                KSAnnouncer::Urgency::Assertive);
}

void VornPrinterOutputs::opacityChanged(const QVariant& a_oValue)
{
    const QString sStyle = QStringLiteral("background: rgba(0, 0, 0, %1);").arg(a_oValue.toInt());
    // Only one too-big page is shown at a time; halfway through, a value of 106 gives rgba(0, 0,
    // 0, 106) on that page.
    if (!m_pUi->tooBigScreen->isHidden())
        m_pUi->tooBigScreen->setStyleSheet(sStyle);
    else if (!m_pUi->tooBigScreenFree->isHidden())
        m_pUi->tooBigScreenFree->setStyleSheet(sStyle);
}

void VornPrinterOutputs::offer()
{
    VornTransferUrl::openOffers();
}

void VornPrinterOutputs::showSaveInfo()
{
    // A second enter while the bubble exists leaves it as it is.
    if (m_pSaveInfo)
        return;
    // The bubble is a child of the done page, so its position is mapped in that page's
    // coordinates.
    m_pSaveInfo = new QLabel(m_pUi->saveInfo->m_sText, m_pUi->doneScreen);
    m_pSaveInfo->setAlignment(Qt::AlignLeft);
    m_pSaveInfo->setWordWrap(true);
    m_pSaveInfo->setFont(KSUtilities::popupFont(13));
    m_pSaveInfo->setStyleSheet(
        QStringLiteral("background: rgb(0, 102, 160); color: white; border-radius:2px; padding: %1px;")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(13))));
    m_pSaveInfo->setMinimumWidth(int(KSUtilities::adjustSizeForCurrentDPI(256)));
    m_pSaveInfo->adjustSize();
    const QPoint oInfo = m_pUi->saveInfo->mapTo(m_pUi->doneScreen, QPoint(0, 0));
    // The bubble's right side is set from the icon's and the bubble's minimum widths, and it sits
    // above the icon by its own height plus 12 scaled pixels.
    m_pSaveInfo->move(oInfo.x() + m_pUi->saveInfo->minimumWidth() - m_pSaveInfo->minimumWidth(),
                      oInfo.y() - m_pSaveInfo->height() - int(KSUtilities::adjustSizeForCurrentDPI(12)));
    m_pSaveInfo->show();
}

void VornPrinterOutputs::hideSaveInfo()
{
    if (!m_pSaveInfo)
        return;
    // deleteLater lets the leave signal return before the label goes; clearing the pointer lets
    // the next hover build a new bubble.
    m_pSaveInfo->deleteLater();
    m_pSaveInfo = nullptr;
}

void VornPrinterOutputs::quit()
{
    m_oController.closeVornPrinter(true);
}

void VornPrinterOutputs::saveLocal()
{
    // The proposal joins the controller's copy folder, a slash, the generated output name and the
    // .vorn extension.
    const QString sProposal = m_oController.localCopyFolder() + QLatin1Char('/')
                              + m_oController.generateOutputFilename() + QLatin1String(".vorn");
    QString sPath = QFileDialog::getSaveFileName(this, tr("Sauvegarde d'une copie"), sProposal,
                                                 tr("Fichier VornFiles (*.vorn)"));
    // An empty path means the dialog was cancelled: nothing is written and no message shows.
    if (sPath.isEmpty())
        return;
    // The check ignores case, so a name ending in .VORN keeps its own extension instead of getting
    // a second one.
    if (!sPath.endsWith(QLatin1String(".vorn"), Qt::CaseInsensitive))
        sPath += QLatin1String(".vorn");
    // Without a converter, or when writing fails, the error box shows; on success the chosen
    // folder is stored under LAST_SAVE_PATH.
    if (m_oController.m_pConverter && m_oController.m_pConverter->generateVorn(sPath)) {
        VornPrinterConfiguration::setValue(QStringLiteral("LAST_SAVE_PATH"), QFileInfo(sPath).absolutePath());
        // The dialog closed on nothing to see: the page says where the copy
        // is, and a reader hears it.
        m_pSaved->setText(tr("Copie enregistrée : %1").arg(KSOutsideText::isolatedPath(sPath)));
        m_pSaved->show();
        KSAnnouncer::announce(this, m_pSaved->text());
        return;
    }
    KSMessageBox oMessage(tr("Une erreur est survenue lors de la sauvegarde du fichier"), this);
    oMessage.exec();
}

} // namespace kestrane
