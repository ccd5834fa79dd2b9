#include "vornalternatesecurity.h"
#include "ui_vornalternatesecurity.h"

#include "app/vorncontroller.h"
#include "core/vornkeycrypto.h"
#include "core/vornsettingsfile.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornpasswordshare.h"
#include "widgets/ksaccessibility.h"
#include "widgets/ksannouncer.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksusertext.h"
#include "widgets/ksutilities.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTextDocument>

#include <cryptopp/osrng.h>

#include <cstring>

namespace kestrane {

namespace {
const char* const kBase85 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+-;<=>?@[_]{|},";
const QString kExplanationsKey = QStringLiteral("AlternateSecurityExplanations");

QString bold(const QString& a_sText, const char* a_sColour = nullptr)
{
    const QString sColour = a_sColour ? QStringLiteral(" color:%1;").arg(QLatin1String(a_sColour)) : QString();
    return QStringLiteral("<span style=\"font-weight:600;%1\">%2</span>").arg(sColour, a_sText.toHtmlEscaped());
}

QString paragraph(const QString& a_sHtml)
{
    return QStringLiteral("<p align=\"justify\" style=\"margin:0;\">") + a_sHtml + QStringLiteral("</p>");
}

bool isAsciiLetter(unsigned char a_c)
{
    return (a_c >= 'a' && a_c <= 'z') || (a_c >= 'A' && a_c <= 'Z');
}
} // namespace

// --- Gauge -------------------------------------------------------------------

namespace {

// The gauge for a reader: the rating it shows, as a text.
class PassStrengthObject : public QAccessibleWidget
{
public:
    explicit PassStrengthObject(VornPassStrength* a_pGauge) : QAccessibleWidget(a_pGauge, QAccessible::StaticText) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Name)
            return VornPassStrength::rating(static_cast<VornPassStrength*>(widget())->score);
        return QAccessibleWidget::text(a_eText);
    }
};

} // namespace

VornPassStrength::VornPassStrength(QWidget* a_pParent) : QWidget(a_pParent)
{
    KSAccessibility::useObjectFor<VornPassStrength, PassStrengthObject>();
    m_sShown = rating(score);
}

void VornPassStrength::showScore()
{
    update();
    const QString sRating = rating(score);
    if (sRating == m_sShown)
        return;
    m_sShown = sRating;
    QAccessibleEvent oEvent(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&oEvent);
}

QString VornPassStrength::rating(int a_nScore)
{
    const int nScore = qBound(0, a_nScore, 100);
    if (nScore < 20)
        return tr("Faible");
    if (nScore <= 39)
        return tr("Moyenne");
    if (nScore <= 59)
        return tr("Passable");
    if (nScore <= 79)
        return tr("Bonne");
    if (nScore <= 99)
        return tr("Très bonne");
    return tr("Parfaite");
}

void VornPassStrength::paintEvent(QPaintEvent*)
{
    QPainter oPainter(this);
    const int nScore = qBound(0, score, 100);
    const int nWidth = width();
    const int nHeight = height();
    for (int x = 0; x < nWidth; ++x) {
        const float t = (float(x) / float(nWidth) - 0.5f) * 10.0f + float(nScore);
        QColor oColour;
        if (t < 50.0f) {
            const float u = t / 50.0f;
            oColour = QColor(int(238 + 7 * u), int(102 + 120 * u), int(94 + 4 * u));
        } else {
            const float u = (t - 50.0f) / 50.0f;
            oColour = QColor(int(245 - 142 * u), int(222 - 18 * u), int(98 + 24 * u));
        }
        oPainter.setPen(oColour);
        oPainter.drawLine(x, 0, x, nHeight);
    }
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(12)));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oPainter.setFont(oFont);
    oPainter.setPen(Qt::black);
    oPainter.drawText(rect(), Qt::AlignCenter, rating(score));
}

// --- Screen ------------------------------------------------------------------

VornAlternateSecurity::VornAlternateSecurity(VornController* a_pController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::AlternateSecurity), m_pController(a_pController)
{
    m_pUi->setupUi(this);
    writeTexts();
    nameForAssistiveTechnology();

    KSUtilities::adjust(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    connectControls();
    setUpKeyboard();
    offerModes();
    setUpPasswordHelp();
    startOnControllerMode();
    showStartingState();
    followModes();
    m_sToldRating = shownRating();
    // The button's own state: the window may wait with its controls off.
    m_bToldConfirm = m_pUi->validate->isEnabledTo(this);
}

void VornAlternateSecurity::writeTexts()
{
    m_pUi->descLabel->setText(
        paragraph(tr("Certains des destinataires que vous avez autorisés sur ce contenu ne possèdent pas encore de "
                     "compte VornPass.")
                      .toHtmlEscaped()) +
        paragraph(tr("Afin de faciliter leur démarche pour accéder au contenu et leur éviter la création d'un compte "
                     "VornPass, vous avez la possibilité, pour ces utilisateurs, de protéger ce contenu différemment. ")
                      .toHtmlEscaped() +
                  QStringLiteral("<i>") +
                  tr("A noter qu'il n'est pas possible de transférer la propriété d'un contenu à un utilisateur ne "
                     "disposant pas de compte VornPass, ni de l'autoriser à partager lui même ce contenu à d'autres.")
                      .toHtmlEscaped() +
                  QStringLiteral("</i>")) +
        // The colon is the language's own: French sets it off with a space.
        paragraph(tr("Vos choix sont les suivants (%1) :")
                      .toHtmlEscaped()
                      .arg(bold(tr("par ordre décroissant de sécurité")))));
    m_pUi->protectVPPassLabel->setText(
        paragraph(bold(tr("Protéger par compte VornPass + mot de passe :")) +
                  tr(" les utilisateurs devront créer leur compte VornPass ainsi que saisir un mot de passe pour accéder "
                     "à mon contenu.")
                      .toHtmlEscaped() +
                  bold(tr(" Je devrai leur fournir ce mot de passe par mes propres moyens"), "rgb(0, 102, 160)") +
                  QStringLiteral(".")));
    m_pUi->protectVPPassLabelLight->setText(paragraph(bold(tr("Protéger par compte VornPass + mot de passe"))));
    m_pUi->protectVornPassLabel->setText(
        paragraph(bold(tr("Protéger par compte VornPass :")) +
                  tr(" les utilisateurs devront créer leur compte VornPass pour accéder à mon contenu.").toHtmlEscaped()));
    m_pUi->protectVornPassLabelLight->setText(paragraph(bold(tr("Protéger par compte VornPass"))));
    m_pUi->protectPasswordLabel->setText(paragraph(
        bold(tr("Protéger mon contenu par un mot de passe :")) +
        tr(" les utilisateurs pourront accéder à mon contenu à l'aide de ce mot de passe que ").toHtmlEscaped() +
        bold(tr("je devrai leur fournir par mes propres moyens"), "rgb(0, 102, 160)") + QStringLiteral(".")));
    m_pUi->protectPasswordLabelLight->setText(paragraph(bold(tr("Protéger mon contenu par un mot de passe"))));
    m_pUi->protectLinkLabel->setText(paragraph(
        bold(tr("Ne pas appliquer de protection supplémentaire :")) +
        tr(" seule la connaissance du lien vers le contenu, que les utilisateurs recevront par mail, suffira à accéder "
           "au contenu.")
            .toHtmlEscaped() +
        QStringLiteral("<span style=\"font-weight:600; color:#c43c00;\"><br/>%1</span>")
            .arg(tr("Ce mode de protection n'est pas recommandé car il offre une sécurité plus faible que les autres.")
                     .toHtmlEscaped())));
    m_pUi->protectLinkLabelLight->setText(paragraph(bold(tr("Ne pas appliquer de protection supplémentaire")) +
                                                    bold(tr(" (Non recommandé)"), "#c43c00")));
    m_pUi->enterPassLabel->setText(
        tr("Saisissez le mot de passe de votre choix (8 caractères min.), ou générez en un au hasard :"));
    m_pUi->hidePassword->setText(tr("Masquer"));
    // What a press does next, and to what: the text alone says "Masquer".
    m_pUi->hidePassword->setAccessibleName(tr("Masquer le mot de passe"));
}

void VornAlternateSecurity::connectControls()
{
    const std::pair<QRadioButton*, std::pair<VornClickableLabel*, VornClickableLabel*>> aModes[] = {
        {m_pUi->protectVornPass, {m_pUi->protectVornPassLabel, m_pUi->protectVornPassLabelLight}},
        {m_pUi->protectVPPass, {m_pUi->protectVPPassLabel, m_pUi->protectVPPassLabelLight}},
        {m_pUi->protectPassword, {m_pUi->protectPasswordLabel, m_pUi->protectPasswordLabelLight}},
        {m_pUi->protectLink, {m_pUi->protectLinkLabel, m_pUi->protectLinkLabelLight}}};
    for (const auto& oMode : aModes) {
        QRadioButton* pRadio = oMode.first;
        connect(oMode.second.first, &VornClickableLabel::clicked, pRadio, &QRadioButton::click);
        connect(oMode.second.second, &VornClickableLabel::clicked, pRadio, &QRadioButton::click);
    }
    connect(m_pUi->generatePass, &QPushButton::clicked, this, &VornAlternateSecurity::generate);
    // Typed, pasted or written by an assistive tool, not the program's own
    // (the document's kept password, a generated one).
    connect(KSUserText::of(m_pUi->passEdit), &KSUserText::changed, this, [this] {
        m_bKeptPassword = false;
        computePassStrength();
        m_pUi->validate->setEnabled(isPasswordValid());
        tellPasswordState();
    });
    connect(m_pUi->validate, &QPushButton::clicked, this, &VornAlternateSecurity::confirm);
    connect(m_pUi->copyPassword, &QPushButton::clicked, this,
            [this] { VornPasswordShare::copyToClipboard(m_pUi->passEdit->text()); });
    connect(m_pUi->mailPassword, &QPushButton::clicked, this, [this] {
        VornPasswordShare::openMailDraft(VornEnlistmentContact::getMailWithTempID(m_pController->document().lContacts),
                                         m_pController->document().sTitle, m_pUi->passEdit->text());
    });
    connect(m_pUi->hidePassword, &QPushButton::clicked, this, [this] {
        const bool bHide = m_pUi->passEdit->echoMode() == QLineEdit::Normal;
        m_pUi->passEdit->setEchoMode(bHide ? QLineEdit::Password : QLineEdit::Normal);
        m_pUi->hidePassword->setText(bHide ? tr("Afficher") : tr("Masquer"));
        m_pUi->hidePassword->setAccessibleName(bHide ? tr("Afficher le mot de passe") : tr("Masquer le mot de passe"));
    });
    connect(m_pUi->showRecipients, &QPushButton::clicked, this, [this] {
        VornTempUserList oList(m_pController, this);
        oList.exec();
    });
    connect(m_pUi->explanations, &QPushButton::clicked, this, &VornAlternateSecurity::toggleExplanations);
}

void VornAlternateSecurity::followModes()
{
    // A mode acts as it becomes the chosen one, whatever chose it (a click,
    // a key, a reader's own action on its radio button): its password field
    // shows or hides, and CONFIRMER with it; what changed is said once the
    // reader has been told the mode is chosen. Qt tells it before it sends
    // clicked (the keys and the labels click too), and only after it has
    // signalled a change that no click brought: that one is followed right
    // after. Connected once the screen shows its starting mode, which says
    // nothing.
    m_pShownMode = chosenMode();
    for (QRadioButton* pMode : modes()) {
        connect(pMode, &QRadioButton::clicked, this, &VornAlternateSecurity::chooseMode);
        connect(pMode, &QRadioButton::toggled, this, &VornAlternateSecurity::chooseMode, Qt::QueuedConnection);
    }
}

QList<QRadioButton*> VornAlternateSecurity::modes() const
{
    return {m_pUi->protectVornPass, m_pUi->protectVPPass, m_pUi->protectPassword, m_pUi->protectLink};
}

QRadioButton* VornAlternateSecurity::chosenMode() const
{
    for (QRadioButton* pMode : modes())
        if (pMode->isChecked())
            return pMode;
    return nullptr;
}

void VornAlternateSecurity::setUpKeyboard()
{
    KSKeyboard::install(this, m_pUi->validate);
    // Every link of the screen is reached with Tab, top to bottom.
    KSTabStop::add({m_pUi->explanations, m_pUi->generatePass, m_pUi->passInfo, m_pUi->copyPassword,
                    m_pUi->mailPassword, m_pUi->hidePassword, m_pUi->showRecipients});
    KSTabStop::chain(m_pUi->explanations, {m_pUi->protectVPPass, m_pUi->protectVornPass, m_pUi->protectPassword,
                                           m_pUi->protectLink, m_pUi->passEdit, m_pUi->generatePass,
                                           m_pUi->passInfo, m_pUi->copyPassword, m_pUi->mailPassword,
                                           m_pUi->hidePassword, m_pUi->showRecipients, m_pUi->validate});
    // Tab enters the modes on the chosen one, whatever chose it (a reader's
    // own action moves no focus); each mode keeps its explanation as its
    // description.
    KSTabStop::radioGroup(m_pUi->modesGroup, false);
}

void VornAlternateSecurity::offerModes()
{
    // The short labels show only while the explanations are hidden; the
    // modes the service does not offer are not shown at all.
    m_pUi->protectVPPassLabelLight->hide();
    m_pUi->protectVornPassLabelLight->hide();
    m_pUi->protectPasswordLabelLight->hide();
    m_pUi->protectLinkLabelLight->hide();
    m_pUi->protectVornPass->setChecked(true);

    if (!passModesOffered()) {
        for (QWidget* pWidget : {static_cast<QWidget*>(m_pUi->protectVPPass), static_cast<QWidget*>(m_pUi->protectVPPassLabel),
                                 static_cast<QWidget*>(m_pUi->protectVPPassLabelLight),
                                 static_cast<QWidget*>(m_pUi->protectPassword),
                                 static_cast<QWidget*>(m_pUi->protectPasswordLabel),
                                 static_cast<QWidget*>(m_pUi->protectPasswordLabelLight)})
            pWidget->hide();
    }
    if (!linkModeOffered()) {
        m_pUi->protectLink->hide();
        m_pUi->protectLinkLabel->hide();
        m_pUi->protectLinkLabelLight->hide();
    }

}

void VornAlternateSecurity::setUpPasswordHelp()
{
    m_pUi->passInfo->m_sText =
        tr("Pour obtenir un mot de passe suffisamment robuste, il convient d'en spécifier un d'au moins 8 caractères, "
           "composé de différents types de caractères (majuscule, minuscule, nombres, symboles), plus les types de "
           "caractères employés seront variés, meilleure sera la qualité du mot de passe. La jauge ici présente vous "
           "indiquera la force de votre mot de passe.\n\nPour un mot de passe optimal, vous pouvez également utiliser "
           "la génération aléatoire.");
    m_pUi->passInfo->m_poPopupParent = m_pUi->container;
    m_pUi->passInfo->m_nVertical = 1;
    m_pUi->passInfo->m_nHorizontal = 0;
    m_pUi->passInfo->m_nOffsetX = 0;
    m_pUi->passInfo->m_nOffsetY = int(KSUtilities::adjustSizeForCurrentDPI(4));
    m_pUi->passInfo->m_nPopupWidth = int(KSUtilities::adjustSizeForCurrentDPI(320));

}

void VornAlternateSecurity::showStartingState()
{
    // A service that asks for an account and a password hides the choice:
    // only the password is left to give.
    if (m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD, false,
                                               VornPrinterConfiguration::Service)) {
        for (QWidget* pWidget : m_pUi->container->findChildren<QWidget*>()) {
            if (pWidget->objectName().startsWith(QLatin1String("protect")))
                pWidget->hide();
        }
        m_pUi->descLabelContainer->hide();
        m_pUi->explanationsContainer->hide();
        for (QSpacerItem* pGap : {m_pUi->gap2, m_pUi->gap4, m_pUi->gap6, m_pUi->gap8, m_pUi->gap10})
            pGap->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pUi->protectVPPass->setChecked(true);
        m_pUi->passContainer->show();
        showPasswordContainer();
    } else {
        m_bExplanations = VornSettings().value(kExplanationsKey, true).toBool();
        showExplanations();
        showPasswordContainer();
    }
}

void VornAlternateSecurity::startOnControllerMode()
{
    // A document sent before keeps its protection unless the sender changes
    // it here: the screen starts on its mode (when still offered) and with
    // its password. A new document starts on the account alone.
    const int nMode = m_pController->document().nSecurityMode;
    const QList<QRadioButton*> lModes = modes();
    const bool bOffered = nMode > 0 && nMode < lModes.size() && !lModes.at(nMode)->isHidden();
    if (bOffered)
        lModes.at(nMode)->setChecked(true);
    const bool bForced = m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_FORCE_VORN_PASSWORD,
                                                                false, VornPrinterConfiguration::Service);
    if ((nMode == 1 || nMode == 2) && (bOffered || bForced) && !m_pController->document().sContentPassword.isEmpty()) {
        KSUserText::setText(m_pUi->passEdit, m_pController->document().sContentPassword);
        m_bKeptPassword = true;
    }
}

bool VornAlternateSecurity::passwordAccepted() const
{
    // The document's own password was accepted when it was set (a generated
    // one may not meet the typing rules): it stays confirmable as it is.
    if (m_bKeptPassword)
        return m_pUi->passEdit->text().size() > 7;
    return isPasswordValid();
}

VornAlternateSecurity::~VornAlternateSecurity() = default;

// The modes are one stop for Tab, where the arrows choose: it starts on the
// chosen one.
void VornAlternateSecurity::showEvent(QShowEvent* a_pEvent)
{
    QWidget::showEvent(a_pEvent);
    QRadioButton* pMode = chosenMode();
    if (pMode && pMode->isVisibleTo(this))
        pMode->setFocus(Qt::OtherFocusReason);
}

// The radio buttons carry no text of their own and the texts beside them are
// rich text: a screen reader gets the plain words.
void VornAlternateSecurity::nameForAssistiveTechnology()
{
    const auto plain = [](const QLabel* a_pLabel) {
        QTextDocument oText;
        oText.setHtml(a_pLabel->text());
        return oText.toPlainText().simplified();
    };
    const std::pair<QRadioButton*, QLabel*> aModes[] = {{m_pUi->protectVPPass, m_pUi->protectVPPassLabelLight},
                                                        {m_pUi->protectVornPass, m_pUi->protectVornPassLabelLight},
                                                        {m_pUi->protectPassword, m_pUi->protectPasswordLabelLight},
                                                        {m_pUi->protectLink, m_pUi->protectLinkLabelLight}};
    for (const auto& oMode : aModes)
        oMode.first->setAccessibleName(plain(oMode.second));
    m_pUi->protectVPPass->setAccessibleDescription(plain(m_pUi->protectVPPassLabel));
    m_pUi->protectVornPass->setAccessibleDescription(plain(m_pUi->protectVornPassLabel));
    m_pUi->protectPassword->setAccessibleDescription(plain(m_pUi->protectPasswordLabel));
    m_pUi->protectLink->setAccessibleDescription(plain(m_pUi->protectLinkLabel));
    m_pUi->descLabelContainer->setAccessibleName(tr("Protection des destinataires sans compte"));
    m_pUi->descLabel->setAccessibleName(plain(m_pUi->descLabel));
    m_pUi->validate->setAccessibleName(m_pUi->validate->text());
    m_pUi->passEdit->setAccessibleName(m_pUi->enterPassLabel->text());
}

bool VornAlternateSecurity::passModesOffered() const
{
    return VornKeyCrypto::compareVersion(m_pController->account().sServerVersion, QStringLiteral("2.2.1")) > 0 ||
           m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_PROTECTION_PASS, false,
                                                  VornPrinterConfiguration::Service);
}

bool VornAlternateSecurity::linkModeOffered() const
{
    return m_pController->account().oConfiguration.valueB(VornPrinterConfiguration::KEY_PROTECTION_LINK, false,
                                                  VornPrinterConfiguration::Service);
}

void VornAlternateSecurity::showExplanations()
{
    const auto apply = [this](QWidget* a_pLong, QWidget* a_pShort) {
        a_pLong->setVisible(m_bExplanations);
        a_pShort->setVisible(!m_bExplanations);
    };
    if (passModesOffered()) {
        apply(m_pUi->protectVPPassLabel, m_pUi->protectVPPassLabelLight);
        apply(m_pUi->protectPasswordLabel, m_pUi->protectPasswordLabelLight);
    }
    if (linkModeOffered())
        apply(m_pUi->protectLinkLabel, m_pUi->protectLinkLabelLight);
    apply(m_pUi->protectVornPassLabel, m_pUi->protectVornPassLabelLight);
    // A reader hears the link as expanded while the explanations show.
    m_pUi->explanations->setExpanded(m_bExplanations);
}

void VornAlternateSecurity::toggleExplanations()
{
    m_bExplanations = !m_bExplanations;
    showExplanations();
    VornSettings().setValue(kExplanationsKey, m_bExplanations);
    // Qt's Linux bridge does not pass on the link's change of state, which a
    // reader would speak: said in words, as the texts change under it.
    KSAnnouncer::announce(this, m_bExplanations ? tr("Explications affichées.") : tr("Explications masquées."));
}

void VornAlternateSecurity::chooseMode()
{
    // The mode shown chosen again, or followed already: nothing changed.
    if (chosenMode() == m_pShownMode)
        return;
    m_pShownMode = chosenMode();
    showPasswordContainer();
    tellPasswordState();
}

QString VornAlternateSecurity::shownRating() const
{
    return m_pUi->passContainer->isVisibleTo(this) ? VornPassStrength::rating(m_pUi->passGauge->score) : QString();
}

void VornAlternateSecurity::tellPasswordState(const QString& a_sLead)
{
    QStringList lTold;
    if (!a_sLead.isEmpty())
        lTold << a_sLead;
    const QString sRating = shownRating();
    if (!sRating.isEmpty() && sRating != m_sToldRating)
        lTold << tr("Force du mot de passe : %1.").arg(sRating);
    m_sToldRating = sRating;
    const bool bConfirm = m_pUi->validate->isEnabledTo(this);
    if (bConfirm != m_bToldConfirm)
        lTold << (bConfirm ? tr("%1 est disponible.") : tr("%1 n'est plus disponible."))
                     .arg(m_pUi->validate->accessibleName());
    m_bToldConfirm = bConfirm;
    // Away from the focus, in the field or on the modes.
    if (!lTold.isEmpty())
        KSAnnouncer::announce(this, lTold.join(QLatin1Char(' ')));
}

void VornAlternateSecurity::showPasswordContainer()
{
    const bool bPassword = m_pUi->protectVPPass->isChecked() || m_pUi->protectPassword->isChecked();
    m_pUi->passContainer->setVisible(bPassword);
    if (bPassword) {
        computePassStrength();
        m_pUi->validate->setEnabled(passwordAccepted());
    } else {
        m_pUi->validate->setEnabled(true);
    }
}

int VornAlternateSecurity::passwordScore(const QByteArray& a_oUtf8)
{
    enum { Lower, Upper, Digit, Symbol };
    const int n = a_oUtf8.size();
    if (n == 0)
        return 0;
    int L = 0, U = 0, D = 0, Y = 0, CL = 0, CU = 0, CD = 0, T = 0;
    int nPrevious = -1;
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(a_oUtf8.at(i));
        int nClass = Symbol;
        if (c >= 'a' && c <= 'z')
            nClass = Lower;
        else if (c >= 'A' && c <= 'Z')
            nClass = Upper;
        else if (c >= '0' && c <= '9')
            nClass = Digit;
        switch (nClass) {
        case Lower: ++L; CL += nPrevious == Lower; break;
        case Upper: ++U; CU += nPrevious == Upper; break;
        case Digit: ++D; CD += nPrevious == Digit; break;
        default: ++Y; break;
        }
        if (i >= 2 && a_oUtf8.at(i) == a_oUtf8.at(i - 1) && a_oUtf8.at(i - 1) == a_oUtf8.at(i - 2))
            ++T;
        nPrevious = nClass;
    }
    int M = D + Y;
    if (!isAsciiLetter(static_cast<unsigned char>(a_oUtf8.at(0))))
        --M;
    if (n >= 2 && !isAsciiLetter(static_cast<unsigned char>(a_oUtf8.at(n - 1))))
        --M;
    const int G = int(Y > 0) + int(D > 0) + int(L > 0) + int(U > 0) + int(n > 7);
    const int B = (G >= 4 || (n >= 8 && G >= 3)) ? 2 * G : 0;
    return 4 * n + (U > 0 ? 2 * (n - U) : 0) + (L > 0 ? 2 * (n - L) : 0) + 4 * D + 6 * Y + 2 * M + B -
           ((D == 0 && Y == 0) ? n : 0) - ((L == 0 && U == 0 && Y == 0) ? n : 0) - 2 * CU - 2 * CL - 2 * CD - 3 * T;
}

void VornAlternateSecurity::computePassStrength()
{
    QByteArray oBytes = m_pUi->passEdit->text().toUtf8();
    m_pUi->passGauge->score = passwordScore(oBytes);
    oBytes.fill('0');
    m_pUi->passGauge->showScore();
}

bool VornAlternateSecurity::isPasswordValid() const
{
    const QString sText = m_pUi->passEdit->text();
    if (sText.size() < 8)
        return false;
    bool bLower = false, bUpper = false, bDigit = false, bOther = false;
    for (const QChar c : sText) {
        if (c.isDigit())
            bDigit = true;
        else if (c.isLetter() && c.isUpper())
            bUpper = true;
        else if (c.isLetter() && c.isLower())
            bLower = true;
        else
            bOther = true;
        if (bLower && bUpper && bDigit && bOther)
            break;
    }
    return bLower && bUpper && bDigit && bOther && m_pUi->passGauge->score > 79;
}

QString VornAlternateSecurity::generatePassword()
{
    CryptoPP::AutoSeededRandomPool oPool;
    oPool.Reseed(false, 32);
    CryptoPP::SecByteBlock oBlock(16);
    oPool.GenerateBlock(oBlock, oBlock.size());
    char aText[21] = {};
    for (int i = 0; i < 4; ++i) {
        quint32 v = 0;
        std::memcpy(&v, oBlock.data() + 4 * i, 4);
        for (int j = 0; j < 5; ++j) {
            aText[5 * i + j] = kBase85[v % 85];
            v /= 85;
        }
    }
    const QString sPassword = QString::fromLatin1(aText, 20);
    CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(aText), sizeof(aText));
    return sPassword;
}

void VornAlternateSecurity::generate()
{
    KSUserText::setText(m_pUi->passEdit, generatePassword());
    m_bKeptPassword = false;
    computePassStrength();
    m_pUi->validate->setEnabled(m_pUi->passEdit->text().size() > 7);
    // The field fills away from the button, which keeps the focus: a reader
    // is told (the password itself is read in the field).
    tellPasswordState(tr("Un nouveau mot de passe a été généré dans le champ du mot de passe."));
}

void VornAlternateSecurity::confirm()
{
    // One confirmation: a second click before the controller moved on
    // would start the sending twice.
    if (m_bConfirmed)
        return;
    m_bConfirmed = true;
    // The focus waits on the window's holder until the next screen shows,
    // from wherever it was on this screen (Return in the password field
    // confirms too): the sending page that follows has nothing to take it,
    // and the window would give it to that page itself, which says nothing.
    KSBusyFocus::hold({this});
    m_pUi->validate->setEnabled(false);
    const int nMode = chosenMode() ? int(modes().indexOf(chosenMode())) : 3;
    m_pController->setSecurityMode(nMode, m_pUi->passEdit->text());
    emit validate();
}

} // namespace kestrane
