#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kestrane {

class VornPrinterController;

// Stand-in until the real sending screen is built: it starts the sending when
// it is shown, shows the step and progress of the conversion and, on a
// conversion error, tells the user and quits.
class VornPrinterOutputs : public QWidget
{
    Q_OBJECT

public:
    VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);

public Q_SLOTS:
    void vornConversionStep(const QString& a_rsStep);
    // From 0 to 1; -1 while no value is known (the bar shows activity).
    void vornConversionProgress(float a_fPercent);
    void vornConversionError(const QString& a_sMessage);

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    VornPrinterController& m_oController;
    QLabel* m_pStep;
    QProgressBar* m_pProgress;
};

} // namespace kestrane
