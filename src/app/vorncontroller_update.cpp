// The application update offered at the end of the sign-in: the question, the
// download with its progress window, and its three outcomes. On Linux the
// downloaded file is never run: its folder is shown for the user to install
// it, and the program ends.
#include "vorncontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornsettingsfile.h"
#include "core/vorntasks.h"
#include "signin/ksfiledownloader.h"
#include "signin/ksupdatedownloaddialog.h"
#include "signin/vornprinterlogin.h"
#include "webservice/kswebserviceutilities.h"
#include "widgets/ksmessagebox.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/ksoutsidetext.h"

#include "vornbuildsettings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kestrane {

void VornController::updateApplicationSlot(const QString& a_sVersion, const QString& a_sUrl, const QString& a_sText)
{
    // Only a newer version than this one is worth a question, and not one the
    // user asked not to be offered again.
    const VornSettings oPlain;
    if (!KSFileDownloader::isNewerVersion(a_sVersion, QLatin1String(buildsettings::kApplicationVersion))
        || (oPlain.contains(QStringLiteral("WarnToUpdate"))
            && oPlain.value(QStringLiteral("WarnToUpdate")).toString() == a_sVersion)) {
        emit connectUserDoneSig();
        return;
    }

    // The service's words about the version stand on lines of their own,
    // apart from the program's question.
    const QString sText = a_sText.trimmed();
    const QString sVersion = KSOutsideText::isolated(a_sVersion);
    KSMessageBoxYN oQuestion(
        sText.isEmpty()
            ? tr("Une mise à jour est disponible vers la version %1. Voulez-vous l'installer ?").arg(sVersion)
            : tr("Une mise à jour est disponible vers la version %1.\n\n%2\n\nVoulez-vous l'installer ?")
                  .arg(sVersion, KSOutsideText::isolatedLines(sText)),
        tr("Oui"), tr("Non"), m_pWindow);
    oQuestion.linkToPreference(QStringLiteral("WarnToUpdate"), a_sVersion, false);
    if (oQuestion.exec() != QDialog::Accepted) {
        emit connectUserDoneSig();
        return;
    }
    m_pDownloadDialog = new KSUpdateDownloadDialog(m_pWindow);
    m_pDownloadDialog->show();
    download(a_sUrl);
}

void VornController::download(const QString& a_sUrl)
{
    m_pDownloader = new KSFileDownloader(this);
    connect(m_pDownloader, &KSFileDownloader::downloadComplete, this,
            &VornController::updateVornReaderDownloadComplete);
    connect(m_pDownloader, QOverload<QString>::of(&KSFileDownloader::error), this,
            &VornController::updateDownloadError);
    if (m_pDownloadDialog) {
        connect(m_pDownloader, &KSFileDownloader::progress, m_pDownloadDialog,
                &KSUpdateDownloadDialog::downloadProgress);
        connect(m_pDownloadDialog, &QDialog::rejected, this, &VornController::updateDownloadCancelled);
    }
    m_pDownloader->download(account().oConfiguration, a_sUrl);
}

void VornController::endDownload(bool a_bCancel)
{
    if (m_pDownloader) {
        m_pDownloader->disconnect(this);
        if (m_pDownloadDialog)
            m_pDownloader->disconnect(m_pDownloadDialog);
        if (a_bCancel)
            m_pDownloader->cancel();
        m_pDownloader->deleteLater();
        m_pDownloader = nullptr;
    }
    if (m_pDownloadDialog) {
        m_pDownloadDialog->disconnect(this);
        m_pDownloadDialog->reject();
        m_pDownloadDialog->deleteLater();
        m_pDownloadDialog = nullptr;
    }
}

void VornController::updateVornReaderDownloadComplete()
{
    if (!m_pDownloader || m_pDownloader->m_bError)
        return;
    if (m_pDownloader->m_bCancelled) {
        updateDownloadCancelled();
        return;
    }
    const QString sTarget = m_pDownloader->m_sTargetPath;
    endDownload(false);

    // The installer is not run from here: its folder opens for the user.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(sTarget).absolutePath()));

    VornTasks::waitAll();
    QCoreApplication::quit();
}

void VornController::updateDownloadCancelled()
{
    endDownload(true);
    emit connectUserDoneSig();
}

QString VornController::downloadPageUrl() const
{
    return VornPrinterLogin::webSiteOf(KSWebServiceUtilities::serverUrl(account().oConfiguration)) + QStringLiteral("/download");
}

void VornController::updateDownloadError(const QString& a_sReason)
{
    // Not over the quit question, where it would take the click meant for
    // the question's buttons (askToQuit).
    if (m_bQuitAsked) {
        m_bDownloadErrorHeld = true;
        m_sHeldDownloadError = a_sReason;
        return;
    }
    const QString sPage = downloadPageUrl().toHtmlEscaped();
    // The reason says whether trying again may help (a timeout) or not (a
    // file the service announced wrongly).
    KSMessageBox oMessage(tr("Une erreur est survenue pendant le téléchargement.<br/>%1<br/><br/>Veuillez réessayer plus "
                             "tard, ou rendez-vous sur <br/><br/> %2 <br/><br/> pour télécharger la mise à jour.")
                              .arg(a_sReason.toHtmlEscaped(), QStringLiteral("<a href=\"%1\">%1</a>").arg(sPage)),
                          m_pWindow);
    oMessage.setRichText();
    endDownload(false);
    oMessage.exec();
    emit connectUserDoneSig();
}

int VornController::askToQuit(KSMessageBoxYN& a_oQuestion, const std::function<QString()>& a_fText)
{
    const QMetaObject::Connection oUncertain = connect(this, &VornController::declarationUncertaintyChanged,
                                                       &a_oQuestion, [&a_oQuestion, a_fText] { a_oQuestion.setText(a_fText()); });
    m_bQuitAsked = true;
    const int nAnswer = a_oQuestion.exec();
    m_bQuitAsked = false;
    disconnect(oUncertain);
    if (m_bDownloadErrorHeld) {
        m_bDownloadErrorHeld = false;
        const QString sReason = m_sHeldDownloadError;
        m_sHeldDownloadError.clear();
        // Once the question's own handling is done (a walk started again).
        if (nAnswer != QDialog::Accepted)
            QMetaObject::invokeMethod(this, [this, sReason] { updateDownloadError(sReason); }, Qt::QueuedConnection);
    }
    return nAnswer;
}

} // namespace kestrane
