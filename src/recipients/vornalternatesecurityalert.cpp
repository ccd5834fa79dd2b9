/*
 * Warns how recipients without an account will reach protected content. It shows only the
 * explanation for the document's security mode and, for modes 1 and 2, the content password with
 * copy, mail and hide actions. A second dialog lists the recipients' addresses from the document's
 * contacts and is opened modally from the first. The preference row stays hidden until
 * showPref(true) is called after construction; then closing the dialog in any way, with the box
 * ticked, records the warning setting.
 */
#include "vornalternatesecurityalert.h"
#include "ui_vornalternatesecurityalert.h"
#include "ui_vorntempuserlist.h"

#include "app/vorncontroller.h"
#include "core/vornsettingsfile.h"
#include "recipients/vornpasswordshare.h"
#include "recipients/vornprinterenlistment.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"


namespace kestrane {

VornAlternateSecurityAlert::VornAlternateSecurityAlert(VornController& a_oController, QWidget* a_pParent)
    : QDialog(a_pParent), m_pUi(new Ui::alternateSecurityAlert), m_pController(&a_oController)
{
    // A veil dims the window behind the panel; where nothing blends it, it
    // dims a white ground, as it would the screens.
    KSUtilities::setTranslucentGround(this, Qt::white);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_pUi->setupUi(this);
    m_pUi->warningTitle->setText(tr("Attention, une sécurité particulière a été appliqué sur ce contenu pour les "
                                    "destinataires ne disposant pas (encore) d'un compte VornPass :"));
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->warningTitle);
    m_pUi->securityVornPassPasswordLabel->setText(
        tr("Les destinataires devront obligatoirement créer leur compte VornPass puis saisir le mot de passe qui a été "
           "appliqué sur ce contenu afin de pouvoir y accéder."));
    m_pUi->securityPassword->setText(
        tr("Les destinataires n'auront pas besoin de créer de compte VornPass pour accéder à leur contenu, il leur "
           "sera cependant demandé de saisir le mot de passe protégeant ce contenu."));
    // Each part is escaped on its own before going into the markup, so only the second, the
    // caution, takes the colour.
    m_pUi->securityLink->setText(
        QStringLiteral("<p align=\"justify\">%1<span style=\"color:#a65e00;\">%2</span>.</p>")
            .arg(tr("Les destinataires n'auront pas besoin de créer de compte VornPass, ils pourront accéder à leur "
                    "contenu à directement à l'aide du lien qu'ils recevront par Email. ")
                     .toHtmlEscaped(),
                 tr("(Il s'agit d'un mode de protection non recommandé pour les contenus les plus sensibles)")
                     .toHtmlEscaped()));
    m_pUi->passwordSendExpl->setText(tr("Le mot de passe de ce contenu devra leur être fourni par vos propres moyens. "
                                        "Le mot de passe qui a été défini pour ce contenu est le suivant :"));
    // The button's icon where the sentence names the button (%1); a reader
    // is told its name there.
    const QString sAgain = tr("Vous pourrez ouvrir cette fenêtre à nouveau à l'aide du bouton %1 présent sur l'écran "
                              "de sélection des destinataires");
    // The sentence is escaped before the image goes in, so only the inserted tag stays markup; the
    // icon stands where %1 was.
    m_pUi->openAgainDesc->setText(
        QStringLiteral("<p>%1</p>")
            .arg(sAgain.toHtmlEscaped().arg(
                QStringLiteral("<img src=\":/images/Resources/greenLockMini.png\" height=\"12\"/>"))));
    m_pUi->openAgainDesc->setAccessibleName(
        sAgain.arg(tr("« %1 »").arg(VornPrinterEnlistment::protectionButtonName())));
    m_pUi->hidePassword->setText(tr("Masquer"));
    // What a press does next, and to what: the text alone says "Masquer".
    m_pUi->hidePassword->setAccessibleName(tr("Masquer le mot de passe"));
    KSUtilities::adjust(this);

    // Mode 1 keeps the account-and-password text, 2 the password-only text, and 3 the link text.
    // Any other value keeps all three and hides the password, since only modes 1 and 2 fill it.
    const int nMode = m_pController->document().nSecurityMode;
    if (nMode == 1 || nMode == 2)
        m_pUi->password->setText(m_pController->document().sContentPassword);
    else
        m_pUi->passwordContainer->hide();
    if (nMode == 3) {
        m_pUi->securityPassword->hide();
        m_pUi->securityVornPassPasswordLabel->hide();
    } else if (nMode == 2) {
        m_pUi->securityLink->hide();
        m_pUi->securityVornPassPasswordLabel->hide();
    } else if (nMode == 1) {
        m_pUi->securityLink->hide();
        m_pUi->securityPassword->hide();
    }

    // Both endings lead to alertClosed, so Escape or a close records the preference just as OK
    // does.
    connect(this, &QDialog::accepted, this, &VornAlternateSecurityAlert::alertClosed);
    connect(this, &QDialog::rejected, this, &VornAlternateSecurityAlert::alertClosed);
    connect(m_pUi->okBtn, &QPushButton::clicked, this, &QDialog::accept);
    KSKeyboard::install(this, m_pUi->okBtn);
    connect(m_pUi->copyPassword, &QPushButton::clicked, this,
            [this] { VornPasswordShare::copyToClipboard(m_pUi->password->text()); });
    connect(m_pUi->mailPassword, &QPushButton::clicked, this, [this] {
        // The draft goes to the addresses getMailWithTempID gives for the contacts, with the
        // document title and the field's text, whether hidden or shown.
        VornPasswordShare::openMailDraft(VornEnlistmentContact::getMailWithTempID(m_pController->document().lContacts),
                                         m_pController->document().sTitle, m_pUi->password->text());
    });
    connect(m_pUi->hidePassword, &QPushButton::clicked, this, [this] {
        // The field starts in Normal echo under the label Masquer. One press turns it to Password
        // and the label to Afficher; the next press turns both back.
        const bool bHide = m_pUi->password->echoMode() == QLineEdit::Normal;
        m_pUi->password->setEchoMode(bHide ? QLineEdit::Password : QLineEdit::Normal);
        m_pUi->hidePassword->setText(bHide ? tr("Afficher") : tr("Masquer"));
        m_pUi->hidePassword->setAccessibleName(bHide ? tr("Afficher le mot de passe") : tr("Masquer le mot de passe"));
    });
    connect(m_pUi->showRecipients, &QPushButton::clicked, this, [this] {
        // Modal and on the stack: the list is built from the contacts at each press and is gone
        // once closed.
        VornTempUserList oList(m_pController, this);
        oList.exec();
    });
    KSTabStop::add({m_pUi->copyPassword, m_pUi->mailPassword, m_pUi->hidePassword, m_pUi->showRecipients});
    resize(sizeHint());
    // Hidden by default; only showPref(true) brings the preference and its explanation back.
    m_pUi->doNotShowAgain->hide();
    m_pUi->openAgainDesc->hide();
}

VornAlternateSecurityAlert::~VornAlternateSecurityAlert() = default;

void VornAlternateSecurityAlert::showPref(bool a_bShow)
{
    // Remembered so that alertClosed writes nothing for a dialog that never showed the box, even
    // if the box is ticked.
    m_bPreference = a_bShow;
    m_pUi->doNotShowAgain->setVisible(a_bShow);
    m_pUi->openAgainDesc->setVisible(a_bShow);
}

void VornAlternateSecurityAlert::alertClosed()
{
    if (!m_bPreference || !m_pUi->doNotShowAgain->isChecked())
        return;
    // The key is only ever set to true here; nothing in these dialogs clears it.
    VornSettings().setValue(QStringLiteral("AlternateSecurityWarning"), true);
}

VornTempUserList::VornTempUserList(VornController* a_pController, QWidget* a_pParent)
    : QDialog(a_pParent), m_pUi(new Ui::TempUserListScreen)
{
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    KSUtilities::adjust(this);
    // A reader hears it as the dialog's name.
    KSUtilities::nameAfterMessage(this, m_pUi->label);
    connect(m_pUi->okBtn, &QPushButton::clicked, this, &QDialog::accept);
    KSKeyboard::install(this, m_pUi->okBtn);
    KSTabStop::add(m_pUi->okBtn);

    // The addresses are text, never markup.
    QString sHtml = QStringLiteral("<div style='text-align: center; vertical-align: middle;'>");
    // One block per address, in the order getMailWithTempID returns them; with no addresses the
    // outer block is left empty.
    for (const QString& sMail : VornEnlistmentContact::getMailWithTempID(a_pController->document().lContacts))
        sHtml += QStringLiteral("<div style='margin-bottom: 4px;'>") + sMail.toHtmlEscaped() + QStringLiteral("</div>");
    sHtml += QStringLiteral("</div>");
    m_pUi->userlist->setHtml(sHtml);
}

VornTempUserList::~VornTempUserList() = default;

} // namespace kestrane
