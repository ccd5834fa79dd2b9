/*
 * Implements the overlay editor: the constructor wires the form, the Tab chain, accessible names
 * and change watching, adds the five layout choices, then fills the widgets with setDatas() and
 * ends with finishSetup(). setDatas() maps the record onto the widgets, save() maps them back, and
 * enableFields() greys the data and colour controls whenever no layout is chosen or the user may
 * not override. The four colour swatches act as one choice between two schemes, kept in step by
 * colorChanged(). Every change of the widgets redraws the preview, which reads the form itself.
 */
#include "vornprinterinfofilter.h"
#include "ui_vornprinterinfofilter.h"

#include "options/vornprinterinfofilterwidget.h"
#include "protection/vornprintercontroller.h"
#include "widgets/ksannouncer.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

namespace kestrane {

namespace {

// Colours without alpha: the RGB part of the dark and of the light scheme, used for the background
// and, swapped, for the text.
const quint32 DARK_BACK = 0x000000u;
const quint32 LIGHT_BACK = 0xFFFFFFu;

QString percent(int a_nValue)
{
    return QStringLiteral("%1 %").arg(a_nValue);
}

int argb(int a_nAlpha, quint32 a_nRgb)
{
    // Puts the alpha in the top byte over the 24-bit colour: argb(127, DARK_BACK) is 0x7F000000.
    return int((quint32(a_nAlpha) << 24) | a_nRgb);
}

} // namespace

VornPrinterInfoFilter::VornPrinterInfoFilter(VornPrinterController& a_oController, int a_nUserCanOverride,
                                             QWidget* a_pParent)
    : VornOptionEditor(a_nUserCanOverride, a_pParent), m_pUi(new Ui::screenshot), m_oController(a_oController)
{
    Ui::screenshot& ui = *m_pUi;
    ui.setupUi(this);
    KSUtilities::adjust(this);
    // The preview is given this editor, whose form() it reads.
    ui.preview->setInfoFilterScreen(this);

    setupEditor(ui.validateBtn, ui.cancelBtn, ui.defaultConf);
    connect(this, &VornOptionEditor::closeEditor, this, &VornPrinterInfoFilter::closeInfoFilter);
    connect(this, &VornPrinterInfoFilter::closeInfoFilter, &m_oController, &VornPrinterController::closeInfoFilter);
    ui.infoHover->m_sText =
        tr("<html><head/><body><span style=\"font-size:%1px;\">Ces informations seront affichées sur le VornFiles "
           "Reader, au premier plan du document. Elles permettent de gêner d'éventuelles captures d'écran ou "
           "photographies du document à l'insu du lecteur.</span></body></html>")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(12.0f)));
    connect(ui.infoHover, &KSHoverLabel::enterSignal, this, &VornPrinterInfoFilter::showInfo);
    connect(ui.infoHover, &KSHoverLabel::leaveSignal, this, &VornPrinterInfoFilter::hideInfo);

    connect(ui.backOpacity, &QSlider::valueChanged, this, &VornPrinterInfoFilter::backOpacityChanged);
    connect(ui.textOpacity, &QSlider::valueChanged, this, &VornPrinterInfoFilter::textOpacityChanged);
    // clicked, not toggled: colorChanged() sets the other swatches itself, and those programmatic
    // changes do not emit clicked, so they start no further calls.
    for (QPushButton* pButton : {ui.backColorWhite, ui.backColorBlack, ui.whiteTextColor, ui.blackTextColor})
        connect(pButton, &QPushButton::clicked, this, &VornPrinterInfoFilter::colorChanged);
    // The data to show come into play with a layout: Tab reaches them right
    // after the layout's list, not a whole round later above it.
    KSTabStop::chain(ui.model,
                     {ui.emailCheckBox, ui.companyCheckBox, ui.UUIDCheckBox, ui.IPCheckBox, ui.OSCheckBox});
    // The help icon is a Tab stop, each pair of colours one stop whose arrows
    // choose.
    KSTabStop::add(ui.infoHover);
    KSTabStop::grid({ui.backColorWhite, ui.backColorBlack});
    KSTabStop::grid({ui.whiteTextColor, ui.blackTextColor});
    // Each swatch says which colour of which part it gives.
    ui.backColorWhite->setAccessibleName(tr("Couleur du fond : blanc"));
    ui.backColorBlack->setAccessibleName(tr("Couleur du fond : noir"));
    ui.whiteTextColor->setAccessibleName(tr("Couleur du texte : blanc"));
    ui.blackTextColor->setAccessibleName(tr("Couleur du texte : noir"));
    // Connected before the items are added, so adding the first item, which makes it current,
    // already runs enableFields().
    connect(ui.model, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornPrinterInfoFilter::enableFields);
    for (QCheckBox* pBox : {ui.emailCheckBox, ui.companyCheckBox, ui.UUIDCheckBox, ui.IPCheckBox, ui.OSCheckBox}) {
        connect(pBox, &QCheckBox::toggled, ui.preview, &VornPrinterInfoFilterWidget::setData);
        watchChanges(pBox);
    }
    watchChanges(ui.model);
    watchChanges(ui.backOpacity);
    watchChanges(ui.textOpacity);

    preparePopup(ui.model);
    // The item data are the record's layout codes; setDatas() finds the item by them, so the items
    // must exist before it runs.
    ui.model->addItem(tr("Aucun"), 0);
    ui.model->addItem(tr("Rectangle centré"), 1);
    ui.model->addItem(tr("Bande horizontale"), 2);
    ui.model->addItem(tr("Bande horizontale doublée"), 3);
    ui.model->addItem(tr("Bande verticale"), 4);

    setDatas();
    // Last, because finishSetup() calls save() on the filled widgets to note what they write, and
    // compares the record with the defaults to set the reset button.
    finishSetup(m_oController.getInfoFilterProperties(), m_oController.getDefaultInfoFilterProperties());
}

VornPrinterInfoFilter::~VornPrinterInfoFilter()
{
    KSHoverLabel::disconnectHotZones(this);
}

int VornPrinterInfoFilter::layoutCode() const
{
    const QVariant oData = m_pUi->model->currentData();
    // No current item gives an invalid QVariant, read as no layout.
    return oData.isValid() ? oData.toInt() : 0;
}

void VornPrinterInfoFilter::setDatas()
{
    Ui::screenshot& ui = *m_pUi;
    const sInfoFilterProperties& r = m_oController.getInfoFilterProperties();

    // An overlay that is off shows "Aucun"; its layout is kept in the record.
    ui.model->setCurrentIndex(ui.model->findData(r.Enabled ? r.Model : 0));
    ui.emailCheckBox->setChecked(r.Datas & EMAIL);
    ui.companyCheckBox->setChecked(r.Datas & COMPANY);
    ui.UUIDCheckBox->setChecked(r.Datas & UUID);
    ui.IPCheckBox->setChecked(r.Datas & IP);
    ui.OSCheckBox->setChecked(r.Datas & OS);

    // One flag sets all four swatches: a light background such as 0x80FFFFFF checks white
    // background and black text; any other checks black background and white text.
    const bool bLight = isLight(r.BackColor);
    ui.backColorWhite->setChecked(bLight);
    ui.blackTextColor->setChecked(bLight);
    ui.backColorBlack->setChecked(!bLight);
    ui.whiteTextColor->setChecked(!bLight);

    // The sliders start at 10 %; the boxes show the stored value until they move.
    ui.backOpacity->setValue(percentOf(r.BackColor));
    // percentOf truncates: an alpha of 128 shows as 50 %.
    ui.backOpacityValue->setText(percent(percentOf(r.BackColor)));
    ui.textOpacity->setValue(percentOf(r.TextColor));
    ui.textOpacityValue->setText(percent(percentOf(r.TextColor)));

    // Run again here because setCurrentIndex emits no change when the layout item is already
    // current, yet the editable state must still be applied.
    enableFields();
}

void VornPrinterInfoFilter::enableFields()
{
    Ui::screenshot& ui = *m_pUi;
    const bool bEditable = isEditable();
    // The data, colours and opacities need a layout as well as the right to override; the layout
    // list needs only the right.
    const bool bEnabled = bEditable && layoutCode() != 0;
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             ui.emailCheckBox, ui.companyCheckBox, ui.UUIDCheckBox, ui.IPCheckBox, ui.OSCheckBox, ui.backColorWhite,
             ui.backColorBlack, ui.whiteTextColor, ui.blackTextColor, ui.backOpacity, ui.textOpacity,
             ui.backOpacityValue, ui.textOpacityValue, ui.backColorLabel, ui.textColorLabel, ui.backOpacityLabel,
             ui.textOpacityLabel})
        pWidget->setEnabled(bEnabled);
    ui.model->setEnabled(bEditable);
    ui.modelLabel->setEnabled(bEditable);
    redrawPreview();
    // The data, colours and opacities come or go away from the list that
    // has the focus: a reader is told, once each way.
    if (m_bFieldsShown && isVisible() && *m_bFieldsShown != bEnabled)
        KSAnnouncer::announce(this, bEnabled ? tr("Les informations à afficher, leurs couleurs et leur opacité sont "
                                                  "disponibles après cette liste.")
                                             : tr("Les informations à afficher, leurs couleurs et leur opacité ne "
                                                  "sont plus disponibles."));
    // The first call only records the state, as m_bFieldsShown is empty then, so opening the
    // editor announces nothing.
    m_bFieldsShown = bEnabled;
}

void VornPrinterInfoFilter::colorChanged()
{
    // The swatches are not passed to watchChanges(), so the reset button is shown here.
    showDefaultButton();
    Ui::screenshot& ui = *m_pUi;
    QObject* pSender = sender();
    // Each button has just toggled itself; the three others follow so that
    // one of the two schemes is shown.
    if (pSender == ui.blackTextColor) {
        const bool b = ui.blackTextColor->isChecked();
        ui.whiteTextColor->setChecked(!b);
        ui.backColorBlack->setChecked(!b);
        ui.backColorWhite->setChecked(b);
    } else if (pSender == ui.whiteTextColor) {
        const bool b = ui.whiteTextColor->isChecked();
        ui.blackTextColor->setChecked(!b);
        ui.backColorWhite->setChecked(!b);
        ui.backColorBlack->setChecked(b);
    } else if (pSender == ui.backColorBlack) {
        const bool b = ui.backColorBlack->isChecked();
        ui.backColorWhite->setChecked(!b);
        ui.blackTextColor->setChecked(!b);
        ui.whiteTextColor->setChecked(b);
    } else if (pSender == ui.backColorWhite) {
        const bool b = ui.backColorWhite->isChecked();
        ui.backColorBlack->setChecked(!b);
        ui.whiteTextColor->setChecked(!b);
        ui.blackTextColor->setChecked(b);
    }
    redrawPreview();
}

void VornPrinterInfoFilter::textOpacityChanged(int a_nValue)
{
    m_pUi->textOpacityValue->setText(percent(a_nValue));
    redrawPreview();
}

void VornPrinterInfoFilter::backOpacityChanged(int a_nValue)
{
    m_pUi->backOpacityValue->setText(percent(a_nValue));
    redrawPreview();
}

void VornPrinterInfoFilter::save()
{
    const Ui::screenshot& ui = *m_pUi;
    sInfoFilterProperties& r = m_oController.getInfoFilterProperties();
    const int nCode = layoutCode();
    if (nCode == 0) {
        // The layout, the data and the colours stay for a later choice.
        r.Enabled = false;
        return;
    }
    r.Enabled = true;
    r.Model = nCode;
    r.Datas = (ui.emailCheckBox->isChecked() ? EMAIL : 0) | (ui.companyCheckBox->isChecked() ? COMPANY : 0) |
              (ui.UUIDCheckBox->isChecked() ? UUID : 0) | (ui.IPCheckBox->isChecked() ? IP : 0) |
              (ui.OSCheckBox->isChecked() ? OS : 0);
    // Percent back to alpha, truncated: 50 % gives 127, so a stored 128 saved as shown would
    // become 127; rememberShown() in the base class gives the shown record back when the widgets
    // still show it.
    const int nBackAlpha = alphaOf(ui.backOpacity->value());
    const int nTextAlpha = alphaOf(ui.textOpacity->value());
    // The text always takes the other scheme colour: a black background gets white text, otherwise
    // a white background gets black text.
    if (ui.backColorBlack->isChecked()) {
        r.BackColor = argb(nBackAlpha, DARK_BACK);
        r.TextColor = argb(nTextAlpha, LIGHT_BACK);
    } else {
        r.BackColor = argb(nBackAlpha, LIGHT_BACK);
        r.TextColor = argb(nTextAlpha, DARK_BACK);
    }
}

void VornPrinterInfoFilter::resetToDefault()
{
    // The defaults are shown in the widgets and the current record is restored afterwards, so only
    // a later save() stores them.
    showRecord(m_oController.getInfoFilterProperties(), m_oController.getDefaultInfoFilterProperties());
}

void VornPrinterInfoFilter::redrawPreview()
{
    m_pUi->preview->setData();
}

void VornPrinterInfoFilter::showInfo()
{
    // The bubble is a child of the screenshot container, placed under the help icon within the
    // title container, in the editors' colour.
    m_oInfoBubble.showUnder(m_pUi->screenshotContainer, m_pUi->titleContainer, m_pUi->infoHover,
                            m_pUi->infoHover->m_sText, VornHelpBubble::EDITOR_COLOUR);
}

void VornPrinterInfoFilter::hideInfo()
{
    m_oInfoBubble.hide();
}

} // namespace kestrane
