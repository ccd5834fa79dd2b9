#pragma once

#include <QDialog>
#include <QVariant>

#include <memory>

class QPushButton;

namespace Ui {
class messageBoxYN;
}

namespace kestrane {

// The program's question: a frameless rounded panel with two buttons whose
// labels the caller gives. The button that Return presses (the default one,
// yes unless the caller says otherwise) wears a border; Tab moves between the
// buttons and Return follows the focus. exec() returns QDialog::Accepted for the yes button,
// QDialog::Rejected for the no button or Escape (unless the box answers only
// by its buttons). It can carry a "do not show
// again" box bound to a plain settings key; the caller reads that key itself
// before asking.
class KSMessageBoxYN : public QDialog
{
    Q_OBJECT

public:
    KSMessageBoxYN(const QString& a_sText, const QString& a_sYesLabel, const QString& a_sNoLabel,
                   QWidget* a_poParent = nullptr);
    ~KSMessageBoxYN() override;

    // Shows the box and binds it to the key: when it is checked as a button is
    // pressed, the key receives the value (true when the value is invalid).
    // With a_bOnlyFirstButton only the yes button saves.
    void linkToPreference(const QString& a_sKey, const QVariant& a_oValue, bool a_bOnlyFirstButton);

    // For a question whose no button cannot be undone ("Quitter"): Escape and
    // the window's close are ignored, only a button answers.
    void setAnswerOnlyByButtons();

    // What exec() returns for the third button (addThirdAnswer).
    static constexpr int ThirdAnswer = 2;

    // A third answer for a question that has three: a button labelled
    // a_sLabel, "thirdBtn", dressed as the no button and standing before it;
    // Tab goes from it to no, then yes.
    void addThirdAnswer(const QString& a_sLabel);

    // For a question whose yes loses something (the print job, unsaved
    // changes, recipients): Return and Escape answer no, and no is the button
    // marked as the one Return presses. Tab still reaches yes.
    void setSafeAnswerNo();

    int exec() override;

    // A question over a_pParent with two or three answers (a_lAnswers: the yes
    // button's label, the no button's, then the third's) that only a button
    // answers; a_nReturn (0 or 1) is the one Return presses. The index of the
    // answer chosen.
    static int choose(QWidget* a_pParent, const QString& a_sText, const QStringList& a_lAnswers, int a_nReturn);

    // A question whose subject changes while it is open says so at once.
    void setText(const QString& a_sText);

    // Test seam: the next exec() of any question presses the yes button
    // (QDialog::Accepted), the third button (ThirdAnswer, when the box has
    // one) or the no button (anything else) at once, with the box
    // checked when a_bDontShowAgain is set, without showing the dialog. Answers
    // queue up in the order they are given.
    static void setNextAnswer(int a_nAnswer, bool a_bDontShowAgain = false);

public slots:
    void savePref();
    // Escape and the window's close end here; the no button does not.
    void reject() override;

private:
    std::unique_ptr<Ui::messageBoxYN> m_poUi;
    QPushButton* m_poThirdBtn = nullptr;
    QString m_sPrefKey;
    QVariant m_oPrefValue;
    bool m_bButtonsOnly = false;
};

} // namespace kestrane
