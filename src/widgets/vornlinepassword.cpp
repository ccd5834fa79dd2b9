#include "vornlinepassword.h"

#include "ksaccessibility.h"

#include <QAccessibleWidget>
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

// What a reader finds of the field: an editable password text, as Qt's own
// object for a password field tells it (its value a star a character of the
// mask, none of its characters), whose writes go to the buffer
// (VornLinePassword::writeText), not to the line edit's text as Qt's object
// would send them: the field then holds what was written and tells so.
class PasswordFieldObject : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface
{
public:
    explicit PasswordFieldObject(VornLinePassword* a_poField) : QAccessibleWidget(a_poField, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType a_eType) override
    {
        if (a_eType == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (a_eType == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(a_eType);
    }

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Value && field()->echoMode() != QLineEdit::NoEcho)
            return QString(characterCount(), QLatin1Char('*'));
        QString sText = QAccessibleWidget::text(a_eText);
        if (sText.isEmpty() && a_eText == QAccessible::Description)
            sText = field()->placeholderText();
        return sText;
    }

    void setText(QAccessible::Text a_eText, const QString& a_sText) override
    {
        if (a_eText == QAccessible::Value)
            field()->writeText(0, characterCount(), a_sText);
        else
            QAccessibleWidget::setText(a_eText, a_sText);
    }

    QAccessible::State state() const override
    {
        QAccessible::State oState = QAccessibleWidget::state();
        oState.readOnly = field()->isReadOnly();
        oState.editable = !oState.readOnly;
        oState.passwordEdit = true;
        oState.selectableText = true;
        return oState;
    }

    // The text: the mask's length and places, never a character.
    void selection(int a_nIndex, int* a_pnStart, int* a_pnEnd) const override
    {
        *a_pnStart = *a_pnEnd = 0;
        if (a_nIndex == 0 && field()->hasSelectedText()) {
            *a_pnStart = field()->selectionStart();
            *a_pnEnd = *a_pnStart + field()->selectedText().size();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int a_nStart, int a_nEnd) override { setSelection(0, a_nStart, a_nEnd); }
    void removeSelection(int a_nIndex) override
    {
        if (a_nIndex == 0)
            field()->deselect();
    }
    void setSelection(int a_nIndex, int a_nStart, int a_nEnd) override
    {
        if (a_nIndex == 0)
            field()->setSelection(a_nStart, a_nEnd - a_nStart);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int a_nPosition) override { field()->setCursorPosition(a_nPosition); }
    QString text(int, int) const override { return QString(); }
    QString textBeforeOffset(int, QAccessible::TextBoundaryType, int* a_pnStart, int* a_pnEnd) const override
    {
        *a_pnStart = *a_pnEnd = -1;
        return QString();
    }
    QString textAfterOffset(int, QAccessible::TextBoundaryType, int* a_pnStart, int* a_pnEnd) const override
    {
        *a_pnStart = *a_pnEnd = -1;
        return QString();
    }
    QString textAtOffset(int, QAccessible::TextBoundaryType, int* a_pnStart, int* a_pnEnd) const override
    {
        *a_pnStart = *a_pnEnd = -1;
        return QString();
    }
    int characterCount() const override { return field()->text().size(); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint& a_oPoint) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(a_oPoint));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int a_nOffset, int* a_pnStart, int* a_pnEnd) const override
    {
        *a_pnStart = *a_pnEnd = a_nOffset;
        return QString();
    }

    void deleteText(int a_nStart, int a_nEnd) override { field()->writeText(a_nStart, a_nEnd, QString()); }
    void insertText(int a_nOffset, const QString& a_sText) override { field()->writeText(a_nOffset, a_nOffset, a_sText); }
    void replaceText(int a_nStart, int a_nEnd, const QString& a_sText) override
    {
        field()->writeText(a_nStart, a_nEnd, a_sText);
    }

private:
    VornLinePassword* field() const { return static_cast<VornLinePassword*>(widget()); }
};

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
    KSAccessibility::useObjectFor<VornLinePassword, PasswordFieldObject>();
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

bool VornLinePassword::writeText(int a_nStart, int a_nEnd, const QString& a_sText)
{
    if (!isEnabled() || isReadOnly())
        return false;
    const int nMask = text().size();
    const int nEnd = qBound(0, a_nEnd, nMask);
    const int nStart = qBound(0, a_nStart, nEnd);
    if (nEnd != nMask)
        return false;
    // The whole mask empties the buffer, whatever its bytes; its end goes
    // a byte a character, as Backspace takes it.
    const quint32 nKept = nStart == 0 ? 0 : m_nLength - qMin(m_nLength, quint32(nEnd - nStart));
    QByteArray oBytes = a_sText.toUtf8();
    if (nKept + quint32(oBytes.size()) > quint32(MAX_LENGTH)) {
        wipeBytes(oBytes);
        return false;
    }
    secureZero(m_pcBuffer + nKept, BUFFER_SIZE - nKept);
    if (!oBytes.isEmpty())
        memcpy(m_pcBuffer + nKept, oBytes.constData(), size_t(oBytes.size()));
    m_nLength = nKept + quint32(oBytes.size());
    wipeBytes(oBytes);
    // One change of the mask, told once.
    setText(QString(int(m_nLength), QLatin1Char('0')));
    return true;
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
