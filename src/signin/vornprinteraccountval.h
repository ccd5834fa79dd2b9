#pragma once

#include <QWidget>

namespace kestrane {

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornPrinterAccountVal : public QWidget
{
    Q_OBJECT

public:
    VornPrinterAccountVal(bool a_bIdentityNotValidated, QWidget* a_pParent = nullptr);

};

} // namespace kestrane
