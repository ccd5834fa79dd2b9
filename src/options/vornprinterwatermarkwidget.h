#pragma once

#include <QImage>
#include <QWidget>

namespace kestrane {

class VornPrinterWatermark;

// A small A4 page showing the watermark as the editor's widgets describe it.
// It keeps no settings: every paint reads the editor again. The page is 596 x
// 842 units (points), origin at the top-left corner, stretched to the widget.
class VornPrinterWatermarkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterWatermarkWidget(QWidget* a_pParent = nullptr);

    void setWatermarkScreen(VornPrinterWatermark* a_pEditor) { m_pEditor = a_pEditor; }

    static const int PAGE_WIDTH = 596;
    static const int PAGE_HEIGHT = 842;
    // The page margin or grid spacing of a margin code, in page units.
    static int marginOf(int a_nCode);

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    QImage watermarkPicture() const;

    VornPrinterWatermark* m_pEditor = nullptr;
};

} // namespace kestrane
