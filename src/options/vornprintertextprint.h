#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real printed-mentions editor is built: it only goes back.
class VornPrinterTextPrint : public QWidget
{
    Q_OBJECT

public:
    VornPrinterTextPrint(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void closeTextPrint();
};

} // namespace kestrane
