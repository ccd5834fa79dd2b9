#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace kestrane {

// A field's text as the user changes it, however: typed keys, a paste, an
// undo, a completion, or a text written through the accessibility interface
// (dictation, braille input, a reader's "set text"). Qt hands that last one
// to the field's setText, so QLineEdit tells it by textChanged alone, never
// by textEdited: what follows the user's edits is connected to changed()
// here instead. A text the program puts in the field itself goes through
// setText() below and starts none of it (a rating said, a kept password
// taken for a new one).
class KSUserText : public QObject
{
    Q_OBJECT

public:
    // The watcher of a_pEdit's text, made as its child on the first call.
    static KSUserText* of(QLineEdit* a_pEdit);
    // Puts a_sText in a_pEdit as the program's own text: changed() stays
    // quiet, textChanged() goes on as ever.
    static void setText(QLineEdit* a_pEdit, const QString& a_sText);

Q_SIGNALS:
    void changed(const QString& a_sText);

private:
    explicit KSUserText(QLineEdit* a_pEdit);

    bool m_bProgramText = false;
};

} // namespace kestrane
