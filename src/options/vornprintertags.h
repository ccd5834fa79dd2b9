#pragma once

#include <QWidget>

namespace kestrane {

class VornController;

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornPrinterTags : public QWidget
{
    Q_OBJECT

public:
    VornPrinterTags(VornController& a_oController, QWidget* a_pParent = nullptr);

};

} // namespace kestrane
