#pragma once

// Opens the watermark editor over a print controller the way the options step
// does, with the colour and file dialogs answered by the test.

#include "editorfixture.h"

#include "options/vornprinterwatermark.h"
#include "options/vornprinterwatermarkwidget.h"
#include "common/controllerprobe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace vorntest {

class AnsweredWatermark : public kestrane::VornPrinterWatermark
{
public:
    using VornPrinterWatermark::VornPrinterWatermark;

    QColor colourAnswer;
    QString fileAnswer;
    int colourAsked = 0;

protected:
    QColor askColour(const QColor&) override
    {
        ++colourAsked;
        return colourAnswer;
    }
    QString askImageFile() override { return fileAnswer; }
};

struct WatermarkDriver
{
    EditorFixture fixture;
    QPointer<AnsweredWatermark> editor;

    kestrane::sWatermarkProperties& record() { return fixture.controller->getWatermarkProperties(); }
    kestrane::sWatermarkProperties& defaults() { return fixture.controller->m_oDefaultWatermarkProperties; }

    void open(int a_nPermission = 1)
    {
        kestrane::VornPrinterController& c = *fixture.controller;
        vorntest::ControllerProbe::savedScreen(c) = fixture.current();
        editor = new AnsweredWatermark(c, a_nPermission, c.window());
        c.m_pWatermarkScreen = editor;
        c.window()->setScreen(editor);
    }

    template <typename T>
    T* get(const char* a_sName) const
    {
        return child<T>(editor, a_sName);
    }
    QPushButton* button(const char* a_sName) const { return get<QPushButton>(a_sName); }
    void press(const char* a_sName)
    {
        // A check box without text answers clicks on its box only: the space bar.
        if (auto* pBox = qobject_cast<QCheckBox*>(get<QAbstractButton>(a_sName))) {
            pBox->setFocus();
            QTest::keyClick(pBox, Qt::Key_Space);
            return;
        }
        click(get<QAbstractButton>(a_sName));
    }
    bool resetShown() const { return !button("defaultConf")->isHidden(); }
    // Moves a combo to an item with the keyboard.
    void choose(const char* a_sCombo, int a_nIndex)
    {
        auto* pCombo = get<QComboBox>(a_sCombo);
        pCombo->setFocus();
        while (pCombo->currentIndex() < a_nIndex)
            QTest::keyClick(pCombo, Qt::Key_Down);
        while (pCombo->currentIndex() > a_nIndex)
            QTest::keyClick(pCombo, Qt::Key_Up);
    }
};

// An installed family, so that a record's font is found in the list.
inline QString installedFamily()
{
    const QStringList lFamilies = QFontDatabase().families();
    return lFamilies.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans") : lFamilies.value(0);
}

// A record as the service's configuration gives it.
inline kestrane::sWatermarkProperties serviceRecord()
{
    kestrane::sWatermarkProperties r;
    r.Text = QStringLiteral("CONFIDENTIEL");
    r.TextSize = 32;
    r.Font = installedFamily();
    r.TextColor = QStringLiteral("000000");
    r.Disposition = 2;
    r.Position = 11;
    r.Stretch = 100;
    r.Opacity = 100;
    r.UserCanOverride = 1;
    r.Enabled = true;
    return r;
}

// A plain image file of one colour.
inline QByteArray pngBytes(int a_nWidth, int a_nHeight, const QColor& a_oColour)
{
    QImage oImage(a_nWidth, a_nHeight, QImage::Format_ARGB32);
    oImage.fill(a_oColour);
    QByteArray oBytes;
    QBuffer oBuffer(&oBytes);
    oBuffer.open(QIODevice::WriteOnly);
    oImage.save(&oBuffer, "PNG");
    return oBytes;
}

} // namespace vorntest
