/*
 * A slider screen for the print controller's image resolution. The label follows each slider
 * value, and validate copies the value into the controller. Both validate and the back button
 * close the screen through closeQuality.
 */
#include "vornprinterquality.h"
#include "ui_vornprinterquality.h"

#include "protection/vornprintercontroller.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksutilities.h"

namespace kestrane {

VornPrinterQuality::VornPrinterQuality(VornPrinterController& a_oController, QWidget* a_pParent)
    : QWidget(a_pParent), m_pUi(new Ui::qualityScreen), m_oController(a_oController)
{
    m_pUi->setupUi(this);
    KSUtilities::adjust(this);
    m_pUi->qualitySlider->setRange(kLowest, kHighest);

    connect(m_pUi->backButton, &QPushButton::clicked, &m_oController, &VornPrinterController::closeQuality);
    connect(m_pUi->validateButton, &QPushButton::clicked, this, &VornPrinterQuality::validate);
    connect(m_pUi->qualitySlider, &QSlider::valueChanged, this, &VornPrinterQuality::updateValue);
    // The slider keeps a value outside its range at the nearest end.
    m_pUi->qualitySlider->setValue(m_oController.m_nImageResolution);
    // setValue emits valueChanged only when the value changes, so a resolution equal to the
    // slider's starting value would leave the label empty without this call.
    updateValue(m_pUi->qualitySlider->value());
    // This is read after clamping, so a configured 600 becomes 300 here, and Escape asks only once
    // the user moves the slider away from it.
    const int nEntry = m_pUi->qualitySlider->value();
    KSKeyboard::install(this, m_pUi->validateButton, m_pUi->backButton)->askBeforeEscape([this, nEntry] {
        return m_pUi->qualitySlider->value() != nEntry;
    });
}

VornPrinterQuality::~VornPrinterQuality() = default;

int VornPrinterQuality::withinRange(int a_nDpi)
{
    return qBound(kLowest, a_nDpi, kHighest);
}

void VornPrinterQuality::updateValue(int a_nValue)
{
    m_pUi->valueLabel->setText(QString::number(a_nValue));
}

void VornPrinterQuality::validate()
{
    m_oController.m_nImageResolution = m_pUi->qualitySlider->value();
    m_oController.closeQuality();
}

} // namespace kestrane
