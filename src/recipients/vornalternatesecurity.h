#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class QRadioButton;

namespace Ui {
class AlternateSecurity;
}

namespace kestrane {

class VornController;

// The strength gauge of a content password: a colour ramp from red to green
// around the score and its rating. A screen reader finds a text, the rating
// it shows, told again as it changes.
class VornPassStrength : public QWidget
{
    Q_OBJECT

public:
    explicit VornPassStrength(QWidget* a_pParent = nullptr);

    // Written by the protection screen; not clamped.
    int score = 0;

    // The rating shown for a score.
    static QString rating(int a_nScore);
    // Shows the score written, and tells a reader a new rating.
    void showScore();

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    QString m_sShown;
};

// How recipients who have no account yet reach the content: account only,
// account and password, password only, or the link alone, as far as the
// service's configuration offers them, with a typed or generated content
// password. Confirming stores the mode and the password in the controller
// and emits validate(), once.
class VornAlternateSecurity : public QWidget
{
    Q_OBJECT

public:
    VornAlternateSecurity(VornController* a_pController, QWidget* a_pParent = nullptr);
    ~VornAlternateSecurity() override;

    void showPasswordContainer();
    void showExplanations();
    bool isPasswordValid() const;
    void computePassStrength();

    // The score of a password, by the rules of the gauge.
    static int passwordScore(const QByteArray& a_oUtf8);
    // Twenty characters from 16 random bytes.
    static QString generatePassword();

Q_SIGNALS:
    void validate();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    // The steps of the screen's making, in their order.
    void writeTexts();
    void nameForAssistiveTechnology();
    void connectControls();
    void setUpKeyboard();
    void offerModes();
    void setUpPasswordHelp();
    void startOnControllerMode();
    void showStartingState();
    void followModes();
    // The four modes, each at the place of its number in the controller
    // (account alone, account and password, password alone, link alone),
    // and the one chosen (null: none).
    QList<QRadioButton*> modes() const;
    QRadioButton* chosenMode() const;
    bool passwordAccepted() const;
    bool passModesOffered() const;
    bool linkModeOffered() const;
    void generate();
    void confirm();
    void toggleExplanations();
    void chooseMode();
    // Says what changed beside the field and the modes, after a_sLead: the
    // password's rating, CONFIRMER available or not any more.
    void tellPasswordState(const QString& a_sLead = QString());
    // The rating the gauge shows; empty while the field, and so the gauge, is hidden.
    QString shownRating() const;

    std::unique_ptr<Ui::AlternateSecurity> m_pUi;
    VornController* m_pController;
    bool m_bExplanations = true;
    bool m_bConfirmed = false;
    // The field holds the controller's password for the document, unedited.
    bool m_bKeptPassword = false;
    // What a reader was last told, or found as the screen showed.
    QString m_sToldRating;
    bool m_bToldConfirm = false;
    // The mode whose password field the screen shows, or not.
    QRadioButton* m_pShownMode = nullptr;
};

} // namespace kestrane
