#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class vornpassScreen;
}

namespace kestrane {

// Waiting screen shown while the identity service waits for the user to
// validate this new device from the e-mail it sent. Passive: the controller
// puts it up, keeps asking the service and takes it down.
class VornPrinterAccessPoint : public QWidget
{
    Q_OBJECT

public:
    VornPrinterAccessPoint(const QString& a_sLogin, QWidget* a_pParent = nullptr);
    ~VornPrinterAccessPoint() override;

private:
    std::unique_ptr<Ui::vornpassScreen> m_pUi;
};

} // namespace kestrane
