/*
 * Checks VornLinePassword, a line edit whose secret lives in a fixed char buffer, apart from the
 * visible text. The visible text is a mask made only of "0" characters. Keys, paste, input methods
 * and writes through the accessibility interface all append to that buffer or trim its end.
 * Selection, cursor moves, copy, undo and the context menu are refused. Each test starts from a
 * fresh field in a shown window made by init(), and cleanup() deletes it and empties the
 * clipboard. The buffer is checked through getPwd() and getPwdLength(): it keeps a terminating NUL
 * and zeroes every byte past the length.
 */
#include "widgets/vornlinepassword.h"

#include <QtTest>
#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>

#include <cstring>

using namespace kestrane;

namespace {

// Copies exactly getPwdLength() bytes, so comparisons see the secret without its terminator and
// without whatever follows.
QByteArray contentOf(const VornLinePassword& a_roField)
{
    return QByteArray(a_roField.getPwd(), int(a_roField.getPwdLength()));
}

// Scans a_nSize bytes from a_pcBuffer; by default that is the whole buffer, to prove nothing of an
// earlier secret is left.
bool allZero(const char* a_pcBuffer, int a_nSize = VornLinePassword::BUFFER_SIZE)
{
    for (int i = 0; i < a_nSize; ++i) {
        if (a_pcBuffer[i] != '\0')
            return false;
    }
    return true;
}

// A key that types a character outside ASCII, as a keyboard layout sends it.
void typeAccented(QWidget* a_poWidget, const QString& a_sCharacter)
{
    // The key code is taken from the upper-case form of the character's first code unit, while the
    // event text carries the character itself. That text is what the field stores.
    const Qt::Key eKey = Qt::Key(a_sCharacter.toUpper().at(0).unicode());
    QTest::sendKeyEvent(QTest::Press, a_poWidget, eKey, a_sCharacter, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, a_poWidget, eKey, a_sCharacter, Qt::NoModifier);
}

} // namespace

class TestLinePassword : public QObject
{
    Q_OBJECT

private:
    // Owned by m_poWindow, so deleting the window in cleanup() deletes the field too.
    VornLinePassword* m_poField = nullptr;
    QWidget* m_poWindow = nullptr;

    // The mask never holds anything but "0".
    void verifyMask(int a_nCount)
    {
        // The expected mask is a_nCount "0" characters; any other character in text() would mean
        // the secret leaked into the line edit.
        QCOMPARE(m_poField->text(), QString(a_nCount, QLatin1Char('0')));
    }

private slots:
    void init()
    {
        // The field needs a shown, exposed top-level window before it can take focus and receive
        // the key events the tests send.
        m_poWindow = new QWidget;
        m_poField = new VornLinePassword(m_poWindow);
        m_poField->resize(200, 30);
        m_poWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_poWindow));
        m_poField->setFocus();
    }

    void cleanup()
    {
        delete m_poWindow;
        m_poWindow = nullptr;
        m_poField = nullptr;
        // Emptied so that text set for a paste in one test cannot be pasted in the next.
        QApplication::clipboard()->clear();
    }

    void typingAndBackspace()
    {
        // A new field starts with its whole buffer zeroed.
        QVERIFY(allZero(m_poField->getPwd()));
        QTest::keyClicks(m_poField, QStringLiteral("abc"));
        QCOMPARE(m_poField->getPwdLength(), 3u);
        // Reads four bytes to check the NUL right after the three typed ones.
        QCOMPARE(QByteArray(m_poField->getPwd(), 4), QByteArray("abc\0", 4));
        verifyMask(3);
        QVERIFY(!m_poField->text().contains(QLatin1Char('a')));

        QTest::keyClick(m_poField, Qt::Key_Backspace);
        QCOMPARE(contentOf(*m_poField), QByteArray("ab"));
        // Backspace zeroes the removed byte rather than only shortening the length.
        QCOMPARE(m_poField->getPwd()[2], '\0');
        verifyMask(2);

        QTest::keyClick(m_poField, Qt::Key_Backspace);
        QTest::keyClick(m_poField, Qt::Key_Backspace);
        QTest::keyClick(m_poField, Qt::Key_Backspace);
        // Backspace on an empty field keeps the length at 0; it does not wrap or underflow.
        QCOMPARE(m_poField->getPwdLength(), 0u);
        verifyMask(0);
    }

    void multiByteCharacter()
    {
        typeAccented(m_poField, QStringLiteral("é"));
        // The buffer holds the UTF-8 bytes of the character typed.
        QCOMPARE(contentOf(*m_poField), QByteArray("\xc3\xa9"));
        verifyMask(1);
        // Backspace removes one byte and shows one "0" a byte left.
        QTest::keyClick(m_poField, Qt::Key_Backspace);
        QCOMPARE(contentOf(*m_poField), QByteArray("\xc3"));
        verifyMask(1);
    }

    void paste()
    {
        QApplication::clipboard()->setText(QStringLiteral("P4ss!"));
        QTest::keyClicks(m_poField, QStringLiteral("x"));
        // Ctrl+V appends the clipboard text after what is already held.
        QTest::keyClick(m_poField, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(contentOf(*m_poField), QByteArray("xP4ss!"));
        verifyMask(6);
        QApplication::clipboard()->setText(QStringLiteral("ü"));
        QTest::keyClick(m_poField, Qt::Key_V, Qt::ControlModifier);
        // A pasted non-ASCII character adds both of its UTF-8 bytes and one mask character per
        // byte.
        QCOMPARE(contentOf(*m_poField), QByteArray("xP4ss!\xc3\xbc"));
        verifyMask(8);
    }

    void editingKeysDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("select all") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("copy") << int(Qt::Key_C) << int(Qt::ControlModifier);
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier);
        QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier);
        QTest::newRow("home") << int(Qt::Key_Home) << int(Qt::NoModifier);
        QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
        QTest::newRow("control character") << int(Qt::Key_B) << int(Qt::ControlModifier);
        QTest::newRow("function key") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    }

    void editingKeysDoNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Clipboard text is set first so that a copy or cut that reached it would show as a
        // change.
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        QTest::keyClicks(m_poField, QStringLiteral("secret"));
        QTest::keyClick(m_poField, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(contentOf(*m_poField), QByteArray("secret"));
        verifyMask(6);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
        // Typing after the key proves the insertion point stayed at the end and the field still
        // takes input; a Left or Home that moved it would put "!" elsewhere.
        QTest::keyClicks(m_poField, QStringLiteral("!"));
        QCOMPARE(contentOf(*m_poField), QByteArray("secret!"));
    }

    void mouseSelectionStillAppends()
    {
        QTest::keyClicks(m_poField, QStringLiteral("abcd"));
        // A double click would select a word, and a click near the left edge would place the
        // cursor inside the text. The cursor stays at 4, the end, both times.
        QTest::mouseDClick(m_poField, Qt::LeftButton, Qt::NoModifier, QPoint(5, 15));
        QCOMPARE(m_poField->cursorPosition(), 4);
        QTest::mouseClick(m_poField, Qt::LeftButton, Qt::NoModifier, QPoint(2, 15));
        QCOMPARE(m_poField->cursorPosition(), 4);
        QTest::keyClicks(m_poField, QStringLiteral("e"));
        QCOMPARE(contentOf(*m_poField), QByteArray("abcde"));
        verifyMask(5);
        // A middle click would paste the selection into the text: refused.
        QTest::mouseClick(m_poField, Qt::MiddleButton);
        verifyMask(5);
        QCOMPARE(contentOf(*m_poField), QByteArray("abcde"));
    }

    void inputMethodGoesToTheBuffer()
    {
        QTest::keyClicks(m_poField, QStringLiteral("a"));
        // A preedit string is not committed yet, so the mask is unchanged.
        QInputMethodEvent oPreedit(QStringLiteral("ka"), {});
        QApplication::sendEvent(m_poField, &oPreedit);
        verifyMask(1);
        QInputMethodEvent oCommit;
        // Only the commit string reaches the buffer, as its UTF-8 bytes.
        oCommit.setCommitString(QStringLiteral("か"));
        QApplication::sendEvent(m_poField, &oCommit);
        QCOMPARE(contentOf(*m_poField), QByteArray("a\xe3\x81\x8b"));
        verifyMask(2);
    }

    void noContextMenu()
    {
        QTest::keyClicks(m_poField, QStringLiteral("abc"));
        // Sent directly, with the local and global position of a right click.
        QContextMenuEvent oEvent(QContextMenuEvent::Mouse, QPoint(5, 5), m_poField->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(m_poField, &oEvent);
        // Passes when no QMenu top-level window is visible after the event.
        for (QWidget* poWidget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMenu*>(poWidget) || !poWidget->isVisible());
    }

    void navigationKeysPassThrough()
    {
        // Records emissions of returnPressed to show Return still reaches the line edit's own
        // handling.
        QSignalSpy oReturn(m_poField, &QLineEdit::returnPressed);
        QTest::keyClicks(m_poField, QStringLiteral("pw"));
        QTest::keyClick(m_poField, Qt::Key_Return);
        QCOMPARE(oReturn.count(), 1);
        // Return is not stored in the secret.
        QCOMPARE(contentOf(*m_poField), QByteArray("pw"));
    }

    void resetWipesTheWholeBuffer()
    {
        QTest::keyClicks(m_poField, QStringLiteral("correct horse"));
        QCOMPARE(contentOf(*m_poField), QByteArray("correct horse"));
        m_poField->reset();
        QCOMPARE(m_poField->getPwdLength(), 0u);
        verifyMask(0);
        // Checks every byte of the buffer, not only the part the secret used.
        QVERIFY(allZero(m_poField->getPwd()));
        QCOMPARE(std::strlen(m_poField->getPwd()), size_t(0));
    }

    void setPwd()
    {
        // "longer secret" is 13 bytes, matching the 13 mask characters.
        m_poField->setPwd("longer secret");
        QCOMPARE(contentOf(*m_poField), QByteArray("longer secret"));
        verifyMask(13);
        // A shorter one leaves nothing of the longer one behind.
        m_poField->setPwd("ab");
        QCOMPARE(contentOf(*m_poField), QByteArray("ab"));
        // Every byte from offset 2 to the end of the buffer must be zero after the shorter secret
        // is set.
        QVERIFY(allZero(m_poField->getPwd() + 2, VornLinePassword::BUFFER_SIZE - 2));
        // An empty string clears the field.
        m_poField->setPwd("");
        QCOMPARE(m_poField->getPwdLength(), 0u);
        verifyMask(0);
    }

    // A text written through the accessibility interface (dictation,
    // braille input, a reader's "set text") goes to the buffer, never to the
    // line edit's text: the whole field, or at its end, where the keys too
    // add and take away; the field then tells what it holds (a star a
    // character of its mask, no character of its own). Written inside the
    // mask, too long to fit whole or into a field that takes no input, it is
    // refused and the field keeps what it held.
    void writtenTextGoesToTheBuffer_data()
    {
        // The "disabled" value of this column disables the field and then sets the whole value.
        QTest::addColumn<QString>("write"); // "value", "insert", "delete" or "replace", and the offsets
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("held");
        // Every row starts from "ab" typed on the keys; start and end are offsets into those two
        // characters.
        QTest::newRow("set text") << "value" << 0 << 0 << "Mot2passe!" << QByteArray("Mot2passe!");
        QTest::newRow("set text, not ASCII") << "value" << 0 << 0 << QString::fromUtf8("clé") << QByteArray("cl\xc3\xa9");
        QTest::newRow("set text, empty") << "value" << 0 << 0 << "" << QByteArray();
        // Offsets 0 to 2 cover the whole of "ab", so the replacement becomes the whole secret.
        QTest::newRow("the whole replaced") << "replace" << 0 << 2 << "xyz" << QByteArray("xyz");
        QTest::newRow("inserted at the end") << "insert" << 2 << 2 << "cd" << QByteArray("abcd");
        // Offsets 1 to 2 cover only the last character, so "a" is left.
        QTest::newRow("the end taken away") << "delete" << 1 << 2 << "" << QByteArray("a");
        QTest::newRow("the end replaced") << "replace" << 1 << 2 << "Z9" << QByteArray("aZ9");
        QTest::newRow("inserted inside: refused") << "insert" << 1 << 1 << "X" << QByteArray("ab");
        QTest::newRow("taken away inside: refused") << "delete" << 0 << 1 << "" << QByteArray("ab");
        // 256 characters do not fit, and the write is refused whole rather than cut.
        QTest::newRow("too long: refused") << "value" << 0 << 0 << QString(256, QLatin1Char('x')) << QByteArray("ab");
        QTest::newRow("disabled: refused") << "disabled" << 0 << 0 << "Mot2passe!" << QByteArray("ab");
    }

    void writtenTextGoesToTheBuffer()
    {
        QFETCH(QString, write);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(QByteArray, held);
        QTest::keyClicks(m_poField, QStringLiteral("ab"));
        QAccessibleInterface* poObject = QAccessible::queryAccessibleInterface(m_poField);
        // The test stops here unless the field offers both the read and the editable text
        // interfaces.
        QVERIFY(poObject && poObject->textInterface() && poObject->editableTextInterface());
        if (write == "disabled") {
            m_poField->setEnabled(false);
            poObject->setText(QAccessible::Value, text);
        } else if (write == "value") {
            poObject->setText(QAccessible::Value, text);
        } else if (write == "insert") {
            poObject->editableTextInterface()->insertText(start, text);
        } else if (write == "delete") {
            poObject->editableTextInterface()->deleteText(start, end);
        } else {
            poObject->editableTextInterface()->replaceText(start, end, text);
        }
        QCOMPARE(contentOf(*m_poField), held);
        // Whatever a write did, every byte past what is held stays zero.
        QVERIFY(allZero(m_poField->getPwd() + held.size(), VornLinePassword::BUFFER_SIZE - held.size()));
        // What the field shows and tells: a "0" a byte held, stars for a reader.
        verifyMask(held.size());
        // The reader gets one star per byte held, while characterCount also counts bytes. text()
        // over that range returns nothing of the secret.
        QCOMPARE(poObject->text(QAccessible::Value), QString(held.size(), QLatin1Char('*')));
        QCOMPARE(poObject->textInterface()->characterCount(), held.size());
        QCOMPARE(poObject->textInterface()->text(0, held.size()), QString());
        QCOMPARE(poObject->role(), QAccessible::EditableText);
        QVERIFY(poObject->state().passwordEdit && poObject->state().editable);
        // The keys go on from there.
        if (write != "disabled") {
            QTest::keyClicks(m_poField, QStringLiteral("!"));
            // A key after the accessibility write appends to the result, so the write left the
            // insertion point at the end.
            QCOMPARE(contentOf(*m_poField), held + '!');
        }
    }

    void neverPastTheBuffer()
    {
        const QByteArray oLong(300, 'x');
        // 300 bytes are cut to MAX_LENGTH, and the byte at MAX_LENGTH stays the terminator.
        m_poField->setPwd(oLong.constData());
        QCOMPARE(int(m_poField->getPwdLength()), VornLinePassword::MAX_LENGTH);
        verifyMask(VornLinePassword::MAX_LENGTH);
        QCOMPARE(m_poField->getPwd()[VornLinePassword::MAX_LENGTH], '\0');

        // Input that does not fit whole is refused, so the mask keeps matching.
        m_poField->setPwd(QByteArray(254, 'y').constData());
        // With 254 bytes held, this two-byte character would make 256; it is refused whole, so no
        // half character is stored.
        typeAccented(m_poField, QStringLiteral("é"));
        QCOMPARE(m_poField->getPwdLength(), 254u);
        verifyMask(254);
        QApplication::clipboard()->setText(QStringLiteral("zz"));
        // Two pasted bytes would also make 256 and are refused the same way.
        QTest::keyClick(m_poField, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_poField->getPwdLength(), 254u);
        QTest::keyClicks(m_poField, QStringLiteral("z"));
        // A single byte still fits, reaching 255, with the NUL right after it.
        QCOMPARE(m_poField->getPwdLength(), 255u);
        verifyMask(255);
        QCOMPARE(m_poField->getPwd()[255], '\0');
    }
};

QTEST_MAIN(TestLinePassword)
#include "tst_linepassword.moc"
