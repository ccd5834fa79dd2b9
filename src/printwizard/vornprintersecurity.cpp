#include "vornprintersecurity.h"

#include "app/vorncontroller.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

namespace {

QPushButton* addButton(QWidget* a_pParent, QLayout* a_pLayout, const QString& a_sText, const char* a_sName)
{
    auto* pButton = new QPushButton(a_sText, a_pParent);
    pButton->setObjectName(QString::fromLatin1(a_sName));
    a_pLayout->addWidget(pButton);
    return pButton;
}

} // namespace

VornPrinterSecurity::VornPrinterSecurity(VornController& a_oController, bool a_bManage, QWidget* a_pParent)
    : QWidget(a_pParent),
      m_oController(a_oController),
      m_pForbidPrint(new QCheckBox(tr("Interdire l'impression"), this)),
      m_pForbidDownload(new QCheckBox(tr("Interdire le téléchargement"), this)),
      m_pSaveLocal(new QCheckBox(tr("Ne pas envoyer le contenu sur le serveur"), this)),
      m_pSendMail(new QCheckBox(tr("Envoyer un mail aux destinataires"), this))
{
    m_pForbidPrint->setObjectName(QStringLiteral("forbidPrint"));
    m_pForbidDownload->setObjectName(QStringLiteral("forbidDownload"));
    m_pSaveLocal->setObjectName(QStringLiteral("saveLocal"));
    m_pSendMail->setObjectName(QStringLiteral("sendMail"));
    m_pSendMail->setChecked(true);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("3 Options"), this));
    pLayout->addWidget(m_pForbidPrint);
    pLayout->addWidget(m_pForbidDownload);
    QPushButton* pWatermark = addButton(this, pLayout, tr("Filigrane"), "watermarkTile");
    QPushButton* pTextPrint = addButton(this, pLayout, tr("Mentions imprimées"), "textPrintTile");
    QPushButton* pInfoFilter = addButton(this, pLayout, tr("Anti-capture d'écran"), "infoFilterTile");
    QPushButton* pPeriod = addButton(this, pLayout, tr("Période de consultation"), "periodTile");
    QPushButton* pTags = addButton(this, pLayout, tr("Mots-clés"), "tagsTile");
    pLayout->addWidget(m_pSaveLocal);
    pLayout->addWidget(m_pSendMail);
    QPushButton* pBack = addButton(this, pLayout, tr("Précédent"), "backButton");
    QPushButton* pValidate = addButton(this, pLayout, tr("Valider"), "validateButton");

    connect(pValidate, &QPushButton::clicked, this, [this] {
        m_oController.m_bSaveLocal = m_pSaveLocal->isChecked();
        m_oController.m_bSendMail = m_pSendMail->isChecked();
        emit validateOptions(printable(), downloadable());
    });
    connect(pBack, &QPushButton::clicked, this, [this] { emit backToEnlistment(printable(), downloadable()); });
    if (a_bManage)
        return;
    connect(this, SIGNAL(validateOptions(bool, bool)), &a_oController, SLOT(validateOptions(bool, bool)));
    connect(this, SIGNAL(backToEnlistment(bool, bool)), &a_oController, SLOT(backToEnlistment(bool, bool)));
    connect(pWatermark, SIGNAL(clicked()), &a_oController, SLOT(openWatermark()));
    connect(pTextPrint, SIGNAL(clicked()), &a_oController, SLOT(openTextPrint()));
    connect(pInfoFilter, SIGNAL(clicked()), &a_oController, SLOT(openInfoFilter()));
    connect(pPeriod, SIGNAL(clicked()), &a_oController, SLOT(openPeriod()));
    connect(pTags, SIGNAL(clicked()), &a_oController, SLOT(openTags()));
}

void VornPrinterSecurity::loadOptions(bool a_bPrintable, bool a_bDownloadable, bool, bool)
{
    m_pForbidPrint->setChecked(!a_bPrintable);
    m_pForbidDownload->setChecked(!a_bDownloadable);
}

bool VornPrinterSecurity::printable() const
{
    return !m_pForbidPrint->isChecked();
}

bool VornPrinterSecurity::downloadable() const
{
    return !m_pForbidDownload->isChecked();
}

void VornPrinterSecurity::setForManagement() {}

void VornPrinterSecurity::updateController()
{
    m_oController.m_bPrintable = printable();
    m_oController.m_bDownloadable = downloadable();
}

} // namespace kestrane
