#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class exceedScreen;
}

namespace kestrane {

class VornTransferController;

// Shown in place of every transfer screen when the chosen files reach the
// account's limit: it states the limit and offers only to quit (and, for a
// free account, the plans page).
class VornTransferExceed : public QWidget
{
    Q_OBJECT

public:
    VornTransferExceed(VornTransferController& a_oController, bool a_bFreeAccount, qint64 a_nLimit,
                       QWidget* a_pParent = nullptr);
    ~VornTransferExceed() override;

public Q_SLOTS:
    void quit();
    void offer();

protected:
    void showEvent(QShowEvent* a_pEvent) override;

private:
    std::unique_ptr<Ui::exceedScreen> m_pUi;
    VornTransferController& m_oController;
    bool m_bSaid = false;
};

} // namespace kestrane
