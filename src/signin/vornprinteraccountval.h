#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class accountValScreen;
}

namespace kestrane {

// Waiting screen shown while the account waits for an e-mail validation: of the
// identity (true) or of the account creation (false). Passive, like the device
// waiting screen; it keeps the case it was built for.
class VornPrinterAccountVal : public QWidget
{
    Q_OBJECT

public:
    VornPrinterAccountVal(bool a_bIdentityNotValidated, QWidget* a_pParent = nullptr);
    ~VornPrinterAccountVal() override;

private:
    std::unique_ptr<Ui::accountValScreen> m_pUi;
};

} // namespace kestrane
