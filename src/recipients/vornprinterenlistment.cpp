#include "vornprinterenlistment.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterEnlistment::VornPrinterEnlistment(VornController& a_oController, bool a_bManage, QWidget* a_pParent)
    : QWidget(a_pParent),
      m_oController(a_oController),
      m_pMailNote(new QPlainTextEdit(this)),
      m_pRecipients(new QLineEdit(this))
{
    m_pRecipients->setObjectName(QStringLiteral("recipientsEdit"));
    m_pRecipients->setPlaceholderText(tr("Adresses des destinataires, séparées par des points-virgules"));
    m_pMailNote->setObjectName(QStringLiteral("mailNote"));
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pSendNow = new QPushButton(tr("Envoyer"), this);
    pSendNow->setObjectName(QStringLiteral("sendNowButton"));
    auto* pValidate = new QPushButton(tr("Valider"), this);
    pValidate->setObjectName(QStringLiteral("validateButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("2 Destinataires"), this));
    pLayout->addWidget(m_pRecipients);
    pLayout->addWidget(m_pMailNote);
    pLayout->addWidget(pBack);
    pLayout->addWidget(pSendNow);
    pLayout->addWidget(pValidate);

    // An address typed and confirmed with Return joins the list at once.
    connect(m_pRecipients, &QLineEdit::returnPressed, this, &VornPrinterEnlistment::takeTypedRecipients);
    connect(pBack, &QPushButton::clicked, this, [this] { emit backToFileSelection(m_lContacts, mailNote()); });
    connect(pSendNow, &QPushButton::clicked, this, [this] {
        takeTypedRecipients();
        emit validateEnlistment(m_lContacts, mailNote(), true);
    });
    connect(pValidate, &QPushButton::clicked, this, [this] {
        takeTypedRecipients();
        emit validateEnlistment(m_lContacts, mailNote(), false);
    });
    if (a_bManage)
        return;
    connect(this, SIGNAL(validateEnlistment(kestrane::VornEnlistmentContactList, QString, bool)), &a_oController,
            SLOT(validateEnlistment(kestrane::VornEnlistmentContactList, QString, bool)));
    connect(this, SIGNAL(backToFileSelection(kestrane::VornEnlistmentContactList, QString)), &a_oController,
            SLOT(backToFileSelection(kestrane::VornEnlistmentContactList, QString)));
}

void VornPrinterEnlistment::addContactMail(const QList<VornEnlistmentContact*>& a_oList)
{
    m_lContacts += a_oList;
}

void VornPrinterEnlistment::takeTypedRecipients()
{
    VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_lContacts);
    if (!pOwner)
        return;
    const QStringList lTyped =
        m_pRecipients->text().split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
    for (const QString& sAddress : lTyped) {
        if (sAddress.compare(m_oController.m_sLogin, Qt::CaseInsensitive) == 0)
            continue;
        bool bKnown = false;
        for (const VornEnlistmentContact* pChild : qAsConst(pOwner->m_lChildren))
            bKnown = bKnown || pChild->m_sUserName.compare(sAddress, Qt::CaseInsensitive) == 0;
        if (!bKnown)
            pOwner->m_lChildren.append(new VornEnlistmentContact(sAddress, false));
    }
    m_pRecipients->clear();
}

void VornPrinterEnlistment::setMailNote(const QString& a_sNote)
{
    m_pMailNote->setPlainText(a_sNote);
}

QString VornPrinterEnlistment::mailNote() const
{
    return m_pMailNote->toPlainText();
}

void VornPrinterEnlistment::updateController()
{
    m_oController.setContacts(m_lContacts);
}

} // namespace kestrane
