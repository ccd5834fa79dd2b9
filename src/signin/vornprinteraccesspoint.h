#pragma once

#include <QWidget>

namespace kestrane {

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornPrinterAccessPoint : public QWidget
{
    Q_OBJECT

public:
    VornPrinterAccessPoint(const QString& a_sLogin, QWidget* a_pParent = nullptr);

};

} // namespace kestrane
