#include "vornprintercontactcell.h"
#include "ui_vornprintercontactcell.h"

#include "recipients/vornenlistmentcontact.h"
#include "widgets/ksaccessibility.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QTreeWidget>

namespace kestrane {

namespace {
int adj(float a_fLength)
{
    return int(KSUtilities::adjustSizeForCurrentDPI(a_fLength));
}

const char* const kRowStyle =
    "* { outline: 0; background: transparent; }"
    "QLabel#contactMail { font-size: 14px; color: black; }"
    "QCheckBox#ackState { spacing: 0px; margin-top: 1px; margin-left: 3px; }"
    "QCheckBox#ackState::indicator { width: 32px; height: 24px; }"
    "QCheckBox#ackState::indicator:unchecked { image: url(:/images/Resources/ack_off.png); }"
    "QCheckBox#ackState::indicator:checked { image: url(:/images/Resources/ack_on.png); }"
    "QCheckBox#privateContact { spacing: 0px; margin-top: 1px; margin-left: 3px; }"
    "QCheckBox#privateContact::indicator { width: 42px; height: 16px; }"
    "QCheckBox#privateContact::indicator:unchecked { image: url(:/images/Resources/private-gray.png); }"
    "QCheckBox#privateContact::indicator:checked { image: url(:/images/Resources/private.png); }"
    "QToolTip { color: white; background: rgb(0, 102, 160); border: 1px solid white; opacity: 255; "
    "font-size: 14px; }";

const char* const kCannotBePrivateStyle =
    "QCheckBox  {spacing: 0px;background: transparent;margin-top: 1px;margin-left: 3px;}QCheckBox::indicator  "
    "{width: 42px;height: 16px;image: url(:/images/Resources/cannot_be_private.png);}QToolTip { color: white; "
    "background: rgb(0, 102, 160); border: 1px solid white; opacity: 255; font-size: 14px; }";
} // namespace

VornPrinterContactCell::VornPrinterContactCell(VornEnlistmentContact* a_pContact, const Controls& a_oControls,
                                               QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::contactCell), m_pContact(a_pContact), m_oControls(a_oControls)
{
    m_pUi->setupUi(this);
    // One icon for every row: a list of thousands of recipients reads the
    // picture once.
    static const QIcon oDeleteIcon(QStringLiteral(":/images/Resources/btn_supprimer_contact.png"));
    m_pUi->deleteContact->setIcon(oDeleteIcon);
    KSUtilities::adjust(this);
    // The row's parts take their look from this one style sheet, read once
    // for the row: a list of thousands of recipients feels every sheet.
    setStyleSheet(KSUtilities::scaledStyleSheet(QString::fromLatin1(kRowStyle)));

    m_pUi->rights->setImages(QStringLiteral("://images/Resources/btn_tous_lecteurs.png"),
                             QStringLiteral("://images/Resources/btn_tous_lecteurs_bg_non.png"),
                             QStringLiteral("://images/Resources/btn_tous_lecteurs_bg_oui.png"));
    m_pUi->rights->setSwitchOn(m_pContact->getCanAddRights());
    m_pUi->contactMail->lower();
    if (!m_oControls.rights)
        m_pUi->rights->hide();
    if (m_pContact->m_bOwner || !m_oControls.acknowledgement) {
        m_pUi->ackState->hide();
    } else {
        m_pUi->ackState->show();
        m_pUi->ackState->setChecked(m_pContact->m_bAcknowledge);
    }
    updateContactText();

    if (m_pContact->m_bPrivateSettable) {
        m_pUi->privateContact->setEnabled(true);
        m_pUi->privateContact->setChecked(m_pContact->m_bPrivate);
    } else {
        // A box that cannot be ticked: unticked and unavailable, its tooltip
        // saying why (a reader hears it as its description).
        m_pUi->privateContact->setChecked(false);
        m_pUi->privateContact->setEnabled(false);
        m_pUi->privateContact->setToolTip(tr("Ce contact est déjà référencé dans un autre annuaire que le vôtre, vous "
                                             "ne pouvez donc le rendre privé."));
        m_pUi->privateContact->setStyleSheet(QString::fromLatin1(kCannotBePrivateStyle));
    }

    // The row's controls are reached with Tab, left to right.
    KSTabStop::add({m_pUi->ackState, m_pUi->privateContact, m_pUi->rights, m_pUi->deleteContact});

    connect(m_pUi->deleteContact, &QPushButton::clicked, this, [this] { emit deleteContact(this); });
    connect(m_pUi->rights, &QPushButton::clicked, this,
            [this] { emit toggleRights(this, !m_pUi->rights->isSwitchOn()); });
    connect(m_pUi->privateContact, &QCheckBox::toggled, this, [this](bool a_bChecked) {
        if (!m_pContact->m_bPrivateSettable)
            return;
        m_pContact->m_bPrivate = a_bChecked;
        emit togglePrivate();
    });
    connect(m_pUi->ackState, &QCheckBox::toggled, this,
            [this](bool a_bChecked) { m_pContact->m_bAcknowledge = a_bChecked; });

    if (m_pContact->m_nSecurityMode != 0)
        setAlternateSecurity();
    // Built while the list waits for a look-up: what a reader was told of
    // the controls as they were made is not what they are.
    if (!isEnabled())
        KSAccessibility::renewObjects(this);
}

VornPrinterContactCell::~VornPrinterContactCell() = default;

QString VornPrinterContactCell::mail() const
{
    return m_pContact->m_sUserName;
}

void VornPrinterContactCell::updateContactText()
{
    // The address comes from the service or from what the user typed: it is
    // plain text, or escaped inside the rich text of the owner's and an
    // inactive account's rows; never read as markup.
    const QString sMail = m_pContact->m_sUserName.toHtmlEscaped();
    const QString sSize = QString::number(adj(14));
    if (m_pContact->m_bOwner) {
        m_pUi->deleteContact->hide();
        m_pUi->rights->hide();
        m_pUi->privateContact->hide();
        m_pUi->contactMail->setTextFormat(Qt::RichText);
        m_pUi->contactMail->setText(
            tr("<html><head/><body><span style=\"font-size:%1px; color: #6C6C6C;\">%2</span><span "
               "style=\"font-size:%1px; color:#0066A0; font-style: italic;\"> (Vous êtes le "
               "propriétaire)</span></body></html>")
                .arg(sSize, sMail));
        nameControls();
        return;
    }
    m_pUi->privateContact->setVisible(m_oControls.privateBox);
    m_pUi->deleteContact->show();
    m_pUi->rights->setVisible(m_oControls.rights);
    if (m_pContact->m_bInactive) {
        m_pUi->contactMail->setTextFormat(Qt::RichText);
        m_pUi->contactMail->setText(
            tr("<html><head/><body><span style=\"font-size:%1px; color: #6C6C6C;\">%2</span><span "
               "style=\"font-size:%1px; color:#B84A00; font-style: italic;\"> (L'utilisateur a supprimé son "
               "compte)</span></body></html>")
                .arg(sSize, sMail));
        m_pUi->rights->setEnabled(false);
    } else {
        // The common row: plain text in the label's own size and colour, with
        // no text document behind it, which a list of thousands would feel.
        m_pUi->contactMail->setTextFormat(Qt::PlainText);
        m_pUi->contactMail->setText(m_pContact->m_sUserName);
    }
    nameControls();
}

void VornPrinterContactCell::nameControls()
{
    // What a screen reader says of the row (its text) and of its controls:
    // what each does, and for whom, as the reader does not see the address
    // beside them.
    const QString& sMail = m_pContact->m_sUserName;
    setAccessibleName(m_pUi->contactMail->textFormat() == Qt::RichText
                          ? QTextDocumentFragment::fromHtml(m_pUi->contactMail->text()).toPlainText()
                          : sMail);
    m_pUi->ackState->setAccessibleName(tr("Accusé de réception : %1").arg(sMail));
    m_pUi->privateContact->setAccessibleName(tr("Contact privé : %1").arg(sMail));
    m_pUi->rights->setAccessibleName(tr("Autoriser le partage : %1").arg(sMail));
    m_pUi->deleteContact->setAccessibleName(tr("Supprimer %1").arg(sMail));
}

void VornPrinterContactCell::setAlternateSecurity()
{
    if (m_pContact->m_nSecurityMode >= 2) {
        m_pUi->rights->setSwitchOn(false);
        m_pUi->rights->setEnabled(false);
        m_pUi->rights->setToolTip(tr("Vous ne pouvez autoriser ce contact à partager le contenu, celui-ci ne "
                                     "disposant pas d'un compte VornPass"));
    }
    if (m_pItem)
        m_pItem->setData(0, Qt::SizeHintRole, QSize(0, adj(40)));
    m_pUi->contactContainer->setMinimumHeight(adj(40));
    m_pUi->contactContainer->setMaximumHeight(adj(40));
}

void VornPrinterContactCell::setWidgetItem(QTreeWidget* a_pTree, QTreeWidgetItem* a_pItem, int a_nDepth)
{
    m_pItem = a_pItem;
    m_nDepth = a_nDepth;
    m_pTree = a_pTree;
    for (VornEnlistmentContact* pChild : qAsConst(m_pContact->m_lChildren)) {
        // Made in the tree's viewport, where it will be shown: a row that
        // changed parents would be styled twice.
        auto* pRow = new VornPrinterContactCell(pChild, m_oControls, a_pTree->viewport());
        auto* pItem = new QTreeWidgetItem(a_pItem);
        pRow->setWidgetItem(a_pTree, pItem, a_nDepth + 1);
        connect(pRow, &VornPrinterContactCell::deleteContact, this, &VornPrinterContactCell::deleteContact);
        connect(pRow, &VornPrinterContactCell::toggleRights, this, &VornPrinterContactCell::toggleRights);
        connect(pRow, &VornPrinterContactCell::togglePrivate, this, &VornPrinterContactCell::togglePrivate);
        a_pTree->setItemWidget(pItem, 0, pRow);
    }
}

VornPrinterContactCell* VornPrinterContactCell::rowOf(QTreeWidget* a_pTree, QTreeWidgetItem* a_pItem)
{
    return a_pTree ? qobject_cast<VornPrinterContactCell*>(a_pTree->itemWidget(a_pItem, 0)) : nullptr;
}

template <class Visit>
void VornPrinterContactCell::forEachChildRow(QTreeWidget* a_pTree, Visit a_fVisit)
{
    if (!m_pItem)
        return;
    for (int i = 0; i < m_pItem->childCount(); ++i) {
        if (VornPrinterContactCell* pRow = rowOf(a_pTree, m_pItem->child(i)))
            a_fVisit(pRow);
    }
}

void VornPrinterContactCell::setPrivateState(QTreeWidget* a_pTree, bool a_bPrivate, bool a_bRecursive)
{
    if (m_pContact->m_bPrivateSettable) {
        m_pContact->m_bPrivate = a_bPrivate;
        const QSignalBlocker oBlock(m_pUi->privateContact);
        m_pUi->privateContact->setChecked(a_bPrivate);
    }
    if (a_bRecursive)
        forEachChildRow(a_pTree,
                        [&](VornPrinterContactCell* a_pRow) { a_pRow->setPrivateState(a_pTree, a_bPrivate, true); });
}

void VornPrinterContactCell::setRightsState(QTreeWidget* a_pTree, bool a_bRights, bool a_bRecursive)
{
    if (m_pUi->rights->isEnabled()) {
        m_pContact->setCanAddRights(a_bRights);
        m_pUi->rights->setSwitchOn(a_bRights);
    }
    if (a_bRecursive)
        forEachChildRow(a_pTree,
                        [&](VornPrinterContactCell* a_pRow) { a_pRow->setRightsState(a_pTree, a_bRights, true); });
}

void VornPrinterContactCell::showPrivate(QTreeWidget* a_pTree)
{
    m_oControls.privateBox = true;
    if (!m_pContact->m_bOwner)
        m_pUi->privateContact->show();
    forEachChildRow(a_pTree, [&](VornPrinterContactCell* a_pRow) { a_pRow->showPrivate(a_pTree); });
}

void VornPrinterContactCell::acknowledge(QTreeWidget* a_pTree, int a_nChoice)
{
    bool bChange = a_nChoice >= 0 && a_nChoice <= 3;
    // Only a recipient the service said is of the company (the team) is
    // left alone: one whose company is not known gets the receipt.
    if (a_nChoice == 1 && m_pContact->company() == VornEnlistmentContact::Belonging::Member)
        bChange = false;
    if (a_nChoice == 2 && m_pContact->team() == VornEnlistmentContact::Belonging::Member)
        bChange = false;
    if (bChange) {
        const bool bOn = a_nChoice != 3;
        const QSignalBlocker oBlock(m_pUi->ackState);
        m_pUi->ackState->setChecked(bOn);
        m_pContact->m_bAcknowledge = bOn;
    }
    forEachChildRow(a_pTree, [&](VornPrinterContactCell* a_pRow) { a_pRow->acknowledge(a_pTree, a_nChoice); });
}

void VornPrinterContactCell::paintEvent(QPaintEvent* a_pEvent)
{
    QStyleOption oOption;
    oOption.initFrom(this);
    QPainter oPainter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &oOption, &oPainter, this);
    QWidget::paintEvent(a_pEvent);
    placeControls();
}

void VornPrinterContactCell::placeControls()
{
    // The row spans the tree's visible width less its indentation, so the
    // controls (pushed right by the row's layout) line up at every depth.
    if (m_pUi->rights->isHidden() || !m_pItem)
        return;
    const int nMargin = m_pTree ? m_pTree->verticalScrollBar()->width() + adj(16) : 64;
    const int nViewport = parentWidget() ? parentWidget()->width() : width();
    const int nIndent = adj(32) * m_nDepth;
    const QSize oContents = sizeHint();
    QSize oHint(oContents.width(), qMax(oContents.height(), adj(40)));
    if (nViewport > oContents.width() + nIndent + nMargin)
        oHint.setWidth(nViewport - nMargin - nIndent);
    // Only a change is written: the tree lays its rows out again after it.
    if (m_pItem->data(0, Qt::SizeHintRole).toSize() == oHint)
        return;
    m_pItem->setData(0, Qt::SizeHintRole, oHint);
    setMinimumWidth(oHint.width());
}

} // namespace kestrane
