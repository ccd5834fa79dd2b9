#pragma once

#include <QDialog>

namespace kestrane {

class VornController;

// Stand-in until the real save-profile dialog is built: it saves nothing and
// only closes.
class VornSaveProfile : public QDialog
{
    Q_OBJECT

public:
    VornSaveProfile(VornController& a_oController, QWidget* a_pParent = nullptr);

Q_SIGNALS:
    void showBandError(QString);
    void showBandSuccess(QString);
};

} // namespace kestrane
