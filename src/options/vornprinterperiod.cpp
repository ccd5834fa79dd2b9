#include "vornprinterperiod.h"
#include "ui_vornprinterperiod.h"

#include "app/vorncontroller.h"
#include "widgets/ksaccessibility.h"
#include "widgets/kshoverlabel.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>

namespace kestrane {

namespace {

// Set on the period's two fields.
const char* const kPeriodField = "ksPeriodField";

// A period field for a screen reader: its value is the date and time it
// shows ("16/12/2026 - 20h54"), and its text that of its line. Qt's object
// for it gives as value a number of its own, which the field has not.
class PeriodFieldObject : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PeriodFieldObject(QDateTimeEdit* a_pField) : QAccessibleWidget(a_pField, QAccessible::SpinBox) {}

    QString text(QAccessible::Text a_eText) const override
    {
        if (a_eText == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(a_eText);
    }

    void* interface_cast(QAccessible::InterfaceType a_eType) override
    {
        if (a_eType == QAccessible::TextInterface && line())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(a_eType);
    }

    // The text interface, read from the field's line.
    void selection(int a_nIndex, int* a_pStart, int* a_pEnd) const override
    {
        *a_pStart = *a_pEnd = 0;
        if (a_nIndex == 0 && line()->hasSelectedText()) {
            *a_pStart = line()->selectionStart();
            *a_pEnd = *a_pStart + line()->selectedText().size();
        }
    }
    int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int a_nStart, int a_nEnd) override { setSelection(0, a_nStart, a_nEnd); }
    void removeSelection(int a_nIndex) override
    {
        if (a_nIndex == 0)
            line()->deselect();
    }
    void setSelection(int a_nIndex, int a_nStart, int a_nEnd) override
    {
        if (a_nIndex == 0)
            line()->setSelection(a_nStart, a_nEnd - a_nStart);
    }
    int cursorPosition() const override { return line()->cursorPosition(); }
    void setCursorPosition(int a_nPosition) override { line()->setCursorPosition(a_nPosition); }
    QString text(int a_nStart, int a_nEnd) const override
    {
        return line()->text().mid(a_nStart, a_nEnd < 0 ? -1 : a_nEnd - a_nStart);
    }
    int characterCount() const override { return line()->text().size(); }
    QRect characterRect(int a_nOffset) const override
    {
        const QString sText = line()->text();
        if (a_nOffset < 0 || a_nOffset >= sText.size())
            return QRect();
        const QFontMetrics oMetrics(line()->font());
        const QRect oText = line()->contentsRect();
        const int x = oText.left() + oMetrics.horizontalAdvance(sText.left(a_nOffset));
        const QRect oCharacter(x, oText.top(), oMetrics.horizontalAdvance(sText.at(a_nOffset)), oText.height());
        return QRect(line()->mapToGlobal(oCharacter.topLeft()), oCharacter.size());
    }
    int offsetAtPoint(const QPoint& a_oPoint) const override
    {
        return line()->cursorPositionAt(line()->mapFromGlobal(a_oPoint));
    }
    void scrollToSubstring(int a_nStart, int) override { line()->setCursorPosition(a_nStart); }
    QString attributes(int, int* a_pStart, int* a_pEnd) const override
    {
        // One run without attributes.
        *a_pStart = 0;
        *a_pEnd = characterCount();
        return QString();
    }

private:
    QDateTimeEdit* field() const { return static_cast<QDateTimeEdit*>(widget()); }
    QLineEdit* line() const { return field()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }
};

QAccessibleInterface* periodFieldFactory(const QString&, QObject* a_pObject)
{
    auto* pField = qobject_cast<QDateTimeEdit*>(a_pObject);
    return pField && pField->property(kPeriodField).toBool() ? new PeriodFieldObject(pField) : nullptr;
}

// The calendar a field opens. Qt makes it when the user first opens it
// (made earlier, it would tell a screen reader of its days while nobody
// sees it): it takes the program's colours then. Hidden, it stays quiet: the
// field sets its date at each change of its own, and the calendar's table
// would tell a reader that a bare day number has the focus though the
// keyboard is in the field. Its selection's signals wait while it is
// hidden; the table reads the selection when it paints, once shown.
class FieldCalendar : public QObject
{
public:
    FieldCalendar(QDateTimeEdit* a_pField, const QString& a_sStyle) : QObject(a_pField), m_sStyle(a_sStyle)
    {
        a_pField->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* a_pWatched, QEvent* a_pEvent) override
    {
        auto* pWidget = qobject_cast<QWidget*>(a_pWatched);
        switch (a_pEvent->type()) {
        case QEvent::ChildAdded: {
            // The calendar's pop-up window, being made.
            auto* pChild = qobject_cast<QWidget*>(static_cast<QChildEvent*>(a_pEvent)->child());
            if (a_pWatched == parent() && pChild && pChild->isWindow() && !m_pPopup) {
                m_pPopup = pChild;
                pChild->installEventFilter(this);
            }
            break;
        }
        case QEvent::Show:
            if (pWidget && pWidget == m_pPopup)
                shown(true);
            break;
        case QEvent::Hide:
            if (pWidget && pWidget == m_pPopup)
                shown(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(a_pWatched, a_pEvent);
    }

private:
    void shown(bool a_bShown)
    {
        if (!m_pTable) {
            auto* pCalendar = m_pPopup->findChild<QCalendarWidget*>();
            if (!pCalendar)
                return;
            pCalendar->setStyleSheet(m_sStyle);
            m_pTable = pCalendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
            if (!m_pTable)
                return;
            m_pSelection = m_pTable->selectionModel();
        }
        if (!m_pSelection)
            return;
        m_pSelection->blockSignals(!a_bShown);
        if (a_bShown)
            m_pTable->viewport()->update();
    }

    QString m_sStyle;
    QPointer<QWidget> m_pPopup;
    QPointer<QAbstractItemView> m_pTable;
    QPointer<QItemSelectionModel> m_pSelection;
};

} // namespace

VornPrinterPeriod::VornPrinterPeriod(VornController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::periodScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    // Each language writes dates and hours its own way ("22h31" is French).
    const QString sFormat = tr("dd/MM/yyyy - HH'h'mm", "date and time format of the period fields");
    m_pUi->startTime->setDisplayFormat(sFormat);
    m_pUi->endTime->setDisplayFormat(sFormat);

    connect(m_pUi->backButton, &QPushButton::clicked, &m_oController, &VornController::closePeriod);
    connect(m_pUi->validateButton, &QPushButton::clicked, this, &VornPrinterPeriod::validate);
    KSKeyboard::install(this, m_pUi->validateButton, m_pUi->backButton)->askBeforeEscape([this] {
        return shownPeriod() != m_oEntryPeriod;
    });
    connect(m_pUi->addBtn, &QPushButton::clicked, this, &VornPrinterPeriod::addPeriod);
    connect(m_pUi->deleteBtn, &QPushButton::clicked, this, &VornPrinterPeriod::deletePeriod);
    m_pUi->periodInfo->m_sText =
        tr("La programmation de l’heure se fait manuellement après saisie de la date.\nModifiez-la "
           "directement en positionnant votre curseur sur le chiffre à modifier.");
    connect(m_pUi->periodInfo, &KSHoverLabel::enterSignal, this, &VornPrinterPeriod::showPeriodInfo);
    connect(m_pUi->periodInfo, &KSHoverLabel::leaveSignal, this, &VornPrinterPeriod::hidePeriodInfo);
    KSTabStop::add({m_pUi->periodInfo, m_pUi->deleteBtn});
    // An icon: named for screen readers.
    m_pUi->deleteBtn->setAccessibleName(tr("Supprimer la période"));
    connect(m_pUi->startTime, &QDateTimeEdit::dateTimeChanged, this, &VornPrinterPeriod::periodChanged);

    KSAccessibility::useFactory(periodFieldFactory);
    // The window paints every widget of its screens white unless told
    // otherwise; the calendars' header would be white text on white.
    const QString sCalendarStyle = QStringLiteral(
        "#qt_calendar_navigationbar { background: rgb(0, 70, 110); }"
        " #qt_calendar_navigationbar QToolButton { color: white; background: transparent; border: none; }"
        " #qt_calendar_navigationbar QToolButton:hover { background: rgb(0, 70, 110); }"
        " #qt_calendar_navigationbar QSpinBox { color: rgb(74, 74, 74); background: white; }"
        " QMenu { color: rgb(74, 74, 74); background: white; }"
        " QMenu::item:selected { color: white; background: rgb(0, 102, 160); }");
    for (QDateTimeEdit* pEdit : {m_pUi->startTime, m_pUi->endTime}) {
        pEdit->setProperty(kPeriodField, true);
        KSAccessibility::renewObject(pEdit);
        new FieldCalendar(pEdit, sCalendarStyle);
    }

    if (m_oController.document().oPeriodStart.isNull()) {
        m_pUi->calendarContainer->hide();
        m_oEntryPeriod = shownPeriod();
        return;
    }
    // A stored period may start in the past: the start has no lower limit, but
    // the end never comes before the start, even in a period stored earlier.
    m_pUi->startTime->setDateTime(m_oController.document().oPeriodStart);
    m_pUi->endTime->setDateTime(m_oController.document().oPeriodEnd);
    followStart();
    m_pUi->addBtn->setEnabled(false);
    m_oEntryPeriod = shownPeriod();
}

QPair<QDateTime, QDateTime> VornPrinterPeriod::shownPeriod() const
{
    if (m_pUi->calendarContainer->isHidden())
        return {};
    return {m_pUi->startTime->dateTime(), m_pUi->endTime->dateTime()};
}

VornPrinterPeriod::~VornPrinterPeriod()
{
    KSHoverLabel::disconnectHotZones(this);
}

void VornPrinterPeriod::followStart()
{
    m_pUi->endTime->setMinimumDateTime(m_pUi->startTime->dateTime().addSecs(MINIMUM_LENGTH_S));
}

void VornPrinterPeriod::addPeriod()
{
    const QDateTime oNow = QDateTime::currentDateTime();
    m_pUi->startTime->setMinimumDateTime(oNow);
    m_pUi->startTime->setDateTime(oNow);
    m_pUi->endTime->setMinimumDateTime(oNow.addSecs(MINIMUM_LENGTH_S));
    m_pUi->endTime->setDateTime(oNow.addDays(1));
    // The button goes with its use: the focus it had goes to the period's
    // start, which a reader hears with the date and time it shows.
    const bool bFocusHere = m_pUi->addBtn->hasFocus();
    m_pUi->calendarContainer->show();
    if (bFocusHere)
        m_pUi->startTime->setFocus(Qt::TabFocusReason);
    m_pUi->addBtn->setEnabled(false);
}

void VornPrinterPeriod::periodChanged()
{
    // Raises an end that the new start passed.
    if (!m_pUi->calendarContainer->isHidden())
        followStart();
}

void VornPrinterPeriod::deletePeriod()
{
    // The focus goes with the period's controls: left to itself it would
    // fall on ANNULER, where a second Return throws the removal away. It
    // goes on to ENREGISTRER, which keeps it.
    QWidget* pFocus = QApplication::focusWidget();
    const bool bFocusInside = pFocus && m_pUi->calendarContainer->isAncestorOf(pFocus);
    m_pUi->calendarContainer->hide();
    m_pUi->addBtn->setEnabled(true);
    if (bFocusInside)
        m_pUi->validateButton->setFocus(Qt::TabFocusReason);
}

void VornPrinterPeriod::validate()
{
    QDateTime oStart;
    QDateTime oEnd;
    if (!m_pUi->calendarContainer->isHidden()) {
        oStart = m_pUi->startTime->dateTime();
        oEnd = m_pUi->endTime->dateTime();
        if (oEnd < oStart.addSecs(MINIMUM_LENGTH_S)) {
            KSMessageBox oMessage(tr("La fin de la période de consultation doit suivre son début."), this);
            oMessage.exec();
            return;
        }
    }
    m_oController.document().oPeriodStart = oStart;
    m_oController.document().oPeriodEnd = oEnd;
    m_oController.closePeriod();
}

void VornPrinterPeriod::showPeriodInfo()
{
    KSHoverLabel* pIcon = m_pUi->periodInfo;
    const QPoint oTopLeft = pIcon->mapTo(m_pUi->periodContainer, QPoint(0, pIcon->height())) +
                            QPoint(0, int(KSUtilities::adjustSizeForCurrentDPI(8.0f)));
    m_oBubble.show(m_pUi->periodContainer, pIcon->m_sText, oTopLeft, Qt::AlignLeft);
}

void VornPrinterPeriod::hidePeriodInfo()
{
    m_oBubble.hide();
}

} // namespace kestrane
