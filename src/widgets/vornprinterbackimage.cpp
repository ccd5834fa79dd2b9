/*
 * Keeps an image path and, at each repaint, loads that file and draws it scaled to cover the whole
 * widget from its top-left corner.
 */
#include "vornprinterbackimage.h"

#include <QImage>
#include <QPainter>

VornPrinterBackImage::VornPrinterBackImage(QWidget* a_poParent)
    : QWidget(a_poParent)
{
}

void VornPrinterBackImage::setImage(const QString& a_sPath)
{
    m_sImage = a_sPath;
}

void VornPrinterBackImage::paintEvent(QPaintEvent*)
{
    if (m_sImage.isEmpty())
        return;
    // The file is read again at every paint. A file that is missing or cannot be decoded draws
    // nothing.
    const QImage oImage(m_sImage);
    if (oImage.isNull())
        return;
    QPainter oPainter(this);
    oPainter.drawImage(QPoint(0, 0),
                       oImage.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}
