#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class transferPresentation;
}

namespace kestrane {

class VornController;

// The transfer mode's introduction after sign-in: what a secure transfer
// gives, why printing keeps more control, links to the web site, and a box to
// stop showing it.
class VornTransferPres : public QWidget
{
    Q_OBJECT

public:
    VornTransferPres(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferPres() override;

public Q_SLOTS:
    void checkScreen(bool a_bState);
    void morePrinterSlot();
    void moreTransferSlot();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    std::unique_ptr<Ui::transferPresentation> m_pUi;
    VornController& m_oController;
};

} // namespace kestrane
