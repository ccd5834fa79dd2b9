#pragma once

#include "widgets/vornbasescreen.h"

#include <QMap>
#include <QPointer>

#include <memory>

class QLabel;

namespace Ui {
class securityScreen;
}

namespace kestrane {

class KSHoverLabel;
class VornController;
class VornPrinterController;

// Step 3 of the print wizard, and the options page of the MANAGE screen: the
// document's options as tiles. The two rights are boxes on the screen; the
// other options open their editors. A tile the organisation locks is
// disabled and covered by an overlay whose hover says why. The print wizard
// also offers the resolution of the document's images, beside the keywords:
// the value shown, and its editor.
class VornPrinterSecurity : public VornBaseScreen
{
    Q_OBJECT

public:
    VornPrinterSecurity(VornController& a_oController, bool a_bManage, QWidget* a_pParent = nullptr);
    ~VornPrinterSecurity() override;

    // Ticks the boxes of the rights that are refused; never unticks one.
    void loadOptions(bool a_bPrintable, bool a_bDownloadable, bool, bool);
    bool printable() const;
    bool downloadable() const;
    void setForManagement();
    // The rights on screen into the controller (before a profile is saved).
    void updateController();

    void preShowBandError() override {}
    void preShowBandSuccess() override {}

Q_SIGNALS:
    void validateOptions(bool a_bPrintable, bool a_bDownloadable);
    void backToEnlistment(bool a_bPrintable, bool a_bDownloadable);

public Q_SLOTS:
    void validate();
    void backToEnlistment();
    void showInfo();
    void hideInfo();
    void showUnavailable();
    void showBandSuccess(QString a_sMsg);
    void showBandError(QString a_sMsg);

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    enum Lock { LockPeriod, LockPrint, LockDownload, LockWatermark, LockPrintText, LockScreenshot, LockLocal, LockCount };
    // Disables the screen for good once the choice is handed over; false when
    // it already was.
    bool submit();
    // In the print wizard, each box writes the controller as it changes.
    void holdChoices();
    void buildLocks();
    void orderTabStops();
    // The first Tab stop that takes the keys: the top-left tile's, or its
    // lock's.
    QWidget* firstTabStop() const;
    QWidget* lockedTile(int a_nLock) const;
    QString unavailableText(int a_nLock) const;
    // The image resolution in hand, shown and told by its link.
    void showImageQuality();

    std::unique_ptr<Ui::securityScreen> m_pUi;
    VornController& m_oController;
    // The print wizard's controller, which holds the image resolution; null
    // on the MANAGE screen, whose document's images are already made.
    VornPrinterController* m_pPrinter = nullptr;
    QMap<QObject*, QLabel*> m_mPopups;
    KSHoverLabel* m_aLocks[LockCount] = {};
    bool m_bManagement = false;
    bool m_bSubmitted = false;
    // The link that opened an editor: back from it, the focus returns there.
    QPointer<QWidget> m_pEditorLink;
};

} // namespace kestrane
