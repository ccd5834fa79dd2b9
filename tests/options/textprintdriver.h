#pragma once

// Opens the printed-mentions and overlay editors over a print controller the
// way the options step does, with the colour dialog answered by the test.

#include "editorfixture.h"

#include "options/vornprinterinfofilter.h"
#include "options/vornprinterinfofilterwidget.h"
#include "options/vornprinterprinttextwidget.h"
#include "options/vornprintertextprint.h"
#include "widgets/kshoverlabel.h"
#include "common/controllerprobe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace vorntest {

class AnsweredTextPrint : public kestrane::VornPrinterTextPrint
{
public:
    using VornPrinterTextPrint::VornPrinterTextPrint;

    QColor colourAnswer;
    QStringList titles;

protected:
    QColor askColour(const QColor&, const QString& a_sTitle) override
    {
        titles.append(a_sTitle);
        return colourAnswer;
    }
};

// What both drivers share: finding widgets and working them with the mouse
// and the keyboard.
template <typename Editor>
struct EditorDriver
{
    EditorFixture fixture;
    QPointer<Editor> editor;

    template <typename T>
    T* get(const char* a_sName) const
    {
        return child<T>(editor, a_sName);
    }
    QPushButton* button(const char* a_sName) const { return get<QPushButton>(a_sName); }
    bool resetShown() const { return !button("defaultConf")->isHidden(); }
    void press(const char* a_sName)
    {
        // A check box answers clicks on its box only: the space bar.
        if (auto* pBox = qobject_cast<QCheckBox*>(get<QAbstractButton>(a_sName))) {
            pBox->setFocus();
            QTest::keyClick(pBox, Qt::Key_Space);
            return;
        }
        click(get<QAbstractButton>(a_sName));
    }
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
    // Moves a slider to a value with the keyboard, from its lowest end.
    void slide(const char* a_sSlider, int a_nValue)
    {
        auto* pSlider = get<QSlider>(a_sSlider);
        pSlider->setFocus();
        QTest::keyClick(pSlider, Qt::Key_Home);
        while (pSlider->value() < a_nValue)
            QTest::keyClick(pSlider, Qt::Key_Right);
    }
    // Replaces a line's text by typing.
    void type(const char* a_sEdit, const QString& a_sText)
    {
        auto* pEdit = get<QLineEdit>(a_sEdit);
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_Delete);
        if (!a_sText.isEmpty())
            QTest::keyClicks(pEdit, a_sText);
    }
    // The pointer enters and leaves a hover label.
    void hover(const char* a_sName, bool a_bEnter)
    {
        QEvent oEvent(a_bEnter ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(get<QWidget>(a_sName), &oEvent);
    }
};

struct TextPrintDriver : EditorDriver<AnsweredTextPrint>
{
    kestrane::sPrintTextProperties& record() { return fixture.controller->getPrintTextProperties(); }
    kestrane::sPrintTextProperties& defaults() { return fixture.controller->m_oDefaultPrintTextProperties; }

    void open(int a_nPermission = 1)
    {
        kestrane::VornPrinterController& c = *fixture.controller;
        vorntest::ControllerProbe::savedScreen(c) = fixture.current();
        editor = new AnsweredTextPrint(c, a_nPermission, c.window());
        c.m_pTextPrintScreen = editor;
        c.window()->setScreen(editor);
    }
    kestrane::VornPrinterPrintTextWidget* preview() const
    {
        return get<kestrane::VornPrinterPrintTextWidget>("tpPreview");
    }
};

struct InfoFilterDriver : EditorDriver<kestrane::VornPrinterInfoFilter>
{
    kestrane::sInfoFilterProperties& record() { return fixture.controller->getInfoFilterProperties(); }
    kestrane::sInfoFilterProperties& defaults() { return fixture.controller->m_oDefaultInfoFilterProperties; }

    void open(int a_nPermission = 1)
    {
        kestrane::VornPrinterController& c = *fixture.controller;
        vorntest::ControllerProbe::savedScreen(c) = fixture.current();
        editor = new kestrane::VornPrinterInfoFilter(c, a_nPermission, c.window());
        c.m_pInfoFilterScreen = editor;
        c.window()->setScreen(editor);
    }
    kestrane::VornPrinterInfoFilterWidget* preview() const
    {
        return get<kestrane::VornPrinterInfoFilterWidget>("preview");
    }
};

// The printed mentions as the service's configuration gives them.
inline kestrane::sPrintTextProperties serviceMentions()
{
    kestrane::sPrintTextProperties r;
    r.Text = QStringLiteral("Document confidentiel");
    r.TextUser = QStringLiteral("Imprimé par");
    r.TextDate = QStringLiteral("Le");
    r.TextCompany = QStringLiteral("Émis par");
    r.Position = 1;
    r.Align = 1;
    r.Color = QStringLiteral("FFFFFFFF");
    r.BackColor = QStringLiteral("019EE3FF");
    r.Size = 6;
    r.Font = QStringLiteral("DejaVu Sans");
    r.UserCanOverride = 1;
    r.Enabled = true;
    return r;
}

// The overlay as the service's configuration gives it.
inline kestrane::sInfoFilterProperties serviceOverlay(int a_nModel = 2)
{
    kestrane::sInfoFilterProperties r;
    r.Enabled = a_nModel != 0;
    r.Model = a_nModel;
    r.Datas = -1;
    r.TextColor = -1;
    r.BackColor = 0x77000000;
    r.UserCanOverride = 1;
    return r;
}

} // namespace vorntest
