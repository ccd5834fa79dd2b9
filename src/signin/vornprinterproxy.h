#pragma once

#include <QWidget>

namespace kestrane {

class VornController;
class VornPrinterConfiguration;

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornPrinterProxy : public QWidget
{
    Q_OBJECT

public:
    VornPrinterProxy(VornController* a_pController, VornPrinterConfiguration& a_oConfiguration, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void closeProxyScreenSig();
};

} // namespace kestrane
