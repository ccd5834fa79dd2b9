#pragma once

// A print job whose page holds a photograph above the resolutions the
// program brings images down to, and the images of a PDF as an independent
// tool reads them.

#include "common/testsupport.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>

namespace vorntest {

// A page of text and a photograph printed at about 600 dpi, made into
// PostScript by Ghostscript as a print back end would hand it over; the PDF
// it comes from is a_sFolder's "source.pdf". Empty when Ghostscript failed.
inline QByteArray makePhotoPrintJob(const QString& a_sFolder)
{
    QImage oPhoto(2400, 1600, QImage::Format_RGB32);
    QRandomGenerator oRandom(11);
    for (int y = 0; y < oPhoto.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(oPhoto.scanLine(y));
        for (int x = 0; x < oPhoto.width(); ++x) {
            const int nNoise = int(oRandom.bounded(24));
            pLine[x] = qRgb((x * 255 / oPhoto.width() + nNoise) % 256, (y * 255 / oPhoto.height() + nNoise) % 256,
                            (128 + nNoise * 3) % 256);
        }
    }
    const QString sPdf = a_sFolder + "/source.pdf";
    {
        QPdfWriter oWriter(sPdf);
        oWriter.setPageSize(QPageSize(QPageSize::A4));
        oWriter.setResolution(1200);
        QPainter oPainter(&oWriter);
        QFont oFont("Open Sans");
        oFont.setPointSize(14);
        oPainter.setFont(oFont);
        oPainter.drawText(QRectF(1200, 1200, 7000, 1000), "Rapport annuel des ventes");
        // 4 x 2.67 inches: the photograph is at 600 dpi on the page.
        oPainter.drawImage(QRectF(1200, 2400, 4800, 3200), oPhoto);
    }
    const QString sPs = a_sFolder + "/source.ps";
    const int nExit = QProcess::execute("gs", {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=ps2write",
                                               "-sOutputFile=" + sPs, sPdf});
    return nExit == 0 ? readFile(sPs) : QByteArray();
}

struct ImageInfo
{
    int width = 0;
    int xPpi = 0;
    int yPpi = 0;
};

// The images of a PDF as "pdfimages -list" reports them.
inline QList<ImageInfo> pdfImages(const QString& a_sPdf)
{
    QProcess oProcess;
    oProcess.start("pdfimages", {"-list", a_sPdf});
    oProcess.waitForFinished(60000);
    QList<ImageInfo> lImages;
    const QList<QByteArray> lLines = oProcess.readAllStandardOutput().split('\n');
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (int n = 2; n < lLines.size(); ++n) {
        const QList<QByteArray> lFields = lLines.at(n).simplified().split(' ');
        if (lFields.size() < 14)
            continue;
        lImages.append({lFields.at(3).toInt(), lFields.at(12).toInt(), lFields.at(13).toInt()});
    }
    return lImages;
}

} // namespace vorntest
