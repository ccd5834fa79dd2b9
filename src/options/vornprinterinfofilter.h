#pragma once

#include "options/vornhelpbubble.h"
#include "options/vornoptioneditor.h"

#include <memory>
#include <optional>

namespace Ui {
class screenshot;
}

namespace kestrane {

class VornPrinterController;

// The anti-capture overlay: blocks of the reader's own data (e-mail address,
// company, device UUID, IP address, operating system) that the reader
// application lays over the document, in one of four layouts, dark or light,
// with an opacity for the text and one for the background. It edits the print
// controller's current overlay record; the preview beside the settings reads
// the widgets directly. The data come after the layout's list in the Tab
// chain, and a reader is told when a layout chosen, or none, brings them in
// or takes them away.
class VornPrinterInfoFilter : public VornOptionEditor
{
    Q_OBJECT

public:
    VornPrinterInfoFilter(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);
    ~VornPrinterInfoFilter() override;

    void setDatas() override;
    void resetToDefault() override;
    void save() override;

    // What the preview reads.
    const Ui::screenshot& form() const { return *m_pUi; }
    // The chosen layout: 0 none, 1 centred rectangle, 2 horizontal band, 3
    // two horizontal bands, 4 vertical band (0 when nothing is chosen).
    int layoutCode() const;

    // The record's data bits.
    enum Data { EMAIL = 1, COMPANY = 2, UUID = 4, IP = 8, OS = 16 };
    // An ARGB colour's alpha as a percentage and a percentage as an alpha
    // (integer arithmetic, truncated).
    static int percentOf(int a_nArgb) { return int((quint32(a_nArgb) >> 24) * 100 / 255); }
    static int alphaOf(int a_nPercent) { return a_nPercent * 255 / 100; }
    // The background colour of the light scheme; any other is shown dark.
    static bool isLight(int a_nBackColor) { return (quint32(a_nBackColor) & 0xFFFFFFu) == 0xFFFFFFu; }

Q_SIGNALS:
    void closeInfoFilter();

public Q_SLOTS:
    void textOpacityChanged(int a_nValue);
    void backOpacityChanged(int a_nValue);
    void showInfo();
    void hideInfo();
    void colorChanged();
    void enableFields();

private:
    void redrawPreview();

    std::unique_ptr<Ui::screenshot> m_pUi;
    VornPrinterController& m_oController;
    VornHelpBubble m_oInfoBubble;
    // Whether the data and colours were last available, once the editor
    // has shown them.
    std::optional<bool> m_bFieldsShown;
};

} // namespace kestrane
