#pragma once

#include <QDialog>

namespace kestrane {

class VornController;

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornSharedAccountLogin : public QDialog
{
    Q_OBJECT

public:
    VornSharedAccountLogin(VornController* a_pController, QWidget* a_pParent = nullptr);

private:
    VornController* m_pController;
};

} // namespace kestrane
