#include "vornprinterlogin.h"
#include "ui_vornprinterlogin.h"

#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "recipients/vornmailaddress.h"
#include "signin/vornlostpassword.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksutilities.h"
#include "widgets/kstabstop.h"
#include "widgets/vornprinterconnectloader.h"

#include <QDesktopServices>
#include <QShowEvent>
#include <QGraphicsOpacityEffect>
#include <QHostAddress>
#include <QLocale>
#include <QPropertyAnimation>
#include <QTimer>
#include <QUrl>

namespace kestrane {

namespace {

const char* const STYLE_NORMAL = "border-color: lightgray;\nborder-width: 1px;\nborder-style: solid;\n"
                                 "background-color: white;\nborder-radius: 1px;\npadding-left: 4px;font-size:15px;";
const char* const STYLE_ERROR = "border-color: #b8401a;\nborder-width: 2px;\nborder-style: solid;\n"
                                "background-color: white;\nborder-radius: 1px;\npadding-left: 4px;font-size:15px;";

// Where the busy strip covers the panel, in 72 dpi units: across the panel,
// from under the e-mail field (which stays readable) down to the connect button.
const int LOADER_X = 111;
const int LOADER_WIDTH = 568;
const int LOADER_GAP = 2;

int scaled(int a_nLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(float(a_nLength)));
}

} // namespace

VornPrinterLogin::VornPrinterLogin(VornController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent)
    , m_pUi(new Ui::loginScreen)
    , m_oController(a_oController)
{
    m_pUi->setupUi(this);
    connect(m_pUi->connectButton, &QAbstractButton::clicked, this, QOverload<>::of(&VornPrinterLogin::connectUser));
    connect(m_pUi->forgottenPassword, &QAbstractButton::clicked, this, &VornPrinterLogin::forgottenPassword);
    connect(m_pUi->createAccount, &QAbstractButton::clicked, this, &VornPrinterLogin::createAccount);
    connect(m_pUi->closeError, &QAbstractButton::clicked, this, &VornPrinterLogin::hideError);
    KSUtilities::adjust(this);

    m_pLoader = new VornPrinterConnectLoader(this);
    m_pLoader->hide();

    connect(this, QOverload<const QString&, void*, bool, bool>::of(&VornPrinterLogin::connectUser), &m_oController,
            &VornController::connectUser);
    connect(&m_oController, &VornController::connectUserError, this, &VornPrinterLogin::onLoginError);
    connect(&m_oController, &VornController::connectUserAnswerLost, this, &VornPrinterLogin::onAnswerLost);
    connect(&m_oController, &VornController::authCancelled, this, &VornPrinterLogin::authCancelled);
    connect(m_pUi->proxyButton, &QPushButton::clicked, &m_oController, &VornController::openProxyScreen);
    // Return in the password field presses the connect button; Return in the
    // e-mail field does nothing.
    connect(m_pUi->password, &QLineEdit::returnPressed, m_pUi->connectButton,
            [pConnect = m_pUi->connectButton] { emit pConnect->clicked(); });
    connect(m_pUi->errorMessage, &QLabel::linkActivated, this, &VornPrinterLogin::openURL);
    connect(m_pUi->username, &QLineEdit::textChanged, this, &VornPrinterLogin::hideError);
    connect(m_pUi->password, &QLineEdit::textChanged, this, &VornPrinterLogin::hideError);
    // Another login or password is no retry of the sign-in that was lost.
    m_sConnectText = m_pUi->connectButton->text();
    connect(m_pUi->username, &QLineEdit::textChanged, this, [this] { setRetry(false); });
    connect(m_pUi->password, &QLineEdit::textChanged, this, [this] { setRetry(false); });

    // The banner shows texts of the service: never as markup.
    m_pUi->errorMessage->setTextFormat(Qt::PlainText);
    m_pUi->errorContainer->hide();
    // The cross is an icon: a reader hears what it does.
    m_pUi->closeError->setAccessibleName(tr("Fermer le message"));
    // Named by the hints they show; without a description of their own, Qt
    // would give that hint again as their description.
    m_pUi->username->setAccessibleDescription(tr("L'adresse e-mail de votre compte vornPASS"));
    m_pUi->password->setAccessibleDescription(tr("Le mot de passe de votre compte vornPASS"));
    m_pUi->username->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pUi->password->setAttribute(Qt::WA_MacShowFocusRect, false);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pUi->autoConnect->setChecked(false);
    // The proxy link, the password help, the connect button, the automatic
    // sign-in box and the account creation are reached with Tab as well, in
    // the order they stand on the screen.
    KSTabStop::add({m_pUi->closeError, m_pUi->proxyButton, m_pUi->forgottenPassword, m_pUi->connectButton,
                    m_pUi->autoConnect, m_pUi->createAccount});
    KSTabStop::chain(m_pUi->proxyButton, {m_pUi->username, m_pUi->password, m_pUi->forgottenPassword,
                                          m_pUi->connectButton, m_pUi->autoConnect, m_pUi->createAccount});
    // After the controller has set the screen up (which clears the banner).
    QTimer::singleShot(0, this, &VornPrinterLogin::tellSettingsNotKept);
}

void VornPrinterLogin::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    // The screen opens in the e-mail field, not on the proxy link above it
    // (the first in its Tab order), unless the user is in a field already.
    QWidget* pFocus = window()->focusWidget();
    if (!a_pEvent->spontaneous() && pFocus != m_pUi->username && pFocus != m_pUi->password
        && m_pUi->username->isEnabled())
        m_pUi->username->setFocus(Qt::OtherFocusReason);
}

void VornPrinterLogin::tellSettingsNotKept()
{
    static bool s_bTold = false;
    if (s_bTold || VornPrinterConfiguration::canKeepSettings())
        return;
    s_bTold = true;
    m_pUi->errorMessage->setText(
        tr("Vos paramètres ne seront pas conservés : le trousseau de clés de la session est absent ou verrouillé."));
    showError();
}

VornPrinterLogin::~VornPrinterLogin() = default;

bool VornPrinterLogin::isValidEmail(const QString& a_sText)
{
    return VornMailAddress::isValid(a_sText);
}

void VornPrinterLogin::setInputsEnabled(bool a_bEnabled)
{
    const QList<QWidget*> lInputs{m_pUi->username,    m_pUi->password,          m_pUi->proxyButton,
                                  m_pUi->autoConnect, m_pUi->connectButton,     m_pUi->forgottenPassword,
                                  m_pUi->createAccount};
    // The focus waits on the holder, not passed on from field to field as
    // each is disabled; a reader hears the wait as the strip shows it.
    KSBusyFocus::setEnabled(lInputs, a_bEnabled, m_pLoader->message());
}

void VornPrinterLogin::showLoader()
{
    const int nTop = m_pUi->username->mapTo(this, QPoint(0, m_pUi->username->height())).y() + scaled(LOADER_GAP);
    const int nBottom = m_pUi->connectButton->mapTo(this, QPoint(0, 0)).y() - scaled(LOADER_GAP);
    m_pLoader->setFixedSize(scaled(LOADER_WIDTH), qMax(0, nBottom - nTop));
    m_pLoader->move(scaled(LOADER_X), nTop);
    m_pLoader->show();
    m_pLoader->raise();
}

void VornPrinterLogin::connectUser()
{
    m_nRedFields = 0;
    m_pUi->errorMessage->setText(QString());
    m_pUi->username->setStyleSheet(QString::fromLatin1(STYLE_NORMAL));
    m_pUi->password->setStyleSheet(QString::fromLatin1(STYLE_NORMAL));

    const QString sLogin = m_pUi->username->text();
    const bool bHasPassword = m_pUi->password->getPwdLength() != 0;
    if (sLogin.isEmpty()) {
        if (bHasPassword) {
            m_pUi->errorMessage->setText(tr("Veuillez saisir votre identifiant."));
            m_pUi->username->setStyleSheet(QString::fromLatin1(STYLE_ERROR));
            m_nRedFields = RED_LOGIN;
        } else {
            m_pUi->errorMessage->setText(tr("Veuillez saisir votre identifiant et votre mot de passe."));
            m_pUi->username->setStyleSheet(QString::fromLatin1(STYLE_ERROR));
            m_pUi->password->setStyleSheet(QString::fromLatin1(STYLE_ERROR));
            m_nRedFields = RED_LOGIN | RED_PASSWORD;
        }
        showError();
    } else if (!bHasPassword) {
        m_pUi->errorMessage->setText(tr("Veuillez saisir votre mot de passe."));
        m_pUi->password->setStyleSheet(QString::fromLatin1(STYLE_ERROR));
        m_nRedFields = RED_PASSWORD;
        showError();
    } else if (!isValidEmail(sLogin)) {
        // The flag stays clear: the border stays red until the next press.
        m_pUi->errorMessage->setText(tr("Veuillez saisir une adresse e-mail valide."));
        m_pUi->username->setStyleSheet(QString::fromLatin1(STYLE_ERROR));
        showError();
    } else {
        setInputsEnabled(false);
        hideError();
        showLoader();
        emit connectUser(sLogin, m_pUi->password->getPwd(), m_pUi->autoConnect->isChecked(), true);
    }

    KSUtilities::adjustStylesheet(m_pUi->username);
    KSUtilities::adjustStylesheet(m_pUi->password);
}

void VornPrinterLogin::onLoginError(const QString& a_sErrorMsg)
{
    m_pUi->password->reset();
    setInputsEnabled(true);
    m_pLoader->hide();
    setConnexionMode(m_nConnexionMode, false);
    m_pUi->errorMessage->setText(a_sErrorMsg);
    setVisible(true);
    // The password was cleared: the user types it again at once. The focus
    // goes there before the error is said, which a reader hears after it.
    m_pUi->password->setFocus(Qt::OtherFocusReason);
    showError();
}

void VornPrinterLogin::onAnswerLost(const QString& a_sText)
{
    setInputsEnabled(true);
    m_pLoader->hide();
    setConnexionMode(m_nConnexionMode, false);
    // The password the sign-in used, typed or stored, is the field's again:
    // Return in it, or the button, signs in again with it.
    m_oController.giveBackPassword([this](const char* a_pPassword) { m_pUi->password->setPwd(a_pPassword); });
    setRetry(true);
    m_pUi->errorMessage->setText(a_sText);
    showError();
    setVisible(true);
    m_pUi->password->setFocus(Qt::OtherFocusReason);
}

void VornPrinterLogin::setRetry(bool a_bRetry)
{
    if (m_bRetry == a_bRetry)
        return;
    m_bRetry = a_bRetry;
    m_pUi->connectButton->setText(a_bRetry ? tr("RÉESSAYER") : m_sConnectText);
}

void VornPrinterLogin::authCancelled()
{
    setInputsEnabled(true);
    m_pLoader->hide();
    m_pUi->password->reset();
    setVisible(true);
    KSBusyFocus::release(this, m_pUi->password);
}

void VornPrinterLogin::setConnexionMode(int a_nConnexionMode, bool)
{
    m_nConnexionMode = a_nConnexionMode;
    if (m_nConnexionMode == 0) {
        m_pUi->username->show();
        m_pUi->password->show();
        m_pUi->autoConnect->show();
        m_pUi->forgottenPassword->show();
        m_pUi->subconnectLabel->setText(tr("avec votre compte vornPASS"));
        m_pUi->errorMessage->setText(QString());
        hideError();
    }
}

void VornPrinterLogin::setAutoConnexionFieldValues(const QString& a_sLogin, const QString& a_sPassword)
{
    if (m_nConnexionMode == 0) {
        m_pUi->username->setText(a_sLogin);
        // Only a mask of the stored password's length: the controller signs in
        // with the stored password itself, the field's buffer stays empty and
        // the secret is not kept in the widget's text.
        m_pUi->password->setText(QString(a_sPassword.length(), QLatin1Char('0')));
        m_pUi->autoConnect->setChecked(true);
    }
    hideError();
    setInputsEnabled(false);
    showLoader();
}

void VornPrinterLogin::disableAutoconnect()
{
    m_bAutoConnect = false;
}

void VornPrinterLogin::hideError()
{
    QObject* pSender = sender();
    if (pSender == m_pUi->username || pSender == m_pUi->password) {
        // Typing only removes that field's red border, never the banner.
        if (pSender == m_pUi->username && (m_nRedFields & RED_LOGIN)) {
            m_pUi->username->setStyleSheet(QString::fromLatin1(STYLE_NORMAL));
            KSUtilities::adjustStylesheet(m_pUi->username);
            m_nRedFields &= ~RED_LOGIN;
        } else if (pSender == m_pUi->password && (m_nRedFields & RED_PASSWORD)) {
            m_pUi->password->setStyleSheet(QString::fromLatin1(STYLE_NORMAL));
            KSUtilities::adjustStylesheet(m_pUi->password);
            m_nRedFields &= ~RED_PASSWORD;
        }
        return;
    }
    if (pSender != m_pUi->closeError && pSender != m_pUi->connectButton)
        return;
    if (m_pUi->errorContainer->isHidden())
        return;
    if (pSender == m_pUi->connectButton) {
        m_pUi->errorContainer->hide();
        return;
    }

    QPropertyAnimation* pAnimation = fadeBanner(1.0, 0.01);
    connect(pAnimation, &QPropertyAnimation::finished, m_pUi->errorContainer, &QWidget::hide);
    pAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

void VornPrinterLogin::showError()
{
    // A reader hears what the banner says, also when it shows already; the
    // alert is the banner's, and goes with it (the user tries again, closes
    // it, or the screen goes).
    const auto alert = [this] {
        KSAnnouncer::announce(m_pUi->errorContainer, m_pUi->errorMessage->text(), KSAnnouncer::Urgency::Assertive);
    };
    if (m_pUi->errorContainer->isVisible() || m_bErrorAnimation) {
        alert();
        return;
    }
    fadeBanner(0.01, 1.0)->start(QAbstractAnimation::DeleteWhenStopped);
    m_pUi->errorContainer->show();
    alert();
    m_pLoader->hide();
}

QPropertyAnimation* VornPrinterLogin::fadeBanner(qreal a_dFrom, qreal a_dTo)
{
    m_bErrorAnimation = true;
    // A new effect each time: setting it releases the previous one.
    auto* pEffect = new QGraphicsOpacityEffect(m_pUi->errorContainer);
    m_pUi->errorContainer->setGraphicsEffect(pEffect);
    auto* pAnimation = new QPropertyAnimation(pEffect, "opacity", this);
    pAnimation->setDuration(BANNER_FADE_MS);
    pAnimation->setStartValue(a_dFrom);
    pAnimation->setEndValue(a_dTo);
    connect(pAnimation, &QPropertyAnimation::finished, this, &VornPrinterLogin::stopErrorAnimation);
    return pAnimation;
}

void VornPrinterLogin::stopErrorAnimation()
{
    m_bErrorAnimation = false;
}

void VornPrinterLogin::forgottenPassword()
{
    VornLostPassword oDialog(m_oController, false, this);
    oDialog.exec();
}

void VornPrinterLogin::createAccount()
{
    const QString sAddress = m_oController.account().oConfiguration.valueS(
        VornPrinterConfiguration::KEY_BASE_URL, VornPrinterConfiguration::API_BASE_URL, VornPrinterConfiguration::Local);
    const QString sLanguage = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    const QString sPage = (sLanguage == QLatin1String("fr") || sLanguage == QLatin1String("FR"))
                              ? QStringLiteral("/fr/#home-section-login")
                              : QStringLiteral("/en/#home-section-login");
    QDesktopServices::openUrl(QUrl(webSiteOf(sAddress) + sPage));
}

QString VornPrinterLogin::webSiteOf(const QString& a_sServiceAddress)
{
    const QUrl oService(a_sServiceAddress);
    const QString sHost = oService.host();
    // The public suffix as QUrl knows it ("topLevelDomain" leaves with Qt 6).
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QString sTopLevel = oService.topLevelDomain(QUrl::FullyDecoded);
    QT_WARNING_POP
    // An IP address, a host with no sub-domain to take away ("localhost",
    // "vornfiles.example") or one under no known suffix: the site is on that
    // very host, scheme and port kept.
    if (!QHostAddress(sHost).isNull() || sHost.split(QLatin1Char('.')).size() < 3 || sTopLevel.isEmpty())
        return oService.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString(QUrl::StripTrailingSlash);
    // Otherwise the registrable domain: the label before the suffix, and the suffix.
    const QStringList oLabels = sHost.left(sHost.length() - sTopLevel.length()).split(QLatin1Char('.'));
    return QStringLiteral("https://") + oLabels.last() + sTopLevel;
}

void VornPrinterLogin::openURL(const QString& a_rsURL)
{
    QDesktopServices::openUrl(QUrl(a_rsURL));
}

} // namespace kestrane
