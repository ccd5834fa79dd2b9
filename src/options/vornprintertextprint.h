#pragma once

#include "options/vornhelpbubble.h"
#include "options/vornoptioneditor.h"

#include <QColor>
#include <QPointer>

#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class printTextForm;
}

namespace kestrane {

class VornPrinterController;
struct sPrintTextProperties;

// The mentions printed on every page of the document: a free line, then the
// company, the user and the date, each after a label the sender may reword;
// font, size and style; text and background colours with their opacities; the
// edge of the page, the place along it and two margins. It edits the print
// controller's current printed-mentions record; the page preview beside the
// settings reads the widgets directly.
class VornPrinterTextPrint : public VornOptionEditor
{
    Q_OBJECT

public:
    VornPrinterTextPrint(VornPrinterController& a_oController, int a_nUserCanOverride, QWidget* a_pParent = nullptr);
    ~VornPrinterTextPrint() override;

    void setDatas() override;
    void resetToDefault() override;
    void save() override;

    // The checked position button as the preview places the block: the edge
    // (0 top, 1 bottom, 2 left, 3 right) and the alignment along it (0, 1, 2).
    int getPosition() const;
    int getAlignment() const;
    QString getCustomText() const;
    // The text the preview draws: the free line, then the three mentions with
    // sample values.
    QString getPrintText() const;

    // What the preview reads.
    const Ui::printTextForm& form() const { return *m_pUi; }
    QColor textColor() const { return m_oText.colour; }
    QColor backColor() const { return m_oBack.colour; }

    // The twelve (button, disposition) rows: the row of a record is
    // rowBase(Position) + Align. -1 for a position with no row.
    static int rowBase(int a_nPosition);
    static const int ROW_COUNT = 12;

    // A stored colour text: RRGGBB then the alpha, in hexadecimal. False when
    // the text is not exactly that.
    static bool parseColour(const QString& a_sText, QColor& a_oColour, int& a_nAlpha);
    // The alpha of an opacity in percent and back (integer arithmetic).
    static int alphaOf(int a_nPercent) { return a_nPercent * 255 / 100; }
    static int percentOf(int a_nAlpha) { return a_nAlpha * 100 / 255; }

Q_SIGNALS:
    void closeTextPrint();

public Q_SLOTS:
    void selectTextColor();
    void selectBackColor();
    void textOpacityChanged(int a_nValue);
    void dispositionChanged();
    void positionChanged();
    void backOpacityChanged(int a_nValue);
    void setActivePositions();
    void showInfo();
    void hideInfo();
    void showOutOfPage();
    void hideOutOfPage();
    void showPreviewInfo();
    void hidePreviewInfo();

protected:
    // The colour dialog, apart so that tests can answer it. An invalid colour:
    // the user cancelled.
    virtual QColor askColour(const QColor& a_oCurrent, const QString& a_sTitle);

private:
    struct ShownColour
    {
        QColor colour = Qt::white;
        // The text as the record held it, and whether it could be read. A text
        // that could not be read is stored back as it was unless the user
        // picks a colour.
        QString stored;
        bool readable = true;
        bool picked = false;
    };
    void showColour(ShownColour& a_rColour, QPushButton* a_pSwatch, const QString& a_sStored);
    void chooseColour(ShownColour& a_rColour, QPushButton* a_pSwatch, const QString& a_sTitle);
    // The swatch whose colour is being asked for.
    QPointer<QPushButton> m_pAsking;
    QString colourText(const ShownColour& a_rColour, int a_nPercent) const;
    void repaintPreview();
    bool isChecked(std::initializer_list<QPushButton*> a_lButtons) const;

    std::unique_ptr<Ui::printTextForm> m_pUi;
    VornPrinterController& m_oController;
    ShownColour m_oText;
    ShownColour m_oBack;
    std::array<QPushButton*, ROW_COUNT> m_aPositions{};
    VornHelpBubble m_oInfoBubble;
    VornHelpBubble m_oOutOfPageBubble;
    VornHelpBubble m_oPreviewBubble;
};

} // namespace kestrane
