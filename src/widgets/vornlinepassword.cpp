#include "vornlinepassword.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cstring>

namespace kestrane {

namespace {

// Writes through a volatile pointer so that the compiler keeps the writes even
// right before the memory is released.
void secureZero(void* a_pData, size_t a_nSize)
{
    volatile char* pcData = static_cast<volatile char*>(a_pData);
    while (a_nSize--)
        *pcData++ = 0;
}

void wipeBytes(QByteArray& a_roBytes)
{
    if (!a_roBytes.isEmpty())
        secureZero(a_roBytes.data(), size_t(a_roBytes.size()));
    a_roBytes.clear();
}

bool hasControlCharacter(const QString& a_sText)
{
    for (const QChar c : a_sText) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

VornLinePassword::VornLinePassword(QWidget* a_poParent)
    : QLineEdit(a_poParent)
    , m_pcBuffer(new char[BUFFER_SIZE])
{
    secureZero(m_pcBuffer, BUFFER_SIZE);
    // Nothing may reach the text by dropping it either; input methods are told
    // that this is a secret so that they neither learn nor suggest it.
    setAcceptDrops(false);
    setInputMethodHints(inputMethodHints() | Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                        | Qt::ImhNoAutoUppercase);
}

VornLinePassword::~VornLinePassword()
{
    wipe();
    delete[] m_pcBuffer;
}

char* VornLinePassword::getPwd()
{
    return m_pcBuffer;
}

const char* VornLinePassword::getPwd() const
{
    return m_pcBuffer;
}

quint32 VornLinePassword::getPwdLength() const
{
    return m_nLength;
}

void VornLinePassword::setPwd(const char* a_pcPassword)
{
    wipe();
    const size_t nLength = a_pcPassword ? strnlen(a_pcPassword, MAX_LENGTH) : 0;
    if (nLength)
        memcpy(m_pcBuffer, a_pcPassword, nLength);
    m_pcBuffer[nLength] = '\0';
    m_nLength = quint32(nLength);
    setText(QString(int(nLength), QLatin1Char('0')));
}

void VornLinePassword::reset()
{
    clear();
    wipe();
}

void VornLinePassword::wipe()
{
    secureZero(m_pcBuffer, BUFFER_SIZE);
    m_nLength = 0;
}

void VornLinePassword::append(QByteArray& a_roBytes, bool a_bOneMaskChar)
{
    const int nCount = a_roBytes.size();
    if (nCount > 0 && m_nLength + quint32(nCount) <= quint32(MAX_LENGTH)) {
        memcpy(m_pcBuffer + m_nLength, a_roBytes.constData(), size_t(nCount));
        m_nLength += quint32(nCount);
        m_pcBuffer[m_nLength] = '\0';
        setText(text() + QString(a_bOneMaskChar ? 1 : nCount, QLatin1Char('0')));
    }
    wipeBytes(a_roBytes);
}

void VornLinePassword::paste()
{
    const QMimeData* poData = QApplication::clipboard()->mimeData();
    if (!poData)
        return;
    // Taken as bytes: the pasted secret goes to the buffer without a text copy
    // of ours on the way.
    QByteArray oBytes = poData->data(QStringLiteral("text/plain;charset=utf-8"));
    if (oBytes.isEmpty())
        oBytes = poData->data(QStringLiteral("text/plain"));
    append(oBytes, false);
}

void VornLinePassword::keyPress(QKeyEvent* a_poEvent)
{
    if (a_poEvent->key() == Qt::Key_Backspace) {
        if (m_nLength != 0)
            m_pcBuffer[--m_nLength] = '\0';
        setText(QString(int(m_nLength), QLatin1Char('0')));
        return;
    }
    if (a_poEvent->key() == Qt::Key_V && (a_poEvent->modifiers() & Qt::ControlModifier)) {
        paste();
        return;
    }
    // Every editing and moving shortcut (copy, cut, undo, select all, arrows,
    // deletions...) is ignored: the mask must never be edited.
    for (int i = QKeySequence::UnknownKey; i <= QKeySequence::Backspace; ++i) {
        if (a_poEvent->matches(QKeySequence::StandardKey(i)))
            return;
    }
    const QString sText = a_poEvent->text();
    if (sText.isEmpty() || hasControlCharacter(sText))
        return;
    QByteArray oBytes = sText.toUtf8();
    append(oBytes, true);
}

bool VornLinePassword::event(QEvent* a_poEvent)
{
    switch (a_poEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A middle click would paste the selection straight into the text.
        if (static_cast<QMouseEvent*>(a_poEvent)->button() == Qt::MiddleButton)
            return true;
        Q_FALLTHROUGH();
    case QEvent::FocusIn:
        QLineEdit::event(a_poEvent);
        setCursorPosition(text().length());
        return true;
    case QEvent::KeyPress: {
        auto* poKey = static_cast<QKeyEvent*>(a_poEvent);
        switch (poKey->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QLineEdit::event(a_poEvent);
        default:
            keyPress(poKey);
            return true;
        }
    }
    case QEvent::InputMethod: {
        // Composed input arrives here, not as key presses: only the committed
        // text counts, and the composition is never shown.
        auto* poInput = static_cast<QInputMethodEvent*>(a_poEvent);
        if (!poInput->commitString().isEmpty() && !hasControlCharacter(poInput->commitString())) {
            QByteArray oBytes = poInput->commitString().toUtf8();
            append(oBytes, true);
        }
        a_poEvent->accept();
        return true;
    }
    default:
        return QLineEdit::event(a_poEvent);
    }
}

void VornLinePassword::contextMenuEvent(QContextMenuEvent*)
{
}

} // namespace kestrane
