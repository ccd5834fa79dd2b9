#pragma once

#include <QWidget>

namespace kestrane {

class VornController;

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornAlternateSecurity : public QWidget
{
    Q_OBJECT

public:
    VornAlternateSecurity(VornController* a_pController, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void validate();
};

} // namespace kestrane
