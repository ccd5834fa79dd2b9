/*
 * Edits the mentions printed on each page: a custom text, the labels before the company, user and
 * date, the font and style, the text and background colours with their opacities, a disposition
 * and one of eight places. setDatas copies the controller's print text record into the widgets,
 * save writes them back, and the preview widget reads this screen through getPrintText,
 * getPosition and getAlignment. ShownColour keeps each colour's stored text, so a colour the
 * editor cannot read is saved back untouched unless a new one is picked.
 */
#include "vornprintertextprint.h"
#include "ui_vornprintertextprint.h"

#include "options/vornprinterprinttextwidget.h"
#include "options/vornprinterwatermark.h"
#include "protection/vornprintercontroller.h"
#include "widgets/kscolour.h"
#include "widgets/kshoverlabel.h"
#include "widgets/kstabstop.h"
#include "widgets/ksutilities.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QLocale>

namespace kestrane {

namespace {

// Used by setDatas when the record names no font.
const QString DEFAULT_FONT = QStringLiteral("Arial");
// Floor, in percent, of the text opacity shown on load, so the mentions never start invisible; the
// background opacity has no floor.
const int LOWEST_TEXT_OPACITY = 10;

// Bits of the record's Style field: bold and underline together give 5.
enum Style { BOLD = 1, ITALIC = 2, UNDERLINE = 4 };
// Data of the disposition combo; stored positions 0 and 1 are horizontal, 2 and 3 are vertical.
enum Disposition { HORIZONTAL = 0, VERTICAL = 1 };

QString percent(int a_nValue)
{
    // 40 gives "40 %", with a space before the sign.
    return QStringLiteral("%1 %").arg(a_nValue);
}

int currentCode(const QComboBox* a_pCombo)
{
    const QVariant oData = a_pCombo->currentData();
    // A combo with no current item, as after setCurrentIndex(-1), gives 0.
    return oData.isValid() ? oData.toInt() : 0;
}

// Only digits and the letters a to f in either case are accepted; an empty text is not hex, so
// callers need not test for it.
bool isHex(const QString& a_sText)
{
    for (const QChar c : a_sText)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return !a_sText.isEmpty();
}

} // namespace

VornPrinterTextPrint::VornPrinterTextPrint(VornPrinterController& a_oController, int a_nUserCanOverride,
                                           QWidget* a_pParent)
    : VornOptionEditor(a_nUserCanOverride, a_pParent), m_pUi(new Ui::printTextForm), m_oController(a_oController)
{
    Ui::printTextForm& ui = *m_pUi;
    ui.setupUi(this);
    KSUtilities::adjust(this);

    // The editor base drives the validate, cancel and defaultConf buttons; its closeEditor is
    // relayed as closeTextPrint, which the controller handles.
    setupEditor(ui.validateBtn, ui.cancelBtn, ui.defaultConf);
    connect(this, &VornOptionEditor::closeEditor, this, &VornPrinterTextPrint::closeTextPrint);
    connect(this, &VornPrinterTextPrint::closeTextPrint, &m_oController, &VornPrinterController::closeTextPrint);
    ui.infoHover->m_sText =
        tr("<html><head/><body><span style=\"font-size:%1px;\">Les mentions Date, Utilisateur, Société sont "
           "automatiquement référencées. Vous pouvez cependant personnaliser les textes qui précèdent ces mentions. "
           "Ces mentions sont visibles uniquement à l'impression du document.</span><br/><span "
           "style=\"font-size:%2px;\">Ex : Émis par (Nom de la société). Imprimé par (Utilisateur ou UUID). Le "
           "(Date).</span></body></html>")
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(12.0f)))
            .arg(int(KSUtilities::adjustSizeForCurrentDPI(10.0f)));
    ui.tpPreviewInfo->m_sText = tr("L'aperçu est là à titre indicatif. Suivant la taille de votre document, le rendu "
                                   "peut être différent.");
    ui.tpWarningOutOfPage->m_sText = tr("Vérifiez que votre texte n'est pas hors-champ.");
    connect(ui.infoHover, &KSHoverLabel::enterSignal, this, &VornPrinterTextPrint::showInfo);
    connect(ui.infoHover, &KSHoverLabel::leaveSignal, this, &VornPrinterTextPrint::hideInfo);
    connect(ui.tpPreviewInfo, &KSHoverLabel::enterSignal, this, &VornPrinterTextPrint::showPreviewInfo);
    connect(ui.tpPreviewInfo, &KSHoverLabel::leaveSignal, this, &VornPrinterTextPrint::hidePreviewInfo);
    connect(ui.tpWarningOutOfPage, &KSHoverLabel::enterSignal, this, &VornPrinterTextPrint::showOutOfPage);
    connect(ui.tpWarningOutOfPage, &KSHoverLabel::leaveSignal, this, &VornPrinterTextPrint::hideOutOfPage);

    // What redraws the page.
    for (QLineEdit* pEdit : {ui.tpText, ui.tpSignature, ui.tpDate, ui.tpCompany}) {
        connect(pEdit, &QLineEdit::textChanged, this, &VornPrinterTextPrint::repaintPreview);
        watchChanges(pEdit);
    }
    // Font, size and margins redraw the preview; watchChanges is called on them in the later loop,
    // together with the disposition.
    for (QComboBox* pCombo : {ui.tpFont, ui.tpFontSize, ui.tpMargin, ui.tpPageMargin})
        connect(pCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &VornPrinterTextPrint::repaintPreview);
    for (QPushButton* pButton : {ui.tpBold, ui.tpItalic, ui.tpUnderline}) {
        connect(pButton, &QPushButton::toggled, this, &VornPrinterTextPrint::repaintPreview);
        watchChanges(pButton);
    }
    connect(ui.tpTextColor, &QPushButton::clicked, this, &VornPrinterTextPrint::selectTextColor);
    connect(ui.tpBackColor, &QPushButton::clicked, this, &VornPrinterTextPrint::selectBackColor);
    connect(ui.tpColorOpacity, &QSlider::valueChanged, this, &VornPrinterTextPrint::textOpacityChanged);
    connect(ui.tpBackOpacity, &QSlider::valueChanged, this, &VornPrinterTextPrint::backOpacityChanged);
    connect(ui.tpDisposition, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VornPrinterTextPrint::dispositionChanged);
    watchChanges(ui.tpColorOpacity);
    watchChanges(ui.tpBackOpacity);

    for (QComboBox* pCombo : {ui.tpFont, ui.tpFontSize, ui.tpDisposition, ui.tpMargin, ui.tpPageMargin}) {
        preparePopup(pCombo);
        watchChanges(pCombo);
    }
    // The families are filled in before setDatas selects the record's family among them.
    ui.tpFont->addItems(QFontDatabase().families());

    // One row per (button, disposition): the corner buttons serve both
    // dispositions and so appear twice.
    m_aPositions = {ui.tpPosTL, ui.tpPosTR, ui.tpPosTC, ui.tpPosBL, ui.tpPosTL, ui.tpPosLC,
                    ui.tpPosTR, ui.tpPosBR, ui.tpPosRC, ui.tpPosBL, ui.tpPosBR, ui.tpPosBC};
    // Each button is listed once here, although m_aPositions holds the corners twice, so no click
    // is connected twice.
    for (QPushButton* pButton : {ui.tpPosTL, ui.tpPosTC, ui.tpPosTR, ui.tpPosLC, ui.tpPosRC, ui.tpPosBL, ui.tpPosBC,
                                 ui.tpPosBR}) {
        connect(pButton, &QPushButton::clicked, this, &VornPrinterTextPrint::positionChanged);
        watchChanges(pButton);
    }

    // The help icons, the style toggles and the swatches are Tab stops of
    // their own, the eight places one stop whose arrows move the text.
    KSTabStop::add({ui.infoHover, ui.tpBold, ui.tpItalic, ui.tpUnderline, ui.tpTextColor, ui.tpBackColor,
                    ui.tpPreviewInfo, ui.tpWarningOutOfPage});
    KSTabStop::grid({ui.tpPosTL, ui.tpPosTC, ui.tpPosTR, ui.tpPosLC, ui.tpPosRC, ui.tpPosBL, ui.tpPosBC, ui.tpPosBR});
    nameStyleControls(ui.tpFont, ui.tpFontSize, ui.tpBold, ui.tpItalic, ui.tpUnderline);
    // Two lines of a colour and its opacity: each slider and field says which.
    ui.tpColorOpacity->setAccessibleName(tr("Opacité du texte"));
    ui.tpColorOpacityValue->setAccessibleName(tr("Opacité du texte"));
    ui.tpBackOpacity->setAccessibleName(tr("Opacité de l'arrière-plan"));
    ui.tpBackOpacityValue->setAccessibleName(tr("Opacité de l'arrière-plan"));
    // The nine slots of a three by three grid; the centre has no button, hence the null.
    nameAnchors(
        {ui.tpPosTL, ui.tpPosTC, ui.tpPosTR, ui.tpPosLC, nullptr, ui.tpPosRC, ui.tpPosBL, ui.tpPosBC, ui.tpPosBR});

    // Combo data 0, 1 and 2 are the record's Margin and PageMargin codes.
    for (QComboBox* pCombo : {ui.tpMargin, ui.tpPageMargin}) {
        pCombo->addItem(tr("Petit"), 0);
        pCombo->addItem(tr("Moyen"), 1);
        pCombo->addItem(tr("Grand"), 2);
    }
    ui.tpDisposition->addItem(tr("Horizontale"), HORIZONTAL);
    ui.tpDisposition->addItem(tr("Verticale"), VERTICAL);

    // The preview reads the text, place and alignment back from this screen while painting.
    ui.tpPreview->setPrintTextScreen(this);
    // The warning shows while the preview reports text outside the page, and starts hidden.
    connect(ui.tpPreview, &VornPrinterPrintTextWidget::outOfPage, ui.tpWarningOutOfPage, &QWidget::setVisible);
    ui.tpWarningOutOfPage->hide();

    // setDatas comes before finishSetup, which receives both the current and the default records.
    setDatas();
    finishSetup(m_oController.getPrintTextProperties(), m_oController.getDefaultPrintTextProperties());
}

VornPrinterTextPrint::~VornPrinterTextPrint()
{
    KSHoverLabel::disconnectHotZones(this);
}

// Gives the first row in m_aPositions for a stored position; adding the alignment picks the
// button. For example, position 3 with alignment 2 gives row 8, tpPosRC. Any other position gives
// -1.
int VornPrinterTextPrint::rowBase(int a_nPosition)
{
    switch (a_nPosition) {
    case 0:
        return 0;
    case 1:
        return 9;
    case 2:
        return 3;
    case 3:
        return 6;
    default:
        return -1;
    }
}

bool VornPrinterTextPrint::parseColour(const QString& a_sText, QColor& a_oColour, int& a_nAlpha)
{
    // Only eight hex digits, RRGGBB followed by the alpha, are readable: FF000080 gives red with
    // alpha 128. Any other length fails and leaves the outputs as they were.
    if (a_sText.size() != 8 || !isHex(a_sText))
        return false;
    a_oColour = QColor(QLatin1Char('#') + a_sText.left(6));
    a_nAlpha = a_sText.right(2).toInt(nullptr, 16);
    return true;
}

void VornPrinterTextPrint::showColour(ShownColour& a_rColour, QPushButton* a_pSwatch, const QString& a_sStored)
{
    // picked is cleared because a colour shown from the record is not the user's choice, which
    // lets colourText return the stored text.
    a_rColour.stored = a_sStored;
    a_rColour.picked = false;
    int nAlpha = 0;
    a_rColour.readable = parseColour(a_sStored, a_rColour.colour, nAlpha);
    if (!a_rColour.readable) {
        // Shown as well as it can be; stored back untouched.
        const QString sRgb = a_sStored.left(6);
        // For unreadable text, the first six characters are used if they are hex, else white;
        // abcdefXY shows #abcdef.
        a_rColour.colour = sRgb.size() == 6 && isHex(sRgb) ? QColor(QLatin1Char('#') + sRgb) : QColor(Qt::white);
    }
    // name() starts with '#', which mid(1) drops before the format adds it back.
    a_pSwatch->setStyleSheet(
        QStringLiteral("background: #%1; border-radius: 2px;").arg(a_rColour.colour.name().mid(1)));
    // The button shows the colour: a reader is told its name and code.
    KSColour::tell(a_pSwatch, a_rColour.colour);
}

QString VornPrinterTextPrint::colourText(const ShownColour& a_rColour, int a_nPercent) const
{
    // An unreadable stored colour that nobody picked is returned as it was, and the opacity is
    // ignored.
    if (!a_rColour.readable && !a_rColour.picked)
        return a_rColour.stored;
    // Six hex digits of the colour, then the alpha from alphaOf as two lower-case digits,
    // zero-padded: an alpha of 5 gives 05.
    return a_rColour.colour.name().mid(1) + QStringLiteral("%1").arg(alphaOf(a_nPercent), 2, 16, QLatin1Char('0'));
}

void VornPrinterTextPrint::setDatas()
{
    Ui::printTextForm& ui = *m_pUi;
    const sPrintTextProperties& r = m_oController.getPrintTextProperties();

    ui.tpText->setText(r.Text);
    ui.tpSignature->setText(r.TextUser);
    ui.tpDate->setText(r.TextDate);
    ui.tpCompany->setText(r.TextCompany);

    // A family that is not installed is kept (drawn with the closest face)
    // rather than lost on the next save.
    VornPrinterWatermark::selectFontFamily(ui.tpFont, r.Font.isEmpty() ? DEFAULT_FONT : r.Font);
    // A size missing from the combo falls back to its first entry.
    const int nSize = ui.tpFontSize->findText(QString::number(r.Size), Qt::MatchExactly);
    ui.tpFontSize->setCurrentIndex(nSize >= 0 ? nSize : 0);
    ui.tpBold->setChecked(r.Style & BOLD);
    ui.tpItalic->setChecked(r.Style & ITALIC);
    ui.tpUnderline->setChecked(r.Style & UNDERLINE);

    showColour(m_oText, ui.tpTextColor, r.Color);
    showColour(m_oBack, ui.tpBackColor, r.BackColor);
    QColor oIgnored;
    int nTextAlpha = 0;
    int nBackAlpha = 0;
    // When the whole text is unreadable, its last two characters still give the alpha if they are
    // hex: abc80 gives 128. Otherwise the alpha is 0.
    if (!parseColour(r.Color, oIgnored, nTextAlpha))
        nTextAlpha = r.Color.size() >= 2 && isHex(r.Color.right(2)) ? r.Color.right(2).toInt(nullptr, 16) : 0;
    if (!parseColour(r.BackColor, oIgnored, nBackAlpha))
        nBackAlpha = r.BackColor.size() >= 2 && isHex(r.BackColor.right(2)) ? r.BackColor.right(2).toInt(nullptr, 16) : 0;
    const int nBackPercent = percentOf(nBackAlpha);
    // A stored text alpha of 0 still shows LOWEST_TEXT_OPACITY percent.
    const int nTextPercent = qMax(LOWEST_TEXT_OPACITY, percentOf(nTextAlpha));
    // The labels are set here too, because setValue emits nothing when the slider already holds
    // the value.
    ui.tpBackOpacity->setValue(nBackPercent);
    ui.tpBackOpacityValue->setText(percent(nBackPercent));
    ui.tpColorOpacity->setValue(nTextPercent);
    ui.tpColorOpacityValue->setText(percent(nTextPercent));

    // An unknown margin code finds -1, which leaves no choice shown, and save then stores 0.
    ui.tpPageMargin->setCurrentIndex(ui.tpPageMargin->findData(r.PageMargin));
    ui.tpMargin->setCurrentIndex(ui.tpMargin->findData(r.Margin));

    // Every button is cleared first, so loading a record leaves only its own place checked.
    for (QPushButton* pButton : m_aPositions)
        pButton->setChecked(false);
    const int nBase = rowBase(r.Position);
    if (nBase >= 0) {
        // Positions 0 and 1 select horizontal; 2 and 3 select vertical.
        ui.tpDisposition->setCurrentIndex(ui.tpDisposition->findData(r.Position <= 1 ? HORIZONTAL : VERTICAL));
        // An alignment outside the three places checks nothing.
        if (r.Align >= 0 && r.Align <= 2)
            m_aPositions[size_t(nBase + r.Align)]->setChecked(true);
    }
    // Runs after the disposition and place are set: it disables the edge middles the disposition
    // cannot use and moves a checked one to a corner.
    setActivePositions();

    ui.tpWarningOutOfPage->setVisible(ui.tpPreview->isOutOfPage());
    ui.tpCompanyValue->setText(m_oController.account().sCompany);
    // Sample company and date values for the preview; save stores only the labels.
    ui.tpDateValue->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));

    // When isEditable is false, every listed widget is disabled; the place buttons are handled by
    // setActivePositions.
    const bool bEditable = isEditable();
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             ui.tPTextLabel, ui.tpText, ui.tpCompanyLabel, ui.tpCompany, ui.tpMaxCompanyLabel, ui.tpSigLabel,
             ui.tpSignature, ui.tpMaxSigLabel, ui.tpDateLabel, ui.tpDate, ui.tpMaxDateLabel, ui.tpTextStyleLabel,
             ui.tpFont, ui.tpFontSize, ui.tpBold, ui.tpItalic, ui.tpUnderline, ui.tpTextColorLabel, ui.tpTextColor,
             ui.tpColorOpacityLabel, ui.tpColorOpacity, ui.tpColorOpacityValue, ui.tpBackColorLabel, ui.tpBackColor,
             ui.tpBackOpacityLabel, ui.tpBackOpacity, ui.tpBackOpacityValue, ui.tpDispositionLabel, ui.tpDisposition,
             ui.tpPositionLabel, ui.tpMarginLabel, ui.tpMargin, ui.tpPageMarginLabel, ui.tpPageMargin})
        pWidget->setEnabled(bEditable);
    repaintPreview();
}

// True when any of the given buttons is checked; an empty list gives false.
bool VornPrinterTextPrint::isChecked(std::initializer_list<QPushButton*> a_lButtons) const
{
    for (QPushButton* pButton : a_lButtons)
        if (pButton->isChecked())
            return true;
    return false;
}

void VornPrinterTextPrint::save()
{
    const Ui::printTextForm& ui = *m_pUi;
    sPrintTextProperties& r = m_oController.getPrintTextProperties();

    // The custom text is stored as typed, even when it is blank.
    r.Text = ui.tpText->text();
    // A blank label stores the field's own hint.
    const auto label = [](const QLineEdit* a_pEdit) {
        // A label of spaces only also counts as blank and is stored as the field's hint.
        return a_pEdit->text().trimmed().isEmpty() ? a_pEdit->placeholderText() : a_pEdit->text();
    };
    r.TextDate = label(ui.tpDate);
    r.TextUser = label(ui.tpSignature);
    r.TextCompany = label(ui.tpCompany);
    r.Font = ui.tpFont->currentText();
    // A size text that is not a number stores 0.
    r.Size = ui.tpFontSize->currentText().toInt();
    r.Style = (ui.tpBold->isChecked() ? BOLD : 0) | (ui.tpItalic->isChecked() ? ITALIC : 0) |
              (ui.tpUnderline->isChecked() ? UNDERLINE : 0);
    // The slider's percent replaces the stored alpha, except for an unreadable colour that was
    // never picked.
    r.Color = colourText(m_oText, ui.tpColorOpacity->value());
    r.BackColor = colourText(m_oBack, ui.tpBackOpacity->value());
    r.Margin = currentCode(ui.tpMargin);
    r.PageMargin = currentCode(ui.tpPageMargin);

    // In the vertical disposition, the left column's buttons give position 2 and any other gives
    // 3. Alignment is 0 for BL or TR, 1 for TL or BR, and 2 for a middle. For example, tpPosRC
    // stores 3 and 2, which setDatas maps back to row 8.
    if (currentCode(ui.tpDisposition) == VERTICAL) {
        r.Position = isChecked({ui.tpPosBL, ui.tpPosLC, ui.tpPosTL}) ? 2 : 3;
        r.Align = isChecked({ui.tpPosBL, ui.tpPosTR}) ? 0 : isChecked({ui.tpPosTL, ui.tpPosBR}) ? 1 : 2;
    } else {
        // In the horizontal disposition, any top button gives 0, else 1. Alignment is 0 for a left
        // corner, 1 for a right corner, and 2 otherwise, so nothing checked stores position 1 with
        // alignment 2.
        r.Position = isChecked({ui.tpPosTL, ui.tpPosTC, ui.tpPosTR}) ? 0 : 1;
        r.Align = isChecked({ui.tpPosTL, ui.tpPosBL}) ? 0 : isChecked({ui.tpPosTR, ui.tpPosBR}) ? 1 : 2;
    }
}

// The position as the preview sees it now; with no disposition selected, it is 1.
int VornPrinterTextPrint::getPosition() const
{
    const Ui::printTextForm& ui = *m_pUi;
    const QVariant oData = ui.tpDisposition->currentData();
    if (oData.isValid() && oData.toInt() == HORIZONTAL)
        return isChecked({ui.tpPosTL, ui.tpPosTC, ui.tpPosTR}) ? 0 : 1;
    if (oData.isValid() && oData.toInt() == VERTICAL)
        return isChecked({ui.tpPosTL, ui.tpPosLC, ui.tpPosBL}) ? 2 : 3;
    return 1;
}

// For position 2, TL gives 0, BL gives 1 and the middle gives 2. For position 3, BR gives 0, TR
// gives 1 and the middle gives 2. Horizontal places use the same rule as save.
int VornPrinterTextPrint::getAlignment() const
{
    const Ui::printTextForm& ui = *m_pUi;
    switch (getPosition()) {
    case 2:
        return ui.tpPosTL->isChecked() ? 0 : ui.tpPosBL->isChecked() ? 1 : 2;
    case 3:
        return ui.tpPosTR->isChecked() ? 1 : ui.tpPosBR->isChecked() ? 0 : 2;
    default:
        return isChecked({ui.tpPosTL, ui.tpPosBL}) ? 0 : isChecked({ui.tpPosTR, ui.tpPosBR}) ? 1 : 2;
    }
}

QString VornPrinterTextPrint::getCustomText() const
{
    return m_pUi->tpText->text();
}

// The preview's text: the custom text and a line break, then each label (its hint when empty)
// followed by its value. Labels A, B and C give "A company. B user. C date".
QString VornPrinterTextPrint::getPrintText() const
{
    const Ui::printTextForm& ui = *m_pUi;
    const auto label = [](const QLineEdit* a_pEdit) {
        return a_pEdit->text().isEmpty() ? a_pEdit->placeholderText() : a_pEdit->text();
    };
    return ui.tpText->text() + QLatin1Char('\n') + label(ui.tpCompany) + QLatin1Char(' ') + ui.tpCompanyValue->text() +
           QLatin1String(". ") + label(ui.tpSignature) + QLatin1Char(' ') + ui.tpUserValue->text() +
           QLatin1String(". ") + label(ui.tpDate) + QLatin1Char(' ') + ui.tpDateValue->text();
}

// m_pAsking, the swatch being set, is handed to KSColour::ask together with the current colour and
// the title.
QColor VornPrinterTextPrint::askColour(const QColor& a_oCurrent, const QString& a_sTitle)
{
    return KSColour::ask(a_oCurrent, this, a_sTitle, m_pAsking);
}

void VornPrinterTextPrint::chooseColour(ShownColour& a_rColour, QPushButton* a_pSwatch, const QString& a_sTitle)
{
    m_pAsking = a_pSwatch;
    const QColor oChoice = askColour(a_rColour.colour, a_sTitle);
    m_pAsking = nullptr;
    // An invalid colour from the dialog leaves everything as it was.
    if (!oChoice.isValid())
        return;
    // The default button appears when the colour changes, or when an unreadable stored text will
    // now be replaced, even by the same shade.
    if (oChoice.rgb() != a_rColour.colour.rgb() || !a_rColour.readable)
        showDefaultButton();
    // rgb() is opaque, so the dialog's alpha is dropped and the opacity stays with the slider.
    a_rColour.colour = QColor(oChoice.rgb());
    // From now on, colourText writes this colour, even in place of a stored text it could not
    // read.
    a_rColour.picked = true;
    a_pSwatch->setStyleSheet(QStringLiteral("background:%1; border-radius: 2px;").arg(a_rColour.colour.name()));
    KSColour::tell(a_pSwatch, a_rColour.colour);
    repaintPreview();
}

void VornPrinterTextPrint::selectTextColor()
{
    chooseColour(m_oText, m_pUi->tpTextColor, tr("Couleur du texte"));
}

void VornPrinterTextPrint::selectBackColor()
{
    chooseColour(m_oBack, m_pUi->tpBackColor, tr("Couleur de fond"));
}

void VornPrinterTextPrint::textOpacityChanged(int a_nValue)
{
    m_pUi->tpColorOpacityValue->setText(percent(a_nValue));
    repaintPreview();
}

void VornPrinterTextPrint::backOpacityChanged(int a_nValue)
{
    m_pUi->tpBackOpacityValue->setText(percent(a_nValue));
    repaintPreview();
}

void VornPrinterTextPrint::positionChanged()
{
    auto* pClicked = qobject_cast<QPushButton*>(sender());
    // Every other button is cleared, so only the clicked place stays checked; the corners, listed
    // twice, are set twice to the same state.
    for (QPushButton* pButton : m_aPositions)
        pButton->setChecked(pButton == pClicked);
    repaintPreview();
}

void VornPrinterTextPrint::dispositionChanged()
{
    setActivePositions();
    repaintPreview();
}

void VornPrinterTextPrint::setActivePositions()
{
    Ui::printTextForm& ui = *m_pUi;
    for (QPushButton* pButton : m_aPositions)
        pButton->setEnabled(isEditable());
    const QVariant oData = ui.tpDisposition->currentData();
    if (!oData.isValid())
        return;
    // The middle of an edge the disposition does not use gives way to a corner.
    const bool bHorizontal = oData.toInt() == HORIZONTAL;
    QPushButton* pFirst = bHorizontal ? ui.tpPosLC : ui.tpPosTC;
    QPushButton* pSecond = bHorizontal ? ui.tpPosRC : ui.tpPosBC;
    pFirst->setEnabled(false);
    pSecond->setEnabled(false);
    // A checked middle of an unused edge moves to a bottom corner: vertical RC becomes BR when
    // horizontal is chosen, and horizontal TC becomes BL when vertical is chosen.
    if (pFirst->isChecked() || pSecond->isChecked()) {
        pFirst->setChecked(false);
        pSecond->setChecked(false);
        (bHorizontal ? ui.tpPosBR : ui.tpPosBL)->setChecked(true);
    }
}

void VornPrinterTextPrint::resetToDefault()
{
    showRecord(m_oController.getPrintTextProperties(), m_oController.getDefaultPrintTextProperties());
}

void VornPrinterTextPrint::repaintPreview()
{
    // A visible preview is painted at once; a hidden one only gets a queued update.
    if (m_pUi->tpPreview->isVisible())
        m_pUi->tpPreview->repaint();
    else
        m_pUi->tpPreview->update();
}

void VornPrinterTextPrint::showInfo()
{
    // Each bubble opens under its hover label inside the form's container; only this one uses the
    // editor colour.
    m_oInfoBubble.showUnder(m_pUi->textPrintContainer, m_pUi->tpTitleContainer, m_pUi->infoHover,
                            m_pUi->infoHover->m_sText, VornHelpBubble::EDITOR_COLOUR);
}

void VornPrinterTextPrint::hideInfo()
{
    m_oInfoBubble.hide();
}

void VornPrinterTextPrint::showOutOfPage()
{
    m_oOutOfPageBubble.showUnder(m_pUi->textPrintContainer, m_pUi->tpPreviewContainer, m_pUi->tpWarningContainer,
                                 m_pUi->tpWarningOutOfPage->m_sText, VornHelpBubble::COLOUR);
}

void VornPrinterTextPrint::hideOutOfPage()
{
    m_oOutOfPageBubble.hide();
}

void VornPrinterTextPrint::showPreviewInfo()
{
    m_oPreviewBubble.showUnder(m_pUi->textPrintContainer, m_pUi->tpPreviewContainer, m_pUi->previewLabelContainer,
                               m_pUi->tpPreviewInfo->m_sText, VornHelpBubble::COLOUR);
}

void VornPrinterTextPrint::hidePreviewInfo()
{
    m_oPreviewBubble.hide();
}

} // namespace kestrane
