#pragma once

#include <QWidget>

// Paints an image file scaled to fill the widget, cut at the right and bottom.
class VornPrinterBackImage : public QWidget
{
    Q_OBJECT

public:
    explicit VornPrinterBackImage(QWidget* a_poParent = nullptr);

    // Takes effect at the next repaint.
    void setImage(const QString& a_sPath);

protected:
    void paintEvent(QPaintEvent* a_poEvent) override;

private:
    QString m_sImage;
};
