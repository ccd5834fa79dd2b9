#pragma once

#include <QWidget>

class QCheckBox;

namespace kestrane {

class VornController;

// Stand-in until the real presentation screen is built: the skip button and
// the do-not-show-again box, nothing more.
class VornPrinterPres : public QWidget
{
    Q_OBJECT

public:
    VornPrinterPres(VornController& a_oController, QWidget* a_pParent = nullptr);
};

} // namespace kestrane
