#pragma once

#include "options/vornoptioneditor.h"

#include <QColor>
#include <QImage>

#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class watermarkForm;
}

namespace kestrane {

class VornPrinterController;

// Whether every page of the protected document carries a watermark, and
// which: none, a text or an image, at one of nine anchors of a horizontal,
// vertical or diagonal disposition, or repeated over the page, with opacity,
// scale and margins. It edits the print controller's current watermark record;
// the page preview beside the settings reads the widgets directly.
class VornPrinterWatermark : public VornOptionEditor
{
    Q_OBJECT

public:
    VornPrinterWatermark(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);
    ~VornPrinterWatermark() override;

    void setDatas() override;
    void resetToDefault() override;
    void save() override;

    void setActivePositions();
    // 0 to 8, or -1 when no position is chosen.
    int currentPosition() const;

    // What the preview reads.
    const Ui::watermarkForm& form() const { return *m_pUi; }
    QColor currentColor() const { return m_oColor; }
    bool hasStoredImage() const { return m_bStoredImage; }
    const QImage& storedImage() const { return m_oStoredImage; }

    // The largest image file that the editor takes.
    static const qint64 MAXIMUM_IMAGE_BYTES = 5 * 1024 * 1024;
    // Base64, a line feed after every 72 characters and at the end.
    static QString encodeImage(const QByteArray& a_oBytes);
    // Selects the family in the font list, adding it in its place when it is
    // not installed (it is then drawn with the closest installed face).
    static void selectFontFamily(QComboBox* a_pCombo, const QString& a_sFamily);

Q_SIGNALS:
    void closeWatermark();

public Q_SLOTS:
    void noWatermark();
    void textWatermark();
    void imageWatermark();
    void dispositionChanged();
    void gridWatermark();
    void browseImageWatermark();
    void colorWatermark();
    void opacityChanged(int a_nValue);
    void scaleChanged(int a_nValue);
    void positionChanged();
    void watermarkTextChanged();

protected:
    bool checkInput() override;
    // Opens on the kind of watermark chosen.
    void showEvent(QShowEvent* a_pEvent) override;
    // The dialogs, apart so that tests can answer them. An invalid colour or
    // an empty path: the user cancelled.
    virtual QColor askColour(const QColor& a_oCurrent);
    virtual QString askImageFile();

private:
    enum Kind { KIND_NONE, KIND_TEXT, KIND_IMAGE };
    Kind kind() const;
    void applyKind(Kind a_eKind);
    void setColour(const QColor& a_oColour);
    void repaintPreview();
    bool isAcceptedImage(const QString& a_sPath) const;

    std::unique_ptr<Ui::watermarkForm> m_pUi;
    VornPrinterController& m_oController;
    std::array<QPushButton*, 12> m_aPositions{};
    int m_nLastDisposition = 0;
    QColor m_oColor = Qt::black;
    // An image that came with the record (from the service or a profile) has
    // no file: it is shown and saved as it came.
    bool m_bStoredImage = false;
    QImage m_oStoredImage;
    QString m_sStoredImageText;
    QString m_sStoredImageFormat;
    // The chosen file's bytes, read when ENREGISTRER checks it.
    QByteArray m_oImageBytes;
};

} // namespace kestrane
