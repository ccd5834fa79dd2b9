#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real sending screen is built: it starts the sending when
// it is shown and, on a conversion error, tells the user and quits.
class VornPrinterOutputs : public QWidget
{
    Q_OBJECT

public:
    VornPrinterOutputs(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);

public Q_SLOTS:
    void vornConversionError(const QString& a_sMessage);

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    VornPrinterController& m_oController;
};

} // namespace kestrane
