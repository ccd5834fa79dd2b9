#pragma once

#include <QWidget>

class QCheckBox;

namespace kestrane {

class VornController;

// Stand-in until the real options step is built: the two rights, the two
// sending flags, the option tiles and the navigation, nothing more.
class VornPrinterSecurity : public QWidget
{
    Q_OBJECT

public:
    VornPrinterSecurity(VornController& a_oController, bool a_bManage, QWidget* a_pParent = nullptr);

    void loadOptions(bool a_bPrintable, bool a_bDownloadable, bool a_bTracking, bool a_bForbidReading);
    bool printable() const;
    bool downloadable() const;
    void setForManagement();
    void updateController();

Q_SIGNALS:
    void validateOptions(bool a_bPrintable, bool a_bDownloadable);
    void backToEnlistment(bool a_bPrintable, bool a_bDownloadable);

private:
    VornController& m_oController;
    QCheckBox* m_pForbidPrint;
    QCheckBox* m_pForbidDownload;
    QCheckBox* m_pSaveLocal;
    QCheckBox* m_pSendMail;
};

} // namespace kestrane
