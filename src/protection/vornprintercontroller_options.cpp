// The print options: the three option records loaded from the configuration
// the service pushed, the other print settings, and what a sending profile
// gives and keeps of them.
#include "vornprintercontroller.h"

#include "options/vornprinterprofile.h"

namespace kestrane {

namespace {
using Config = VornPrinterConfiguration;
constexpr int kService = VornPrinterConfiguration::Service;
} // namespace

void VornPrinterController::loadWatermarkConfiguration()
{
    sWatermarkProperties& r = m_oWatermarkProperties;
    r.Enabled = m_oConfiguration.hasConfigurationGroup(Config::KEY_WATERMARK_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = m_oConfiguration;
        r.Text = c.valueS(Config::KEY_WATERMARK_TEXT, QString(), kService);
        r.TextSize = c.valueI(Config::KEY_WATERMARK_TEXTSIZE, 32, kService);
        r.Font = c.valueS(Config::KEY_WATERMARK_TEXTFONT, QStringLiteral("Arial"), kService);
        r.TextColor = c.valueS(Config::KEY_WATERMARK_TEXTCOLOR, QStringLiteral("000000"), kService);
        r.TextStyle = c.valueI(Config::KEY_WATERMARK_TEXTSTYLE, 0, kService);
        r.Image = c.valueS(Config::KEY_WATERMARK_IMAGE, QString(), kService);
        r.ImagePath.clear();
        r.ImageFormat = c.valueS(Config::KEY_WATERMARK_IMAGEFORMAT, QString(), kService);
        r.Disposition = c.valueI(Config::KEY_WATERMARK_DISPOSITION, 2, kService);
        r.Margin = c.valueI(Config::KEY_WATERMARK_MARGIN, 0, kService);
        r.Position = c.valueI(Config::KEY_WATERMARK_POSITION, r.Disposition == 2 ? 11 : 8, kService);
        r.Repeat = c.valueI(Config::KEY_WATERMARK_REPEAT, 0, kService);
        r.Stretch = c.valueI(Config::KEY_WATERMARK_STRETCH, 100, kService);
        r.Opacity = c.valueI(Config::KEY_WATERMARK_OPACITY, 100, kService);
        r.UserCanOverride = c.valueI(Config::KEY_WATERMARK_OVERRIDE, 0, kService);
    }
    m_oDefaultWatermarkProperties = r;
}

void VornPrinterController::loadPrintTextConfiguration()
{
    sPrintTextProperties& r = m_oPrintTextProperties;
    r.Enabled = m_oConfiguration.hasConfigurationGroup(Config::KEY_PRINTTEXT_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = m_oConfiguration;
        r.Text = c.valueS(Config::KEY_PRINTTEXT_TEXT, QString(), kService);
        r.TextUser = c.valueS(Config::KEY_PRINTTEXT_TEXTUSER, QString(), kService);
        r.TextDate = c.valueS(Config::KEY_PRINTTEXT_TEXTDATE, QString(), kService);
        r.TextCompany = c.valueS(Config::KEY_PRINTTEXT_TEXTCOMPANY, QString(), kService);
        r.Margin = c.valueI(Config::KEY_PRINTTEXT_MARGIN, 0, kService);
        r.PageMargin = c.valueI(Config::KEY_PRINTTEXT_PAGEMARGIN, 0, kService);
        r.Position = c.valueI(Config::KEY_PRINTTEXT_POSITION, 1, kService);
        r.Align = c.valueI(Config::KEY_PRINTTEXT_ALIGN, 1, kService);
        r.Color = c.valueS(Config::KEY_PRINTTEXT_COLOR, QStringLiteral("FFFFFFFF"), kService);
        r.BackColor = c.valueS(Config::KEY_PRINTTEXT_BACKCOLOR, QStringLiteral("019EE3FF"), kService);
        r.Size = c.valueI(Config::KEY_PRINTTEXT_TEXTSIZE, 6, kService);
        r.Style = c.valueI(Config::KEY_PRINTTEXT_TEXTSTYLE, 0, kService);
        r.Font = c.valueS(Config::KEY_PRINTTEXT_FONT, QStringLiteral("Arial"), kService);
        r.UserCanOverride = c.valueI(Config::KEY_PRINTTEXT_OVERRIDE, 0, kService);
        if (r.TextUser.trimmed().isEmpty())
            r.TextUser = tr("Imprimé par");
        if (r.TextDate.trimmed().isEmpty())
            r.TextDate = tr("Le");
        if (r.TextCompany.trimmed().isEmpty())
            r.TextCompany = tr("Émis par");
    }
    m_oDefaultPrintTextProperties = r;
}

void VornPrinterController::loadInfoFilterConfiguration()
{
    sInfoFilterProperties& r = m_oInfoFilterProperties;
    r.Enabled = m_oConfiguration.hasConfigurationGroup(Config::KEY_INFOFILTER_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = m_oConfiguration;
        r.Model = c.valueI(Config::KEY_INFOFILTER_MODEL, 0, kService);
        r.Datas = c.valueI(Config::KEY_INFOFILTER_DATAS, -1, kService);
        r.TextColor = c.valueI(Config::KEY_INFOFILTER_TEXTCOLOR, -1, kService);
        r.BackColor = c.valueI(Config::KEY_INFOFILTER_BACKCOLOR, 1996488704, kService);
        r.UserCanOverride = c.valueI(Config::KEY_INFOFILTER_OVERRIDE, 0, kService);
        if (r.Model == 0)
            r.Enabled = false;
    }
    m_oDefaultInfoFilterProperties = r;
}

void VornPrinterController::loadConfiguration()
{
    const VornPrinterConfiguration& c = m_oConfiguration;
    m_nImageResolution = c.valueI(Config::KEY_DOCUMENT_QUALITY, 210, Config::Both);
    m_nCoverType = c.valueI(Config::KEY_COVER_TYPE, 0, Config::Both);
    m_sCoverPath = c.valueS(Config::KEY_COVER_PATH, QString(), Config::Both);
    m_bDownloadable = c.valueB(Config::KEY_DOWNLOADABLE_DEFAULT, true, kService);
    m_bPrintable = c.valueB(Config::KEY_PRINTABLE_DEFAULT, true, kService);
}

void VornPrinterController::resetConfiguration()
{
    VornController::resetConfiguration();
    loadConfiguration();
    loadWatermarkConfiguration();
    loadPrintTextConfiguration();
    loadInfoFilterConfiguration();
}

void VornPrinterController::loadProfileData()
{
    VornController::loadProfileData();
    if (!m_pProfile)
        return;

    // Each record is taken from the profile only where the organisation lets
    // the user change it.
    if (m_oWatermarkProperties.UserCanOverride != 0) {
        const sWatermarkProperties& p = m_pProfile->m_oWatermark;
        sWatermarkProperties& r = m_oWatermarkProperties;
        r.Text = p.Text;
        r.ImageFormat = p.ImageFormat;
        r.Image = p.Image;
        r.TextSize = p.TextSize;
        r.Font = p.Font;
        r.TextColor = p.TextColor;
        r.TextStyle = p.TextStyle;
        r.Stretch = p.Stretch;
        r.Disposition = p.Disposition;
        r.Margin = p.Margin;
        r.Position = p.Position;
        r.Repeat = p.Repeat;
        r.Opacity = p.Opacity;
    }
    if (m_oPrintTextProperties.UserCanOverride != 0) {
        const sPrintTextProperties& p = m_pProfile->m_oPrintText;
        sPrintTextProperties& r = m_oPrintTextProperties;
        r.Text = p.Text;
        r.TextCompany = p.TextCompany;
        r.TextDate = p.TextDate;
        r.TextUser = p.TextUser;
        r.Size = p.Size;
        r.Style = p.Style;
        r.BackColor = p.BackColor;
        r.Color = p.Color;
        r.Font = p.Font;
        r.Margin = p.Margin;
        r.PageMargin = p.PageMargin;
        r.Position = p.Position;
        r.Align = p.Align;
    }
    if (m_oInfoFilterProperties.UserCanOverride != 0) {
        const sInfoFilterProperties& p = m_pProfile->m_oInfoFilter;
        sInfoFilterProperties& r = m_oInfoFilterProperties;
        r.Model = p.Model;
        r.Datas = p.Datas;
        r.TextColor = p.TextColor;
        r.BackColor = p.BackColor;
    }
}

void VornPrinterController::getProfileDatas(QMap<QString, QString>& a_oDatas)
{
    VornController::getProfileDatas(a_oDatas);
    const QString sEmpty = QStringLiteral("{}");
    const sWatermarkProperties& w = m_oWatermarkProperties;
    a_oDatas.insert(QStringLiteral("watermark"), w.Enabled ? w.toProfileText() : sEmpty);
    if (w.Enabled && w.Text.isEmpty() && !w.Image.isEmpty())
        a_oDatas.insert(QStringLiteral("watermarkimage"), w.Image);
    a_oDatas.insert(QStringLiteral("printtext"),
                    m_oPrintTextProperties.Enabled ? m_oPrintTextProperties.toProfileText() : sEmpty);
    a_oDatas.insert(QStringLiteral("screenshothinder"),
                    m_oInfoFilterProperties.Enabled ? m_oInfoFilterProperties.toProfileText() : sEmpty);
}

} // namespace kestrane
