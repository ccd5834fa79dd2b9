#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class outputScreen;
}

namespace kestrane {

class VornPrinterController;
class VornSendingProgress;

// Step 4 of the print wizard. Showing it starts the generation; it follows
// the controller's steps and progress over a slideshow, offers a retry or
// quitting when the finalisation fails, shows the size-limit page when the
// container is larger than the account allows, and ends on the success page,
// where a copy of the container can be saved.
class VornPrinterOutputs : public QWidget
{
    Q_OBJECT

public:
    VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterOutputs() override;

    // The four slideshow pictures for a system locale name ("fr_FR", "es_ES").
    static QStringList picturesFor(const QString& a_sLocaleName);
    // The generation still runs: neither the success page nor a limit page shows.
    bool isSending() const;

public Q_SLOTS:
    void vornConversionStep(const QString& a_rsStep);
    // From 0 to 1; -1 while no value is known (the bar shows activity).
    void vornConversionProgress(float a_fPercent);
    void vornConversionError(const QString& a_rsError);
    void vornFinalizationError(const QString& a_rsError);
    void vornConversionDone();
    // a_nSize < 0: the service gave no limit, and none is shown.
    void vornFileTooBig(bool a_bBuyAccount, qint64 a_nSize);
    void changeImg();
    void showSaveInfo();
    void hideSaveInfo();
    void quit();
    void saveLocal();
    void opacityChanged(const QVariant& a_oValue);
    void offer();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    std::unique_ptr<Ui::outputScreen> m_pUi;
    VornPrinterController& m_oController;
    std::unique_ptr<VornSendingProgress> m_pProgress;
    QTimer m_oTimer;
    QStringList m_lImages;
    int m_nCounter = 0;
    QLabel* m_pSaveInfo = nullptr;
    // Where the last copy went, over the buttons.
    QLabel* m_pSaved = nullptr;
    bool m_bStarted = false;
};

} // namespace kestrane
