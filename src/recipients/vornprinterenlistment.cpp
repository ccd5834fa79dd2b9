#include "vornprinterenlistment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterEnlistment::VornPrinterEnlistment(VornController& a_oController, bool a_bManage, QWidget* a_pParent)
    : QWidget(a_pParent), m_oController(a_oController), m_pMailNote(new QPlainTextEdit(this))
{
    m_pMailNote->setObjectName(QStringLiteral("mailNote"));
    auto* pBack = new QPushButton(tr("Précédent"), this);
    pBack->setObjectName(QStringLiteral("backButton"));
    auto* pSendNow = new QPushButton(tr("Envoyer"), this);
    pSendNow->setObjectName(QStringLiteral("sendNowButton"));
    auto* pValidate = new QPushButton(tr("Valider"), this);
    pValidate->setObjectName(QStringLiteral("validateButton"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("2 Destinataires"), this));
    pLayout->addWidget(m_pMailNote);
    pLayout->addWidget(pBack);
    pLayout->addWidget(pSendNow);
    pLayout->addWidget(pValidate);

    connect(pBack, &QPushButton::clicked, this, [this] { emit backToFileSelection(m_lContacts, mailNote()); });
    connect(pSendNow, &QPushButton::clicked, this, [this] { emit validateEnlistment(m_lContacts, mailNote(), true); });
    connect(pValidate, &QPushButton::clicked, this,
            [this] { emit validateEnlistment(m_lContacts, mailNote(), false); });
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
