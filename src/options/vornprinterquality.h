#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class qualityScreen;
}

namespace kestrane {

class VornPrinterController;

// The resolution, in dots per inch, to which the printed document's images
// are recompressed before encryption. It edits the print controller's value
// only; the settings are not written. Escape asks before it drops a moved
// slider.
class VornPrinterQuality : public QWidget
{
    Q_OBJECT

public:
    VornPrinterQuality(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterQuality() override;

    // The resolutions the editor offers.
    static constexpr int kLowest = 150;
    static constexpr int kHighest = 300;
    // A resolution held to that range, at its nearest end as the slider
    // puts it: what the configuration gives is shown and used only so.
    static int withinRange(int a_nDpi);

public Q_SLOTS:
    void updateValue(int a_nValue);
    void validate();

private:
    std::unique_ptr<Ui::qualityScreen> m_pUi;
    VornPrinterController& m_oController;
};

} // namespace kestrane
