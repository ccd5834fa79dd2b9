#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class messageBox;
}

namespace kestrane {

// The program's notice: a frameless rounded panel with one "OK" button.
// Callers build it on the stack and run exec().
class KSMessageBox : public QDialog
{
    Q_OBJECT

public:
    explicit KSMessageBox(const QString& a_sText, QWidget* a_poParent = nullptr);
    ~KSMessageBox() override;

    int exec() override;
    // Shows the message as rich text with links that open in the browser; for
    // texts the program builds itself, never for a text from outside.
    void setRichText();

    // Test seam: the next exec() of any notice returns this answer at once,
    // without showing anything. Answers queue up in the order they are given.
    static void setNextAnswer(int a_nAnswer);

private:
    std::unique_ptr<Ui::messageBox> m_poUi;
};

} // namespace kestrane
