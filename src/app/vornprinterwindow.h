#pragma once

#include <QMainWindow>

namespace Ui {
class vpwindow;
}

namespace kestrane {

class VornController;

// The one main window of every mode: header with logo and version, the screen
// area the controller fills, and a thin version strip. It never closes by
// itself: its close button asks the controller.
class VornPrinterWindow : public QMainWindow
{
    Q_OBJECT

public:
    VornPrinterWindow(VornController& a_oController, bool a_bWithDisconnect, QWidget* a_pParent = nullptr);
    ~VornPrinterWindow() override;

    // Puts a screen in the screen area and gives it the keyboard focus; the one
    // it replaces is taken out of the layout and hidden (releasing it is the
    // caller's task). Null empties the area.
    void setScreen(QWidget* a_pWidget);
    // Gives the keyboard focus to the screen's first field that takes keys, or
    // to the screen itself.
    static void focusScreen(QWidget* a_pScreen);
    // Gives the version strip's height to the screen area; shown again (a
    // sending that goes back to the steps), the strip takes it back.
    void hideVersion();
    void showVersion();

    QWidget* currentScreen = nullptr;

Q_SIGNALS:
    void closeVornPrinter();
    void saveProfile();

protected:
    void closeEvent(QCloseEvent* a_pEvent) override;

private:
    Ui::vpwindow* m_pUi;
    bool m_bClosable;
    bool m_bVersionHidden = false;
};

} // namespace kestrane
