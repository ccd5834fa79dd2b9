// The print options: the three option records loaded from the configuration
// the service pushed, the other print settings, and what a sending profile
// gives and keeps of them.
#include "vornprintercontroller.h"

#include "options/vornprinterprofile.h"
#include "options/vornprinterquality.h"

namespace kestrane {

namespace {
using Config = VornPrinterConfiguration;
// Passed as the scope of every option read in this file except loadConfiguration(), which reads
// quality and cover with Config::Both.
constexpr int kService = VornPrinterConfiguration::Service;

// What stays of the current record when a profile's is taken: whether the
// option is on and whether the organisation lets the user change it are the
// service's to say, and an image file chosen on this machine is not the
// profile's to replace.
template <typename Record>
void keepLocal(Record& a_oTaken, const Record& a_oCurrent)
{
    // The result keeps the current Enabled and UserCanOverride, so a profile can neither switch on
    // an option the configuration left off nor grant itself the right to be changed.
    a_oTaken.Enabled = a_oCurrent.Enabled;
    a_oTaken.UserCanOverride = a_oCurrent.UserCanOverride;
}

// This overload is chosen over the template for watermark records and reuses it for the two shared
// fields before keeping the image path.
void keepLocal(sWatermarkProperties& a_oTaken, const sWatermarkProperties& a_oCurrent)
{
    keepLocal<sWatermarkProperties>(a_oTaken, a_oCurrent);
    a_oTaken.ImagePath = a_oCurrent.ImagePath;
}

// A profile's record replaces the current one only where the organisation
// lets the user change it.
template <typename Record>
void takeFromProfile(Record& a_oCurrent, const Record& a_oProfile)
{
    // A zero UserCanOverride leaves the current record untouched; zero is also what every loader
    // below reads when the override key is absent.
    if (a_oCurrent.UserCanOverride == 0)
        return;
    // The whole profile record is copied first, so every field other than the kept ones comes from
    // the profile.
    Record oTaken = a_oProfile;
    keepLocal(oTaken, a_oCurrent);
    a_oCurrent = oTaken;
}
} // namespace

void VornPrinterController::loadWatermarkConfiguration()
{
    sWatermarkProperties& r = m_oWatermarkProperties;
    // Enabled follows only whether the group exists; when it is absent, the other fields keep what
    // they held before and are copied into the default as they are.
    r.Enabled = account().oConfiguration.hasConfigurationGroup(Config::KEY_WATERMARK_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = account().oConfiguration;
        r.Text = c.valueS(Config::KEY_WATERMARK_TEXT, QString(), kService);
        r.TextSize = c.valueI(Config::KEY_WATERMARK_TEXTSIZE, 32, kService);
        r.Font = c.valueS(Config::KEY_WATERMARK_TEXTFONT, QStringLiteral("Arial"), kService);
        r.TextColor = c.valueS(Config::KEY_WATERMARK_TEXTCOLOR, QStringLiteral("000000"), kService);
        r.TextStyle = c.valueI(Config::KEY_WATERMARK_TEXTSTYLE, 0, kService);
        r.Image = c.valueS(Config::KEY_WATERMARK_IMAGE, QString(), kService);
        // Cleared on each load, since a local image file never comes from the configuration.
        r.ImagePath.clear();
        r.ImageFormat = c.valueS(Config::KEY_WATERMARK_IMAGEFORMAT, QString(), kService);
        r.Disposition = c.valueI(Config::KEY_WATERMARK_DISPOSITION, 2, kService);
        r.Margin = c.valueI(Config::KEY_WATERMARK_MARGIN, 0, kService);
        // The default position depends on the disposition just read: with disposition 2, which is
        // also its default, a missing position reads 11, otherwise 8.
        r.Position = c.valueI(Config::KEY_WATERMARK_POSITION, r.Disposition == 2 ? 11 : 8, kService);
        r.Repeat = c.valueI(Config::KEY_WATERMARK_REPEAT, 0, kService);
        r.Stretch = c.valueI(Config::KEY_WATERMARK_STRETCH, 100, kService);
        r.Opacity = c.valueI(Config::KEY_WATERMARK_OPACITY, 100, kService);
        r.UserCanOverride = c.valueI(Config::KEY_WATERMARK_OVERRIDE, 0, kService);
    }
    // A snapshot of what the service gives; choicesByHand() compares against it to tell which
    // options the user changed.
    m_oDefaultWatermarkProperties = r;
}

void VornPrinterController::loadPrintTextConfiguration()
{
    sPrintTextProperties& r = m_oPrintTextProperties;
    r.Enabled = account().oConfiguration.hasConfigurationGroup(Config::KEY_PRINTTEXT_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = account().oConfiguration;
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
        // Blank or whitespace-only labels, such as "  ", get the translated defaults, so the
        // snapshot below already holds those defaults.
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
    r.Enabled = account().oConfiguration.hasConfigurationGroup(Config::KEY_INFOFILTER_OBJECT);
    if (r.Enabled) {
        const VornPrinterConfiguration& c = account().oConfiguration;
        r.Model = c.valueI(Config::KEY_INFOFILTER_MODEL, 0, kService);
        r.Datas = c.valueI(Config::KEY_INFOFILTER_DATAS, -1, kService);
        r.TextColor = c.valueI(Config::KEY_INFOFILTER_TEXTCOLOR, -1, kService);
        r.BackColor = c.valueI(Config::KEY_INFOFILTER_BACKCOLOR, 1996488704, kService);
        r.UserCanOverride = c.valueI(Config::KEY_INFOFILTER_OVERRIDE, 0, kService);
        // A model of 0, also the default, switches the filter off even when its group is present,
        // and the snapshot then holds it off.
        if (r.Model == 0)
            r.Enabled = false;
    }
    m_oDefaultInfoFilterProperties = r;
}

void VornPrinterController::loadConfiguration()
{
    const VornPrinterConfiguration& c = account().oConfiguration;
    // A resolution of 0 would bring every image down to a few pixels.
    m_nImageResolution = VornPrinterQuality::withinRange(c.valueI(Config::KEY_DOCUMENT_QUALITY, 210, Config::Both));
    // Kept after the range check, so choicesByHand() compares against the value actually applied.
    m_nGivenImageResolution = m_nImageResolution;
    m_nCoverType = c.valueI(Config::KEY_COVER_TYPE, 0, Config::Both);
    m_sCoverPath = c.valueS(Config::KEY_COVER_PATH, QString(), Config::Both);
    // The document's printable and downloadable flags start from the service's defaults, both true
    // when the keys are absent.
    startingRights(document().bPrintable, document().bDownloadable);
}

void VornPrinterController::startingRights(bool& a_bPrintable, bool& a_bDownloadable) const
{
    // What loadConfiguration() gives.
    const VornPrinterConfiguration& c = account().oConfiguration;
    a_bDownloadable = c.valueB(Config::KEY_DOWNLOADABLE_DEFAULT, true, kService);
    a_bPrintable = c.valueB(Config::KEY_PRINTABLE_DEFAULT, true, kService);
}

void VornPrinterController::resetConfiguration()
{
    // The base reset runs first; the three records are then reloaded, which also rewrites their
    // default snapshots.
    VornController::resetConfiguration();
    loadConfiguration();
    loadWatermarkConfiguration();
    loadPrintTextConfiguration();
    loadInfoFilterConfiguration();
}

void VornPrinterController::loadProfileData()
{
    VornController::loadProfileData();
    // Without a profile, the three records stay exactly as the service gave them.
    if (!m_pProfile)
        return;

    // Each record takes the profile's only where its own UserCanOverride is nonzero, with the
    // local fields kept as keepLocal() says.
    takeFromProfile(m_oWatermarkProperties, m_pProfile->m_oWatermark);
    takeFromProfile(m_oPrintTextProperties, m_pProfile->m_oPrintText);
    takeFromProfile(m_oInfoFilterProperties, m_pProfile->m_oInfoFilter);
}

namespace {
// The record resetConfiguration() and loadProfileData() give: the service's,
// or the profile's where the user may change it.
template <typename Record>
Record givenRecord(const Record& a_oDefault, const Record* a_pProfile)
{
    // Starting from the default snapshot rather than the current record rebuilds what a reset
    // followed by a profile load would give, independent of later edits.
    Record oGiven = a_oDefault;
    if (a_pProfile)
        takeFromProfile(oGiven, *a_pProfile);
    return oGiven;
}
} // namespace

QStringList VornPrinterController::choicesByHand() const
{
    QStringList lChoices = VornController::choicesByHand();
    const VornPrinterProfile* p = m_pProfile;
    // A record is listed when it differs from the one the service and profile would give; with no
    // profile, that is the default snapshot.
    if (m_oWatermarkProperties != givenRecord(m_oDefaultWatermarkProperties, p ? &p->m_oWatermark : nullptr))
        lChoices << tr("le filigrane");
    if (m_oPrintTextProperties != givenRecord(m_oDefaultPrintTextProperties, p ? &p->m_oPrintText : nullptr))
        lChoices << tr("les mentions à l'impression");
    if (m_oInfoFilterProperties != givenRecord(m_oDefaultInfoFilterProperties, p ? &p->m_oInfoFilter : nullptr))
        lChoices << tr("l'option « Gêner la capture »");
    // Compared with the value applied, not with the configuration as it is
    // now: the sign-in brings the service's configuration before the
    // document step applies it.
    if (m_nImageResolution != m_nGivenImageResolution)
        lChoices << tr("la qualité d'image");
    return lChoices;
}

void VornPrinterController::getProfileDatas(QMap<QString, QString>& a_oDatas)
{
    VornController::getProfileDatas(a_oDatas);
    // An empty JSON object is sent for a disabled option, so each of the three keys is always
    // present in the map.
    const QString sEmpty = QStringLiteral("{}");
    const sWatermarkProperties& w = m_oWatermarkProperties;
    a_oDatas.insert(QStringLiteral("watermark"), w.Enabled ? w.toProfileText() : sEmpty);
    // The image data goes under its own key only for an enabled watermark that has no text and a
    // non-empty image.
    if (w.Enabled && w.Text.isEmpty() && !w.Image.isEmpty())
        a_oDatas.insert(QStringLiteral("watermarkimage"), w.Image);
    a_oDatas.insert(QStringLiteral("printtext"),
                    m_oPrintTextProperties.Enabled ? m_oPrintTextProperties.toProfileText() : sEmpty);
    a_oDatas.insert(QStringLiteral("screenshothinder"),
                    m_oInfoFilterProperties.Enabled ? m_oInfoFilterProperties.toProfileText() : sEmpty);
}

} // namespace kestrane
