#pragma once

#include <QWidget>

namespace kestrane {

class VornPrinterController;

// Stand-in until the real existing-document picker is built: it lists nothing
// and only leaves.
class VornPrinterModify : public QWidget
{
    Q_OBJECT

public:
    VornPrinterModify(VornPrinterController& a_oController, const QString& a_sContentName,
                      const QString& a_sDocumentName, QWidget* a_pParent = nullptr);
};

} // namespace kestrane
