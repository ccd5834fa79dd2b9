#include "vornprinterperiod.h"
#include "ui_vornprinterperiod.h"

#include "app/vorncontroller.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kskeyboard.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QApplication>
#include <QCalendarWidget>

namespace kestrane {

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
    KSKeyboard::install(this, m_pUi->validateButton, m_pUi->backButton);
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

    // The window paints every widget of its screens white unless told
    // otherwise; the calendars' header would be white text on white.
    for (QDateTimeEdit* pEdit : {m_pUi->startTime, m_pUi->endTime})
        pEdit->calendarWidget()->setStyleSheet(QStringLiteral(
            "#qt_calendar_navigationbar { background: rgb(0, 70, 110); }"
            " #qt_calendar_navigationbar QToolButton { color: white; background: transparent; border: none; }"
            " #qt_calendar_navigationbar QToolButton:hover { background: rgb(0, 70, 110); }"
            " #qt_calendar_navigationbar QSpinBox { color: rgb(74, 74, 74); background: white; }"
            " QMenu { color: rgb(74, 74, 74); background: white; }"
            " QMenu::item:selected { color: white; background: rgb(0, 102, 160); }"));

    if (m_oController.m_oPeriodStart.isNull()) {
        m_pUi->calendarContainer->hide();
        return;
    }
    // A stored period may start in the past: the start has no lower limit, but
    // the end never comes before the start, even in a period stored earlier.
    m_pUi->startTime->setDateTime(m_oController.m_oPeriodStart);
    m_pUi->endTime->setDateTime(m_oController.m_oPeriodEnd);
    followStart();
    m_pUi->addBtn->setEnabled(false);
}

VornPrinterPeriod::~VornPrinterPeriod() = default;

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
    m_pUi->calendarContainer->show();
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
    m_oController.m_oPeriodStart = oStart;
    m_oController.m_oPeriodEnd = oEnd;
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
