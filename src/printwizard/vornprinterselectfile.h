#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kestrane {

class VornPrinterController;

// Stand-in until the real document step is built: the title field, the
// validation and the existing-document button, nothing more.
class VornPrinterSelectFile : public QWidget
{
    Q_OBJECT

public:
    VornPrinterSelectFile(VornPrinterController& a_oController, QWidget* a_pParent = nullptr);

    void setDocumentTitle(const QString& a_sTitle);
    void updateScreen();

private:
    VornPrinterController& m_oController;
    QLineEdit* m_pTitle;
    QLabel* m_pExisting;
};

} // namespace kestrane
