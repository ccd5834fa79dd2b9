#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kestrane {

// What the option editors (watermark, printed mentions, overlay) have in
// common. ENREGISTRER checks the input, writes the widgets into the
// controller's current record (widgets that still show a record they were
// filled from give that record back) and emits closeEditor(); ANNULER only
// emits it.
// Escape asks before it drops what the user changed (what ENREGISTRER would
// write differs from the record the editor opened with); ANNULER asks
// nothing.
// The reset button shows the default record in the widgets without storing
// it; it is visible on entry only while the current record differs from the
// default one, hidden by a reset and shown again by any change of the user.
// Each editor re-emits closeEditor() under its own signal name, which the
// controller's close slot receives.
//
// A derived editor builds its form, calls setupEditor() with its three
// buttons, preparePopup() for each combo and watchChanges() for each control
// whose change makes the record differ, fills its widgets (setDatas) and ends
// its constructor with finishSetup().
class VornOptionEditor : public QWidget
{
    Q_OBJECT

public:
    VornOptionEditor(int a_nUserCanOverride, QWidget* a_pParent = nullptr);

    // Whether the user may change the option (the record's UserCanOverride).
    bool isEditable() const { return m_bEditable; }

    // Writes the record shown by the widgets into the controller's record.
    virtual void save() = 0;
    // Puts the record's values into the widgets.
    virtual void setDatas() = 0;
    // Shows the default record in the widgets; the current record is kept.
    virtual void resetToDefault() = 0;

    // Keeps each combo's pop-up list as wide as the combo and its pop-up window
    // a little taller than the list. Events always go on.
    bool eventFilter(QObject* a_pObject, QEvent* a_pEvent) override;

    static const int POPUP_EXTRA_HEIGHT = 8;
    // The pop-up lists' font, in 72 dpi units.
    static constexpr float POPUP_FONT_SIZE = 11.0f;

Q_SIGNALS:
    void closeEditor();

public Q_SLOTS:
    void validate();
    void cancel();
    void showDefaultButton();

protected:
    // Checks what save() needs (a message and false keep the editor open).
    virtual bool checkInput() { return true; }

    void setupEditor(QPushButton* a_pSave, QPushButton* a_pCancel, QPushButton* a_pDefault);
    // A white drop-down list in the program's font, drawn with the plain
    // "Windows" style.
    void preparePopup(QComboBox* a_pCombo);
    // The user's changes of these controls show the reset button.
    void watchChanges(QComboBox* a_pCombo);
    // A button with a state (checkable).
    void watchChanges(QAbstractButton* a_pButton);
    void watchChanges(QAbstractSlider* a_pSlider);
    void watchChanges(QLineEdit* a_pEdit);
    // Controls that a screen reader names: the font and size boxes and the
    // text style toggles that share the label "Style de texte", and the
    // anchors of a position table in reading order (a null for a cell the
    // table lacks).
    static void nameStyleControls(QComboBox* a_pFont, QComboBox* a_pSize, QAbstractButton* a_pBold,
                                  QAbstractButton* a_pItalic, QAbstractButton* a_pUnderline);
    static void nameAnchors(std::initializer_list<QAbstractButton*> a_lCells);
    // Ends the constructor, the widgets showing a_rCurrent: shows the reset
    // button when it differs from the defaults.
    template <typename Record>
    void finishSetup(Record& a_rCurrent, const Record& a_rDefault)
    {
        rememberShown(a_rCurrent);
        watchRecord(a_rCurrent);
        finishSetup(a_rCurrent != a_rDefault);
    }
    void hideDefaultButton();

    // Runs setDatas() with the defaults in place of the current record, then
    // puts the current record back and hides the reset button.
    template <typename Record>
    void showRecord(Record& a_rCurrent, const Record& a_rShown)
    {
        const Record oKept = a_rCurrent;
        a_rCurrent = a_rShown;
        setDatas();
        rememberShown(a_rCurrent);
        a_rCurrent = oKept;
        hideDefaultButton();
    }

    bool m_bInitialised = false;

private:
    void finishSetup(bool a_bDiffersFromDefault);

    // The widgets were just filled from a_rCurrent: notes what save() writes
    // of them, so that saving widgets that show it still gives that very
    // record back. The widgets cannot hold everything a record may (a font
    // this machine lacks, a colour's letter case, the diagonal's own position
    // codes): an editor saved as it was shown changes nothing.
    template <typename Record>
    void rememberShown(Record& a_rCurrent)
    {
        const Record oShown = a_rCurrent;
        save();
        const Record oWritten = a_rCurrent;
        a_rCurrent = oShown;
        m_lShown.prepend([&a_rCurrent, oShown, oWritten] {
            if (a_rCurrent != oWritten)
                return false;
            a_rCurrent = oShown;
            return true;
        });
    }

    // Notes what save() writes of the widgets as they were filled: widgets
    // that would write anything else hold a change that Escape asks about
    // before it drops it.
    template <typename Record>
    void watchRecord(Record& a_rCurrent)
    {
        const auto written = [this, &a_rCurrent] {
            const Record oKept = a_rCurrent;
            save();
            const Record oWritten = a_rCurrent;
            a_rCurrent = oKept;
            return oWritten;
        };
        m_fChanged = [written, oEntry = written()] { return written() != oEntry; };
    }

    bool m_bEditable;
    std::function<bool()> m_fChanged;
    QPushButton* m_pDefaultButton = nullptr;
    // The records shown, the latest first: each gives back its own when
    // saving wrote what it wrote.
    QList<std::function<bool()>> m_lShown;
};

} // namespace kestrane
