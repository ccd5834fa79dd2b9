#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real overlay editor is built: it only goes back.
class VornPrinterInfoFilter : public QWidget
{
    Q_OBJECT

public:
    VornPrinterInfoFilter(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void closeInfoFilter();
};

} // namespace kestrane
