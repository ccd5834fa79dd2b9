#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class infofilter;
}

namespace kestrane {

class VornPrinterInfoFilter;

// One sample block of the overlay: a title, a rule and the five data lines,
// as the reader application draws them over a page.
class VornPrinterInfoFilterRendered : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterInfoFilterRendered(QWidget* a_pParent = nullptr);
    ~VornPrinterInfoFilterRendered() override;


private:
    friend class VornPrinterInfoFilterWidget;
    std::unique_ptr<Ui::infofilter> m_pUi;
};

// A white page showing where the reader application lays the overlay's blocks,
// in the chosen scheme and opacities and with the chosen data lines. It reads
// the editor's widgets, so it follows every change before anything is saved.
class VornPrinterInfoFilterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterInfoFilterWidget(QWidget* a_pParent = nullptr);

    void setInfoFilterScreen(VornPrinterInfoFilter* a_pEditor) { m_pEditor = a_pEditor; }

    // The blocks shown; null when absent.
    VornPrinterInfoFilterRendered* firstBlock() const { return m_pFirst; }
    VornPrinterInfoFilterRendered* secondBlock() const { return m_pSecond; }

    static const int PAGE_WIDTH = 596;

public Q_SLOTS:
    // Rebuilds the blocks from the editor's widgets.
    void setData();

protected:
    void paintEvent(QPaintEvent* a_pEvent) override;

private:
    static void release(QPointer<VornPrinterInfoFilterRendered>& a_pBlock);

    VornPrinterInfoFilter* m_pEditor = nullptr;
    QPointer<VornPrinterInfoFilterRendered> m_pFirst;
    QPointer<VornPrinterInfoFilterRendered> m_pSecond;
};

} // namespace kestrane
