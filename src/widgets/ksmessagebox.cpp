#include "ksmessagebox.h"
#include "ui_ksmessagebox.h"

#include "ksfocusreturn.h"
#include "ksutilities.h"

#include <QQueue>

namespace kestrane {

namespace {
QQueue<int> g_oNextAnswers;
}

KSMessageBox::KSMessageBox(const QString& a_sText, QWidget* a_poParent)
    : QDialog(a_poParent)
    , m_poUi(new Ui::messageBox)
{
    m_poUi->setupUi(this);
    connect(m_poUi->okBtn, &QAbstractButton::clicked, this, &QDialog::accept);
    m_poUi->message->setText(a_sText);
    KSUtilities::adjust(this);
    // Closed, the box gives the focus back to the control that had it.
    KSFocusReturn::install();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);
    m_poUi->okBtn->setDefault(true);
    m_poUi->okBtn->setFocus(Qt::OtherFocusReason);
    // The dialog takes the height that the wrapped message needs.
    KSUtilities::fitLabelToText(m_poUi->message);
    adjustSize();
    KSUtilities::nameAfterMessage(this, m_poUi->message);
}

KSMessageBox::~KSMessageBox() = default;

void KSMessageBox::setRichText()
{
    m_poUi->message->setTextFormat(Qt::RichText);
    m_poUi->message->setOpenExternalLinks(true);
    m_poUi->message->setTextInteractionFlags(Qt::TextBrowserInteraction);
    KSUtilities::fitLabelToText(m_poUi->message);
    adjustSize();
    KSUtilities::nameAfterMessage(this, m_poUi->message);
}

int KSMessageBox::exec()
{
    if (!g_oNextAnswers.isEmpty()) {
        const int nAnswer = g_oNextAnswers.dequeue();
        setResult(nAnswer);
        return nAnswer;
    }
    return QDialog::exec();
}

void KSMessageBox::setNextAnswer(int a_nAnswer)
{
    g_oNextAnswers.enqueue(a_nAnswer);
}

} // namespace kestrane
