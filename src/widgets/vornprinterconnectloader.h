#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class loaderConnexion;
}

namespace kestrane {

// Busy strip: a spinner above a message. Its owner creates it hidden, places it
// and shows or hides it around a request.
class VornPrinterConnectLoader : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterConnectLoader(QWidget* a_poParent = nullptr);
    ~VornPrinterConnectLoader() override;

    void setMessage(const QString& a_sText);
    QString message() const;

private:
    std::unique_ptr<Ui::loaderConnexion> m_poUi;
};

} // namespace kestrane
