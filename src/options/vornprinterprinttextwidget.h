#pragma once

#include <QRect>
#include <QTransform>
#include <QWidget>

namespace kestrane {

class VornPrinterTextPrint;

// A small A4 page showing the printed mentions as the editor's widgets
// describe them: the text block at its edge and place, over its background
// box, inside the frame of the page margin. The page is 596 x 842 units
// (points), origin at the top-left corner, stretched to the widget. It tells
// through outOfPage() when the block no longer fits between the page margins.
class VornPrinterPrintTextWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterPrintTextWidget(QWidget* a_pParent = nullptr);

    void setPrintTextScreen(VornPrinterTextPrint* a_pEditor) { m_pEditor = a_pEditor; }
    bool isOutOfPage() const { return m_bOutOfPage; }

    static const int PAGE_WIDTH = 596;
    static const int PAGE_HEIGHT = 842;
    // In page units, by margin code (0 small, 1 medium, 2 large; others as 0).
    static int textMargin(int a_nCode);
    static int pageMargin(int a_nCode);

    // Where a block of a_nWidth x a_nHeight units goes: the transform that
    // takes its rectangle at (0, 0) onto the page, for an edge (0 top, 1
    // bottom, 2 left, 3 right), an alignment along it and the distance d of
    // the text from the edge.
    static QTransform placement(int a_nPosition, int a_nAlignment, int a_nDistance, int a_nWidth, int a_nHeight);
    // Whether a block whose lines are a_nWidth units long overflows the page
    // margin on that edge.
    static bool outOfPageFor(int a_nPosition, int a_nWidth, int a_nPageMargin);

    // The last paint's text rectangle and background box, in page units on the
    // page (rotation applied).
    QRectF lastTextArea() const { return m_oTextArea; }
    QRectF lastBox() const { return m_oBox; }

Q_SIGNALS:
    void outOfPage(bool a_bOut);

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    VornPrinterTextPrint* m_pEditor = nullptr;
    bool m_bOutOfPage = false;
    QRectF m_oTextArea;
    QRectF m_oBox;
};

} // namespace kestrane
