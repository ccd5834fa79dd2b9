/*
 * The editor for the printer controller's watermark record. It offers no watermark, a text (preset
 * or free, with font, size, style and colour) or an image (a file path, or an image already held
 * in the record as base64 text), plus opacity, disposition, anchor position, repetition in a grid,
 * margins and scale. The constructor fills the combos, wires every control and then calls
 * setDatas, which loads the record into the widgets. Toggling a kind runs applyKind, which keeps
 * the enabled state of each group in line with the kind, the disposition and the grid box.
 * checkInput reads the chosen image file's bytes, which save then encodes. The preview reads the
 * widgets and is repainted after each change.
 */
#include "vornprinterwatermark.h"
#include "ui_vornprinterwatermark.h"

#include "protection/vornprintercontroller.h"
#include "widgets/ksmessagebox.h"
#include "widgets/kscolour.h"
#include "widgets/kstabstop.h"
#include "widgets/ksusertext.h"
#include "widgets/ksutilities.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QSvgRenderer>

namespace kestrane {

namespace {

const QString DEFAULT_FONT = QStringLiteral("Arial");
const int DEFAULT_SIZE_INDEX = 11; // "32"
const int DEFAULT_OPACITY = 50;
// A record's opacity below this is shown on the slider at this value.
const int LOWEST_LOADED_OPACITY = 10;
const int DEFAULT_SCALE = 100;
// DIAGONAL is the disposition code the combo stores for the diagonal. CENTRE is the last index of
// the nine distinct buttons at the start of m_aPositions.
const int DIAGONAL = 2;
const int CENTRE = 8;
// Encoded image text is broken into lines of this many characters.
const int BASE64_LINE = 72;

// Bit flags combined in TextStyle: bold and underline give 1 | 4 = 5.
enum Style { BOLD = 1, ITALIC = 2, UNDERLINE = 4 };

// For example, 50 gives "50 %".
QString percent(int a_nValue)
{
    return QStringLiteral("%1 %").arg(a_nValue);
}

// Selects the item whose data equals the code. An unknown code makes findData return -1, and
// setCurrentIndex(-1) leaves the combo with no current item.
void selectCode(QComboBox* a_pCombo, int a_nCode)
{
    a_pCombo->setCurrentIndex(a_pCombo->findData(a_nCode));
}

// -1 when the combo has no current item. save turns that into 0 with qMax.
int currentCode(const QComboBox* a_pCombo)
{
    const QVariant oData = a_pCombo->currentData();
    return oData.isValid() ? oData.toInt() : -1;
}

void enableAll(std::initializer_list<QWidget*> a_lWidgets, bool a_bEnabled)
{
    for (QWidget* pWidget : a_lWidgets)
        pWidget->setEnabled(a_bEnabled);
}

} // namespace

VornPrinterWatermark::VornPrinterWatermark(VornPrinterController& a_oController, int a_nUserCanOverride,
                                           QWidget* a_pParent)
    : VornOptionEditor(a_nUserCanOverride, a_pParent), m_pUi(new Ui::watermarkForm), m_oController(a_oController)
{
    Ui::watermarkForm& ui = *m_pUi;
    ui.setupUi(this);
    KSUtilities::adjust(this);

    setupEditor(ui.validateBtn, ui.cancelBtn, ui.defaultConf);
    // closeEditor is relayed as closeWatermark, which in turn reaches the controller's
    // closeWatermark.
    connect(this, &VornOptionEditor::closeEditor, this, &VornPrinterWatermark::closeWatermark);
    connect(this, &VornPrinterWatermark::closeWatermark, &m_oController, &VornPrinterController::closeWatermark);

    // A kind acts as it becomes the chosen one, whatever chose it (a click,
    // a key, a reader's action, the record shown): its settings come into play.
    const std::pair<QRadioButton*, void (VornPrinterWatermark::*)()> aKinds[] = {
        {ui.filigraneNoType, &VornPrinterWatermark::noWatermark},
        {ui.filigraneTextType, &VornPrinterWatermark::textWatermark},
        {ui.filigraneImageType, &VornPrinterWatermark::imageWatermark}};
    // Each lambda holds its own member pointer and acts only on toggled(true). The button being
    // unticked also emits toggled(false), so a switch of kind runs applyKind once.
    for (const auto& oKind : aKinds) {
        connect(oKind.first, &QRadioButton::toggled, this, [this, fApply = oKind.second](bool a_bChecked) {
            if (a_bChecked)
                (this->*fApply)();
        });
    }
    connect(ui.filigraneBrowseImage, &QPushButton::clicked, this, &VornPrinterWatermark::browseImageWatermark);
    connect(ui.filigraneTextColor, &QPushButton::clicked, this, &VornPrinterWatermark::colorWatermark);
    // The combos carry codes as item data, so dispositionChanged reads the code and ignores the
    // index it is passed.
    connect(ui.filigraneDisposition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VornPrinterWatermark::dispositionChanged);
    connect(ui.filigraneGrid, &QCheckBox::stateChanged, this, &VornPrinterWatermark::gridWatermark);
    connect(ui.filigraneOpacity, &QSlider::valueChanged, this, &VornPrinterWatermark::opacityChanged);
    connect(ui.filigraneScale, &QSlider::valueChanged, this, &VornPrinterWatermark::scaleChanged);
    // The user's text, typed or written by an assistive tool, sets the
    // presets aside; the record's own, shown by setDatas, leaves them be.
    // The preview shows whatever the field holds.
    connect(KSUserText::of(ui.filigraneText), &KSUserText::changed, this, &VornPrinterWatermark::watermarkTextChanged);
    // This fires on every change to the field, including setDatas' own, so the preview follows the
    // record as well as the user.
    connect(ui.filigraneText, &QLineEdit::textChanged, this, &VornPrinterWatermark::repaintPreview);
    for (QComboBox* pCombo : {ui.filigranePredefinedText, ui.filigraneFont, ui.filigraneTextSize, ui.filigraneMargin,
                              ui.filigraneGridMargin})
        connect(pCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornPrinterWatermark::repaintPreview);
    for (QPushButton* pButton : {ui.filigraneBold, ui.filigraneItalic, ui.filigraneUnderline}) {
        connect(pButton, &QPushButton::toggled, this, &VornPrinterWatermark::repaintPreview);
        watchChanges(pButton);
    }

    // The position table: nine buttons, three of them named twice for the
    // diagonal's own codes.
    m_aPositions = {ui.filigranePosTL, ui.filigranePosTR, ui.filigranePosTC, ui.filigranePosBL,
                    ui.filigranePosBR, ui.filigranePosBC, ui.filigranePosML, ui.filigranePosMR,
                    ui.filigranePosMC, ui.filigranePosTR, ui.filigranePosBL, ui.filigranePosMC};
    // Only indices 0 to CENTRE are connected, so each button is connected once even though three
    // of them appear twice in the table. Connecting the duplicates would run positionChanged twice
    // for one click.
    for (int i = 0; i <= CENTRE; ++i) {
        connect(m_aPositions[size_t(i)], &QPushButton::clicked, this, &VornPrinterWatermark::positionChanged);
        watchChanges(m_aPositions[size_t(i)]);
    }
    // The style toggles and the swatch are Tab stops of their own, the nine
    // anchors one stop whose arrows move the watermark.
    KSTabStop::add({ui.filigraneBold, ui.filigraneItalic, ui.filigraneUnderline, ui.filigraneTextColor});
    nameStyleControls(ui.filigraneFont, ui.filigraneTextSize, ui.filigraneBold, ui.filigraneItalic, ui.filigraneUnderline);
    nameAnchors({ui.filigranePosTL, ui.filigranePosTC, ui.filigranePosTR, ui.filigranePosML, ui.filigranePosMC,
                 ui.filigranePosMR, ui.filigranePosBL, ui.filigranePosBC, ui.filigranePosBR});
    KSTabStop::grid({ui.filigranePosTL, ui.filigranePosTC, ui.filigranePosTR, ui.filigranePosML, ui.filigranePosMC,
                     ui.filigranePosMR, ui.filigranePosBL, ui.filigranePosBC, ui.filigranePosBR});
    for (QComboBox* pCombo : {ui.filigranePredefinedText, ui.filigraneFont, ui.filigraneTextSize,
                              ui.filigraneDisposition, ui.filigraneMargin, ui.filigraneGridMargin}) {
        preparePopup(pCombo);
        watchChanges(pCombo);
    }
    watchChanges(ui.filigraneText);
    for (QAbstractButton* pButton : {static_cast<QAbstractButton*>(ui.filigraneNoType),
                                     static_cast<QAbstractButton*>(ui.filigraneTextType),
                                     static_cast<QAbstractButton*>(ui.filigraneImageType),
                                     static_cast<QAbstractButton*>(ui.filigraneGrid)})
        watchChanges(pButton);
    watchChanges(ui.filigraneOpacity);
    watchChanges(ui.filigraneScale);
    // The boxes that show the sliders' values are read with their row's
    // caption, not with the preview's beside them.
    ui.filigraneOpacityValue->setAccessibleName(ui.filigraneOpacityLabel->text());
    ui.filigraneScaleValue->setAccessibleName(ui.filigraneScaleLabel->text());

    // The installed families. selectFontFamily then adds Arial at its place in the list if it is
    // missing.
    ui.filigraneFont->addItems(QFontDatabase().families());
    selectFontFamily(ui.filigraneFont, DEFAULT_FONT);

    // The combos store codes, not row indexes. The record holds these codes, and selectCode and
    // currentCode translate them.
    ui.filigraneDisposition->addItem(tr("Horizontale"), 0);
    ui.filigraneDisposition->addItem(tr("Verticale"), 1);
    ui.filigraneDisposition->addItem(tr("Diagonale"), DIAGONAL);
    for (QComboBox* pCombo : {ui.filigraneGridMargin, ui.filigraneMargin}) {
        pCombo->addItem(tr("Petit"), 0);
        pCombo->addItem(tr("Moyen"), 1);
        pCombo->addItem(tr("Grand"), 2);
    }

    // The combos are filled before setDatas, so the record's codes and sizes can be found.
    // finishSetup is given both the current and the default record.
    setDatas();
    finishSetup(m_oController.getWatermarkProperties(), m_oController.getDefaultWatermarkProperties());
}

VornPrinterWatermark::~VornPrinterWatermark() = default;

// Focus already on a visible widget inside the editor is left alone. Otherwise it goes to the
// ticked kind, and only if that kind is enabled, which it is not when the record cannot be edited.
void VornPrinterWatermark::showEvent(QShowEvent* a_pEvent)
{
    VornOptionEditor::showEvent(a_pEvent);
    // The kinds are one choice whose arrows move the tick: the editor opens
    // on the ticked one, not on the first of them whatever is ticked.
    QWidget* pFocus = window()->focusWidget();
    if (pFocus && isAncestorOf(pFocus) && pFocus->isVisible())
        return;
    for (QAbstractButton* pKind : {static_cast<QAbstractButton*>(m_pUi->filigraneNoType),
                                   static_cast<QAbstractButton*>(m_pUi->filigraneTextType),
                                   static_cast<QAbstractButton*>(m_pUi->filigraneImageType)}) {
        if (pKind->isChecked() && pKind->isEnabled()) {
            pKind->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// An exact, case-sensitive match is selected. A family that is not in the list is inserted before
// the first item that sorts after it without regard to case, so a record's uninstalled font is
// still shown and saved back. With Arial, Courier and Times listed, Calibri goes in at index 1. An
// empty family leaves nIndex at -1, which clears the selection.
void VornPrinterWatermark::selectFontFamily(QComboBox* a_pCombo, const QString& a_sFamily)
{
    int nIndex = a_pCombo->findText(a_sFamily, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex < 0 && !a_sFamily.isEmpty()) {
        nIndex = 0;
        while (nIndex < a_pCombo->count() &&
               QString::compare(a_pCombo->itemText(nIndex), a_sFamily, Qt::CaseInsensitive) < 0)
            ++nIndex;
        a_pCombo->insertItem(nIndex, a_sFamily);
    }
    a_pCombo->setCurrentIndex(nIndex);
}

// The text kind is tested first. With neither text nor image ticked the kind is none.
VornPrinterWatermark::Kind VornPrinterWatermark::kind() const
{
    if (m_pUi->filigraneTextType->isChecked())
        return KIND_TEXT;
    if (m_pUi->filigraneImageType->isChecked())
        return KIND_IMAGE;
    return KIND_NONE;
}

// The swatch is painted with name(), which is #rrggbb, so any alpha of the colour is not shown.
void VornPrinterWatermark::setColour(const QColor& a_oColour)
{
    m_oColor = a_oColour;
    m_pUi->filigraneTextColor->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(a_oColour.name()));
    // The button shows the colour: a reader is told its name and code.
    KSColour::tell(m_pUi->filigraneTextColor, a_oColour);
}

// update() only schedules a repaint, so several changes in a row give one paint.
void VornPrinterWatermark::repaintPreview()
{
    m_pUi->filigranePreview->update();
}

// Every widget is first reset to its default, so a field of another kind does not keep the
// previous record's value. When a record holds both a text and an image, the text decides the
// kind.
void VornPrinterWatermark::setDatas()
{
    Ui::watermarkForm& ui = *m_pUi;
    const sWatermarkProperties& r = m_oController.getWatermarkProperties();

    ui.filigraneImagePath->clear();
    ui.filigranePredefinedText->setCurrentIndex(0);
    KSUserText::setText(ui.filigraneText, QString());
    selectFontFamily(ui.filigraneFont, DEFAULT_FONT);
    ui.filigraneTextSize->setCurrentIndex(DEFAULT_SIZE_INDEX);
    for (QPushButton* pButton : {ui.filigraneBold, ui.filigraneItalic, ui.filigraneUnderline})
        pButton->setChecked(false);
    setColour(Qt::black);
    ui.filigraneOpacity->setValue(DEFAULT_OPACITY);
    ui.filigraneDisposition->setCurrentIndex(0);
    ui.filigraneGrid->setChecked(false);
    ui.filigraneGridMargin->setCurrentIndex(0);
    ui.filigraneMargin->setCurrentIndex(0);
    ui.filigraneScale->setValue(DEFAULT_SCALE);
    // The stored image is the one of the record shown, if any: a reset to the
    // defaults must not keep the previous record's image.
    m_bStoredImage = false;
    m_oStoredImage = QImage();
    m_sStoredImageText.clear();
    m_sStoredImageFormat.clear();

    Kind eKind = KIND_NONE;
    if (!r.Text.isEmpty())
        eKind = KIND_TEXT;
    else if (!r.Image.isEmpty() || !r.ImagePath.isEmpty())
        eKind = KIND_IMAGE;

    if (eKind == KIND_TEXT) {
        // Ticking runs textWatermark through the toggled lambda only if the button was not ticked
        // already. The explicit call covers the case where it was.
        ui.filigraneTextType->setChecked(true);
        textWatermark();
        // A text equal to a preset selects that preset and leaves the free field empty. Any other
        // text goes into the free field.
        const int nPredefined = ui.filigranePredefinedText->findText(r.Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (nPredefined >= 0)
            ui.filigranePredefinedText->setCurrentIndex(nPredefined);
        else
            KSUserText::setText(ui.filigraneText, r.Text);
        selectFontFamily(ui.filigraneFont, r.Font.isEmpty() ? DEFAULT_FONT : r.Font);
        // The size is found by its text. A size absent from the list selects index 0, not
        // DEFAULT_SIZE_INDEX.
        const int nSize = ui.filigraneTextSize->findText(QString::number(r.TextSize), Qt::MatchExactly);
        ui.filigraneTextSize->setCurrentIndex(nSize >= 0 ? nSize : 0);
        ui.filigraneBold->setChecked(r.TextStyle & BOLD);
        ui.filigraneItalic->setChecked(r.TextStyle & ITALIC);
        ui.filigraneUnderline->setChecked(r.TextStyle & UNDERLINE);
        // The record holds the colour without '#', so "ff0000" reads as red. An unreadable text
        // falls back to black.
        const QColor oColour(QLatin1Char('#') + r.TextColor);
        setColour(oColour.isValid() ? oColour : QColor(Qt::black));
    } else if (eKind == KIND_IMAGE) {
        ui.filigraneImageType->setChecked(true);
        imageWatermark();
        // A path wins over embedded data. Without a path, the record's base64 text and format are
        // kept as they are so that save can write them back unchanged. The image is decoded only
        // for the preview; undecodable data gives a null image.
        if (!r.ImagePath.isEmpty()) {
            ui.filigraneImagePath->setText(r.ImagePath);
        } else {
            ui.filigraneImagePath->setText(tr("Image par défaut"));
            m_bStoredImage = true;
            m_sStoredImageText = r.Image;
            m_sStoredImageFormat = r.ImageFormat;
            m_oStoredImage = QImage::fromData(QByteArray::fromBase64(r.Image.toLatin1()));
        }
    } else {
        ui.filigraneNoType->setChecked(true);
        noWatermark();
    }

    // setValue emits valueChanged, which writes the slider's value into the box, so the box is set
    // only after it. A record with Opacity 5 therefore shows the slider at 10 and the box at "5
    // %".
    ui.filigraneOpacity->setValue(r.Opacity < LOWEST_LOADED_OPACITY ? LOWEST_LOADED_OPACITY : r.Opacity);
    ui.filigraneOpacityValue->setText(percent(r.Opacity));

    // If the index changes, dispositionChanged runs and may tick the centre button. The positions
    // are set further down, so the record's own position replaces that. The next line covers the
    // case where no signal came.
    selectCode(ui.filigraneDisposition, r.Disposition);
    m_nLastDisposition = r.Disposition;
    if (eKind != KIND_NONE)
        setActivePositions();

    // Both margin combos go back to their first item. The record's single Margin goes to the grid
    // margin when Repeat is set, and to the page margin otherwise.
    ui.filigraneGrid->setChecked(r.Repeat != 0);
    ui.filigraneGridMargin->setCurrentIndex(0);
    ui.filigraneMargin->setCurrentIndex(0);
    selectCode(r.Repeat != 0 ? ui.filigraneGridMargin : ui.filigraneMargin, r.Margin);

    if (eKind != KIND_NONE) {
        if (ui.filigraneGrid->isChecked()) {
            for (QPushButton* pButton : m_aPositions)
                pButton->setEnabled(false);
        } else {
            for (QPushButton* pButton : m_aPositions)
                pButton->setChecked(false);
            // Only 0 to 11 select a button. Any other value leaves every position unticked.
            if (r.Position >= 0 && r.Position < int(m_aPositions.size()))
                m_aPositions[size_t(r.Position)]->setChecked(true);
        }
    }

    ui.filigraneScale->setValue(r.Stretch);
    ui.filigraneScaleValue->setText(percent(r.Stretch));

    // applyKind has already greyed the rest of the form, since isEditable is false here too. This
    // line also greys the kind choices.
    if (!isEditable())
        enableAll({ui.filigraneNoType, ui.filigraneTextType, ui.filigraneImageType}, false);

    // The preview is given this editor so that it can read the form.
    ui.filigranePreview->setWatermarkScreen(this);
    repaintPreview();
}

// Each group is enabled only when the record is editable and the group belongs to the kind. Of the
// two margin combos, exactly one is enabled while a watermark is set. For a text or image kind,
// setActivePositions enables the buttons for the disposition, and gridWatermark then disables them
// all again when the grid is ticked.
void VornPrinterWatermark::applyKind(Kind a_eKind)
{
    Ui::watermarkForm& ui = *m_pUi;
    const bool bEditable = isEditable();
    const bool bImage = bEditable && a_eKind == KIND_IMAGE;
    const bool bText = bEditable && a_eKind == KIND_TEXT;
    const bool bLayout = bEditable && a_eKind != KIND_NONE;
    // A field greyed out leaves the Tab chain with its button.
    enableAll({ui.filigraneImagePath, ui.filigraneBrowseImage, ui.filigraneImageLabel, ui.filigraneImageFormatLabel},
              bImage);
    enableAll({ui.filigranePredefinedText, ui.filigranePredefinedTextLabel, ui.filigraneText, ui.filigraneTextLabel,
                ui.filigraneTextLimitLabel, ui.filigraneTextStyleLabel, ui.filigraneFont, ui.filigraneTextSize,
                ui.filigraneBold, ui.filigraneItalic, ui.filigraneUnderline, ui.filigraneTextColorLabel,
                ui.filigraneTextColor},
               bText);
    enableAll({ui.filigraneOpacityLabel, ui.filigraneOpacity, ui.filigraneOpacityValue, ui.filigraneDisposition,
                ui.filigraneDispositionLabel, ui.filigranePositionLabel, ui.filigraneGrid, ui.filigraneGridLabel,
                ui.filigraneScale, ui.filigraneScaleLabel, ui.filigraneScaleValue},
               bLayout);
    const bool bRepeat = ui.filigraneGrid->isChecked();
    enableAll({ui.filigraneGridMargin, ui.filigraneGridMarginLabel}, bLayout && bRepeat);
    enableAll({ui.filigraneMargin, ui.filigraneMarginLabel}, bLayout && !bRepeat);
    if (a_eKind == KIND_NONE) {
        for (QPushButton* pButton : m_aPositions)
            pButton->setEnabled(false);
    } else {
        setActivePositions();
        gridWatermark();
    }
    // Before m_bInitialised is set, the kind changes made while loading cause no repaint; setDatas
    // repaints once it has finished.
    if (m_bInitialised)
        repaintPreview();
}

void VornPrinterWatermark::noWatermark()
{
    applyKind(KIND_NONE);
}

void VornPrinterWatermark::textWatermark()
{
    applyKind(KIND_TEXT);
}

void VornPrinterWatermark::imageWatermark()
{
    applyKind(KIND_IMAGE);
}

// With the grid ticked, the grid margin is on and the page margin and every position button are
// off. With it unticked, the reverse holds, and the positions follow the disposition.
void VornPrinterWatermark::gridWatermark()
{
    Ui::watermarkForm& ui = *m_pUi;
    // The settings of "no watermark" stay off whatever the repeat box says.
    if (kind() != KIND_NONE) {
        const bool bEditable = isEditable();
        if (ui.filigraneGrid->isChecked()) {
            enableAll({ui.filigraneGridMargin, ui.filigraneGridMarginLabel}, bEditable);
            enableAll({ui.filigraneMargin, ui.filigraneMarginLabel}, false);
            for (QPushButton* pButton : m_aPositions)
                pButton->setEnabled(false);
        } else {
            enableAll({ui.filigraneGridMargin, ui.filigraneGridMarginLabel}, false);
            enableAll({ui.filigraneMargin, ui.filigraneMarginLabel}, bEditable);
            setActivePositions();
        }
    }
    repaintPreview();
}

// Horizontal (0) and vertical (1) offer all nine anchors. The diagonal offers only top-right,
// bottom-left and centre, the three buttons that the table repeats at indices 9 to 11. Any other
// code, such as -1 for no item, leaves the buttons as they were.
void VornPrinterWatermark::setActivePositions()
{
    const int nCode = currentCode(m_pUi->filigraneDisposition);
    const bool bEditable = isEditable();
    if (nCode == 0 || nCode == 1) {
        for (QPushButton* pButton : m_aPositions)
            pButton->setEnabled(bEditable);
    } else if (nCode == DIAGONAL) {
        for (QPushButton* pButton : m_aPositions)
            pButton->setEnabled(false);
        for (QPushButton* pButton : {m_pUi->filigranePosTR, m_pUi->filigranePosBL, m_pUi->filigranePosMC})
            pButton->setEnabled(bEditable);
    }
}

// Only a move into or out of the diagonal changes which anchors are offered; horizontal to
// vertical keeps them. Entering the diagonal ticks the centre button, since the previous anchor
// may now be disabled. For example, going from 0 to 2 enables the three diagonal anchors and ticks
// the centre one.
void VornPrinterWatermark::dispositionChanged()
{
    const int nCode = currentCode(m_pUi->filigraneDisposition);
    if ((nCode == DIAGONAL) != (m_nLastDisposition == DIAGONAL)) {
        if (kind() != KIND_NONE && !m_pUi->filigraneGrid->isChecked())
            setActivePositions();
        if (nCode == DIAGONAL) {
            for (QPushButton* pButton : m_aPositions)
                pButton->setChecked(false);
            m_pUi->filigranePosMC->setChecked(true);
        }
    }
    m_nLastDisposition = nCode;
    repaintPreview();
}

// The buttons are ticked one at a time by hand: the clicked one is ticked and all the others
// cleared. The table holds duplicates, but each copy of a button is given the same state. sender()
// is null on a direct call, and then every button is cleared.
void VornPrinterWatermark::positionChanged()
{
    showDefaultButton();
    auto* pClicked = qobject_cast<QPushButton*>(sender());
    for (QPushButton* pButton : m_aPositions)
        pButton->setChecked(pButton == pClicked);
    repaintPreview();
}

// Returns the first ticked index. Indices 9 and 10 repeat the buttons at 1 and 3, so a ticked
// button is always found at its index among 0 to 8; for example, the top-right button gives 1. -1
// when none is ticked.
int VornPrinterWatermark::currentPosition() const
{
    for (int i = 0; i <= 10; ++i)
        if (m_aPositions[size_t(i)]->isChecked())
            return i;
    return -1;
}

void VornPrinterWatermark::opacityChanged(int a_nValue)
{
    m_pUi->filigraneOpacityValue->setText(percent(a_nValue));
    repaintPreview();
}

void VornPrinterWatermark::scaleChanged(int a_nValue)
{
    m_pUi->filigraneScaleValue->setText(percent(a_nValue));
    repaintPreview();
}

// While the free text is not empty, the presets are greyed out, and save takes the free text over
// the preset.
void VornPrinterWatermark::watermarkTextChanged()
{
    const bool bFree = !m_pUi->filigraneText->text().isEmpty();
    m_pUi->filigranePredefinedText->setEnabled(!bFree);
    m_pUi->filigranePredefinedTextLabel->setEnabled(!bFree);
}

QColor VornPrinterWatermark::askColour(const QColor& a_oCurrent)
{
    return KSColour::ask(a_oCurrent, this, tr("Couleur du filigrane"), m_pUi->filigraneTextColor);
}

// An invalid colour from the dialog leaves everything as it was. The default button is shown only
// when the picked colour differs from the current one.
void VornPrinterWatermark::colorWatermark()
{
    const QColor oColour = askColour(m_oColor);
    if (!oColour.isValid())
        return;
    if (oColour != m_oColor)
        showDefaultButton();
    setColour(oColour);
    repaintPreview();
}

QString VornPrinterWatermark::askImageFile()
{
    // Returns an empty string when the user cancels the dialog.
    return QFileDialog::getOpenFileName(this, tr("Sélection de l'image pour le filigrane"), QString(),
                                        tr("Fichier image (*.jpg *.png *.svg)"), nullptr, QFileDialog::ReadOnly);
}

// The file must exist and be no larger than MAXIMUM_IMAGE_BYTES. An svg, recognised by its suffix,
// must be accepted by the renderer. Any other file is decoded by its content whatever its
// extension, so a png named .jpg is accepted.
bool VornPrinterWatermark::isAcceptedImage(const QString& a_sPath) const
{
    const QFileInfo oInfo(a_sPath);
    if (!oInfo.isFile() || oInfo.size() > MAXIMUM_IMAGE_BYTES)
        return false;
    if (oInfo.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return QSvgRenderer(a_sPath).isValid();
    QImageReader oReader(a_sPath);
    oReader.setDecideFormatFromContent(true);
    return !oReader.read().isNull();
}

void VornPrinterWatermark::browseImageWatermark()
{
    const QString sPath = askImageFile();
    if (sPath.isEmpty())
        return;
    // What goes into the document must be an image that the preview and the
    // reader can draw.
    if (!isAcceptedImage(sPath)) {
        KSMessageBox oMessage(tr("Ce fichier n'est pas une image utilisable : choisissez une image png, jpg ou svg "
                                 "de %1 au plus.")
                                  .arg(KSUtilities::formatMemorySize(quint64(MAXIMUM_IMAGE_BYTES))),
                              this);
        oMessage.exec();
        return;
    }
    // A chosen file replaces the record's embedded image, so save will read the new path instead.
    m_bStoredImage = false;
    m_pUi->filigraneImagePath->setText(sPath);
    showDefaultButton();
    repaintPreview();
}

// The bytes are cleared on every call, so save never sees a previous file. Only an image kind with
// no embedded image needs a readable file. isFile excludes directories and missing paths before
// the file is opened.
bool VornPrinterWatermark::checkInput()
{
    m_oImageBytes.clear();
    if (kind() != KIND_IMAGE || m_bStoredImage)
        return true;
    const QString sPath = m_pUi->filigraneImagePath->text().trimmed();
    if (sPath.isEmpty()) {
        KSMessageBox oMessage(tr("L'image est obligatoire"), this);
        oMessage.exec();
        return false;
    }
    QFile oFile(sPath);
    if (!QFileInfo(sPath).isFile() || !oFile.open(QIODevice::ReadOnly)) {
        KSMessageBox oMessage(tr("Le fichier indiqué pour l'image n'est pas accessible."), this);
        oMessage.exec();
        return false;
    }
    m_oImageBytes = oFile.readAll();
    return true;
}

// 100 bytes give 136 base64 characters, written as a line of 72 and a line of 64, each ending in
// '\n'. Empty input gives an empty string. The reserve covers the characters plus one newline per
// line.
QString VornPrinterWatermark::encodeImage(const QByteArray& a_oBytes)
{
    const QByteArray oBase64 = a_oBytes.toBase64();
    QString sText;
    sText.reserve(oBase64.size() + oBase64.size() / BASE64_LINE + 1);
    for (int i = 0; i < oBase64.size(); i += BASE64_LINE) {
        sText += QLatin1String(oBase64.mid(i, BASE64_LINE));
        sText += QLatin1Char('\n');
    }
    return sText;
}

// The embedded image is kept or cleared first, and the path and text are cleared, so only the
// chosen kind's fields get values. For no watermark the image is cleared too and the other fields
// keep their previous values. For a new image, save encodes the bytes that the last checkInput
// read, and the format is the path's suffix.
void VornPrinterWatermark::save()
{
    const Ui::watermarkForm& ui = *m_pUi;
    sWatermarkProperties& r = m_oController.getWatermarkProperties();
    if (m_bStoredImage) {
        r.Image = m_sStoredImageText;
        r.ImageFormat = m_sStoredImageFormat;
    } else {
        r.Image.clear();
        r.ImageFormat.clear();
    }
    r.ImagePath.clear();
    r.Text.clear();

    const Kind eKind = kind();
    if (eKind == KIND_NONE) {
        r.Image.clear();
        return;
    }
    if (eKind == KIND_TEXT) {
        r.Text = ui.filigraneText->text().isEmpty() ? ui.filigranePredefinedText->currentText()
                                                     : ui.filigraneText->text();
        r.Font = ui.filigraneFont->currentText();
        r.TextSize = ui.filigraneTextSize->currentText().toInt();
        r.TextStyle = (ui.filigraneBold->isChecked() ? BOLD : 0) | (ui.filigraneItalic->isChecked() ? ITALIC : 0) |
                      (ui.filigraneUnderline->isChecked() ? UNDERLINE : 0);
        // The colour is stored as rrggbb without '#', which is the form setDatas reads back.
        r.TextColor = m_oColor.name().mid(1);
    } else if (!m_bStoredImage) {
        r.ImagePath = ui.filigraneImagePath->text();
        r.Image = encodeImage(m_oImageBytes);
        r.ImageFormat = QFileInfo(ui.filigraneImagePath->text().trimmed()).suffix();
    }
    r.Opacity = ui.filigraneOpacity->value();
    // A combo with no current item gives -1, which is stored as 0.
    r.Disposition = qMax(0, currentCode(ui.filigraneDisposition));
    r.Position = currentPosition();
    r.Repeat = ui.filigraneGrid->isChecked() ? 1 : 0;
    r.Stretch = ui.filigraneScale->value();
    r.Margin = qMax(0, currentCode(r.Repeat ? ui.filigraneGridMargin : ui.filigraneMargin));
}

void VornPrinterWatermark::resetToDefault()
{
    showRecord(m_oController.getWatermarkProperties(), m_oController.getDefaultWatermarkProperties());
}

} // namespace kestrane
