/*
 * Converts an interface laid out at the reference resolution to the screen in use, and gathers
 * small window and text helpers. One factor per axis drives every conversion of lengths, sizes,
 * margins, style sheet pixels, point fonts and, through adjust, whole widget trees with their
 * layouts, spacers and icons. That factor is the dots-per-inch ratio, capped by the factor at
 * which the framed main window fits. Window helpers mask rounded corners and pick a translucent or
 * filled ground by whether compositing runs. Other helpers format byte counts, name boxes after
 * messages, size labels and read a program's output.
 */
#include "ksutilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <limits>

namespace kestrane {

// Main window size at the reference resolution; fittingFactor divides the available area, less
// FRAME_ALLOWANCE, by it.
const QSize KSUtilities::MAIN_WINDOW_SIZE(790, 676);
const QSize KSUtilities::FRAME_ALLOWANCE(16, 48);

namespace {

const int WAIT_PROCESS_MS = 30000;

const char* const kUnitContext = "kestrane::KSUtilities";
// Returned whole by formatDecimalSize for anything under 1000 bytes.
const char* const kUnderOneKilobyte = QT_TRANSLATE_NOOP("kestrane::KSUtilities", "0 ko");
// Bytes, then each step of 1000 or 1024.
const char* const kUnits[] = {
    QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 o"),  QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 Ko"),
    QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 Mo"), QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 Go"),
    QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 To"), QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 Po"),
    QT_TRANSLATE_NOOP("kestrane::KSUtilities", "%1 Eo")};

// Invalid by default, so the primary screen's available area is measured; setAvailableAreaOverride
// replaces it.
QSize g_oAreaOverride;

// Logical resolution of the primary screen; the reference one when the
// application has no screen at all.
qreal dpiX()
{
    const QScreen* poScreen = QGuiApplication::primaryScreen();
    return poScreen ? poScreen->logicalDotsPerInchX() : KSUtilities::REFERENCE_DPI;
}

qreal dpiY()
{
    const QScreen* poScreen = QGuiApplication::primaryScreen();
    return poScreen ? poScreen->logicalDotsPerInchY() : KSUtilities::REFERENCE_DPI;
}

// The largest factor at which the framed main window fits the available area,
// never below 1 (a screen smaller than the 72 dpi window gets that window).
qreal fittingFactor()
{
    QSize oArea = g_oAreaOverride;
    if (!oArea.isValid()) {
        const QScreen* poScreen = QGuiApplication::primaryScreen();
        // No screen and no override: the largest value, so the scale factors keep the plain
        // dots-per-inch ratio.
        if (!poScreen)
            return std::numeric_limits<qreal>::max();
        oArea = poScreen->availableGeometry().size();
    }
    const QSize oWindow = KSUtilities::MAIN_WINDOW_SIZE;
    const QSize oFrame = KSUtilities::FRAME_ALLOWANCE;
    // Example: an area of 1366x728 gives min((1366-16)/790, (728-48)/676) = min(1.709, 1.006) =
    // 1.006.
    const qreal dFit = qMin(qreal(oArea.width() - oFrame.width()) / oWindow.width(),
                            qreal(oArea.height() - oFrame.height()) / oWindow.height());
    // A small screen gets the window at factor 1 and overflows rather than shrinking below the
    // design size.
    return qMax(dFit, qreal(1.0));
}

// A size's number with two decimals, as the user's locale writes it ("1,50"
// in French and Spanish), without a separator of thousands.
QString decimalNumber(double a_dValue)
{
    QLocale oLocale;
    oLocale.setNumberOptions(oLocale.numberOptions() | QLocale::OmitGroupSeparator);
    return oLocale.toString(a_dValue, 'f', 2);
}

int scaledLength(int a_nLength)
{
    // Truncated, not rounded: 3 at factor 1.5 gives 4.
    return int(KSUtilities::adjustSizeForCurrentDPI(float(a_nLength)));
}

// Keeps a window's rounded mask in step with its size.
class CornerMask : public QObject
{
public:
    CornerMask(QWidget* a_poWindow, qreal a_dRadius)
        : QObject(a_poWindow)
        , m_dRadius(a_dRadius)
    {
    }

    bool eventFilter(QObject* a_poObject, QEvent* a_poEvent) override
    {
        // Rebuilt at each resize and show, so the mask follows the current rectangle.
        if (a_poEvent->type() == QEvent::Resize || a_poEvent->type() == QEvent::Show) {
            auto* poWindow = static_cast<QWidget*>(a_poObject);
            QPainterPath oPath;
            oPath.addRoundedRect(QRectF(poWindow->rect()), m_dRadius, m_dRadius);
            // The path is flattened to an integer polygon, so the mask's edge is not antialiased.
            poWindow->setMask(QRegion(oPath.toFillPolygon().toPolygon()));
        }
        return false;
    }

private:
    qreal m_dRadius;
};

} // namespace

qreal KSUtilities::scaleFactorX()
{
    // A dense screen too small for its ratio is scaled only as far as the window fits.
    return qMin(dpiX() / qreal(REFERENCE_DPI), fittingFactor());
}

qreal KSUtilities::scaleFactorY()
{
    return qMin(dpiY() / qreal(REFERENCE_DPI), fittingFactor());
}

void KSUtilities::setAvailableAreaOverride(const QSize& a_oArea)
{
    g_oAreaOverride = a_oArea;
}

float KSUtilities::adjustSizeForCurrentDPI(float a_fLength)
{
    return a_fLength * float(scaleFactorX());
}

QSize KSUtilities::adjustSizeForCurrentDPI(const QSize& a_oSize)
{
    return QSize(int(a_oSize.width() * scaleFactorX()), int(a_oSize.height() * scaleFactorY()));
}

QMargins KSUtilities::adjustSizeForCurrentDPI(const QMargins& a_oMargins)
{
    // All four sides take the horizontal factor, unlike the QSize overload.
    const double dFactor = scaleFactorX();
    return QMargins(int(a_oMargins.left() * dFactor), int(a_oMargins.top() * dFactor),
                    int(a_oMargins.right() * dFactor), int(a_oMargins.bottom() * dFactor));
}

QString KSUtilities::scaledStyleSheet(QString a_sStyle)
{
    // Only the digits in group 1 are replaced, so spacing before px is kept.
    static const QRegularExpression s_oPixels(QStringLiteral("([0-9]+)\\s*px"));
    int nFrom = 0;
    QRegularExpressionMatch oMatch = s_oPixels.match(a_sStyle, nFrom);
    while (oMatch.hasMatch()) {
        const QString sNew = QString::number(scaledLength(oMatch.captured(1).toInt()));
        a_sStyle.replace(oMatch.capturedStart(1), oMatch.capturedLength(1), sNew);
        // The search resumes after the new number so it is not scaled again; at 1.5, "border: 2px;
        // margin: 10px" becomes "border: 3px; margin: 15px".
        nFrom = oMatch.capturedStart(1) + sNew.length();
        oMatch = s_oPixels.match(a_sStyle, nFrom);
    }
    return a_sStyle;
}

void KSUtilities::adjustStylesheet(QWidget* a_poWidget)
{
    const QString sStyle = a_poWidget->styleSheet();
    if (!sStyle.isEmpty())
        a_poWidget->setStyleSheet(scaledStyleSheet(sStyle));
}

void KSUtilities::adjustWidgetWithFont(QWidget* a_poWidget, QFont a_oFont)
{
    // A font given in pixels keeps its family; only point fonts become Open
    // Sans. A point is a pixel at 72 dpi: the size becomes pixels at the same
    // factor as every other length, so text keeps its room when the factor is
    // lowered to fit the screen.
    if (a_oFont.pointSize() > 0) {
        a_oFont.setFamily(QStringLiteral("Open Sans"));
        // Example at factor 1.5: a 12 pt font becomes 18 px; qMax keeps at least 1 px.
        a_oFont.setPixelSize(qMax(1, int(a_oFont.pointSizeF() * scaleFactorX())));
        a_poWidget->setFont(a_oFont);
    }

    adjustStylesheet(a_poWidget);

    // A minimum size of a form is a fixed size once converted.
    const int nWidth = a_poWidget->minimumWidth();
    const int nHeight = a_poWidget->minimumHeight();
    // With both minimums set, the widget is fixed at the scaled size; a single nonzero minimum
    // fixes only that axis.
    if (nWidth != 0 && nHeight != 0) {
        const QSize oSize = adjustSizeForCurrentDPI(QSize(nWidth, nHeight));
        a_poWidget->setMinimumSize(oSize);
        a_poWidget->setMaximumSize(oSize);
    } else if (nWidth != 0) {
        const int nNew = scaledLength(nWidth);
        a_poWidget->setMinimumWidth(nNew);
        a_poWidget->setMaximumWidth(nNew);
    } else if (nHeight != 0) {
        const int nNew = scaledLength(nHeight);
        a_poWidget->setMinimumHeight(nNew);
        a_poWidget->setMaximumHeight(nNew);
    }
}

void KSUtilities::adjustWidget(QWidget* a_poWidget)
{
    adjustWidgetWithFont(a_poWidget, a_poWidget->font());
}

void KSUtilities::adjust(QWidget* a_poRoot)
{
    // Every widget is judged by the font it has before any changes: a child
    // that inherits a point font gets Open Sans of its own, as style sheets
    // may later cut it off from its parent's font.
    QList<QWidget*> oWidgets = a_poRoot->findChildren<QWidget*>();
    // Each call scales the values it finds, so a tree adjusted twice is scaled twice.
    oWidgets.prepend(a_poRoot);
    QList<QFont> oFonts;
    for (QWidget* poWidget : qAsConst(oWidgets))
        oFonts.append(poWidget->font());
    for (int i = 0; i < oWidgets.size(); ++i)
        adjustWidgetWithFont(oWidgets.at(i), oFonts.at(i));

    // Box and grid layouts are distinct classes, so no spacing or margin is scaled twice here.
    const QList<QBoxLayout*> oBoxes = a_poRoot->findChildren<QBoxLayout*>();
    for (QBoxLayout* poBox : oBoxes) {
        poBox->setSpacing(scaledLength(poBox->spacing()));
        poBox->setContentsMargins(adjustSizeForCurrentDPI(poBox->contentsMargins()));
    }

    const QList<QGridLayout*> oGrids = a_poRoot->findChildren<QGridLayout*>();
    for (QGridLayout* poGrid : oGrids) {
        poGrid->setContentsMargins(adjustSizeForCurrentDPI(poGrid->contentsMargins()));
        poGrid->setHorizontalSpacing(scaledLength(poGrid->horizontalSpacing()));
        poGrid->setVerticalSpacing(scaledLength(poGrid->verticalSpacing()));
    }

    // Spacers of every layout kind; changeSize keeps their policies, and invalidate makes each
    // layout use the new hints.
    const QList<QLayout*> oLayouts = a_poRoot->findChildren<QLayout*>();
    for (QLayout* poLayout : oLayouts) {
        for (int i = 0; i < poLayout->count(); ++i) {
            QSpacerItem* poSpacer = poLayout->itemAt(i)->spacerItem();
            if (!poSpacer)
                continue;
            const QSize oHint = poSpacer->sizeHint();
            const QSizePolicy oPolicy = poSpacer->sizePolicy();
            poSpacer->changeSize(scaledLength(oHint.width()), scaledLength(oHint.height()),
                                 oPolicy.horizontalPolicy(), oPolicy.verticalPolicy());
        }
        poLayout->invalidate();
    }

    const QList<QAbstractButton*> oButtons = a_poRoot->findChildren<QAbstractButton*>();
    for (QAbstractButton* poButton : oButtons) {
        // Only buttons showing an icon; the icon size takes both factors.
        if (!poButton->icon().isNull())
            poButton->setIconSize(adjustSizeForCurrentDPI(poButton->iconSize()));
    }
}

void KSUtilities::roundWindowCorners(QWidget* a_poWindow, int a_nRadius)
{
    // The radius is scaled once, at install; the filter is the window's child and is deleted with
    // it.
    a_poWindow->installEventFilter(new CornerMask(a_poWindow, qreal(adjustSizeForCurrentDPI(float(a_nRadius)))));
}

namespace {

// Negative: detect; 0: report no compositing; any other value: report compositing.
int g_nCompositingOverride = -1;

// The compositing manager of the default screen owns the selection
// _NET_WM_CM_S<screen> (EWMH). A connection of our own: the toolkit's is not
// reachable without its private headers.
bool x11CompositingManager()
{
    int nScreen = 0;
    // A null display name makes xcb use the DISPLAY environment variable and put its default
    // screen in nScreen.
    xcb_connection_t* pConnection = xcb_connect(nullptr, &nScreen);
    bool bOwned = false;
    if (!xcb_connection_has_error(pConnection)) {
        const QByteArray oName = "_NET_WM_CM_S" + QByteArray::number(nScreen);
        // With only_if_exists set, an atom never created comes back as XCB_ATOM_NONE and no
        // manager is assumed.
        xcb_intern_atom_reply_t* pAtom = xcb_intern_atom_reply(
            pConnection, xcb_intern_atom(pConnection, 1, quint16(oName.size()), oName.constData()), nullptr);
        if (pAtom && pAtom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t* pOwner =
                xcb_get_selection_owner_reply(pConnection, xcb_get_selection_owner(pConnection, pAtom->atom), nullptr);
            bOwned = pOwner && pOwner->owner != XCB_NONE;
            free(pOwner);
        }
        free(pAtom);
    }
    // Called even on a connection in error, as xcb needs it to release the connection.
    xcb_disconnect(pConnection);
    return bOwned;
}

} // namespace

bool KSUtilities::compositing()
{
    if (g_nCompositingOverride >= 0)
        return g_nCompositingOverride != 0;
    const QString sPlatform = QGuiApplication::platformName();
    if (sPlatform == QLatin1String("xcb"))
        return x11CompositingManager();
    // Wayland, Windows and macOS are taken as composited; any other platform name counts as not.
    return sPlatform.startsWith(QLatin1String("wayland")) || sPlatform == QLatin1String("windows")
           || sPlatform == QLatin1String("cocoa");
}

void KSUtilities::setCompositingOverride(int a_nActive)
{
    g_nCompositingOverride = a_nActive;
}

void KSUtilities::setTranslucentGround(QWidget* a_poWindow, const QColor& a_oGround)
{
    if (compositing()) {
        a_poWindow->setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    // Without compositing the window is filled opaque with a_oGround through the palette's Window
    // role and autofill.
    a_poWindow->setAttribute(Qt::WA_TranslucentBackground, false);
    a_poWindow->setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette oPalette = a_poWindow->palette();
    oPalette.setColor(QPalette::Window, a_oGround);
    a_poWindow->setPalette(oPalette);
    a_poWindow->setAutoFillBackground(true);
}

void KSUtilities::setReadablePlaceholders()
{
    QPalette oPalette = QApplication::palette();
    // Disabled fields keep the palette's own placeholder colour.
    for (QPalette::ColorGroup eGroup : {QPalette::Active, QPalette::Inactive})
        oPalette.setColor(eGroup, QPalette::PlaceholderText, QColor(108, 108, 108));
    QApplication::setPalette(oPalette);
}

void KSUtilities::nameAfterMessage(QWidget* a_poBox, const QLabel* a_poMessage)
{
    // Rich text, declared or guessed for AutoText, is stripped of markup so the name carries no
    // tags; simplified() folds line breaks and runs of spaces.
    const QString sText = a_poMessage->textFormat() == Qt::RichText
                                  || (a_poMessage->textFormat() == Qt::AutoText && Qt::mightBeRichText(a_poMessage->text()))
                              ? QTextDocumentFragment::fromHtml(a_poMessage->text()).toPlainText()
                              : a_poMessage->text();
    a_poBox->setAccessibleName(sText.simplified());
}

void KSUtilities::fitLabelToText(QLabel* a_poLabel)
{
    a_poLabel->ensurePolished();
    a_poLabel->setMinimumSize(0, 0);
    const int nWidth = a_poLabel->sizeHint().width();
    const QMargins oMargins = a_poLabel->contentsMargins();
    // Width left for the text once contents margins and the label's margin on each side are taken
    // off; at least 1 is measured.
    const int nTextWidth = nWidth - oMargins.left() - oMargins.right() - 2 * a_poLabel->margin();
    const QRect oText = a_poLabel->fontMetrics().boundingRect(QRect(0, 0, qMax(1, nTextWidth), QWIDGETSIZE_MAX),
                                                              int(a_poLabel->alignment() & Qt::AlignHorizontal_Mask) |
                                                                  Qt::AlignTop | Qt::TextWordWrap,
                                                              a_poLabel->text());
    const int nTextHeight = oText.height() + oMargins.top() + oMargins.bottom() + 2 * a_poLabel->margin();
    // The larger of Qt's height for that width and the wrapped text's height, so the label gets
    // room for either.
    a_poLabel->setMinimumSize(nWidth, qMax(a_poLabel->heightForWidth(nWidth), nTextHeight));
}

QString KSUtilities::clientSerial(const QString& a_sProgram, const QStringList& a_oArguments)
{
    QProcess oProcess;
    oProcess.start(a_sProgram, a_oArguments, QIODevice::ReadWrite);
    // Each wait may last up to 30 s; a program that fails to start gives empty output and an empty
    // string.
    oProcess.waitForStarted(WAIT_PROCESS_MS);
    oProcess.waitForFinished(WAIT_PROCESS_MS);
    QByteArray oOutput = oProcess.readAllStandardOutput();
    if (oProcess.state() != QProcess::NotRunning) {
        oProcess.kill();
        oProcess.waitForFinished(WAIT_PROCESS_MS);
    }
    // Only the text before the first NUL byte is kept, then decoded as UTF-8.
    const int nEnd = oOutput.indexOf('\0');
    if (nEnd >= 0)
        oOutput.truncate(nEnd);
    return QString::fromUtf8(oOutput);
}

QFont KSUtilities::popupFont(int a_nPixels)
{
    QFont oFont(QStringLiteral("Open Sans"));
    oFont.setStyleStrategy(QFont::PreferAntialias);
    oFont.setPixelSize(int(adjustSizeForCurrentDPI(float(a_nPixels))));
    return oFont;
}

QString KSUtilities::formatMemorySize(quint64 a_nBytes)
{
    int nSteps = 0;
    // Example: 5000000 shifts once to 4882, shown as 4882/1024 = 4.77 at step 2, "%1 Mo".
    while (a_nBytes > 1048576) {
        a_nBytes >>= 10;
        ++nSteps;
    }
    // Under 1024 only when no shift happened, since a shifted value is at least 1024: the raw
    // count in bytes.
    if (a_nBytes < 1024)
        return sizeText(QString::number(a_nBytes), 0);
    const float fValue = float(a_nBytes) / 1024.0f;
    return sizeText(decimalNumber(double(fValue)), nSteps + 1);
}

QString KSUtilities::formatDecimalSize(quint64 a_nBytes)
{
    quint64 nValue = a_nBytes;
    int nSteps = 0;
    // Example: 1500000 becomes 1500 after one division, shown as 1.50 at step 2, "%1 Mo".
    while (nValue > 1000000) {
        nValue /= 1000;
        ++nSteps;
    }
    // Reached only without a division, since each division leaves more than 1000.
    if (nValue < 1000)
        return QCoreApplication::translate(kUnitContext, kUnderOneKilobyte);
    const float fNumber = float(nValue) / 1000.0f;
    return sizeText(decimalNumber(double(fNumber)), nSteps + 1);
}

QString KSUtilities::sizeText(const QString& a_sNumber, int a_nSteps)
{
    const int nLast = int(sizeof kUnits / sizeof kUnits[0]) - 1;
    // Steps past the last unit are clamped to it and negative ones to bytes; the number fills %1
    // after translation.
    return QCoreApplication::translate(kUnitContext, kUnits[qBound(0, a_nSteps, nLast)]).arg(a_sNumber);
}

} // namespace kestrane
