#pragma once

#include <QLineEdit>

namespace kestrane {

// The account password field. What the user types never enters the line
// edit's text: it is collected as UTF-8 bytes in a buffer owned by the widget
// (zero-terminated, at most MAX_LENGTH content bytes), and the line edit only
// shows a mask of "0" characters. The buffer is wiped by reset() and when the
// widget is destroyed. A text written through the accessibility interface
// (dictation, braille input, a reader's "set text") goes to the same buffer,
// through the field's own accessible object, never through the line edit's
// text (writeText).
class VornLinePassword : public QLineEdit
{
    Q_OBJECT

public:
    static const int BUFFER_SIZE = 256;
    static const int MAX_LENGTH = BUFFER_SIZE - 1;

    explicit VornLinePassword(QWidget* a_poParent = nullptr);
    ~VornLinePassword() override;

    // The buffer itself, valid while the widget lives; never free it.
    char* getPwd();
    const char* getPwd() const;
    quint32 getPwdLength() const;

    // Replaces the content (cut at MAX_LENGTH bytes) and shows one "0" a byte.
    void setPwd(const char* a_pcPassword);
    // Empties the field and overwrites the whole buffer.
    void reset();

    // A text written in place of the mask's characters a_nStart to a_nEnd
    // by an assistive tool: the whole mask, or its end (the keys too only
    // ever add or take away at the end). Its UTF-8 bytes go to the buffer
    // as pasted ones do, a "0" a byte, and the mask's characters taken away
    // go as that many Backspaces. False, with nothing changed, for an edit
    // inside the mask, a text that does not fit whole, or a field that takes
    // no input now (disabled or read-only).
    bool writeText(int a_nStart, int a_nEnd, const QString& a_sText);

protected:
    bool event(QEvent* a_poEvent) override;
    void contextMenuEvent(QContextMenuEvent* a_poEvent) override;

private:
    void keyPress(QKeyEvent* a_poEvent);
    void paste();
    // Appends the bytes and a "0" per byte, or per input when a_bOneMaskChar;
    // input that does not fit whole is refused.
    void append(QByteArray& a_roBytes, bool a_bOneMaskChar);
    void wipe();

    char* m_pcBuffer;
    quint32 m_nLength = 0;
};

} // namespace kestrane
