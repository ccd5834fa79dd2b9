/*
 * Implements the shared option-editor base: the wiring of the save, cancel and reset buttons, the
 * styling and sizing of combo pop-ups, accessible names for style and position controls, and the
 * reset button's visibility. validate() runs checkInput(), save() and then the give-back functions
 * recorded by rememberShown() before closeEditor(); cancel() emits closeEditor() alone. The Escape
 * question relies on m_fChanged, which the template finishSetup() sets, so until then Escape asks
 * nothing.
 */
#include "vornoptioneditor.h"

#include "widgets/ksaccessibility.h"
#include "widgets/kskeyboard.h"
#include "widgets/ksusertext.h"
#include "widgets/ksutilities.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyleFactory>

namespace kestrane {

VornOptionEditor::VornOptionEditor(int a_nUserCanOverride, QWidget* a_pParent)
    : QWidget(a_pParent), m_bEditable(a_nUserCanOverride != 0)
{
}

void VornOptionEditor::setupEditor(QPushButton* a_pSave, QPushButton* a_pCancel, QPushButton* a_pDefault)
{
    m_pDefaultButton = a_pDefault;
    connect(a_pSave, &QPushButton::clicked, this, &VornOptionEditor::validate);
    connect(a_pCancel, &QPushButton::clicked, this, &VornOptionEditor::cancel);
    connect(a_pDefault, &QPushButton::clicked, this, &VornOptionEditor::resetToDefault);
    a_pDefault->setToolTip(tr("Réinitialiser la configuration par défaut"));
    // Its text takes two lines; a reader is told it as one.
    a_pDefault->setAccessibleName(KSAccessibility::plainText(a_pDefault->text()));
    // m_fChanged is empty until finishSetup(Record&, ...) runs watchRecord(), so before that the
    // check is false and Escape closes without asking.
    KSKeyboard::install(this, a_pSave, a_pCancel)->askBeforeEscape([this] { return m_fChanged && m_fChanged(); });
}

void VornOptionEditor::preparePopup(QComboBox* a_pCombo)
{
    auto* pView = new QListView(a_pCombo);
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(KSUtilities::adjustSizeForCurrentDPI(POPUP_FONT_SIZE)));
    pView->setFont(oFont);
    pView->setStyleSheet(QStringLiteral("background-color: white;"));
    pView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    a_pCombo->setView(pView);
    a_pCombo->installEventFilter(this);
    // After setView the list sits in the combo's pop-up window, which is filtered too so that its
    // Show can be caught in eventFilter().
    if (QWidget* pPopup = pView->parentWidget())
        pPopup->installEventFilter(this);
    if (QStyle* pStyle = QStyleFactory::create(QStringLiteral("Windows"))) {
        // Parented to the combo so that the style is deleted with it; setStyle alone does not hand
        // over ownership.
        pStyle->setParent(a_pCombo);
        a_pCombo->setStyle(pStyle);
    }
}

bool VornOptionEditor::eventFilter(QObject* a_pObject, QEvent* a_pEvent)
{
    if (a_pEvent->type() == QEvent::Resize) {
        // Only the combo itself is a QComboBox here; a resize of the pop-up window falls through
        // untouched.
        if (auto* pCombo = qobject_cast<QComboBox*>(a_pObject))
            pCombo->view()->setFixedWidth(pCombo->width());
    } else if (a_pEvent->type() == QEvent::Show) {
        // The pop-up window is shown once the combo has placed it.
        auto* pPopup = qobject_cast<QWidget*>(a_pObject);
        if (pPopup && pPopup->isWindow())
            if (auto* pView = pPopup->findChild<QListView*>())
                pPopup->resize(pView->width(), pPopup->height() + POPUP_EXTRA_HEIGHT);
    }
    return false;
}

void VornOptionEditor::watchChanges(QComboBox* a_pCombo)
{
    connect(a_pCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VornOptionEditor::showDefaultButton);
}

void VornOptionEditor::nameStyleControls(QComboBox* a_pFont, QComboBox* a_pSize, QAbstractButton* a_pBold,
                                         QAbstractButton* a_pItalic, QAbstractButton* a_pUnderline)
{
    a_pFont->setAccessibleName(tr("Police"));
    a_pSize->setAccessibleName(tr("Taille du texte"));
    a_pBold->setAccessibleName(tr("Gras"));
    a_pItalic->setAccessibleName(tr("Italique"));
    a_pUnderline->setAccessibleName(tr("Souligné"));
}

void VornOptionEditor::nameAnchors(std::initializer_list<QAbstractButton*> a_lCells)
{
    const QStringList lPlaces{tr("En haut à gauche"),   tr("En haut au centre"), tr("En haut à droite"),
                              tr("Au milieu à gauche"), tr("Au centre"),         tr("Au milieu à droite"),
                              tr("En bas à gauche"),    tr("En bas au centre"),  tr("En bas à droite")};
    int nPlace = 0;
    for (QAbstractButton* pCell : a_lCells) {
        // A null cell still takes its place, so the next cell gets the following name; cells past
        // the ninth get none.
        if (pCell && nPlace < lPlaces.size())
            pCell->setAccessibleName(tr("Position : %1").arg(lPlaces.at(nPlace)));
        ++nPlace;
    }
}

void VornOptionEditor::watchChanges(QAbstractButton* a_pButton)
{
    // Its state's change, whatever made it (a click, a key, a reader's
    // action); the widgets filled from a record are followed by the reset
    // button's own state (finishSetup, showRecord).
    connect(a_pButton, &QAbstractButton::toggled, this, &VornOptionEditor::showDefaultButton);
}

void VornOptionEditor::watchChanges(QAbstractSlider* a_pSlider)
{
    connect(a_pSlider, &QAbstractSlider::valueChanged, this, &VornOptionEditor::showDefaultButton);
}

void VornOptionEditor::watchChanges(QLineEdit* a_pEdit)
{
    // The user's change of its text, typed or written by an assistive tool
    // (which QLineEdit tells by textChanged alone); the widgets filled from a
    // record are followed by the reset button's own state.
    connect(KSUserText::of(a_pEdit), &KSUserText::changed, this, &VornOptionEditor::showDefaultButton);
}

void VornOptionEditor::finishSetup(bool a_bDiffersFromDefault)
{
    // Set last in the constructor, so a show from signals fired while the widgets were filled does
    // not stick.
    if (m_pDefaultButton)
        m_pDefaultButton->setVisible(a_bDiffersFromDefault);
    m_bInitialised = true;
}

void VornOptionEditor::showDefaultButton()
{
    if (m_pDefaultButton)
        m_pDefaultButton->show();
}

void VornOptionEditor::hideDefaultButton()
{
    if (m_pDefaultButton)
        m_pDefaultButton->hide();
}

void VornOptionEditor::validate()
{
    // A failed check leaves the editor open and the record untouched.
    if (!checkInput())
        return;
    save();
    // The latest shown record is tried first; the first one whose saved values match what save()
    // just wrote replaces them with that record, and the rest are skipped.
    for (const std::function<bool()>& fGiveBack : qAsConst(m_lShown))
        if (fGiveBack())
            break;
    emit closeEditor();
}

void VornOptionEditor::cancel()
{
    emit closeEditor();
}

} // namespace kestrane
