/*
 * Checks how the program scales lengths, sizes, margins, fonts, style sheets, layouts, spacers and
 * a real form to the screen's logical resolution. When QT_FONT_DPI is unset, main runs the same
 * executable twice as child processes, with the variable set to 72 and then 144. Each child passes
 * the value to TestScaling, whose at helper picks the expected column for that run. initTestCase
 * widens the available area so the window fits at either resolution, and factorFitsTheScreen
 * narrows it per row and widens it again before comparing.
 */
#include "widgets/ksmessagebox.h"
#include "widgets/ksutilities.h"

#include <QtTest>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace kestrane;

// Scaling to the screen's resolution. The program runs itself twice, with the
// logical resolution pinned to 72 and to 144 dpi, and every table gives the
// expected value at both.
class TestScaling : public QObject
{
    Q_OBJECT

public:
    // a_nDpi is the QT_FONT_DPI value that main read; main only launches children with 72 or 144.
    explicit TestScaling(int a_nDpi)
        : m_nDpi(a_nDpi)
    {
    }

private:
    // Fixed for the life of the process; resolutionIsPinned checks that the screen really reports
    // it.
    const int m_nDpi;

    // Picks the column of the current resolution.
    template <typename T>
    T at(const T& a_oAt72, const T& a_oAt144) const
    {
        // Any value other than 72 selects the 144 column, so a run at another resolution would
        // compare against the 144 expectations.
        return m_nDpi == 72 ? a_oAt72 : a_oAt144;
    }

private slots:
    // The offscreen screen is small: the tables below are for a screen large
    // enough for the window at either resolution.
    void initTestCase() { KSUtilities::setAvailableAreaOverride(QSize(4000, 3000)); }

    // The factor is lowered to what fits the framed window into the area,
    // never below 1 and never above the resolution's.
    void factorFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<qreal>("at72");
        QTest::addColumn<qreal>("at144");
        // At 144 dpi the area allows (3000 - 48) / 676, about 4.37, and (4000 - 16) / 790, about
        // 5.04, so the factor is capped at the resolution's 2.
        QTest::newRow("large") << QSize(4000, 3000) << 1.0 << 2.0;
        // The height limits at 144 dpi: (800 - 48) / 676 is about 1.112, below 2, so that is the
        // factor; at 72 dpi the cap of 1 wins.
        QTest::newRow("1280 x 800") << QSize(1280, 800) << 1.0 << (800.0 - 48) / 676;
        // (768 - 48) / 676 is about 1.065 at 144 dpi.
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 1.0 << (768.0 - 48) / 676;
        // Here the width limits: (1200 - 16) / 790 is about 1.499, while the tall area would allow
        // far more.
        QTest::newRow("narrow") << QSize(1200, 3000) << 1.0 << (1200.0 - 16) / 790;
        // At 144 dpi both limits fall below 1, (600 - 48) / 676 about 0.82 and (800 - 16) / 790
        // about 0.99, so the floor of 1 applies.
        QTest::newRow("smaller than the 72 dpi window") << QSize(800, 600) << 1.0 << 1.0;
    }

    void factorFitsTheScreen()
    {
        QFETCH(QSize, area);
        QFETCH(qreal, at72);
        QFETCH(qreal, at144);
        // The override must be set before any factor is read, so that every helper below sees this
        // row's area.
        KSUtilities::setAvailableAreaOverride(area);
        const qreal dX = KSUtilities::scaleFactorX();
        const qreal dY = KSUtilities::scaleFactorY();
        const float fLength = KSUtilities::adjustSizeForCurrentDPI(100.0f);
        const QSize oSize = KSUtilities::adjustSizeForCurrentDPI(QSize(100, 100));
        // Point fonts follow the same factor as the lengths.
        QWidget oWidget;
        QFont oFont(QStringLiteral("DejaVu Serif"));
        oFont.setPointSize(20);
        oWidget.setFont(oFont);
        KSUtilities::adjustWidget(&oWidget);
        // Restored before the comparisons, because a failing QCOMPARE returns from the slot and
        // would otherwise leave the small area for the following tests.
        KSUtilities::setAvailableAreaOverride(QSize(4000, 3000));
        QCOMPARE(dX, at(at72, at144));
        QCOMPARE(dY, dX);
        QCOMPARE(fLength, float(100 * dX));
        // The integer size truncates: at a factor of about 1.112, 100 becomes 111.
        QCOMPARE(oSize, QSize(int(100 * dX), int(100 * dX)));
        // A 20-point font comes back as a pixel size: 40 px at a factor of 2, and 20 px at 72 dpi.
        QCOMPARE(oWidget.font().pixelSize(), int(20 * dX));
    }

    void resolutionIsPinned()
    {
        // Makes a platform that ignores QT_FONT_DPI fail here, instead of failing every at table.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), qreal(m_nDpi));
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), qreal(m_nDpi));
    }

    void lengthRules()
    {
        QCOMPARE(KSUtilities::adjustSizeForCurrentDPI(1.5f), at(1.5f, 3.0f));
        QCOMPARE(int(KSUtilities::adjustSizeForCurrentDPI(790.0f)), at(790, 1580));
        QCOMPARE(KSUtilities::adjustSizeForCurrentDPI(QSize(265, 143)), at(QSize(265, 143), QSize(530, 286)));
        QCOMPARE(KSUtilities::adjustSizeForCurrentDPI(QMargins(1, 2, 3, 16)),
                 at(QMargins(1, 2, 3, 16), QMargins(2, 4, 6, 32)));
        // Negative and zero values are scaled like any other: -1 becomes -2 at 144 dpi, and 0
        // stays 0.
        QCOMPARE(KSUtilities::adjustSizeForCurrentDPI(QSize(-1, 0)), at(QSize(-1, 0), QSize(-2, 0)));
    }

    void stylesheet_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("at72");
        QTest::addColumn<QString>("at144");

        QTest::newRow("border") << "border: 1px solid lightgray;" << "border: 1px solid lightgray;"
                                << "border: 2px solid lightgray;";
        // A blank between the number and px still counts as a length: 12 becomes 24.
        QTest::newRow("blank before px stays") << "padding: 12 px;" << "padding: 12 px;" << "padding: 24 px;";
        // Only the digits directly before px are scaled: the 5 of 1.5px doubles to 10 and the 1
        // before the point stays, giving 1.10px.
        QTest::newRow("only the digits after the point") << "width: 1.5px;" << "width: 1.5px;" << "width: 1.10px;";
        // Numbers without px, such as rgb components and percentages, are left as they are.
        QTest::newRow("colours and percentages untouched")
            << "color: rgb(41, 162, 226); width: 50%;" << "color: rgb(41, 162, 226); width: 50%;"
            << "color: rgb(41, 162, 226); width: 50%;";
        // Each replacement lengthens the text (9 to 18, 60 to 120), and later matches must still
        // land on the right numbers.
        QTest::newRow("longer numbers do not shift the search")
            << "margin: 9px 9px 60px 5px;" << "margin: 9px 9px 60px 5px;" << "margin: 18px 18px 120px 10px;";
        QTest::newRow("empty") << "" << "" << "";
    }

    void stylesheet()
    {
        QFETCH(QString, style);
        QFETCH(QString, at72);
        QFETCH(QString, at144);
        QWidget oWidget;
        oWidget.setStyleSheet(style);
        KSUtilities::adjustStylesheet(&oWidget);
        QCOMPARE(oWidget.styleSheet(), at(at72, at144));
    }

    void fixedSizes_data()
    {
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<QSize>("minimum144");
        QTest::addColumn<QSize>("maximum144");

        // QWIDGETSIZE_MAX marks an unlimited side and is never scaled in the expectations.
        const int nMax = QWIDGETSIZE_MAX;
        QTest::newRow("width only") << QSize(100, 0) << QSize(100, nMax) << QSize(200, 0) << QSize(200, nMax);
        // The minimum height 38 doubles to 76 and also becomes the maximum height, while the
        // unlimited width stays unlimited.
        QTest::newRow("height only") << QSize(0, 38) << QSize(nMax, nMax) << QSize(0, 76) << QSize(nMax, 76);
        // With both sides of the minimum set, the scaled minimum 200 x 80 becomes the maximum too.
        QTest::newRow("both become fixed") << QSize(100, 40) << QSize(nMax, nMax) << QSize(200, 80) << QSize(200, 80);
        // A maximum with no minimum is kept unscaled, 300 x 50 at both resolutions.
        QTest::newRow("a maximum alone is kept") << QSize(0, 0) << QSize(300, 50) << QSize(0, 0) << QSize(300, 50);
    }

    void fixedSizes()
    {
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QFETCH(QSize, minimum144);
        QFETCH(QSize, maximum144);
        QWidget oWidget;
        oWidget.setMinimumSize(minimum);
        oWidget.setMaximumSize(maximum);
        KSUtilities::adjustWidget(&oWidget);
        if (m_nDpi == 72) {
            // At 72 dpi a minimum still becomes the maximum: a form's minimum is a fixed size.
            QCOMPARE(oWidget.minimumSize(), minimum);
            // The maximum is checked only when both sides of the minimum are nonzero; with one
            // side zero it is not checked at 72 dpi.
            if (minimum.width() && minimum.height())
                QCOMPARE(oWidget.maximumSize(), minimum);
        } else {
            QCOMPARE(oWidget.minimumSize(), minimum144);
            QCOMPARE(oWidget.maximumSize(), maximum144);
        }
    }

    // A small screen: fonts, style sheets, layouts, spacers and icons.
    void widgetTree()
    {
        QWidget oRoot;
        // The layouts and widgets created below are owned through oRoot, so they are all deleted
        // with it.
        auto* poBox = new QVBoxLayout(&oRoot);
        poBox->setSpacing(6);
        poBox->setContentsMargins(1, 2, 3, 4);

        auto* poPointLabel = new QLabel(QStringLiteral("points"));
        QFont oPointFont(QStringLiteral("DejaVu Serif"));
        oPointFont.setPointSize(12);
        poPointLabel->setFont(oPointFont);
        poBox->addWidget(poPointLabel);

        auto* poPixelLabel = new QLabel(QStringLiteral("pixels"));
        QFont oPixelFont(QStringLiteral("DejaVu Serif"));
        oPixelFont.setPixelSize(10);
        poPixelLabel->setFont(oPixelFont);
        poBox->addWidget(poPixelLabel);

        auto* poStyledLabel = new QLabel(QStringLiteral("style"));
        poStyledLabel->setStyleSheet(QStringLiteral("font-size: 14px; border: 1px solid red;"));
        poBox->addWidget(poStyledLabel);

        // The spacer is the fourth item of the box, after the three labels; itemAt(3) below
        // depends on that order.
        poBox->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Fixed));

        auto* poInner = new QWidget;
        auto* poGrid = new QGridLayout(poInner);
        poGrid->setHorizontalSpacing(5);
        poGrid->setVerticalSpacing(7);
        poGrid->setContentsMargins(8, 8, 8, 8);
        auto* poIconButton = new QPushButton(QStringLiteral("icon"));
        QPixmap oPixmap(16, 16);
        oPixmap.fill(Qt::red);
        poIconButton->setIcon(QIcon(oPixmap));
        poIconButton->setIconSize(QSize(16, 20));
        poGrid->addWidget(poIconButton, 0, 0);
        auto* poPlainButton = new QPushButton(QStringLiteral("plain"));
        // Taken before adjust, so the last check can show that a button whose icon size was never
        // set keeps its default.
        const QSize oPlainIconSize = poPlainButton->iconSize();
        poGrid->addWidget(poPlainButton, 0, 1);
        poGrid->addItem(new QSpacerItem(20, 17, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
        poBox->addWidget(poInner);

        // Walks the whole tree from the root: fonts, style sheets, both layouts, both spacers and
        // the icon sizes.
        KSUtilities::adjust(&oRoot);

        // Point fonts take Open Sans (and grow with the resolution); pixel fonts keep their family.
        QCOMPARE(poPointLabel->font().family(), QStringLiteral("Open Sans"));
        QCOMPARE(poPointLabel->font().pixelSize(), at(12, 24));
        // QFontInfo reads the font as resolved, so the pixel size is checked on the font actually
        // matched, not only on the request.
        QCOMPARE(QFontInfo(poPointLabel->font()).pixelSize(), at(12, 24));
        QCOMPARE(poPixelLabel->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(poPixelLabel->font().pixelSize(), 10);
        QCOMPARE(poStyledLabel->styleSheet(), at(QStringLiteral("font-size: 14px; border: 1px solid red;"),
                                                 QStringLiteral("font-size: 28px; border: 2px solid red;")));
        // A style sheet's font-size reaches the widget's font only once it is polished.
        poStyledLabel->ensurePolished();
        QCOMPARE(poStyledLabel->font().pixelSize(), at(14, 28));

        QCOMPARE(poBox->spacing(), at(6, 12));
        QCOMPARE(poBox->contentsMargins(), at(QMargins(1, 2, 3, 4), QMargins(2, 4, 6, 8)));
        QCOMPARE(poGrid->horizontalSpacing(), at(5, 10));
        QCOMPARE(poGrid->verticalSpacing(), at(7, 14));
        QCOMPARE(poGrid->contentsMargins(), at(QMargins(8, 8, 8, 8), QMargins(16, 16, 16, 16)));

        QSpacerItem* poBoxSpacer = poBox->itemAt(3)->spacerItem();
        QVERIFY(poBoxSpacer);
        QCOMPARE(poBoxSpacer->sizeHint(), at(QSize(40, 20), QSize(80, 40)));
        QCOMPARE(poBoxSpacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QSpacerItem* poGridSpacer = poGrid->itemAtPosition(1, 0)->spacerItem();
        QVERIFY(poGridSpacer);
        QCOMPARE(poGridSpacer->sizeHint(), at(QSize(20, 17), QSize(40, 34)));
        QCOMPARE(poGridSpacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        QCOMPARE(poIconButton->iconSize(), at(QSize(16, 20), QSize(32, 40)));
        QCOMPARE(poPlainButton->iconSize(), oPlainIconSize);
    }

    // A real form: the notice's button and its text grow together.
    void messageBoxForm()
    {
        KSMessageBox oBox(QStringLiteral("Texte"));
        auto* poOk = oBox.findChild<QPushButton*>(QStringLiteral("okBtn"));
        QVERIFY(poOk);
        // The form's 128 x 38 minimum is also its maximum, following the fixed-size rule that
        // fixedSizes checks.
        QCOMPARE(poOk->minimumSize(), at(QSize(128, 38), QSize(256, 76)));
        QCOMPARE(poOk->maximumSize(), poOk->minimumSize());
        auto* poMessage = oBox.findChild<QLabel*>(QStringLiteral("message"));
        poMessage->ensurePolished();
        QCOMPARE(poMessage->font().pixelSize(), at(12, 24));
    }
};

int main(int argc, char** argv)
{
    // Gives 0 when the variable is unset or not a number, which marks the parent run.
    const int nDpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
    if (nDpi == 0) {
        // Run again at each pinned resolution; the resolution is read once per process.
        QCoreApplication oApplication(argc, argv);
        int nFailures = 0;
        for (const char* sDpi : {"72", "144"}) {
            QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
            oEnvironment.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(sDpi));
            QProcess oChild;
            oChild.setProcessEnvironment(oEnvironment);
            oChild.setProcessChannelMode(QProcess::ForwardedChannels);
            // The same executable and the same arguments without the program name, so a selection
            // of test functions reaches each child.
            oChild.start(QCoreApplication::applicationFilePath(), oApplication.arguments().mid(1));
            // Waits without a time limit; a failed start, a crash or a nonzero exit each count as
            // one failure.
            if (!oChild.waitForFinished(-1) || oChild.exitStatus() != QProcess::NormalExit || oChild.exitCode() != 0)
                ++nFailures;
        }
        // The exit code is the number of failed children, from 0 to 2.
        return nFailures;
    }
    QApplication oApplication(argc, argv);
    TestScaling oTest(nDpi);
    // Only a child gets here; it runs the slots with the resolution read from its environment.
    return QTest::qExec(&oTest, argc, argv);
}

#include "tst_scaling.moc"
