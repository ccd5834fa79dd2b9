#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real watermark editor is built: it only goes back.
class VornPrinterWatermark : public QWidget
{
    Q_OBJECT

public:
    VornPrinterWatermark(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void closeWatermark();
};

} // namespace kestrane
