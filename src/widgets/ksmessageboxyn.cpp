#include "ksmessageboxyn.h"
#include "ui_ksmessageboxyn.h"

#include "ksfocusreturn.h"
#include "ksutilities.h"

#include "core/vornsettingsfile.h"

#include <QQueue>

namespace kestrane {

namespace {

struct NextAnswer
{
    int nAnswer;
    bool bDontShowAgain;
};
QQueue<NextAnswer> g_oNextAnswers;

} // namespace

KSMessageBoxYN::KSMessageBoxYN(const QString& a_sText, const QString& a_sYesLabel, const QString& a_sNoLabel,
                               QWidget* a_poParent)
    : QDialog(a_poParent)
    , m_poUi(new Ui::messageBoxYN)
{
    m_poUi->setupUi(this);
    connect(m_poUi->yesBtn, &QAbstractButton::clicked, this, &QDialog::accept);
    KSUtilities::adjust(this);
    // Closed, the box gives the focus back to the control that had it.
    KSFocusReturn::install();
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The panel's corners are rounded: nothing is drawn outside them.
    KSUtilities::roundWindowCorners(this, 3);
    m_poUi->message->setText(a_sText);
    m_poUi->yesBtn->setText(a_sYesLabel);
    m_poUi->noBtn->setText(a_sNoLabel);
    // A long label ("Indiquer le chemin du fichier") widens its button: the
    // text stays whole, clear of the edge where the default button's mark is.
    for (QPushButton* pButton : {m_poUi->yesBtn, m_poUi->noBtn}) {
        pButton->ensurePolished();
        const int nText = pButton->fontMetrics().horizontalAdvance(pButton->text());
        pButton->setMinimumWidth(
            qMax(pButton->minimumWidth(), nText + 2 * int(KSUtilities::adjustSizeForCurrentDPI(16.0f))));
    }
    // No box, no gap above the buttons.
    m_poUi->showPref->hide();
    m_poUi->prefSpacer->changeSize(40, 0, QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_poUi->gridLayout_2->invalidate();
    m_poUi->yesBtn->setDefault(true);
    m_poUi->yesBtn->setFocus(Qt::OtherFocusReason);
    // The dialog takes the size that the wrapped message needs.
    KSUtilities::fitLabelToText(m_poUi->message);
    adjustSize();
    KSUtilities::nameAfterMessage(this, m_poUi->message);
    // The no button answers by itself, past reject(): only Escape and the
    // window's close go through reject().
    connect(m_poUi->noBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

KSMessageBoxYN::~KSMessageBoxYN() = default;

void KSMessageBoxYN::linkToPreference(const QString& a_sKey, const QVariant& a_oValue, bool a_bOnlyFirstButton)
{
    if (a_oValue.isValid())
        m_oPrefValue = a_oValue;
    m_sPrefKey = a_sKey;
    // Connected after the buttons' answers, made with the box: the setting
    // is written before exec() returns.
    connect(m_poUi->yesBtn, &QPushButton::clicked, this, &KSMessageBoxYN::savePref);
    if (!a_bOnlyFirstButton)
        connect(m_poUi->noBtn, &QPushButton::clicked, this, &KSMessageBoxYN::savePref);
    m_poUi->showPref->show();
    m_poUi->prefSpacer->changeSize(40, int(KSUtilities::adjustSizeForCurrentDPI(16.0f)), QSizePolicy::Expanding,
                                   QSizePolicy::Fixed);
    m_poUi->gridLayout_2->invalidate();
    adjustSize();
}

void KSMessageBoxYN::addThirdAnswer(const QString& a_sLabel)
{
    if (m_poThirdBtn) {
        m_poThirdBtn->setText(a_sLabel);
        return;
    }
    QPushButton* pNo = m_poUi->noBtn;
    m_poThirdBtn = new QPushButton(a_sLabel, m_poUi->widget);
    m_poThirdBtn->setObjectName(QStringLiteral("thirdBtn"));
    m_poThirdBtn->setSizePolicy(pNo->sizePolicy());
    m_poThirdBtn->setMinimumSize(pNo->minimumSize());
    m_poThirdBtn->setMaximumSize(pNo->maximumSize());
    m_poThirdBtn->setFocusPolicy(pNo->focusPolicy());
    // The form's buttons got the program's font when the box was adjusted.
    m_poThirdBtn->setFont(pNo->font());
    m_poThirdBtn->setStyleSheet(pNo->styleSheet());
    m_poThirdBtn->setFlat(pNo->isFlat());
    m_poThirdBtn->setAutoDefault(pNo->autoDefault());
    m_poThirdBtn->ensurePolished();
    const int nText = m_poThirdBtn->fontMetrics().horizontalAdvance(a_sLabel);
    m_poThirdBtn->setMinimumWidth(
        qMax(m_poThirdBtn->minimumWidth(), nText + 2 * int(KSUtilities::adjustSizeForCurrentDPI(16.0f))));
    const int nAt = m_poUi->horizontalLayout->indexOf(pNo);
    m_poUi->horizontalLayout->insertSpacing(nAt, int(KSUtilities::adjustSizeForCurrentDPI(24.0f)));
    m_poUi->horizontalLayout->insertWidget(nAt, m_poThirdBtn);
    QWidget::setTabOrder(m_poThirdBtn, pNo);
    QWidget::setTabOrder(pNo, m_poUi->yesBtn);
    connect(m_poThirdBtn, &QPushButton::clicked, this, [this] { done(ThirdAnswer); });
    KSUtilities::fitLabelToText(m_poUi->message);
    adjustSize();
}

void KSMessageBoxYN::setAnswerOnlyByButtons()
{
    m_bButtonsOnly = true;
}

void KSMessageBoxYN::setSafeAnswerNo()
{
    m_bButtonsOnly = false;
    m_poUi->noBtn->setDefault(true);
    m_poUi->noBtn->setFocus(Qt::OtherFocusReason);
}

void KSMessageBoxYN::reject()
{
    if (m_bButtonsOnly)
        return;
    QDialog::reject();
}

int KSMessageBoxYN::choose(QWidget* a_pParent, const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn)
{
    KSMessageBoxYN oQuestion(a_sText, a_lAnswers.value(0), a_lAnswers.value(1), a_pParent);
    if (a_lAnswers.size() > 2)
        oQuestion.addThirdAnswer(a_lAnswers.at(2));
    if (a_nReturn == 1)
        oQuestion.setSafeAnswerNo();
    oQuestion.setAnswerOnlyByButtons();
    switch (oQuestion.exec()) {
    case QDialog::Accepted:
        return 0;
    case ThirdAnswer:
        return 2;
    default:
        return 1;
    }
}

int KSMessageBoxYN::exec()
{
    if (g_oNextAnswers.isEmpty())
        return QDialog::exec();
    const NextAnswer oNext = g_oNextAnswers.dequeue();
    if (oNext.bDontShowAgain && m_poUi->showPref->isVisibleTo(this))
        m_poUi->showPref->setChecked(true);
    // The same path as a real press: the buttons' own connections answer.
    if (oNext.nAnswer == QDialog::Accepted)
        m_poUi->yesBtn->click();
    else if (oNext.nAnswer == ThirdAnswer && m_poThirdBtn)
        m_poThirdBtn->click();
    else
        m_poUi->noBtn->click();
    return result();
}

void KSMessageBoxYN::setText(const QString& a_sText)
{
    m_poUi->message->setText(a_sText);
    KSUtilities::fitLabelToText(m_poUi->message);
    adjustSize();
    KSUtilities::nameAfterMessage(this, m_poUi->message);
}

void KSMessageBoxYN::setNextAnswer(int a_nAnswer, bool a_bDontShowAgain)
{
    g_oNextAnswers.enqueue({a_nAnswer, a_bDontShowAgain});
}

void KSMessageBoxYN::savePref()
{
    if (!m_poUi->showPref->isChecked())
        return;
    VornSettings().setValue(m_sPrefKey, m_oPrefValue.isValid() ? m_oPrefValue : QVariant(true));
}

} // namespace kestrane
