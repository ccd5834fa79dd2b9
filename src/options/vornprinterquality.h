#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real image-resolution editor is built: it only goes back.
class VornPrinterQuality : public QWidget
{
    Q_OBJECT

public:
    VornPrinterQuality(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);
};

} // namespace kestrane
