/*
 * Loads the locally stored proxy settings into the mode buttons, the type box and the fields, then
 * records a digest of what is shown. validateSettings writes the shown choice back through the
 * configuration class's static setValue and remove: the chosen mode's keys are set and the keys of
 * the other modes are removed. setWidgetEnabled runs whenever a mode or the credentials box
 * toggles, and enables only the controls the checked mode uses. closeProxyScreen compares a fresh
 * digest with the saved one before it emits closeProxyScreenSig, and an event filter sizes the
 * type box's pop-up list.
 */
#include "vornprinterproxy.h"
#include "ui_vornprinterproxy.h"

#include "app/vorncontroller.h"
#include "core/vornprinterconfiguration.h"
#include "widgets/ksannouncer.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QButtonGroup>
#include <QCryptographicHash>
#include <QEvent>
#include <QFileDialog>
#include <QHostAddress>
#include <QListView>
#include <QPointer>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QUrl>

namespace kestrane {

namespace {

using Conf = VornPrinterConfiguration;

// The pop-up list's font and row height, in 72 dpi units: the size of the
// fields' text.
const int LIST_FONT_SIZE = 13;
// Pixels added to the pop-up window's height over the list's own height when the list is shown
// (see eventFilter).
const int POPUP_EXTRA_HEIGHT = 8;

// The numbers stored under KEY_PROXY_CONF: the constructor's switch reads them and
// validateSettings writes them, so each value must keep its number for stored settings to keep
// their meaning.
enum ProxyMode { NO_PROXY = 0, AUTO_PROXY = 1, MANUAL_PROXY = 2, SCRIPT_PROXY = 3 };

// Removes each listed key in turn; an empty list removes nothing.
void removeKeys(std::initializer_list<const QString*> a_oKeys)
{
    for (const QString* pKey : a_oKeys)
        Conf::remove(*pKey);
}

} // namespace

VornPrinterProxy::VornPrinterProxy(VornController* a_pController, VornPrinterConfiguration& a_oConfiguration,
                                   QWidget* a_pParent)
    : QWidget(a_pParent)
    , m_pUi(new Ui::proxyScreen)
    , m_oConfiguration(a_oConfiguration)
{
    // setupUi comes first: every connection and setting below uses the widgets it creates.
    m_pUi->setupUi(this);
    // A mode or the credentials' box acts as its state changes, whatever
    // changed it (a click, a key, a reader's action, the settings read
    // below): the fields follow.
    connect(m_pUi->buttonGroup, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton*, bool a_bChecked) {
                // In a group of radio buttons a change toggles two buttons, one off and one on;
                // acting only on the checked one runs setWidgetEnabled once per change.
                if (a_bChecked)
                    setWidgetEnabled();
            });
    // setWidgetEnabled reads the box's state itself, so the toggled value is dropped.
    connect(m_pUi->needAuth, &QAbstractButton::toggled, this, &VornPrinterProxy::setWidgetEnabled);
    connect(m_pUi->updateButton, &QAbstractButton::clicked, this, &VornPrinterProxy::validateSettings);
    // Any edit of these five fields or of the type hides the saved label, so the label is only
    // seen while nothing has changed since the last save.
    for (QLineEdit* pField :
         {m_pUi->scriptAddress, m_pUi->serverEdit, m_pUi->portEdit, m_pUi->userEdit, m_pUi->passwordEdit})
        connect(pField, &QLineEdit::textChanged, this, &VornPrinterProxy::dataChanged);
    connect(m_pUi->proxyType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VornPrinterProxy::dataChanged);
    connect(m_pUi->backButton, &QAbstractButton::clicked, this, &VornPrinterProxy::closeProxyScreen);
    connect(m_pUi->browsePAC, &QAbstractButton::clicked, this, &VornPrinterProxy::browsePAC);
    // Return saves (on a focused button, presses it), Escape goes on as
    // POURSUIVRE does, asking first when it would drop a change.
    KSKeyboard::install(this, m_pUi->updateButton, m_pUi->backButton);
    KSUtilities::adjust(this);
    // The port follows the server after a colon: no label of its own.
    m_pUi->portEdit->setAccessibleName(tr("Port"));

    // A plain drop-down list, in the program's font.
    m_pListView = new QListView;
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    // The point size is converted for the current DPI and used as a pixel size, so the list's text
    // matches the fields'.
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(float(LIST_FONT_SIZE))));
    m_pListView->setFont(oFont);
    m_pListView->setStyleSheet(QStringLiteral("QListView { background-color: white; } "
                                              "QListView::item { min-height: 24px; padding-left: 4px; }"));
    KSUtilities::adjustStylesheet(m_pListView);
    m_pListView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The combo box takes ownership of the view, so the parentless list is deleted with the box.
    m_pUi->proxyType->setView(m_pListView);
    // The default delegate draws the entries as menu items in the box's own
    // font; this one draws them in the list's.
    m_pUi->proxyType->setItemDelegate(new QStyledItemDelegate(m_pUi->proxyType));
    // The box's resizes set the list's width and the list's Show resizes its pop-up window; both
    // are handled in eventFilter.
    m_pListView->installEventFilter(this);
    m_pUi->proxyType->installEventFilter(this);
    // When the style cannot be created the box keeps the application's style; a created one is
    // parented to the screen and deleted with it.
    if (QStyle* pStyle = QStyleFactory::create(QStringLiteral("Windows"))) {
        pStyle->setParent(this);
        m_pUi->proxyType->setStyle(pStyle);
    }

    // Without a controller the close signal is connected to nothing here.
    if (a_pController)
        connect(this, &VornPrinterProxy::closeProxyScreenSig, a_pController, &VornController::closeProxyScreen);

    // The mode defaults to NO_PROXY; an unknown stored value checks no mode. A checked button
    // already runs setWidgetEnabled through the group connection. Only the automatic mode's
    // credentials are read in this switch; the other modes' come from the flags below.
    switch (m_oConfiguration.valueI(Conf::KEY_PROXY_CONF, NO_PROXY, Conf::Local)) {
    case NO_PROXY:
        m_pUi->noProxy->setChecked(true);
        break;
    case AUTO_PROXY:
        m_pUi->autoProxy->setChecked(true);
        // Credentials are shown only when a login is stored; the password then comes from its own
        // key, empty if missing.
        if (m_oConfiguration.hasValue(Conf::KEY_PROXY_AUTO_LOGIN, Conf::Local))
            fillCredentials(Conf::KEY_PROXY_AUTO_LOGIN, Conf::KEY_PROXY_AUTO_PWD);
        break;
    case MANUAL_PROXY:
        m_pUi->manualProxy->setChecked(true);
        break;
    case SCRIPT_PROXY:
        m_pUi->scriptProxy->setChecked(true);
        break;
    default:
        break;
    }

    // Tab enters the modes on the one in force.
    KSTabStop::radioGroup(m_pUi->buttonGroup);

    // Adding the first entry to the empty box makes it current, so each stored case below sets the
    // index itself.
    m_pUi->proxyType->addItem(tr("HTTP"));
    m_pUi->proxyType->addItem(tr("SOCKS"));
    // The entries carry the list's font themselves: the box's style sheet
    // would otherwise draw them in its own small one.
    for (int i = 0; i < m_pUi->proxyType->count(); ++i)
        m_pUi->proxyType->setItemData(i, m_pListView->font(), Qt::FontRole);

    // The HTTP, SOCKS and script flags are tried in that order and only the first one set fills
    // the fields.
    if (m_oConfiguration.valueB(Conf::KEY_PROXY_HTTP_ON, false, Conf::Local)) {
        m_pUi->proxyType->setCurrentIndex(0);
        m_pUi->serverEdit->setText(m_oConfiguration.valueS(Conf::KEY_PROXY_HTTP_HOST, QString(), Conf::Local));
        // A missing port reads as 0 and shows as "0".
        m_pUi->portEdit->setText(QString::number(m_oConfiguration.valueI(Conf::KEY_PROXY_HTTP_PORT, 0, Conf::Local)));
        if (m_oConfiguration.hasValue(Conf::KEY_PROXY_HTTP_LOGIN, Conf::Local))
            fillCredentials(Conf::KEY_PROXY_HTTP_LOGIN, Conf::KEY_PROXY_HTTP_PWD);
    } else if (m_oConfiguration.valueB(Conf::KEY_PROXY_SOCKS_ON, false, Conf::Local)) {
        m_pUi->proxyType->setCurrentIndex(1);
        m_pUi->serverEdit->setText(m_oConfiguration.valueS(Conf::KEY_PROXY_SOCKS_HOST, QString(), Conf::Local));
        m_pUi->portEdit->setText(QString::number(m_oConfiguration.valueI(Conf::KEY_PROXY_SOCKS_PORT, 0, Conf::Local)));
        if (m_oConfiguration.hasValue(Conf::KEY_PROXY_SOCKS_LOGIN, Conf::Local))
            fillCredentials(Conf::KEY_PROXY_SOCKS_LOGIN, Conf::KEY_PROXY_SOCKS_PWD);
    } else if (m_oConfiguration.valueB(Conf::KEY_PROXY_SCRIPT_ON, false, Conf::Local)) {
        m_pUi->scriptAddress->setText(m_oConfiguration.valueS(Conf::KEY_PROXY_SCRIPT_ADDR, QString(), Conf::Local));
        if (m_oConfiguration.hasValue(Conf::KEY_PROXY_SCRIPT_LOGIN, Conf::Local))
            fillCredentials(Conf::KEY_PROXY_SCRIPT_LOGIN, Conf::KEY_PROXY_SCRIPT_PWD);
    } else {
        // -1 leaves the type box blank; setWidgetEnabled puts it back on HTTP when the manual mode
        // is checked.
        m_pUi->proxyType->setCurrentIndex(-1);
    }

    // The placeholder shows API_BASE_URL while the field is empty; saving an empty field removes
    // KEY_BASE_URL.
    m_pUi->vornfilesServer->setPlaceholderText(Conf::API_BASE_URL);
    m_pUi->vornfilesServer->setText(m_oConfiguration.valueS(Conf::KEY_BASE_URL, QString(), Conf::Local));

    // Called once more because no toggle fires when the form's default button is already the one
    // checked.
    setWidgetEnabled();
    // Taken last, after every control is filled, so an untouched screen compares equal and closes
    // without a question.
    m_oSaved = shownSettings();
}

VornPrinterProxy::~VornPrinterProxy() = default;

// Checks the credentials box, which enables the two fields through setWidgetEnabled, and fills
// them; a missing key gives an empty field.
void VornPrinterProxy::fillCredentials(const QString& a_sLoginKey, const QString& a_sPasswordKey)
{
    m_pUi->needAuth->setChecked(true);
    m_pUi->userEdit->setText(m_oConfiguration.valueS(a_sLoginKey, QString(), Conf::Local));
    m_pUi->passwordEdit->setText(m_oConfiguration.valueS(a_sPasswordKey, QString(), Conf::Local));
}

bool VornPrinterProxy::isAcceptedServerUrl(const QString& a_sUrl)
{
    const QUrl oUrl(a_sUrl, QUrl::StrictMode);
    // User info is refused so that no credentials travel inside the stored address.
    if (!oUrl.isValid() || oUrl.host().isEmpty() || !oUrl.userInfo().isEmpty())
        return false;
    const QString sScheme = oUrl.scheme().toLower();
    if (sScheme == QLatin1String("https"))
        return true;
    if (sScheme != QLatin1String("http"))
        return false;
    const QString sHost = oUrl.host().toLower();
    // A name that is not an IP address gives a null QHostAddress, which is not loopback: among
    // names only "localhost" passes.
    return sHost == QLatin1String("localhost") || QHostAddress(sHost).isLoopback();
}

void VornPrinterProxy::setWidgetEnabled()
{
    // Any change of mode hides the saved label, as an edit does.
    m_pUi->updateLabel->hide();
    const bool bManual = m_pUi->manualProxy->isChecked();
    const bool bScript = m_pUi->scriptProxy->isChecked();
    const bool bAuto = m_pUi->autoProxy->isChecked();

    m_pUi->proxyType->setEnabled(bManual);
    m_pUi->serverEdit->setEnabled(bManual);
    m_pUi->portEdit->setEnabled(bManual);
    // The credentials box serves every mode except no proxy; the fields need both a proxy mode and
    // the box checked.
    m_pUi->needAuth->setEnabled(bManual || bScript || bAuto);
    m_pUi->scriptAddress->setEnabled(bScript);
    m_pUi->browsePAC->setEnabled(bScript);

    const bool bCredentials = (bManual || bScript || bAuto) && m_pUi->needAuth->isChecked();
    m_pUi->userEdit->setEnabled(bCredentials);
    m_pUi->passwordEdit->setEnabled(bCredentials);

    // Manual mode always has a type to save: a blank box becomes HTTP.
    if (bManual && m_pUi->proxyType->currentIndex() < 0)
        m_pUi->proxyType->setCurrentIndex(0);
}

void VornPrinterProxy::browsePAC()
{
    const QString sPath = QFileDialog::getOpenFileName(this, tr("Sélection du script de configuration"), QString(),
                                                       tr("Fichier PAC (*.pac)"));
    // A cancelled dialog returns an empty path and leaves the field as it was.
    if (!sPath.isEmpty())
        m_pUi->scriptAddress->setText(sPath);
}

// Checks the service address, then the credentials, and only then writes any key; each refusal
// shows a message and returns with nothing stored.
void VornPrinterProxy::validateSettings()
{
    // The address is checked before anything is stored, so that a mistyped
    // address loses none of the other settings.
    const QString sServer = m_pUi->vornfilesServer->text().trimmed();
    // An empty address is accepted and later removes KEY_BASE_URL.
    if (!sServer.isEmpty() && !isAcceptedServerUrl(sServer)) {
        KSMessageBox oBox(tr("L'adresse du serveur VornFiles doit commencer par https:// (http:// n'est accepté que "
                             "pour un serveur de cet ordinateur).\nVeuillez corriger l'adresse."),
                          this);
        oBox.exec();
        return;
    }

    const bool bNeedAuth = m_pUi->needAuth->isChecked();
    const QString sUser = m_pUi->userEdit->text();
    const QString sPassword = m_pUi->passwordEdit->text();
    // A proxy password without a user name cannot be given to any proxy.
    if (bNeedAuth && m_pUi->userEdit->isEnabled() && sUser.trimmed().isEmpty()) {
        KSMessageBox oBox(tr("Le serveur proxy nécessite un mot de passe : veuillez saisir aussi le nom "
                             "d'utilisateur."),
                          this);
        oBox.exec();
        m_pUi->userEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Manual mode writes the chosen type's flag, host, port and optional credentials, removes the
    // other type's, and removes the script and automatic credentials.
    if (m_pUi->manualProxy->isChecked()) {
        Conf::setValue(Conf::KEY_PROXY_CONF, int(MANUAL_PROXY));
        // A port that is not a whole number, such as "80a", is stored as 0.
        const int nPort = m_pUi->portEdit->text().toInt();
        // Index 0 is HTTP; any other index is saved as SOCKS.
        if (m_pUi->proxyType->currentIndex() == 0) {
            Conf::setValue(Conf::KEY_PROXY_HTTP_ON, true);
            Conf::setValue(Conf::KEY_PROXY_SOCKS_ON, false);
            Conf::setValue(Conf::KEY_PROXY_HTTP_HOST, m_pUi->serverEdit->text());
            Conf::remove(Conf::KEY_PROXY_SOCKS_HOST);
            Conf::setValue(Conf::KEY_PROXY_HTTP_PORT, nPort);
            Conf::remove(Conf::KEY_PROXY_SOCKS_PORT);
            if (bNeedAuth) {
                Conf::setValue(Conf::KEY_PROXY_HTTP_LOGIN, sUser);
                Conf::setValue(Conf::KEY_PROXY_HTTP_PWD, sPassword);
            } else {
                removeKeys({&Conf::KEY_PROXY_HTTP_LOGIN, &Conf::KEY_PROXY_HTTP_PWD});
            }
            removeKeys({&Conf::KEY_PROXY_SOCKS_LOGIN, &Conf::KEY_PROXY_SOCKS_PWD, &Conf::KEY_PROXY_SCRIPT_LOGIN,
                        &Conf::KEY_PROXY_SCRIPT_PWD, &Conf::KEY_PROXY_AUTO_LOGIN, &Conf::KEY_PROXY_AUTO_PWD});
        } else {
            Conf::setValue(Conf::KEY_PROXY_HTTP_ON, false);
            Conf::setValue(Conf::KEY_PROXY_SOCKS_ON, true);
            Conf::remove(Conf::KEY_PROXY_HTTP_HOST);
            Conf::setValue(Conf::KEY_PROXY_SOCKS_HOST, m_pUi->serverEdit->text());
            Conf::remove(Conf::KEY_PROXY_HTTP_PORT);
            Conf::setValue(Conf::KEY_PROXY_SOCKS_PORT, nPort);
            if (bNeedAuth) {
                Conf::setValue(Conf::KEY_PROXY_SOCKS_LOGIN, sUser);
                Conf::setValue(Conf::KEY_PROXY_SOCKS_PWD, sPassword);
            } else {
                removeKeys({&Conf::KEY_PROXY_SOCKS_LOGIN, &Conf::KEY_PROXY_SOCKS_PWD});
            }
            removeKeys({&Conf::KEY_PROXY_HTTP_LOGIN, &Conf::KEY_PROXY_HTTP_PWD, &Conf::KEY_PROXY_SCRIPT_LOGIN,
                        &Conf::KEY_PROXY_SCRIPT_PWD, &Conf::KEY_PROXY_AUTO_LOGIN, &Conf::KEY_PROXY_AUTO_PWD});
        }
    } else {
        // The script and automatic credentials are removed first, so only the chosen mode's are
        // written back when its box is checked.
        removeKeys({&Conf::KEY_PROXY_SCRIPT_LOGIN, &Conf::KEY_PROXY_SCRIPT_PWD, &Conf::KEY_PROXY_AUTO_LOGIN,
                    &Conf::KEY_PROXY_AUTO_PWD});
        if (m_pUi->scriptProxy->isChecked()) {
            Conf::setValue(Conf::KEY_PROXY_CONF, int(SCRIPT_PROXY));
            if (bNeedAuth) {
                Conf::setValue(Conf::KEY_PROXY_SCRIPT_LOGIN, sUser);
                Conf::setValue(Conf::KEY_PROXY_SCRIPT_PWD, sPassword);
            }
        } else if (m_pUi->autoProxy->isChecked()) {
            Conf::setValue(Conf::KEY_PROXY_CONF, int(AUTO_PROXY));
            if (bNeedAuth) {
                Conf::setValue(Conf::KEY_PROXY_AUTO_LOGIN, sUser);
                Conf::setValue(Conf::KEY_PROXY_AUTO_PWD, sPassword);
            }
        } else {
            Conf::setValue(Conf::KEY_PROXY_CONF, int(NO_PROXY));
        }
        // The script flag follows the mode; the address is written in every non-manual mode,
        // though the constructor reads it only when the flag is set.
        Conf::setValue(Conf::KEY_PROXY_SCRIPT_ON, m_pUi->scriptProxy->isChecked());
        Conf::setValue(Conf::KEY_PROXY_SCRIPT_ADDR, m_pUi->scriptAddress->text());
        Conf::setValue(Conf::KEY_PROXY_HTTP_ON, false);
        Conf::setValue(Conf::KEY_PROXY_SOCKS_ON, false);
        removeKeys({&Conf::KEY_PROXY_HTTP_HOST, &Conf::KEY_PROXY_SOCKS_HOST, &Conf::KEY_PROXY_HTTP_PORT,
                    &Conf::KEY_PROXY_SOCKS_PORT, &Conf::KEY_PROXY_HTTP_LOGIN, &Conf::KEY_PROXY_SOCKS_LOGIN,
                    &Conf::KEY_PROXY_HTTP_PWD, &Conf::KEY_PROXY_SOCKS_PWD});
    }

    // The address is stored trimmed, as it was checked.
    if (!sServer.isEmpty())
        Conf::setValue(Conf::KEY_BASE_URL, sServer);
    else
        Conf::remove(Conf::KEY_BASE_URL);

    // The new digest makes closing go without a question until something changes again.
    m_oSaved = shownSettings();
    m_pUi->updateLabel->show();
    // Said as the other confirmations are: the label alone says nothing to
    // a reader, who stays on the button.
    KSAnnouncer::announce(m_pUi->updateLabel, m_pUi->updateLabel->text());
}

void VornPrinterProxy::closeProxyScreen()
{
    // What was typed and not saved goes only once the user said so. The
    // question waits for its answer: the screen may go meanwhile.
    if (shownSettings() != m_oSaved) {
        // The modal question runs its own event loop, in which this screen may be deleted; the
        // guard then reads null and nothing of the screen is touched.
        QPointer<VornPrinterProxy> pAlive(this);
        const bool bDrop = KSKeyboard::askToDropChanges(this);
        if (!pAlive || !bDrop)
            return;
    }
    emit closeProxyScreenSig();
}

// Each check state adds one byte, "1" or "0", the type index ends with ';' and each text is
// preceded by its UTF-8 length and ':', so the fields' boundaries stay fixed: "ab" then "c" gives
// "2:ab1:c" and "a" then "bc" gives "1:a2:bc".
QByteArray VornPrinterProxy::shownSettings() const
{
    // A digest, so that the screen keeps no second copy of a proxy password.
    QCryptographicHash oHash(QCryptographicHash::Sha256);
    for (const QAbstractButton* pChoice : std::initializer_list<const QAbstractButton*>{
             m_pUi->noProxy, m_pUi->scriptProxy, m_pUi->autoProxy, m_pUi->manualProxy, m_pUi->needAuth})
        oHash.addData(pChoice->isChecked() ? "1" : "0", 1);
    oHash.addData(QByteArray::number(m_pUi->proxyType->currentIndex()) + ';');
    for (const QLineEdit* pField : {m_pUi->scriptAddress, m_pUi->serverEdit, m_pUi->portEdit, m_pUi->userEdit,
                                    m_pUi->passwordEdit, m_pUi->vornfilesServer}) {
        QByteArray oText = pField->text().toUtf8();
        oHash.addData(QByteArray::number(oText.size()) + ':');
        oHash.addData(oText);
        // The UTF-8 copy is overwritten with zero bytes before it is freed.
        oText.fill('\0');
    }
    return oHash.result();
}

void VornPrinterProxy::dataChanged()
{
    m_pUi->updateLabel->hide();
}

bool VornPrinterProxy::eventFilter(QObject* a_pObject, QEvent* a_pEvent)
{
    // The pop-up list always has the box's width; on Show its window is resized to the list's
    // height plus POPUP_EXTRA_HEIGHT, e.g. a 120 px list gets a 128 px window.
    if (a_pObject == m_pUi->proxyType && a_pEvent->type() == QEvent::Resize) {
        m_pListView->setFixedWidth(m_pUi->proxyType->width());
    } else if (a_pObject == m_pListView && a_pEvent->type() == QEvent::Show) {
        if (QWidget* pPopup = m_pListView->window())
            pPopup->resize(m_pListView->width(), m_pListView->height() + POPUP_EXTRA_HEIGHT);
    }
    // Always false: both events still reach their widgets.
    return false;
}

} // namespace kestrane
