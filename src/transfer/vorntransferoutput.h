#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class outputTransferScreen;
}

namespace kestrane {

class VornTransferController;
class VornSendingProgress;

// The last step of a transfer: asks where to write the local copy when the
// content stays off the service, starts the build once, and shows its steps
// and progress over a slideshow; it ends on the success page or a size-limit
// page, and offers "Réessayer" or "Quitter" after an error.
class VornTransferOutput : public QWidget
{
    Q_OBJECT

public:
    VornTransferOutput(VornTransferController& a_oController, QWidget* a_pParent = nullptr);
    ~VornTransferOutput() override;

    // The four slideshow pictures for a system locale name ("fr_FR", "es_ES").
    static QStringList picturesFor(const QString& a_sLocaleName);
    // The build and sending have started (until the program ends).
    bool isSending() const { return m_bStarted; }

public Q_SLOTS:
    void changeImg();
    void transferStep(const QString& a_rsStep);
    void transferProgress(float a_fPercent);
    void transferError(const QString& a_rsError);
    void transferDone();
    void vornFileTooBig(bool a_bBuyAccount, qint64 a_nMaxSize);
    void opacityChanged(const QVariant& a_oValue);
    void quit();
    void offer();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    // False when the user would rather quit than name the local copy.
    bool askLocalPath();

    std::unique_ptr<Ui::outputTransferScreen> m_pUi;
    std::unique_ptr<VornSendingProgress> m_pProgress;
    VornTransferController& m_oController;
    QTimer m_oTimer;
    QStringList m_lPictures;
    int m_nPicture = 0;
    // The build is started once per screen; a second show starts nothing.
    bool m_bStarted = false;
    // While the retry question is open further errors are not asked about.
    bool m_bAsking = false;
};

} // namespace kestrane
