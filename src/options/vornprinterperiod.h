#pragma once

#include "options/vornhelpbubble.h"

#include <QDateTime>
#include <QPair>
#include <QWidget>

#include <memory>

namespace Ui {
class periodScreen;
}

namespace kestrane {

class VornController;

// The consultation period: the dates between which the recipients may open
// the content. ENREGISTRER stores the period (or none) in the controller;
// ANNULER leaves the controller's period as it was (Escape asks first when
// the period shown changed). The end always stays at least a minute after
// the start.
class VornPrinterPeriod : public QWidget
{
    Q_OBJECT

public:
    VornPrinterPeriod(VornController& a_oController, QWidget* a_pParent = nullptr);
    ~VornPrinterPeriod() override;

    // The shortest period, in seconds.
    static const int MINIMUM_LENGTH_S = 60;

    QLabel* helpBubble() const { return m_oBubble.label(); }

public Q_SLOTS:
    void addPeriod();
    void validate();
    void deletePeriod();
    void periodChanged();
    void showPeriodInfo();
    void hidePeriodInfo();

private:
    void followStart();
    // The period the fields show, null dates for none.
    QPair<QDateTime, QDateTime> shownPeriod() const;

    std::unique_ptr<Ui::periodScreen> m_pUi;
    VornController& m_oController;
    VornHelpBubble m_oBubble;
    // The period shown on entry: Escape asks before it drops another.
    QPair<QDateTime, QDateTime> m_oEntryPeriod;
};

} // namespace kestrane
