#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class printPresentation;
}

namespace kestrane {

class VornController;

// The print mode's introduction after sign-in: what printing with VornFiles
// gives, a pointer to the transfer option, links to the web site, a box to
// stop showing it, and the way on to the document step.
class VornPrinterPres : public QWidget
{
    Q_OBJECT

public:
    VornPrinterPres(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterPres() override;

public Q_SLOTS:
    void checkScreen(bool a_bState);
    void morePrinterSlot();
    void moreTransferSlot();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    std::unique_ptr<Ui::printPresentation> m_pUi;
    VornController& m_oController;
};

} // namespace kestrane
