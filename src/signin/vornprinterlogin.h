#pragma once

#include <QWidget>

namespace kestrane {

class VornController;

// Stand-in until the real screen is built: holds the place of the screen in
// the controller's sequence and nothing more.
class VornPrinterLogin : public QWidget
{
    Q_OBJECT

public:
    VornPrinterLogin(VornController& a_oController, QWidget* a_pParent = nullptr);

    void setConnexionMode(int a_nMode, bool a_bFetchCertificates);
    void setAutoConnexionFieldValues(const QString& a_sLogin, const QString& a_sPassword);
    void disableAutoconnect();

Q_SIGNALS:
    void connectUser(const QString& a_sLogin, void* a_pPassword, bool a_bAutoConnect, bool a_bManual);
};

} // namespace kestrane
