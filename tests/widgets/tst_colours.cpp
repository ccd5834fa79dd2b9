// Colours as a person meets them: a name of the user's language with the
// colour's code, the nearest as the eye sees; and Qt's colour dialog opened on
// the field of the code, which a screen reader hears and the keys fill.
#include "widgets/ksaccessibility.h"
#include "widgets/kscolour.h"

#include "common/testsupport.h"
#include "signin/dialogdriver.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QColorDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTranslator>
#include <QtTest>

using namespace kestrane;

class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vorntest::setProgramIdentity();
        KSAccessibility::install();
    }

    // Each row: the code and its name in French, English and Spanish. Among
    // them, colours that RGB distances would misname (a dark blue nearer to a
    // dark grey), pale and dark ends of the greys, and the program's own
    // defaults.
    void namedInEveryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("names"); // fr, en, es
        const auto row = [](const char* a_sCode, const char* a_sFrench, const char* a_sEnglish, const char* a_sSpanish) {
            QTest::newRow(a_sCode) << QString(a_sCode)
                                   << QStringList{QString::fromUtf8(a_sFrench), a_sEnglish, QString::fromUtf8(a_sSpanish)};
        };
        row("#aa007f", "violet", "purple", "morado");
        row("#ffffff", "blanc", "white", "blanco");
        row("#000000", "noir", "black", "negro");
        row("#102030", "noir", "black", "negro");
        row("#808080", "gris", "grey", "gris");
        row("#c0c0c0", "gris clair", "light grey", "gris claro");
        row("#404040", "gris foncé", "dark grey", "gris oscuro");
        row("#ff0000", "rouge", "red", "rojo");
        row("#a52a2a", "bordeaux", "burgundy", "burdeos");
        row("#ff7f00", "orange", "orange", "naranja");
        row("#7f3f00", "marron", "brown", "marrón");
        row("#ffff00", "jaune", "yellow", "amarillo");
        row("#00ff00", "vert", "green", "verde");
        row("#0c783c", "vert foncé", "dark green", "verde oscuro");
        row("#0000ff", "bleu", "blue", "azul");
        row("#019ee3", "bleu vif", "bright blue", "azul vivo");
        row("#336699", "bleu acier", "steel blue", "azul acero");
        row("#99ccff", "bleu ciel", "sky blue", "azul cielo");
        row("#008080", "turquoise", "turquoise", "turquesa");
        row("#ffc0cb", "rose", "pink", "rosa");
    }

    void namedInEveryLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, names);
        const QColor oColour(code);
        QStringList lNamed;
        for (const char* sLanguage : {"", "en", "es"}) {
            QTranslator oTranslator;
            QVERIFY(vorntest::installProgramTranslation(oTranslator, QString::fromLatin1(sLanguage)));
            lNamed << KSColour::name(oColour);
        }
        QStringList lWanted;
        for (const QString& sName : names)
            lWanted << QStringLiteral("%1 (%2)").arg(sName, code);
        QCOMPARE(lNamed, lWanted);
        // Only the colour counts.
        QColor oSeeThrough(oColour);
        oSeeThrough.setAlpha(40);
        QCOMPARE(KSColour::name(oSeeThrough), lWanted.first());
    }

    // The dialog opens on the field of the code, the colour's code in it
    // chosen whole, named for a reader as its label shows: typing a code and
    // Return chooses it; Escape gives up.
    void dialogOpensOnTheCode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("French, a code typed") << "fr" << "#aa007f" << "#aa007f";
        QTest::newRow("English, a code typed") << "en" << "#0c783c" << "#0c783c";
        QTest::newRow("given up") << "fr" << "" << "";
    }

    void dialogOpensOnTheCode()
    {
        QFETCH(QString, language);
        QFETCH(QString, keys);
        QFETCH(QString, chosen);
        // Qt's own texts in that language, as the program loads them.
        QTranslator oQt;
        if (language != "en") {
            QVERIFY(oQt.load("qtbase_" + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&oQt);
        }
        QWidget oParent;
        oParent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oParent));
        QString sFocus;
        QString sName;
        QString sSelected;
        auto pWatch = vorntest::whenShown<QColorDialog>([&](QColorDialog* a_pDialog) {
            // As a window manager does.
            QApplication::setActiveWindow(a_pDialog);
            if (!QTest::qWaitForWindowActive(a_pDialog)) {
                a_pDialog->reject();
                return;
            }
            auto* pField = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (pField && !qobject_cast<QAbstractSpinBox*>(pField->parentWidget())) {
                sFocus = QStringLiteral("code");
                sName = QAccessible::queryAccessibleInterface(pField)->text(QAccessible::Name);
                sSelected = pField->selectedText();
            }
            if (keys.isEmpty() || sFocus.isEmpty()) {
                QTest::keyClick(a_pDialog->focusWidget() ? a_pDialog->focusWidget() : a_pDialog, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(QApplication::focusWidget(), keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const QColor oChosen = KSColour::ask(QColor("#102030"), &oParent, QStringLiteral("Couleur du texte"));
        QCoreApplication::removeTranslator(&oQt);
        QVERIFY(*pWatch);
        QCOMPARE(sFocus, QString("code"));
        QCOMPARE(sName, language == "en" ? QString("HTML:") : QString::fromUtf8("HTML :"));
        QCOMPARE(sSelected, QString("#102030"));
        QCOMPARE(oChosen.isValid() ? oChosen.name() : QString(), chosen);
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
