#pragma once

#include <QDialog>

namespace Ui {
class updateDownloadDialog;
}

namespace kestrane {

// The small window that shows the progress of an update download; its button
// rejects it, which cancels the download.
class KSUpdateDownloadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KSUpdateDownloadDialog(QWidget* a_pParent = nullptr);
    ~KSUpdateDownloadDialog() override;

public Q_SLOTS:
    // 0 to 100; other values leave the bar as it is.
    void downloadProgress(int a_nPercent);

private:
    Ui::updateDownloadDialog* m_pUi;
};

} // namespace kestrane
