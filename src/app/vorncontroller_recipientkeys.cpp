// Recipients' keys and the protection mode for recipients without an account.
//
//   alternateSecurity: fetch every recipient's public key on a worker,
//   with the waiting indicator shown (retry or quit while it fails) -> decide whether the sender must choose how recipients
//   without an account reach the content -> maybe install that screen.
//   cryptEnlistmentUserKeys: later, once the content keys exist, wrap them
//   for every recipient tree.
#include "vorncontroller.h"

#include "app/vornprinterwindow.h"
#include "core/vornkeycrypto.h"
#include "core/vorntasks.h"
#include "recipients/vornalternatesecurity.h"
#include "webservice/vornservices_enlistmentuserkeys.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksmessageboxyn.h"
#include "widgets/vornprinterconnectloader.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

namespace kestrane {

bool VornController::alternateSecurity(VornAlternateSecurity*& a_rpScreen)
{
    using Config = VornPrinterConfiguration;
    QString sFailure;
    while (!fetchRecipientKeys(sFailure)) {
        // Quitting while the keys were fetched.
        if (m_bCancel)
            return false;
        // What failed is said under the question, in every mode: no screen
        // of the sending is there yet to show it.
        QString sQuestion = tr("Une erreur est survenue lors d'une communication avec le serveur VornFiles. Si le "
                               "problème persiste veuillez contacter le support.");
        if (!sFailure.isEmpty())
            sQuestion += QLatin1String("\n\n") + sFailure;
        KSMessageBoxYN oQuestion(sQuestion, tr("Réessayer"), tr("Quitter"), m_pWindow);
        oQuestion.setAnswerOnlyByButtons();
        if (oQuestion.exec() != QDialog::Accepted) {
            closeVornPrinter(true);
            return false;
        }
    }

    const bool bForce = account().oConfiguration.valueB(Config::KEY_FORCE_VORN_PASSWORD, false, Config::Service);
    // Services up to 2.2.1 offer the protection modes only when the
    // organisation allows one of them.
    if (VornKeyCrypto::compareVersion(account().sServerVersion, QStringLiteral("2.2.1")) <= 0 && !bForce
        && !account().oConfiguration.valueB(Config::KEY_PROTECTION_PASS, false, Config::Service)
        && !account().oConfiguration.valueB(Config::KEY_PROTECTION_LINK, false, Config::Service))
        return true;

    if (bForce || VornEnlistmentContact::hasTempIdentity(m_oDocument.lContacts)) {
        // The screen it replaces stays alive as its parent.
        QWidget* pParent = m_pWindow ? m_pWindow->currentScreen : nullptr;
        m_pAlternateSecurity = new VornAlternateSecurity(this, pParent);
        if (m_pWindow)
            m_pWindow->setScreen(m_pAlternateSecurity);
        a_rpScreen = m_pAlternateSecurity;
    }
    return true;
}

bool VornController::fetchRecipientKeys(QString& a_rFailure)
{
    a_rFailure.clear();
    // The look-up takes seconds for many new addresses: it runs on a worker,
    // so that the window says what it waits for and can still be closed
    // (quitting cancels the request and waits for the worker).
    QPointer<VornPrinterConnectLoader> pLoader;
    // The records take their keys on the worker meanwhile: the window's own
    // buttons (profile, sign-out) that would read or replace them wait too.
    QList<QPointer<QAbstractButton>> lHeld;
    if (m_pWindow) {
        for (QAbstractButton* pButton : m_pWindow->findChildren<QAbstractButton*>()) {
            if (pButton->isEnabled() && !(m_pWindow->currentScreen && m_pWindow->currentScreen->isAncestorOf(pButton))) {
                pButton->setEnabled(false);
                lHeld << pButton;
            }
        }
    }
    if (m_pWindow && m_pWindow->currentScreen) {
        // Over the screen, not in it: the screen that submitted is disabled
        // and would grey the indicator out.
        QWidget* pScreen = m_pWindow->currentScreen;
        QWidget* pArea = pScreen->parentWidget() ? pScreen->parentWidget() : pScreen;
        pLoader = new VornPrinterConnectLoader(pArea);
        pLoader->setObjectName(QStringLiteral("recipientKeysLoader"));
        pLoader->setMessage(recipientKeysWait());
        const QPoint oOrigin = pScreen->mapTo(pArea->window(), QPoint(0, 0)) - pArea->mapTo(pArea->window(), QPoint(0, 0));
        pLoader->move(oOrigin.x() + qMax(0, (pScreen->width() - pLoader->width()) / 2),
                      oOrigin.y() + qMax(0, (pScreen->height() - pLoader->height()) / 2));
        pLoader->show();
        pLoader->raise();
        // A focus waiting for the step that submitted is heard waiting for
        // the keys, by the words the indicator shows.
        KSBusyFocus::hold({pScreen}, pLoader->message());
    }
    // The worker writes the failure's text; it is read here only once the
    // worker has finished.
    QString sFailure;
    QFuture<bool> oFetch = VornTasks::run([this, &sFailure] {
        return fetchRecipientKeys([&sFailure](const QString& a_sError) { sFailure = a_sError; });
    });
    QFutureWatcher<bool> oWatcher;
    QEventLoop oLoop;
    connect(&oWatcher, &QFutureWatcher<bool>::finished, &oLoop, &QEventLoop::quit);
    oWatcher.setFuture(oFetch);
    if (!oFetch.isFinished())
        oLoop.exec();
    oFetch.waitForFinished();
    delete pLoader;
    // The keys are in (or a question follows): the wait goes on, no longer
    // for them.
    if (m_pWindow && m_pWindow->currentScreen && KSBusyFocus::holding(m_pWindow))
        KSBusyFocus::hold({m_pWindow->currentScreen});
    for (const QPointer<QAbstractButton>& pButton : qAsConst(lHeld)) {
        if (pButton)
            pButton->setEnabled(true);
    }
    a_rFailure = sFailure;
    return !m_bCancel && !oFetch.result();
}

QString VornController::recipientKeysWait()
{
    return tr("Récupération des clés de chiffrement des destinataires…");
}

int VornController::cryptEnlistmentUserKeys()
{
    const bool bForce = account().oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, false,
                                                VornPrinterConfiguration::Service);
    for (VornEnlistmentContact* pRoot : qAsConst(m_oDocument.lContacts)) {
        if (pRoot->cryptKeys(m_oDocument.oAesKey, m_oDocument.oHmacKey, m_oDocument.nSecurityMode,
                             m_oDocument.oWrappedAesKey, m_oDocument.oWrappedHmacKey, bForce)
            != 0)
            return 1;
    }
    return 0;
}

bool VornController::fetchRecipientKeys(const std::function<void(const QString&)>& a_fReport)
{
    return VornServices_EnlistmentUserKeys::callService(account(), m_oDocument.lContacts, m_oDocument.nSecurityMode,
                                                        a_fReport);
}

} // namespace kestrane
