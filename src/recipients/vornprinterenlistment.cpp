#include "vornprinterenlistment.h"
#include "ui_vornprinterenlistment.h"

#include "core/vornsettingsfile.h"
#include "protection/vornprintercontroller.h"
#include "recipients/vornalternatesecurityalert.h"
#include "recipients/vornprintercontactcell.h"
#include "widgets/ksbusyfocus.h"
#include "widgets/ksstepbar.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace kestrane {

VornPrinterEnlistment::VornPrinterEnlistment(VornController& a_oController, bool a_bManage, QWidget* a_pParent)
    : VornEnlistment(a_oController, a_pParent), m_pUi(new Ui::enlistmentScreen), m_bManage(a_bManage)
{
    m_pUi->setupUi(this);
    KSStepBar::mark(m_pUi->header, 2);
    KSUtilities::adjust(this);

    connect(m_pUi->sendNow, &QPushButton::clicked, this, &VornPrinterEnlistment::sendNow);
    if (!m_bManage) {
        followWizard();
        // Not for a controller of another kind, which has no such steps.
        if (auto* pPrinter = qobject_cast<VornPrinterController*>(&m_oController)) {
            connect(this, &VornPrinterEnlistment::validateEnlistment, pPrinter,
                    &VornPrinterController::validateEnlistment);
            connect(this, QOverload<const VornEnlistmentContactList&, const QString&>::of(
                              &VornEnlistment::backToFileSelection),
                    pPrinter, &VornPrinterController::backToFileSelection);
        }
    }
    setUpForm(*m_pUi, m_pUi->sendNow);

    if (m_oController.document().nSecurityMode == 0)
        m_pUi->alternateSecurityTopContainer->hide();
    connect(m_pUi->alternateSecurity, &QPushButton::clicked, this, [this] { showProtectionAlert(false); });
    // The protection notice sends the user to this button: the keyboard
    // reaches it where it stands, between the receipts and the rights.
    KSTabStop::add(m_pUi->alternateSecurity);
    m_pUi->alternateSecurity->setAccessibleName(protectionButtonName());
    KSTabStop::chain(m_pUi->ackInfo, {m_pUi->alternateSecurity});
}

VornPrinterEnlistment::~VornPrinterEnlistment() = default;

QString VornPrinterEnlistment::protectionButtonName()
{
    return tr("Protection des destinataires sans compte");
}

void VornPrinterEnlistment::showProtectionAlert(bool a_bOfferPreference)
{
    QWidget* pWindow = window();
    VornAlternateSecurityAlert oAlert(m_oController, pWindow);
    oAlert.showPref(a_bOfferPreference);
    oAlert.resize(pWindow->size());
    oAlert.move(pWindow->mapToGlobal(QPoint(0, 0)));
    oAlert.exec();
}

void VornPrinterEnlistment::showEvent(QShowEvent* a_pEvent)
{
    VornEnlistment::showEvent(a_pEvent);
    if (!m_bManage || m_oController.document().nSecurityMode == 0)
        return;
    // Once per protection mode: not again each time the tab or the screen
    // comes back, only when an update chose another mode.
    if (m_oController.document().nSecurityMode == m_nRemindedMode)
        return;
    m_nRemindedMode = m_oController.document().nSecurityMode;
    if (VornSettings().value(QStringLiteral("AlternateSecurityWarning"), false).toBool())
        return;
    QTimer::singleShot(0, this, &VornPrinterEnlistment::remindProtection);
}

void VornPrinterEnlistment::remindProtection()
{
    // The outcome of what the user did comes first: a screen made anew as
    // an update is answered (the document changed meanwhile) shows under
    // that answer, which is read and closed before the reminder opens.
    auto* pOver = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (pOver && pOver->isVisible()) {
        connect(pOver, &QDialog::finished, this,
                [this] { QTimer::singleShot(0, this, &VornPrinterEnlistment::remindProtection); });
        return;
    }
    // Gone meanwhile (another tab): reminded as it shows again.
    if (isVisible())
        showProtectionAlert(true);
    else
        m_nRemindedMode = 0;
}

void VornPrinterEnlistment::updateSecurityMode()
{
    const bool bProtected = m_oController.document().nSecurityMode != 0;
    m_pUi->alternateSecurityTopContainer->setVisible(bProtected);
    if (!bProtected)
        return;
    for (QTreeWidgetItemIterator it(m_pUi->contactList); *it; ++it) {
        if (auto* pRow = qobject_cast<VornPrinterContactCell*>(m_pUi->contactList->itemWidget(*it, 0)))
            pRow->setAlternateSecurity();
    }
}

void VornPrinterEnlistment::setForManagement()
{
    const int nHeight = int(KSUtilities::adjustSizeForCurrentDPI(450));
    setMinimumHeight(nHeight);
    setMaximumHeight(nHeight);
    m_pUi->screenContainer->setMinimumHeight(nHeight);
    m_pUi->screenContainer->setMaximumHeight(nHeight);
    m_pUi->managementGap->changeSize(1, 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pUi->header->hide();
    m_pUi->validateContainer->hide();
}

QString VornPrinterEnlistment::mailNote() const
{
    return m_pUi->mailNote->toPlainText();
}

void VornPrinterEnlistment::unfoldFirstLevel()
{
    m_pUi->contactList->expandToDepth(0);
}

QString VornPrinterEnlistment::typedAddressQuestion()
{
    return tr("Vous avez saisi un contact sans confirmer son ajout à la liste. Êtes-vous sûr de vouloir continuer ?");
}

bool VornPrinterEnlistment::confirmTypedAddressForUpdate()
{
    return confirmTypedAddress(typedAddressQuestion());
}

void VornPrinterEnlistment::validate()
{
    if (!confirmSubmission(typedAddressQuestion(),
                           tr("Vous n'avez spécifié aucun contact à qui partager le document. Êtes-vous sûr de vouloir "
                              "continuer ?")))
        return;
    submit(false);
}

void VornPrinterEnlistment::sendNow()
{
    if (!isEnabled())
        return;
    // A question answered no gives the focus back to the address field,
    // with nothing sent nor waited for.
    if (!confirmSubmission(typedAddressQuestion(),
                           tr("Vous n'avez spécifié aucun contact à qui partager le document. Êtes-vous sûr de vouloir "
                              "continuer ?")))
        return;
    // The focus waits on the window's holder, not handed on through the
    // screen's controls as they are disabled; a question answered yes sends
    // it there straight.
    KSBusyFocus::setEnabled({this}, false);
    submit(true);
}

void VornPrinterEnlistment::submit(bool a_bSendNow)
{
    // A second click before the controller has moved on changes nothing.
    if (!takeSubmission())
        return;
    emit validateEnlistment(m_lRecipients, mailNote(), a_bSendNow);
}

} // namespace kestrane
