#include "vornprinterselectfile.h"

#include "protection/vornprintercontroller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane {

VornPrinterSelectFile::VornPrinterSelectFile(VornPrinterController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_oController(a_oController), m_pTitle(new QLineEdit(this)), m_pExisting(new QLabel(this))
{
    m_pTitle->setObjectName(QStringLiteral("documentTitle"));
    m_pExisting->setObjectName(QStringLiteral("existingDocument"));
    m_pExisting->setTextFormat(Qt::PlainText);
    m_pExisting->hide();
    auto* pValidate = new QPushButton(tr("Valider"), this);
    pValidate->setObjectName(QStringLiteral("validateButton"));
    auto* pModify = new QPushButton(tr("Modifier un document existant"), this);
    pModify->setObjectName(QStringLiteral("modifyButton"));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("1 Document"), this));
    pLayout->addWidget(m_pTitle);
    pLayout->addWidget(m_pExisting);
    pLayout->addWidget(pModify);
    pLayout->addStretch();
    pLayout->addWidget(pValidate);

    connect(pValidate, &QPushButton::clicked, this,
            [this] { m_oController.validateDocumentFile(QString(), m_pTitle->text()); });
    connect(pModify, &QPushButton::clicked, this, [this] { m_oController.openModifyDocument(m_pTitle->text()); });
}

void VornPrinterSelectFile::setDocumentTitle(const QString& a_sTitle)
{
    m_pTitle->setText(a_sTitle);
    updateScreen();
}

void VornPrinterSelectFile::updateScreen()
{
    const QString& sVersion = m_oController.m_sVersion;
    const bool bStored = !sVersion.isEmpty() && sVersion != QLatin1String("0.0");
    m_pExisting->setText(m_oController.m_sExistingDocumentName);
    m_pExisting->setVisible(bStored);
}

} // namespace kestrane
